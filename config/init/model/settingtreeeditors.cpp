#include "settingtreeeditors.hpp"

#include <string_view>

#include "boardnode.hpp"
#include "prompts.hpp"
#include "resources.hpp"
#include "vorn/cfgtext.h"

namespace vcfg {

namespace {

// Kinds as bits of the editor table.
constexpr unsigned kAI = 1, kAO = 2, kDI = 4, kDO = 8, kCT = 16;
constexpr unsigned kAnalog = kAI | kAO, kPorts = kAI | kAO | kDI | kDO;
constexpr unsigned kAll = kPorts | kCT;

struct EditorRow {
    unsigned tag;
    SettingEditor editor;
    unsigned kinds;
};

using E = SettingEditor;

// Which tag opens which editor on which kinds. The ClockOutput items of every kind open the
// Clock Selections dialog, which edits them; the panel items of the analog-output and digital
// kinds have no editor, since the Expansion Panels dialog works on analog-input devices only.
constexpr EditorRow kEditors[] = {
    {kTagLdsString, E::LdsString, kAll},
    {kTagErrOnReinitRunning, E::ErrorControl, kAll},
    {kTagErrOnReleaseRunning, E::ErrorControl, kAll},
    {kTagErrorLogging, E::ErrorControl, kAll},
    {kTagErrOnBuffOverrun, E::BufferConfig, kAll},
    {kTagNumOfBuffers, E::BufferConfig, kAll},
    {kTagBufferSize, E::BufferConfig, kAll},
    {kTagAutoInitBuffers, E::BufferConfig, kAll},
    {kTagBufferNotificationMethod, E::BufferConfig, kAll},
    {kTagPackedData, E::BufferConfig, kAnalog},
    {kTagErrOnTriggerOverrun, E::Trigger, kPorts},
    {kTagTrigMode, E::Trigger, kPorts},
    {kTagTrigSource, E::Trigger, kPorts},
    {kTagTrigSrcSignal, E::Trigger, kPorts},
    {kTagTrigRateUnits, E::Trigger, kPorts},
    {kTagTrigRate, E::Trigger, kPorts},
    {kTagPostSampleCounts, E::Trigger, kPorts},
    {kTagTrigOutput, E::Trigger, kPorts},
    {kTagDataTransferMethod, E::DataTransfer, kAll},
    {kTagCycleMode, E::DataTransfer, kAll},
    {kTagDmaChannel, E::DmaChannel, kPorts},
    {kTagInterruptLevel, E::InterruptLevel, kPorts},
    {kTagMinStartChan, E::ChannelRangeNote, kAO | kDI | kDO | kCT},
    {kTagMaxEndChan, E::ChannelRangeNote, kAO | kDI | kDO | kCT},
    {kTagChannelList, E::ChannelList, kAI},
    {kTagExpansionPanel, E::ExpansionPanels, kAI},
    {kTagPanelFixedGainList, E::ExpansionPanels, kAI},
    {kTagInputConfig, E::InputConfig, kDI},
    {kTagOutputConfig, E::OutputConfig, kAO | kDO},
    {kTagDataCode, E::DataRange, kAnalog},
    {kTagDataOffset, E::DataRange, kAnalog},
    {kTagDataRange, E::DataRange, kAnalog},
    {kTagClockMode, E::Clock, kPorts},
    {kTagClockSource, E::Clock, kPorts},
    {kTagClockSourceSignal, E::Clock, kPorts},
    {kTagClockingRateUnits, E::Clock, kPorts},
    {kTagClockingRate, E::Clock, kPorts},
    {kTagClockOutput, E::Clock, kPorts},
    {kTagGateSource, E::Gate, kPorts},
    {kTagGateSrcLevel, E::Gate, kPorts},
    {kTagBurstMode, E::Burst, kAnalog},
    {kTagBurstRateUnits, E::Burst, kAnalog},
    {kTagBurstClkRate, E::Burst, kAnalog},
    {kTagBurstLength, E::Burst, kAnalog},
    {kTagFilterType, E::Filter, kAI},
    {kTagFilterFreq, E::Filter, kAI},
    {kTagCounterMode, E::CounterParams, kCT},
    {kTagCounterRateUnits, E::CounterParams, kCT},
};

constexpr unsigned KindBit(DeviceKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

// A member of the device's capabilities by its key name, of Type (a choice list or a value);
// null when the capabilities (or their class) have no such member.
#define VCFG_CAPS_MEMBER(device, name, Type)                                                       \
    CapsMember<Type>((device).m_pCaps, [](const auto& caps) -> const Type* {                       \
        if constexpr (requires { caps.name; })                                                     \
            return &caps.name;                                                                     \
        else                                                                                       \
            return nullptr;                                                                        \
    })
#define VCFG_SEL(device, name) VCFG_CAPS_MEMBER(device, name, CCapsList)
#define VCFG_VALUE(device, name) VCFG_CAPS_MEMBER(device, name, CCapsValue)

template <class Type, class Caps, class Pick> const Type* CapsMember(const Caps* caps, Pick pick) {
    return caps ? pick(*caps) : nullptr;
}

// The working value of key ("" for a setting the device lacks).
template <class D> std::string Get(const D& d, std::string_view key) {
    const std::string* text = WorkingText(d, key);
    return text ? *text : std::string();
}

template <class D> int Checked(const D& d, std::string_view key) {
    return IsCheckedValue(Get(d, key));
}

// Writes value into the working value of key, unless that is "NotSupported" (the user string
// is written whatever it holds), and shows it in the setting's item when there is one.
template <class D>
void Put(D& d, std::string_view key, const std::string& value, CSettingDialogs& dialogs,
         bool always = false) {
    CSettingPair* pair = WorkingPair(d, key);
    if (!pair || (!always && pair->working == kNotSupported)) return;
    pair->working = value;
    if (TreeItemHandle item = d.m_tree.Setting(std::string(key)))
        dialogs.SetItemText(item, KeyText(key, value));
}

template <class D> int ProductCodeOf(const D& d) {
    if constexpr (requires { d.m_nProductCode; })
        return d.m_nProductCode;
    else
        return BoardProductCode(d.m_pBoard);
}

// Loads, runs and writes back the field dialog of editor e.
template <class D> void RunFieldDialog(D& d, SettingEditor e, CSettingDialogs& dlg) {
    auto run = [&] { return dlg.Run(e) == 1; };
    auto put = [&](std::string_view key, const std::string& value) { Put(d, key, value, dlg); };
    auto putCheck = [&](std::string_view key, int checked) { put(key, CheckedValue(checked)); };
    switch (e) {
    case E::LdsString:
        dlg.LdsStringText() = d.LdsString.working;
        if (run()) Put(d, "LdsString", dlg.LdsStringText(), dlg, true);
        break;
    case E::ErrorControl: {
        CErrorControlData& v = dlg.ErrorControl();
        v.m_bLogErrors = Checked(d, "ErrorLogging");
        v.m_bErrOnReinit = Checked(d, "ErrOnReinitRunning");
        v.m_bErrOnRelease = Checked(d, "ErrOnReleaseRunning");
        if (!run()) break;
        putCheck("ErrOnReinitRunning", v.m_bErrOnReinit);
        putCheck("ErrOnReleaseRunning", v.m_bErrOnRelease);
        putCheck("ErrorLogging", v.m_bLogErrors);
        break;
    }
    case E::BufferConfig: {
        CBufferConfigData& v = dlg.BufferConfig();
        v.m_pNotifySel = VCFG_SEL(d, BufferNotificationMethodSel);
        v.m_strNotifyMethod = Get(d, "BufferNotificationMethod");
        v.m_strNumOfBuffers = Get(d, "NumOfBuffers");
        v.m_strBufferSize = Get(d, "BufferSize");
        v.m_bAutoInit = Checked(d, "AutoInitBuffers");
        v.m_bErrOnOverrun = Checked(d, "ErrOnBuffOverrun");
        // Kinds without packed data show the box unchecked and disabled.
        v.m_bPackedData = Checked(d, "PackedData");
        v.m_bPackedOffered = WorkingPair(d, "PackedData") && !IsNotSupported(Get(d, "PackedData"));
        v.m_numOfBuffersRule = BufferRule(VCFG_VALUE(d, MinBuffers), VCFG_VALUE(d, MaxBuffers));
        v.m_bufferSizeRule = BufferRule(VCFG_VALUE(d, MinBufferSize), VCFG_VALUE(d, MaxBufferSize));
        if (!run()) break;
        putCheck("AutoInitBuffers", v.m_bAutoInit);
        putCheck("PackedData", v.m_bPackedData);
        put("NumOfBuffers", v.m_strNumOfBuffers);
        put("BufferSize", v.m_strBufferSize);
        put("BufferNotificationMethod", v.m_strNotifyMethod);
        putCheck("ErrOnBuffOverrun", v.m_bErrOnOverrun);
        break;
    }
    case E::DataTransfer:
    case E::Gate: {
        const bool transfer = e == E::DataTransfer;
        CTwoChoiceData& v = transfer ? dlg.DataTransfer() : dlg.Gate();
        const std::string_view first = transfer ? "DataTransferMethod" : "GateSource";
        const std::string_view second = transfer ? "CycleMode" : "GateSrcLevel";
        v.m_pFirstSel = transfer ? VCFG_SEL(d, DataTransferMethodSel) : VCFG_SEL(d, GateSrcSel);
        v.m_pSecondSel = transfer ? VCFG_SEL(d, CycleModeSel) : VCFG_SEL(d, GateSrcLevelSel);
        v.m_strFirst = Get(d, first);
        v.m_strSecond = Get(d, second);
        if (!run()) break;
        put(first, v.m_strFirst);
        put(second, v.m_strSecond);
        break;
    }
    case E::DmaChannel:
    case E::InterruptLevel:
    case E::InputConfig:
    case E::OutputConfig: {
        struct One {
            COneChoiceData& data;
            const CCapsList* sel;
            std::string_view key;
        };
        One one = e == E::DmaChannel ? One{dlg.DmaChannel(), VCFG_SEL(d, DmaChanSel), "DmaChannel"}
                  : e == E::InterruptLevel
                      ? One{dlg.InterruptLevel(), VCFG_SEL(d, IrqLevelSel), "InterruptLevel"}
                  : e == E::InputConfig
                      ? One{dlg.InputConfig(), VCFG_SEL(d, InputConfigSel), "InputConfig"}
                      : One{dlg.OutputConfig(), VCFG_SEL(d, OutputConfigSel), "OutputConfig"};
        one.data.m_pSel = one.sel;
        one.data.m_strValue = Get(d, one.key);
        if (run()) put(one.key, one.data.m_strValue);
        break;
    }
    case E::DataRange: {
        CDataRangeData& v = dlg.DataRange();
        v.m_pDataCodeSel = VCFG_SEL(d, DataCodeSel);
        v.m_pDataOffsetSel = VCFG_SEL(d, DataOffsetSel);
        v.m_pDataRangeSel = VCFG_SEL(d, DataRangeSel);
        v.m_strDataCode = Get(d, "DataCode");
        v.m_strDataOffset = Get(d, "DataOffset");
        v.m_strDataRange = Get(d, "DataRange");
        if (!run()) break;
        put("DataCode", v.m_strDataCode);
        put("DataOffset", v.m_strDataOffset);
        put("DataRange", v.m_strDataRange);
        break;
    }
    case E::Clock: {
        CClockData& v = dlg.Clock();
        v.m_pClockOutputSel = VCFG_SEL(d, ClockOutputSel);
        v.m_pClockModeSel = VCFG_SEL(d, ClockModeSel);
        v.m_pClockSourceSel = VCFG_SEL(d, ClockSourceSel);
        v.m_pClockSourceSignalSel = VCFG_SEL(d, ClockSourceSignalSel);
        v.m_strClockOutput = Get(d, "ClockOutput");
        v.m_strClockMode = Get(d, "ClockMode");
        v.m_strClockSource = Get(d, "ClockSource");
        v.m_strClockSourceSignal = Get(d, "ClockSourceSignal");
        v.m_strRateUnits = Get(d, "ClockingRateUnits");
        v.m_strClockingRate = Get(d, "ClockingRate");
        v.m_nProductCode = ProductCodeOf(d);
        v.m_rateRule =
            HertzRule(VCFG_VALUE(d, MinClockingRateHz), VCFG_VALUE(d, MaxClockingRateHz));
        if (!run()) break;
        put("ClockOutput", v.m_strClockOutput);
        put("ClockMode", v.m_strClockMode);
        put("ClockSource", v.m_strClockSource);
        put("ClockSourceSignal", v.m_strClockSourceSignal);
        put("ClockingRateUnits", v.m_strRateUnits);
        put("ClockingRate", v.m_strClockingRate);
        break;
    }
    case E::Trigger: {
        CTriggerData& v = dlg.Trigger();
        v.m_pTrigOutputSel = VCFG_SEL(d, TrigOutputSel);
        v.m_pTrigModeSel = VCFG_SEL(d, TrigModeSel);
        v.m_pTrigSrcSel = VCFG_SEL(d, TrigSrcSel);
        v.m_pTrigSrcSignalSel = VCFG_SEL(d, TrigSrcSignalSel);
        v.m_strTrigOutput = Get(d, "TrigOutput");
        v.m_strTrigMode = Get(d, "TrigMode");
        v.m_strTrigSource = Get(d, "TrigSource");
        v.m_strTrigSrcSignal = Get(d, "TrigSrcSignal");
        v.m_strRateUnits = Get(d, "TrigRateUnits");
        v.m_bErrOnOverrun = Checked(d, "ErrOnTriggerOverrun");
        v.m_strTrigRate = Get(d, "TrigRate");
        // The digital kinds have no post-sample count: the edit shows nothing and is disabled.
        v.m_strPostSamples = Get(d, "PostSampleCounts");
        v.m_bPostSamplesOffered = WorkingPair(d, "PostSampleCounts") != nullptr;
        v.m_rateRule = HertzRule(VCFG_VALUE(d, MinTrigRate), VCFG_VALUE(d, MaxTrigRate));
        v.m_postSamplesRule =
            WholeRule(VCFG_VALUE(d, MinPostSampleCounts), VCFG_VALUE(d, MaxPostSampleCounts));
        if (!run()) break;
        put("TrigOutput", v.m_strTrigOutput);
        put("TrigMode", v.m_strTrigMode);
        put("TrigSource", v.m_strTrigSource);
        put("TrigSrcSignal", v.m_strTrigSrcSignal);
        put("TrigRateUnits", v.m_strRateUnits);
        put("TrigRate", v.m_strTrigRate);
        put("PostSampleCounts", v.m_strPostSamples);
        putCheck("ErrOnTriggerOverrun", v.m_bErrOnOverrun);
        break;
    }
    case E::Burst: {
        CBurstData& v = dlg.Burst();
        v.m_pBurstModeSel = VCFG_SEL(d, BurstModeSel);
        v.m_strBurstMode = Get(d, "BurstMode");
        v.m_strRateUnits = Get(d, "BurstRateUnits");
        v.m_strBurstRate = Get(d, "BurstClkRate");
        v.m_strBurstLength = Get(d, "BurstLength");
        v.m_rateRule = HertzRule(VCFG_VALUE(d, MinBurstClkRate), VCFG_VALUE(d, MaxBurstClkRate));
        v.m_lengthRule = WholeRule(VCFG_VALUE(d, MinBurstLength), VCFG_VALUE(d, MaxBurstLength));
        if (!run()) break;
        put("BurstMode", v.m_strBurstMode);
        put("BurstRateUnits", v.m_strRateUnits);
        put("BurstClkRate", v.m_strBurstRate);
        put("BurstLength", v.m_strBurstLength);
        break;
    }
    case E::Filter: {
        CFilterData& v = dlg.Filter();
        v.m_pFilterTypeSel = VCFG_SEL(d, FilterTypeSel);
        v.m_strFilterType = Get(d, "FilterType");
        v.m_strFilterFreq = Get(d, "FilterFreq");
        v.m_freqRule = HertzRule(VCFG_VALUE(d, MinFilterFreqHz), VCFG_VALUE(d, MaxFilterFreqHz));
        if (!run()) break;
        put("FilterType", v.m_strFilterType);
        put("FilterFreq", v.m_strFilterFreq);
        break;
    }
    case E::CounterParams: {
        CCounterParamsData& v = dlg.CounterParams();
        v.m_pCounterModeSel = VCFG_SEL(d, CounterModeSel);
        v.m_strCounterMode = Get(d, "CounterMode");
        v.m_strRateUnits = Get(d, "CounterRateUnits");
        if (!run()) break;
        put("CounterMode", v.m_strCounterMode);
        put("CounterRateUnits", v.m_strRateUnits);
        break;
    }
    default:
        break;
    }
}

#undef VCFG_SEL
#undef VCFG_VALUE
#undef VCFG_CAPS_MEMBER

template <class D>
int EditSetting(D& d, DeviceKind kind, unsigned itemData, CSettingDialogs& dialogs) {
    const SettingEditor editor = EditorOf(kind, itemData - kInitItemBase);
    switch (editor) {
    case E::None:
        break;
    case E::ChannelRangeNote:
        Message(LoadString(57612), MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    case E::ChannelList:
    case E::ExpansionPanels:
        if constexpr (std::is_same_v<D, CAdcLogicalDevice>) {
            if (editor == E::ChannelList) {
                if (dialogs.RunChannelList(d) != 1) break;
                if (TreeItemHandle item = d.m_tree.Setting("ChannelList"))
                    dialogs.SetItemText(
                        item, KeyText("ChannelList", FormatChannelList(d.ChannelList.working,
                                                                       d.GainList.working)));
            } else {
                if (dialogs.RunExpansionPanels(d) != 1 || d.ExpansionPanel.working.empty()) break;
                if (TreeItemHandle item = d.m_tree.Setting("ExpansionPanel"))
                    dialogs.SetItemText(item, KeyText("ExpansionPanel",
                                                      FormatStringList(d.ExpansionPanel.working)));
            }
        }
        break;
    default:
        RunFieldDialog(d, editor, dialogs);
        break;
    }
    return 1;
}

} // namespace

SettingEditor EditorOf(DeviceKind kind, unsigned tag) {
    for (const EditorRow& row : kEditors)
        if (row.tag == tag) return (row.kinds & KindBit(kind)) ? row.editor : E::None;
    return E::None;
}

int EditAdcSetting(CAdcLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Adc, itemData, dialogs);
}
int EditDacSetting(CDacLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Dac, itemData, dialogs);
}
int EditDinSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Din, itemData, dialogs);
}
int EditDotSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Dot, itemData, dialogs);
}
int EditCtrSetting(CCtrLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Ctr, itemData, dialogs);
}

int BoardProductCode(const CBoardNode* board) {
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    return caps ? static_cast<int>(ParseUnsignedAuto(ValueOf(caps->MfgProductId))) : 0;
}

// Any truth value that reads as true checks the box, so that a stored "ENABLED" or "1" is not
// turned into "NO" by an OK that changed nothing.
int IsCheckedValue(const std::string& value) {
    return vorn::ParseBool(value.c_str()) == 1 ? 1 : 0;
}

const char* CheckedValue(int checked) {
    return checked ? "YES" : "NO";
}

} // namespace vcfg
