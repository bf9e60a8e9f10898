// Sections that exist but lack a key. The core library gives such a key a value of its own
// (the capabilities' minimum or maximum, the first choice, an empty name, ...); the utility
// reads the section, saves it, and the core library then reads the saved key as the same
// setting it used while the key was missing. Every key the utility writes, of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formatkeys.hpp"
#include "utilityboard.hpp"
#include "vorn/cfgtext.h"
#include "vornplat/profile.h"

namespace {

using namespace ubt;

// What the core library uses for a missing key that no TX_ call gives back; the saved key
// must mean the same (or be left out, which the core reads as missing again).
enum class Meaning {
    Shown,       // a TX_ call shows the setting: the device views before and after agree
    False,       // a truth value, false
    True,        // a truth value, true
    FirstChoice, // the first entry of the selection list `list`
    Hertz,       // the rate unit HERTZ
    CapsTruth,   // the truth of the capabilities' key `list`
    NotRead,     // the core library does not read the key for this kind
    // The core library's value for a missing key refuses the device (no buffers, or buffers of
    // no size): the utility saves the capabilities' smallest value `list` instead, which is
    // what the core gives a device without a section; but at least two buffers for a
    // continuous cycle, which the core does not start with one.
    CapsMinimum,
};

// The keys a section of each kind holds, as the file's writer lists them (A analog input, O
// analog output, D digital, C counter), and how the core library's use of a missing one is
// seen. A list key stands for every key of its list.
struct KeyRow {
    const char* key;
    const char* kinds;
    Meaning meaning = Meaning::Shown;
    const char* list = nullptr;
    bool isList = false;
};

const KeyRow kKeys[] = {
    {"LdsString", "AODC"},
    {"MinStartChan", "AOD"},
    {"MaxEndChan", "AOD"},
    {"ChannelList", "AOD", Meaning::Shown, nullptr, true},
    {"ExpansionPanel", "AOD", Meaning::Shown, nullptr, true},
    {"ExpansionPanel1", "OD"}, // a later panel position alone
    {"PanelFixedGainList", "A", Meaning::Shown, nullptr, true},
    {"PanelFixedGainList", "OD", Meaning::NotRead, nullptr, true},
    {"ChannelInputConfigList", "A", Meaning::Shown, nullptr, true},
    {"ChannelDataOffsetList", "A", Meaning::Shown, nullptr, true},
    {"ChannelTypeList", "A", Meaning::NotRead, nullptr, true},
    {"SignalPath", "AO"},
    {"InputConfig", "AD"},
    {"OutputConfig", "OD"},
    {"DataTransferMethod", "AODC"},
    {"CycleMode", "AODC"},
    {"CounterMode", "C"},
    {"CounterRateUnits", "C", Meaning::Hertz},
    {"DmaChannel", "AOD"},
    {"InterruptMode", "AOD", Meaning::FirstChoice, "IrqModeSel"},
    {"InterruptLevel", "AOD"},
    {"ClockOutput", "AO"},
    {"ClockOutput", "D", Meaning::NotRead},
    {"ClockMode", "AOD", Meaning::FirstChoice, "ClockModeSel"},
    {"ClockSource", "AOD"},
    {"ClockSourceSignal", "AOD"},
    {"ClockingRateUnits", "AOD"},
    {"ClockingRate", "AOD"},
    {"BurstMode", "A"},
    {"BurstLength", "A"},
    {"BurstClkRate", "A"},
    {"BurstRateUnits", "A"},
    {"BurstMode", "O", Meaning::NotRead},
    {"BurstLength", "O", Meaning::NotRead},
    {"BurstClkRate", "O", Meaning::NotRead},
    {"BurstRateUnits", "O", Meaning::NotRead},
    {"TrigOutput", "AO"},
    {"TrigOutput", "D", Meaning::NotRead},
    {"TrigMode", "AOD"},
    {"TrigSource", "AOD"},
    {"TrigSrcSignal", "AOD"},
    {"TrigRate", "AOD"},
    {"TrigRateUnits", "AOD"},
    {"PostSampleCounts", "AO"},
    {"FilterType", "A"},
    {"FilterFreq", "A"},
    {"GateSource", "AOD"},
    {"GateSrcLevel", "AOD"},
    {"DataCode", "AO"},
    {"DataOffset", "AO"},
    {"InputSpan", "AO"},
    {"DataRange", "AO"},
    {"TcList", "A", Meaning::Shown, nullptr, true},
    {"HandShake", "AOD"},
    {"PortResolution", "AOD"},
    {"PortMask", "AOD"},
    {"ErrOnReinitRunning", "AODC"},
    {"ErrorLogging", "AODC", Meaning::False},
    {"ErrOnBuffOverrun", "AODC", Meaning::True},
    {"ErrOnTriggerOverrun", "AOD"},
    {"ErrOnReleaseRunning", "AODC"},
    {"NumOfBuffers", "AODC", Meaning::CapsMinimum, "MinBuffers"},
    {"BufferSize", "AODC", Meaning::CapsMinimum, "MinBufferSize"},
    {"AutoInitBuffers", "AODC"},
    {"PackedData", "AO", Meaning::CapsTruth, "PackedDataSupport"},
    {"BufferNotificationMethod", "AODC"},
};

using vformat::Device;
using vformat::kDevices;

// The board the case runs on, and the file whose device sections lose a key: the utility's
// own file of the board's defaults, or one of the samples. A sample board also runs through
// the board driver on the simulated board.
struct Base {
    const char* model;
    const char* product; // for a rich board of the tests: its product id
    const char* sample;  // a sample file, or null for the utility's defaults
};
const Base kBases[] = {
    {"Rig999", "999", nullptr},  // a family without channel-list rules
    {"Rig100", "7201", nullptr}, // the rules of the connector family
    {"Doz7201OD", nullptr, nullptr},
    {"Doz7201OD", nullptr, "Vorn-Kit.ini"},
};

std::string Join(const std::vector<int>& values) {
    std::string text;
    for (int v : values)
        text += std::to_string(v) + ",";
    return text;
}

// Every setting of the device name that a TX_ call gives back.
std::map<std::string, std::string> DeviceView(const char* name) {
    std::map<std::string, std::string> view;
    const int h = TX_AllocateDevice(name, 0);
    view["handle"] = h < 0 ? std::to_string(h) : "ok";
    if (h < 0) return view;
    using Getter = std::string (*)(int);
    const std::pair<const char*, Getter> names[] = {
        {"LdsString", NameOf<TX_GetLdsString>},
        {"DataTransferMethod", NameOf<TX_GetDataTransferMethod>},
        {"CycleMode", NameOf<TX_GetCycleMode>},
        {"BufferNotificationMethod", NameOf<TX_GetBufferDoneHandler>},
        {"DmaMode", NameOf<TX_GetDmaMode>},
        {"DmaChannel", NameOf<TX_GetDmaChan>},
        {"InterruptLevel", NameOf<TX_GetIrqLevel>},
        {"SignalPath", NameOf<TX_GetSignalPath>},
        {"DataCode", NameOf<TX_GetDataCode>},
        {"InputSpan", NameOf<TX_GetDataSpan>},
        {"DataRange", NameOf<TX_GetDataRange>},
        {"HandShake", NameOf<TX_GetHandShake>},
        {"ClockOutput", NameOf<TX_GetClockOutput>},
        {"TrigOutput", NameOf<TX_GetTriggerOutput>},
        {"InputConfig", NameOf<TX_GetInputConfig>},
        {"OutputConfig", NameOf<TX_GetOutputConfig>},
        {"DataOffset", NameOf<TX_GetDataOffset>},
        {"CounterMode", NameOf<TX_GetCtrMode>},
    };
    for (const auto& [key, get] : names)
        view[key] = get(h);
    ClockStruct clock{};
    if (TX_GetClockStruct(h, &clock) == 1)
        view["clock"] = std::string(clock.sourceName) + " " + clock.signalName + " " +
                        std::to_string(clock.rateUnits) + " " + std::to_string(clock.rate);
    TriggerStruct trigger{};
    if (TX_GetTriggerStruct(h, &trigger) == 1)
        view["trigger"] = std::string(trigger.modeName) + " " + trigger.sourceName + " " +
                          trigger.signalName + " " + std::to_string(trigger.rateUnits) + " " +
                          std::to_string(trigger.rate) + " " +
                          std::to_string(trigger.postSampleCount);
    GateStruct gate{};
    if (TX_GetGateStruct(h, &gate) == 1)
        view["gate"] = std::string(gate.sourceName) + " " + std::to_string(gate.level);
    BurstStruct burst{};
    if (TX_GetBurstStruct(h, &burst) == 1)
        view["burst"] = std::string(burst.modeName) + " " + std::to_string(burst.rateUnits) + " " +
                        std::to_string(burst.rate) + " " + std::to_string(burst.length);
    FilterStruct filter{};
    if (TX_GetFilterStruct(h, &filter) == 1)
        view["filter"] = std::string(filter.typeName) + " " + std::to_string(filter.frequency);
    PortStruct port{};
    if (TX_GetPortStruct(h, &port) == 1)
        view["port"] = std::string(port.resolutionName) + " " + std::to_string(port.mask);
    const std::pair<const char*, int (*)(int)> numbers[] = {
        {"NumOfBuffers", TX_GetNumOfBuffers},
        {"BufferSize", TX_GetBufferSize},
        {"MinStartChan", TX_GetMinStartChan},
        {"MaxEndChan", TX_GetMaxEndChan},
        {"channels", TX_GetNumberOfChans},
        {"ErrOnReinitRunning", TX_GetErrOnReInitRunning},
        {"ErrOnReleaseRunning", TX_GetErrOnReleaseRunning},
        {"ErrOnTriggerOverrun", TX_GetErrOnTriggerOverrun},
        {"AutoInitBuffers", TX_GetAutoInitBuffers},
        {"PackedData", TX_GetPackedData},
    };
    for (const auto& [key, get] : numbers)
        view[key] = std::to_string(get(h));
    const std::pair<const char*, int (*)(int, ListStruct*)> lists[] = {
        {"ChannelList", TX_GetChannelList},
        {"ExpansionPanel", TX_GetExpPanelStruct},
        {"PanelFixedGainList", TX_GetExpPanelGainStruct},
        {"TcList", TX_GetCjList},
        {"ChannelInputConfigList", TX_GetInputConfigList},
        {"ChannelDataOffsetList", TX_GetDataOffsetList},
    };
    for (const auto& [key, get] : lists)
        view[key] = Join(ListOf(get, h));
    TX_ReleaseDevice(h);
    return view;
}

// The text with the section of the device name (on board 0) without key; a list key loses
// every key of its list.
std::string WithoutKey(const std::string& text, const std::string& name, const KeyRow& row) {
    std::string out, section;
    bool mine = false;
    std::size_t at = 0;
    auto isKey = [&](const std::string& line) {
        const std::string key = line.substr(0, line.find('='));
        if (!row.isList) return key == row.key;
        const std::string list(row.key);
        return key.size() > list.size() && key.compare(0, list.size(), list) == 0 &&
               key.find_first_not_of("0123456789", list.size()) == std::string::npos;
    };
    std::vector<std::string> lines;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // A section is the device's when its DeviceType is the name (the sections' BoardID is 0).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == '[') {
            mine = false;
            for (std::size_t j = i + 1;
                 j < lines.size() && (lines[j].empty() || lines[j][0] != '['); ++j)
                if (lines[j] == "DeviceType=" + name) mine = true;
        } else if (mine && isKey(lines[i])) {
            continue;
        }
        out += lines[i] + "\n";
    }
    return out;
}

