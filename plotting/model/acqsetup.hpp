// The arithmetic of an opening and of one delivered buffer, apart from the library calls:
// which channels the list offers, the buffer size that holds whole scans, and the unpacking
// of packed entries.
#pragma once

#include <cstdint>
#include <vector>

#include "channelstyle.hpp"
#include "tlxcore.h"

namespace kurvo {

// The entries of a channel list (form 2) that name channels: every entry on the 7200, whose
// list holds channels only; the first of every (channel, gain) pair on the other models.
// Bounded by the list's array; a negative count reads as empty.
std::vector<std::int32_t> ListChannels(const ListStruct& list, bool is7200);

// Marks the channels 0..127 of the list available (others are passed over), deselects every
// channel that is not available and, when none is left selected, selects the lowest
// available one. Returns the number of list entries accepted as channels.
int MarkAvailableChannels(const ListStruct& list, bool is7200, ChannelStyles& styles);

// Scan length f of a list: its count on the 7200, half of it otherwise.
int ScanLength(const ListStruct& list, bool is7200);

// The buffer size (16-bit words) to ask for: 2 x current raised to the next multiple of
// 2 x scan (unchanged when it is one already), kept within an int. scan must be positive.
int RoundedBufferSize(int current, int scan);

// One packed entry: the 16-bit sample, the channel in the third byte.
struct UnpackedEntry {
    std::uint16_t raw;
    std::uint16_t channel;
};
// Entries of a buffer that can be read safely: at most `entries`, and no more than the
// header's block holds (4 bytes each); 0 without data.
int ReadableEntries(const BufferHeader& header, int entries);
// Unpacks the first count entries (see ReadableEntries); raw samples keep the low 12 bits
// unless highResolution.
void UnpackEntries(const BufferHeader& header, int count, bool highResolution, std::uint16_t* raw,
                   std::uint16_t* channels);

// 1 / rate, or 0 for a rate that is not a positive finite number.
double SamplePeriodOf(double rate);

} // namespace kurvo
