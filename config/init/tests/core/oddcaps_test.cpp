// Capabilities files that stretch every limit: empty, single and very long selection lists,
// over-long names, odd codes, reversed and absurd limits, missing subsections and an unknown
// product code. Whatever they offer, the devices load, show their settings, commit and save;
// where the capabilities agree with themselves the file reads back the same and the core
// library takes every device of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingtree.hpp"
#include "tlxcore.h"

namespace {

using namespace vcfg;
using vcinit::MakeBoard;

// Every list key of every section kind, for the cases that act on all of them.
const char* const kListKeys[] = {"ExpPanelSel",
                                 "SignalPathSel",
                                 "InputConfigSel",
                                 "OutputConfigSel",
                                 "GainSel",
                                 "DataTransferMethodSel",
                                 "BufferNotificationMethodSel",
                                 "CycleModeSel",
                                 "DmaModeSel",
                                 "DmaChanSel",
                                 "IrqModeSel",
                                 "IrqLevelSel",
                                 "ClockOutputSel",
                                 "ClockModeSel",
                                 "ClockSourceSel",
                                 "ClockSourceSignalSel",
                                 "BurstModeSel",
                                 "TrigOutputSel",
                                 "TrigModeSel",
                                 "TrigSrcSel",
                                 "TrigSrcSignalSel",
                                 "GateSrcSel",
                                 "GateSrcLevelSel",
                                 "TcSel",
                                 "DataCodeSel",
                                 "DataOffsetSel",
                                 "DataSpanSel",
                                 "DataRangeSel",
                                 "FifoSel",
                                 "HandShakeSel",
                                 "PortResolutionSel",
                                 "FilterTypeSel",
                                 "CounterModeSel"};

bool IsListKey(const std::string& key) {
    for (const char* list : kListKeys) {
        const std::string name(list);
        if (key.size() > name.size() && key.compare(0, name.size(), name) == 0 &&
            key.find_first_not_of("0123456789", name.size()) == std::string::npos)
            return true;
    }
    return false;
}

// The rich board's capabilities with every line passed through edit (which may drop it by
// returning "" or add lines after it), and extra lines at the top of every device section.
template <class Edit>
std::string EditedCaps(const std::string& product, Edit edit, const std::string& extra = "") {
    vcinit::RigOptions rig;
    rig.productId = product;
    const std::string text = vcinit::RichCapsText(rig);
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line[0] == '[') {
            out += line + "\n";
            if (line != "[Caps]" && line != "[Board]" && line != "[Driver]") out += extra;
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        const std::string edited = edit(key, value);
        if (!edited.empty()) out += edited + "\n";
    }
    return out;
}

std::string Keep(const std::string& key, const std::string& value) {
    return key + "=" + value;
}

// Each list grows to count entries named by name(list key, n).
template <class Name> std::string Grown(int count, Name name, const std::string& code = "") {
    return EditedCaps("7201", [&](const std::string& key, const std::string& value) {
        if (!IsListKey(key)) return Keep(key, value);
        if (key.back() != '0' || IsListKey(key.substr(0, key.size() - 1))) return std::string();
        const std::string list = key.substr(0, key.size() - 1);
        const std::string rest =
            code.empty() ? value.substr(value.find(',')) : ", " + code + ", software";
        std::string lines;
        for (int n = 0; n < count; ++n)
            lines += (n ? "\n" : "") + list + std::to_string(n) + "=" + name(value, n) + rest;
        return lines;
    });
}

std::string Label(const std::string& value) {
    return value.substr(0, value.find(','));
}

// The rich capabilities with the keys of replace set to their values in every section.
std::string Replaced(const std::string& product,
                     const std::vector<std::pair<std::string, std::string>>& replace,
                     const std::string& extra = "") {
    return EditedCaps(
        product,
        [&](const std::string& key, const std::string& value) {
            for (const auto& [k, v] : replace)
                if (k == key) return v.empty() ? std::string() : k + "=" + v;
            return Keep(key, value);
        },
        extra);
}

