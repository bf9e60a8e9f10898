// Saving: the backup, Save and Save As, the save prompt, the board initialization file's
// conditions and the recent-file list.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainframemodel.hpp"
#include "recentfiles.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"
#include "vornplat/registry.h"

namespace {

using vcfg::Answer;
using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;

// Drives Save, SaveAs, SaveModified and the open commands of a CMainFrameModel and checks the
// files, flags and prompts they leave. LoadRig gives most tests a titled, unmodified
// configuration; a test then changes a field or flag, queues answers with Reply and Choose, and
// runs the command. Answers must be queued before the command that asks, and a chooser without a
// queued path counts as cancelled. One save covers two files, the environment file and the board
// initialization file, so it can write the first and still return false because of the second.
class SaveConfigTest : public vcfgtest::ShellTest {
  protected:
    // A loaded configuration of one board whose board initialization file exists.
    std::string LoadRig(CMainFrameModel& frame) {
        // The file must exist here: if it were missing, the save would build devices for it and
        // register the drivers, and tests of the plain save would see both.
        dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n");
        std::string con = Con("rig.con", BoardSection(0, "0", Caps("abc.cap")));
        EXPECT_EQ(frame.LoadConfiguration(con), 1);
        return con;
    }
};

TEST_F(SaveConfigTest, SaveKeepsThePreviousContentAsBackup) {
    CMainFrameModel frame;
    std::string con = LoadRig(frame);
    std::string original = Read(con);
    frame.m_environment.SetEnvString("First");
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Read(con + ".bak"), original);
    std::string first = Read(con);
    EXPECT_NE(first.find("EnvString=First"), std::string::npos);
    frame.m_environment.SetEnvString("Second");
    ASSERT_TRUE(frame.Save());
    // One generation is kept: the second save replaces the original in the backup with the text of
    // the first save.
    EXPECT_EQ(Read(con + ".bak"), first);
    EXPECT_FALSE(frame.IsModified());
    // Two saves of the same path leave one entry in the list.
    EXPECT_EQ(vcfg::ReadRecentFileList(), std::vector<std::string>{con});
    // The board initialization file existed and no device was loaded: it is left alone.
    EXPECT_EQ(frame.m_bDevicesLoaded, 0);
    EXPECT_EQ(Read(dir().File("board.ini")), "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n");
}

// A folder standing at the backup's path makes the backup fail. The save must then stop before it
// touches the environment file, whose only copy would otherwise be at risk.
TEST_F(SaveConfigTest, WithoutABackupTheFileIsNotGivenUp) {
    CMainFrameModel frame;
    std::string con = LoadRig(frame);
    std::string original = Read(con);
    std::filesystem::create_directory(con + ".bak"); // the backup cannot be written
    frame.m_environment.SetEnvString("Changed");
    EXPECT_FALSE(frame.Save());
    EXPECT_EQ(Read(con), original);
    // The change is still pending, so the save prompt will ask again.
    EXPECT_TRUE(frame.IsModified());
    EXPECT_EQ(prompts.shown.back().text, vcfg::FormatMessage(vcfg::kMsgNoBackup, {con}));
}

