// Capabilities and analog-input devices built in memory for the GUI tests of the channel
// grid and the Channel List dialog.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "adcdevice.hpp"
#include "capslisttestutil.hpp"

namespace vcchan {

inline void Labels(vcfg::CCapsList& list, std::initializer_list<const char*> labels) {
    list = vcinit::CapsList(labels);
}

// Capabilities offering gains 1, 2, 5 and 10, both input configurations, three
// thermocouple types and both data offsets.
inline std::unique_ptr<vcfg::CAdcCaps> MakeCaps() {
    auto caps = std::make_unique<vcfg::CAdcCaps>();
    Labels(caps->GainSel, {"1", "2", "5", "10"});
    Labels(caps->InputConfigSel, {"SINGLE_ENDED", "DIFFERENTIAL"});
    Labels(caps->TcSel, {"J", "K", "T"});
    Labels(caps->DataOffsetSel, {"BIPOLAR", "UNIPOLAR"});
    return caps;
}

inline std::unique_ptr<vcfg::CAdcLogicalDevice>
MakeDevice(const vcfg::CAdcCaps& caps, int code, std::vector<std::string> panels,
           std::vector<std::string> channels, std::vector<std::string> gains = {}) {
    auto device = std::make_unique<vcfg::CAdcLogicalDevice>(&caps);
    device->m_nProductCode = code;
    device->ExpansionPanel.working = std::move(panels);
    device->ChannelList.working = std::move(channels);
    device->GainList.working = std::move(gains);
    device->InputConfig.working = "SINGLE_ENDED";
    return device;
}

} // namespace vcchan
