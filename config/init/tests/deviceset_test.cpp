// The logical-device set: loading the devices of the boards, finding their sections, Delete
// Board's removal and renumbering, the analog-input resources, the default channel range and
// the channel-list rules' step of the load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "vornplat/profile.h"

namespace {

using namespace vcfg;
using vcinit::MakeBoard;

// Adds one INI file path and a read-back helper to the shared fixture. Key() reads through the
// profile API rather than through the device set, so what a save wrote is checked independently of
// the loading code.
class DeviceSetTest : public vcinit::InitTest {
  protected:
    std::string ini() const { return dir().File("board.ini"); }
    // The default is empty, so a missing key and a key with an empty value look the same to the
    // caller.
    std::string Key(const std::string& section, const char* key) {
        return vp::ProfileGet(section.c_str(), key, "", ini().c_str());
    }
};

// Numbering goes by kind first (ADC, DAC, DIN, DOT, CTR) and by board within a kind. Each board
// brings two analog inputs and one device of the other four kinds, so two boards give 2 * 6 = 12
// sections.
TEST_F(DeviceSetTest, SectionsAreNumberedAcrossKindsAndBoards) {
    const std::string caps = RichCaps(vcinit::WithAdcs({"ADC0", "ADC1"}));
    auto b0 = MakeBoard(caps, "0", "0");
    auto b1 = MakeBoard(caps, "1", "1");
    CLogicalDeviceSet set;
    EXPECT_EQ(set.LoadBoardDevices(b0.get(), ini()), 1);
    EXPECT_EQ(set.LoadBoardDevices(b1.get(), ini()), 1);
    EXPECT_EQ(b0->GetDeviceSet(), &set);
    ASSERT_EQ(set.DeviceCount(), 12);
    ASSERT_EQ(set.m_adcDevices.size(), 4u);
    int n = 0;
    // The list holds both inputs of board 0 before those of board 1, so "device 2" names ADC0 of
    // board 1. Distinct names let the reload below show which section each device took.
    for (auto& d : set.m_adcDevices)
        d->LdsString.working = "device " + std::to_string(n++);
    set.m_ctrDevices[1]->LdsString.working = "last counter";
    // Sections are written from the committed values, so without this step the names set above as
    // working values would not reach the file.
    set.CommitAll();
    ASSERT_EQ(set.SaveAll(ini()), 1);

    // The row index is the section number: row 6, for example, says that LogicalDevice6 is DIN0 of
    // board 0.
    const char* expected[][2] = {{"ADC0", "0"}, {"ADC1", "0"}, {"ADC0", "1"}, {"ADC1", "1"},
                                 {"DAC0", "0"}, {"DAC0", "1"}, {"DIN0", "0"}, {"DIN0", "1"},
                                 {"DOT0", "0"}, {"DOT0", "1"}, {"CTR0", "0"}, {"CTR0", "1"}};
    EXPECT_EQ(vp::ProfileSectionNames(ini().c_str()).size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const std::string section = "LogicalDevice" + std::to_string(i);
        EXPECT_EQ(Key(section, "DeviceType"), expected[i][0]) << section;
        EXPECT_EQ(Key(section, "BoardID"), expected[i][1]) << section;
        EXPECT_EQ(Key(section, "BoardName"), "Rig100") << section;
    }

    // Loaded again, every device finds its own section.
    CLogicalDeviceSet again;
    again.LoadBoardDevices(b0.get(), ini());
    // The scan has to begin again for each board: board 0's counter stands in section 10, while
    // board 1's first analog input stands in section 2.
    again.LoadBoardDevices(b1.get(), ini());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again.m_adcDevices[std::size_t(i)]->LdsString.committed,
                  "device " + std::to_string(i));
    EXPECT_EQ(again.m_ctrDevices[1]->LdsString.working, "last counter");
    EXPECT_EQ(again.m_ctrDevices[0]->LdsString.working, "User defined name for this board");
}

