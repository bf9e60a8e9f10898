// Hostile board edits and registrations: the only, first and last board deleted, hundreds of
// boards, kernel driver names holding path characters, damaged registry hives and values of
// the wrong type, and a board initialization file that names the configuration itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "boardconfigmodel.hpp"
#include "driverreg.hpp"
#include "mainframemodel.hpp"
#include "registrykey.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"
#include "vornplat/registry.h"

namespace {

using vcfg::CBoardConfigModel;
using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;

constexpr auto kHklm = vp::RegHive::LocalMachine;
const std::string kServices = "SYSTEM\\CurrentControlSet\\Services\\";

class HostileBoards : public vcfgtest::ShellTest {
  protected:
    std::string LoadRig(CMainFrameModel& frame, int boards, const std::string& caps) {
        std::string sections;
        for (int i = 0; i < boards; ++i)
            sections += BoardSection(i, std::to_string(i), caps);
        std::string con = Con("rig.con", sections);
        EXPECT_EQ(frame.LoadConfiguration(con), 1);
        return con;
    }
    std::uint32_t Port(const std::string& key) {
        std::uint32_t value = 0;
        EXPECT_EQ(vp::RegGetDword(kHklm, key.c_str(), "IoPortRange0_low", &value), 0u) << key;
        return value;
    }
};

// Deleting the first, the last and the only board: the others are numbered from 0 again, a
// board added afterwards follows them, and the registration names each board's own address.
TEST_F(HostileBoards, DeletingFirstLastAndOnlyBoard) {
    CMainFrameModel frame;
    LoadRig(frame, 3, Caps("abc.cap"));
    frame.m_boards[2]->SetIoBaseAddr("0x2a0");
    frame.LoadAllDevices();
    ASSERT_TRUE(frame.Save());

    CBoardConfigModel work(frame);
    work.Begin();
    ASSERT_TRUE(work.DeleteBoard(work.Boards().front().get()));
    ASSERT_TRUE(work.DeleteBoard(work.Boards().back().get()));
    ASSERT_EQ(work.BoardCount(), 1);
    EXPECT_EQ(work.Boards()[0]->GetBoardID(), "0");
    ASSERT_TRUE(work.DeleteBoard(work.Boards()[0].get()));
    EXPECT_EQ(work.BoardCount(), 0);
    EXPECT_FALSE(work.DeleteBoard(nullptr));
    work.Cancel();
    ASSERT_EQ(frame.m_boards.size(), 3u);

    // The first board goes; the former board 2 becomes board 1 and its address goes with it.
    work.Begin();
    ASSERT_TRUE(work.DeleteBoard(work.Boards().front().get()));
    work.Commit();
    prompts.Reply(vcfg::Answer::Yes);
    ASSERT_TRUE(frame.Save());
    const std::string devices = kServices + "abc\\Devices\\abcDevice\\";
    EXPECT_EQ(Port(devices + "0"), 0x300u);
    EXPECT_EQ(Port(devices + "1"), 0x2A0u);
    EXPECT_NE(vp::RegOpenKey(kHklm, (devices + "2").c_str()), 0u);
}

// Two hundred and fifty-seven boards are numbered 0 to 256 and all come back from the file.
// (On no known platform: the registration of so many boards is not what is tested here.)
TEST_F(HostileBoards, TwoHundredFiftySevenBoards) {
    vcfg::OsVersion() = {0, 0, 0};
    const std::string abc = Caps("abc.cap");
    CMainFrameModel frame;
    LoadRig(frame, 0, abc);
    CBoardConfigModel work(frame);
    work.Begin();
    for (int i = 0; i < 257; ++i) {
        prompts.Choose(abc).Choose("/opt/vorn/libabc.so");
        ASSERT_NE(work.AddBoard(), nullptr) << i;
    }
    work.Commit();
    ASSERT_EQ(frame.m_boards.size(), 257u);
    EXPECT_EQ(frame.m_boards.back()->GetBoardID(), "256");
    ASSERT_TRUE(frame.Save());
    CMainFrameModel again;
    ASSERT_EQ(again.LoadConfiguration(frame.m_strConfigPath), 1);
    EXPECT_EQ(again.m_boards.size(), 257u);
}

// Kernel driver names with slashes, dots and odd characters name registry keys only: nothing
// is written beside the configuration.
TEST_F(HostileBoards, OddKernelDriverNamesWriteNoFiles) {
    for (const char* driver :
         {"../../evil.sys", "/etc/passwd", "a b\tc.sys", "[x]=y;.sys", "a%sb%s.sys"}) {
        SCOPED_TRACE(driver);
        CMainFrameModel frame;
        LoadRig(frame, 1, Caps("odd.cap", CapsSpec{.systemDriver = driver}));
        frame.LoadAllDevices();
        ASSERT_TRUE(frame.Save());
        // Each board's device key stands under its own names, whatever they hold.
        const std::string key = kServices + vcfg::ServiceName(driver) + "\\Devices\\" +
                                vcfg::DeviceName(driver) + "\\0";
        EXPECT_EQ(Port(key), 0x300u);
        const std::set<std::string> allowed = {"board.ini", "board.ini.bak", "odd.cap", "rig.con",
                                               "rig.con.bak"};
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "registry" || allowed.count(name)) << name;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir().path() + "/registry"))
            EXPECT_EQ(entry.path().string().find("HKEY_"), dir().path().size() + 10)
                << entry.path();
    }
}

