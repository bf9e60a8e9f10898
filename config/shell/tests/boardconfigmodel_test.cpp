// The Board Configurations dialog's working data: copies, Add Board, Delete Board, the key
// edits, OK and Cancel.
#include <gtest/gtest.h>

#include "adcdevice.hpp"
#include "boardconfigmodel.hpp"
#include "registrykey.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CBoardConfigModel;
using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;

// Starts each test with three boards numbered 0 to 2 that share one capabilities file, already
// loaded into m_frame. The load is checked with EXPECT because gtest's ASSERT macros return from
// the function and cannot be used in a constructor.
class BoardConfigModelTest : public vcfgtest::ShellTest {
  protected:
    BoardConfigModelTest() {
        m_strAbc = Caps("abc.cap");
        std::string sections;
        for (int i = 0; i < 3; ++i)
            sections += BoardSection(i, std::to_string(i), m_strAbc);
        EXPECT_EQ(m_frame.LoadConfiguration(Con("rig.con", sections)), 1);
    }
    CMainFrameModel m_frame;
    std::string m_strAbc;
};

TEST_F(BoardConfigModelTest, CancelDropsEveryEdit) {
    CBoardConfigModel work(m_frame);
    work.Begin();
    ASSERT_EQ(work.BoardCount(), 3);
    // The working boards are separate objects, which is what lets Cancel drop edits to them
    // without touching the frame.
    EXPECT_NE(work.Boards()[0].get(), m_frame.m_boards[0].get());
    // The environment has no working copy: the edited text lives in the frame's own object beside
    // the committed one, so Cancel has to put it back.
    m_frame.m_environment.SetEditedEnvString("Edited");
    work.Boards()[0]->SetBoardString("Edited");
    ASSERT_TRUE(work.DeleteBoard(work.Boards()[1].get()));
    work.Cancel();
    EXPECT_EQ(m_frame.m_environment.GetEditedEnvString(), "Test rig");
    EXPECT_EQ(m_frame.m_boards.size(), 3u);
    EXPECT_EQ(m_frame.m_boards[0]->GetBoardString(), "Board of section 0");
    EXPECT_FALSE(m_frame.IsModified());
    // Cancel also empties the working list, so pointers taken from Boards() must not be used
    // afterwards.
    EXPECT_EQ(work.BoardCount(), 0);
}

TEST_F(BoardConfigModelTest, DeleteRenumbersAndOkReplacesTheFramesBoards) {
    // The odd address marks the third board so that it can be recognised after renumbering. Its
    // changed flag is cleared again, so this preparation does not count as an edit.
    m_frame.m_boards[2]->SetIoBaseAddr("0x2a0");
    m_frame.m_boards[2]->SetChanged(0);
    CBoardConfigModel work(m_frame);
    work.Begin();
    // DeleteBoard looks for the pointer among the working boards, so a board of the frame is
    // refused even though its copy is in the list.
    EXPECT_FALSE(work.DeleteBoard(m_frame.m_boards[0].get())); // not a working board
    ASSERT_TRUE(work.DeleteBoard(work.Boards()[1].get()));
    ASSERT_EQ(work.BoardCount(), 2);
    // With the middle board gone, the board that was number 2 stands at index 1, and its number,
    // section name and tree texts must all follow.
    const vcfg::CBoardNode& former2 = *work.Boards()[1];
    EXPECT_EQ(former2.GetBoardID(), "1");
    EXPECT_EQ(former2.GetSectionName(), "Board1");
    // The driver text contains the number, so it is rebuilt too: abc.sys with number 1 gives
    // abcDevice1.
    EXPECT_EQ(former2.GetDeviceSystemDrvText(), "DeviceSystemDrv = abcDevice1");
    EXPECT_EQ(former2.BranchText(), "Board1 = Abc100");
    // The number under which the board's devices are stored in the ini file does not follow the
    // renumbering. It stays 2, so the board can still find its own devices.
    EXPECT_EQ(former2.GetIniBoardID(), "2");
    EXPECT_EQ(m_frame.m_bBoardsModified, 0); // not before OK

    work.Commit();
    ASSERT_EQ(m_frame.m_boards.size(), 2u);
    EXPECT_EQ(m_frame.m_boards[1]->GetIoBaseAddr(), "0x2a0");
    // The next free section follows the new count: Board0 and Board1 are taken, so 2 comes next.
    EXPECT_EQ(m_frame.m_nNextBoardSection, 2);
    EXPECT_EQ(m_frame.m_bBoardsModified, 1);
    EXPECT_EQ(m_frame.m_bDevicesLoaded, 1);
    // A committed board must refer to the frame's device set, because the working model can go
    // away after OK.
    EXPECT_EQ(m_frame.m_boards[1]->GetDeviceSet(), &m_frame.m_devices);
    ASSERT_TRUE(m_frame.Save());
    std::string text = Read(dir().File("rig.con"));
    // The section is now Board1 but carries the string of section 2, which shows that the right
    // board was moved.
    EXPECT_NE(text.find("[Board1]\nBoardID=1\nBoardString=Board of section 2\n"),
              std::string::npos);
    // The old last section has to be removed from the file, or the next load would bring the
    // deleted board back.
    EXPECT_EQ(text.find("[Board2]"), std::string::npos);
}

