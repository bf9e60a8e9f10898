/*
 * Lays the expansion panels of a chain over consecutive channels and keeps the channel rows in
 * step with them. The constructor gives each recognised panel the next 16 or 32 channels, using
 * the stored input configurations and gains; the grid methods then find a row's panel from its
 * channel. Changing a switchable panel's configuration resizes it and moves the later ones.
 * ApplyPanels takes over the panel types and gains, and SaveRows writes the layout to the device's
 * working lists, so on loading it comes after ApplyPanels.
 */
#include "chanfamilychain.hpp"

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"

namespace vcfg {

namespace {

// The panels a chain takes: the transducer of all their channels and their input
// configuration (null: the configuration stored for the panel's first channel, which also
// decides between 32 single-ended and 16 differential channels).
struct ChainPanel {
    const char* type;
    const char* transducer;
    const char* inputConfig;
};

// The only type without a fixed input configuration, hence the only one whose channels
// SetInputConfig lets the user switch.
constexpr const char* kSwitchablePanel = "K6031HLEX";

constexpr ChainPanel kChainPanels[] = {
    {kSwitchablePanel, "Voltage", nullptr},
    {"K6031CLEX", "Current Loop", kDifferential},
    {"K6031TCEX", "Jumper Selected", kDifferential},
    {"K6031CSEX", "RTD", kDifferential},
    {"K6031BGEX", "Bridge", kDifferential},
    {"K6131WRSX", "MilliVolt", kDifferential},
    {"K6131HCVX", "Voltage", kDifferential},
};

const ChainPanel* FindChainPanel(const std::string& type) {
    for (const ChainPanel& panel : kChainPanels)
        if (SameText(type, panel.type)) return &panel;
    return nullptr;
}

} // namespace

CPanelChainChannelHandler::CPanelChainChannelHandler(CAdcLogicalDevice& device)
    : CChannelListHandler(device) {
    // Channels with no stored entry count as single-ended.
    m_inputConfigs.fill(kSingleEnded);
    const CStringList& channels = device.ChannelInputConfigList.channels.working;
    const CStringList& values = device.ChannelInputConfigList.values.working;
    for (std::size_t i = 0; i < channels.size() && i < values.size(); ++i) {
        const int ch = ChannelNumber(channels[i]);
        if (IsChannelIndex(ch)) m_inputConfigs[ch] = NameOfCode(kInputConfigCodes, values[i]);
    }
    int next = 0;
    for (int row = 0; row < kPanelRows; ++row) {
        const ChainPanel* type = FindChainPanel(m_panelTypes[row]);
        // A type not in the table takes no channels, so the next known panel follows directly. A
        // switchable panel stored as differential, a K6031CLEX and a single-ended switchable panel
        // get 0 to 15, 16 to 31 and 32 to 63.
        if (!type || !IsChannelIndex(next)) continue;
        PanelRecord& panel = m_panels[row];
        panel.used = true;
        panel.first = next;
        // The lookup by first channel matches SaveRows, which stores one configuration per panel
        // under just that channel.
        panel.inputConfig = type->inputConfig ? type->inputConfig : m_inputConfigs[next];
        panel.last = next + (panel.inputConfig == kDifferential ? 15 : 31);
        panel.transducer = type->transducer;
        panel.fixedGain = GetStoredPanelGain(next);
        next = panel.last + 1;
        m_nLastPanel = row;
    }
}

const CPanelChainChannelHandler::PanelRecord& CPanelChainChannelHandler::Record(int index) const {
    static const PanelRecord unused;
    return index >= 0 && index < kPanelRows ? m_panels[index] : unused;
}

std::string CPanelChainChannelHandler::GetStoredPanelGain(int ch) const {
    const std::string channel = std::to_string(ch);
    const CStringList& channels = m_device.PanelChannelList.working;
    const CStringList& gains = m_device.PanelGainList.working;
    // The first of several entries for a channel counts; a channel without one gets gain 1.
    for (std::size_t i = 0; i < channels.size() && i < gains.size(); ++i)
        if (channels[i] == channel) return gains[i];
    return "1";
}

int CPanelChainChannelHandler::FindPanelOfChannel(int ch) const {
    // Both ends of a panel's range belong to it; unused records are skipped, as they hold no
    // channels.
    for (int f = 0; f <= m_nLastPanel; ++f) {
        const PanelRecord& panel = m_panels[f];
        if (panel.used && ch >= panel.first && ch <= panel.last) return f;
    }
    return -1;
}

int CPanelChainChannelHandler::IsSwitchablePanelChannel(int ch) const {
    const int f = FindPanelOfChannel(ch);
    return f >= 0 && SameText(m_panelTypes[f], kSwitchablePanel) ? 1 : 0;
}

const CStringList& CPanelChainChannelHandler::BuildValidChannels() {
    // Used panels follow each other from channel 0 without gaps, so one range up to the end of the
    // last covers them all.
    if (m_nLastPanel < 0)
        m_validChannels.clear();
    else
        SetValidRanges(0, m_panels[m_nLastPanel].last);
    return m_validChannels;
}

void CPanelChainChannelHandler::SetTransducer(int row, const CCellText&) {
    if (!m_pGrid) return;
    const int f = FindPanelOfChannel(RowChannel(row));
    m_pGrid->SetCell(row, IChannelGrid::kTransducer, f >= 0 ? m_panels[f].transducer : "", true);
}

// On a switchable panel a missing text fills the cell from the record, while a given text switches
// the whole panel, since all its channels share one configuration. On other panels the cell shows
// the fixed configuration whatever the text.
void CPanelChainChannelHandler::SetInputConfig(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int f = FindPanelOfChannel(RowChannel(row));
    if (f < 0) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, "", true);
        return;
    }
    PanelRecord& panel = m_panels[f];
    if (!SameText(m_panelTypes[f], kSwitchablePanel)) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, panel.inputConfig, true);
        return;
    }
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, panel.inputConfig, false);
        return;
    }
    if (*text == panel.inputConfig) return;
    const bool toDifferential = *text == kDifferential;
    int shift = 0;
    if (toDifferential) {
        // Asked before anything changes, so a refusal leaves rows and records as they were. For a
        // panel at 0 to 31 the channels 16 to 31 are given up, and a later panel at 32 to 47 moves
        // to 16 to 31.
        if (!ConfirmRemoveRange(panel.first + 16, panel.first + 31)) return;
        shift = -16;
    } else if (panel.inputConfig == kDifferential) {
        shift = 16;
    }
    // The rows first, while the records still tell which panel a channel belongs to.
    for (int r = 0; r < RowCount(); ++r) {
        const int u = RowChannel(r);
        const int v = FindPanelOfChannel(u);
        if (v < 0) continue;
        if (v == f) {
            if (toDifferential && u >= panel.first + 16)
                ClearRow(r);
            else
                m_pGrid->SetCell(r, IChannelGrid::kInputConfig, *text, false);
        } else if (v > f) {
            m_pGrid->SetCellText(r, IChannelGrid::kChannel, std::to_string(u + shift));
        }
    }
    panel.last += shift;
    panel.inputConfig = *text;
    // Later records move by the same amount as their rows did above, which keeps the chain free of
    // gaps and overlaps.
    for (int later = f + 1; later <= m_nLastPanel; ++later) {
        if (!m_panels[later].used) continue;
        m_panels[later].first += shift;
        m_panels[later].last += shift;
    }
}