// The scan for the device ADC0 of the board whose devices stand under BoardID 1.
TEST_F(DeviceSetTest, FindingADevicesSection) {
    const std::string caps = RichCaps();
    // A matching section placed after the one under test. If the scan accepts the first section,
    // its name comes back; if it passes over it, the result is "mine".
    const std::string mine = "[LogicalDevice1]\nDeviceType=ADC0\nBoardID=1\nLdsString=mine\n";
    // Device types match by exact case, while board numbers compare as numbers: 0x1 equals 1, and
    // the id "01" finds BoardID=1. A missing BoardID, -1 and 256 are accepted for board 1 as well,
    // but 0 and 257 are passed over. The scan ends at the first missing section number, so
    // LogicalDevice2 is not reached when LogicalDevice1 is absent. An empty id finds nothing.
    struct Case {
        std::string file;
        std::string iniId;
        // Null when no section is found; the device then keeps its default name.
        const char* name;
    } cases[] = {
        {"[LogicalDevice0]\nDeviceType=adc0\nBoardID=1\nLdsString=lower\n", "1", nullptr},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0x1\nLdsString=hex\n", "1", "hex"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=-1\nLdsString=neg\n" + mine, "1", "neg"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=256\nLdsString=big\n" + mine, "1", "big"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=257\nLdsString=bigger\n" + mine, "1", "mine"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nLdsString=no id\n" + mine, "1", "no id"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\nLdsString=other\n" + mine, "1", "mine"},
        {"[LogicalDevice0]\nDeviceType=DAC0\nBoardID=1\n[LogicalDevice2]\nDeviceType=ADC0\n"
         "BoardID=1\nLdsString=after a gap\n",
         "1", nullptr},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=1\nLdsString=mine\n", "01", "mine"},
        {"[LogicalDevice0]\nDeviceType=ADC0\nBoardID=1\nLdsString=mine\n", "", nullptr},
    };
    for (const Case& c : cases) {
        Write("board.ini", c.file);
        // The current number "5" differs from the id the sections are searched by, so a mix-up of
        // the two would show in both the name and BoardID.
        auto board = MakeBoard(caps, "5", c.iniId);
        CLogicalDeviceSet set;
        set.LoadBoardDevices(board.get(), ini());
        ASSERT_EQ(set.m_adcDevices.size(), 1u);
        const CAdcLogicalDevice& d = *set.m_adcDevices[0];
        EXPECT_EQ(d.LdsString.committed, c.name ? c.name : "User defined name for this board")
            << c.file;
        EXPECT_EQ(d.BoardID, "5"); // the board's current number, whatever the file said
        EXPECT_EQ(d.m_pBoard, board.get());
    }
}

TEST_F(DeviceSetTest, SectionsInTheOppositeOrderOfTheSubsections) {
    // ADC0 passes over section 0, which is of type ADC1, and takes section 1. ADC1 then starts at
    // section 2, which does not exist, so the name "second" is not picked up. Sections therefore
    // have to stand in the order of the subsections.
    Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC1\nBoardID=0\nLdsString=second\n"
                       "[LogicalDevice1]\nDeviceType=ADC0\nBoardID=0\nLdsString=first\n");
    auto board = MakeBoard(RichCaps(vcinit::WithAdcs({"ADC0", "ADC1"})), "0", "0");
    CLogicalDeviceSet set;
    set.LoadBoardDevices(board.get(), ini());
    ASSERT_EQ(set.m_adcDevices.size(), 2u);
    EXPECT_EQ(set.m_adcDevices[0]->LdsString.committed, "first");
    // Its scan starts where the first device's ended and runs past its own section.
    EXPECT_EQ(set.m_adcDevices[1]->LdsString.committed, "User defined name for this board");
}

TEST_F(DeviceSetTest, BoardsWithoutCapabilitiesHaveNoDevices) {
    // A node without capabilities still loads with success and is still linked to the set. Only
    // the null board at the end counts as a failure.
    CBoardNode board;
    board.SetBoardID("0");
    CLogicalDeviceSet set;
    EXPECT_EQ(set.LoadBoardDevices(&board, ini()), 1);
    EXPECT_EQ(board.GetDeviceSet(), &set);
    EXPECT_EQ(set.DeviceCount(), 0);
    EXPECT_EQ(set.LoadBoardDevices(nullptr, ini()), 0);
}

