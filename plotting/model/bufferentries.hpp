// The entries of the last buffer as the main window took them, with the main panel's channel
// records: what the log file and the spreadsheet are both written from.
#pragma once

#include <cstdint>

#include "channelstyle.hpp"

namespace kurvo {

struct BufferEntries {
    int count = 0;
    const std::uint16_t* channels = nullptr; // channel number of each entry
    const std::uint16_t* raw = nullptr;      // raw sample of each entry
    const float* volts = nullptr;            // each entry in volts
    const ChannelStyles* styles = nullptr;   // the main panel's: its plotted channels are
                                             // the columns
};

} // namespace kurvo
