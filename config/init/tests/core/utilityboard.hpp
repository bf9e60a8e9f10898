// Fixture of the tests that meet a board the way a user does: its logical devices edited in
// the utility's model, the board initialization file saved, and the same board loaded in the
// core library, driven through the board driver and the simulator.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "tlxcore.h"
#include "vornsim.h"

namespace ubt {

using namespace vcfg;
using vcinit::MakeBoard;
using vcinit::SamplePath;

inline constexpr const char* kSim = "vorndm32";

using vcinit::kSampleModels;

template <int (*Get)(int, char*, int)> inline std::string NameOf(int handle) {
    char text[80] = {};
    const int rc = Get(handle, text, sizeof text);
    return rc == 1 ? std::string(text) : "error " + std::to_string(rc);
}
inline std::string ClockSourceOf(int h) {
    ClockStruct r{};
    return TX_GetClockStruct(h, &r) == 1 ? r.sourceName : "error";
}
inline std::string ClockSignalOf(int h) {
    ClockStruct r{};
    return TX_GetClockStruct(h, &r) == 1 ? r.signalName : "error";
}
inline std::string TrigModeOf(int h) {
    TriggerStruct r{};
    return TX_GetTriggerStruct(h, &r) == 1 ? r.modeName : "error";
}
inline std::string TrigSourceOf(int h) {
    TriggerStruct r{};
    return TX_GetTriggerStruct(h, &r) == 1 ? r.sourceName : "error";
}
inline std::string TrigSignalOf(int h) {
    TriggerStruct r{};
    return TX_GetTriggerStruct(h, &r) == 1 ? r.signalName : "error";
}
inline std::string GateSourceOf(int h) {
    GateStruct r{};
    return TX_GetGateStruct(h, &r) == 1 ? r.sourceName : "error";
}
inline std::string GateLevelOf(int h) {
    GateStruct r{};
    return TX_GetGateStruct(h, &r) == 1 ? std::to_string(r.level) : "error";
}
inline std::string BurstModeOf(int h) {
    BurstStruct r{};
    return TX_GetBurstStruct(h, &r) == 1 ? r.modeName : "error";
}
inline std::string FilterTypeOf(int h) {
    FilterStruct r{};
    return TX_GetFilterStruct(h, &r) == 1 ? r.typeName : "error";
}

// A choice of the analog input: the device's setting, the capabilities list it is chosen
// from, and how the core library gives it back (by name, or by code where byCode is set).
struct ChoiceRow {
    const char* key;
    CSettingPair CAdcLogicalDevice::*setting;
    CCapsList CAdcCaps::*list;
    std::string (*get)(int handle);
    bool byCode = false;
};
#define CHOICE(key, list, get)                                                                     \
    { #key, &CAdcLogicalDevice::key, &CAdcCaps::list, get }
inline const ChoiceRow kAdcChoices[] = {
    CHOICE(DataTransferMethod, DataTransferMethodSel, NameOf<TX_GetDataTransferMethod>),
    CHOICE(CycleMode, CycleModeSel, NameOf<TX_GetCycleMode>),
    CHOICE(BufferNotificationMethod, BufferNotificationMethodSel, NameOf<TX_GetBufferDoneHandler>),
    CHOICE(DmaMode, DmaModeSel, NameOf<TX_GetDmaMode>),
    CHOICE(DmaChannel, DmaChanSel, NameOf<TX_GetDmaChan>),
    CHOICE(InterruptLevel, IrqLevelSel, NameOf<TX_GetIrqLevel>),
    CHOICE(SignalPath, SignalPathSel, NameOf<TX_GetSignalPath>),
    CHOICE(DataCode, DataCodeSel, NameOf<TX_GetDataCode>),
    CHOICE(InputSpan, DataSpanSel, NameOf<TX_GetDataSpan>),
    CHOICE(DataRange, DataRangeSel, NameOf<TX_GetDataRange>),
    CHOICE(HandShake, HandShakeSel, NameOf<TX_GetHandShake>),
    CHOICE(ClockOutput, ClockOutputSel, NameOf<TX_GetClockOutput>),
    CHOICE(ClockSource, ClockSourceSel, ClockSourceOf),
    CHOICE(ClockSourceSignal, ClockSourceSignalSel, ClockSignalOf),
    CHOICE(TrigOutput, TrigOutputSel, NameOf<TX_GetTriggerOutput>),
    CHOICE(TrigMode, TrigModeSel, TrigModeOf),
    CHOICE(TrigSource, TrigSrcSel, TrigSourceOf),
    CHOICE(TrigSrcSignal, TrigSrcSignalSel, TrigSignalOf),
    CHOICE(GateSource, GateSrcSel, GateSourceOf),
    {"GateSrcLevel", &CAdcLogicalDevice::GateSrcLevel, &CAdcCaps::GateSrcLevelSel, GateLevelOf,
     true},
    CHOICE(BurstMode, BurstModeSel, BurstModeOf),
    CHOICE(FilterType, FilterTypeSel, FilterTypeOf),
};
#undef CHOICE

inline std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

inline double Number(const CCapsValue& value) {
    return value ? std::stod(value->m_value) : -1.0;
}

// A list of the core library in its array form: 1 and the ints, or the code and nothing.
inline std::vector<int> ListOf(int (*get)(int, ListStruct*), int handle) {
    ListStruct list{};
    list.form = 2;
    const int rc = get(handle, &list);
    if (rc != 1 || list.count < 0 || list.count > TX_LIST_MAX_INTS) return {rc};
    return std::vector<int>(list.values, list.values + list.count);
}

// The channels, gains and per-channel input configurations and offsets a test gives the
// analog input; the last channel is the device's highest one.
struct ChannelPlan {
    std::vector<int> channels;
    std::vector<const CCapsEntry*> gains; // empty on a board without gains
    std::vector<std::string> configs = {"DI", "PD", "SE"};
    std::vector<int> configCodes = {200, 210, 220};
    std::vector<std::string> offsets = {"UNI", "BIP", "UNI"};
    std::vector<int> offsetCodes = {1801, 1800, 1801};

    // The data-offset code a channel runs with: its own from the first entries, else the
    // first of the list.
    int OffsetOf(int channel) const {
        for (std::size_t i = 0; i < offsetCodes.size(); ++i)
            if (channels[i] == channel) return offsetCodes[i];
        return 1800;
    }
};

class UtilityBoardTest : public vcinit::InitTest {
  protected:
    UtilityBoardTest() {
        VornSimReset();
        VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    }
    ~UtilityBoardTest() override {
        TX_ReleaseEnvironment();
        VornSimReset();
        VornSimSetBoard(kSim, 0, -1, -1);
    }

    // The board of model from the utility's point of view, its devices read from board.ini.
    void OpenInUtility(const std::string& model, const std::string& iniFile = "board.ini") {
        const std::string capsName = model + ".cap";
        if (!std::filesystem::exists(dir().File(capsName)))
            Write(capsName, Read(SamplePath(capsName)));
        m_pSet = std::make_unique<CLogicalDeviceSet>();
        m_pBoard = MakeBoard(dir().File(capsName), "0", "0");
        m_pSet->LoadBoardDevices(m_pBoard.get(), iniFile);
        ASSERT_FALSE(m_pSet->m_adcDevices.empty());
    }
    CAdcLogicalDevice& Adc() { return *m_pSet->m_adcDevices.front(); }
    const CAdcCaps& AdcCaps() { return *Adc().m_pCaps; }

    // Loads an environment of one board of model whose board initialization file is iniFile.
    void LoadInCore(const std::string& model, const std::string& iniFile = "board.ini") {
        VornSimSetBoard(kSim, std::stoi(ValueOf(m_pBoard->GetCaps()->MfgProductId)), -1, -1);
        const std::string text = "[Environment]\nBoardIniFile=" + iniFile + "\nAutoLoad=NO\n" +
                                 "[Board0]\nBoardID=0\nBoardName=" + model +
                                 "\nBoardCapsFile=" + model +
                                 ".cap\nDeviceDrvPath=./\nDeviceSystemDrv=\\\\.\\vorndm32\n";
        ASSERT_EQ(TX_LoadEnvironment(Write("test.con", text).c_str()), 1);
    }

    // Puts a plan of entries channels into the analog input's working values: the highest
    // channel, the lowest, the lowest but two, then every channel from the lowest on, again
    // and again; the per-channel lists name the first three.
    ChannelPlan PlanChannels(int entries = 3) {
        ChannelPlan plan;
        const int last = std::stoi(Adc().MaxEndChan.committed);
        const int first = std::stoi(Adc().MinStartChan);
        plan.channels = {last, first, first + 2 <= last ? first + 2 : first};
        for (int i = 3; i < entries; ++i)
            plan.channels.push_back(first + (i - 3) % (last - first + 1));
        const CCapsList& gains = AdcCaps().GainSel;
        Adc().ChannelList.working.clear();
        Adc().GainList.working.clear();
        for (std::size_t i = 0; i < plan.channels.size(); ++i) {
            Adc().ChannelList.working.push_back(std::to_string(plan.channels[i]));
            if (gains.empty()) continue;
            plan.gains.push_back(gains[(i + 1) % gains.size()].get());
            Adc().GainList.working.push_back(plan.gains.back()->m_label);
        }
        const CStringList channelTexts(Adc().ChannelList.working.begin(),
                                       Adc().ChannelList.working.begin() + 3);
        Adc().ChannelInputConfigList.channels.working = channelTexts;
        Adc().ChannelInputConfigList.values.working = plan.configs;
        Adc().ChannelDataOffsetList.channels.working = channelTexts;
        Adc().ChannelDataOffsetList.values.working = plan.offsets;
        return plan;
    }

    // Commits, saves to iniFile and returns the file's text.
    std::string CommitAndSave(const std::string& iniFile = "board.ini") {
        m_pSet->CommitAll();
        EXPECT_EQ(m_pSet->SaveAll(iniFile), 1);
        vp::ProfileFlushCache();
        return Read(dir().File(iniFile));
    }

    std::unique_ptr<CBoardNode> m_pBoard;
    std::unique_ptr<CLogicalDeviceSet> m_pSet;
};

} // namespace ubt
