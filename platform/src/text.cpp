/*
 * Stateless text helpers: ASCII case folding, bounded copying, trimming, and line handling in
 * which RawLines keeps each line's ending and LineSeen and LineEnd split it off, so the pieces
 * rejoin unchanged.
 */
#include "vornplat/text.h"

#include <cstring>

namespace vp {

bool AsciiIEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

void AsciiLowerInPlace(char* text) {
    if (!text) return;
    for (; *text; ++text) *text = AsciiLower(*text);
}

std::string AsciiLowerCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

bool CopyText(char* dst, std::size_t size, std::string_view src) {
    if (!dst || size == 0) return src.empty();
    // One byte is kept for the terminator: with size 4, "abcd" is cut to "abc" and the result is
    // false.
    std::size_t n = src.size() < size ? src.size() : size - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
    return n == src.size();
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::vector<std::string> RawLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t nl = text.find('\n', start);
        // The newline stays with its line, so a final newline adds no empty line after it.
        const std::size_t stop = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.emplace_back(text.substr(start, stop - start));
        start = stop;
    }
    return lines;
}

std::string_view LineSeen(std::string_view raw) {
    // The newline must go first to uncover a carriage return before it.
    if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return raw;
}

std::string_view LineEnd(std::string_view raw) {
    return raw.substr(LineSeen(raw).size());
}

void TerminateLastLine(std::vector<std::string>& lines, std::string_view eol) {
    if (lines.empty() || lines.back().ends_with('\n')) return;
    // A line already ending in a carriage return gets only the newline; adding "\r\n" would double
    // the return.
    lines.back() += lines.back().ends_with('\r') ? std::string_view("\n") : eol;
}

std::string_view LineEndOf(std::string_view text) {
    // The first newline decides for the whole text, even if later endings differ.
    const std::size_t nl = text.find('\n');
    return nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r' ? "\r\n" : "\n";
}

} // namespace vp
