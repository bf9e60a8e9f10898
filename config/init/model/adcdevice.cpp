// The analog-input device: defaults, reading and writing its section, commit and revert.
#include "adcdevice.hpp"

#include "boardnode.hpp"
#include "devicedefaults.hpp"
#include "sectionreader.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

const CAdcCaps& CapsOr(const CAdcCaps* caps) {
    static const CAdcCaps kNone;
    return caps ? *caps : kNone;
}

} // namespace

CAdcLogicalDevice::CAdcLogicalDevice(const CAdcCaps* caps) : m_pCaps(&CapsOr(caps)) {
    const CAdcCaps& c = *m_pCaps;
    defaults::Apply(*this, c);
    MinStartChan = CapsText(c.MinStartChan);
    MaxEndChan.Set(CapsText(c.MaxEndChan));
    if (c.MinStartChan) {
        ChannelList.committed = {c.MinStartChan->m_value};
        m_nChannelCount = 1;
        if (!c.GainSel.empty()) GainList.committed = {FirstLabel(c.GainSel)};
    }
    if (!c.ExpPanelSel.empty()) {
        ExpansionPanel.committed = {FirstLabel(c.ExpPanelSel)};
        m_nPanelSlots = PanelSlots(c.MaxNumExpPanels);
    }
    ChannelList.Sync();
    GainList.Sync();
    ExpansionPanel.Sync();
    ArbInputConfig = CapsText(c.ArbInputConfig, "NO");
    ArbDataOffset = CapsText(c.ArbDataOffset, "NO");
}

void CAdcLogicalDevice::SetBoard(CBoardNode* board) {
    m_pBoard = board;
    m_strBoardName = board ? board->GetBoardName() : std::string();
}

void CAdcLogicalDevice::ResetChannelList(const CAdcCaps& c) {
    m_nChannelCount = 1;
    ChannelList.committed.clear();
    GainList.committed.clear();
    if (c.MinStartChan) ChannelList.committed.push_back(c.MinStartChan->m_value);
    if (!c.GainSel.empty()) GainList.committed.push_back(FirstLabel(c.GainSel));
    ChannelList.Sync();
    GainList.Sync();
}

int CAdcLogicalDevice::ReadSection(const CAdcCaps* caps, const std::string& file,
                                   const std::string& section) {
    const CAdcCaps& c = CapsOr(caps);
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
    // The working MaxEndChan follows once the default channel range is known.
    r.Number("MaxEndChan", MaxEndChan.committed);

    if (ReadChannelList(&c, section, file) != 1) ResetChannelList(c);

    std::string panel;
    if (!c.ExpPanelSel.empty() && r.Get("ExpansionPanel0", &panel)) {
        m_nPanelSlots = PanelSlots(c.MaxNumExpPanels);
        ExpansionPanel.committed.clear();
        for (int n = 0; n < m_nPanelSlots; ++n) {
            if (!r.Get(("ExpansionPanel" + std::to_string(n)).c_str(), &panel)) continue;
            ExpansionPanel.committed.push_back(
                IsCapsChoice(c.ExpPanelSel, panel) == 1 ? panel : FirstLabel(c.ExpPanelSel));
        }
        ExpansionPanel.Sync();
    }

    ReadChannelInputConfigList(&c, section, file);
    ReadChannelDataOffsetList(&c, section, file);
    ReadChannelTypeList(&c, section, file);
    ReadTcList(&c, section, file);
    PanelChannelList.Clear();
    PanelGainList.Clear();
    ReadPanelFixedGainList(&c, section, file);

    r.Choice("InputConfig", c.InputConfigSel, InputConfig);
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
    r.Choice("FilterType", c.FilterTypeSel, FilterType);
    r.Rate("FilterFreq", FilterFreq, "HERTZ", c.MinFilterFreqHz, c.MaxFilterFreqHz,
           &c.MinFilterFreqHz);
    r.Choice("HandShake", c.HandShakeSel, HandShake);
    r.Choice("PortResolution", c.PortResolutionSel, PortResolution);
    r.Bounded("PortMask", PortMask, c.MinPortMask, c.MaxPortMask, &c.MinPortMask);
    return 1;
}

int CAdcLogicalDevice::Commit() {
    VCFG_ADC_PAIRS(VCFG_COMMIT)
    MaxEndChan.Commit();
    ChannelList.Commit();
    GainList.Commit();
    ExpansionPanel.Commit();
    PanelChannelList.Commit();
    PanelGainList.Commit();
    ChannelInputConfigList.Commit();
    ChannelDataOffsetList.Commit();
    TcList.Commit();
    ChannelTypeList.Commit();
    return 1;
}

int CAdcLogicalDevice::Revert() {
    VCFG_ADC_PAIRS(VCFG_REVERT)
    MaxEndChan.Revert();
    ChannelList.Revert();
    GainList.Revert();
    ExpansionPanel.Revert();
    PanelChannelList.Revert();
    PanelGainList.Revert();
    ChannelInputConfigList.Revert();
    ChannelDataOffsetList.Revert();
    TcList.Revert();
    ChannelTypeList.Revert();
    return 1;
}

const std::string* CAdcLogicalDevice::CommittedText(IniKey key) const {
    if (const std::string* identity = IdentityText(*this, key)) return identity;
    switch (key) {
    case IniKey::MaxEndChan:
        return &MaxEndChan.committed;
    // Where the capabilities allow a value per channel, the channel lists hold them.
    case IniKey::InputConfig:
        return vp::AsciiIEquals(ArbInputConfig, "NO") ? &InputConfig.committed : nullptr;
    case IniKey::DataOffset:
        return vp::AsciiIEquals(ArbDataOffset, "NO") ? &DataOffset.committed : nullptr;
        VCFG_ADC_PAIRS_GENERAL(VCFG_COMMITTED_CASE)
        VCFG_ADC_PAIRS_TIMING(VCFG_COMMITTED_CASE)
    case IniKey::SignalPath:
        return &SignalPath.committed;
    case IniKey::DataCode:
        return &DataCode.committed;
    default:
        return nullptr;
    }
}

void CAdcLogicalDevice::AddListKeys(IniKey key, CIniSection& out) const {
    switch (key) {
    case IniKey::ChannelList:
        WriteChannelList(out);
        break;
    case IniKey::ExpansionPanel:
        WriteExpansionPanels(out);
        break;
    case IniKey::PanelFixedGainList:
        WritePanelFixedGainList(out);
        break;
    case IniKey::ChannelInputConfigList:
        WriteChannelInputConfigList(out);
        break;
    case IniKey::ChannelDataOffsetList:
        WriteChannelDataOffsetList(out);
        break;
    case IniKey::ChannelTypeList:
        WriteChannelTypeList(out);
        break;
    case IniKey::TcList:
        WriteTcList(out);
        break;
    default:
        break;
    }
}

CIniSection CAdcLogicalDevice::CollectSection(const std::string& section) const {
    CIniSection out{section, {}};
    CollectKeys(*this, inikind::A, out);
    return out;
}

int CAdcLogicalDevice::WriteSection(const std::string& file, const std::string& section) const {
    return WriteDeviceSection(*this, inikind::A, file, section);
}

} // namespace vcfg
