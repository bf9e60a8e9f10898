// The keys of each kind of logical device in the board initialization file, in reading order,
// and the per-kind readers and defaults built on them.
#include "inikeys.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

using ini::Dflt;
using ini::Form;

// Rows shared by the analog and digital kinds; S and C name the kind's records where used.
#define TLX_TRANSFER_KEYS                                                                          \
    Choice("DataTransferMethod", &S::DataTransferMethod, &C::DataTransferMethodSel,                \
           TXE_INI_DATA_TRANSFER_METHOD),                                                          \
        Choice("CycleMode", &S::CycleMode, &C::CycleModeSel, TXE_INI_CYCLE_MODE),                  \
        Notify<S>("BufferNotificationMethod", &C::BufferNotificationMethodSel,                     \
                  TXE_INI_NOTIFICATION_METHOD),                                                    \
        Choice("DmaChannel", &S::DmaChannel, &C::DmaChanSel, TXE_INI_DMA_CHANNEL),                 \
        Choice("DmaMode", &S::DmaMode, &C::DmaModeSel, TXE_INI_DMA_MODE),                          \
        Choice("InterruptMode", &S::InterruptMode, &C::IrqModeSel, TXE_INI_INTERRUPT_MODE),        \
        Choice("InterruptLevel", &S::InterruptLevel, &C::IrqLevelSel, TXE_INI_INTERRUPT_LEVEL),    \
        Number("MinStartChan", &S::MinStartChan, &C::MinStartChan, TXE_INI_MIN_START_CHAN),        \
        Number("MaxEndChan", &S::MaxEndChan, &C::MaxEndChan, TXE_INI_MAX_END_CHAN),                \
        ListKey<S, C>("ChannelList", Form::ChannelList),                                           \
        ListKey<S, C>("ExpansionPanel", Form::Panels)

#define TLX_CLOCK_KEYS                                                                             \
    Choice("ClockMode", &S::ClockMode, &C::ClockModeSel, TXE_INI_CLOCK_MODE),                      \
        Choice("ClockSource", &S::ClockSource, &C::ClockSourceSel, TXE_INI_CLOCK_SOURCE),          \
        Choice("ClockSourceSignal", &S::ClockSourceSignal, &C::ClockSourceSignalSel,               \
               TXE_INI_CLOCK_SOURCE_SIGNAL),                                                       \
        Units<S, C>("ClockingRateUnits", &S::ClockingRateUnits, 1, TXE_INI_RATE_UNITS),            \
        Rate("ClockingRate", &S::ClockingRate, &S::ClockingRateUnits, &C::MinClockingRateHz,       \
             &C::MaxClockingRateHz, false, TXE_INI_CLOCKING_RATE, TXE_INI_CLOCKING_RATE_RANGE)

#define TLX_TRIGGER_KEYS                                                                           \
    Choice("TrigMode", &S::TrigMode, &C::TrigModeSel, TXE_INI_TRIG_MODE),                          \
        Choice("TrigSource", &S::TrigSource, &C::TrigSrcSel, TXE_INI_TRIG_SOURCE),                 \
        Choice("TrigSrcSignal", &S::TrigSrcSignal, &C::TrigSrcSignalSel, TXE_INI_TRIG_SRC_SIGNAL), \
        Units<S, C>("TrigRateUnits", &S::TrigRateUnits, 1, TXE_INI_TRIG_RATE_UNITS),               \
        Rate("TrigRate", &S::TrigRate, &S::TrigRateUnits, &C::MinTrigRate, &C::MaxTrigRate, false, \
             TXE_INI_TRIG_RATE, TXE_INI_TRIG_RATE_RANGE)

#define TLX_POST_SAMPLE_KEY                                                                        \
    Bounded("PostSampleCounts", &S::PostSampleCounts, &C::MinPostSampleCounts,                     \
            &C::MaxPostSampleCounts, false, TXE_INI_POST_SAMPLE_COUNTS,                            \
            TXE_INI_POST_SAMPLE_COUNTS_RANGE)

