// ASCII-only case folding and bounded text copies. Case never depends on the locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vornplat/export.h"

namespace vp {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The C locale's white space.
constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// True when a and b are equal without regard to ASCII case.
VORN_PLAT_API bool AsciiIEquals(std::string_view a, std::string_view b);
// Lower-cases a terminated text in place.
VORN_PLAT_API void AsciiLowerInPlace(char* text);
VORN_PLAT_API std::string AsciiLowerCopy(std::string_view text);

// Copies at most size - 1 characters of src and terminates dst. Returns true when src fitted
// whole. A size of 0 writes nothing and returns false (unless src is empty).
VORN_PLAT_API bool CopyText(char* dst, std::size_t size, std::string_view src);

// The text without leading and trailing blanks and tabs.
VORN_PLAT_API std::string_view TrimBlanks(std::string_view text);

// Lines of a text file as they stand, for writers that change some and must keep the others
// byte for byte (so that no other line comes to read differently): each line with its end,
// the last one perhaps without.
VORN_PLAT_API std::vector<std::string> RawLines(std::string_view text);
// What a line reads as: without its LF and one CR before it (LF and CRLF ends both read; a
// CR at the very end of a file is dropped as well).
VORN_PLAT_API std::string_view LineSeen(std::string_view raw);
// The line end of a line (its part that LineSeen drops).
VORN_PLAT_API std::string_view LineEnd(std::string_view raw);
// Gives the last line an end before another line follows it, one that keeps what it reads
// as: eol, or after a CR only the LF.
VORN_PLAT_API void TerminateLastLine(std::vector<std::string>& lines, std::string_view eol);
// The end for new lines of a text: CRLF when its first line ends so, else LF.
VORN_PLAT_API std::string_view LineEndOf(std::string_view text);

} // namespace vp
