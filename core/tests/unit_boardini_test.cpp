// Settings of a logical device from the board initialization file, key by key: absent from a
// present section, valid, invalid; and the defaults of a device without a section.
#include <string>
#include <vector>

#include "devices.h"
#include "tables_fixture.h"

namespace {

using tt::IniDoc;
using namespace tlx;
using Get = double (*)(LogicalDeviceRecord*);

// Reads one member of the analog input state as a double. The member is a template argument, so
// A<&AdcState::DmaChannel> is a plain function that fits Get and can stand in a constant table.
// Integer and floating-point settings thus share one column, and a 32-bit integer survives the
// conversion exactly.
template <auto M> double A(LogicalDeviceRecord* r) {
    return AdcStateOf(r)->*M;
}
// The state is dereferenced without a check of the kind, so a row must pair this getter with an
// analog output such as DAC0.
template <auto M> double D(LogicalDeviceRecord* r) {
    return DacStateOf(r)->*M;
}
// DIN0 and DOT0 share the DioState type, so this one getter serves the rows of input and output
// ports.
template <auto M> double P(LogicalDeviceRecord* r) {
    return DioStateOf(r)->*M;
}
// Counter rows use this for the settings of the counter state, and R for what lies in the common
// record.
template <auto M> double C(LogicalDeviceRecord* r) {
    return CtrStateOf(r)->*M;
}
// Takes the member from the record itself and not from a state that depends on the kind, so it
// suits a device of any kind: NotifyMethod is read this way for ADC0, DIN0, DOT0 and CTR0.
template <auto M> double R(LogicalDeviceRecord* r) {
    return r->*M;
}
using Rec = LogicalDeviceRecord;

// Marks a row whose allocation must succeed. It is compared with the code of the row and not with
// the result of the allocation, which is then a handle of 0 or more.
constexpr int kOk = 0;
// A null pointer and not a text, so that a missing key stays distinct from a key with a value,
// whatever that value is.
constexpr const char* kAbsent = nullptr;

// One case of the table: a device, a key with its value, and the outcome. A success row names a
// getter and the number it must return; an error row ends after the code and leaves the rest at
// the defaults. With dma6 for the DmaChannel of ADC0, for example, the allocation succeeds and the
// getter must return 6, while dma7 must make the allocation return TXE_INI_DMA_CHANNEL.
struct Row {
    const char* device;
    const char* key;
    const char* value; // kAbsent: the section lacks the key
    int code;          // kOk, or the allocation's error
    // May stay null in an error row, because the test moves on before it would be called. A
    // success row needs one, as the call is made without a check.
    Get get = nullptr;
    // Compared for exact equality, so it should be a number that a double holds exactly, such as
    // 100.5 or 2500.0.
    double expected = 0;
    // For settings that are judged together. A ClockingRate of 200000 is out of range with the
    // default units but accepted when ClockingRateUnits is tics. Wherever key2 is set, value2 must
    // be set as well, since it is appended to a string.
    const char* key2 = nullptr; // a second key of the section
    const char* value2 = nullptr;
};

// clang-format off
const Row kRows[] = {
    // keys of every kind
    {"ADC0", "ErrOnReinitRunning", kAbsent, kOk, R<&Rec::ErrOnReinitRunning>, 1},
    {"ADC0", "ErrOnReinitRunning", "NO", kOk, R<&Rec::ErrOnReinitRunning>, 0},
    {"ADC0", "ErrOnReinitRunning", "maybe", TXE_INI_ERR_ON_REINIT_RUNNING},
    {"DIN0", "ErrorLogging", kAbsent, kOk, R<&Rec::ErrorLogging>, 0},
    {"DIN0", "ErrorLogging", "Yes", kOk, R<&Rec::ErrorLogging>, 1},
    {"DIN0", "ErrorLogging", "2", TXE_INI_ERROR_LOGGING},
    {"DAC0", "ErrOnBuffOverrun", kAbsent, kOk, R<&Rec::ErrOnBuffOverrun>, 1},
    {"DAC0", "ErrOnBuffOverrun", "disabled", kOk, R<&Rec::ErrOnBuffOverrun>, 0},
    {"DAC0", "ErrOnBuffOverrun", "off", TXE_INI_ERR_ON_BUFF_OVERRUN},
    {"ADC0", "ErrOnTriggerOverrun", kAbsent, kOk, R<&Rec::ErrOnTriggerOverrun>, 1},
    {"ADC0", "ErrOnTriggerOverrun", "0", kOk, R<&Rec::ErrOnTriggerOverrun>, 0},
    {"ADC0", "ErrOnTriggerOverrun", " 1x", TXE_INI_ERR_ON_TRIGGER_OVERRUN},
    {"CTR0", "ErrOnReleaseRunning", kAbsent, kOk, R<&Rec::ErrOnReleaseRunning>, 1},
    {"CTR0", "ErrOnReleaseRunning", "no", kOk, R<&Rec::ErrOnReleaseRunning>, 0},
    {"CTR0", "ErrOnReleaseRunning", "nope", TXE_INI_ERR_ON_RELEASE_RUNNING},
    {"ADC0", "NumOfBuffers", kAbsent, kOk, R<&Rec::NumOfBuffers>, 0},
    {"ADC0", "NumOfBuffers", "12", kOk, R<&Rec::NumOfBuffers>, 12},
    {"ADC0", "NumOfBuffers", "many", kOk, R<&Rec::NumOfBuffers>, -2147483647}, // checked later
    {"DOT0", "BufferSize", kAbsent, kOk, R<&Rec::BufferSize>, 0},
    {"DOT0", "BufferSize", "0x100", kOk, R<&Rec::BufferSize>, 256},
    {"ADC0", "AutoInitBuffers", kAbsent, kOk, R<&Rec::AutoInitBuffers>, 1},
    {"ADC0", "AutoInitBuffers", "NO", kOk, R<&Rec::AutoInitBuffers>, 0},
    {"ADC0", "AutoInitBuffers", "never", TXE_INI_AUTO_INIT_BUFFERS},
    // analog input
    {"ADC0", "DataTransferMethod", kAbsent, kOk, A<&AdcState::DataTransferMethod>, 2},
    {"ADC0", "DataTransferMethod", "single_block", kOk, A<&AdcState::DataTransferMethod>, 1},
    {"ADC0", "DataTransferMethod", "FIFO", TXE_INI_DATA_TRANSFER_METHOD},
    {"ADC0", "CycleMode", kAbsent, kOk, A<&AdcState::CycleMode>, 1},
    {"ADC0", "CycleMode", "Continuous_Cycle", kOk, A<&AdcState::CycleMode>, 2},
    {"ADC0", "CycleMode", "CONTINUOUS", TXE_INI_CYCLE_MODE},
    {"ADC0", "BufferNotificationMethod", kAbsent, kOk, R<&Rec::NotifyMethod>, 2},
    {"ADC0", "BufferNotificationMethod", "CALLBACK", kOk, R<&Rec::NotifyMethod>, 3},
    {"ADC0", "BufferNotificationMethod", "mail", TXE_INI_NOTIFICATION_METHOD},
    {"ADC0", "DmaChannel", kAbsent, kOk, A<&AdcState::DmaChannel>, 5},
    {"ADC0", "DmaChannel", "dma6", kOk, A<&AdcState::DmaChannel>, 6},
    {"ADC0", "DmaChannel", "dma7", TXE_INI_DMA_CHANNEL},
    {"ADC0", "DmaMode", kAbsent, kOk, A<&AdcState::DmaMode>, 11},
    {"ADC0", "DmaMode", "DEMAND", kOk, A<&AdcState::DmaMode>, 12},
    {"ADC0", "DmaMode", "burst", TXE_INI_DMA_MODE},
    {"ADC0", "InterruptMode", kAbsent, kOk, A<&AdcState::InterruptMode>, 21},
    {"ADC0", "InterruptMode", "level", kOk, A<&AdcState::InterruptMode>, 22},
    {"ADC0", "InterruptMode", "x", TXE_INI_INTERRUPT_MODE},
    {"ADC0", "InterruptLevel", kAbsent, kOk, A<&AdcState::InterruptLevel>, 10},
    {"ADC0", "InterruptLevel", "IRQ11", kOk, A<&AdcState::InterruptLevel>, 11},
    {"ADC0", "InterruptLevel", "IRQ1", TXE_INI_INTERRUPT_LEVEL},
    {"ADC0", "MinStartChan", kAbsent, kOk, A<&AdcState::MinStartChan>, 0},
    {"ADC0", "MinStartChan", "2", kOk, A<&AdcState::MinStartChan>, 2},
    {"ADC0", "MinStartChan", "low", TXE_INI_MIN_START_CHAN},
    {"ADC0", "MaxEndChan", kAbsent, kOk, A<&AdcState::MaxEndChan>, 15},
    {"ADC0", "MaxEndChan", "7", kOk, A<&AdcState::MaxEndChan>, 7},
    {"ADC0", "MaxEndChan", "high", TXE_INI_MAX_END_CHAN},
    {"ADC0", "InputConfig", kAbsent, kOk, A<&AdcState::InputConfig>, 220},
    {"ADC0", "InputConfig", "differential", kOk, A<&AdcState::InputConfig>, 200},
    {"ADC0", "InputConfig", "di", TXE_INI_INPUT_CONFIG}, // short names are for the lists
    {"ADC0", "SignalPath", kAbsent, kOk, A<&AdcState::SignalPath>, 31},
    {"ADC0", "SignalPath", "filtered", kOk, A<&AdcState::SignalPath>, 32},
    {"ADC0", "SignalPath", "x", TXE_INI_SIGNAL_PATH},
    {"ADC0", "DataCode", kAbsent, kOk, A<&AdcState::DataCode>, 81},
    {"ADC0", "DataCode", "twos", kOk, A<&AdcState::DataCode>, 82},
    {"ADC0", "DataCode", "x", TXE_INI_DATA_CODE},
    {"ADC0", "DataOffset", kAbsent, kOk, A<&AdcState::DataOffset>, 1800},
    {"ADC0", "DataOffset", "unipolar", kOk, A<&AdcState::DataOffset>, 1801},
    {"ADC0", "DataOffset", "uni", TXE_INI_DATA_OFFSET},
    {"ADC0", "InputSpan", kAbsent, kOk, A<&AdcState::InputSpan>, 91},
    {"ADC0", "InputSpan", "span10", kOk, A<&AdcState::InputSpan>, 92},
    {"ADC0", "InputSpan", "x", TXE_INI_INPUT_SPAN},
    {"ADC0", "DataRange", kAbsent, kOk, A<&AdcState::DataRange>, 93},
    {"ADC0", "DataRange", "range_high", kOk, A<&AdcState::DataRange>, 94},
    {"ADC0", "DataRange", "x", TXE_INI_DATA_RANGE},
    {"ADC0", "ClockMode", kAbsent, kOk, A<&AdcState::ClockMode>, 41},
    {"ADC0", "ClockMode", "burst", kOk, A<&AdcState::ClockMode>, 42},
    {"ADC0", "ClockMode", "x", TXE_INI_CLOCK_MODE},
    {"ADC0", "ClockSource", kAbsent, kOk, A<&AdcState::ClockSource>, 1210},
    {"ADC0", "ClockSource", "EXTERNAL", kOk, A<&AdcState::ClockSource>, 1200},
    {"ADC0", "ClockSource", "x", TXE_INI_CLOCK_SOURCE},
    {"ADC0", "ClockSourceSignal", kAbsent, kOk, A<&AdcState::ClockSourceSignal>, 51},
    {"ADC0", "ClockSourceSignal", "falling", kOk, A<&AdcState::ClockSourceSignal>, 52},
    {"ADC0", "ClockSourceSignal", "x", TXE_INI_CLOCK_SOURCE_SIGNAL},
    {"ADC0", "ClockingRateUnits", kAbsent, kOk, A<&AdcState::ClockingRateUnits>, 1},
    {"ADC0", "ClockingRateUnits", "TICS", kOk, A<&AdcState::ClockingRateUnits>, 2},
    {"ADC0", "ClockingRateUnits", "mseconds", kOk, A<&AdcState::ClockingRateUnits>, 4},
    {"ADC0", "ClockingRateUnits", "Fixed", kOk, A<&AdcState::ClockingRateUnits>, 4},
    {"ADC0", "ClockingRateUnits", "seconds", TXE_INI_RATE_UNITS},
    {"ADC0", "ClockingRate", kAbsent, kOk, A<&AdcState::ClockingRate>, 1.0},
    {"ADC0", "ClockingRate", "1000", kOk, A<&AdcState::ClockingRate>, 1000.0},
    {"ADC0", "ClockingRate", "2.5e3", kOk, A<&AdcState::ClockingRate>, 2500.0},
    {"ADC0", "ClockingRate", "0.0", TXE_INI_CLOCKING_RATE},
    {"ADC0", "ClockingRate", "fast", TXE_INI_CLOCKING_RATE},
    {"ADC0", "ClockingRate", "0", TXE_INI_CLOCKING_RATE_RANGE}, // "0" is a number, below 1
    {"ADC0", "ClockingRate", "200000", TXE_INI_CLOCKING_RATE_RANGE},
    {"ADC0", "ClockingRate", "200000", kOk, A<&AdcState::ClockingRate>, 200000.0,
     "ClockingRateUnits", "tics"},
    {"ADC0", "ClockingRate", "2.5", kOk, A<&AdcState::ClockingRate>, 2.0, "ClockingRateUnits", "tics"},
    {"ADC0", "ClockingRate", "fast", TXE_INI_CLOCKING_RATE, nullptr, 0, "ClockingRateUnits", "tics"},
    {"ADC0", "ClockOutput", kAbsent, kOk, A<&AdcState::ClockOutput>, 0},
    {"ADC0", "ClockOutput", "YES", kOk, A<&AdcState::ClockOutput>, 1},
    {"ADC0", "ClockOutput", "ENABLED", kOk, A<&AdcState::ClockOutput>, 1},
    {"ADC0", "ClockOutput", "on", TXE_INI_CLOCK_OUTPUT},
    {"ADC0", "TrigMode", kAbsent, kOk, A<&AdcState::TrigMode>, 0},
    {"ADC0", "TrigMode", "start", kOk, A<&AdcState::TrigMode>, 1410},
    {"ADC0", "TrigMode", "x", TXE_INI_TRIG_MODE},
    {"ADC0", "TrigSource", kAbsent, kOk, A<&AdcState::TrigSource>, 71},
    {"ADC0", "TrigSource", "external_ttl", kOk, A<&AdcState::TrigSource>, 1510},
    {"ADC0", "TrigSource", "x", TXE_INI_TRIG_SOURCE},
    {"ADC0", "TrigSrcSignal", kAbsent, kOk, A<&AdcState::TrigSrcSignal>, 1610},
    {"ADC0", "TrigSrcSignal", "falling_edge", kOk, A<&AdcState::TrigSrcSignal>, 1620},
    {"ADC0", "TrigSrcSignal", "x", TXE_INI_TRIG_SRC_SIGNAL},
    {"ADC0", "TrigRateUnits", kAbsent, kOk, A<&AdcState::TrigRateUnits>, 1},
    {"ADC0", "TrigRateUnits", "tics", kOk, A<&AdcState::TrigRateUnits>, 2},
    {"ADC0", "TrigRateUnits", "x", TXE_INI_TRIG_RATE_UNITS},
    {"ADC0", "TrigRate", kAbsent, kOk, A<&AdcState::TrigRate>, 1.0},
    {"ADC0", "TrigRate", "250", kOk, A<&AdcState::TrigRate>, 250.0},
    {"ADC0", "TrigRate", "none", TXE_INI_TRIG_RATE},
    {"ADC0", "TrigRate", "501", TXE_INI_TRIG_RATE_RANGE},
    {"ADC0", "TrigRate", "5000", kOk, A<&AdcState::TrigRate>, 5000.0, "TrigRateUnits", "TICS"},
    {"ADC0", "PostSampleCounts", kAbsent, kOk, A<&AdcState::PostSampleCounts>, 1},
    {"ADC0", "PostSampleCounts", "1000", kOk, A<&AdcState::PostSampleCounts>, 1000},
    {"ADC0", "PostSampleCounts", "lots", TXE_INI_POST_SAMPLE_COUNTS},
    {"ADC0", "PostSampleCounts", "1001", TXE_INI_POST_SAMPLE_COUNTS_RANGE},
    {"ADC0", "TrigOutput", kAbsent, kOk, A<&AdcState::TrigOutput>, 0},
    {"ADC0", "TrigOutput", "enabled", kOk, A<&AdcState::TrigOutput>, 1},
    {"ADC0", "TrigOutput", "x", TXE_INI_TRIG_OUTPUT},
    {"ADC0", "GateSource", kAbsent, kOk, A<&AdcState::GateSource>, 0},
    {"ADC0", "GateSource", "external", kOk, A<&AdcState::GateSource>, 2110},
    {"ADC0", "GateSource", "x", TXE_INI_GATE_SOURCE},
    {"ADC0", "GateSrcLevel", kAbsent, kOk, A<&AdcState::GateSrcLevel>, 1},
    {"ADC0", "GateSrcLevel", "low", kOk, A<&AdcState::GateSrcLevel>, 0},
    {"ADC0", "GateSrcLevel", "x", TXE_INI_GATE_SRC_LEVEL},
    {"ADC0", "BurstMode", kAbsent, kOk, A<&AdcState::BurstMode>, 60},
    {"ADC0", "BurstMode", "on", kOk, A<&AdcState::BurstMode>, 61},
    {"ADC0", "BurstMode", "x", TXE_INI_BURST_MODE},
    {"ADC0", "BurstRateUnits", kAbsent, kOk, A<&AdcState::BurstRateUnits>, 2},
    {"ADC0", "BurstRateUnits", "hertz", kOk, A<&AdcState::BurstRateUnits>, 1},
    {"ADC0", "BurstRateUnits", "x", TXE_INI_BURST_RATE_UNITS},
    {"ADC0", "BurstClkRate", kAbsent, kOk, A<&AdcState::BurstClkRate>, 1000.0},
    {"ADC0", "BurstClkRate", "5000", kOk, A<&AdcState::BurstClkRate>, 5000.0}, // tics: unchecked
    {"ADC0", "BurstClkRate", "abc", TXE_INI_BURST_CLK_RATE},
    {"ADC0", "BurstClkRate", "500", kOk, A<&AdcState::BurstClkRate>, 500.0, "BurstRateUnits", "HERTZ"},
    {"ADC0", "BurstClkRate", "5000", TXE_INI_BURST_CLK_RATE_RANGE, nullptr, 0, "BurstRateUnits", "HERTZ"},
    {"ADC0", "BurstLength", kAbsent, kOk, A<&AdcState::BurstLength>, 64},
    {"ADC0", "BurstLength", "10", kOk, A<&AdcState::BurstLength>, 10},
    {"ADC0", "BurstLength", "x", TXE_INI_BURST_LENGTH},
    {"ADC0", "BurstLength", "65", TXE_INI_BURST_LENGTH_RANGE},
    {"ADC0", "FilterType", kAbsent, kOk, A<&AdcState::FilterType>, 95},
    {"ADC0", "FilterType", "bandpass", kOk, A<&AdcState::FilterType>, 96},
    {"ADC0", "FilterType", "x", TXE_INI_FILTER_TYPE},
    {"ADC0", "FilterFreq", kAbsent, kOk, A<&AdcState::FilterFreq>, 10.0},
    {"ADC0", "FilterFreq", "100.5", kOk, A<&AdcState::FilterFreq>, 100.5},
    {"ADC0", "FilterFreq", "zero", TXE_INI_FILTER_FREQ},
    {"ADC0", "FilterFreq", "5", TXE_INI_FILTER_FREQ_RANGE},
    {"ADC0", "HandShake", kAbsent, kOk, A<&AdcState::HandShake>, 97},
    {"ADC0", "HandShake", "hs", kOk, A<&AdcState::HandShake>, 98},
    {"ADC0", "HandShake", "x", TXE_INI_HANDSHAKE},
    {"ADC0", "PortResolution", kAbsent, kOk, A<&AdcState::PortResolution>, 8},
    {"ADC0", "PortResolution", "bits16", kOk, A<&AdcState::PortResolution>, 16},
    {"ADC0", "PortResolution", "x", TXE_INI_PORT_RESOLUTION},
    {"ADC0", "PortMask", kAbsent, kOk, A<&AdcState::PortMask>, 0},
    {"ADC0", "PortMask", "0xFF", kOk, A<&AdcState::PortMask>, 255},
    {"ADC0", "PortMask", "x", TXE_INI_PORT_MASK},
    {"ADC0", "PortMask", "256", TXE_INI_PORT_MASK_RANGE},
    {"ADC0", "PackedData", kAbsent, kOk, A<&AdcState::PackedData>, 1},
    {"ADC0", "PackedData", "NO", kOk, A<&AdcState::PackedData>, 0},
    {"ADC0", "PackedData", "x", TXE_INI_PACKED_DATA},
    // analog output: a device offering little
    {"DAC0", "OutputConfig", kAbsent, kOk, D<&DacState::OutputConfig>, 300},
    {"DAC0", "OutputConfig", "unipolar_out", kOk, D<&DacState::OutputConfig>, 300},
    {"DAC0", "OutputConfig", "bipolar_out", TXE_INI_OUTPUT_CONFIG},
    {"DAC0", "DmaMode", kAbsent, kOk, D<&DacState::DmaMode>, -1},
    {"DAC0", "DmaMode", "anything", kOk, D<&DacState::DmaMode>, -1}, // no list: not read
    {"DAC0", "ClockOutput", "YES", kOk, D<&DacState::ClockOutput>, -1},
    {"DAC0", "ClockingRate", kAbsent, kOk, D<&DacState::ClockingRate>, -1.0},
    {"DAC0", "ClockingRate", "10", TXE_INI_CLOCKING_RATE_RANGE}, // no maximum: nothing fits
    {"DAC0", "PostSampleCounts", kAbsent, kOk, D<&DacState::PostSampleCounts>, -1},
    {"DAC0", "PostSampleCounts", "5", TXE_INI_POST_SAMPLE_COUNTS_RANGE},
    {"DAC0", "PackedData", kAbsent, kOk, D<&DacState::PackedData>, 0},
    {"DAC0", "PortMask", kAbsent, kOk, D<&DacState::PortMask>, -1},
    {"DAC0", "TrigRateUnits", "x", TXE_INI_TRIG_RATE_UNITS},
    // digital ports
    {"DIN0", "InputConfig", "anything", kOk, P<&DioState::InputConfig>, -1},
    {"DIN0", "CycleMode", "x", TXE_INI_CYCLE_MODE},
    {"DOT0", "DataTransferMethod", "single_point", kOk, P<&DioState::DataTransferMethod>, 1},
    {"DOT0", "BufferNotificationMethod", "x", kOk, R<&Rec::NotifyMethod>, -1},
    {"DOT0", "ClockingRateUnits", "x", TXE_INI_RATE_UNITS},
    {"DOT0", "PortMask", "5", TXE_INI_PORT_MASK_RANGE}, // the port offers no mask range
    // counters
    {"CTR0", "CounterMode", kAbsent, kOk, C<&CtrState::CounterMode>, 0},
    {"CTR0", "CounterMode", "accumulating", kOk, C<&CtrState::CounterMode>, 1},
    {"CTR0", "CounterMode", "x", TXE_INI_COUNTER_MODE},
    {"CTR0", "CounterRateUnits", kAbsent, kOk, C<&CtrState::CounterRateUnits>, 1},
    {"CTR0", "CounterRateUnits", "tics", kOk, C<&CtrState::CounterRateUnits>, 2},
    {"CTR0", "CounterRateUnits", "x", TXE_INI_RATE_UNITS},
    {"CTR0", "DataTransferMethod", "x", TXE_INI_DATA_TRANSFER_METHOD},
    {"CTR0", "PortMask", "x", kOk, R<&Rec::NotifyMethod>, 0}, // not a counter's key
};
// clang-format on

class BoardIni : public tt::TablesTest {
  protected:
    // Loads the test environment with caps and ini, then allocates device on board 0.
    int Allocate(const char* device, const IniDoc& ini, const IniDoc& caps = tt::TestCaps()) {
        // Drops the environment left by the preceding call before the next one is loaded. The
        // result is ignored, as the first call in a test may have nothing to release.
        TX_ReleaseEnvironment();
        // Capabilities, environment and board file are written anew for each call, so no setting
        // carries over. A failed load gives -1, which the ASSERT_GE of the success cases reports
        // before a device is looked up with it.
        if (TX_LoadEnvironment(WriteAll(caps, tt::TestEnv({0, 1}), &ini).c_str()) != 1) return -1;
        // The settings are read during this call, so a bad value shows up as its result and not as
        // the result of the load. The board is fixed at 0, and a section has to name the same
        // board to be used.
        return TX_AllocateDevice(device, 0);
    }
    // The least a section needs to be found: number 0 is where the search starts, and type and
    // board match what Allocate asks for. The tests add settings to it, and those they do not add
    // count as absent keys.
    static IniDoc Section(const char* device, const char* board = "0") {
        IniDoc ini;
        ini.Set("LogicalDevice0", "DeviceType", device);
        ini.Set("LogicalDevice0", "BoardID", board);
        return ini;
    }
};

// Runs the table through the public calls with an environment of its own for each row, so a row
// does not depend on the keys set by those before it.
TEST_F(BoardIni, EveryKeyAbsentValidInvalid) {
    for (const Row& row : kRows) {
        // Names the row in failure messages, as the checks below are shared by the whole table.
        // The null of an absent value has to be replaced by a text before it is joined to a
        // string.
        SCOPED_TRACE(std::string(row.device) + " " + row.key + " = " +
                     (row.value ? row.value : "(absent)") +
                     (row.key2 ? std::string(", ") + row.key2 + " = " + row.value2 : ""));
        IniDoc ini = Section(row.device);
        // Leaving the key out is the absent case. The section is still found, so the result comes
        // from reading a missing key and not from the defaults of a device without a section: the
        // ClockingRate of ADC0 must be 1.0 here and not -1.0.
        if (row.value) ini.Set("LogicalDevice0", row.key, row.value);
        // The second key has to be in the file before the allocation, which judges the two
        // together. A rate of 2.5 with tics reads back as 2.0, while 2.5e3 without the second key
        // keeps its full value of 2500.0.
        if (row.key2) ini.Set("LogicalDevice0", row.key2, row.value2);
        int h = Allocate(row.device, ini);
        // The error must be the result of the allocation itself. There is no handle then, so the
        // row ends here, before the getter that it leaves null.
        if (row.code != kOk) {
            EXPECT_EQ(h, row.code);
            continue;
        }
        // A negative result must not reach DeviceAt, so this ends the whole test and the rows
        // behind it are not run. The EXPECT checks, in contrast, let the table go on after a
        // failure.
        ASSERT_GE(h, 0);
        // The comparison stays exact for integer members too: the text many for NumOfBuffers must
        // leave -2147483647 in the record, which a double holds without loss.
        EXPECT_EQ(row.get(DeviceAt(h)), row.expected);
    }
}

// This key stands apart from the table because its setting is text, which a getter that returns a
// double cannot carry.
TEST_F(BoardIni, LdsStringIsRead) {
    IniDoc ini = Section("DIN0");
    // The blank inside the value has to survive, as the setting is one string and not a list of
    // words.
    ini.Set("LogicalDevice0", "LdsString", "door sensors");
    int h = Allocate("DIN0", ini);
    ASSERT_GE(h, 0);
    char buf[80];
    // The text is copied into the caller's buffer, whose size goes along with it; 1 means success.
    EXPECT_EQ(TX_GetLdsString(h, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "door sensors");
}

// A device without a section takes the defaults, which differ from absent keys in places.
TEST_F(BoardIni, DefaultsWithoutASection) {
    // One setting with the two defaults it can take, depending on whether the device has a section
    // at all.
    struct Expect {
        const char* device;
        Get get;
        // The first number holds when the file has no section for the device, the second when the
        // section is there but lacks the key. For ADC0, NumOfBuffers is 2 in the first case and 0
        // in the second, while PackedData is 1 in both. Rows with equal numbers matter as well:
        // they fail if a change to one of the two paths moves it away from the other.
        double withoutSection, absentKey;
    } expects[] = {
        {"ADC0", R<&Rec::NumOfBuffers>, 2, 0},
        {"ADC0", R<&Rec::BufferSize>, 256, 0},
        {"ADC0", R<&Rec::NotifyMethod>, 2, 2},
        {"ADC0", R<&Rec::BuffersDirty>, 1, 0},
        {"ADC0", R<&Rec::ErrorLogging>, 0, 0},
        {"ADC0", R<&Rec::ErrOnReleaseRunning>, 1, 1},
        {"ADC0", A<&AdcState::ClockingRate>, -1.0, 1.0},
        {"ADC0", A<&AdcState::TrigRate>, -1.0, 1.0},
        {"ADC0", A<&AdcState::BurstClkRate>, -1.0, 1000.0},
        {"ADC0", A<&AdcState::FilterFreq>, -1.0, 10.0},
        {"ADC0", A<&AdcState::BurstLength>, -1, 64},
        {"ADC0", A<&AdcState::BurstMode>, 0, 60},
        {"ADC0", A<&AdcState::BurstRateUnits>, 1, 2},
        {"ADC0", A<&AdcState::PortMask>, 255, 0},
        {"ADC0", A<&AdcState::PostSampleCounts>, 1, 1},
        {"ADC0", A<&AdcState::FilterType>, 95, 95},
        {"ADC0", A<&AdcState::DmaMode>, 11, 11},
        {"ADC0", A<&AdcState::PackedData>, 1, 1},
        {"ADC0", A<&AdcState::MaxEndChan>, 15, 15},
        {"ADC0", A<&AdcState::InputConfig>, 220, 220},
        {"ADC0", A<&AdcState::DataOffset>, 1800, 1800},
        {"DAC0", D<&DacState::HandShake>, 0, -1},
        {"DAC0", D<&DacState::PortMask>, 255, -1},
        {"DAC0", D<&DacState::OutputConfig>, 300, 300},
        {"DAC0", D<&DacState::ClockingRate>, -1.0, -1.0},
        {"DAC0", R<&Rec::NumOfBuffers>, 0, 0},
        {"DIN0", P<&DioState::InputConfig>, -1, -1},
        {"DIN0", P<&DioState::PortResolution>, 0, -1},
        {"DIN0", P<&DioState::PortMask>, 255, -1},
        {"DIN0", R<&Rec::NotifyMethod>, -1, -1},
        {"CTR0", C<&CtrState::CounterMode>, 0, 0},
        {"CTR0", C<&CtrState::CounterRateUnits>, 0, 1},
        {"CTR0", R<&Rec::NotifyMethod>, -1, 0},
        {"CTR0", R<&Rec::ErrOnTriggerOverrun>, 1, 1},
    };
    // Both paths are taken in turn for a setting, with a new environment for each.
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.device);
        // Even an empty document is passed on as the board file, so this is the case of a file
        // without a matching section and not that of an environment that names no file.
        int h = Allocate(e.device, IniDoc());
        ASSERT_GE(h, 0);
        // The record is read before the next allocation, which starts by releasing the environment
        // that this device was allocated in.
        EXPECT_EQ(e.get(DeviceAt(h)), e.withoutSection) << "without a section";
        // The same device, now with a section that holds just DeviceType and BoardID. It is found,
        // so the setting is read as an absent key.
        h = Allocate(e.device, Section(e.device));
        ASSERT_GE(h, 0);
        // For the BurstMode of ADC0 the check above wants 0 and this one 60, the number that kRows
        // also expects for the absent key.
        EXPECT_EQ(e.get(DeviceAt(h)), e.absentKey) << "key absent";
    }
}

