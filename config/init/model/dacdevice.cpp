// The analog-output device: its key table, defaults and whole-entry lists.
#include "dacdevice.hpp"

#include "devicekeyrows.hpp"
#include "listkeys.hpp"

namespace vcfg {

namespace {

using D = CDacLogicalDevice;
using C = CDacCaps;

// The MaxEndChan row has to stay above the list rows: rows are read in order, and the channel and
// panel-gain readers take their upper bound from the device's MaxEndChan. List rows that name two
// pairs keep channels and gains in separate lists matched by position.
constexpr KeySpec<D, C> kKeys[] = {
    VCFG_KEYS_COMMON,
    HeldKey<D, C>(IniKey::MaxEndChan, &D::MaxEndChan, &C::MaxEndChan),
    ListKey<D, C>(IniKey::ChannelList, ReadChannelsOrDefault<D, C>,
                  WriteListKey<&D::WriteChannelList, D>, &D::ChannelList, &D::GainList),
    ListKey<D, C>(IniKey::ExpansionPanel, ReadPanelPositions<D, C>,
                  WriteListKey<&D::WriteExpansionPanels, D>, &D::ExpansionPanel),
    ListKey<D, C>(IniKey::PanelFixedGainList, ReadPanelChannelsOrDefault<D, C>,
                  WriteListKey<&D::WritePanelFixedGainList, D>, &D::PanelChannelList,
                  &D::PanelGainList),
    ChoiceKey<D, C>(IniKey::OutputConfig, &D::OutputConfig, &C::OutputConfigSel),
    ChoiceKey<D, C>(IniKey::DataOffset, &D::DataOffset, &C::DataOffsetSel),
    VCFG_KEYS_PORT,
    VCFG_KEYS_ANALOG,
};

} // namespace

CDacLogicalDevice::CDacLogicalDevice(const CDacCaps* caps) : CKeyedDevice(caps) {
    ApplyKeyDefaults();
    const C& c = *m_pCaps;
    DefaultChannelList(c.MinStartChan, &GainList, &c.GainSel);
    // A device whose capabilities offer no panel types skips all of this; otherwise it starts with
    // the first offered type in a single slot, together with default panel channels.
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.Set(FirstLabel(c.ExpPanelSel));
        m_nPanelSlots = 1;
        SetDefaultPanelChannels(PanelChannelList, &PanelGainList);
    }
}

std::span<const KeySpec<D, C>> CDacLogicalDevice::Keys() {
    return kKeys;
}

int CDacLogicalDevice::ReadChannelList(const CDacCaps* caps, const std::string& section,
                                       const std::string& file) {
    // The bounds come from the device's current values, not from the capabilities, so both have to
    // be set before this call.
    return ReadGainChannels(CSectionReader(file, section), CapsOrOwn(caps).GainSel,
                            CChannelBounds(MinStartChan, MaxEndChan), true);
}

int CDacLogicalDevice::ReadPanelFixedGainList(const CDacCaps*, const std::string& section,
                                              const std::string& file) {
    // No list of offered gains is passed here, unlike for the channel list; the entries are read
    // against the device's channel bounds.
    return ReadPanelGains(CSectionReader(file, section), CChannelBounds(MinStartChan, MaxEndChan),
                          true);
}

int CDacLogicalDevice::WriteChannelList(CIniSection& out) const {
    // An entry read with its gain carries it in its text. One without (the default channel)
    // gets the gain at its position: with gains, every entry of the key must carry one for the
    // file's readers.
    CStringList entries = ChannelList.committed;
    // Works on a copy, so the committed list keeps its texts. Entries "0" and "1(5)" with gains
    // "1" and "5" become "0(1)" and "1(5)"; an entry beyond the end of the gain list stays bare.
    for (std::size_t i = 0; i < entries.size() && i < GainList.committed.size(); ++i)
        if (entries[i].find('(') == std::string::npos)
            entries[i] += "(" + GainList.committed[i] + ")";
    AddWholeEntries(out, "ChannelList", entries, m_nChannelCount);
    return 1;
}

} // namespace vcfg
