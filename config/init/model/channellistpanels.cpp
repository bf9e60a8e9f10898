// The expansion panels and terminal boards as every family sees them by default: the combos of
// the Expansion Panels dialog, the fixed gains each panel type offers, and the panel channels
// with their fixed gains that the first panel brings.
#include <algorithm>
#include <utility>

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"
#include "channellisthandler.hpp"
#include "configprompts.hpp"

namespace vcfg {

namespace {

// The fixed gains a panel type offers, and whether the user may choose among them (the
// choice then starts at the panel's stored gain).
struct FixedGains {
    const char* panel;
    const char* gains[4]; // unused places are null
    bool adjustable;
};

const FixedGains kFixedGains[] = {
    {"TB7500_16", {"1"}, false},
    {"TB7500_64", {"1"}, false},
    {"TB7500_TC", {"200"}, false},
    {"K6031HLEX", {"1"}, false},
    {"K6031CLEX", {"5"}, false},
    {"K6031TCEX", {"1", "10", "100"}, true},
    {"K6031CSEX", {"50", "100", "200", "500"}, true},
    {"K6031BGEX", {"100"}, false},
    {"K6131WRSX", {"1"}, false},
    {"K6131HCVX", {"1"}, false},
    {"NONE", {"n/a"}, false},
    {"QBX_TB7200_8", {"1"}, false},
    {"QBX_TB7200_16", {"1"}, false},
    {"QBX_TB7200_64", {"1"}, false},
    {"QBX_TB7200_TC", {"200"}, false},
};

// A run of panel channels with one fixed gain; a null gain is the panel's adjustable gain.
struct PanelSpan {
    int first;
    int count;
    const char* gain;
};

// What the first panel brings: its channels with their fixed gains, and the device's new
// MaxEndChan.
struct PanelChannels {
    const char* panel;
    PanelSpan spans[2]; // an unused place has no channels
    const char* maxEndChan;
};

const PanelChannels kPanelChannels[] = {
    {"TB7500_16", {{0, 16, "1"}}, "15"},
    {"TB7500_64", {{0, 64, "1"}}, "63"},
    {"TB7500_TC", {{0, 16, "200"}, {16, 14, "1"}}, "29"},
    {"K6031HLEX", {{0, 32, "1"}}, "31"},
    {"K6031CLEX", {{0, 16, "1"}, {16, 16, "5"}}, "31"},
    {"K6031TCEX", {{0, 16, "1"}, {16, 16, nullptr}}, "31"},
};

const FixedGains* FindFixedGains(const std::string& panel) {
    for (const FixedGains& entry : kFixedGains)
        if (panel == entry.panel) return &entry;
    return nullptr;
}

IChannelCombo* At(CComboColumn combos, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < combos.size() ? combos[index]
                                                                          : nullptr;
}

// Selects the item equal to text without regard to case, or the first item.
void SelectText(IChannelCombo& combo, const std::string& text) {
    for (int i = 0; i < combo.GetCount(); ++i)
        if (SameText(combo.GetItemText(i), text)) {
            combo.SetCurSel(i);
            return;
        }
    combo.SetCurSel(0);
}

std::string ComboText(CComboColumn combos, int index) {
    IChannelCombo* combo = At(combos, index);
    return combo ? combo->GetText() : std::string();
}

} // namespace

namespace {

// %d: the number of channels.
constexpr const char* kMsgTooManyPanelChannels =
    "These panels would give the device %d channels; it can hold no more than 128.\n\n"
    "Choose fewer panels.";

// The channels the family's rules give the device with panels (its per-channel input
// configurations dropped when reset, as a change of the panels does); the device is left as
// it was.
int PanelChannelCount(CAdcLogicalDevice& d, const CStringList& panels, bool reset) {
    CStringList storedPanels = std::exchange(d.ExpansionPanel.working, panels);
    CChannelValueList storedConfigs = d.ChannelInputConfigList;
    if (reset) {
        d.ChannelInputConfigList.channels.working.clear();
        d.ChannelInputConfigList.values.working.clear();
    }
    int count = 0;
    if (std::unique_ptr<CChannelListHandler> trial = CreateChannelListHandler(d)) {
        const CStringList& valid = trial->BuildValidChannels();
        if (!valid.empty()) count = ChannelNumber(valid.back()) + 1;
    }
    d.ExpansionPanel.working = std::move(storedPanels);
    d.ChannelInputConfigList = std::move(storedConfigs);
    return count;
}

} // namespace

const char* const kMsgPanelsChanged =
    "Panels have changed.\nAll channel lists will be reset.\n\nContinue?";

int ApplyExpansionPanels(CAdcLogicalDevice& d, CComboColumn panels, CComboColumn gains) {
    const int rows = static_cast<int>(panels.size());
    // Only the first rows can be shown; panels stored beyond them stay as they are.
    const int panelSlots = std::clamp(d.m_nPanelSlots, 0, rows);
    const CStringList& stored = d.ExpansionPanel.working;

    bool changed = false;
    for (int row = 0; row < panelSlots && static_cast<std::size_t>(row) < stored.size(); ++row)
        if (stored[static_cast<std::size_t>(row)] != ComboText(panels, row)) {
            changed = true;
            break;
        }

    CStringList chosen;
    bool ended = false;
    for (int row = 0; row < panelSlots && !ended; ++row) {
        const std::string type = ComboText(panels, row);
        ended = type == kNone && row >= 1;
        if (!ended) chosen.push_back(type);
    }
    if (!ended && static_cast<int>(chosen.size()) == rows)
        for (std::size_t i = static_cast<std::size_t>(rows);
             i < stored.size() && static_cast<int>(i) < d.m_nPanelSlots; ++i)
            chosen.push_back(stored[i]);

    const int channels = PanelChannelCount(d, chosen, changed);
    if (channels > kMaxDeviceChannels) {
        Message(FormatChannelMessage(kMsgTooManyPanelChannels, channels), Buttons::Ok,
                Icon::Warning);
        return -1;
    }
    if (changed) {
        if (Message(kMsgPanelsChanged, Buttons::OkCancel, Icon::Question) != Answer::Ok) return 0;
        d.ChannelList.working = {"0"};
        d.GainList.working = {"1"};
        d.ChannelInputConfigList.channels.working.clear();
        d.ChannelInputConfigList.values.working.clear();
        d.ChannelTypeList.channels.working.clear();
        d.ChannelTypeList.values.working.clear();
    }
    d.ExpansionPanel.working = std::move(chosen);

    // The rules read the panel list when they are made, so a fresh handler applies it.
    if (std::unique_ptr<CChannelListHandler> apply = CreateChannelListHandler(d)) {
        apply->ApplyPanels(panels, gains);
        apply->SaveRows();
    }
    return 1;
}

std::string OfferedPanelGain(const std::string& panel, const std::string& stored) {
    const FixedGains* offered = FindFixedGains(panel);
    if (!offered || !offered->gains[0]) return "1";
    for (const char* gain : offered->gains)
        if (gain && stored == gain) return stored;
    return offered->gains[0];
}

void CChannelListHandler::FillPanelCombos(CComboColumn panels, CComboColumn gains, int count) {
    const int slots = m_device.m_nPanelSlots;
    const CStringList& stored = m_device.ExpansionPanel.working;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        IChannelCombo* panel = At(panels, i);
        IChannelCombo* gain = At(gains, i);
        if (!panel) continue;
        // The dialog is reused from run to run: begin every row afresh.
        panel->ResetContent();
        if (gain) gain->ResetContent();
        if (i >= slots) {
            panel->Enable(false);
            if (gain) gain->Enable(false);
            continue;
        }
        std::string type = next < stored.size() ? stored[next++] : kNone;
        panel->Enable(true);
        if (i >= 1) {
            panel->AddString(kNone);
            if (ComboText(panels, i - 1) == kNone) {
                panel->Enable(false);
                type = kNone;
            }
        }
        if (m_device.m_pCaps)
            for (const auto& entry : m_device.m_pCaps->ExpPanelSel)
                if (entry && !(i >= 1 && entry->m_label == kNone)) panel->AddString(entry->m_label);
        SelectText(*panel, type);
        FillFixedGainCombo(panels, gains, i);
    }
}