// The ending is compared without regard to case, and the whole extension has to match: cfg.CON is
// kept as typed, while cfg.conf gets .con added and becomes cfg.conf.con.
TEST_F(SaveConfigTest, SaveAsAppendsTheExtensionOnlyWhenMissing) {
    struct Case {
        const char* chosen;
        const char* path;
        const char* title;
    } cases[] = {{"cfg", "cfg.con", "cfg.con"},
                 {"cfg.CON", "cfg.CON", "cfg.CON"},
                 {"cfg.con", "cfg.con", "cfg.con"},
                 {"cfg.conf", "cfg.conf.con", "cfg.conf.con"}};
    for (const Case& c : cases) {
        CMainFrameModel frame;
        frame.NewConfiguration();
        // A new configuration starts with a placeholder here, and with that the save returns
        // false, so a real path is needed for the assertion below.
        frame.m_environment.SetBoardIniFile(dir().File("board.ini"));
        prompts.Choose(dir().File(c.chosen));
        ASSERT_TRUE(frame.Save()) << c.chosen; // untitled: Save runs Save As
        EXPECT_EQ(frame.m_strConfigPath, dir().File(c.path));
        EXPECT_EQ(frame.m_strConfigTitle, c.title);
        EXPECT_EQ(frame.m_strConfigFolder, dir().path());
        EXPECT_TRUE(std::filesystem::exists(dir().File(c.path)));
        EXPECT_EQ(frame.m_environment.GetFileName(), dir().File(c.path));
    }
    const vcfg::CFileChooser& chooser = prompts.choosers.back();
    EXPECT_TRUE(chooser.save);
    EXPECT_EQ(chooser.title, "Save VORN Board Configuration As...");
    ASSERT_EQ(chooser.filters.size(), 2u);
    EXPECT_EQ(chooser.filters[0].first, "VornCon File (*con)");
    EXPECT_EQ(chooser.filters[0].second, "*con");
    EXPECT_EQ(chooser.filters[1].first, "All Files (*.*)");
    EXPECT_TRUE(chooser.overwritePrompt);
    // The chooser adds no extension of its own; the .con comes from the model after the path is
    // chosen.
    EXPECT_EQ(chooser.defaultExt, "");
}

// Each board node keeps the path of its environment file, so Save As has to update the nodes as
// well as the frame's own path.
TEST_F(SaveConfigTest, SaveAsPointsEveryNodeAtTheNewFile) {
    CMainFrameModel frame;
    std::string con = LoadRig(frame);
    prompts.Choose(dir().File("copy"));
    ASSERT_TRUE(frame.SaveAs());
    std::string copy = dir().File("copy.con");
    EXPECT_EQ(frame.m_boards[0]->GetFileName(), copy);
    EXPECT_NE(Read(copy).find("[Board0]\nBoardID=0\n"), std::string::npos);
    // There was no earlier copy.con, so there is nothing to back up.
    EXPECT_FALSE(std::filesystem::exists(copy + ".bak"));
    EXPECT_NE(Read(con).find("[Board0]"), std::string::npos); // the old file stays
    EXPECT_EQ(vcfg::ReadRecentFileList().front(), copy);
}

// The save prompt: answer, whether the command goes on, whether the file was written.
TEST_F(SaveConfigTest, SavePromptAnswers) {
    // goesOn is what SaveModified returns. It is true for No as well, since the user agreed to
    // lose the changes; only Cancel stops the command that asked.
    struct Case {
        Answer answer;
        bool goesOn;
        bool saved;
    } cases[] = {
        {Answer::Yes, true, true}, {Answer::No, true, false}, {Answer::Cancel, false, false}};
    for (const Case& c : cases) {
        CMainFrameModel frame;
        // LoadRig writes rig.con anew in each round; otherwise the text saved by the Yes round
        // would still be found in the No and Cancel rounds.
        std::string con = LoadRig(frame);
        prompts.Clear();
        EXPECT_TRUE(frame.SaveModified()); // nothing changed: no question
        EXPECT_TRUE(prompts.shown.empty());
        frame.m_environment.SetEnvString("Changed");
        prompts.Reply(c.answer);
        EXPECT_EQ(frame.SaveModified(), c.goesOn);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, vcfg::LoadString(vcfg::kIdsSaveModified));
        EXPECT_EQ(prompts.shown[0].buttons, vcfg::Buttons::YesNoCancel);
        EXPECT_EQ(prompts.shown[0].icon, vcfg::Icon::Question);
        EXPECT_EQ(Read(con).find("Changed") != std::string::npos, c.saved);
        EXPECT_TRUE(prompts.choosers.empty()); // titled: saved in place
    }
}

