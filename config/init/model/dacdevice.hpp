// An analog-output logical device: the analog settings with output configuration, channel
// and panel entries kept whole as read, and no per-channel lists or channel-list rules.
#pragma once

#include <span>
#include <string>

#include "keyeddevice.hpp"
#include "logicaldevice.hpp"

namespace vcfg {

class CDacLogicalDevice : public CKeyedDevice<CDacLogicalDevice, CDacCaps, CAnalogLogicalDevice> {
  public:
    explicit CDacLogicalDevice(const CDacCaps* caps);

    // The key table: every setting the kind holds, in reading order.
    static std::span<const KeySpec<CDacLogicalDevice, CDacCaps>> Keys();

    // Channel entries are kept as read, a gain in parentheses included. 1 read, 0 without a
    // first ChannelList key, -1 at a malformed entry; the same for the panel list.
    int ReadChannelList(const CDacCaps* caps, const std::string& section, const std::string& file);
    int ReadPanelFixedGainList(const CDacCaps* caps, const std::string& section,
                               const std::string& file);
    int WriteChannelList(CIniSection& out) const;

    std::string MaxEndChan;
    CSettingPair OutputConfig;
};

} // namespace vcfg
