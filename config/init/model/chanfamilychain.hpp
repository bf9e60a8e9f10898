// The panel-chain carriers (product codes 512 and 528): up to eight expansion panels in a row,
// each covering 16 channels (32 for a single-ended K6031HLEX) with one input configuration,
// one transducer type and one fixed gain. A panel's channels follow those of the panels
// before it, so a K6031HLEX that changes between single-ended and differential renumbers
// every later panel.
#pragma once

#include <array>

#include "channellisthandler.hpp"

namespace vcfg {

class CPanelChainChannelHandler : public CChannelListHandler {
  public:
    // One panel in use: its channels first..last and what they all share.
    struct PanelRecord {
        bool used = false;
        int first = 0;
        int last = -1;
        std::string inputConfig;
        std::string transducer;
        std::string fixedGain = "1";
    };

    explicit CPanelChainChannelHandler(CAdcLogicalDevice& device);

    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    void SaveRows() override;
    std::string GetPanelFixedGain(int index) override;
    void ApplyPanels(CComboColumn panels, CComboColumn gains) override;

    // The record holding a channel, or -1.
    int FindPanelOfChannel(int ch) const;
    // 1 when the channel's panel is a K6031HLEX.
    int IsSwitchablePanelChannel(int ch) const;
    // Rebuilds the device's panel channel and gain lists and MaxEndChan from the records.
    void FillPanelGainLists();
    // The gain stored for a channel in the device's panel lists, "1" when there is none.
    std::string GetStoredPanelGain(int ch) const;

    int LastPanel() const { return m_nLastPanel; }
    // Record index (an unused one outside 0..7).
    const PanelRecord& Record(int index) const;

  private:
    std::array<std::string, kChannels> m_inputConfigs;
    int m_nLastPanel = -1;
    std::array<PanelRecord, kPanelRows> m_panels;
};

} // namespace vcfg