// Damaged hives and values of the wrong type read as missing values, and the save goes on.
TEST_F(HostileBoards, DamagedRegistry) {
    const std::string registry = dir().path() + "/registry";
    std::filesystem::create_directories(registry);
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 131 + 7) % 256);
    dir().Write("registry/HKEY_LOCAL_MACHINE.hive", garbage);
    dir().Write("registry/HKEY_CURRENT_USER.hive", garbage);
    vp::RegFlushCache();
    CMainFrameModel frame;
    LoadRig(frame, 1, Caps("abc.cap"));
    frame.LoadAllDevices();
    EXPECT_TRUE(frame.Save());

    vp::RegFlushCache();
    ASSERT_EQ(vp::RegCreateKey(vp::RegHive::CurrentUser, vcfg::kSettingsKey), 0u);
    ASSERT_EQ(vp::RegSetDword(vp::RegHive::CurrentUser, vcfg::kSettingsKey, "CapDirectory", 7), 0u);
    CBoardConfigModel work(frame);
    EXPECT_EQ(work.AddBoardFolder(), dir().path() + "/program/NTCAPS/");
    vcfg::CRegistryString value(vp::RegHive::CurrentUser, vcfg::kSettingsKey, "CapDirectory", "def",
                                true, false);
    EXPECT_EQ(value.GetValue(), "def");
    EXPECT_EQ(value.GetLastError(), 1804u);
    ASSERT_EQ(vp::RegCreateKey(vp::RegHive::CurrentUser, vcfg::kRecentFileKey), 0u);
    ASSERT_EQ(vp::RegSetDword(vp::RegHive::CurrentUser, vcfg::kRecentFileKey, "File1", 1), 0u);
    CMainFrameModel last;
    EXPECT_FALSE(last.LoadLastConfiguration());
}

// A board initialization file that is the configuration file itself (by any spelling) would
// be replaced by the devices alone: the environment and every board would be lost.
TEST_F(HostileBoards, BoardIniFileNamingTheConfigurationLosesNoBoards) {
    CMainFrameModel frame;
    const std::string con = LoadRig(frame, 2, Caps("abc.cap"));
    const std::string original = Read(con);
    for (const std::string& ini : {con, dir().path() + "/./rig.con"}) {
        SCOPED_TRACE(ini);
        frame.m_environment.SetBoardIniFile(ini);
        frame.ReloadAllDevices();
        prompts.Clear();
        EXPECT_FALSE(frame.Save());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text, vcfg::FormatMessage(vcfg::kMsgIniIsConfig, {ini}));
        EXPECT_TRUE(frame.IsModified());
        EXPECT_EQ(Read(con), original); // nothing written
        CMainFrameModel again;
        ASSERT_EQ(again.LoadConfiguration(con), 1);
        EXPECT_EQ(again.m_boards.size(), 2u);
    }
}

