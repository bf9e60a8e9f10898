/*
 * Turns a channel list and a delivered buffer into plain numbers without calling the driver. The
 * list functions serve an opening, marking channels and sizing buffers in whole scans; each buffer
 * then goes through ReadableEntries, whose result bounds UnpackEntries. Nothing is kept between
 * calls.
 */
#include "acqsetup.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace kurvo {

namespace {

int ListCount(const ListStruct& list) {
    return std::clamp(list.count, 0, TX_LIST_MAX_INTS);
}

} // namespace

std::vector<std::int32_t> ListChannels(const ListStruct& list, bool is7200) {
    std::vector<std::int32_t> channels;
    const int count = ListCount(list);
    // A pair list of count 5 yields the values at indexes 0 and 2 and drops the unpaired fifth,
    // which agrees with ScanLength's 5 / 2 = 2.
    const int step = is7200 ? 1 : 2;
    // A pair list read pair by pair: a gain is never taken for a channel, whatever the
    // channel before it was.
    for (int i = 0; i < count && (is7200 || i + 1 < count); i += step)
        channels.push_back(list.values[i]);
    return channels;
}

int MarkAvailableChannels(const ListStruct& list, bool is7200, ChannelStyles& styles) {
    for (ChannelStyle& s : styles)
        s.available = 0;
    int accepted = 0;
    for (std::int32_t v : ListChannels(list, is7200)) {
        if (v < 0 || v >= kChannels) continue;
        styles[std::size_t(v)].available = 1;
        // Counts entries, not distinct channels: a list of 3, 3, 130 gives 2 with one channel
        // available.
        ++accepted;
    }
    bool anySelected = false;
    for (ChannelStyle& s : styles) {
        if (!s.available) s.selected = 0;
        anySelected = anySelected || s.selected;
    }
    if (!anySelected) {
        for (ChannelStyle& s : styles) {
            if (s.available) {
                s.selected = 1;
                break;
            }
        }
    }
    return accepted;
}

int ScanLength(const ListStruct& list, bool is7200) {
    return is7200 ? ListCount(list) : ListCount(list) / 2;
}

int RoundedBufferSize(int current, int scan) {
    // Current 1000 and scan 3 give s2 = 2000 and f2 = 6: 2006 - 1999 % 6 - 1 = 2004, which is 334
    // whole scans. Doubling could overflow an int, hence long long.
    const long long s2 = 2LL * current;
    const long long f2 = 2LL * std::max(scan, 1);
    // 2f + 2s - ((2s - 1) mod 2f) - 1, with the remainder taken as the C runtime does.
    const long long n = f2 + s2 - ((s2 - 1) % f2) - 1;
    return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

int ReadableEntries(const BufferHeader& header, int entries) {
    if (!header.data || entries <= 0 || header.byteSize <= 0) return 0;
    return std::min(entries, header.byteSize / 4);
}

void UnpackEntries(const BufferHeader& header, int count, bool highResolution, std::uint16_t* raw,
                   std::uint16_t* channels) {
    const auto* bytes = static_cast<const unsigned char*>(header.data);
    const std::uint16_t mask = highResolution ? 0xFFFF : 0x0FFF;
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = bytes + 4 * std::size_t(i);
        std::uint16_t word;
        // Copied bytewise because the block is known only as bytes and need not be aligned for a
        // 16-bit read.
        std::memcpy(&word, entry, sizeof word);
        raw[i] = std::uint16_t(word & mask);
        channels[i] = entry[2];
    }
}

double SamplePeriodOf(double rate) {
    return (std::isfinite(rate) && rate > 0.0) ? 1.0 / rate : 0.0;
}

} // namespace kurvo
