// Kernel-driver registration: names, values, the service keys in the registry stand-in, the
// removal of boards that left the configuration, and system.ini on the Windows 9x family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driverreg.hpp"
#include "mainframemodel.hpp"
#include "resources.hpp"
#include "faultutil.h"
#include "shelltestutil.hpp"
#include "vornplat/profile.h"
#include "vornplat/registry.h"

namespace {

using vcfg::CMainFrameModel;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;

constexpr auto kHklm = vp::RegHive::LocalMachine;
// Ends in a backslash so that a service name can be appended directly. With an empty name the
// result is the Services key itself, which the removal test further down guards.
const std::string kServices = "SYSTEM\\CurrentControlSet\\Services\\";

// The start value is one that no test expects, so a read that leaves it untouched cannot pass for
// a stored 0.
std::uint32_t Dword(const std::string& key, const char* name) {
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(vp::RegGetDword(kHklm, key.c_str(), name, &value), 0u) << key << " " << name;
    return value;
}

// Every result other than 0 counts as absent, so false does not tell a missing key from one that
// failed to open for another reason.
bool KeyExists(const std::string& key) {
    return vp::RegOpenKey(kHklm, key.c_str()) == 0;
}

// A ".sys" ending in either case is dropped and "Device" is appended for the device name, while
// the letters keep their case. The "\\.\" prefix and the dots left in the name go as well:
// "a.b.sys" gives "ab" and "abDevice". A name without ".sys", such as "vorn.dm", gives "vorndm"
// for both, with no "Device" added. An empty name stays empty.
TEST(DriverNamesTest, ServiceAndDeviceNames) {
    struct Case {
        const char* driver;
        const char* service;
        const char* device;
    } cases[] = {{"abc.sys", "abc", "abcDevice"},        {"ABC.SYS", "ABC", "ABCDevice"},
                 {"\\\\.\\vorn.dm", "vorndm", "vorndm"}, {"\\\\.\\abc.sys", "abc", "abcDevice"},
                 {"a.b.sys", "ab", "abDevice"},          {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(vcfg::ServiceName(c.driver), c.service) << c.driver;
        EXPECT_EQ(vcfg::DeviceName(c.driver), c.device) << c.driver;
    }
}

// Port text is hexadecimal with or without "0x", and a leading blank is skipped. Reading stops at
// the first character that is no hex digit, so "0x1zz" gives 1. Text without a number, a value of
// 0 and the nine digits of "123456789", too many for 32 bits, all fall back to 512.
TEST(DriverNamesTest, PortAndResourceNumbers) {
    struct Port {
        const char* text;
        std::uint32_t port;
    } ports[] = {{"300", 0x300},   {"0x300", 0x300},   {"0X3f0", 0x3F0}, {"Plug&Play", 512},
                 {"", 512},        {"0", 512},         {"0x", 512},      {" 2a0", 0x2A0},
                 {"UnKnown", 512}, {"123456789", 512}, {"0x1zz", 1}};
    for (const Port& p : ports)
        EXPECT_EQ(vcfg::IoPortFromText(p.text), p.port) << p.text;
    // Resource numbers are decimal, unlike the ports: "IRQ10" gives 10, not 16. Letters and a
    // blank before the digits are skipped, and text without digits gives 0.
    struct Resource {
        const char* text;
        std::uint32_t number;
    } resources[] = {{"n/a", 0}, {"5", 5}, {"DMA5", 5}, {"IRQ10", 10}, {"", 0}, {"IRQ 15", 15}};
    for (const Resource& r : resources)
        EXPECT_EQ(vcfg::ResourceNumber(r.text), r.number) << r.text;
}

class DriverRegistryTest : public vcfgtest::ShellTest {
  protected:
    // Boards of the given capabilities files, devices loaded so that a save registers them.
    std::string LoadBoards(CMainFrameModel& frame, const std::vector<std::string>& caps) {
        // The position in caps becomes both the section number and the BoardID, so caps[2] is
        // board 2 and its device key ends in "2".
        std::string sections;
        for (std::size_t i = 0; i < caps.size(); ++i)
            sections += BoardSection(int(i), std::to_string(i), caps[i]);
        std::string con = Con("rig.con", sections);
        EXPECT_EQ(frame.LoadConfiguration(con), 1);
        // Save registers nothing while the devices are not loaded, so a test that expects service
        // keys needs this call before it saves.
        frame.LoadAllDevices();
        return con;
    }
};

TEST_F(DriverRegistryTest, NtServiceKeysOfABoard) {
    std::string abc = Caps("abc.cap");
    CMainFrameModel frame;
    LoadBoards(frame, {abc, abc, abc});
    // Gives board 2 an address that is no number, while boards 0 and 1 keep the one from their
    // configuration. The port values below then show both cases: 0x300 for board 0 and the
    // fallback 512 for board 2.
    frame.m_boards[2]->SetIoBaseAddr("Plug&Play");
    ASSERT_TRUE(frame.Save());
    // The three boards share one driver and so one service key. What differs per board lies below
    // Devices\abcDevice, in a subkey named by the board number.
    const std::string service = kServices + "abc";
    EXPECT_EQ(Dword(service, "Type"), 1u);
    EXPECT_EQ(Dword(service, "Start"), 2u);
    EXPECT_EQ(Dword(service, "ErrorControl"), 1u);
    std::vector<std::uint8_t> group;
    ASSERT_EQ(vp::RegGetBytes(kHklm, service.c_str(), "Group", &group), 0u);
    EXPECT_EQ(group.size(), 14u); // "Extended Base" and its zero
    EXPECT_EQ(Dword(service + "\\Parameters", "TraceDevice"), 2u);
    EXPECT_EQ(Dword(service + "\\Parameters", "TraceOutputLevel"), 0u);
    EXPECT_EQ(Dword(service + "\\Parameters", "TraceBreakLevel"), 5u);
    EXPECT_EQ(Dword(service + "\\Parameters", "BreakOnEntry"), 1u);
    const std::string device = service + "\\Devices\\abcDevice\\";
    EXPECT_EQ(Dword(device + "2", "BusNumber"), 0u);
    EXPECT_EQ(Dword(device + "2", "BusSlot"), 0u);
    EXPECT_EQ(Dword(device + "2", "Dma0"), 0u); // no analog-input device in the set
    EXPECT_EQ(Dword(device + "2", "Irq0"), 0u);
    EXPECT_EQ(Dword(device + "0", "IoPortRange0_low"), 0x300u);
    EXPECT_EQ(Dword(device + "2", "IoPortRange0_low"), 512u);
    std::vector<vp::RegValueInfo> values;
    ASSERT_EQ(vp::RegEnumValues(kHklm, (device + "1").c_str(), &values), 0u);
    // Exactly five values: the four read above for board 2, which are BusNumber, BusSlot, Dma0 and
    // Irq0, and the port. Index 4 also fixes the place of the port as the last one listed.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[4].name, "IoPortRange0_low");
    EXPECT_EQ(values[4].type, vp::kRegDword);
    // In the configuration file the board number is joined to the device name, "abcDevice2",
    // whereas the registry keeps it as a subkey of its own.
    EXPECT_NE(Read(dir().File("rig.con")).find("DeviceSystemDrv=abcDevice2"), std::string::npos);
}

TEST_F(DriverRegistryTest, SevenTwoHundredSeriesAndUnregisteredSavesWriteNothing) {
    CMainFrameModel frame;
    // Devices are loaded here, so the missing key comes from the product 7202 and not from an
    // unloaded state.
    LoadBoards(frame, {Caps("q.cap", CapsSpec{.productId = "7202", .systemDriver = "q.sys"})});
    ASSERT_TRUE(frame.Save());
    EXPECT_FALSE(KeyExists(kServices + "q"));
    // Devices not loaded (the board initialization file exists): nothing is registered.
    CMainFrameModel other;
    dir().Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n");
    // LoadAllDevices is left out on purpose: the save has to succeed and still leave the registry
    // alone.
    ASSERT_EQ(other.LoadConfiguration(Con("b.con", BoardSection(0, "0", Caps("abc.cap")))), 1);
    ASSERT_TRUE(other.Save());
    EXPECT_FALSE(KeyExists(kServices + "abc"));
}

TEST_F(DriverRegistryTest, RemovedBoardIsUnregisteredOnYes) {
    std::string abc = Caps("abc.cap");
    CMainFrameModel frame;
    LoadBoards(frame, {abc, abc});
    ASSERT_TRUE(frame.Save());
    ASSERT_TRUE(KeyExists(kServices + "abc\\Devices\\abcDevice\\1"));
    // A marker that no save writes. If it is gone afterwards, the service key was deleted and
    // built anew rather than having only the subkey of board 1 taken out.
    vp::RegSetDword(kHklm, (kServices + "abc").c_str(), "Extra", 7);

    // Board 1 leaves; the question, Yes: the service is written again with board 0 only.
    frame.m_boards.pop_back();
    // The answer has to be queued before Save, which asks in the middle of its work.
    prompts.Reply(vcfg::Answer::Yes);
    ASSERT_TRUE(frame.Save());
    // One question covers the removal, and the checks on its text, buttons and icon fix its form
    // as well.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, vcfg::kMsgRemoveOldBoards);
    EXPECT_EQ(prompts.shown[0].buttons, vcfg::Buttons::YesNo);
    EXPECT_EQ(prompts.shown[0].icon, vcfg::Icon::Question);
    EXPECT_TRUE(KeyExists(kServices + "abc\\Devices\\abcDevice\\0"));
    EXPECT_FALSE(KeyExists(kServices + "abc\\Devices\\abcDevice\\1"));
    std::uint32_t extra = 0;
    // A result other than 0 means that the marker is gone, while the key of board 0 checked above
    // is there again.
    EXPECT_NE(vp::RegGetDword(kHklm, (kServices + "abc").c_str(), "Extra", &extra), 0u);
}

TEST_F(DriverRegistryTest, NoKeepsTheOldKeysAndDoesNotAskAgain) {
    std::string abc = Caps("abc.cap");
    CMainFrameModel frame;
    LoadBoards(frame, {abc, abc});
    ASSERT_TRUE(frame.Save());
    frame.m_boards.pop_back();
    prompts.Reply(vcfg::Answer::No);
    ASSERT_TRUE(frame.Save());
    EXPECT_TRUE(KeyExists(kServices + "abc\\Devices\\abcDevice\\1"));
    // Two pairs went in and one is left, that of board 0. The pair of the removed board is
    // forgotten even though its key stays, which is why the second save has nothing to ask.
    ASSERT_EQ(frame.m_registeredDrivers.size(), 1u);
    // Drops the first question from the record, so that the check below sees only what the second
    // save shows.
    prompts.Clear();
    ASSERT_TRUE(frame.Save());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DriverRegistryTest, PairsOfANewConfigurationStayUntilTheNextSave) {
    CMainFrameModel frame;
    LoadBoards(frame, {Caps("abc.cap")});
    // The configuration was loaded but never saved, so its pair comes from loading alone. Starting
    // a new configuration does not drop that pair; the save below still asks about it.
    frame.NewConfiguration();
    // Points the board initialization file into the test folder, so that the save has a path of
    // its own to work with.
    frame.m_environment.SetBoardIniFile(dir().File("new.ini"));
    frame.LoadAllDevices();
    // The new configuration has no file name yet, so Save needs a chooser. This scripts its
    // answer, and the count of one below covers messages only.
    prompts.Choose(dir().File("new.con"));
    ASSERT_TRUE(frame.Save());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, vcfg::kMsgRemoveOldBoards);
    EXPECT_TRUE(frame.m_registeredDrivers.empty());
}

TEST_F(DriverRegistryTest, RemovalSparesTheSevenTwoHundredSeriesAndEmptyNames) {
    CMainFrameModel frame;
    ASSERT_EQ(vp::RegCreateKey(kHklm, (kServices + "q").c_str()), 0u);
    ASSERT_EQ(vp::RegCreateKey(kHklm, (kServices + "other").c_str()), 0u);
    // Pairs set by hand, with no boards in the frame, so both count as removed. The first is
    // flagged as one of the 7200 series. The second has a driver name of nothing but the prefix,
    // so its service name is empty and its key path would be the Services key itself.
    frame.m_registeredDrivers = {{"q.sys", "0", true, {}}, {"\\\\.\\", "1", false, {}}};
    // Stands in for loading a configuration: the flag and the paths below are what Save needs to
    // get as far as the removal.
    frame.m_bDevicesLoaded = 1;
    frame.m_strConfigPath = dir().File("x.con");
    frame.m_environment.SetFileName(frame.m_strConfigPath);
    frame.m_environment.SetBoardIniFile(dir().File("x.ini"));
    prompts.Reply(vcfg::Answer::Yes);
    ASSERT_TRUE(frame.Save());
    // Two pairs left the configuration, yet there is a single question for both.
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(KeyExists(kServices + "q"));
    EXPECT_TRUE(KeyExists(kServices + "other")); // the Services key itself was not deleted
}

// The word is compared without regard to case or to blanks around it, and it may be followed by a
// colon and more text. It has to be the whole word: "UnknownDevice.sys" is a real name and
// "Unknow" is too short. Empty text is no placeholder.
TEST(DriverNamesTest, PlaceholdersNameNoDriver) {
    for (const char* name :
         {"Unknown", "UnKnown", "UNKNOWN", " Unknown ", "UnKnown: No Capability file loaded"})
        EXPECT_TRUE(vcfg::IsPlaceholderDriverName(name)) << name;
    for (const char* name : {"", "abc.sys", "UnknownDevice.sys", "\\\\.\\vorndm32", "Unknow"})
        EXPECT_FALSE(vcfg::IsPlaceholderDriverName(name)) << name;
}

// A jumpered board whose capabilities name no kernel driver for the system: the placeholder
// "Unknown" is registered as nothing, and no service of that name is removed either.
TEST_F(DriverRegistryTest, APlaceholderDriverNameIsNeitherRegisteredNorRemoved) {
    // A service that happens to bear the placeholder's name. Its subkey "Other" shows at the end
    // whether a removal touched it.
    ASSERT_EQ(vp::RegCreateKey(kHklm, (kServices + "Unknown\\Other").c_str()), 0u);
    CMainFrameModel frame;
    LoadBoards(frame, {Caps("none.cap", CapsSpec{.systemDriver = ""}), Caps("abc.cap")});
    // With no driver in the capabilities, the board itself reports "Unknown". That text, not an
    // empty one, is what the save has to recognize.
    ASSERT_EQ(frame.m_boards[0]->GetDeviceSystemDrv(), "Unknown");
    ASSERT_TRUE(frame.Save());
    EXPECT_FALSE(KeyExists(kServices + "Unknown\\Parameters"));
    EXPECT_FALSE(KeyExists(kServices + "Unknown\\Devices"));
    // The second board is registered as usual, so a placeholder on one board does not stop the
    // others.
    EXPECT_TRUE(KeyExists(kServices + "abc\\Devices\\abcDevice\\1"));

    // The board leaves; Yes to the question removes nothing of a service "Unknown".
    frame.m_boards.erase(frame.m_boards.begin());
    prompts.Reply(vcfg::Answer::Yes);
    ASSERT_TRUE(frame.Save());
    EXPECT_TRUE(KeyExists(kServices + "Unknown\\Other"));
}

// Loading renumbers the boards; an unchanged save asks nothing, and each board's device key
// moves to its number now.
TEST_F(DriverRegistryTest, AnUnchangedSaveOfRenumberedBoardsAsksNothing) {
    const std::string abc = Caps("abc.cap");
    // Section 0 carries the BoardID 7. Loading turns it into board 0, so the key planted below for
    // 7 is out of date while the board itself is still there.
    const std::string con = Con("rig.con", BoardSection(0, "7", abc));
    // What the save that wrote the file registered.
    ASSERT_EQ(vp::RegCreateKey(kHklm, (kServices + "abc\\Devices\\abcDevice\\7").c_str()), 0u);
    // The first pass starts from the planted key 7, the second from whatever the first save wrote.
    // Each pass uses a new frame, so only the files and the registry carry over.
    for (int save = 0; save < 2; ++save) {
        CMainFrameModel frame;
        ASSERT_EQ(frame.LoadConfiguration(con), 1);
        frame.LoadAllDevices();
        ASSERT_TRUE(frame.Save());
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // text, so front() is not called on an empty list.
        EXPECT_TRUE(prompts.shown.empty()) << prompts.Texts().front();
        EXPECT_TRUE(KeyExists(kServices + "abc\\Devices\\abcDevice\\0"));
        EXPECT_FALSE(KeyExists(kServices + "abc\\Devices\\abcDevice\\7"));
        // Moving the device key from 7 to 0 must not cost the service its other keys.
        EXPECT_TRUE(KeyExists(kServices + "abc\\Parameters"));
    }
}

TEST_F(DriverRegistryTest, WindowsNineXListsTheVxdInSystemIni) {
    // Assigning through OsVersion() changes the version that the code under test sees, and the
    // save then works on system.ini instead of the service keys.
    vcfg::OsVersion() = {1, 4, 10};
    // [386Enh] stands in the middle and ends with a blank line. The expected text shows the new
    // lines directly after the last device line, before that blank line, with the sections around
    // them unchanged.
    dir().Write("system.ini", "[boot]\nshell=x\n[386Enh]\ndevice=*vpicd\ndevice=other.vxd\n\n"
                              "[drivers]\nwave=w\n");
    std::string vxd = Caps("v.cap");
    CMainFrameModel frame;
    // Two boards with the same driver must lead to a single device line.
    LoadBoards(frame, {vxd, vxd});
    EXPECT_EQ(frame.m_boards[0]->GetDeviceSystemDrv(), "Abc.VXD");
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Read(dir().File("system.ini")),
              "[boot]\nshell=x\n[386Enh]\ndevice=*vpicd\ndevice=other.vxd\ndevice=Abc.VXD\n"
              "VORNDMABUFFERSIZE=512\n\n[drivers]\nwave=w\n");
    EXPECT_FALSE(KeyExists(kServices + "Abc"));

