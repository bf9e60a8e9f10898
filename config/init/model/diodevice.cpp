// The digital device: defaults, its section, its whole-entry lists, commit and revert.
#include "diodevice.hpp"

#include <climits>

#include "boardnode.hpp"
#include "devicedefaults.hpp"
#include "portlists.hpp"
#include "vornplat/text.h"

namespace vcfg {

using namespace portlists;

namespace {

const CDioCaps& CapsOr(const CDioCaps* caps) {
    static const CDioCaps kNone;
    return caps ? *caps : kNone;
}

// Appends one entry as read; the first entry of a read replaces what the list held.
void AppendWholeEntry(CListPair& list, int& count, bool& first, const std::string& text) {
    if (first) {
        first = false;
        count = 0;
        list.committed.clear();
    }
    list.committed.push_back(text);
    list.Sync();
    ++count;
}

} // namespace

CDioLogicalDevice::CDioLogicalDevice(const CDioCaps* caps) : m_pCaps(&CapsOr(caps)) {
    const CDioCaps& c = *m_pCaps;
    defaults::Apply(*this, c);
    MinStartChan = CapsText(c.MinStartChan);
    MaxEndChan = CapsText(c.MaxEndChan);
    if (c.MinStartChan) {
        ChannelList.committed = {c.MinStartChan->m_value};
        ChannelList.Sync();
        m_nChannelCount = 1;
    }
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.committed = {FirstLabel(c.ExpPanelSel)};
        ExpansionPanel.Sync();
        m_nPanelSlots = 1;
        SetDefaultPanelChannels(PanelChannelList, nullptr);
    }
}

void CDioLogicalDevice::SetBoard(CBoardNode* board) {
    m_pBoard = board;
    m_strBoardName = board ? board->GetBoardName() : std::string();
}

int CDioLogicalDevice::ReadSection(const CDioCaps* caps, const std::string& file,
                                   const std::string& section) {
    const CDioCaps& c = CapsOr(caps);
    const CSectionReader r(file, section);
    r.Text("LdsString", LdsString, "");
    r.Truth("ErrOnReinitRunning", ErrOnReinitRunning);
    r.Truth("ErrorLogging", ErrorLogging);
    r.Truth("ErrOnBuffOverrun", ErrOnBuffOverrun);
    r.Truth("ErrOnTriggerOverrun", ErrOnTriggerOverrun);
    r.Truth("ErrOnReleaseRunning", ErrOnReleaseRunning);
    r.BufferKeys(NumOfBuffers, BufferSize, c.BufferSupport, c.MinBuffers, c.MinBufferSize);
    r.Truth("AutoInitBuffers", AutoInitBuffers);
    r.Choice("DataTransferMethod", c.DataTransferMethodSel, DataTransferMethod);
    r.Choice("CycleMode", c.CycleModeSel, CycleMode);
    r.ContinuousBuffers(NumOfBuffers, CycleMode, c.CycleModeSel, c.MaxBuffers);
    r.Choice("BufferNotificationMethod", c.BufferNotificationMethodSel, BufferNotificationMethod);
    r.Choice("DmaChannel", c.DmaChanSel, DmaChannel);
    r.Choice("InterruptMode", c.IrqModeSel, InterruptMode);
    r.Choice("InterruptLevel", c.IrqLevelSel, InterruptLevel);
    r.Number("MinStartChan", MinStartChan);
    r.Number("MaxEndChan", MaxEndChan);
    if (ReadChannelList(&c, section, file) != 1) {
        ChannelList.committed.clear();
        if (c.MinStartChan) ChannelList.committed.push_back(c.MinStartChan->m_value);
        ChannelList.Sync();
        m_nChannelCount = 1;
    }
    ReadPanelSlots(r, c.ExpPanelSel, c.MaxNumExpPanels, ExpansionPanel, m_nPanelSlots);
    if (ReadPanelFixedGainList(&c, section, file) != 1) {
        if (!c.ExpPanelSel.empty())
            SetDefaultPanelChannels(PanelChannelList, nullptr);
        else
            PanelChannelList.Clear();
    }
    r.Choice("InputConfig", c.InputConfigSel, InputConfig);
    r.Choice("OutputConfig", c.OutputConfigSel, OutputConfig);
    r.Choice("ClockOutput", c.ClockOutputSel, ClockOutput);
    r.Choice("ClockMode", c.ClockModeSel, ClockMode);
    r.Choice("ClockSource", c.ClockSourceSel, ClockSource);
    r.Choice("ClockSourceSignal", c.ClockSourceSignalSel, ClockSourceSignal);
    r.Units("ClockingRateUnits", ClockingRateUnits, true);
    r.Rate("ClockingRate", ClockingRate, ClockingRateUnits.committed, c.MinClockingRateHz,
           c.MaxClockingRateHz, &c.MinClockingRateHz);
    r.Choice("TrigOutput", c.TrigOutputSel, TrigOutput);
    r.Choice("TrigMode", c.TrigModeSel, TrigMode);
    r.Choice("TrigSource", c.TrigSrcSel, TrigSource);
    r.Choice("TrigSrcSignal", c.TrigSrcSignalSel, TrigSrcSignal);
    r.Units("TrigRateUnits", TrigRateUnits, false);
    r.Rate("TrigRate", TrigRate, TrigRateUnits.committed, c.MinTrigRate, c.MaxTrigRate,
           &c.MinTrigRate);
    r.Choice("GateSource", c.GateSrcSel, GateSource);
    r.Choice("GateSrcLevel", c.GateSrcLevelSel, GateSrcLevel);
    r.Choice("HandShake", c.HandShakeSel, HandShake);
    r.Choice("PortResolution", c.PortResolutionSel, PortResolution);
    r.Bounded("PortMask", PortMask, c.MinPortMask, c.MaxPortMask, &c.MinPortMask);
    return 1;
}

