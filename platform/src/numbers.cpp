#include "vornplat/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "vornplat/text.h"

namespace vp {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// The power of ten of the leading non-zero digit of a well-formed decimal number ("0.05" is
// -2, "12e3" is 4): a range error is an overflow when it is at least 0, else an underflow.
// The exponent saturates far beyond any double's range.
std::int64_t DecimalMagnitude(std::string_view number) {
    constexpr std::int64_t kCap = std::int64_t(1) << 40;
    std::size_t i = !number.empty() && number[0] == '-' ? 1 : 0;
    std::int64_t integerDigits = 0, fractionDigits = 0, leadAt = -1;
    bool fraction = false, leadInFraction = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            fraction = true;
            continue;
        }
        std::int64_t& count = fraction ? fractionDigits : integerDigits;
        if (leadAt < 0 && number[i] != '0') {
            leadAt = count;
            leadInFraction = fraction;
        }
        count = std::min(kCap, count + 1);
    }
    std::int64_t lead = leadInFraction ? -1 - leadAt : integerDigits - 1 - leadAt;
    std::int64_t exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size(); ++i)
            exponent = std::min(kCap, exponent * 10 + (number[i] - '0'));
        if (negative) exponent = -exponent;
    }
    return lead + exponent;
}

} // namespace

std::int32_t ParseLong32(const char* text, const char** end) {
    if (end) *end = text;
    if (!text) return 0;
    const char* p = text;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    // Accumulate the magnitude, saturating well above the 32-bit range.
    constexpr std::int64_t kCap = std::int64_t(1) << 40;
    std::int64_t magnitude = 0;
    const char* first = p;
    while (DigitValue(*p) < base) {
        magnitude = magnitude * base + DigitValue(*p);
        if (magnitude > kCap) magnitude = kCap;
        ++p;
    }
    if (p == first) return 0; // no digits: nothing converted
    if (end) *end = p;
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double ParseDouble(const char* text, const char** end) {
    if (end) *end = text;
    if (!text) return 0.0;
    const char* p = text;
    while (IsSpace(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    // The mantissa must have a digit before or after the point; this also keeps "inf", "nan"
    // and "0x..." (which stops after the 0) out.
    const char* q = p;
    bool digits = false;
    while (*q >= '0' && *q <= '9') ++q, digits = true;
    if (*q == '.') {
        ++q;
        while (*q >= '0' && *q <= '9') ++q, digits = true;
    }
    if (!digits) return 0.0;
    if (*q == 'e' || *q == 'E') {
        const char* r = q + 1;
        if (*r == '+' || *r == '-') ++r;
        if (*r >= '0' && *r <= '9') {
            while (*r >= '0' && *r <= '9') ++r;
            q = r;
        }
    }
    std::string number(start, q);
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    double value = 0.0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                               std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on range errors; give what the C runtime gives.
        bool neg = number[0] == '-';
        value = DecimalMagnitude(number) < 0 ? (neg ? -0.0 : 0.0) : (neg ? -HUGE_VAL : HUGE_VAL);
    } else if (res.ec != std::errc()) {
        return 0.0;
    }
    if (end) *end = q;
    return value;
}

std::string FormatDouble(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace vp