    // A driver that is no VxD writes nothing.
    std::remove(dir().File("system.ini").c_str());
    EXPECT_FALSE(vcfg::AddVxdToSystemIni("abc.sys"));
    EXPECT_EQ(Read(dir().File("system.ini")), "");
    // The leading backslash and dot are dropped from the name, giving "device=Abc.vxd". With no
    // file there, the call creates it together with its section.
    EXPECT_TRUE(vcfg::AddVxdToSystemIni("\\.Abc.vxd"));
    EXPECT_EQ(Read(dir().File("system.ini")), "[386Enh]\ndevice=Abc.vxd\nVORNDMABUFFERSIZE=512\n");
}

// A system.ini that cannot be read (the user may not read it, or a pipe or an endless device
// stands at its name) is left as it is: nothing is written in its place. Each case runs in a
// child under an alarm, since a read that waits on a pipe never comes back.
TEST_F(DriverRegistryTest, ASystemIniThatCannotBeReadIsLeftAsItIs) {
    // Empty when there is no ordinary user to switch to. The first case is then skipped and the
    // other two still run.
    const std::optional<vt::User> user = vt::OrdinaryUser();
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> make;
        bool asUser; // read as the ordinary user
    };
    const std::string lines = "[boot]\nshell=x\n[386Enh]\ndevice=*vpicd\n\n[drivers]\nwave=w\n";
    const Case cases[] = {
        {"a file only its owner may write",
         [&](const std::string& path) {
             dir().Write("system.ini", lines);
             // Mode 0200 lets the owner write but not read. The folder goes to the same user too,
             // so that the child could create or replace files there; otherwise missing folder
             // rights alone would keep system.ini unchanged.
             return ::chmod(path.c_str(), 0200) == 0 && user &&
                    ::chown(path.c_str(), user->uid, user->gid) == 0 &&
                    ::chown(dir().path().c_str(), user->uid, user->gid) == 0;
         },
         true},
        {"a pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         false},
        {"a link to /dev/zero",
         [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }, false},
    };
    const std::string path = dir().File("system.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left at this name. For a symbolic link this removes the
        // link, not its target.
        std::remove(path.c_str());
        if (c.asUser && !user) continue;
        ASSERT_TRUE(c.make(path));
        struct stat before {};
        // lstat looks at the entry itself. For the link this is the link and not /dev/zero, so a
        // link replaced by a plain file would be noticed.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        std::vector<std::string> names = vt::FilesIn(dir().path());
        VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
            ::alarm(30);
            // The superuser may read a file whatever its mode says, so the child has to give up
            // those rights for the first case to mean anything.
            if (c.asUser && !vt::BecomeUser(*user))
                return "skip: the ordinary user's rights cannot be taken";
            return vcfg::AddVxdToSystemIni("Abc.vxd") ? "written" : "";
        }));
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // The same inode shows that no new file was moved over the name, and the same size that
        // nothing was written into it.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        std::vector<std::string> left = vt::FilesIn(dir().path());
        std::sort(names.begin(), names.end());
        std::sort(left.begin(), left.end());
        // The sorted listings must match, so a temporary file left after the refused write fails
        // the test as well.
        EXPECT_EQ(left, names) << "files left behind";
    }
}