int CDioLogicalDevice::ReadChannelList(const CDioCaps*, const std::string& section,
                                       const std::string& file) {
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan);
    int total = 0;
    bool first = true;
    int n = 0;
    for (std::string text; r.GetList(("ChannelList" + std::to_string(n)).c_str(), &text); ++n) {
        for (const std::string& entry : SplitEntries(vp::AsciiLowerCopy(text), " ,\t")) {
            if (total >= kMaxListItems) break;
            AppendWholeEntry(ChannelList, m_nChannelCount, first,
                             bounds.Apply(entry, ConfigNumber(entry)));
            ++total;
        }
    }
    return n > 0 ? 1 : 0;
}

int CDioLogicalDevice::ReadPanelFixedGainList(const CDioCaps*, const std::string& section,
                                              const std::string& file) {
    // Panel channels are numbered on the panel, not within the device's own channel range
    // (the defaults are 0 to 31 whatever MaxEndChan says); bounding them by that range turned
    // every default channel above MaxEndChan into MaxEndChan on the next load.
    const CSectionReader r(file, section);
    int total = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        std::string text;
        if (!r.GetList(("PanelFixedGainList" + std::to_string(n)).c_str(), &text))
            return n == 0 ? 0 : 1;
        const CStringList entries = SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
        if (entries.empty()) return -1;
        for (const std::string& entry : entries) {
            if (total >= kMaxListItems) break;
            AppendWholeEntry(PanelChannelList, m_nPanelGainCount, first, entry);
            ++total;
        }
    }
}

int CDioLogicalDevice::WriteChannelList(CIniSection& out) const {
    AddWholeEntries(out, "ChannelList", ChannelList.committed, m_nChannelCount);
    return 1;
}

int CDioLogicalDevice::WritePanelFixedGainList(CIniSection& out) const {
    AddWholeEntries(out, "PanelFixedGainList", PanelChannelList.committed, INT_MAX);
    return 1;
}

int CDioLogicalDevice::WriteExpansionPanels(CIniSection& out) const {
    AddPanelKeys(out, ExpansionPanel.committed);
    return 1;
}

int CDioLogicalDevice::Commit() {
    VCFG_DIO_PAIRS(VCFG_COMMIT)
    ChannelList.Commit();
    ExpansionPanel.Commit();
    PanelChannelList.Commit();
    return 1;
}

int CDioLogicalDevice::Revert() {
    VCFG_DIO_PAIRS(VCFG_REVERT)
    ChannelList.Revert();
    ExpansionPanel.Revert();
    PanelChannelList.Revert();
    return 1;
}

const std::string* CDioLogicalDevice::CommittedText(IniKey key) const {
    if (const std::string* identity = IdentityText(*this, key)) return identity;
    switch (key) {
    case IniKey::MaxEndChan:
        return &MaxEndChan;
        VCFG_DIO_PAIRS(VCFG_COMMITTED_CASE)
    default:
        return nullptr;
    }
}

void CDioLogicalDevice::AddListKeys(IniKey key, CIniSection& out) const {
    if (key == IniKey::ChannelList) WriteChannelList(out);
    if (key == IniKey::ExpansionPanel) WriteExpansionPanels(out);
    if (key == IniKey::PanelFixedGainList) WritePanelFixedGainList(out);
}

CIniSection CDioLogicalDevice::CollectSection(const std::string& section) const {
    CIniSection out{section, {}};
    CollectKeys(*this, inikind::D, out);
    return out;
}

int CDioLogicalDevice::WriteSection(const std::string& file, const std::string& section) const {
    return WriteDeviceSection(*this, inikind::D, file, section);
}

} // namespace vcfg