// The backup of one file must not be the other file: the environment file's backup would
// overwrite the devices (even when they are not saved), the board initialization file's
// backup the environment.
TEST_F(HostileBoards, BackupsNeverOverwriteTheOtherFile) {
    CMainFrameModel frame;
    const std::string con = LoadRig(frame, 1, Caps("abc.cap"));
    const std::string devices = dir().Write("rig.con.bak", "[LogicalDevice0]\nDeviceType=ADC0\n"
                                                           "BoardID=0\n");
    frame.m_environment.SetBoardIniFile(devices);
    prompts.Clear();
    EXPECT_FALSE(frame.Save());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, vcfg::FormatMessage(vcfg::kMsgIniIsConfig, {devices}));
    EXPECT_EQ(Read(devices), "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n");

    // The configuration opened under the name of the devices' backup.
    const std::string ini = dir().Write("dev.ini", "[LogicalDevice0]\nDeviceType=ADC0\n");
    const std::string named = dir().Write("dev.ini.bak", Read(con));
    CMainFrameModel other;
    ASSERT_EQ(other.LoadConfiguration(named), 1);
    other.m_environment.SetBoardIniFile(ini);
    other.LoadAllDevices();
    EXPECT_FALSE(other.Save());
    EXPECT_NE(Read(named).find("[Board0]"), std::string::npos);
}

} // namespace

// Capabilities files that are missing, folders, garbage or of another product family, chosen
// for a new board and for an existing one.
TEST_F(HostileBoards, ChosenCapabilitiesFiles) {
    std::string garbage;
    for (int i = 0; i < 3000; ++i)
        garbage += char((i * 7919 + 13) % 256);
    const std::string junk = dir().Write("junk.cap", garbage);
    const std::string other = Caps("q.cap", CapsSpec{.model = "Q7202",
                                                     .productId = "7202",
                                                     .systemDriver = "q.sys",
                                                     .plugAndPlay = true});
    CMainFrameModel frame;
    LoadRig(frame, 2, Caps("abc.cap"));
    frame.LoadAllDevices();
    ASSERT_TRUE(frame.Save());

    CBoardConfigModel work(frame);
    work.Begin();
    for (const std::string& refused : {dir().File("missing.cap"), dir().path()}) {
        SCOPED_TRACE(refused);
        prompts.Clear();
        prompts.Choose(refused);
        EXPECT_EQ(work.AddBoard(), nullptr);
        EXPECT_TRUE(prompts.shown.empty());
        prompts.Choose(refused);
        EXPECT_EQ(work.EditCapsFile(*work.Boards()[0]), CBoardConfigModel::CapsEdit::Refused);
        ASSERT_EQ(prompts.shown.size(), 1u);
        ASSERT_NE(work.Boards()[0]->GetCaps(), nullptr);
        EXPECT_EQ(work.Boards()[0]->GetBoardName(), "Abc100");
    }
    EXPECT_EQ(work.BoardCount(), 2);
    prompts.Choose(junk).Choose("/opt/vorn/libjunk.so");
    ASSERT_NE(work.AddBoard(), nullptr);
    EXPECT_EQ(work.Boards()[2]->GetBoardName(), "Unknown");
    prompts.Choose(other);
    EXPECT_EQ(work.EditCapsFile(*work.Boards()[1]), CBoardConfigModel::CapsEdit::Changed);
    EXPECT_EQ(work.Boards()[1]->GetBoardName(), "Q7202");
    EXPECT_EQ(work.Boards()[1]->GetIoBaseAddr(), "Plug&Play");
    work.Commit();
    ASSERT_EQ(frame.m_boards.size(), 3u);
    prompts.Reply(vcfg::Answer::Yes);
    ASSERT_TRUE(frame.Save());
    CMainFrameModel again;
    ASSERT_EQ(again.LoadConfiguration(frame.m_strConfigPath), 1);
    ASSERT_EQ(again.m_boards.size(), 3u);
    EXPECT_EQ(again.m_boards[1]->GetBoardName(), "Q7202");
    // The 7200-series board has no service key; the first board keeps its own.
    EXPECT_EQ(Port(kServices + "abc\\Devices\\abcDevice\\0"), 0x300u);
    EXPECT_NE(vp::RegOpenKey(kHklm, (kServices + "abc\\Devices\\abcDevice\\1").c_str()), 0u);
    EXPECT_NE(vp::RegOpenKey(kHklm, (kServices + "q").c_str()), 0u);
}

