/*
 * Splits paths, compares and joins text, and reads numbers and profile keys for the configuration
 * utility. The two base 0 parsers share ConvertBase0, whose digit count lets them tell a real zero
 * from text without a number; ParseDecimal has its own loop.
 */
#include "configtext.hpp"

#include <cstdint>
#include <cstring>

#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace vcfg {

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For "/x.ini" this gives "/", while FolderOf gives "", which cannot be told from a path without a
// slash.
std::string FolderWithSlash(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first, or the subtraction would wrap for a short text.
    return text.size() >= suffix.size() &&
           vp::AsciiIEquals(text.substr(text.size() - suffix.size()), suffix);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string KeyText(std::string_view key, std::string_view value) {
    std::string text(key);
    text += " = ";
    text += value;
    return text;
}

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base used, so any other character, including the final NUL, ends the digit
    // loop.
    return 99;
}

// The C conversion with base 0: sign, prefix, digits; *digits counts the digits read.
long long ConvertBase0(const std::string& text, int* digits) {
    // One more than the largest unsigned 32-bit number, so that ParseUnsignedAuto can tell
    // overflow from 0xFFFFFFFF.
    constexpr long long kLimit = 0x100000000LL;
    const char* p = text.c_str();
    while (vp::IsSpace(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int base = 10;
    *digits = 0;
    // The prefix counts only with a hexadecimal digit behind it. "0x1F" gives 31; "0xZ" is read as
    // octal, giving 0 with one digit.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        // The leading zero is not skipped, so that "0" alone counts as a digit. "010" gives 8.
        base = 8;
    }
    long long value = 0;
    for (; DigitValue(*p) < base; ++p, ++*digits) {
        value = value * base + DigitValue(*p);
        if (value > kLimit) value = kLimit;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<long long> ParseCNumber(const std::string& text) {
    int digits = 0;
    long long value = ConvertBase0(text, &digits);
    if (digits == 0) return std::nullopt;
    return value;
}

unsigned long ParseUnsignedAuto(const std::string& text) {
    int digits = 0;
    long long value = ConvertBase0(text, &digits);
    if (digits == 0) return 0;
    // Only positive values saturate here; "-1" wraps to 0xFFFFFFFF in the cast below.
    if (value >= 0x100000000LL) return 0xFFFFFFFFul;
    return static_cast<unsigned long>(static_cast<std::uint32_t>(value));
}

// A leading zero has no meaning here: "010" gives 10, and "0x10" stops at the x and gives 0.
long long ParseDecimal(const std::string& text) {
    const char* p = text.c_str();
    while (vp::IsSpace(*p))
        ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 0x100000000LL) value = 0x100000000LL;
    }
    return negative ? -value : value;
}

bool ReadProfileKey(const std::string& file, const std::string& section, const char* key,
                    std::string* value) {
    // Read whole: cut to a buffer, a path would name another file (read from, or written to by
    // the next save) and every text would be saved cut.
    *value = vp::ProfileGet(section.c_str(), key, "", file.c_str());
    // Drops everything from the first NUL on, so the emptiness test sees what C string users would
    // see.
    value->resize(std::strlen(value->c_str())); // as a C buffer would hold it
    return !value->empty();
}

} // namespace vcfg
