// Settings a user changes in the utility, as the core library reads them: every sample
// board's analog input edited to other choices and to the limits of its capabilities, saved
// and read back through TX_ calls; and a file the utility wrote again after reading one the
// core library accepted, read the same way as the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "utilityboard.hpp"

namespace {

using namespace ubt;
using vcinit::DeviceNames;

// Every choice the analog input offers set to its last entry, every number to a limit of the
// capabilities, the flags turned round, channels with gains and per-channel configurations:
// the core library gives back each one as the utility stored it.
TEST_F(UtilityBoardTest, EveryEditedSettingArrivesInTheCore) {
    for (const char* model : kSampleModels) {
        SCOPED_TRACE(model);
        std::filesystem::remove(dir().File("board.ini"));
        OpenInUtility(model);
        const CAdcCaps& caps = AdcCaps();
        CAdcLogicalDevice& adc = Adc();
        const std::string name(79, 'n'); // the longest name the core library holds
        adc.LdsString.working = name;
        std::map<std::string, std::string> expected;
        for (const ChoiceRow& row : kAdcChoices) {
            const CCapsList& list = caps.*(row.list);
            if (list.empty()) continue;
            const CCapsEntry& last = *list.back();
            (adc.*(row.setting)).working = last.m_label;
            // the core library keeps choice names in lower case
            expected[row.key] = row.byCode ? std::to_string(last.m_code) : Lower(last.m_label);
        }
        adc.ClockingRateUnits.working = "HERTZ";
        adc.ClockingRate.working = caps.MaxClockingRateHz->m_value;
        adc.TrigRateUnits.working = "HERTZ";
        if (caps.MaxTrigRate) adc.TrigRate.working = caps.MaxTrigRate->m_value;
        if (caps.MaxPostSampleCounts)
            adc.PostSampleCounts.working = caps.MaxPostSampleCounts->m_value;
        if (caps.MaxBurstLength) adc.BurstLength.working = caps.MaxBurstLength->m_value;
        adc.BurstRateUnits.working = "HERTZ";
        if (caps.MaxBurstClkRate) adc.BurstClkRate.working = caps.MaxBurstClkRate->m_value;
        adc.NumOfBuffers.working = "7";
        adc.BufferSize.working = caps.MaxBufferSize->m_value;
        adc.ErrOnReinitRunning.working = "NO";
        adc.ErrOnReleaseRunning.working = "ENABLED";
        adc.ErrOnTriggerOverrun.working = "0";
        adc.AutoInitBuffers.working = "disabled";
        const bool packed = ValueOf(caps.PackedDataSupport) == "YES";
        if (packed) adc.PackedData.working = "YES";
        const ChannelPlan plan = PlanChannels();
        const std::string file = CommitAndSave();
        SCOPED_TRACE(file.substr(0, file.find("[LogicalDevice1]")));

        LoadInCore(model);
        const int h = TX_AllocateDevice("ADC0", 0);
        ASSERT_GE(h, 0);
        EXPECT_EQ(NameOf<TX_GetLdsString>(h), name);
        for (const ChoiceRow& row : kAdcChoices)
            if (expected.count(row.key)) {
                EXPECT_EQ(row.get(h), expected[row.key]) << row.key;
            }

        ClockStruct clock{};
        ASSERT_EQ(TX_GetClockStruct(h, &clock), 1);
        EXPECT_EQ(clock.rateUnits, 1);
        EXPECT_EQ(clock.rate, Number(caps.MaxClockingRateHz));
        TriggerStruct trigger{};
        ASSERT_EQ(TX_GetTriggerStruct(h, &trigger), 1);
        if (caps.MaxTrigRate) {
            EXPECT_EQ(trigger.rate, Number(caps.MaxTrigRate));
        }
        if (caps.MaxPostSampleCounts) {
            EXPECT_EQ(trigger.postSampleCount, int(Number(caps.MaxPostSampleCounts)));
        }
        BurstStruct burst{};
        if (TX_GetBurstStruct(h, &burst) == 1 && caps.MaxBurstClkRate) {
            EXPECT_EQ(burst.rateUnits, 1);
            EXPECT_EQ(burst.rate, Number(caps.MaxBurstClkRate));
            EXPECT_EQ(burst.length, int(Number(caps.MaxBurstLength)));
        }
        EXPECT_EQ(TX_GetNumOfBuffers(h), 7);
        EXPECT_EQ(TX_GetBufferSize(h), int(Number(caps.MaxBufferSize)));
        EXPECT_EQ(TX_GetErrOnReInitRunning(h), 0);
        EXPECT_EQ(TX_GetErrOnReleaseRunning(h), 1);
        EXPECT_EQ(TX_GetErrOnTriggerOverrun(h), 0);
        EXPECT_EQ(TX_GetAutoInitBuffers(h), 0);

        std::vector<int> channels;
        for (std::size_t i = 0; i < plan.channels.size(); ++i) {
            channels.push_back(plan.channels[i]);
            if (!plan.gains.empty()) channels.push_back(plan.gains[i]->m_code);
        }
        EXPECT_EQ(ListOf(TX_GetChannelList, h), channels);
        EXPECT_EQ(TX_GetNumberOfChans(h), int(plan.channels.size()));
        const std::vector<int> configs = ListOf(TX_GetInputConfigList, h);
        const std::vector<int> offsets = ListOf(TX_GetDataOffsetList, h);
        for (std::size_t i = 0; i < plan.channels.size(); ++i) {
            const auto at = std::size_t(2 * plan.channels[i] + 1);
            ASSERT_LT(at, configs.size());
            ASSERT_LT(at, offsets.size());
            EXPECT_EQ(configs[at], plan.configCodes[i]) << "channel " << plan.channels[i];
            EXPECT_EQ(offsets[at], plan.offsetCodes[i]) << "channel " << plan.channels[i];
        }
        TX_ReleaseEnvironment();
    }
}

struct NumberGetter {
    const char* what;
    int (*get)(int handle);
};
const NumberGetter kNumberGetters[] = {{"buffers", TX_GetNumOfBuffers},
                                       {"size", TX_GetBufferSize},
                                       {"min", TX_GetMinStartChan},
                                       {"max", TX_GetMaxEndChan},
                                       {"chans", TX_GetNumberOfChans},
                                       {"reinit", TX_GetErrOnReInitRunning},
                                       {"release", TX_GetErrOnReleaseRunning},
                                       {"overrun", TX_GetErrOnTriggerOverrun},
                                       {"autoinit", TX_GetAutoInitBuffers},
                                       {"packed", TX_GetPackedData}};
struct ListGetter {
    const char* what;
    int (*get)(int handle, ListStruct* list);
};
const ListGetter kListGetters[] = {{"list", TX_GetChannelList},
                                   {"panels", TX_GetExpPanelStruct},
                                   {"panelgains", TX_GetExpPanelGainStruct},
                                   {"tc", TX_GetCjList},
                                   {"configs", TX_GetInputConfigList},
                                   {"offsets", TX_GetDataOffsetList}};

// What the core library makes of every logical device of the loaded environment: each
// setting it gives back, by name.
std::map<std::string, std::string> CoreView(const std::vector<std::string>& devices) {
    std::map<std::string, std::string> view;
    auto join = [](const std::vector<int>& v) {
        std::string s;
        for (int i : v)
            s += std::to_string(i) + ",";
        return s;
    };
    for (const std::string& device : devices) {
        const int h = TX_AllocateDevice(device.c_str(), 0);
        view[device] = std::to_string(h);
        if (h < 0) continue;
        auto put = [&](const char* what, const std::string& value) {
            view[device + "." + what] = value;
        };
        put("lds", NameOf<TX_GetLdsString>(h));
        for (const ChoiceRow& row : kAdcChoices)
            put(row.key, row.get(h));
        put("InputConfig", NameOf<TX_GetInputConfig>(h));
        put("OutputConfig", NameOf<TX_GetOutputConfig>(h));
        put("DataOffset", NameOf<TX_GetDataOffset>(h));
        put("CtrMode", NameOf<TX_GetCtrMode>(h));
        ClockStruct clock{};
        if (TX_GetClockStruct(h, &clock) == 1)
            put("clock", std::to_string(clock.rateUnits) + " " + std::to_string(clock.rate));
        TriggerStruct trigger{};
        if (TX_GetTriggerStruct(h, &trigger) == 1)
            put("trigger", std::to_string(trigger.rateUnits) + " " + std::to_string(trigger.rate) +
                               " " + std::to_string(trigger.postSampleCount));
        for (const NumberGetter& n : kNumberGetters)
            put(n.what, std::to_string(n.get(h)));
        for (const ListGetter& l : kListGetters)
            put(l.what, join(ListOf(l.get, h)));
        TX_ReleaseDevice(h);
    }
    return view;
}

// A file the core library accepted (the samples' own, and one the utility wrote with edited
// settings), opened in the utility and saved again without a change: the core library reads
// every device of the new file exactly as it read the old one.
TEST_F(UtilityBoardTest, AFileWrittenAgainReadsAsBefore) {
    struct Case {
        const char* model;
        const char* source;        // a sample file, or null for an edited one written first
        const char* key = nullptr; // then changed by hand in the first device's section
        const char* value = nullptr;
    };
    const Case cases[] = {
        {"Doz7201OD", "Vorn-Kit.ini"},
        {"Rer7200UD", nullptr},
        {"Zar7204AV-V", nullptr},
        {"Ruv7202ER", nullptr},
        {"Rer7200UD", nullptr, "ChannelInputConfigList0",
         "0(single_ended),1(se),2(Di),3(DI),4(pseudo_differential)"},
        {"Rer7200UD", nullptr, "ChannelDataOffsetList0", "2(bipolar),3(uni),4(Bip),5(UNIPOLAR)"},
        {"Rer7200UD", nullptr, "ChannelList0", "7 0\t2"},
        {"Doz7201OD", "Vorn-Kit.ini", "ChannelList0", "0(2) 1(4)\t2(8)"},
        {"Doz7201OD", "Vorn-Kit.ini", "ChannelList0", "7(1),010(2)"},
        {"Doz7201OD", "Vorn-Kit.ini", "CycleMode", "single_cycle"},
        {"Doz7201OD", "Vorn-Kit.ini", "ClockingRate", "1.5e3"},
        {"Doz7201OD", "Vorn-Kit.ini", "NumOfBuffers", "0x10"},
        {"Doz7201OD", "Vorn-Kit.ini", "ErrorLogging", "enabled"},
        {"Doz7201OD", "Vorn-Kit.ini", "ClockingRateUnits", "hertz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + (c.key ? c.key : "") + "=" +
                     (c.value ? c.value : ""));
        std::filesystem::remove(dir().File("first.ini"));
        if (c.source) {
            Write("first.ini", Read(SamplePath(c.source)));
        } else {
            OpenInUtility(c.model, "first.ini");
            PlanChannels();
            // as the Channel List dialog leaves them: both channels of a differential pair
            Adc().ChannelInputConfigList.channels.working = {"0", "1", Adc().MaxEndChan.committed};
            Adc().ChannelInputConfigList.values.working = {"DI", "DI", "PD"};
            Adc().LdsString.working = "edited";
            Adc().ClockingRate.working = ValueOf(AdcCaps().MinClockingRateHz);
            CommitAndSave("first.ini");
        }
        if (c.key) {
            ASSERT_TRUE(vp::ProfileWriteString("LogicalDevice0", c.key, c.value,
                                               dir().File("first.ini").c_str()));
            vp::ProfileFlushCache();
        }
        OpenInUtility(c.model, "first.ini");
        LoadInCore(c.model, "first.ini");
        const auto before = CoreView(DeviceNames(*m_pBoard));
        TX_ReleaseEnvironment();

        const std::string again = CommitAndSave("again.ini");
        LoadInCore(c.model, "again.ini");
        const auto after = CoreView(DeviceNames(*m_pBoard));
        TX_ReleaseEnvironment();
        for (const auto& [key, value] : before) {
            ASSERT_TRUE(after.count(key)) << key;
            EXPECT_EQ(after.at(key), value) << key << "\n" << again.substr(0, 1500);
        }
    }
}

// Per-channel input configurations and data offsets for every channel of the board, many
// keys of each list: every channel's value arrives in the core library and in the driver.
TEST_F(UtilityBoardTest, PerChannelValuesOfEveryChannelArrive) {
    const char* const configs[] = {"SE", "DI", "PD"};
    const int configCodes[] = {220, 200, 210};
    const char* const offsets[] = {"UNI", "BIP"};
    const int offsetCodes[] = {1801, 1800};
    for (const char* model : {"Doz7201OD", "Zid7203UZ-V", "Rer7200UD"}) {
        SCOPED_TRACE(model);
        std::filesystem::remove(dir().File("board.ini"));
        OpenInUtility(model);
        const int last = std::stoi(Adc().MaxEndChan.committed);
        CChannelValueList& ic = Adc().ChannelInputConfigList;
        CChannelValueList& dof = Adc().ChannelDataOffsetList;
        for (CListPair* list : {&ic.channels, &ic.values, &dof.channels, &dof.values})
            list->working.clear();
        for (int ch = last; ch >= 0; --ch) {
            ic.channels.working.push_back(std::to_string(ch));
            ic.values.working.push_back(configs[ch % 3]);
            dof.channels.working.push_back(std::to_string(ch));
            dof.values.working.push_back(offsets[ch % 2]);
        }
        const std::string file = CommitAndSave();
        LoadInCore(model);
        const int h = TX_AllocateDevice("ADC0", 0);
        ASSERT_GE(h, 0) << file.substr(0, file.find("[LogicalDevice1]"));
        const std::vector<int> c = ListOf(TX_GetInputConfigList, h);
        const std::vector<int> o = ListOf(TX_GetDataOffsetList, h);
        ASSERT_EQ(c.size(), std::size_t(2 * (last + 1)));
        ASSERT_EQ(o.size(), std::size_t(2 * (last + 1)));
        for (int ch = 0; ch <= last; ++ch) {
            EXPECT_EQ(c[std::size_t(2 * ch + 1)], configCodes[ch % 3]) << ch;
            EXPECT_EQ(o[std::size_t(2 * ch + 1)], offsetCodes[ch % 2]) << ch;
        }
        ASSERT_EQ(TX_InitDevice(h), 1);
        DrvAdcRecord record{};
        ASSERT_EQ(VornSimGetAdcRecord(kSim, &record), 1);
        ASSERT_EQ(record.dataOffsetCount, 2 * (last + 1));
        for (int ch = 0; ch <= last; ++ch)
            EXPECT_EQ(vornsim::PairValue(record.dataOffsetList, record.dataOffsetCount, ch, 0),
                      offsetCodes[ch % 2])
                << ch;
        TX_ReleaseEnvironment();
    }
}

// Settings saved again while an application keeps the environment loaded reach its next
// allocation of the device, also when the file keeps its size.
TEST_F(UtilityBoardTest, SettingsSavedWhileLoadedReachTheNextAllocation) {
    OpenInUtility("Doz7201OD");
    CommitAndSave();
    LoadInCore("Doz7201OD");
    // held throughout: once any environment was loaded automatically, the last device's
    // release takes the environment with it
    ASSERT_GE(TX_AllocateDevice("CTR0", 0), 0);
    for (int i = 0; i < 20; ++i) {
        OpenInUtility("Doz7201OD");
        Adc().LdsString.working = "name" + std::to_string(i % 10);
        Adc().NumOfBuffers.working = std::to_string(1 + i % 9);
        m_pSet->CommitAll();
        ASSERT_EQ(m_pSet->SaveAll("board.ini"), 1);
        const int h = TX_AllocateDevice("ADC0", 0);
        ASSERT_GE(h, 0);
        EXPECT_EQ(NameOf<TX_GetLdsString>(h), "name" + std::to_string(i % 10)) << i;
        EXPECT_EQ(TX_GetNumOfBuffers(h), 1 + i % 9) << i;
        EXPECT_EQ(TX_ReleaseDevice(h), h);
    }
}

} // namespace