TEST_F(BoardConfigModelTest, AddBoardNumbersItAfterTheOthersAndAsksForTheDriverAtOnce) {
    // The file lies in a folder of its own, so the remembered folder can be told from the starting
    // one.
    std::string pnp = Caps("caps/pnp.cap",
                           CapsSpec{.model = "Pnp9", .systemDriver = "p.sys", .plugAndPlay = true});
    CBoardConfigModel work(m_frame);
    work.Begin();
    // Answers are used up in order: the capabilities file first, then the driver library.
    prompts.Choose(pnp).Choose(dir().File("drivers/libpnp.so"));
    vcfg::CBoardNode* board = work.AddBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(work.BoardCount(), 4);
    EXPECT_EQ(board->GetBoardID(), "3");
    EXPECT_EQ(board->GetSectionName(), "Board3");
    EXPECT_EQ(board->BranchText(), "Board3 = Pnp9");
    EXPECT_EQ(board->GetBoardString(), "User Defined String");
    // Only the folder of the chosen library is kept, with its closing slash; the file name
    // libpnp.so is dropped.
    EXPECT_EQ(board->GetDeviceDrvPath(), dir().File("drivers/"));
    EXPECT_EQ(board->GetDeviceSystemDrv(), "p.sys");
    EXPECT_EQ(board->GetIoBaseAddr(), "Plug&Play");
    EXPECT_EQ(board->GetFileName(), dir().File("rig.con"));
    // No board has used number 3, so the new board may take devices stored under it.
    EXPECT_EQ(board->GetIniBoardID(), "3");
    EXPECT_EQ(board->IsChanged(), 1);
    ASSERT_EQ(prompts.choosers.size(), 2u);
    // With no folder remembered yet, the chooser starts in NTCAPS below the program's folder.
    EXPECT_EQ(prompts.choosers[0].initialFolder, dir().path() + "/program/NTCAPS/");
    EXPECT_EQ(prompts.choosers[1].title, "Choose VORN Board Driver DLL");
    // The driver libraries of this system first, then every file.
    EXPECT_EQ(prompts.choosers[1].filters,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Device Driver Library (lib*.so)", "lib*.so"}, {"All Files (*.*)", "*.*"}}));
    EXPECT_EQ(prompts.choosers[1].defaultExt, "so");
    EXPECT_TRUE(prompts.choosers[1].fileMustExist);
    EXPECT_EQ(prompts.choosers[1].initialFolder, "");
    // The folder of the accepted capabilities file is stored for the next chooser.
    EXPECT_EQ(vcfg::ReadSettingsFolder(vcfg::kCapDirectoryValue), dir().File("caps/"));

    // The next board starts in the remembered folder; a cancelled driver chooser gives
    // "UnKnown.Dll".
    prompts.Clear();
    // One answer only: the capabilities chooser takes it and the driver chooser that follows
    // counts as cancelled.
    prompts.Choose(m_strAbc);
    board = work.AddBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(prompts.choosers[0].initialFolder, dir().File("caps/"));
    EXPECT_EQ(board->GetDeviceDrvPath(), "UnKnown.Dll");
    // This model is not Plug&Play, so the new board gets an address from its capabilities.
    EXPECT_EQ(board->GetIoBaseAddr(), "0x300");
    EXPECT_TRUE(prompts.shown.empty());

    // Nothing chosen, or capabilities that do not load: nothing is added, no message.
    prompts.Clear();
    EXPECT_EQ(work.AddBoard(), nullptr);
    prompts.Choose(dir().Write("bad.cap", "")).Choose(dir().File("none.cap"));
    // The file is removed before AddBoard runs, so the chosen path can no longer be loaded.
    std::remove(dir().File("bad.cap").c_str());
    EXPECT_EQ(work.AddBoard(), nullptr);
    // Three loaded boards and two added ones; the two failed attempts left nothing behind.
    EXPECT_EQ(work.BoardCount(), 5);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(BoardConfigModelTest, ANewBoardDoesNotTakeTheDevicesOfARenumberedOne) {
    CBoardConfigModel work(m_frame);
    work.Begin();
    // Deleting the first board shifts the others: former 1 becomes 0 and former 2 becomes 1, while
    // their ini numbers stay 1 and 2.
    work.DeleteBoard(work.Boards()[0].get()); // the former board 2 is now board 1 ...
    prompts.Choose(m_strAbc);
    vcfg::CBoardNode* board = work.AddBoard(); // ... and the new board 2
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetBoardID(), "2");
    // The board number and the ini number part here. An empty ini number means that the board
    // takes no stored devices.
    EXPECT_EQ(board->GetIniBoardID(), ""); // devices of number 2 belong to board 1 now
}

// The devices stored under the number of a board that was deleted, or dropped at load, went
// with that board: a board added later under the same number starts from defaults. Devices
// stored under a number no board ever had are still taken.
TEST_F(BoardConfigModelTest, ANewBoardDoesNotTakeTheDevicesOfADeletedOne) {
    // The fixture has loaded the configuration already, yet these devices still turn up below,
    // because they are read later than the boards. Number 2 belongs to an existing board, number 3
    // to none.
    dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=2\nLdsString=Old two\n"
                             "[LogicalDevice1]\nDeviceType=ADC0\nBoardID=3\nLdsString=Spare\n");
    // Gives the committed text of the first ADC device with that board number, or "none" if there
    // is no such device.
    auto ldsOf = [&](const std::string& id) {
        for (const auto& device : m_frame.m_devices.m_adcDevices)
            if (device->BoardID == id) return device->LdsString.committed;
        return std::string("none");
    };
    // Deleted and added in one run.
    {
        CBoardConfigModel work(m_frame);
        work.Begin();
        // Deleting the last board renumbers nothing, so no remaining board holds ini number 2. The
        // model must remember by itself that the number was used.
        ASSERT_TRUE(work.DeleteBoard(work.Boards()[2].get()));
        prompts.Choose(m_strAbc);
        vcfg::CBoardNode* board = work.AddBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetBoardID(), "2");
        // Same number as the deleted board, but no claim to its stored devices.
        EXPECT_EQ(board->GetIniBoardID(), "");
        work.Commit();
        EXPECT_NE(ldsOf("2"), "Old two");
    }
    // Deleted in one run, added in the next before anything was saved.
    {
        CBoardConfigModel work(m_frame);
        work.Begin();
        ASSERT_TRUE(work.DeleteBoard(work.Boards()[2].get()));
        // The deletion is committed and a second Begin follows without a save, so board.ini still
        // lists the old devices. The memory of used numbers must therefore outlast one Begin and
        // Commit round.
        work.Commit();
        work.Begin();
        prompts.Choose(m_strAbc);
        ASSERT_NE(work.AddBoard(), nullptr);
        prompts.Choose(m_strAbc);
        // The first added board is number 2, which was used before; this one is number 3, which
        // never was, so it keeps ini number 3 and receives the device "Spare".
        vcfg::CBoardNode* spare = work.AddBoard();
        ASSERT_NE(spare, nullptr);
        EXPECT_EQ(spare->GetIniBoardID(), "3");
        work.Commit();
        EXPECT_NE(ldsOf("2"), "Old two");
        EXPECT_EQ(ldsOf("3"), "Spare");
    }
}

