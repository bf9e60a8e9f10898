// The digital device: its key table, defaults and whole-entry lists.
#include "diodevice.hpp"

#include "devicekeyrows.hpp"
#include "listkeys.hpp"

namespace vcfg {

namespace {

using D = CDioLogicalDevice;
using C = CDioCaps;

// Appends one entry as read; the first entry of a read replaces what the list held.
void AppendWholeEntry(CListPair& list, int& count, bool& first, const std::string& text) {
    StartOnFirstEntry(first, count, list);
    list.committed.push_back(text);
    list.Sync();
    ++count;
}

constexpr KeySpec<D, C> kKeys[] = {
    VCFG_KEYS_COMMON,
    HeldKey<D, C>(IniKey::MaxEndChan, &D::MaxEndChan, &C::MaxEndChan),
    ListKey<D, C>(IniKey::ChannelList, ReadChannelsOrDefault<D, C>,
                  WriteListKey<&D::WriteChannelList, D>, &D::ChannelList),
    ListKey<D, C>(IniKey::ExpansionPanel, ReadPanelPositions<D, C>,
                  WriteListKey<&D::WriteExpansionPanels, D>, &D::ExpansionPanel),
    ListKey<D, C>(IniKey::PanelFixedGainList, ReadPanelChannelsOrDefault<D, C>,
                  WriteListKey<&D::WritePanelFixedGainList, D>, &D::PanelChannelList),
    ChoiceKey<D, C>(IniKey::InputConfig, &D::InputConfig, &C::InputConfigSel),
    ChoiceKey<D, C>(IniKey::OutputConfig, &D::OutputConfig, &C::OutputConfigSel),
    VCFG_KEYS_PORT,
};

} // namespace

CDioLogicalDevice::CDioLogicalDevice(const CDioCaps* caps) : CKeyedDevice(caps) {
    ApplyKeyDefaults();
    const C& c = *m_pCaps;
    DefaultChannelList(c.MinStartChan);
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.Set(FirstLabel(c.ExpPanelSel));
        m_nPanelSlots = 1;
        SetDefaultPanelChannels(PanelChannelList, nullptr);
    }
}

std::span<const KeySpec<D, C>> CDioLogicalDevice::Keys() {
    return kKeys;
}

int CDioLogicalDevice::ReadChannelList(const CDioCaps*, const std::string& section,
                                       const std::string& file) {
    const CChannelBounds bounds(MinStartChan, MaxEndChan);
    bool first = true;
    return ReadListEntries(CSectionReader(file, section), "ChannelList", false,
                           [&](const std::string& entry) {
                               AppendWholeEntry(ChannelList, m_nChannelCount, first,
                                                bounds.Apply(entry, ConfigNumber(entry)));
                               return 1;
                           });
}

int CDioLogicalDevice::ReadPanelFixedGainList(const CDioCaps*, const std::string& section,
                                              const std::string& file) {
    // Panel channels are numbered on the panel, not within the device's own channel range
    // (the defaults are 0 to 31 whatever MaxEndChan says); bounding them by that range turned
    // every default channel above MaxEndChan into MaxEndChan on the next load.
    bool first = true;
    return ReadListEntries(CSectionReader(file, section), "PanelFixedGainList", true,
                           [&](const std::string& entry) {
                               AppendWholeEntry(PanelChannelList, m_nPanelGainCount, first, entry);
                               return 1;
                           });
}

int CDioLogicalDevice::WriteChannelList(CIniSection& out) const {
    AddWholeEntries(out, "ChannelList", ChannelList.committed, m_nChannelCount);
    return 1;
}

} // namespace vcfg