struct OddCase {
    const char* what;
    std::string caps;
    // Loaded and saved again unchanged, the file reads the same (not so where the
    // capabilities contradict themselves and the readers bound what the defaults wrote).
    bool stable = true;
    // The core library takes every device when it takes the capabilities at all (not so
    // where no channel can satisfy them, or a gain name cannot fit a list key).
    bool coreTakes = true;
};

std::vector<OddCase> OddCases() {
    const auto noLists = EditedCaps("7201", [](const std::string& key, const std::string& value) {
        return IsListKey(key) ? std::string() : Keep(key, value);
    });
    const auto firstOnly = EditedCaps("7201", [](const std::string& key, const std::string& value) {
        return IsListKey(key) && key.back() != '0' ? std::string() : Keep(key, value);
    });
    const auto sized = [](std::size_t size) {
        return Grown(2, [size](const std::string& value, int n) {
            std::string label = Label(value) + std::to_string(n);
            label.resize(std::max(size, label.size()), 'N');
            return label;
        });
    };
    const auto missing = EditedCaps("7201", [](const std::string& key, const std::string& value) {
        return key.find("SubSectionSupported") == std::string::npos
                   ? Keep(key, value)
                   : key + "=" + Label(value) + "X" + value.substr(value.find(','));
    });
    return {
        {"no lists at all", noLists},
        {"one entry", firstOnly},
        {"two hundred entries", Grown(200,
                                      [](const std::string& value, int n) {
                                          return n ? Label(value) + "_" + std::to_string(n)
                                                   : Label(value);
                                      })},
        {"names of 79", sized(79), false, false},
        {"names of 80", sized(80), false},
        {"names of 300", sized(300)},
        {"invalid codes", Grown(
                              2,
                              [](const std::string& value, int n) {
                                  return n ? Label(value) + "_" + std::to_string(n) : Label(value);
                              },
                              "-1")},
        {"duplicate names", Grown(3, [](const std::string& value, int) { return Label(value); })},
        {"start above end", Replaced("16", {{"MinStartChan", "9"}, {"MaxEndChan", "2"}}), false,
         false},
        {"end 0", Replaced("7201", {{"MaxEndChan", "0"}})},
        {"end -1", Replaced("7201", {{"MaxEndChan", "-1"}}), false, false},
        {"end 100000", Replaced("7201", {{"MaxEndChan", "100000"}})},
        {"panels 0", Replaced("208", {{"MaxNumExpPanels", "0"}}), false, true},
        {"panels -1", Replaced("208", {{"MaxNumExpPanels", "-1"}}), false, true},
        {"panels 256", Replaced("208", {{"MaxNumExpPanels", "256"}})},
        {"panels 100000", Replaced("512", {{"MaxNumExpPanels", "100000"}})},
        {"buffers reversed", Replaced("7201", {{"MinBuffers", "64"},
                                               {"MaxBuffers", "2"},
                                               {"MinBufferSize", "65536"},
                                               {"MaxBufferSize", "256"}})},
        {"rates 0",
         Replaced("7201", {{"MinClockingRateHz", "0"},
                           {"MaxClockingRateHz", "0"},
                           {"MinTrigRate", "0"},
                           {"MaxTrigRate", "0"},
                           {"MinBurstClkRate", "0"},
                           {"MinBurstLength", "0"},
                           {"MinPostSampleCounts", "0"},
                           {"MinFilterFreqHz", "0"},
                           {"MinBuffers", "0"},
                           {"MinBufferSize", "0"}}),
         false, true},
        {"rates negative",
         Replaced("7201", {{"MinClockingRateHz", "-5"},
                           {"MaxClockingRateHz", "-1"},
                           {"MinTrigRate", "-3"},
                           {"MaxTrigRate", "-1"},
                           {"MinBurstClkRate", "-2"},
                           {"MinBurstLength", "-1"},
                           {"MinPostSampleCounts", "-7"},
                           {"MinFilterFreqHz", "-9"},
                           {"MinBuffers", "-4"},
                           {"MinBufferSize", "-4"},
                           {"MinPortMask", "-1"}}),
         false, true},
        {"rates not numbers",
         Replaced("7201", {{"MinClockingRateHz", "NaN"},
                           {"MaxClockingRateHz", "fast"},
                           {"MinTrigRate", "nan"},
                           {"MinBurstClkRate", "abc"},
                           {"MinBurstLength", "x"},
                           {"MinPostSampleCounts", "?"},
                           {"MinFilterFreqHz", "inf"},
                           {"MinPortMask", "zz"},
                           {"MinBuffers", "many"}}),
         false, true},
        {"rates below the default", Replaced("7201", {{"MaxClockingRateHz", "50"}})},
        {"gains named in letters",
         Replaced("7201", {{"GainSel0", "Low, 1, software"}, {"GainSel1", "High, 2, software"}}),
         false}, // channel lists read back in lower case, which the core matches in any case
        {"subsections missing", missing},
        {"unknown family", Replaced("99999", {})},
        {"product not a number", Replaced("odd", {})},
    };
}