void CChannelListHandler::OnPanelChanged(CComboColumn panels, CComboColumn gains, int index,
                                         int count) {
    IChannelCombo* panel = At(panels, index);
    if (!panel) return;
    FillFixedGainCombo(panels, gains, index);
    if (panel->GetText() == kNone) {
        for (int row = index + 1; row < count; ++row) {
            IChannelCombo* following = At(panels, row);
            if (!following) continue;
            following->SetCurSel(0);
            following->Enable(false);
            FillFixedGainCombo(panels, gains, row);
        }
    } else if (index + 1 < m_device.m_nPanelSlots) {
        if (IChannelCombo* following = At(panels, index + 1)) {
            following->Enable(true);
            FillFixedGainCombo(panels, gains, index + 1);
        }
    }
}

void CChannelListHandler::FillFixedGainCombo(CComboColumn panels, CComboColumn gains,
                                             int index) {
    IChannelCombo* gain = At(gains, index);
    if (!gain) return;
    gain->ResetContent();
    gain->Enable(false);
    std::string current = "1";
    if (const FixedGains* offered = FindFixedGains(ComboText(panels, index))) {
        for (const char* text : offered->gains)
            if (text) gain->AddString(text);
        if (offered->adjustable) {
            gain->Enable(true);
            current = GetPanelFixedGain(index);
        }
    }
    SelectText(*gain, current);
}

std::string CChannelListHandler::GetPanelFixedGain(int) {
    const CStringList& channels = m_device.PanelChannelList.working;
    const CStringList& gains = m_device.PanelGainList.working;
    for (std::size_t i = 0; i < channels.size() && i < gains.size(); ++i)
        if (channels[i] == "16") return gains[i];
    return "1";
}

void CChannelListHandler::ApplyPanels(CComboColumn, CComboColumn gains) {
    // Without combos (a device being loaded) the adjustable panel keeps the gain stored for
    // its first adjustable channel, as long as the panel offers that gain.
    const std::string adjustable =
        At(gains, 0) ? ComboText(gains, 0) : OfferedPanelGain("K6031TCEX", GetPanelFixedGain(0));
    m_device.PanelChannelList.working.clear();
    m_device.PanelGainList.working.clear();
    m_device.m_nPanelGainCount = 0;
    const CStringList& stored = m_device.ExpansionPanel.working;
    if (stored.empty()) return;
    m_panelTypes[0] = stored.front();
    for (const PanelChannels& entry : kPanelChannels) {
        if (stored.front() != entry.panel) continue;
        for (const PanelSpan& span : entry.spans)
            if (span.count > 0)
                AddPanelChannels(span.count, span.first, span.gain ? span.gain : adjustable);
        m_device.MaxEndChan.working = entry.maxEndChan;
        return;
    }
}

} // namespace vcfg
