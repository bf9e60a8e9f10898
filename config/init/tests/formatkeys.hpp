// The keys of a [LogicalDevice<n>] section as the file's format gives them, written out here
// once for the tests and kept apart from the utility's own tables: the kinds that write each
// key (A analog input, O analog output, D digital input and output, C counter) in the file's
// key order, and for each key a value within what the rich test board offers and one outside.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "settingtree.hpp"

namespace vformat {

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

// The setting items of the Initialization Settings tree, in the order the builders add them
// (one order that every kind's follows), with their tags and the kinds that show them: AI
// analog input, AO analog output, DI digital input, DO digital output, CT counter. PortMask
// has a tag of its own.
struct TreeRow {
    const char* key;
    unsigned tag;
    const char* kinds;
};

// clang-format off
inline constexpr TreeRow kTreeItems[] = {
    {"LdsString", 0x03, "AI AO DI DO CT"},
    {"ErrorLogging", 0x54, "AO DI DO CT"},
    {"ErrOnReinitRunning", 0x04, "AI AO DI DO CT"},
    {"ErrOnReleaseRunning", 0x07, "AI AO DI DO CT"},
    {"DataTransferMethod", 0x08, "AI AO DI DO CT"},
    {"CycleMode", 0x09, "AI AO DI DO CT"},
    {"CounterMode", 0x57, "CT"},
    {"CounterRateUnits", 0x58, "CT"},
    {"DmaChannel", 0x11, "AI AO DI DO"},
    {"InterruptLevel", 0x13, "AI AO DI DO"},
    {"MinStartChan", 0x14, "AO DI DO CT"},
    {"MaxEndChan", 0x15, "AO DI DO CT"},
    {"ChannelList", 0x16, "AI AO DI DO"},
    {"ExpansionPanel", 0x18, "AI AO DI DO"},
    {"PanelFixedGainList", 0x19, "AO DI DO"},
    {"SignalPath", 0x21, "AI AO"},
    {"InputConfig", 0x22, "DI"},
    {"OutputConfig", 0x56, "AO DO"},
    {"DataCode", 0x25, "AI AO"},
    {"DataOffset", 0x26, "AI AO"},
    {"InputSpan", 0x27, "AI AO"},
    {"DataRange", 0x28, "AI AO"},
    {"ClockOutput", 0x59, "AI AO DI DO"},
    {"ClockMode", 0x29, "AI AO DI DO"},
    {"ClockSource", 0x30, "AI AO DI DO"},
    {"ClockSourceSignal", 0x31, "AI AO DI DO"},
    {"ClockingRate", 0x33, "AI AO DI DO"},
    {"ClockingRateUnits", 0x32, "AI AO DI DO"},
    {"TrigOutput", 0x5a, "AI AO DI DO"},
    {"TrigMode", 0x34, "AI AO DI DO"},
    {"TrigSource", 0x35, "AI AO DI DO"},
    {"TrigSrcSignal", 0x36, "AI AO DI DO"},
    {"TrigRateUnits", 0x37, "AI AO DI DO"},
    {"TrigRate", 0x38, "AI AO DI DO"},
    {"PostSampleCounts", 0x39, "AI AO"},
    {"ErrOnTriggerOverrun", 0x06, "AI AO DI DO"},
    {"GateSource", 0x40, "AI AO DI DO"},
    {"GateSrcLevel", 0x41, "AI AO DI DO"},
    {"BurstMode", 0x42, "AI AO"},
    {"BurstRateUnits", 0x43, "AI AO"},
    {"BurstClkRate", 0x44, "AI AO"},
    {"BurstLength", 0x45, "AI AO"},
    {"FilterType", 0x46, "AI"},
    {"FilterFreq", 0x47, "AI"},
    {"HandShake", 0x48, "AI AO DI DO"},
    {"PortResolution", 0x49, "AI AO DI DO"},
    {"PortMask", 0x4a, "AI AO DI DO"},
    {"NumOfBuffers", 0x50, "AI AO DI DO CT"},
    {"BufferSize", 0x51, "AI AO DI DO CT"},
    {"AutoInitBuffers", 0x52, "AI AO DI DO CT"},
    {"PackedData", 0x5b, "AI AO"},
    {"BufferNotificationMethod", 0x53, "AI AO DI DO CT"},
    {"ErrOnBuffOverrun", 0x05, "AI AO DI DO CT"},
};
// clang-format on

// Whether the tree shows the item of row on a device of kind ("AI", "AO", "DI", "DO", "CT").
constexpr bool Shows(const TreeRow& row, std::string_view kind) {
    return std::string_view(row.kinds).find(kind) != std::string_view::npos;
}

// Whether the key of row is held once by a device of kind (no working copy): the identity
// keys, MinStartChan, and MaxEndChan of all but the analog input.
constexpr bool HeldOnce(const KeyRow& row, char kind) {
    const std::string_view key(row.key);
    return key == "BoardName" || key == "BoardID" || key == "DeviceType" || key == "MinStartChan" ||
           (key == "MaxEndChan" && kind != 'A');
}

// Whether kind ('A', 'O', 'D' or 'C') writes the key of row.
constexpr bool Writes(const KeyRow& row, char kind) {
    return std::string_view(row.kinds).find(kind) != std::string_view::npos;
}

// Every setting the format gives kind ('A', 'O', 'D', 'C') that the device holds twice gets
// the working value value, or key + "-w" (MaxEndChan of an analog input "9"); each such
// setting must be one of the device's pairs.
template <class Device>
void SetEveryWorkingValue(Device& d, char kind, const char* value = nullptr) {
    for (const KeyRow& row : kKeys) {
        if (!Writes(row, kind) || row.list || HeldOnce(row, kind)) continue;
        vcfg::CSettingPair* pair = vcfg::WorkingPair(d, row.key);
        ASSERT_NE(pair, nullptr) << row.key;
        pair->working = value                                       ? std::string(value)
                        : std::string_view(row.key) == "MaxEndChan" ? std::string("9")
                                                                    : std::string(row.key) + "-w";
    }
}

} // namespace vformat
