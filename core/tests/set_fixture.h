// Fixtures of the setting-call tests: a board whose five devices (ADC0, DAC0, DIN0, DOT0,
// CTR0) all carry every selection list a setting call reads, each with the entries "alpha"
// (code 11) and "beta" (code 22), and the limits of every limited setting; a test removes
// what it needs absent and allocates the devices through the public calls.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tables_fixture.h"

namespace st {

using tt::IniDoc;

// Device kinds of a row: which of the five devices offer a setting.
enum : unsigned { kA = 1, kD = 2, kI = 4, kC = 8, kAD = kA | kD, kADI = kA | kD | kI };

struct DeviceName {
    const char* name;
    unsigned kind; // kA, kD, kI (both ports) or kC
};
inline const DeviceName kDevices[] = {
    {"ADC0", kA}, {"DAC0", kD}, {"DIN0", kI}, {"DOT0", kI}, {"CTR0", kC}};

// clang-format off
inline const char* const kAllLists[] = {
    "DataTransferMethodSel", "CycleModeSel", "DmaModeSel", "DmaChanSel", "IrqLevelSel",
    "SignalPathSel", "DataCodeSel", "DataOffsetSel", "DataSpanSel", "DataRangeSel",
    "InputConfigSel", "OutputConfigSel", "ClockSourceSel", "ClockSourceSignalSel",
    "ClockOutputSel", "BurstModeSel", "TrigModeSel", "TrigSrcSel", "TrigSrcSignalSel",
    "TrigOutputSel", "GateSrcSel", "GateSrcLevelSel", "FilterTypeSel", "HandShakeSel",
    "PortResolutionSel", "CounterModeSel", "TcSel"};
// clang-format on

// Limits: key and value, the same for every device.
inline const char* const kLimits[][2] = {
    {"MinStartChan", "0"},        {"MaxEndChan", "15"},
    {"MinClockingRateHz", "1"},   {"MaxClockingRateHz", "100000"},
    {"MinBurstLength", "1"},      {"MaxBurstLength", "64"},
    {"MinBurstClkRate", "10"},    {"MaxBurstClkRate", "1000"},
    {"MinTrigRate", "1"},         {"MaxTrigRate", "500"},
    {"MinPostSampleCounts", "1"}, {"MaxPostSampleCounts", "1000"},
    {"MinFilterFreqHz", "10"},    {"MaxFilterFreqHz", "10000"},
    {"MinPortMask", "0"},         {"MaxPortMask", "255"},
    {"MaxNumExpPanels", "2"},     {"BufferSupport", "YES"},
    {"MinBuffers", "2"},          {"MaxBuffers", "64"},
    {"MinBufferSize", "256"},     {"MaxBufferSize", "65536"},
};

inline IniDoc SettingsCaps() {
    IniDoc caps = tt::TestCaps();
    for (const DeviceName& d : kDevices) {
        caps.RemoveSection(d.name);
        for (const char* list : kAllLists) {
            caps.Set(d.name, std::string(list) + "0", "alpha, 11, software");
            caps.Set(d.name, std::string(list) + "1", "beta, 22, software");
        }
        caps.Set(d.name, "ExpPanelSel0", "tb8, 8, software");
        caps.Set(d.name, "ExpPanelSel1", "tb16, 16, software");
        for (const auto& kv : kLimits)
            caps.Set(d.name, kv[0], kv[1]);
    }
    return caps;
}

// Removes a key, or a whole selection list (key0, key1, ...), from every device section.
inline void RemoveEverywhere(IniDoc& caps, const std::string& key) {
    for (const DeviceName& d : kDevices) {
        caps.Remove(d.name, key);
        for (int n = 0; n < 4; ++n)
            caps.Remove(d.name, key + std::to_string(n));
    }
}

// The name of the fixture's codes, for reading stored codes back as names.
inline std::string CodeName(int code) {
    return code == 11 ? "alpha" : code == 22 ? "beta" : "code " + std::to_string(code);
}

class SettingsTest : public tt::TablesTest {
  protected:
    // Loads caps and allocates the five devices; handles in kDevices order.
    void Load(const IniDoc& caps = SettingsCaps(), const IniDoc& env = tt::TestEnv()) {
        TX_ReleaseEnvironment();
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), 1);
        handles_.clear();
        for (const DeviceName& d : kDevices) {
            int h = TX_AllocateDevice(d.name, 0);
            ASSERT_GE(h, 0) << d.name;
            handles_.push_back(h);
        }
    }
    int Handle(const char* name) const {
        for (std::size_t i = 0; i < std::size(kDevices); ++i)
            if (std::strcmp(kDevices[i].name, name) == 0) return handles_.at(i);
        return -1;
    }
    const std::vector<int>& handles() const { return handles_; }

  private:
    std::vector<int> handles_;
};

} // namespace st
