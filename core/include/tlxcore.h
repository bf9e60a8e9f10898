/* Tlxcore: the TX_ data-acquisition interface. Plain C, usable from C and C++.
 *
 * Every function returns int unless noted: 1, or a non-negative count, handle or flag, means
 * success; a negative value is an error code (tlxcore_errors.h). Functions that return
 * double return their errors as negative values.
 */
#ifndef TLXCORE_H
#define TLXCORE_H

#include <stdint.h>

#include "tlxcore_errors.h"
#include "vorn/bufrec.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TX_API __attribute__((visibility("default")))
#else
#define TX_API
#endif

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TLXCORE_H */
