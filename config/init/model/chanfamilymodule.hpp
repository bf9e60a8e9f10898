// The module carrier (product code 224): up to four modules of 8 channels each on the panel
// positions 0 to 3; each channel carries its own transducer type, and the types decide the
// fixed gains of the panel lists.
#pragma once

#include <array>

#include "chanfamilypanel.hpp"

namespace vcfg {

class CModuleChannelHandler : public CSingleEndedChannelHandler {
  public:
    static constexpr int kModuleChannels = 32;

    explicit CModuleChannelHandler(CAdcLogicalDevice& device);

    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    const CStringList& GetTransducerOptions(int channel) override;
    void SaveRows() override;
    void ApplyPanels(CComboColumn panels, CComboColumn gains) override;

    // 1 when text is one of the capabilities' thermocouple types (exact).
    int IsTcType(const std::string& text) const;
    // The transducer type of a channel ("" when not set, or outside 0..31).
    std::string ChannelType(int ch) const;

  private:
    bool ModuleAbsent(int module) const;

    std::array<std::string, kModuleChannels> m_types;
    // Channels stored as thermocouples: the board initialization file keeps their code but
    // not their type, so they stay thermocouples even when their type is not known here.
    std::array<bool, kModuleChannels> m_storedTc{};
};

} // namespace vcfg