// Board numbers out of order in the environment file: the boards are numbered by their
// sections, and each device key carries the address of the board that now has its number.
TEST_F(HostileBoards, BoardNumbersOutOfOrder) {
    const std::string abc = Caps("abc.cap");
    const std::string con =
        Con("rig.con", BoardSection(0, "2", abc, "DeviceDrvPath=/opt/\nIoBaseAddr=0x280\n") +
                           BoardSection(1, "0", abc, "DeviceDrvPath=/opt/\nIoBaseAddr=0x300\n") +
                           BoardSection(2, "7", abc, "DeviceDrvPath=/opt/\nIoBaseAddr=0x2a0\n"));
    CMainFrameModel frame;
    ASSERT_EQ(frame.LoadConfiguration(con), 1);
    ASSERT_EQ(frame.m_boards.size(), 3u);
    frame.LoadAllDevices();
    ASSERT_TRUE(frame.Save());
    // Every board is still there: nothing to ask about.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.Texts().front();
    const std::string devices = kServices + "abc\\Devices\\abcDevice\\";
    EXPECT_EQ(Port(devices + "0"), 0x280u);
    EXPECT_EQ(Port(devices + "1"), 0x300u);
    EXPECT_EQ(Port(devices + "2"), 0x2A0u);
    EXPECT_NE(vp::RegOpenKey(kHklm, (devices + "7").c_str()), 0u);
    const std::string text = Read(con);
    EXPECT_NE(text.find("[Board0]\nBoardID=0\n"), std::string::npos);
    EXPECT_NE(text.find("[Board2]\nBoardID=2\n"), std::string::npos);
}

// A save whose board initialization file cannot be written after a renumbering: the file
// still holds the devices under the old numbers, which the next load would give to the wrong
// boards, so the configuration stays marked modified.
TEST_F(HostileBoards, FailedDeviceWriteAfterRenumberingKeepsTheSavePrompt) {
    CMainFrameModel frame;
    LoadRig(frame, 2, Caps("abc.cap"));
    frame.LoadAllDevices();
    ASSERT_TRUE(frame.Save());
    ASSERT_FALSE(frame.IsModified());
    CBoardConfigModel work(frame);
    work.Begin();
    ASSERT_TRUE(work.DeleteBoard(work.Boards().front().get()));
    work.Commit();
    const std::string ini = frame.m_environment.GetBoardIniFile();
    ASSERT_EQ(std::remove(ini.c_str()), 0);
    std::filesystem::create_directory(ini);
    prompts.Clear();
    prompts.Reply(vcfg::Answer::No);
    EXPECT_FALSE(frame.Save());
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().text, vcfg::FormatMessage(vcfg::kMsgIniWriteFailed, {ini}));
    EXPECT_TRUE(frame.IsModified());
}

// A system.ini that is a folder or garbage: no crash, and no stray file beside it.
TEST_F(HostileBoards, SystemIniFolderOrGarbage) {
    vcfg::OsVersion() = {1, 4, 10};
    std::filesystem::create_directory(dir().File("system.ini"));
    EXPECT_FALSE(vcfg::AddVxdToSystemIni("abc.vxd"));
    EXPECT_FALSE(std::filesystem::exists(dir().File("system.ini.new")));
    std::filesystem::remove(dir().File("system.ini"));
    std::string garbage(2000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 256);
    dir().Write("system.ini", garbage);
    EXPECT_TRUE(vcfg::AddVxdToSystemIni("abc.vxd"));
    const std::string text = Read(dir().File("system.ini"));
    EXPECT_NE(text.find("[386Enh]"), std::string::npos);
    EXPECT_NE(text.find("device=abc.vxd"), std::string::npos);
}
