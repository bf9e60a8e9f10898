// The analog-output device: defaults, its section, its whole-entry lists, commit and revert.
#include "dacdevice.hpp"

#include <climits>

#include "boardnode.hpp"
#include "devicedefaults.hpp"
#include "portlists.hpp"
#include "vornplat/text.h"

namespace vcfg {

using namespace portlists;

namespace {

const CDacCaps& CapsOr(const CDacCaps* caps) {
    static const CDacCaps kNone;
    return caps ? *caps : kNone;
}

} // namespace

CDacLogicalDevice::CDacLogicalDevice(const CDacCaps* caps) : m_pCaps(&CapsOr(caps)) {
    const CDacCaps& c = *m_pCaps;
    defaults::Apply(*this, c);
    MinStartChan = CapsText(c.MinStartChan);
    MaxEndChan = CapsText(c.MaxEndChan);
    if (c.MinStartChan) {
        ChannelList.committed = {c.MinStartChan->m_value};
        m_nChannelCount = 1;
        if (!c.GainSel.empty()) GainList.committed = {FirstLabel(c.GainSel)};
    }
    ChannelList.Sync();
    GainList.Sync();
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.committed = {FirstLabel(c.ExpPanelSel)};
        ExpansionPanel.Sync();
        m_nPanelSlots = 1;
        SetDefaultPanelChannels(PanelChannelList, &PanelGainList);
    }
}

void CDacLogicalDevice::SetBoard(CBoardNode* board) {
    m_pBoard = board;
    m_strBoardName = board ? board->GetBoardName() : std::string();
}

void CDacLogicalDevice::ResetChannelList(const CDacCaps& c) {
    m_nChannelCount = 1;
    ChannelList.committed.clear();
    GainList.committed.clear();
    if (c.MinStartChan) ChannelList.committed.push_back(c.MinStartChan->m_value);
    if (!c.GainSel.empty()) GainList.committed.push_back(FirstLabel(c.GainSel));
    ChannelList.Sync();
    GainList.Sync();
}

int CDacLogicalDevice::ReadSection(const CDacCaps* caps, const std::string& file,
                                   const std::string& section) {
    const CDacCaps& c = CapsOr(caps);
    const CSectionReader r(file, section);
    r.Text("LdsString", LdsString, "");
    r.Truth("ErrOnReinitRunning", ErrOnReinitRunning);
    r.Truth("ErrorLogging", ErrorLogging);
    r.Truth("ErrOnBuffOverrun", ErrOnBuffOverrun);
    r.Truth("ErrOnTriggerOverrun", ErrOnTriggerOverrun);
    r.Truth("ErrOnReleaseRunning", ErrOnReleaseRunning);
    r.BufferKeys(NumOfBuffers, BufferSize, c.BufferSupport, c.MinBuffers, c.MinBufferSize);
    r.Truth("AutoInitBuffers", AutoInitBuffers);
    r.Truth("PackedData", PackedData, "YES");
    r.Choice("DataTransferMethod", c.DataTransferMethodSel, DataTransferMethod);
    r.Choice("CycleMode", c.CycleModeSel, CycleMode);
    r.ContinuousBuffers(NumOfBuffers, CycleMode, c.CycleModeSel, c.MaxBuffers);
    r.Choice("BufferNotificationMethod", c.BufferNotificationMethodSel, BufferNotificationMethod);
    r.Choice("DmaChannel", c.DmaChanSel, DmaChannel);
    r.Choice("InterruptMode", c.IrqModeSel, InterruptMode);
    r.Choice("InterruptLevel", c.IrqLevelSel, InterruptLevel);
    r.Number("MinStartChan", MinStartChan);
    r.Number("MaxEndChan", MaxEndChan);
    if (ReadChannelList(&c, section, file) != 1) ResetChannelList(c);
    ReadPanelSlots(r, c.ExpPanelSel, c.MaxNumExpPanels, ExpansionPanel, m_nPanelSlots);
    if (ReadPanelFixedGainList(&c, section, file) != 1) {
        if (!c.ExpPanelSel.empty()) {
            SetDefaultPanelChannels(PanelChannelList, &PanelGainList);
        } else {
            PanelChannelList.Clear();
            PanelGainList.Clear();
        }
    }
    r.Choice("OutputConfig", c.OutputConfigSel, OutputConfig);
    r.Choice("DataCode", c.DataCodeSel, DataCode);
    r.Choice("DataOffset", c.DataOffsetSel, DataOffset);
    r.Choice("DataRange", c.DataRangeSel, DataRange);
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
    r.Bounded("PostSampleCounts", PostSampleCounts, c.MinPostSampleCounts, c.MaxPostSampleCounts,
              &c.MinPostSampleCounts);
    r.Choice("GateSource", c.GateSrcSel, GateSource);
    r.Choice("GateSrcLevel", c.GateSrcLevelSel, GateSrcLevel);
    r.Choice("BurstMode", c.BurstModeSel, BurstMode);
    r.Units("BurstRateUnits", BurstRateUnits, false);
    r.Rate("BurstClkRate", BurstClkRate, BurstRateUnits.committed, c.MinBurstClkRate,
           c.MaxBurstClkRate, &c.MaxBurstClkRate);
    r.Bounded("BurstLength", BurstLength, c.MinBurstLength, c.MaxBurstLength, &c.MaxBurstLength);
    r.Choice("HandShake", c.HandShakeSel, HandShake);
    r.Choice("PortResolution", c.PortResolutionSel, PortResolution);
    r.Bounded("PortMask", PortMask, c.MinPortMask, c.MaxPortMask, &c.MinPortMask);
    return 1;
}