#define TLX_GATE_KEYS                                                                              \
    Choice("GateSource", &S::GateSource, &C::GateSrcSel, TXE_INI_GATE_SOURCE),                     \
        Choice("GateSrcLevel", &S::GateSrcLevel, &C::GateSrcLevelSel, TXE_INI_GATE_SRC_LEVEL)

#define TLX_PORT_KEYS                                                                              \
    Choice("HandShake", &S::HandShake, &C::HandShakeSel, TXE_INI_HANDSHAKE, Dflt::FirstOrZero),    \
        Choice("PortResolution", &S::PortResolution, &C::PortResolutionSel,                        \
               TXE_INI_PORT_RESOLUTION, Dflt::FirstOrZero),                                        \
        Bounded("PortMask", &S::PortMask, &C::MinPortMask, &C::MaxPortMask, false,                 \
                TXE_INI_PORT_MASK, TXE_INI_PORT_MASK_RANGE, Dflt::Const, 255)

namespace adc {
using S = AdcState;
using C = AdcCaps;
using namespace ini;
constexpr KeySpec<S, C> kKeys[] = {
    TLX_TRANSFER_KEYS,
    ListKey<S, C>("PanelFixedGainList", Form::PanelGains),
    ListKey<S, C>("TcList", Form::TcList),
    ListKey<S, C>("InputConfig", Form::InputConfig),
    Choice("SignalPath", &S::SignalPath, &C::SignalPathSel, TXE_INI_SIGNAL_PATH),
    Choice("DataCode", &S::DataCode, &C::DataCodeSel, TXE_INI_DATA_CODE),
    ListKey<S, C>("DataOffset", Form::DataOffset),
    Choice("InputSpan", &S::InputSpan, &C::DataSpanSel, TXE_INI_INPUT_SPAN),
    Choice("DataRange", &S::DataRange, &C::DataRangeSel, TXE_INI_DATA_RANGE),
    TLX_CLOCK_KEYS,
    ChoiceTruth("ClockOutput", &S::ClockOutput, &C::ClockOutputSel, TXE_INI_CLOCK_OUTPUT),
    TLX_TRIGGER_KEYS,
    TLX_POST_SAMPLE_KEY,
    ChoiceTruth("TrigOutput", &S::TrigOutput, &C::TrigOutputSel, TXE_INI_TRIG_OUTPUT),
    TLX_GATE_KEYS,
    Choice("BurstMode", &S::BurstMode, &C::BurstModeSel, TXE_INI_BURST_MODE, Dflt::Const, 0),
    Units<S, C>("BurstRateUnits", &S::BurstRateUnits, 2, TXE_INI_BURST_RATE_UNITS),
    Rate("BurstClkRate", &S::BurstClkRate, &S::BurstRateUnits, &C::MinBurstClkRate,
         &C::MaxBurstClkRate, true, TXE_INI_BURST_CLK_RATE, TXE_INI_BURST_CLK_RATE_RANGE),
    Bounded("BurstLength", &S::BurstLength, &C::MinBurstLength, &C::MaxBurstLength, true,
            TXE_INI_BURST_LENGTH, TXE_INI_BURST_LENGTH_RANGE, Dflt::Const, -1),
    Choice("FilterType", &S::FilterType, &C::FilterTypeSel, TXE_INI_FILTER_TYPE, Dflt::FirstOrZero),
    Rate<S, C>("FilterFreq", &S::FilterFreq, nullptr, &C::MinFilterFreqHz, &C::MaxFilterFreqHz,
               false, TXE_INI_FILTER_FREQ, TXE_INI_FILTER_FREQ_RANGE),
    TLX_PORT_KEYS,
    Truth("PackedData", &S::PackedData, &C::PackedDataSupport, TXE_INI_PACKED_DATA),
};
} // namespace adc