TEST_F(DeviceSetTest, DeleteBoardRemovesItsDevicesAndRenumbersTheHigherOnes) {
    const std::string caps = RichCaps();
    // Keeps the nodes alive to the end of the test, so that a device's m_pBoard can be compared
    // with the node it was loaded from.
    std::vector<std::unique_ptr<CBoardNode>> boards;
    CLogicalDeviceSet set;
    for (const char* id : {"0", "1", "2"}) {
        boards.push_back(MakeBoard(caps, id, id));
        set.LoadBoardDevices(boards.back().get(), ini());
    }
    ASSERT_EQ(set.DeviceCount(), 15);
    // Takes out the five devices of board 1 and lowers the higher number, so the devices of board
    // 2 now carry BoardID 1.
    EXPECT_EQ(set.RemoveBoardDevices("1"), 1);
    EXPECT_EQ(set.DeviceCount(), 10);
    // Generic because the lists hold different device types. The numbers come back in list order,
    // so the comparisons also show that the remaining devices kept their order.
    auto ids = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& d : list)
            out.push_back(d->BoardID);
        return out;
    };
    const std::vector<std::string> expected = {"0", "1"};
    EXPECT_EQ(ids(set.m_adcDevices), expected);
    EXPECT_EQ(ids(set.m_dacDevices), expected);
    EXPECT_EQ(ids(set.m_dinDevices), expected);
    EXPECT_EQ(ids(set.m_dotDevices), expected);
    EXPECT_EQ(ids(set.m_ctrDevices), expected);
    // The former board 2 keeps its own devices.
    EXPECT_EQ(set.m_adcDevices[1]->m_pBoard, boards[2].get());
    // A number that no device carries is no error: the call succeeds and changes nothing.
    EXPECT_EQ(set.RemoveBoardDevices("7"), 1);
    EXPECT_EQ(set.DeviceCount(), 10);
    EXPECT_EQ(set.RemoveAllDevices(), 1);
    EXPECT_EQ(set.DeviceCount(), 0);
}

// Saving and dropping the devices never reaches for their board nodes.
TEST_F(DeviceSetTest, DevicesOutliveTheirBoardNodes) {
    // Declared outside the inner block so that the board node is destroyed first. From then on the
    // devices' m_pBoard must not be followed, and the BoardName saved below has to come from the
    // device itself.
    CLogicalDeviceSet set;
    {
        auto board = MakeBoard(RichCaps(), "0", "0");
        set.LoadBoardDevices(board.get(), ini());
    }
    EXPECT_EQ(set.SaveAll(ini()), 1);
    EXPECT_EQ(Key("LogicalDevice0", "BoardName"), "Rig100");
    EXPECT_EQ(set.RemoveAllDevices(), 1);
}

TEST_F(DeviceSetTest, ResourcesOfTheFirstAnalogInputOfABoard) {
    const std::string caps = RichCaps(vcinit::WithAdcs({"ADC0", "ADC1"}));
    auto b0 = MakeBoard(caps, "0", "0");
    auto b1 = MakeBoard(caps, "1", "1");
    CLogicalDeviceSet set;
    set.LoadBoardDevices(b0.get(), ini());
    set.LoadBoardDevices(b1.get(), ini());
    // Index 2 is ADC0 of board 1, the input whose resources are reported. Index 3 is ADC1 of the
    // same board; its committed IRQ11 is there to show that a second input is ignored.
    set.m_adcDevices[2]->DmaChannel.working = "DMA6";
    set.m_adcDevices[3]->InterruptLevel.committed = "IRQ11";
    std::string dma = "n/a", irq = "n/a";
    EXPECT_EQ(set.GetAdcResources("1", &dma, &irq), 1);
    EXPECT_EQ(dma, "DMA5"); // committed values only
    EXPECT_EQ(irq, "IRQ10");
    set.CommitAll();
    EXPECT_EQ(set.GetAdcResources("1", &dma, &irq), 1);
    EXPECT_EQ(dma, "DMA6");
    // Reset so that the next call, for a board without analog inputs, can be seen to leave the
    // outputs untouched.
    dma = irq = "n/a";
    EXPECT_EQ(set.GetAdcResources("2", &dma, &irq), 0);
    EXPECT_EQ(dma, "n/a");
    // Either output may be null when the caller does not want that value.
    EXPECT_EQ(set.GetAdcResources("1", nullptr, nullptr), 1);
}

