// The environment file as the utility saves it, met by the core library: the samples'
// configuration opened in the utility, its texts and a device's name changed, saved, and then
// loaded by an application explicitly and by the core library's automatic load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mainframemodel.hpp"
#include "utilityboard.hpp"

namespace {

using namespace ubt;

std::string EnvTextOf() {
    char text[80] = {};
    const int rc = TX_GetEnvString(text, sizeof text);
    return rc == 1 ? std::string(text) : "error " + std::to_string(rc);
}
std::string BoardTextOf(int (*get)(int, char*, int), int board) {
    char text[80] = {};
    const int rc = get(board, text, sizeof text); // 0 on success
    return rc == 0 ? std::string(text) : "error " + std::to_string(rc);
}

class EnvironmentRoundTripTest : public UtilityBoardTest {
  protected:
    // The samples' configuration in the utility, edited and saved; the saved file's text.
    std::string EditAndSave() {
        for (const char* name : {"Vorn-Kit.con", "Vorn-Kit.ini", "Doz7201OD.cap"})
            Write(name, Read(SamplePath(name)));
        CMainFrameModel frame;
        EXPECT_EQ(frame.LoadConfiguration(dir().File("Vorn-Kit.con")), 1);
        EXPECT_EQ(frame.m_boards.size(), 1u);
        if (frame.m_boards.empty()) return {};
        frame.m_environment.SetEnvString("Edited environment");
        frame.m_boards.front()->SetBoardString("Edited board");
        frame.m_bBoardsModified = 1;
        EXPECT_EQ(frame.LoadAllDevices(), 1);
        EXPECT_FALSE(frame.m_devices.m_adcDevices.empty());
        if (frame.m_devices.m_adcDevices.empty()) return {};
        frame.m_devices.m_adcDevices.front()->LdsString.working = "Edited input";
        frame.m_devices.CommitAll();
        frame.m_bInitSettingsModified = 1;
        EXPECT_TRUE(frame.Save());
        vp::ProfileFlushCache();
        return Read(dir().File("Vorn-Kit.con"));
    }
};

TEST_F(EnvironmentRoundTripTest, TheSavedEnvironmentLoadsWithItsTexts) {
    const std::string con = EditAndSave();
    SCOPED_TRACE(con);
    VornSimSetBoard(kSim, 7201, -1, -1);
    ASSERT_EQ(TX_LoadEnvironment(dir().File("Vorn-Kit.con").c_str()), 1);
    EXPECT_EQ(EnvTextOf(), "Edited environment");
    EXPECT_EQ(BoardTextOf(TX_GetBoardString, 0), "Edited board");
    EXPECT_EQ(BoardTextOf(TX_GetBoardName, 0), "Doz7201OD");
    const int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(NameOf<TX_GetLdsString>(h), "Edited input");
    EXPECT_EQ(TX_InitDevice(h), 1);
}

// An application that allocates a device without loading an environment gets the one the
// utility saved under the name the core library loads by itself.
TEST_F(EnvironmentRoundTripTest, TheAutomaticLoadFindsTheSavedEnvironment) {
    const std::string con = EditAndSave();
    SCOPED_TRACE(con);
    VornSimSetBoard(kSim, 7201, -1, -1);
    const int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    EXPECT_EQ(NameOf<TX_GetLdsString>(h), "Edited input");
    EXPECT_EQ(EnvTextOf(), "Edited environment");
    EXPECT_EQ(TX_InitDevice(h), 1);
    EXPECT_EQ(TX_ReleaseDevice(h), h);
    EXPECT_EQ(EnvTextOf(), "error -702") << "released with its last device";
}

} // namespace
