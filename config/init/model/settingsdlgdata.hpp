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
#include "numberfield.hpp"

namespace vcfg {

// Error Control (137).
struct CErrorControlData {
    int m_bLogErrors = 0;    // check 1001, never visible
    int m_bErrOnReinit = 0;  // check 1002
    int m_bErrOnRelease = 0; // check 1020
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

// Two choices: Data Tranfer Configurations (144) and Gate Selections (154).
struct CTwoChoiceData {
    const CCapsList* m_pFirstSel = nullptr;
    const CCapsList* m_pSecondSel = nullptr;
    std::string m_strFirst;  // combo 1007
    std::string m_strSecond; // combo 1008
};

// One choice: DMA Channel (145), Interrupt Level (146), Input (147) and Output (158)
// Configuration.
struct COneChoiceData {
    const CCapsList* m_pSel = nullptr;
    std::string m_strValue; // combo 1007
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

// Filter Selections (156).
struct CFilterData {
    const CCapsList* m_pFilterTypeSel = nullptr;
    std::string m_strFilterType; // combo 1007
    std::string m_strFilterFreq; // edit 1003
    CNumberRule m_freqRule{NumberForm::Real, {}, {}}; // in hertz
};

// Counter Parameters (142).
struct CCounterParamsData {
    const CCapsList* m_pCounterModeSel = nullptr;
    std::string m_strCounterMode; // combo 1030
    std::string m_strRateUnits;   // combo 1031
};

} // namespace vcfg
