// The keys of a [LogicalDevice<n>] section as the file's format gives them, written out here
// once for the tests and kept apart from the utility's own tables: the kinds that write each
// key (A analog input, O analog output, D digital input and output, C counter) in the file's
// key order, and for each key a value within what the rich test board offers and one outside.
#pragma once

#include <string_view>

namespace vspec {

struct KeyRow {
    const char* key;
    const char* kinds; // the kinds that write the key
    bool list;         // written as key0, key1, ...
    const char* inRange;
    const char* outOfRange;
};

// clang-format off
inline constexpr KeyRow kKeys[] = {
    {"BoardName", "AODC", false, nullptr, nullptr},
    {"BoardID", "AODC", false, nullptr, nullptr},
    {"DeviceType", "AODC", false, nullptr, nullptr},
    {"LdsString", "AODC", false, "Edited name",
     "A name far longer than a line of the dialog allows, and longer still: it goes on and on "
     "past the buffer the reader takes it into, which holds two hundred and fifty-five "
     "characters of it and no more, so that whatever stands behind that is cut away by the "
     "reader of the utility, this here included"},
    {"MinStartChan", "AODC", false, "1", "low"},
    {"MaxEndChan", "AODC", false, "6", "top"},
    {"ChannelList", "AOD", true, "0(2),3(10),15(1)", "2(7),20(2)"},
    {"ExpansionPanel", "AOD", true, "TB16", "NOPANEL"},
    {"PanelFixedGainList", "AOD", true, "0(2),1(5)", "99(0)"},
    {"ChannelInputConfigList", "A", true, "0(DI),1(SE)", "200(XX)"},
    {"ChannelDataOffsetList", "A", true, "0(UNI)", "-5(BIP)"},
    {"ChannelTypeList", "A", true, "0(1)", "0"},
    {"SignalPath", "AO", false, "direct", "bogus"},
    {"InputConfig", "AD", false, "differential", "bogus"},
    {"OutputConfig", "OD", false, "unipolar_out", "bogus"},
    {"DataTransferMethod", "AODC", false, "single_block", "bogus"},
    {"CycleMode", "AODC", false, "continuous_cycle", "bogus"},
    {"CounterMode", "C", false, "accumulating", "bogus"},
    {"CounterRateUnits", "C", false, "tics", "weird"},
    {"DmaMode", "AOD", false, "single", "bogus"},
    {"DmaChannel", "AOD", false, "dma6", "dma9"},
    {"InterruptMode", "AOD", false, "level", "pulse"},
    {"InterruptLevel", "AOD", false, "irq11", "irq99"},
    {"ClockOutput", "AOD", false, "enabled", "maybe"},
    {"ClockMode", "AOD", false, "burst", "bogus"},
    {"ClockSource", "AOD", false, "external", "bogus"},
    {"ClockSourceSignal", "AOD", false, "rising", "falling"},
    {"ClockingRateUnits", "AOD", false, "tics", "furlongs"},
    {"ClockingRate", "AOD", false, "2500.5", "200000"},
    {"BurstMode", "AO", false, "on", "bogus"},
    {"BurstLength", "AO", false, "32", "65"},
    {"BurstClkRate", "AO", false, "500", "5"},
    {"BurstRateUnits", "AO", false, "hertz", "mseconds"},
    {"TrigOutput", "AOD", false, "disabled", "on"},
    {"TrigMode", "AOD", false, "start", "bogus"},
    {"TrigSource", "AOD", false, "external_ttl", "bogus"},
    {"TrigSrcSignal", "AOD", false, "rising_edge", "bogus"},
    {"TrigRate", "AOD", false, "250", "501"},
    {"TrigRateUnits", "AOD", false, "tics", "mseconds"},
    {"PostSampleCounts", "AO", false, "500", "1001"},
    {"FilterType", "A", false, "lowpass", "highpass"},
    {"FilterFreq", "A", false, "5000", "5"},
    {"GateSource", "AOD", false, "external", "bogus"},
    {"GateSrcLevel", "AOD", false, "low", "bogus"},
    {"DataCode", "AO", false, "twos", "bogus"},
    {"DataOffset", "AO", false, "unipolar", "bogus"},
    {"InputSpan", "AO", false, "span5", "bogus"},
    {"DataRange", "AO", false, "range_low", "range_high"},
    {"TcList", "A", true, "0(J)", "0 J"},
    {"HandShake", "AOD", false, "no_hs", "bogus"},
    {"PortResolution", "AOD", false, "bits8", "bits16"},
    {"PortMask", "AOD", false, "0x0f", "256"},
    {"ErrOnReinitRunning", "AODC", false, "NO", "maybe"},
    {"ErrorLogging", "AODC", false, "enabled", "2"},
    {"ErrOnBuffOverrun", "AODC", false, "0", "yes please"},
    {"ErrOnTriggerOverrun", "AOD", false, "disabled", "off"},
    {"ErrOnReleaseRunning", "AODC", false, "no", "nope"},
    {"NumOfBuffers", "AODC", false, "8", "many"},
    {"BufferSize", "AODC", false, "1024", "big"},
    {"AutoInitBuffers", "AODC", false, "1", "true"},
    {"PackedData", "AO", false, "yes", "packed"},
    {"BufferNotificationMethod", "AODC", false, "callback", "bogus"},
};
// clang-format on

// One logical device of each kind, as the rich test board and the sample boards name them.
struct Device {
    const char* name;
    char kind;
};
inline constexpr Device kDevices[] = {
    {"ADC0", 'A'}, {"DAC0", 'O'}, {"DIN0", 'D'}, {"DOT0", 'D'}, {"CTR0", 'C'},
};

// Whether kind ('A', 'O', 'D' or 'C') writes the key of row.
constexpr bool Writes(const KeyRow& row, char kind) {
    return std::string_view(row.kinds).find(kind) != std::string_view::npos;
}

} // namespace vspec
