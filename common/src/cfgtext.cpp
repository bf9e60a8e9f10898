/*
 * Reads configuration words as integers or flags, with a marker for text that gives no value, and
 * wraps platform helpers for lower-casing and file tests.
 */
#include "vorn/cfgtext.h"

#include <cstdint>

#include "vornplat/files.h"
#include "vornplat/numbers.h"
#include "vornplat/text.h"

namespace vorn {

void StrLower(char* text) { vp::AsciiLowerInPlace(text); }

int ParseInt(const char* text, int invalidMarker) {
    if (!text) return invalidMarker;
    if (vp::AsciiIEquals(text, "NONE")) return 0;
    const char* end = text;
    std::int32_t value = vp::ParseLong32(text, &end);
    // No character was consumed, as with "abc"; "12abc" gets past this and reads as 12.
    if (end == text) return invalidMarker;
    // Too large a number ends up here as well, so 2147483647 itself is refused and 2147483646 is
    // the largest accepted.
    if (value == INT32_MAX) return invalidMarker;
    return value;
}

int ParseBool(const char* text) {
    if (!text) return -1;
    if (vp::AsciiIEquals(text, "YES") || vp::AsciiIEquals(text, "ENABLED")) return 1;
    if (vp::AsciiIEquals(text, "NO") || vp::AsciiIEquals(text, "DISABLED")) return 0;
    if (text[0] == '1' && text[1] == '\0') return 1;
    if (text[0] == '0' && text[1] == '\0') return 0;
    return -1;
}

int FileExists(const char* path) { return vp::FileExists(path) ? 1 : 0; }

} // namespace vorn