class OddCapsTest : public vcinit::InitTest {
  protected:
    void TearDown() override { TX_ReleaseEnvironment(); }
};

template <class List, class Items> void ShowAll(const List& devices, Items items) {
    for (const auto& device : devices)
        EXPECT_FALSE(items(*device).empty());
}

TEST_F(OddCapsTest, LoadShowCommitSaveAndReadBack) {
    for (const OddCase& odd : OddCases()) {
        SCOPED_TRACE(odd.what);
        vp::ProfileFlushCache();
        std::filesystem::remove(dir().File("board.ini"));
        std::filesystem::remove(dir().File("board.bak"));
        const std::string caps = Write("odd.cap", odd.caps);
        auto board = MakeBoard(caps, "0", "0");
        CLogicalDeviceSet set;
        ASSERT_EQ(set.LoadBoardDevices(board.get(), "board.ini"), 1);
        EXPECT_EQ(set.DeviceCount(), 5);
        ShowAll(set.m_adcDevices, AdcSettingItems);
        ShowAll(set.m_dacDevices, DacSettingItems);
        ShowAll(set.m_dinDevices, DinSettingItems);
        ShowAll(set.m_dotDevices, DotSettingItems);
        ShowAll(set.m_ctrDevices, CtrSettingItems);
        EXPECT_EQ(set.CommitAll(), 1);
        ASSERT_EQ(set.SaveAll("board.ini"), 1);
        const std::string first = Read(dir().File("board.ini"));

        // What was written reads back as the same settings.
        vp::ProfileFlushCache();
        CLogicalDeviceSet again;
        ASSERT_EQ(again.LoadBoardDevices(board.get(), "board.ini"), 1);
        ASSERT_EQ(again.SaveAll("board.ini"), 1);
        vp::ProfileFlushCache();
        if (odd.stable) {
            EXPECT_EQ(Read(dir().File("board.ini")), first);
        }

        // And the core library takes every device of it.
        const std::string env = Write("odd.con", "[Environment]\nBoardIniFile=board.ini\n"
                                                 "AutoLoad=NO\n[Board0]\nBoardID=0\n"
                                                 "BoardName=Rig100\nBoardCapsFile=odd.cap\n"
                                                 "DeviceDrvPath=./\n"
                                                 "DeviceSystemDrv=\\\\.\\vorndm32\n");
        const int loaded = TX_LoadEnvironment(env.c_str());
        if (loaded != 1) continue;
        // All allocated before any is released: once the core has loaded an environment by
        // itself, the last device released takes the environment with it.
        std::vector<int> handles;
        for (const char* name : {"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"}) {
            const int handle = TX_AllocateDevice(name, 0);
            if (odd.coreTakes) {
                EXPECT_GE(handle, 0) << name << "\n" << first;
            }
            if (handle >= 0) handles.push_back(handle);
        }
        for (int handle : handles)
            TX_ReleaseDevice(handle);
        TX_ReleaseEnvironment();
    }
}

} // namespace