TEST_F(BoardConfigModelTest, ANewBoardDoesNotTakeTheDevicesOfADroppedOne) {
    dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=1\nLdsString=Dropped\n");
    // A separate frame is used because the fixture's own one already has three boards loaded.
    CMainFrameModel frame;
    // The load still returns 1 when a board is dropped; the board count below is what shows the
    // loss.
    ASSERT_EQ(
        frame.LoadConfiguration(Con("drop.con", BoardSection(0, "0", m_strAbc) +
                                                    BoardSection(1, "1", dir().File("no.cap")))),
        1); // the locate prompt is answered No
    ASSERT_EQ(frame.m_boards.size(), 1u);
    CBoardConfigModel work(frame);
    work.Begin();
    prompts.Choose(m_strAbc);
    vcfg::CBoardNode* board = work.AddBoard();
    ASSERT_NE(board, nullptr);
    // Number 1 is free again, but it was in the configuration file, so its stored devices count as
    // belonging to the dropped board.
    EXPECT_EQ(board->GetIniBoardID(), "");
    work.Commit();
    // One ADC device for each board; index 1 is the new board's and must hold a default text.
    ASSERT_EQ(frame.m_devices.m_adcDevices.size(), 2u);
    EXPECT_NE(frame.m_devices.m_adcDevices[1]->LdsString.committed, "Dropped");
}