namespace dac {
using S = DacState;
using C = DacCaps;
using namespace ini;
constexpr KeySpec<S, C> kKeys[] = {
    Choice("OutputConfig", &S::OutputConfig, &C::OutputConfigSel, TXE_INI_OUTPUT_CONFIG),
    TLX_TRANSFER_KEYS,
    Choice("SignalPath", &S::SignalPath, &C::SignalPathSel, TXE_INI_SIGNAL_PATH),
    Choice("DataCode", &S::DataCode, &C::DataCodeSel, TXE_INI_DATA_CODE),
    Choice("DataOffset", &S::DataOffset, &C::DataOffsetSel, TXE_INI_DATA_OFFSET),
    Choice("InputSpan", &S::InputSpan, &C::DataSpanSel, TXE_INI_INPUT_SPAN),
    Choice("DataRange", &S::DataRange, &C::DataRangeSel, TXE_INI_DATA_RANGE),
    TLX_CLOCK_KEYS,
    ChoiceTruth("ClockOutput", &S::ClockOutput, &C::ClockOutputSel, TXE_INI_CLOCK_OUTPUT),
    TLX_TRIGGER_KEYS,
    TLX_POST_SAMPLE_KEY,
    ChoiceTruth("TrigOutput", &S::TrigOutput, &C::TrigOutputSel, TXE_INI_TRIG_OUTPUT),
    TLX_GATE_KEYS,
    TLX_PORT_KEYS,
    Truth("PackedData", &S::PackedData, &C::PackedDataSupport, TXE_INI_PACKED_DATA),
};
} // namespace dac

namespace dio {
using S = DioState;
using C = DioCaps;
using namespace ini;
constexpr KeySpec<S, C> kKeys[] = {
    Choice("InputConfig", &S::InputConfig, &C::InputConfigSel, TXE_INI_INPUT_CONFIG),
    Choice("OutputConfig", &S::OutputConfig, &C::OutputConfigSel, TXE_INI_OUTPUT_CONFIG),
    TLX_TRANSFER_KEYS,
    TLX_CLOCK_KEYS,
    TLX_TRIGGER_KEYS,
    TLX_GATE_KEYS,
    TLX_PORT_KEYS,
};
} // namespace dio

namespace ctr {
using S = CtrState;
using C = CtrCaps;
using namespace ini;
constexpr KeySpec<S, C> kKeys[] = {
    Choice("DataTransferMethod", &S::DataTransferMethod, &C::DataTransferMethodSel,
           TXE_INI_DATA_TRANSFER_METHOD),
    Choice("CycleMode", &S::CycleMode, &C::CycleModeSel, TXE_INI_CYCLE_MODE),
    Choice("CounterMode", &S::CounterMode, &C::CounterModeSel, TXE_INI_COUNTER_MODE),
    // A counter without a section keeps no rate unit: 0.
    Units<S, C>("CounterRateUnits", &S::CounterRateUnits, 1, TXE_INI_RATE_UNITS, Dflt::Keep),
};
} // namespace ctr

#undef TLX_TRANSFER_KEYS
#undef TLX_CLOCK_KEYS
#undef TLX_TRIGGER_KEYS
#undef TLX_POST_SAMPLE_KEY
#undef TLX_GATE_KEYS
#undef TLX_PORT_KEYS

// The checks every per-kind reader makes before its table.
template <class S>
int CheckReader(LogicalDeviceRecord* rec, S* state, const void* caps, int noCapsCode,
                const char* file, const char* section) {
    if (!rec) return TXE_NULL_DEVICE;
    if (!section) return TXE_INI_NO_SECTION_NAME;
    if (!file) return TXE_INI_NO_FILE_NAME;
    if (!state) return kErrNoKind;
    if (!caps) return noCapsCode;
    return 1;
}