// Another program writing keys of system.ini while device lines are added: nothing either
// writes is lost, since each reads the file under its lock.
TEST_F(DriverRegistryTest, SystemIniKeysOfAnotherProgramStay) {
    constexpr int kEach = 40;
    const std::string path = dir().Write("system.ini", "[boot]\nshell=x\n[386Enh]\n");
    // The pipe is a starting gate: both children wait on it, so that their writes overlap instead
    // of running one after the other.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // Returns in the parent only, with the child's process id. The child does its writes and
    // leaves through _exit, so it never runs the rest of the test or the test program's exit work.
    auto writer = [&](bool devices) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::close(start[1]);
        // No byte is ever sent. The read returns at end of file, which comes only when every copy
        // of the write end is closed; that is why the child closes its own copy first.
        char go;
        (void)!::read(start[0], &go, 1);
        bool ok = true;
        for (int i = 0; i < kEach; ++i) {
            const std::string name = "v" + std::to_string(i);
            // The call stands before "&& ok", so it runs on every round and an earlier failure
            // does not cut the later writes short.
            ok = (devices ? vcfg::AddVxdToSystemIni(name + ".vxd")
                          : vp::ProfileWriteString("drivers", name.c_str(), "w", path.c_str())) &&
                 ok;
        }
        ::_exit(ok ? 0 : 1);
    };
    const pid_t children[] = {writer(true), writer(false)};
    ::close(start[0]);
    ::close(start[1]);
    // A child exits with 0 only if each of its 40 writes reported success, so a refused write is
    // told apart from one that was lost later.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = Read(path);
    for (int i = 0; i < kEach; ++i) {
        const std::string name = "v" + std::to_string(i);
        // One writer adds 40 device lines and the other 40 keys under [drivers]. A write based on
        // an old reading of the file would drop some of the other's entries.
        EXPECT_NE(text.find("device=" + name + ".vxd\n"), std::string::npos) << name;
        EXPECT_EQ(vp::ProfileGet("drivers", name.c_str(), "", path.c_str()), "w") << name;
    }
}