TEST_F(BoardConfigModelTest, CapabilitiesFileEdits) {
    std::string other = Caps("other.cap", CapsSpec{.model = "Other7", .systemDriver = "o.SYS"});
    std::string pnp = Caps("pnp.cap", CapsSpec{.model = "Pnp9", .plugAndPlay = true});
    CBoardConfigModel work(m_frame);
    work.Begin();
    vcfg::CBoardNode& board = *work.Boards()[1];
    // Comparing this pointer later shows whether the capabilities were replaced, which equal texts
    // alone would not prove.
    vcfg::CBoardCaps* before = board.GetCaps();

    prompts.Choose(m_strAbc); // the same file: nothing reloaded
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Unchanged);
    EXPECT_EQ(board.GetCaps(), before);
    EXPECT_EQ(prompts.choosers[0].fileName, "abc.cap");
    // No answer is queued here, which the chooser treats as cancelled.
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Unchanged); // cancelled

    prompts.Choose(dir().File("none.cap"));
    // The new file is loaded before anything is replaced, so a failure leaves both the old
    // capabilities and the old path in place.
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Refused);
    EXPECT_EQ(board.GetCaps(), before);
    EXPECT_EQ(board.GetBoardCapsFile(), m_strAbc);
    // Unlike AddBoard, which fails without a word, this edit tells the user about the failed load.
    EXPECT_EQ(prompts.shown.size(), 1u);

    prompts.Choose(other);
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Changed);
    EXPECT_EQ(board.GetBoardName(), "Other7");
    // The new model's driver name is combined with the board's number: o.SYS on board 1 gives
    // oDevice1, whatever the case of the ending.
    EXPECT_EQ(board.GetDeviceSystemDrvText(), "DeviceSystemDrv = oDevice1");
    EXPECT_EQ(board.GetIoBaseAddr(), "0x300");

    prompts.Choose(pnp); // a Plug&Play model has no address of its own
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Changed);
    EXPECT_EQ(board.GetIoBaseAddr(), "Plug&Play");
    // "Plug&Play" is no usable address for this model, so it cannot be carried over.
    prompts.Choose(other); // and back: the model's default address
    EXPECT_EQ(work.EditCapsFile(board), CBoardConfigModel::CapsEdit::Changed);
    EXPECT_EQ(board.GetIoBaseAddr(), "0x300");
}

