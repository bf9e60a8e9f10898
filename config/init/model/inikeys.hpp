// The keys of a [LogicalDevice<n>] section of the board initialization file, in the order a
// section is written, with the kinds of device that write each key.
#pragma once

namespace vcfg {

// Kinds of device as the key table knows them: A analog input, O analog output, D digital
// input and output, C counter.
namespace inikind {
inline constexpr unsigned A = 1, O = 2, D = 4, C = 8;
inline constexpr unsigned AO = A | O, AD = A | D, OD = O | D, AOD = A | O | D;
inline constexpr unsigned AODC = A | O | D | C;
} // namespace inikind

// S(key, kinds): one key holding one text. L(key, kinds): a list written as key0, key1, ...
// by the device's list writer, left out while the list is empty.
#define VCFG_BOARD_INI_KEYS(S, L)                                                                  \
    S(BoardName, AODC)                                                                             \
    S(BoardID, AODC)                                                                               \
    S(DeviceType, AODC) S(LdsString, AODC) S(MinStartChan, AODC) S(MaxEndChan,                     \
                                                                   AODC) L(ChannelList, AOD)       \
        L(ExpansionPanel, AOD) L(PanelFixedGainList, AOD) L(ChannelInputConfigList, A) L(          \
            ChannelDataOffsetList, A) L(ChannelTypeList, A) S(SignalPath, AO) S(InputConfig, AD)   \
            S(OutputConfig, OD) S(DataTransferMethod, AODC) S(CycleMode, AODC) S(CounterMode, C)   \
                S(CounterRateUnits, C) S(DmaMode, AOD) S(DmaChannel, AOD) S(InterruptMode, AOD) S( \
                    InterruptLevel, AOD) S(ClockOutput, AOD) S(ClockMode, AOD) S(ClockSource, AOD) \
                    S(ClockSourceSignal, AOD) S(ClockingRateUnits, AOD) S(ClockingRate, AOD)       \
                        S(BurstMode, AO) S(BurstLength, AO) S(BurstClkRate, AO)                    \
                            S(BurstRateUnits, AO) S(TrigOutput, AOD) S(TrigMode, AOD)              \
                                S(TrigSource, AOD) S(TrigSrcSignal, AOD) S(TrigRate, AOD) S(       \
                                    TrigRateUnits, AOD) S(PostSampleCounts, AO)                    \
                                    S(FilterType, A) S(FilterFreq, A) S(GateSource, AOD)           \
                                        S(GateSrcLevel, AOD) S(DataCode, AO) S(DataOffset, AO)     \
                                            S(InputSpan, AO) S(DataRange, AO) L(TcList, A) S(      \
                                                HandShake, AOD) S(PortResolution, AOD)             \
                                                S(PortMask, AOD) S(ErrOnReinitRunning,             \
                                                                   AODC) S(ErrorLogging, AODC)     \
                                                    S(ErrOnBuffOverrun, AODC) S(                   \
                                                        ErrOnTriggerOverrun,                       \
                                                        AOD) S(ErrOnReleaseRunning, AODC)          \
                                                        S(NumOfBuffers, AODC) S(BufferSize, AODC)  \
                                                            S(AutoInitBuffers, AODC) S(PackedData, \
                                                                                       AO)         \
                                                                S(BufferNotificationMethod, AODC)

#define VCFG_INI_KEY_ENUM(key, kinds) key,
enum class IniKey { VCFG_BOARD_INI_KEYS(VCFG_INI_KEY_ENUM, VCFG_INI_KEY_ENUM) };
#undef VCFG_INI_KEY_ENUM

struct IniKeyRow {
    IniKey key;
    const char* name;
    unsigned kinds;
    bool list;
};

#define VCFG_INI_KEY_TEXT(key, kinds) {IniKey::key, #key, inikind::kinds, false},
#define VCFG_INI_KEY_LIST(key, kinds) {IniKey::key, #key, inikind::kinds, true},
inline constexpr IniKeyRow kBoardIniKeys[] = {
    VCFG_BOARD_INI_KEYS(VCFG_INI_KEY_TEXT, VCFG_INI_KEY_LIST)};
#undef VCFG_INI_KEY_TEXT
#undef VCFG_INI_KEY_LIST

} // namespace vcfg
