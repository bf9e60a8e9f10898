// Number conversions that never depend on the process locale.
#pragma once

#include <cstdint>
#include <string>

#include "vornplat/export.h"

namespace vp {

// The conversion of a 32-bit C `long` with base 0: optional leading white space and sign,
// "0x"/"0X" hexadecimal, a leading "0" octal, else decimal; stops at the first character that
// does not belong to the number. Overflow saturates at INT32_MAX / INT32_MIN. When no digit
// was converted the result is 0 and *end (if given) is text itself.
VORN_PLAT_API std::int32_t ParseLong32(const char* text, const char** end = nullptr);

// The conversion of the classic C runtime's text-to-double: optional white space and sign,
// decimal digits with an optional fraction and exponent. "inf", "nan" and hexadecimal
// floating point are not numbers here (the conversion stops before them). When nothing was
// converted the result is 0.0 and *end (if given) is text itself. Out-of-range values give
// +-HUGE_VAL or 0 as the C runtime does.
VORN_PLAT_API double ParseDouble(const char* text, const char** end = nullptr);

// Shortest text that reads back as the same double ("0.5", "1e+20", "100000").
VORN_PLAT_API std::string FormatDouble(double value);

} // namespace vp