int CDacLogicalDevice::ReadChannelList(const CDacCaps* caps, const std::string& section,
                                       const std::string& file) {
    const CDacCaps& c = caps ? *caps : *m_pCaps;
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan);
    const bool gains = !c.GainSel.empty();
    int items = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        std::string text;
        if (!r.GetList(("ChannelList" + std::to_string(n)).c_str(), &text)) return n == 0 ? 0 : 1;
        const CStringList entries = SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
        if (entries.empty()) return -1;
        for (const std::string& entry : entries) {
            if (items >= kMaxListItems) break;
            if (first) {
                first = false;
                m_nChannelCount = 0;
                ChannelList.committed.clear();
                GainList.committed.clear();
            }
            ChannelList.committed.push_back(bounds.Apply(entry, ConfigNumber(entry)));
            ChannelList.Sync();
            ++items;
            ++m_nChannelCount;
            if (!gains) continue;
            std::string_view rest;
            if (!TextAfterBracket(entry, &rest) || rest.find(')') == std::string_view::npos)
                return -1;
            const std::string gain(TextBefore(rest, ")"));
            GainList.committed.push_back(
                IsCapsChoice(c.GainSel, gain) == 1 ? gain : FirstLabel(c.GainSel));
            GainList.Sync();
            ++items;
        }
    }
}

int CDacLogicalDevice::ReadPanelFixedGainList(const CDacCaps*, const std::string& section,
                                              const std::string& file) {
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan);
    int items = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        std::string text;
        if (!r.GetList(("PanelFixedGainList" + std::to_string(n)).c_str(), &text))
            return n == 0 ? 0 : 1;
        const CStringList entries = SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
        if (entries.empty()) return -1;
        for (const std::string& entry : entries) {
            if (items >= kMaxListItems) break;
            if (first) {
                first = false;
                m_nPanelGainCount = 0;
                PanelChannelList.committed.clear();
                PanelGainList.committed.clear();
            }
            PanelChannelList.committed.push_back(bounds.Apply(entry, ConfigNumber(entry)));
            PanelChannelList.Sync();
            std::string_view rest;
            if (!TextAfterBracket(entry, &rest)) return -1;
            const std::string gain(TextBefore(rest, " \t)"));
            PanelGainList.committed.push_back(ConfigNumber(gain) > 0 ? gain : "1");
            PanelGainList.Sync();
            items += 2;
            ++m_nPanelGainCount;
        }
    }
}

int CDacLogicalDevice::WriteChannelList(CIniSection& out) const {
    // An entry read with its gain carries it in its text. One without (the default channel)
    // gets the gain at its position: with gains, every entry of the key must carry one for the
    // file's readers.
    CStringList entries = ChannelList.committed;
    for (std::size_t i = 0; i < entries.size() && i < GainList.committed.size(); ++i)
        if (entries[i].find('(') == std::string::npos)
            entries[i] += "(" + GainList.committed[i] + ")";
    AddWholeEntries(out, "ChannelList", entries, m_nChannelCount);
    return 1;
}

int CDacLogicalDevice::WritePanelFixedGainList(CIniSection& out) const {
    AddWholeEntries(out, "PanelFixedGainList", PanelChannelList.committed, INT_MAX);
    return 1;
}

int CDacLogicalDevice::WriteExpansionPanels(CIniSection& out) const {
    AddPanelKeys(out, ExpansionPanel.committed);
    return 1;
}

int CDacLogicalDevice::Commit() {
    VCFG_DAC_PAIRS(VCFG_COMMIT)
    ChannelList.Commit();
    GainList.Commit();
    ExpansionPanel.Commit();
    PanelChannelList.Commit();
    PanelGainList.Commit();
    return 1;
}

int CDacLogicalDevice::Revert() {
    VCFG_DAC_PAIRS(VCFG_REVERT)
    ChannelList.Revert();
    GainList.Revert();
    ExpansionPanel.Revert();
    PanelChannelList.Revert();
    PanelGainList.Revert();
    return 1;
}

const std::string* CDacLogicalDevice::CommittedText(IniKey key) const {
    if (const std::string* identity = IdentityText(*this, key)) return identity;
    switch (key) {
    case IniKey::MaxEndChan:
        return &MaxEndChan;
        VCFG_DAC_PAIRS(VCFG_COMMITTED_CASE)
    default:
        return nullptr;
    }
}

void CDacLogicalDevice::AddListKeys(IniKey key, CIniSection& out) const {
    if (key == IniKey::ChannelList) WriteChannelList(out);
    if (key == IniKey::ExpansionPanel) WriteExpansionPanels(out);
    if (key == IniKey::PanelFixedGainList) WritePanelFixedGainList(out);
}

CIniSection CDacLogicalDevice::CollectSection(const std::string& section) const {
    CIniSection out{section, {}};
    CollectKeys(*this, inikind::O, out);
    return out;
}

int CDacLogicalDevice::WriteSection(const std::string& file, const std::string& section) const {
    return WriteDeviceSection(*this, inikind::O, file, section);
}

} // namespace vcfg
