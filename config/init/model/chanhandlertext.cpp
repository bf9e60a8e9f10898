/*
 * Compares texts without regard to case, reads channel numbers and fills in message texts for the
 * channel-list handlers.
 */
#include "chanhandlertext.hpp"


#include "vornplat/text.h"

namespace vcfg {

bool SameText(std::string_view a, std::string_view b) {
    return vp::AsciiIEquals(a, b);
}

int ChannelNumber(std::string_view text) {
    // A placeholder "-" gives -1 here, while "12abc" gives 12.
    if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > kChannelNumberCap) return kChannelNumberCap;
    }
    return value;
}

std::string FormatChannelMessage(const char* format, int channel) {
    std::string text = format;
    const std::size_t at = text.find("%d");
    // Only the first %d is replaced; a format without one comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(channel));
    return text;
}

} // namespace vcfg
