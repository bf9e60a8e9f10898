// Loading an environment file into the main frame's model: board numbering, dropped boards,
// the registered-driver pairs and the frame's path, title and folder.
#include <gtest/gtest.h>

#include "mainframemodel.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;

// Loads small environment files into a CMainFrameModel and checks what the load leaves there: the
// boards and their numbers, the registered-driver pairs and the frame's path, title and loaded
// flag. The inputs are mostly written by Con and Caps into the fixture's folder, so capabilities
// files must exist before the load that names them. Where numbering or stored names matter, a Save
// follows and the file is read again, because the load corrects only the model and the file keeps
// its old text until it is saved. Questions and messages are collected in the fixture's prompts.
class LoadConfigTest : public vcfgtest::ShellTest {};

// Sections 0, 1 and 3 are present. Section 2 has no BoardID, which ends the reading, so [Board3]
// is never reached although it is complete.
TEST_F(LoadConfigTest, ReadsBoardsUpToTheFirstSectionWithoutBoardID) {
    std::string caps = Caps("abc.cap");
    std::string con = Con("rig.con", BoardSection(0, "0", caps) + BoardSection(1, "1", caps) +
                                         BoardSection(3, "3", caps));
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1);
    ASSERT_EQ(frame.m_boards.size(), 2u);
    EXPECT_EQ(frame.m_strConfigPath, con);
    EXPECT_EQ(frame.m_strConfigTitle, "rig.con");
    EXPECT_EQ(frame.m_strConfigFolder, dir().path());
    EXPECT_EQ(frame.m_bConfigLoaded, 1);
    EXPECT_EQ(frame.m_environment.GetEnvString(), "Test rig");
    // Sections 0 and 1 gave boards and section 2 ended the loop, yet the counter stands at 3: it
    // has already moved past the section that failed, so it is not the number of boards.
    EXPECT_EQ(frame.m_nNextBoardSection, 3);
    // Ignoring the unreachable section does not count as a change; the user is not asked to save
    // it away.
    EXPECT_FALSE(frame.IsModified());

    // [Board3] is gone with the next save.
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Read(con).find("[Board3]"), std::string::npos);
    EXPECT_NE(Read(con).find("[Board1]"), std::string::npos);
}

// The capabilities file of section 1 does not exist, so that board is dropped and the board of
// section 2 moves to position 1. Its content stays its own; only its number and what is built from
// the number change.
TEST_F(LoadConfigTest, DroppedBoardRenumbersTheBoardsBehindIt) {
    std::string caps = Caps("abc.cap");
    std::string con =
        Con("rig.con", BoardSection(0, "0", caps) + BoardSection(1, "1", dir().File("gone.cap")) +
                           BoardSection(2, "2", caps));
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1); // the locate prompt is answered No
    ASSERT_EQ(frame.m_boards.size(), 2u);
    const vcfg::CBoardNode& second = *frame.m_boards[1];
    EXPECT_EQ(second.GetBoardID(), "1");
    EXPECT_EQ(second.GetSectionName(), "Board1");
    EXPECT_EQ(second.GetBoardString(), "Board of section 2");
    // Built from the device name and the new number: abcDevice plus 1, not the 2 of its section.
    EXPECT_EQ(second.GetDeviceSystemDrvText(), "DeviceSystemDrv = abcDevice1");
    EXPECT_EQ(second.IsChanged(), 0);
    EXPECT_EQ(second.GetIniBoardID(), "2"); // where its devices stand
    // The dropped board leaves no pair behind: three sections, two boards, two pairs.
    ASSERT_EQ(frame.m_registeredDrivers.size(), 2u);
    EXPECT_EQ(frame.m_registeredDrivers[1].m_strDriver, "abc.sys");
    EXPECT_EQ(frame.m_registeredDrivers[1].m_strBoardID, "1");       // its number now
    EXPECT_EQ(frame.m_registeredDrivers[1].m_strStoredBoardID, "2"); // its device key's

    ASSERT_TRUE(frame.Save());
    std::string text = Read(con);
    EXPECT_NE(text.find("[Board1]\nBoardID=1\nBoardString=Board of section 2"), std::string::npos);
    // If the old section stayed, the next load would read sections 0, 1 and 2 and show the same
    // board twice.
    EXPECT_EQ(text.find("[Board2]"), std::string::npos);
}

