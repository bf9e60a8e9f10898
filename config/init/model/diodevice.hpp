// A digital-input or digital-output logical device (one class serves both kinds): the
// settings of the analog and digital kinds with input and output configuration, channel and
// panel entries kept whole, and neither gains, data format, burst nor filter settings.
#pragma once

#include <span>
#include <string>

#include "keyeddevice.hpp"
#include "logicaldevice.hpp"

namespace vcfg {

class CDioLogicalDevice : public CKeyedDevice<CDioLogicalDevice, CDioCaps, CPortLogicalDevice> {
  public:
    explicit CDioLogicalDevice(const CDioCaps* caps);

    // The key table: every setting the kind holds, in reading order.
    static std::span<const KeySpec<CDioLogicalDevice, CDioCaps>> Keys();

    // Entries are kept whole. ReadChannelList: 1 when at least one ChannelList key was read,
    // else 0. ReadPanelFixedGainList: 1, 0 without a first key, -1 for a key without entries.
    int ReadChannelList(const CDioCaps* caps, const std::string& section, const std::string& file);
    int ReadPanelFixedGainList(const CDioCaps* caps, const std::string& section,
                               const std::string& file);
    int WriteChannelList(CIniSection& out) const;

    std::string MaxEndChan;
    CSettingPair InputConfig, OutputConfig;
};

} // namespace vcfg