TEST_F(BoardConfigModelTest, DriverPathEdits) {
    struct Case {
        const char* value;
        const char* chosen; // "" : the chooser is cancelled
        // Full path or bare file name given to the chooser as its start. A known folder is put
        // before the library name, as in /opt/vorn/ plus libabc.so; an empty or "UnKnown.Dll"
        // value gives the name alone.
        const char* proposal;
        // Tells whether the stored folder differs afterwards. Picking a library in the same folder
        // is no change, while cancelling with an empty value is one, since "UnKnown.Dll" is then
        // filled in.
        bool changed;
        const char* result;
    } cases[] = {
        {"/opt/vorn/", "/usr/lib/libabc.so", "/opt/vorn/libabc.so", true, "/usr/lib/"},
        {"/opt/vorn/", "/opt/vorn/libabc.so", "/opt/vorn/libabc.so", false, "/opt/vorn/"},
        {"UnKnown.Dll", "/lib/x.so", "libabc.so", true, "/lib/"},
        {"/opt/vorn/", "", "/opt/vorn/libabc.so", false, "/opt/vorn/"},
        {"", "", "libabc.so", true, "UnKnown.Dll"},
    };
    CBoardConfigModel work(m_frame);
    work.Begin();
    for (const Case& c : cases) {
        // Empties the record of earlier choosers, so index 0 below is the one opened by this case.
        prompts.Clear();
        vcfg::CBoardNode& board = *work.Boards()[0];
        board.SetDeviceDrvPath(c.value);
        if (*c.chosen) prompts.Choose(c.chosen);
        EXPECT_EQ(work.EditDriverPath(board), c.changed) << c.value << " " << c.chosen;
        EXPECT_EQ(board.GetDeviceDrvPath(), c.result);
        EXPECT_EQ(prompts.choosers[0].initialFolder, c.proposal);
    }
}

// The list runs from 0x100 to 0x3f0 in steps of NumIoLocs, both ends included. A step of 8 gives
// 752 / 8 + 1 = 95 entries. Zero or text that is no number falls back to 2, giving 377. The base
// prefix counts: "0x10" is 16 and gives 48, "010" is octal 8 and gives 95 again.
TEST_F(BoardConfigModelTest, AddressChoices) {
    struct Case {
        const char* numIoLocs;
        const char* value;
        std::size_t count;
        const char* second;
        // The last three characters of the current address, case kept: "0x2A0" gives "2A0" and the
        // unknown text gives "ess". An empty address gives the default, "300".
        const char* preselected;
    } cases[] = {{"8", "0x300", 95, "108", "300"},
                 {"0", "0x300", 377, "102", "300"},
                 {"many", "0x2A0", 377, "102", "2A0"},
                 {"0x10", "", 48, "110", "300"},
                 {"010", "UnKnown - Select an Address", 95, "108", "ess"}};
    for (const Case& c : cases) {
        // The step comes from the capabilities read at load, so each case needs a frame of its
        // own.
        CMainFrameModel frame;
        ASSERT_EQ(
            frame.LoadConfiguration(Con(
                "a.con", BoardSection(0, "0", Caps("n.cap", CapsSpec{.numIoLocs = c.numIoLocs})))),
            1);
        frame.m_boards[0]->SetIoBaseAddr(c.value);
        CBoardConfigModel work(frame);
        work.Begin();
        std::vector<std::string> addresses;
        std::string preselected;
        ASSERT_TRUE(work.AddressChoices(*work.Boards()[0], &addresses, &preselected));
        EXPECT_EQ(addresses.size(), c.count) << c.numIoLocs;
        EXPECT_EQ(addresses.front(), "100");
        EXPECT_EQ(addresses[1], c.second);
        EXPECT_EQ(addresses.back(), "3f0");
        EXPECT_EQ(preselected, c.preselected);
        // The prefix is optional and may be in either case, and spaces around the text are
        // dropped; the stored form has a small 0x.
        for (const char* typed : {"2a8", "0x2a8", " 0X2a8 "}) {
            work.SetAddress(*work.Boards()[0], typed);
            EXPECT_EQ(work.Boards()[0]->GetIoBaseAddr(), "0x2a8") << typed;
        }
    }
    m_frame.m_boards[0]->SetIoBaseAddr("Plug&Play");
    CBoardConfigModel work(m_frame);
    work.Begin();
    std::vector<std::string> addresses;
    std::string preselected;
    // A Plug&Play board has no address to choose, which the false result tells the caller.
    EXPECT_FALSE(work.AddressChoices(*work.Boards()[0], &addresses, &preselected));
}