// A BoardID in the file keeps the reading going, but its value does not number the board: 7 in
// section 0 becomes 0.
TEST_F(LoadConfigTest, StoredBoardIDIsReplacedByThePosition) {
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(Con("rig.con", BoardSection(0, "7", Caps("abc.cap")))), 1);
    EXPECT_EQ(frame.m_boards[0]->GetBoardID(), "0");
    EXPECT_EQ(frame.m_boards[0]->GetBoardIDText(), "BoardID = 0");
    EXPECT_EQ(frame.m_boards[0]->IsChanged(), 0);
}

// The section's own BoardName and DeviceSystemDrv lose against the capabilities file already at
// load time, and the save then writes the replaced values: Abc100 for Mine, abcDevice0 for
// mine.sys.
TEST_F(LoadConfigTest, CapabilitiesFileReplacesHandEditedNameAndDriver) {
    std::string con = Con("rig.con", BoardSection(0, "0", Caps("abc.cap"),
                                                  "BoardName=Mine\nDeviceSystemDrv=mine.sys\n"
                                                  "DeviceDrvPath=/x/\nIoBaseAddr=0x300\n"));
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1);
    EXPECT_EQ(frame.m_boards[0]->GetBoardName(), "Abc100");
    ASSERT_TRUE(frame.Save());
    EXPECT_NE(Read(con).find("BoardName=Abc100\n"), std::string::npos);
    EXPECT_NE(Read(con).find("DeviceSystemDrv=abcDevice0\n"), std::string::npos);
}

TEST_F(LoadConfigTest, MissingFileLeavesTheModelWithTheMissingFileDefaults) {
    CMainFrameModel frame;
    EXPECT_EQ(frame.LoadConfiguration(dir().File("none.con")), 0);
    EXPECT_TRUE(frame.m_boards.empty());
    EXPECT_EQ(frame.m_strConfigPath, "");
    EXPECT_EQ(frame.m_bConfigLoaded, 0);
    // A failed load still fills the environment with defaults. This text differs from the one
    // NewConfiguration sets, which begins with "UnKnown - ".
    EXPECT_EQ(frame.m_environment.GetBoardIniFile(), "TOLIX.ini or VORN-Kit.ini file path?");
}

TEST_F(LoadConfigTest, SampleConfigurationFromTheWindowsDirectory) {
    for (const char* name : {"Vorn-Kit.con", "Doz7201OD.cap"})
        dir().Write(name, vt::ReadFile(std::string(VORN_SAMPLES_DIR) + "/" + name));
    CMainFrameModel frame;
    // The bare name is found in the fixture's folder, where both samples were copied, so no path
    // has to be given.
    ASSERT_EQ(frame.LoadConfiguration("Vorn-Kit.con"), 1);
    ASSERT_EQ(frame.m_boards.size(), 1u);
    EXPECT_EQ(frame.m_boards[0]->GetBoardName(), "Doz7201OD");
    EXPECT_EQ(frame.m_boards[0]->IsQbx72Board(), 1);
    EXPECT_EQ(frame.m_boards[0]->GetIoBaseAddr(), "Plug&Play");
    EXPECT_EQ(frame.m_strConfigTitle, "Vorn-Kit.con");
    // No locate question appeared, so the capabilities file named by the sample was found as well.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(LoadConfigTest, StartUpWithoutARecentFileShowsItsMessageOnce) {
    CMainFrameModel frame;
    EXPECT_FALSE(frame.LoadLastConfiguration());
    // The missing recent file is reported by one message, and the model is left with defaults and
    // no boards.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, vcfg::kMsgNoLastConfig);
    EXPECT_EQ(prompts.shown[0].icon, vcfg::Icon::Warning);
    EXPECT_TRUE(frame.m_boards.empty());
    EXPECT_EQ(frame.m_environment.GetEnvString(), "User name for this environment.");
}

} // namespace
