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

/* ---- Temperatures -------------------------------------------------------------------------
 * Both calls overwrite values[0..count-1] in place, volts in, temperatures out, in one pass
 * without allocation; they use no device and may run on any thread. Only the low 16 bits of
 * the type and unit arguments count, read without sign (65537 acts as 1).
 * Units: 1 Celsius, 2 Fahrenheit, 3 Kelvin, 4 Rankine.
 * Results: 1 when all count values were converted; -1 when values is null or count < 1, and
 * then no value changes.
 *
 * Values that are NOT readings, although the call returns 1:
 *  - unit code other than 1-4: every value becomes -273.15, whatever the input;
 *  - thermocouple type code not listed below: -273.15 degC in the requested unit (0 K, 0 degR,
 *    -459.67 degF);
 *  - thermocouple voltage outside the type's range, infinities included: limited to the
 *    range, so the temperature at the limit comes back; type B has no lower limit, and any
 *    voltage below -2.639 uV gives 21 degC;
 *  - thermocouple reading that is not a number: a value that is not a number, but 21 degC for
 *    type B;
 *  - RTD reading below 0 V or not a number: -273.15 in every unit (no unit conversion);
 *  - RTD reading above 0.75807568 V (758 ohms, where the fit's parabola turns; a Pt100 reads
 *    390 ohms at 850 degC), such as an open sensor driving the input to full scale: a value
 *    that is not a number.
 */

/* Thermocouple voltages (0 degC reference junction) to temperatures. tcType: 0 B (up to
 * 13.814 mV), 1 K (0 to 54.807 mV), 2 S (0 to 18.504 mV), 3 T (-4.865 to 20.869 mV),
 * 4 J (-6.159 to 42.922 mV), 5 R (-0.0014716 to 10.504691 mV), 6 E (-5.24275 to 76.354454 mV),
 * 10 (0 to 38.564 mV). Codes 0 to 6 use fits made on the IPTS-68 tables; over their ranges
 * they stay within 1.1 degC (S), 0.8 (K), 0.7 (B, from 250 degC), 0.65 (R), 0.4 (T, E) and
 * 0.25 (J) of the ITS-90 reference functions.
 * Returns 1, or -1 for a null array or count < 1. */
TX_API int TX_TcTemp(float *values, int count, int tcType, int unit);

/* Pt100 readings to temperatures; the reading is taken at 1 mA, so 1 V is 1000 ohms. The IPTS-68
 * Callendar-Van Dusen fit is within 0.1 degC of IEC 60751 from -200 to 100 degC and drifts to
 * 0.75 degC at 850 degC. Returns 1, or -1 for a null array or count < 1. */
TX_API int TX_RtdTemp(float *values, int count, int unit);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TLXCORE_H */
