// The board initialization files the utility writes, loaded by the core library: every logical
// device of the board allocates, and each finds its own section.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "tlxcore.h"

namespace {

using namespace vcfg;
using vcinit::DeviceNames;
using vcinit::kSampleModels;
using vcinit::MakeBoard;
using vcinit::SamplePath;

class BoardIniInCoreTest : public vcinit::InitTest {
  protected:
    void TearDown() override { TX_ReleaseEnvironment(); }

    // An environment of the boards (all on the capabilities file capsName of the Windows
    // directory) whose board initialization file is board.ini there; loaded into the core.
    void LoadEnvironment(const std::string& capsName, const std::string& model, int boards) {
        std::string text = "[Environment]\nEnvString=Written by the utility\n"
                           "BoardIniFile=board.ini\nAutoLoad=NO\n";
        for (int i = 0; i < boards; ++i) {
            const std::string id = std::to_string(i);
            text += "[Board" + id + "]\nBoardID=" + id + "\nBoardString=board " + id +
                    "\nBoardName=" + model + "\nBoardCapsFile=" + capsName +
                    "\nDeviceDrvPath=./\nDeviceSystemDrv=\\\\.\\vorndm32\n";
        }
        ASSERT_EQ(TX_LoadEnvironment(Write("test.con", text).c_str()), 1);
    }

    // Allocates name on board and returns its user string ("" when the allocation failed).
    std::string AllocatedName(const std::string& name, int board) {
        int handle = TX_AllocateDevice(name.c_str(), board);
        EXPECT_GE(handle, 0) << name << " on board " << board;
        if (handle < 0) return std::string();
        char text[80] = {};
        EXPECT_EQ(TX_GetLdsString(handle, text, sizeof text), 1);
        return text;
    }
};

// The defaults written for every sample board load in the core without an error.
TEST_F(BoardIniInCoreTest, DefaultsOfEverySampleBoardLoad) {
    for (const char* model : kSampleModels) {
        SCOPED_TRACE(model);
        const std::string capsName = std::string(model) + ".cap";
        Write(capsName, Read(SamplePath(capsName)));
        std::filesystem::remove(dir().File("board.ini"));
        auto board = MakeBoard(dir().File(capsName), "0", "0");
        CLogicalDeviceSet set;
        set.LoadBoardDevices(board.get(), "board.ini");
        ASSERT_GT(set.DeviceCount(), 0);
        ASSERT_EQ(set.SaveAll("board.ini"), 1);

        LoadEnvironment(capsName, model, 1);
        for (const std::string& name : DeviceNames(*board))
            EXPECT_EQ(AllocatedName(name, 0), "User defined name for this board") << name;
        TX_ReleaseEnvironment();
    }
}

// Every setting offered, two boards, each device with its own name: each device of each board
// finds its own section.
TEST_F(BoardIniInCoreTest, EveryDeviceOfEveryBoardFindsItsSection) {
    RichCaps(vcinit::WithAdcs({"ADC0", "ADC1"}), "rig.cap");
    std::vector<std::unique_ptr<CBoardNode>> boards;
    CLogicalDeviceSet set;
    for (const char* id : {"0", "1"}) {
        boards.push_back(MakeBoard(dir().File("rig.cap"), id, id));
        set.LoadBoardDevices(boards.back().get(), "board.ini");
    }
    auto name = [](const auto& d) { return d->DeviceType + " of board " + d->BoardID; };
    for (auto& d : set.m_adcDevices) {
        d->LdsString.working = name(d);
        d->ChannelList.working = {"0", "3", "15"};
        d->GainList.working = {"1", "10", "2"};
        d->ExpansionPanel.working = {"TB16", "TB8"};
        d->PanelChannelList.working = {"0", "1"};
        d->PanelGainList.working = {"1", "2"};
        d->InputConfig.working = "DIFFERENTIAL";
        d->ClockingRate.working = "2500.5";
    }
    for (auto& d : set.m_dacDevices)
        d->LdsString.working = name(d);
    for (auto& d : set.m_dinDevices)
        d->LdsString.working = name(d);
    for (auto& d : set.m_dotDevices)
        d->LdsString.working = name(d);
    for (auto& d : set.m_ctrDevices)
        d->LdsString.working = name(d);
    set.CommitAll();
    ASSERT_EQ(set.SaveAll("board.ini"), 1);

    LoadEnvironment("rig.cap", "Rig100", 2);
    for (int board = 0; board < 2; ++board)
        for (const std::string& device : DeviceNames(*boards[std::size_t(board)]))
            EXPECT_EQ(AllocatedName(device, board), device + " of board " + std::to_string(board));
}

// The samples' file, read and written again by the utility, loads as the original does.
TEST_F(BoardIniInCoreTest, TheSamplesFileWrittenAgainLoads) {
    Write("Doz7201OD.cap", Read(SamplePath("Doz7201OD.cap")));
    const std::string sample = Write("Vorn-Kit.ini", Read(SamplePath("Vorn-Kit.ini")));
    auto board = MakeBoard(dir().File("Doz7201OD.cap"), "0", "0");
    CLogicalDeviceSet set;
    set.LoadBoardDevices(board.get(), sample);
    ASSERT_EQ(set.SaveAll("board.ini"), 1);

    LoadEnvironment("Doz7201OD.cap", "Doz7201OD", 1);
    EXPECT_EQ(AllocatedName("ADC0", 0), "Analog input");
    EXPECT_EQ(TX_GetNumOfBuffers(0), 8);
    EXPECT_EQ(TX_GetBufferSize(0), 1024);
    EXPECT_EQ(AllocatedName("DAC0", 0), "Analog output 0");
    for (const std::string& name : DeviceNames(*board)) {
        if (name != "ADC0" && name != "DAC0") {
            EXPECT_NE(AllocatedName(name, 0), "") << name;
        }
    }
}

} // namespace