void CPanelChainChannelHandler::FillPanelGainLists() {
    m_device.PanelChannelList.working.clear();
    m_device.PanelGainList.working.clear();
    m_device.m_nPanelGainCount = 0;
    int highest = -1;
    for (int row = 0; row < kPanelRows && m_panelTypes[row] != kNone; ++row) {
        const PanelRecord& panel = m_panels[row];
        if (!panel.used) continue;
        AddPanelChannels(panel.last - panel.first + 1, panel.first, panel.fixedGain);
        highest = panel.last;
    }
    // The end of the last used panel becomes the highest channel: 31 for two differential panels,
    // 0 without any.
    m_device.MaxEndChan.working = highest >= 0 ? std::to_string(highest) : "0";
}

void CPanelChainChannelHandler::SaveRows() {
    CChannelValueList& configs = m_device.ChannelInputConfigList;
    configs.channels.working.clear();
    configs.values.working.clear();
    for (int f = 0; f <= m_nLastPanel; ++f) {
        const PanelRecord& panel = m_panels[f];
        if (!panel.used) continue;
        configs.channels.working.push_back(std::to_string(panel.first));
        configs.values.working.push_back(CodeOfName(kInputConfigCodes, panel.inputConfig, "  "));
    }
    FillPanelGainLists();
    // Called last, when the panel lists and MaxEndChan already hold the new layout.
    CChannelListHandler::SaveRows();
}

std::string CPanelChainChannelHandler::GetPanelFixedGain(int index) {
    return index >= 0 && index < kPanelRows ? m_panels[index].fixedGain : std::string("1");
}

void CPanelChainChannelHandler::ApplyPanels(CComboColumn, CComboColumn gains) {
    const CStringList& stored = m_device.ExpansionPanel.working;
    // Only types and gains are taken here; the channel ranges stay as they are in the records.
    // When gain controls are given, a panel whose own control is missing gets gain 1.
    for (std::size_t k = 0; k < stored.size() && k < kPanelRows; ++k) {
        m_panelTypes[k] = stored[k];
        IChannelCombo* gain = k < gains.size() ? gains[k] : nullptr;
        // Without combos (a device being loaded) each panel keeps the gain stored for it, which
        // scales its readings; only a gain its type cannot carry gives way.
        m_panels[k].fixedGain = gains.empty() ? OfferedPanelGain(stored[k], m_panels[k].fixedGain)
                                : gain        ? gain->GetText()
                                              : "1";
    }
    FillPanelGainLists();
}

} // namespace vcfg