// Lines of other line ends stay byte for byte when a device line is added.
TEST_F(DriverRegistryTest, SystemIniKeepsTheLinesItDoesNotChange) {
    // The first file ends its lines with CR LF, so the new lines do too, and the odd "\r\r\n"
    // stays. In the second the last line has no end and gets one before the new lines. In the
    // third a lone CR stays and LF follows it; the missing [386Enh] section is then added at the
    // end with plain LF.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"[boot]\r\nshell=x\r\r\n[386Enh]\r\ndevice=a.vxd\r\n",
         "[boot]\r\nshell=x\r\r\n[386Enh]\r\ndevice=a.vxd\r\ndevice=Abc.vxd\r\n"
         "VORNDMABUFFERSIZE=512\r\n"},
        {"[386Enh]\ndevice=a.vxd", "[386Enh]\ndevice=a.vxd\ndevice=Abc.vxd\nVORNDMABUFFERSIZE=512\n"},
        {"[boot]\nx=1\r", "[boot]\nx=1\r\n[386Enh]\ndevice=Abc.vxd\nVORNDMABUFFERSIZE=512\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir().Write("system.ini", c.before);
        EXPECT_TRUE(vcfg::AddVxdToSystemIni("Abc.vxd"));
        EXPECT_EQ(Read(path), c.after) << c.before;
    }
}

} // namespace
