// Saving under faults from outside: a save killed in the middle, a full disk, a link planted at
// the backup's name and a file the user may not write. The environment file and its backup are
// each wholly one saved version, never a part.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "driverreg.hpp"
#include "faultutil.h"
#include "mainframemodel.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"

namespace {

namespace fs = std::filesystem;
using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;

class SaveFaultsTest : public vcfgtest::ShellTest {
  protected:
    // A configuration of 16 boards in folder (the test's own by default).
    std::string LoadRig(CMainFrameModel& frame, const std::string& folder = "") {
        const std::string caps = Caps("abc.cap");
        std::string boards;
        for (int n = 0; n < 16; ++n)
            boards += BoardSection(n, std::to_string(n), caps);
        dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n");
        const std::string con = (folder.empty() ? dir().path() : folder) + "/rig.con";
        fs::copy_file(Con("made.con", boards), con, fs::copy_options::overwrite_existing);
        EXPECT_EQ(frame.LoadConfiguration(con), 1);
        EXPECT_EQ(frame.m_boards.size(), 16u);
        return con;
    }
};

// Saves killed at times spread over their work: the file and its backup are each one whole
// saved version, so the next load finds every board with every key, and the board
// initialization file is always there.
TEST_F(SaveFaultsTest, AKilledSaveLeavesWholeFiles) {
    CMainFrameModel frame;
    const std::string con = LoadRig(frame);
    frame.LoadAllDevices(); // so that every save writes the board initialization file too
    std::string versions[2];
    for (int v = 0; v < 2; ++v) {
        frame.m_environment.SetEnvString("Version " + std::to_string(v));
        ASSERT_TRUE(frame.Save());
        versions[v] = Read(con);
    }
    const std::string devices = Read(dir().File("board.ini"));
    ASSERT_NE(devices.find("[LogicalDevice"), std::string::npos);
    for (unsigned kill = 0; kill < 12; ++kill) {
        vt::KillDuring(
            [&, n = 0u]() mutable {
                frame.m_environment.SetEnvString("Version " + std::to_string(n++ % 2));
                frame.Save();
            },
            1000 + kill * 3001 % 30000);
        for (const std::string& file : {con, con + ".bak"}) {
            const std::string text = Read(file);
            EXPECT_TRUE(text == versions[0] || text == versions[1])
                << file << " after kill " << kill << ":\n"
                << text;
        }
        EXPECT_EQ(Read(dir().File("board.ini")), devices) << "after kill " << kill;
    }
}

// A disk too full for the new file: the save says so and the file stays as it was.
TEST_F(SaveFaultsTest, AFullDiskKeepsThePreviousFile) {
    const std::string disk = dir().File("disk");
    fs::create_directory(disk);
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        const bool mounted = vt::MountSmallDisk(disk, 64 * 1024);
        CMainFrameModel frame;
        const std::string con = LoadRig(frame, disk);
        const std::string before = Read(con);
        if (!mounted) vt::LimitFileSize(32 * 1024);
        frame.m_environment.SetEnvString(std::string(100 * 1024, 'e'));
        std::string problems;
        if (frame.Save()) problems += "the save succeeded\n";
        if (Read(con) != before) problems += "the file changed\n";
        if (!frame.IsModified()) problems += "the changes were dropped\n";
        if (prompts.shown.empty() ||
            prompts.shown.back().text != vcfg::FormatMessage(vcfg::kMsgWriteFailed, {con}))
            problems += "no message\n";
        return problems;
    }));
}

// Links planted at the names a save writes are replaced, their targets never written: the
// backup, and the file system.ini was once written to before it took its place.
TEST_F(SaveFaultsTest, LinksAtTheNamesASaveWritesAreNotFollowed) {
    CMainFrameModel frame;
    const std::string con = LoadRig(frame);
    const std::string before = Read(con);
    const std::string precious = dir().Write("precious", "precious\n");
    fs::create_symlink(precious, con + ".bak");
    frame.m_environment.SetEnvString("Changed");
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Read(precious), "precious\n");
    EXPECT_FALSE(fs::is_symlink(con + ".bak"));
    EXPECT_EQ(Read(con + ".bak"), before);

    vcfg::OsVersion() = {1, 4, 10};
    fs::create_symlink(precious, dir().File("system.ini.new"));
    ASSERT_TRUE(vcfg::AddVxdToSystemIni("abc.vxd"));
    EXPECT_EQ(Read(precious), "precious\n");
    EXPECT_EQ(Read(dir().File("system.ini")), "[386Enh]\ndevice=abc.vxd\nVORNDMABUFFERSIZE=512\n");
}

// A configuration the user may not write is not replaced, although the folder would let it be.
TEST_F(SaveFaultsTest, AFileTheUserMayNotWriteIsKept) {
    const std::optional<vt::User> user = vt::OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to run as";
    const std::string folder = dir().File("ro");
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), user->uid, user->gid), 0);
    ::chmod(dir().path().c_str(), 0755);
    const std::string con = folder + "/rig.con";
    {
        CMainFrameModel frame;
        LoadRig(frame, folder);
    }
    ASSERT_EQ(::chown(con.c_str(), user->uid, user->gid), 0);
    ::chmod(con.c_str(), 0444);
    const std::string before = Read(con);
    struct stat old {};
    ASSERT_EQ(::stat(con.c_str(), &old), 0);
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        if (!vt::BecomeUser(*user)) return "skip: the ordinary user's rights cannot be taken";
        CMainFrameModel frame;
        if (frame.LoadConfiguration(con) != 1) return "the configuration does not load";
        frame.m_environment.SetEnvString("Changed");
        std::string problems;
        if (frame.Save()) problems += "the save succeeded\n";
        if (prompts.shown.empty() ||
            prompts.shown.back().text != vcfg::FormatMessage(vcfg::kMsgWriteFailed, {con}))
            problems += "no message\n";
        return problems;
    }));
    struct stat now {};
    ASSERT_EQ(::stat(con.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(Read(con), before);
    EXPECT_FALSE(fs::exists(con + ".bak"));
}

} // namespace