// The record's part of the defaults; every caps record has these fields.
template <class C> void ApplyRecordDefaults(LogicalDeviceRecord* rec, const C* caps) {
    rec->LdsString[0] = '\0';
    rec->ErrorLogging = 0;
    rec->ErrOnReinitRunning = rec->ErrOnBuffOverrun = rec->ErrOnTriggerOverrun = 1;
    rec->ErrOnReleaseRunning = rec->AutoInitBuffers = 1;
    rec->NotifyMethod = FirstCode(caps->BufferNotificationMethodSel, -1);
    rec->NumOfBuffers = caps->MinBuffers;
    rec->BufferSize = caps->MinBufferSize;
    rec->BuffersDirty = 1;
}

template <class S, class C, std::size_t N>
int ApplyKindDefaults(LogicalDeviceRecord* rec, S* state, const ini::KeySpec<S, C> (&table)[N]) {
    if (!rec) return TXE_NULL_DEVICE;
    const C* caps = static_cast<const C*>(rec->Caps);
    if (!state || !caps) return kErrNoKind;
    ApplyRecordDefaults(rec, caps);
    return ini::ApplyKeys(table, rec, caps, nullptr, nullptr, IniMode::Defaults);
}

} // namespace

int ReadAdcSettings(LogicalDeviceRecord* rec, const AdcCaps* caps, const char* file,
                    const char* section) {
    int r = CheckReader(rec, AdcStateOf(rec), caps, TXE_CAPS_NO_ADC_RECORD, file, section);
    return r < 0 ? r : ini::ApplyKeys(adc::kKeys, rec, caps, section, file, IniMode::Read);
}

int ReadDacSettings(LogicalDeviceRecord* rec, const DacCaps* caps, const char* file,
                    const char* section) {
    int r = CheckReader(rec, DacStateOf(rec), caps, TXE_CAPS_NO_DAC_RECORD, file, section);
    return r < 0 ? r : ini::ApplyKeys(dac::kKeys, rec, caps, section, file, IniMode::Read);
}

int ReadDioSettings(LogicalDeviceRecord* rec, const DioCaps* caps, const char* file,
                    const char* section) {
    int r = CheckReader(rec, DioStateOf(rec), caps, TXE_CAPS_NO_DIO_RECORD, file, section);
    return r < 0 ? r : ini::ApplyKeys(dio::kKeys, rec, caps, section, file, IniMode::Read);
}

int ReadCtrSettings(LogicalDeviceRecord* rec, const CtrCaps* caps, const char* file,
                    const char* section) {
    int r = CheckReader(rec, CtrStateOf(rec), caps, TXE_CAPS_NO_CTR_RECORD, file, section);
    return r < 0 ? r : ini::ApplyKeys(ctr::kKeys, rec, caps, section, file, IniMode::Read);
}

int ApplyAdcDefaults(LogicalDeviceRecord* rec) {
    return ApplyKindDefaults(rec, AdcStateOf(rec), adc::kKeys);
}
int ApplyDacDefaults(LogicalDeviceRecord* rec) {
    return ApplyKindDefaults(rec, DacStateOf(rec), dac::kKeys);
}
int ApplyDioDefaults(LogicalDeviceRecord* rec) {
    return ApplyKindDefaults(rec, DioStateOf(rec), dio::kKeys);
}
int ApplyCtrDefaults(LogicalDeviceRecord* rec) {
    return ApplyKindDefaults(rec, CtrStateOf(rec), ctr::kKeys);
}

int ApplyDefaults(LogicalDeviceRecord* rec) {
    if (!rec) return TXE_NULL_DEVICE;
    switch (rec->DeviceKind) {
    case vorn::kKindAdc:
        return ApplyAdcDefaults(rec);
    case vorn::kKindDac:
        return ApplyDacDefaults(rec);
    case vorn::kKindDin:
    case vorn::kKindDot:
        return ApplyDioDefaults(rec);
    case vorn::kKindCtr:
        return ApplyCtrDefaults(rec);
    default:
        return kErrNoKind;
    }
}

} // namespace tlx
