// The analog-input device: its key table, defaults, reading and writing its section, commit
// and revert. Its list keys are read and written in adclists.cpp.
#include "adcdevice.hpp"

#include "devicekeyrows.hpp"

namespace vcfg {

namespace {

using D = CAdcLogicalDevice;
using C = CAdcCaps;

// The expansion panels, only when the section names the first: one entry per panel position
// whose key is there, the key's text when it is a choice and else the first label.
void ReadPanels(D& d, const C& c, const CSectionReader& r) {
    std::string panel;
    // A section without ExpansionPanel0 leaves the panels and the slot count as they were, so the
    // default set by the constructor stands.
    if (c.ExpPanelSel.empty() || !r.Get("ExpansionPanel0", &panel)) return;
    d.m_nPanelSlots = PanelSlots(c.MaxNumExpPanels);
    d.ExpansionPanel.committed.clear();
    for (int n = 0; n < d.m_nPanelSlots; ++n) {
        // A missing number is skipped, not taken as the end: with three slots and only
        // ExpansionPanel0 and ExpansionPanel2 present, the list gets two entries, the second one
        // from ExpansionPanel2.
        if (!r.Get(("ExpansionPanel" + std::to_string(n)).c_str(), &panel)) continue;
        d.ExpansionPanel.committed.push_back(
            IsCapsChoice(c.ExpPanelSel, panel) == 1 ? panel : FirstLabel(c.ExpPanelSel));
    }
    // Until here only the committed list has changed; this brings the working one in line with it.
    d.ExpansionPanel.Sync();
}

void ReadPanelGains(D& d, const C& c, const CSectionReader& r) {
    // Emptied before reading, so that entries of an earlier read do not remain when the section
    // has none; the reader's result is not passed on.
    d.PanelChannelList.Clear();
    d.PanelGainList.Clear();
    d.ReadPanelFixedGainList(&c, r.Section(), r.File());
}

// A per-channel list key's reader from the device's member function.
template <int (D::*Read)(const C*, const std::string&, const std::string&)>
void ReadList(D& d, const C& c, const CSectionReader& r) {
    (d.*Read)(&c, r.Section(), r.File());
}

// The order of the rows matters, since keys are read in it: MaxEndChan stands before the lists
// because their readers take its committed value as the upper channel bound. A list row names its
// reader, its writer and the members that hold the list, either setting pairs or one per-channel
// value list.
constexpr KeySpec<D, C> kKeys[] = {
    VCFG_KEYS_COMMON,
    KeySpec<D, C>{.key = IniKey::MaxEndChan,
                  .form = Form::Number,
                  .pair = &D::MaxEndChan,
                  .lo = &C::MaxEndChan,
                  .dflt = Dflt::Lo},
    ListKey<D, C>(IniKey::ChannelList, ReadChannelsOrDefault<D, C>,
                  WriteListKey<&D::WriteChannelList, D>, &D::ChannelList, &D::GainList),
    ListKey<D, C>(IniKey::ExpansionPanel, ReadPanels, WriteListKey<&D::WriteExpansionPanels, D>,
                  &D::ExpansionPanel),
    ListKey<D, C>(IniKey::ChannelInputConfigList, ReadList<&D::ReadChannelInputConfigList>,
                  WriteListKey<&D::WriteChannelInputConfigList, D>, nullptr, nullptr,
                  &D::ChannelInputConfigList),
    ListKey<D, C>(IniKey::ChannelDataOffsetList, ReadList<&D::ReadChannelDataOffsetList>,
                  WriteListKey<&D::WriteChannelDataOffsetList, D>, nullptr, nullptr,
                  &D::ChannelDataOffsetList),
    ListKey<D, C>(IniKey::ChannelTypeList, ReadList<&D::ReadChannelTypeList>,
                  WriteListKey<&D::WriteChannelTypeList, D>, nullptr, nullptr, &D::ChannelTypeList),
    ListKey<D, C>(IniKey::TcList, ReadList<&D::ReadTcList>, WriteListKey<&D::WriteTcList, D>,
                  nullptr, nullptr, &D::TcList),
    ListKey<D, C>(IniKey::PanelFixedGainList, ReadPanelGains,
                  WriteListKey<&D::WritePanelFixedGainList, D>, &D::PanelChannelList,
                  &D::PanelGainList),
    KeySpec<D, C>{.key = IniKey::InputConfig,
                  .form = Form::Choice,
                  .pair = &D::InputConfig,
                  .list = &C::InputConfigSel,
                  .dflt = Dflt::First,
                  .writeIfNo = &D::ArbInputConfig},
    KeySpec<D, C>{.key = IniKey::DataOffset,
                  .form = Form::Choice,
                  .pair = &D::DataOffset,
                  .list = &C::DataOffsetSel,
                  .dflt = Dflt::First,
                  .writeIfNo = &D::ArbDataOffset},
    VCFG_KEYS_PORT,
    VCFG_KEYS_ANALOG,
    ChoiceKey<D, C>(IniKey::FilterType, &D::FilterType, &C::FilterTypeSel),
    RateKey<D, C>(IniKey::FilterFreq, &D::FilterFreq, nullptr, &C::MinFilterFreqHz,
                  &C::MaxFilterFreqHz, Missing::Lo),
};

} // namespace

CAdcLogicalDevice::CAdcLogicalDevice(const CAdcCaps* caps) : CKeyedDevice(caps) {
    ApplyKeyDefaults();
    // caps may be null, so the capabilities are read through the member that the base class set
    // up.
    const C& c = *m_pCaps;
    DefaultChannelList(c.MinStartChan, &GainList, &c.GainSel);
    // The same condition as in ReadPanels: a device whose capabilities offer no panels gets
    // neither a default panel nor a slot count here.
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.Set(FirstLabel(c.ExpPanelSel));
        m_nPanelSlots = PanelSlots(c.MaxNumExpPanels);
    }
    ArbInputConfig = CapsText(c.ArbInputConfig, "NO");
    ArbDataOffset = CapsText(c.ArbDataOffset, "NO");
}

// The span refers to a constant table of static storage, so it stays valid for the whole run and
// is shared by the devices of this kind.
std::span<const KeySpec<D, C>> CAdcLogicalDevice::Keys() {
    return kKeys;
}

} // namespace vcfg