TEST_F(DeviceSetTest, DefaultChannelRangeByProductCode) {
    // Many rows halve the channel count for differential inputs: 15 is 16 channels, which become
    // 8, so the last one is 7. Others keep the same end or, like tb7500_tc with 29 and 22, follow
    // no halving, so the differential end cannot be computed from the single-ended one. Code 208
    // also depends on the slot count: 8 with no slots, 15 with two.
    struct Case {
        const char* productId;
        CStringList panels;
        int slots;
        const char* single;       // MaxEndChan; null: the range stays as it was
        const char* differential; // the same with InputConfig DIFFERENTIAL
    } cases[] = {
        {"1", {"TB7500_16"}, 1, "15", "7"},
        {"3", {"tb7500_tc"}, 1, "29", "22"},
        {"8", {"TB7500_64", "TB7500_16"}, 2, "63", "31"},
        {"2", {"OTHER"}, 1, nullptr, nullptr},
        {"2", {}, 0, nullptr, nullptr},
        {"16", {"NONE"}, 1, "15", "7"},
        {"33", {"K6031HLEX"}, 1, "31", "31"},
        {"17", {}, 0, "15", "7"},
        {"48", {}, 0, "15", "7"},
        {"0x90", {}, 0, "15", "7"},
        {"80", {}, 0, "7", "7"},
        {"192", {}, 0, "7", "7"},
        {"208", {}, 0, "8", "8"},
        {"208", {}, 2, "15", "15"},
        {"224", {}, 1, "7", "7"},
        {"512", {}, 2, "63", "31"},
        {"528", {}, 0, "15", "15"},
        {"999", {}, 0, nullptr, nullptr},
    };
    CLogicalDeviceSet set;
    for (const Case& c : cases) {
        auto board = MakeBoard(RichCaps(vcinit::WithProduct(c.productId), "code.cap"), "0", "0");
        for (bool differential : {false, true}) {
            // Built straight from the capabilities rather than loaded, so the function under test
            // is the only thing that sets the range here.
            CAdcLogicalDevice d(board->GetCaps()->m_adc[0].get());
            // Marker values that no row expects: "5" and "99" show whether the range was touched,
            // and "x" shows whether the working value was brought into line.
            d.MinStartChan = "5";
            d.MaxEndChan.committed = "99";
            d.MaxEndChan.working = "x";
            d.ExpansionPanel.committed = c.panels;
            d.m_nPanelSlots = c.slots;
            // Written in lower case on purpose: the input configuration has to be recognised
            // whatever its case.
            d.InputConfig.committed = differential ? "differential" : "SINGLE_ENDED";
            EXPECT_EQ(set.SetDefaultAdcChannelRange(board.get(), d.m_pCaps, &d), 1);
            const char* expected = differential ? c.differential : c.single;
            EXPECT_EQ(d.MaxEndChan.committed, expected ? expected : "99")
                << c.productId << " " << differential;
            // Both ends move together: the start becomes 0 exactly where a last channel is
            // expected, and otherwise neither changes.
            EXPECT_EQ(d.MinStartChan, expected ? "0" : "5") << c.productId;
            // Holds for unknown codes too: with 999 the committed "99" stays, yet the working "x"
            // is replaced by it.
            EXPECT_EQ(d.MaxEndChan.working, d.MaxEndChan.committed);
        }
    }
    // The connector boards: the first channel is 0, the last one the panels' business.
    for (const char* code : {"7201", "0x1C20"}) {
        // Product codes may be decimal or hexadecimal; 0x1C20 is 7200.
        auto board = MakeBoard(RichCaps(vcinit::WithProduct(code), "code.cap"), "0", "0");
        CAdcLogicalDevice d(board->GetCaps()->m_adc[0].get());
        d.MinStartChan = "5";
        d.MaxEndChan.committed = "99";
        set.SetDefaultAdcChannelRange(board.get(), d.m_pCaps, &d);
        EXPECT_EQ(d.MinStartChan, "0");
        EXPECT_EQ(d.MaxEndChan.working, "99");
    }
    EXPECT_EQ(set.SetDefaultAdcChannelRange(nullptr, nullptr, nullptr), 0);
}

