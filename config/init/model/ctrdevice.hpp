// A counter logical device: the settings every kind holds, with the counter's mode and rate
// units; no lists.
#pragma once

#include <span>
#include <string>

#include "keyeddevice.hpp"
#include "logicaldevice.hpp"

namespace vcfg {

class CCtrLogicalDevice : public CKeyedDevice<CCtrLogicalDevice, CCtrCaps, CLogicalDevice> {
  public:
    explicit CCtrLogicalDevice(const CCtrCaps* caps);

    // The key table: every setting the kind holds, in reading order.
    static std::span<const KeySpec<CCtrLogicalDevice, CCtrCaps>> Keys();

    std::string MaxEndChan;
    CSettingPair CounterMode, CounterRateUnits;
};

} // namespace vcfg