// IsModified gathers four sources: the environment, the board list, the initialization settings
// and each board's own changes. A fresh frame per change shows that one source alone is enough.
TEST_F(SaveConfigTest, EveryChangeFlagRaisesTheSavePrompt) {
    using Change = void (*)(CMainFrameModel&);
    Change changes[] = {
        [](CMainFrameModel& f) { f.m_environment.SetAutoLoad("NO!"); },
        [](CMainFrameModel& f) { f.m_bBoardsModified = 1; },
        [](CMainFrameModel& f) { f.m_bInitSettingsModified = 1; },
        [](CMainFrameModel& f) { f.m_boards[0]->SetBoardString("x"); },
    };
    for (Change change : changes) {
        CMainFrameModel frame;
        LoadRig(frame);
        EXPECT_FALSE(frame.IsModified());
        change(frame);
        EXPECT_TRUE(frame.IsModified());
    }
}

// Yes leads to Save, which for an untitled configuration runs Save As. Cancelling that chooser
// must come back as false, or the calling command would go on and discard the changes.
TEST_F(SaveConfigTest, YesOnAnUntitledConfigurationWhoseSaveAsIsCancelledKeepsTheChanges) {
    CMainFrameModel frame;
    frame.NewConfiguration();
    frame.m_environment.SetEnvString("Unsaved");
    prompts.Reply(Answer::Yes); // and the chooser is cancelled
    EXPECT_FALSE(frame.SaveModified());
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_TRUE(frame.IsModified());
}

// The same message can come with either result. With an empty path and no devices loaded nothing
// is lost and Save returns true; with devices loaded it returns false, because they have no file
// to go to.
TEST_F(SaveConfigTest, BoardInitializationFileConditions) {
    // Empty BoardIniFile: the message, and the environment file is saved all the same.
    {
        CMainFrameModel frame;
        std::string con = LoadRig(frame);
        frame.m_environment.SetBoardIniFile("");
        ASSERT_TRUE(frame.Save());
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{vcfg::LoadString(vcfg::kIdsIniFileNeeded)});
        EXPECT_NE(Read(con).find("BoardIniFile=\n"), std::string::npos);
        EXPECT_EQ(frame.m_bDevicesLoaded, 0);
    }
    // A board initialization file that does not exist yet: the devices are built for it, so
    // the save registers the drivers.
    {
        prompts.Clear();
        CMainFrameModel frame;
        LoadRig(frame);
        frame.m_environment.SetBoardIniFile(dir().File("new.ini"));
        ASSERT_TRUE(frame.Save());
        EXPECT_EQ(frame.m_bDevicesLoaded, 1);
        // The board points at the device set inside the frame and holds no set of its own, so the
        // frame must outlive any use of that pointer.
        EXPECT_EQ(frame.m_boards[0]->GetDeviceSet(), &frame.m_devices);
        // Status 0 means that the key opened, which shows that the registration took place.
        EXPECT_EQ(vp::RegOpenKey(vp::RegHive::LocalMachine,
                                 "SYSTEM\\CurrentControlSet\\Services\\abc\\Devices\\abcDevice\\0"),
                  0u);
    }
    // Devices loaded and BoardIniFile emptied: the message, and the settings stay unsaved.
    {
        prompts.Clear();
        CMainFrameModel frame;
        LoadRig(frame);
        frame.LoadAllDevices();
        frame.m_bInitSettingsModified = 1;
        frame.m_environment.SetBoardIniFile("");
        EXPECT_FALSE(frame.Save());
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{vcfg::LoadString(vcfg::kIdsIniFileNeeded)});
        // The flag may be cleared only once the settings have been written, since it is what
        // brings the save prompt back.
        EXPECT_EQ(frame.m_bInitSettingsModified, 1);
    }
}

