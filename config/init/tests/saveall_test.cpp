// Saving the board initialization file: the sample board's defaults as written, the backup,
// failures, the samples' file read and written again, and the save command's message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../../shell/tests/shelltestutil.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "mainframemodel.hpp"
#include "resources.hpp"

namespace {

using namespace vcfg;
using vcinit::MakeBoard;
using vcinit::SamplePath;

constexpr const char* kUserName = "LdsString=User defined name for this board\n";

std::string Head(int n, const std::string& type) {
    return "[LogicalDevice" + std::to_string(n) + "]\nBoardName=Doz7201OD\nBoardID=0\n" +
           "DeviceType=" + type + "\n" + kUserName;
}

// What the sample board's devices write when the board initialization file has none of them:
// among them the smallest buffer size the board takes (256), as a default of 10 lies below it.
std::string SampleDefaults() {
    std::string text =
        Head(0, "ADC0") +
        "MinStartChan=0\nMaxEndChan=127\nChannelList0=0(1)\nDataTransferMethod=DMA\n"
        "CycleMode=SINGLE_CYCLE\nClockOutput=DISABLED\nClockSource=INTERNAL_PACER\n"
        "ClockingRateUnits=HERTZ\nClockingRate=100\nBurstMode=DISABLED\nBurstLength=1\n"
        "BurstClkRate=16\nBurstRateUnits=TICS\nTrigOutput=DISABLED\nTrigMode=NONE\n"
        "TrigSource=NONE\nTrigSrcSignal=RISING_EDGE\nTrigRate=0\nTrigRateUnits=HERTZ\n"
        "PostSampleCounts=1\nGateSource=NONE\nGateSrcLevel=ACTIVE_HIGH\n"
        "ErrOnReinitRunning=YES\nErrorLogging=NO\nErrOnBuffOverrun=YES\n"
        "ErrOnTriggerOverrun=YES\nErrOnReleaseRunning=YES\nNumOfBuffers=1\nBufferSize=256\n"
        "AutoInitBuffers=YES\nPackedData=NO\nBufferNotificationMethod=POST_MESSAGE\n";
    text += "\n" + Head(1, "DAC0") +
            "MinStartChan=-1\nMaxEndChan=-1\nChannelList0=-1\nDataTransferMethod=DMA\n"
            "CycleMode=SINGLE_CYCLE\nClockOutput=DISABLED\nClockSource=INTERNAL_PACER\n"
            "ClockingRateUnits=HERTZ\nClockingRate=100\nTrigOutput=DISABLED\nTrigMode=NONE\n"
            "TrigSource=NONE\nTrigSrcSignal=RISING_EDGE\nTrigRate=0\nTrigRateUnits=HERTZ\n"
            "GateSource=NONE\nGateSrcLevel=ACTIVE_HIGH\nDataOffset=BIPOLAR\n"
            "ErrOnReinitRunning=YES\nErrorLogging=NO\nErrOnBuffOverrun=YES\n"
            "ErrOnTriggerOverrun=YES\nErrOnReleaseRunning=YES\nNumOfBuffers=1\nBufferSize=256\n"
            "AutoInitBuffers=YES\nBufferNotificationMethod=POST_MESSAGE\n";
    text += "\n" + Head(2, "DAC1") +
            "MinStartChan=-1\nMaxEndChan=-1\nChannelList0=-1\nDataTransferMethod=DMA\n"
            "CycleMode=SINGLE_CYCLE\nClockSource=INTERNAL_PACER\nClockingRateUnits=HERTZ\n"
            "ClockingRate=100\nDataOffset=BIPOLAR\nErrOnReinitRunning=YES\nErrorLogging=NO\n"
            "ErrOnBuffOverrun=YES\nErrOnReleaseRunning=YES\nNumOfBuffers=1\nBufferSize=256\n"
            "AutoInitBuffers=YES\nBufferNotificationMethod=POST_MESSAGE\n";
    int n = 3;
    for (const char* kind : {"DIN", "DOT"})
        for (int port = 0; port < 4; ++port)
            text += "\n" + Head(n++, kind + std::to_string(port)) +
                    "MinStartChan=-1\nMaxEndChan=-1\nChannelList0=-1\n"
                    "DataTransferMethod=SINGLE_POINT\nCycleMode=SINGLE_CYCLE\nPortMask=0\n";
    for (int counter = 0; counter < 4; ++counter) {
        text += "\n" + Head(n++, "CTR" + std::to_string(counter)) +
                "DataTransferMethod=SINGLE_POINT\nCycleMode=SINGLE_CYCLE\n";
        if (counter < 2) text += "CounterMode=NON_ACCUMULATING\nCounterRateUnits=HERTZ\n";
    }
    return text;
}

class SaveAllTest : public vcinit::InitTest {
  protected:
    std::string ini() const { return dir().File("board.ini"); }
    // The sample board's devices, loaded from file.
    void LoadSample(CLogicalDeviceSet& set, const std::string& file) {
        m_pBoard = MakeBoard(SamplePath("Doz7201OD.cap"), "0", "0");
        set.LoadBoardDevices(m_pBoard.get(), file);
    }
    std::unique_ptr<CBoardNode> m_pBoard;
};

TEST_F(SaveAllTest, TheSampleBoardsDefaultsAsWritten) {
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    ASSERT_EQ(set.DeviceCount(), 15);
    EXPECT_EQ(set.SaveAll(ini()), 1);
    EXPECT_EQ(Read(ini()), SampleDefaults());
    EXPECT_FALSE(std::filesystem::exists(ini() + ".bak"));
}

TEST_F(SaveAllTest, EachSaveKeepsThePreviousFileAsBackup) {
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    ASSERT_EQ(set.SaveAll(ini()), 1);
    const std::string first = Read(ini());
    set.m_adcDevices[0]->LdsString.working = "second";
    set.CommitAll();
    ASSERT_EQ(set.SaveAll(ini()), 1);
    EXPECT_EQ(Read(ini() + ".bak"), first);
    const std::string second = Read(ini());
    EXPECT_NE(second.find("LdsString=second\n"), std::string::npos);
    set.m_adcDevices[0]->LdsString.working = "third";
    ASSERT_EQ(set.SaveAll(ini()), 1); // not committed: the saved text stays the same
    EXPECT_EQ(Read(ini()), second);
    EXPECT_EQ(Read(ini() + ".bak"), second);

    // A bare name is a file of the Windows directory.
    ASSERT_EQ(set.SaveAll("bare.ini"), 1);
    EXPECT_EQ(Read(dir().File("bare.ini")), second);
}

TEST_F(SaveAllTest, NothingIsTouchedWithoutAName) {
    Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\n");
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    EXPECT_EQ(set.SaveAll(""), 0);
    EXPECT_EQ(Read(ini()), "[LogicalDevice0]\nDeviceType=ADC0\n");
    EXPECT_FALSE(std::filesystem::exists(ini() + ".bak"));
}

// A previous file that cannot be read (so its devices came back as defaults) still becomes the
// backup: replacing it without one would lose every setting it held.
TEST_F(SaveAllTest, AnUnreadablePreviousFileBecomesTheBackup) {
    const std::string old = Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nLdsString=x\n");
    std::filesystem::permissions(old, std::filesystem::perms::none);
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    if (::access(old.c_str(), R_OK) != 0) { // (a privileged user reads anyway)
        EXPECT_EQ(set.m_adcDevices[0]->LdsString.committed, "User defined name for this board");
        ASSERT_EQ(set.SaveAll(ini()), 1);
        EXPECT_TRUE(std::filesystem::exists(ini() + ".bak"));
        std::filesystem::permissions(ini() + ".bak", std::filesystem::perms::owner_read);
        EXPECT_EQ(Read(ini() + ".bak"), "[LogicalDevice0]\nDeviceType=ADC0\nLdsString=x\n");
    }
}

TEST_F(SaveAllTest, AFileThatCannotBeWrittenLeavesThePreviousOneInPlace) {
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    EXPECT_EQ(set.SaveAll(dir().File("missing/board.ini")), -1);
    EXPECT_FALSE(std::filesystem::exists(dir().File("missing")));

    // A read-only folder: the old file stays, no backup is made.
    const std::string folder = dir().File("locked");
    std::filesystem::create_directory(folder);
    const std::string locked = Write("locked/board.ini", "[LogicalDevice0]\nDeviceType=X\n");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    if (::access(folder.c_str(), W_OK) != 0) { // (a privileged user writes anyway)
        EXPECT_EQ(set.SaveAll(locked), -1);
        EXPECT_EQ(Read(locked), "[LogicalDevice0]\nDeviceType=X\n");
        EXPECT_FALSE(std::filesystem::exists(locked + ".bak"));
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

// When the previous file cannot become the backup, the new file still replaces it whole: no
// key of the previous file survives, not even in the section the new file writes first (here
// one of a board the configuration does not have, so that every device keeps its defaults).
TEST_F(SaveAllTest, NoKeyOfThePreviousFileSurvives) {
    Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=3\nStaleKey=1\n"
                       "[LogicalDevice40]\nDeviceType=ADC9\n");
    std::filesystem::create_directory(ini() + ".bak");
    CLogicalDeviceSet set;
    LoadSample(set, ini());
    EXPECT_EQ(set.SaveAll(ini()), 1);
    EXPECT_EQ(Read(ini()), SampleDefaults());
    EXPECT_TRUE(std::filesystem::is_directory(ini() + ".bak"));
}

// The samples' file, read and written by the utility, keeps every setting it holds.
TEST_F(SaveAllTest, TheSamplesFileReadsAndWritesBack) {
    const std::string sample = Write("Vorn-Kit.ini", Read(SamplePath("Vorn-Kit.ini")));
    CLogicalDeviceSet set;
    LoadSample(set, sample);
    ASSERT_EQ(set.SaveAll(ini()), 1);
    const std::string first = Read(ini());
    for (const char* line :
         {"[LogicalDevice0]\nBoardName=Doz7201OD\nBoardID=0\nDeviceType=ADC0\n"
          "LdsString=Analog input\nMinStartChan=0\nMaxEndChan=127\n"
          "ChannelList0=0(1),1(1),2(1),3(1),4(2),5(2),6(4),7(8)\n"
          "ChannelInputConfigList0=0(se),1(se),2(se),3(se),4(se),5(se),6(se),7(se)\n"
          "ChannelDataOffsetList0=0(bip),1(bip),2(bip),3(bip),4(bip),5(bip),6(bip),7(bip)\n"
          "DataTransferMethod=DMA\nCycleMode=CONTINUOUS_CYCLE\n",
          "BurstClkRate=250000\nBurstRateUnits=HERTZ\n", "ErrOnReleaseRunning=NO\nNumOfBuffers=8\n",
          "LdsString=Analog output 0\n"}) {
        EXPECT_NE(first.find(line), std::string::npos) << line;
    }

    CLogicalDeviceSet again;
    LoadSample(again, ini());
    ASSERT_EQ(again.SaveAll(dir().File("again.ini")), 1);
    EXPECT_EQ(Read(dir().File("again.ini")), first);
}

class SaveCommandTest : public vcfgtest::ShellTest {};

// A board initialization file that cannot be written is said so, and the settings stay unsaved.
TEST_F(SaveCommandTest, AFailedWriteOfTheInitializationFileKeepsTheSettingsUnsaved) {
    std::string caps = Caps("abc.cap");
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(Con("rig.con", vcfgtest::BoardSection(0, "0", caps),
                                          dir().File("missing/board.ini"))),
              1);
    frame.LoadAllDevices();
    frame.m_bInitSettingsModified = 1;
    EXPECT_FALSE(frame.Save());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{FormatMessage(
                                   kMsgIniWriteFailed, {dir().File("missing/board.ini")})});
    EXPECT_EQ(frame.m_bInitSettingsModified, 1);

    frame.m_environment.SetBoardIniFile(dir().File("board.ini"));
    prompts.Clear();
    EXPECT_TRUE(frame.Save());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(frame.m_bInitSettingsModified, 0);
    EXPECT_NE(Read(dir().File("board.ini")).find("DeviceType=DAC0"), std::string::npos);
}

} // namespace