// What the channel-list rules' step sees and what of its work becomes committed at once.
struct StepLog {
    int calls = 0;
    // Overwritten by each call, so after a load it holds what the last analog input showed.
    std::string maxEndChanSeen;
    int productCode = 0;
};
// Global because a load step is a plain function pointer that receives only the device. A test has
// to reset it before loading.
StepLog gStepLog;

// Logs the incoming values before overwriting them, then changes working values only. Whatever
// turns up as committed after the load was therefore committed by the load itself.
int RecordingStep(CAdcLogicalDevice& d) {
    ++gStepLog.calls;
    gStepLog.maxEndChanSeen = d.MaxEndChan.working;
    gStepLog.productCode = d.m_nProductCode;
    d.MaxEndChan.working = "42";
    d.InputConfig.working = "DIFFERENTIAL";
    d.DataOffset.working = "UNIPOLAR";
    d.ChannelInputConfigList.channels.working = {"0"};
    d.ChannelInputConfigList.values.working = {"DI"};
    d.TcList.channels.working = {"3"};
    d.TcList.values.working = {"K"};
    d.ChannelList.working = {"9"};
    d.PanelChannelList.working = {"16"};
    d.ExpansionPanel.working = {"TB16"};
    return 1;
}

TEST_F(DeviceSetTest, TheChannelListRulesStepOfTheLoad) {
    // Only ADC0 has a section. Its 12 differs from the 15 of ADC1, which tells the two devices
    // apart in the log.
    Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\nMaxEndChan=12\n");
    vcinit::RigOptions rig = vcinit::WithAdcs({"ADC0", "ADC1"});
    // 0x1C21 is 7201, the number the step is expected to see in m_nProductCode.
    rig.productId = "0x1C21";
    const std::string caps = RichCaps(rig);
    auto board = MakeBoard(caps, "0", "0");
    gStepLog = {};
    {
        // Has to stand before the load, because the step runs inside LoadBoardDevices. It applies
        // for this block only.
        vcinit::ScopedLoadStep step(&RecordingStep);
        CLogicalDeviceSet set;
        set.LoadBoardDevices(board.get(), ini());
        EXPECT_EQ(gStepLog.calls, 2);             // analog inputs only
        EXPECT_EQ(gStepLog.maxEndChanSeen, "15"); // ADC1: the range was set before the step
        EXPECT_EQ(gStepLog.productCode, 7201);
        // This is ADC0, so the 12 read from the file has given way to the step's 42 without any
        // call to CommitAll.
        const CAdcLogicalDevice& d = *set.m_adcDevices[0];
        EXPECT_EQ(d.MaxEndChan.committed, "42");
        EXPECT_EQ(d.InputConfig.committed, "DIFFERENTIAL");
        EXPECT_EQ(d.DataOffset.committed, "UNIPOLAR");
        EXPECT_EQ(d.ChannelInputConfigList.values.committed, CStringList{"DI"});
        EXPECT_EQ(d.TcList.channels.committed, CStringList{"3"});
        // The channel list and the panels stay as read until the next commit.
        EXPECT_EQ(d.ChannelList.committed, CStringList{"0"});
        EXPECT_TRUE(d.PanelChannelList.committed.empty());
        EXPECT_EQ(d.ExpansionPanel.committed, CStringList{"TB8"});
        EXPECT_EQ(d.ChannelList.working, CStringList{"9"});
    }
    // Without a step, and with the rules as they stand: the device is as read.
    for (AdcLoadStep step : {AdcLoadStep(nullptr), &ApplyChannelListRules}) {
        // Covers a null step, which the load has to skip, and the regular rules, which leave this
        // device as it was read.
        vcinit::ScopedLoadStep scoped(step);
        CLogicalDeviceSet set;
        set.LoadBoardDevices(board.get(), ini());
        const CAdcLogicalDevice& d = *set.m_adcDevices[0];
        EXPECT_EQ(d.MaxEndChan.committed, "12");
        EXPECT_EQ(d.MaxEndChan.working, "12");
        EXPECT_EQ(d.InputConfig.committed, "SINGLE_ENDED");
    }
    // With the scopes closed, the regular rules are the installed step again, so later tests do
    // not inherit the recording one.
    EXPECT_EQ(GetAdcLoadStep(), &ApplyChannelListRules);
}

} // namespace
