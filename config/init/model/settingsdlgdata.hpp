// The fields of the settings dialogs: what an editor puts in before a run (the current values,
// the choice lists of the device's capabilities and a few inputs) and reads back after OK.
// Each dialog class holds its fields as one of these records, so that the editors can be run
// against the records alone.
//
// A choice list is a capabilities selection list owned by the caller; null or empty means that
// the setting is not offered. Flags are 0 or 1. A value "NotSupported" is a setting the
// device's capabilities do not offer: its control is disabled and the value stays. The
// number rules hold the limits of the device's capabilities; OK takes only numbers they allow.
#pragma once

#include <string>

#include "capsentry.hpp"
#include "inikeys.hpp"
#include "numberfield.hpp"

namespace vcfg {

// How a dialog field meets the device's setting of its key. An editor loads every field from
// the device's working value and the capabilities that its key table names for the key (a
// list, or limits), and on OK writes every field that carries a value back, in the table's
// order.
enum class FieldKind : unsigned char {
    Choice,        // text: the value; sel: the key's capabilities list
    Check,         // flag: checked for a value that reads as true; back as "YES" or "NO"
    Text,          // text: the value, back as it stands
    Hertz,         // text and rule: a number in hertz within the key's limits
    Whole,         // text and rule: a whole number within the key's limits
    Buffer,        // text and rule: a buffer count or size (a maximum of -1 bounds nothing)
    HeldInput,     // flag, input: 1 when the device holds the key
    OfferedInput,  // flag, input: 1 when the device holds the key and it is not "NotSupported"
    ProductInput,  // flag, input: the product code of the device's board
};

// One field of a dialog's data record: the key it edits and the members that hold it.
template <class Data> struct FieldSpec {
    IniKey key;
    FieldKind kind;
    std::string Data::*text = nullptr;
    int Data::*flag = nullptr;
    const CCapsList* Data::*sel = nullptr;
    CNumberRule Data::*rule = nullptr;
};

template <class Data>
constexpr FieldSpec<Data> ChoiceField(IniKey key, std::string Data::*text,
                                      const CCapsList* Data::*sel) {
    return {key, FieldKind::Choice, text, nullptr, sel};
}
template <class Data> constexpr FieldSpec<Data> CheckField(IniKey key, int Data::*flag) {
    return {key, FieldKind::Check, nullptr, flag};
}
template <class Data>
constexpr FieldSpec<Data> TextField(IniKey key, std::string Data::*text,
                                    FieldKind kind = FieldKind::Text,
                                    CNumberRule Data::*rule = nullptr) {
    return {key, kind, text, nullptr, nullptr, rule};
}
template <class Data>
constexpr FieldSpec<Data> InputField(IniKey key, FieldKind kind, int Data::*flag) {
    return {key, kind, nullptr, flag};
}

// Error Control (137).
struct CErrorControlData {
    int m_bLogErrors = 0;    // check 1001, never visible
    int m_bErrOnReinit = 0;  // check 1002
    int m_bErrOnRelease = 0; // check 1020
};
inline constexpr FieldSpec<CErrorControlData> kErrorControlFields[] = {
    CheckField(IniKey::ErrOnReinitRunning, &CErrorControlData::m_bErrOnReinit),
    CheckField(IniKey::ErrOnReleaseRunning, &CErrorControlData::m_bErrOnRelease),
    CheckField(IniKey::ErrorLogging, &CErrorControlData::m_bLogErrors),
};

// Buffer Configurations (143).
struct CBufferConfigData {
    const CCapsList* m_pNotifySel = nullptr;
    std::string m_strNotifyMethod; // combo 1007
    std::string m_strNumOfBuffers; // edit 1003
    std::string m_strBufferSize;   // edit 1004
    int m_bErrOnOverrun = 0;       // check 1002
    int m_bAutoInit = 0;           // check 1001
    int m_bPackedData = 0;         // check 1020
    int m_bPackedOffered = 0;      // input: "Pack Data?" is enabled
    CNumberRule m_numOfBuffersRule;
    CNumberRule m_bufferSizeRule;
};
// Kinds without packed data show the box unchecked and disabled.
inline constexpr FieldSpec<CBufferConfigData> kBufferConfigFields[] = {
    CheckField(IniKey::AutoInitBuffers, &CBufferConfigData::m_bAutoInit),
    CheckField(IniKey::PackedData, &CBufferConfigData::m_bPackedData),
    InputField(IniKey::PackedData, FieldKind::OfferedInput, &CBufferConfigData::m_bPackedOffered),
    TextField(IniKey::NumOfBuffers, &CBufferConfigData::m_strNumOfBuffers, FieldKind::Buffer,
              &CBufferConfigData::m_numOfBuffersRule),
    TextField(IniKey::BufferSize, &CBufferConfigData::m_strBufferSize, FieldKind::Buffer,
              &CBufferConfigData::m_bufferSizeRule),
    ChoiceField(IniKey::BufferNotificationMethod, &CBufferConfigData::m_strNotifyMethod,
                &CBufferConfigData::m_pNotifySel),
    CheckField(IniKey::ErrOnBuffOverrun, &CBufferConfigData::m_bErrOnOverrun),
};

// Two choices: Data Tranfer Configurations (144) and Gate Selections (154).
struct CTwoChoiceData {
    const CCapsList* m_pFirstSel = nullptr;
    const CCapsList* m_pSecondSel = nullptr;
    std::string m_strFirst;  // combo 1007
    std::string m_strSecond; // combo 1008
};
// Two choices of keys first and second.
template <IniKey First, IniKey Second>
inline constexpr FieldSpec<CTwoChoiceData> kTwoChoiceFields[] = {
    ChoiceField(First, &CTwoChoiceData::m_strFirst, &CTwoChoiceData::m_pFirstSel),
    ChoiceField(Second, &CTwoChoiceData::m_strSecond, &CTwoChoiceData::m_pSecondSel),
};

// One choice: DMA Channel (145), Interrupt Level (146), Input (147) and Output (158)
// Configuration.
struct COneChoiceData {
    const CCapsList* m_pSel = nullptr;
    std::string m_strValue; // combo 1007
};
template <IniKey Key>
inline constexpr FieldSpec<COneChoiceData> kOneChoiceFields[] = {
    ChoiceField(Key, &COneChoiceData::m_strValue, &COneChoiceData::m_pSel),
};

// Input/Output Data Range Selections (151).
struct CDataRangeData {
    const CCapsList* m_pDataOffsetSel = nullptr;
    const CCapsList* m_pDataRangeSel = nullptr;
    const CCapsList* m_pDataCodeSel = nullptr;
    std::string m_strDataOffset; // combo 1009
    std::string m_strDataRange;  // combo 1008
    std::string m_strDataCode;   // combo 1007
};
inline constexpr FieldSpec<CDataRangeData> kDataRangeFields[] = {
    ChoiceField(IniKey::DataCode, &CDataRangeData::m_strDataCode, &CDataRangeData::m_pDataCodeSel),
    ChoiceField(IniKey::DataOffset, &CDataRangeData::m_strDataOffset,
                &CDataRangeData::m_pDataOffsetSel),
    ChoiceField(IniKey::DataRange, &CDataRangeData::m_strDataRange,
                &CDataRangeData::m_pDataRangeSel),
};

// Clock Selections (152).
struct CClockData {
    const CCapsList* m_pClockOutputSel = nullptr;
    const CCapsList* m_pClockModeSel = nullptr;
    const CCapsList* m_pClockSourceSel = nullptr;
    const CCapsList* m_pClockSourceSignalSel = nullptr;
    std::string m_strClockOutput;       // combo 1012
    std::string m_strClockMode;         // combo 1007
    std::string m_strClockSource;       // combo 1008
    std::string m_strClockSourceSignal; // combo 1009
    std::string m_strRateUnits;         // combo 1010
    int m_nProductCode = 0;             // input: the board's product code
    std::string m_strClockingRate;      // edit 1003
    CNumberRule m_rateRule{NumberForm::Real, {}, {}}; // in hertz
};
inline constexpr FieldSpec<CClockData> kClockFields[] = {
    ChoiceField(IniKey::ClockOutput, &CClockData::m_strClockOutput, &CClockData::m_pClockOutputSel),
    ChoiceField(IniKey::ClockMode, &CClockData::m_strClockMode, &CClockData::m_pClockModeSel),
    ChoiceField(IniKey::ClockSource, &CClockData::m_strClockSource, &CClockData::m_pClockSourceSel),
    ChoiceField(IniKey::ClockSourceSignal, &CClockData::m_strClockSourceSignal,
                &CClockData::m_pClockSourceSignalSel),
    TextField(IniKey::ClockingRateUnits, &CClockData::m_strRateUnits),
    TextField(IniKey::ClockingRate, &CClockData::m_strClockingRate, FieldKind::Hertz,
              &CClockData::m_rateRule),
    InputField(IniKey::ClockingRate, FieldKind::ProductInput, &CClockData::m_nProductCode),
};

// Trigger Selections (153).
struct CTriggerData {
    const CCapsList* m_pTrigOutputSel = nullptr;
    const CCapsList* m_pTrigModeSel = nullptr;
    const CCapsList* m_pTrigSrcSel = nullptr;
    const CCapsList* m_pTrigSrcSignalSel = nullptr;
    std::string m_strTrigOutput;    // combo 1012
    std::string m_strTrigMode;      // combo 1007
    std::string m_strTrigSource;    // combo 1008
    std::string m_strTrigSrcSignal; // combo 1009
    std::string m_strRateUnits;     // combo 1010
    int m_bErrOnOverrun = 0;        // check 1001
    std::string m_strTrigRate;      // edit 1003
    std::string m_strPostSamples;   // edit 1004
    int m_bPostSamplesOffered = 1;  // input: the kind has post-sample counts
    CNumberRule m_rateRule{NumberForm::Real, {}, {}}; // in hertz
    CNumberRule m_postSamplesRule;
};
// The digital kinds have no post-sample count: the edit shows nothing and is disabled.
inline constexpr FieldSpec<CTriggerData> kTriggerFields[] = {
    ChoiceField(IniKey::TrigOutput, &CTriggerData::m_strTrigOutput, &CTriggerData::m_pTrigOutputSel),
    ChoiceField(IniKey::TrigMode, &CTriggerData::m_strTrigMode, &CTriggerData::m_pTrigModeSel),
    ChoiceField(IniKey::TrigSource, &CTriggerData::m_strTrigSource, &CTriggerData::m_pTrigSrcSel),
    ChoiceField(IniKey::TrigSrcSignal, &CTriggerData::m_strTrigSrcSignal,
                &CTriggerData::m_pTrigSrcSignalSel),
    TextField(IniKey::TrigRateUnits, &CTriggerData::m_strRateUnits),
    TextField(IniKey::TrigRate, &CTriggerData::m_strTrigRate, FieldKind::Hertz,
              &CTriggerData::m_rateRule),
    TextField(IniKey::PostSampleCounts, &CTriggerData::m_strPostSamples, FieldKind::Whole,
              &CTriggerData::m_postSamplesRule),
    InputField(IniKey::PostSampleCounts, FieldKind::HeldInput,
               &CTriggerData::m_bPostSamplesOffered),
    CheckField(IniKey::ErrOnTriggerOverrun, &CTriggerData::m_bErrOnOverrun),
};

// Burst Selections (155).
struct CBurstData {
    const CCapsList* m_pBurstModeSel = nullptr;
    std::string m_strBurstMode;   // combo 1007
    std::string m_strRateUnits;   // combo 1008
    std::string m_strBurstRate;   // edit 1003
    std::string m_strBurstLength; // edit 1004
    CNumberRule m_rateRule{NumberForm::Real, {}, {}}; // in hertz
    CNumberRule m_lengthRule;
};
inline constexpr FieldSpec<CBurstData> kBurstFields[] = {
    ChoiceField(IniKey::BurstMode, &CBurstData::m_strBurstMode, &CBurstData::m_pBurstModeSel),
    TextField(IniKey::BurstRateUnits, &CBurstData::m_strRateUnits),
    TextField(IniKey::BurstClkRate, &CBurstData::m_strBurstRate, FieldKind::Hertz,
              &CBurstData::m_rateRule),
    TextField(IniKey::BurstLength, &CBurstData::m_strBurstLength, FieldKind::Whole,
              &CBurstData::m_lengthRule),
};

// Filter Selections (156).
struct CFilterData {
    const CCapsList* m_pFilterTypeSel = nullptr;
    std::string m_strFilterType; // combo 1007
    std::string m_strFilterFreq; // edit 1003
    CNumberRule m_freqRule{NumberForm::Real, {}, {}}; // in hertz
};
inline constexpr FieldSpec<CFilterData> kFilterFields[] = {
    ChoiceField(IniKey::FilterType, &CFilterData::m_strFilterType, &CFilterData::m_pFilterTypeSel),
    TextField(IniKey::FilterFreq, &CFilterData::m_strFilterFreq, FieldKind::Hertz,
              &CFilterData::m_freqRule),
};

// Counter Parameters (142).
struct CCounterParamsData {
    const CCapsList* m_pCounterModeSel = nullptr;
    std::string m_strCounterMode; // combo 1030
    std::string m_strRateUnits;   // combo 1031
};
inline constexpr FieldSpec<CCounterParamsData> kCounterParamsFields[] = {
    ChoiceField(IniKey::CounterMode, &CCounterParamsData::m_strCounterMode,
                &CCounterParamsData::m_pCounterModeSel),
    TextField(IniKey::CounterRateUnits, &CCounterParamsData::m_strRateUnits),
};

} // namespace vcfg