// The placeholder texts that stand in BoardIniFile until the user chooses a file name no
// file: no file of that name is made, and the save says that one must be chosen.
TEST_F(SaveConfigTest, PlaceholderBoardIniFileIsNeverWritten) {
    // Both spellings of the first word are covered; NewConfiguration sets the one with the capital
    // K. The last entry holds a wildcard, which would be a legal file name on some systems.
    const char* placeholders[] = {"UnKnown - TOLIX.ini or VORN-Kit.ini file path?",
                                  "Unknown - TOLIX.ini or VORN-Kit.ini file path?",
                                  "TOLIX.ini or VORN-Kit.ini file path?", "board*.ini"};
    for (const char* placeholder : placeholders) {
        prompts.Clear();
        CMainFrameModel frame;
        std::string con = LoadRig(frame);
        frame.m_environment.SetBoardIniFile(placeholder);
        // Pending settings make the save return false here. Without them the message alone would
        // not fail it, as with the empty path in the test before.
        frame.m_bInitSettingsModified = 1;
        EXPECT_FALSE(frame.Save()) << placeholder;
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{vcfg::LoadString(vcfg::kIdsIniFileNeeded)})
            << placeholder;
        EXPECT_FALSE(std::filesystem::exists(dir().File(placeholder))) << placeholder;
        // The environment file is written despite the false result, and it keeps the placeholder
        // as its value.
        EXPECT_NE(Read(con).find(std::string("BoardIniFile=") + placeholder), std::string::npos);
        EXPECT_EQ(frame.m_bInitSettingsModified, 1);
    }
    // A new configuration keeps its placeholder until a file is chosen.
    prompts.Clear();
    CMainFrameModel frame;
    frame.NewConfiguration();
    prompts.Choose(dir().File("new.con"));
    // False does not mean that nothing was written: new.con exists afterwards, and only the
    // devices are missing.
    EXPECT_FALSE(frame.Save());
    EXPECT_TRUE(std::filesystem::exists(dir().File("new.con")));
    EXPECT_FALSE(std::filesystem::exists(dir().File(frame.m_environment.GetBoardIniFile())));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{vcfg::LoadString(vcfg::kIdsIniFileNeeded)});
    // The default devices it built are still owed to a file: the next prompt asks again.
    EXPECT_TRUE(frame.IsModified());
    prompts.Clear();
    prompts.Reply(Answer::Yes);
    // The configuration now has a path, so no chooser opens. The save fails again on the
    // placeholder, and the calling command is stopped.
    EXPECT_FALSE(frame.SaveModified());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{vcfg::LoadString(vcfg::kIdsSaveModified),
                                                         vcfg::LoadString(vcfg::kIdsIniFileNeeded)}));
    EXPECT_TRUE(frame.IsModified());
}

// The board of section 0 is stored as 1 and becomes 0, while its device still names board 1.
// Although board.ini exists, the save therefore loads the devices and writes them again; left
// alone, the file would tie the device to a number no board has.
TEST_F(SaveConfigTest, RenumberedBoardsHaveTheirDevicesWrittenUnderTheNewNumbers) {
    dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=1\n");
    std::string caps = Caps("abc.cap");
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(Con("rig.con", BoardSection(0, "1", caps))), 1);
    EXPECT_EQ(frame.m_boards[0]->GetIniBoardID(), "1");
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(frame.m_bDevicesLoaded, 1);
    // The number under which the devices stand in the file follows only after the write; until
    // then it has to stay 1 so that they can be found.
    EXPECT_EQ(frame.m_boards[0]->GetIniBoardID(), "0");
}

