// Text helpers for configuration values, shared by Tlxcore and VornConfig.
#pragma once

namespace vorn {

// Invalid markers of ParseInt: Tlxcore uses 0x80000001, VornConfig 0x80000000.
constexpr int kCoreInvalidInt = static_cast<int>(0x80000001u);
constexpr int kConfigInvalidInt = static_cast<int>(0x80000000u);

// Lower-cases a terminated text in place (ASCII letters only).
void StrLower(char* text);

// The value of a configuration number: "NONE" (any case) is 0; otherwise the text is read as a
// 32-bit C long with base 0 ("0x" hexadecimal, leading-zero octal, decimal; trailing text
// ignored). No digits at all, or the overflow value 2147483647, give the invalid marker.
// Values at or below -2147483648 read as -2147483648, which equals VornConfig's marker.
// "0x" alone reads as 0 (the "0" is a number; the "x" ends it).
int ParseInt(const char* text, int invalidMarker = kCoreInvalidInt);

// 1 for YES or ENABLED, 0 for NO or DISABLED (any case), 1 or 0 for exactly "1" or "0",
// else -1.
int ParseBool(const char* text);

// 1 when path names a regular file that can be opened for reading, else 0. A bare name is
// looked up in the Windows directory.
int FileExists(const char* path);

} // namespace vorn