// Which section a device reads: exact DeviceType, the board's BoardID, no gaps.
TEST_F(BoardIni, SectionSearch) {
    // A run of sections and the one that ADC0 on board 0 must end up with. The BoardID rows show
    // three outcomes: a matching board is read, another number such as 1 or 300 lets the search go
    // on to the next section, and 256 or -1 ends the allocation with TXE_INI_BAD_BOARD_ID.
    struct Case {
        const char* what;
        // The position in the vector becomes the number of the section, so the first pair
        // describes LogicalDevice0.
        std::vector<std::pair<std::string, std::string>> sections; // DeviceType, BoardID
        int code;                                                  // kOk or the allocation's error
        int section; // the section read (its NumOfBuffers is 10 + n), -1 for the defaults
    } cases[] = {
        {"exact name", {{"ADC0", "0"}}, kOk, 0},
        {"name in another case", {{"adc0", "0"}}, kOk, -1},
        {"gap ends the search", {{"DIN0", "0"}, {"", ""}, {"ADC0", "0"}}, kOk, -1},
        {"other board goes on", {{"ADC0", "1"}, {"ADC0", "0"}}, kOk, 1},
        {"hexadecimal board", {{"ADC0", "0x0"}}, kOk, 0},
        {"missing BoardID", {{"ADC0", ""}, {"ADC0", "0"}}, TXE_INI_BAD_BOARD_ID, 0},
        {"BoardID 256", {{"ADC0", "256"}}, TXE_INI_BAD_BOARD_ID, 0},
        {"BoardID -1", {{"ADC0", "-1"}}, TXE_INI_BAD_BOARD_ID, 0},
        {"BoardID 300 goes on", {{"ADC0", "300"}, {"ADC0", "0"}}, kOk, 1},
        {"other names first", {{"DIN0", "0"}, {"DAC0", "0"}, {"ADC0", "0"}}, kOk, 2},
    };
    // The request is for ADC0 on board 0 throughout; what changes from case to case is the
    // sections it has to be found among.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniDoc ini;
        for (std::size_t n = 0; n < c.sections.size(); ++n) {
            // The numbers run upward from 0 without a break, in the order in which the search
            // visits the sections.
            std::string s = "LogicalDevice" + std::to_string(n);
            ini.Set(s, "DeviceType", c.sections[n].first);
            ini.Set(s, "BoardID", c.sections[n].second);
            // Marks the section with a value that can be read back from the device: section 0 gets
            // 10, section 1 gets 11. The defaults give 2, so a marked section cannot be mistaken
            // for them.
            ini.Set(s, "NumOfBuffers", std::to_string(10 + n));
        }
        int h = Allocate("ADC0", ini);
        // The section number of an error row is not looked at, since there is no device to read
        // the mark from.
        if (c.code != kOk) {
            EXPECT_EQ(h, c.code);
            continue;
        }
        ASSERT_GE(h, 0);
        // With other names first, section 2 is the match and 12 is expected. With the name in
        // another case nothing matches, the section is -1 and the default of 2 must be there.
        EXPECT_EQ(DeviceAt(h)->NumOfBuffers, c.section < 0 ? 2 : 10 + c.section);
    }
}

// Two ways of having no board file, which must not be treated alike: a file that is named but not
// there is an error, while naming no file is a valid setup.
TEST_F(BoardIni, TheFileItself) {
    IniDoc env = tt::TestEnv();
    // The files are written one by one and not through WriteAll, so that the BoardIniFile key
    // stays under the control of this test.
    Write("test.cap", tt::TestCaps());
    env.Set("Environment", "BoardIniFile", "missing.ini");
    // The load succeeds although the board file is missing; the error comes to light in the
    // allocation, where the settings are needed.
    ASSERT_EQ(TX_LoadEnvironment(Write("a.con", env).c_str()), 1);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_CANNOT_OPEN);
    // Clears away the first environment, so that the second load starts afresh.
    TX_ReleaseEnvironment();
    env.Remove("Environment", "BoardIniFile"); // no file named: every device takes defaults
    ASSERT_EQ(TX_LoadEnvironment(Write("b.con", env).c_str()), 1);
    int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    // ADC0 gets the same 2 from a board file without a section for it, so both ways lead to the
    // same defaults.
    EXPECT_EQ(DeviceAt(h)->NumOfBuffers, 2);
}

} // namespace