TEST_F(BoardConfigModelTest, BoardIniFileChooser) {
    CBoardConfigModel work(m_frame);
    // Gives the remembered folder a known value, which is the start used while the current ini
    // path is still the "UnKnown" text.
    vcfg::WriteSettingsFolder(vcfg::kIniDirectoryValue, dir().File("inis/"));
    m_frame.m_environment.SetBoardIniFile("UnKnown - TOLIX.ini or VORN-Kit.ini file path?");
    work.Begin();
    prompts.Choose(dir().File("x/board.ini"));
    ASSERT_TRUE(work.EditBoardIniFile());
    // The choice goes into the edited value and the tree text; the committed path below stays as
    // it was until Commit.
    EXPECT_EQ(m_frame.m_environment.GetEditedBoardIniFile(), dir().File("x/board.ini"));
    EXPECT_EQ(m_frame.m_environment.GetBoardIniFileText(),
              "BoardIniFile = " + dir().File("x/board.ini"));
    EXPECT_EQ(m_frame.m_environment.GetBoardIniFile(),
              "UnKnown - TOLIX.ini or VORN-Kit.ini file path?");
    const vcfg::CFileChooser& chooser = prompts.choosers[0];
    EXPECT_EQ(chooser.initialFolder, dir().File("inis/"));
    EXPECT_EQ(chooser.title, "Choose VORN Board Initialization File");
    EXPECT_EQ(chooser.filters[0].first, "Initialization (*ini)");
    EXPECT_EQ(chooser.defaultExt, "ini");
    // The ini file need not exist yet; x/board.ini is never written by this test.
    EXPECT_FALSE(chooser.fileMustExist);
    EXPECT_EQ(vcfg::ReadSettingsFolder(vcfg::kIniDirectoryValue), dir().File("x/"));
    // Another current value is its own start; an empty one starts in the program's folder.
    EXPECT_FALSE(work.EditBoardIniFile());
    // The choosers are not cleared between the calls, so index 1 is the second one. It receives
    // the whole path, not only the folder.
    EXPECT_EQ(prompts.choosers[1].initialFolder, dir().File("x/board.ini"));
    m_frame.m_environment.SetEditedBoardIniFile("");
    EXPECT_FALSE(work.EditBoardIniFile());
    EXPECT_EQ(prompts.choosers[2].initialFolder, dir().path() + "/program");
    work.Commit();
    // Commit takes the edited text as it is, even when it is empty.
    EXPECT_EQ(m_frame.m_environment.GetBoardIniFile(), "");
    EXPECT_TRUE(m_frame.IsModified());
}

} // namespace