TEST_F(SaveConfigTest, OpenAsksFirstAndSavesSilentlyUnderTheCurrentPath) {
    CMainFrameModel frame;
    std::string con = LoadRig(frame);
    frame.m_bBoardsModified = 1; // e.g. a deleted board
    std::string other = Con("other.con", BoardSection(0, "0", Caps("other.cap")));
    // Two answers in the order they are used: Yes for the save question, then the path for the
    // open chooser. The save itself needs no path, because the configuration is titled.
    prompts.Reply(Answer::Yes).Choose(other);
    ASSERT_TRUE(frame.OpenConfiguration());
    ASSERT_EQ(prompts.shown.size(), 1u);
    ASSERT_EQ(prompts.choosers.size(), 1u); // only the open chooser
    const vcfg::CFileChooser& chooser = prompts.choosers[0];
    EXPECT_FALSE(chooser.save);
    EXPECT_EQ(chooser.title, "Choose VORN Board Configuration File");
    EXPECT_EQ(chooser.filters[0].first, "VornCon (*con)");
    EXPECT_EQ(chooser.filters[0].second, "*con");
    EXPECT_EQ(chooser.initialFolder, dir().path());
    EXPECT_EQ(chooser.defaultExt, "con");
    EXPECT_TRUE(chooser.fileMustExist);
    EXPECT_TRUE(std::filesystem::exists(con + ".bak")); // saved before
    EXPECT_EQ(frame.m_strConfigPath, other);
    EXPECT_EQ(frame.m_strConfigTitle, "other.con");
    // The flag belonged to the old configuration; had it stayed set, the newly opened one would
    // ask to be saved at once.
    EXPECT_EQ(frame.m_bBoardsModified, 0);
    // The silent save entered the old path first, and opening then put the new path in front of
    // it.
    EXPECT_EQ(vcfg::ReadRecentFileList(), (std::vector<std::string>{other, con}));
}

TEST_F(SaveConfigTest, NewAndOpenCancelled) {
    CMainFrameModel frame;
    std::string con = LoadRig(frame);
    frame.m_environment.SetEnvString("Unsaved");
    // Cancel in the prompt of Open: nothing changes.
    prompts.Reply(Answer::Cancel);
    EXPECT_FALSE(frame.OpenConfiguration());
    // Cancel ends the command before any chooser is shown.
    EXPECT_TRUE(prompts.choosers.empty());
    // No, then the chooser cancelled: nothing changes either.
    prompts.Reply(Answer::No);
    // Answering No does not discard anything by itself. The model is replaced only after a file
    // has been chosen, so the unsaved text survives the cancelled chooser.
    EXPECT_FALSE(frame.OpenConfiguration());
    EXPECT_EQ(frame.m_environment.GetEnvString(), "Unsaved");
    EXPECT_EQ(frame.m_boards.size(), 1u);
    // New discards.
    frame.NewConfiguration();
    EXPECT_EQ(frame.m_strConfigPath, "");
    EXPECT_EQ(frame.m_strConfigTitle, "Untitled");
    EXPECT_TRUE(frame.m_boards.empty());
    // NewConfiguration asks nothing and clears the pending change, so a caller that wants to keep
    // it must call SaveModified first.
    EXPECT_FALSE(frame.IsModified());
    EXPECT_EQ(frame.m_environment.GetBoardIniFile(),
              "UnKnown - TOLIX.ini or VORN-Kit.ini file path?");
    EXPECT_EQ(frame.m_registeredDrivers.size(), 1u); // kept for the next registration
}

TEST_F(SaveConfigTest, OpenDocumentAndRecentFiles) {
    CMainFrameModel frame;
    // A failed open names the path in its message.
    EXPECT_FALSE(frame.OpenDocument(dir().File("none.con")));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{vcfg::FormatMessage(
                                   vcfg::kMsgCannotOpen, {dir().File("none.con")})});
    std::string con = Con("rig.con", BoardSection(0, "0", Caps("abc.cap")));
    // The newest entry comes first, so adding the missing file before the real one puts con at
    // index 0 and none.con at index 1.
    vcfg::AddToRecentFileList(dir().File("none.con"));
    vcfg::AddToRecentFileList(con);
    EXPECT_TRUE(frame.OpenRecentFile(0));
    EXPECT_EQ(frame.m_strConfigPath, con);
    EXPECT_EQ(frame.m_boards.size(), 1u);
    EXPECT_FALSE(frame.OpenRecentFile(1)); // gone: leaves the list
    EXPECT_EQ(vcfg::ReadRecentFileList(), std::vector<std::string>{con});
    // The failed open removed only the list entry; the configuration opened before it stays in
    // place.
    EXPECT_EQ(frame.m_strConfigPath, con);
}

} // namespace