// The value of key in the section of the device name, or null.
std::optional<std::string> SavedValue(const std::string& path, const std::string& name,
                                      const std::string& key) {
    for (int n = 0; n < 64; ++n) {
        const std::string section = "LogicalDevice" + std::to_string(n);
        char type[80] = {}, value[256] = {};
        vp::ProfileGetString(section.c_str(), "DeviceType", "", type, sizeof type, path.c_str());
        if (name != type) continue;
        if (vp::ProfileGetString(section.c_str(), key.c_str(), "", value, sizeof value,
                                 path.c_str()) == 0)
            return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

class AbsentKeyTest : public UtilityBoardTest, public ::testing::WithParamInterface<Base> {
  protected:
    // The base's board opened in the utility, and its file as base.ini.
    void OpenBase(const Base& base) {
        if (base.product) {
            vcinit::RigOptions rig;
            rig.model = base.model;
            rig.productId = base.product;
            Aged(Write(std::string(base.model) + ".cap", vcinit::RichCapsText(rig)));
        }
        std::filesystem::remove(dir().File("base.ini"));
        if (base.sample) {
            Write("base.ini", Read(SamplePath(base.sample)));
            OpenInUtility(base.model, "base.ini");
        } else {
            OpenInUtility(base.model, "base.ini");
            CommitAndSave("base.ini");
        }
        m_strBase = Read(dir().File("base.ini"));
    }

    // The meaning check of a key that no TX_ call shows.
    void CheckMeaning(const KeyRow& row, const char* device, const std::string& path) {
        const std::optional<std::string> saved = SavedValue(path, device, row.key);
        if (!saved) return; // left out: the core reads it as missing again
        switch (row.meaning) {
        case Meaning::False:
        case Meaning::True:
            EXPECT_EQ(vorn::ParseBool(saved->c_str()), row.meaning == Meaning::True ? 1 : 0)
                << *saved;
            break;
        case Meaning::Hertz:
            EXPECT_EQ(Lower(*saved), "hertz");
            break;
        case Meaning::CapsTruth: {
            const CCapsValue& caps = CapsValue(device, row.list);
            EXPECT_EQ(vorn::ParseBool(saved->c_str()),
                      caps ? std::max(vorn::ParseBool(caps->m_value.c_str()), 0) : 0)
                << *saved;
            break;
        }
        case Meaning::CapsMinimum: {
            const CCapsValue& caps = CapsValue(device, row.list);
            ASSERT_TRUE(caps) << *saved;
            const std::optional<std::string> cycle = SavedValue(path, device, "CycleMode");
            const bool continuous = cycle && Lower(*cycle) == "continuous_cycle";
            if (std::string(row.key) == "NumOfBuffers" && continuous)
                EXPECT_EQ(std::stoi(*saved), std::max(std::stoi(caps->m_value), 2));
            else
                EXPECT_EQ(*saved, caps->m_value);
            break;
        }
        case Meaning::FirstChoice: {
            const CCapsList& list = FirstChoiceList(device, row.list);
            ASSERT_FALSE(list.empty()) << *saved;
            int code = -1;
            for (const auto& entry : list)
                if (code < 0 && Lower(entry->m_label) == Lower(*saved)) code = entry->m_code;
            EXPECT_EQ(code, list.front()->m_code) << *saved;
            break;
        }
        default:
            break;
        }
    }

    // pick(section) on the capabilities section of the device.
    template <class Result, class Pick> const Result& OfSection(const char* device, Pick pick) {
        static const Result kNone{};
        const CBoardCaps& caps = *m_pBoard->GetCaps();
        const std::string name(device);
        auto in = [&](const auto& list) -> const Result* {
            for (const auto& c : list)
                if (c->m_section == name) return pick(*c);
            return nullptr;
        };
        for (const Result* found :
             {in(caps.m_adc), in(caps.m_dac), in(caps.m_din), in(caps.m_dot), in(caps.m_ctr)})
            if (found) return *found;
        return kNone;
    }

    // The selection list named list of the device's capabilities section.
    const CCapsList& FirstChoiceList(const char* device, const std::string& list) {
        return OfSection<CCapsList>(device, [&](const auto& caps) -> const CCapsList* {
            if constexpr (requires { caps.ClockModeSel; }) {
                if (list == "IrqModeSel") return &caps.IrqModeSel;
                if (list == "ClockModeSel") return &caps.ClockModeSel;
            }
            return nullptr;
        });
    }

    // The value key of the device's capabilities section.
    const CCapsValue& CapsValue(const char* device, const std::string& key) {
        return OfSection<CCapsValue>(device, [&](const auto& caps) -> const CCapsValue* {
            if (key == "MinBuffers") return &caps.MinBuffers;
            if (key == "MinBufferSize") return &caps.MinBufferSize;
            if constexpr (requires { caps.PackedDataSupport; })
                if (key == "PackedDataSupport") return &caps.PackedDataSupport;
            return nullptr;
        });
    }

    // The device's section of the base without row's key, read by the core library; then
    // read and saved by the utility (as loaded, and after OK in the Initialization Settings
    // dialog, which changes what is saved of an analog input only) and read by the core again.
    void CheckMissingKey(const Device& device, const KeyRow& row) {
        const char* model = GetParam().model;
        std::filesystem::remove(dir().File("again.ini"));
        Aged(Write("first.ini", WithoutKey(m_strBase, device.name, row)));
        LoadInCore(model, "first.ini");
        const auto before = DeviceView(device.name);
        TX_ReleaseEnvironment();
        ASSERT_EQ(before.at("handle"), "ok") << Read(dir().File("first.ini"));
        for (bool confirmed : {false, true}) {
            if (confirmed && device.kind != 'A') continue;
            OpenInUtility(model, "first.ini");
            if (confirmed) m_pSet->CommitAll();
            ASSERT_EQ(m_pSet->SaveAll("again.ini"), 1);
            Aged(dir().File("again.ini"));
            LoadInCore(model, "again.ini");
            const auto after = DeviceView(device.name);
            if (!GetParam().product) {
                // A sample board also initialises with what was saved for the key.
                const int h = TX_AllocateDevice(device.name, 0);
                EXPECT_EQ(TX_InitDevice(h), 1) << Read(dir().File("again.ini")).substr(0, 2500);
            }
            TX_ReleaseEnvironment();
            for (const auto& [key, value] : before) {
                if (row.meaning == Meaning::CapsMinimum && key == row.key) continue;
                EXPECT_EQ(after.at(key), value) << key << (confirmed ? " (confirmed)" : "") << "\n"
                                                << Read(dir().File("again.ini")).substr(0, 2500);
            }
            CheckMeaning(row, device.name, dir().File("again.ini"));
        }
    }

    std::string m_strBase;
};

TEST_P(AbsentKeyTest, TheUtilitySavesWhatTheCoreUsedForAMissingKey) {
    OpenBase(GetParam());
    for (const Device& device : kDevices)
        for (const KeyRow& row : kKeys) {
            if (!std::strchr(row.kinds, device.kind)) continue;
            SCOPED_TRACE(std::string(device.name) + " without " + row.key);
            CheckMissingKey(device, row);
        }
}

INSTANTIATE_TEST_SUITE_P(Bases, AbsentKeyTest, ::testing::ValuesIn(kBases),
                         [](const ::testing::TestParamInfo<Base>& param) {
                             return std::string(param.param.model).substr(0, 3) +
                                    (param.param.product ? param.param.product : "") +
                                    (param.param.sample ? "Sample" : "Defaults");
                         });

} // namespace
