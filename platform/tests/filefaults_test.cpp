// Files under faults from outside: a full disk, writers killed in the middle of their work,
// several programs writing one file, links and files planted in the Windows directory, and
// files the user may not write. After each, every file is wholly the old or wholly the new one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "faultutil.h"
#include "testutil.h"
#include "vornplat/files.h"
#include "vornplat/handles.h"
#include "vornplat/module.h"
#include "vornplat/profile.h"
#include "vornplat/registry.h"

namespace {

namespace fs = std::filesystem;
using vp::RegHive;

constexpr const char* kKey = "Software\\VORN\\Faults";

// What a child found wrong, as one text ("" when nothing).
class Problems {
  public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + " (last error " + std::to_string(vp::LastError()) + ")\n";
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

std::set<std::string> Names(const std::string& folder) {
    std::vector<std::string> names = vt::FilesIn(folder);
    return {names.begin(), names.end()};
}

std::string HiveValue(const char* name) {
    vp::RegFlushCache();
    std::string value;
    return vp::RegGetString(RegHive::CurrentUser, kKey, name, &value) == 0 ? value : "<none>";
}

class FileFaultsTest : public vt::WindowsDirTest {
  protected:
    // A folder of the test's own, made now.
    std::string Folder(const std::string& name) const {
        fs::create_directories(dir().File(name));
        return dir().File(name);
    }
};

// A disk too full for the new content: each writer fails, says why, and leaves every file as it
// was, with nothing of its own left behind.
TEST_F(FileFaultsTest, AFullDiskLeavesEveryFileAsItWas) {
    const std::string disk = Folder("disk");
    const std::string big = dir().Write("big.txt", std::string(256 * 1024, 'n'));
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        const bool mounted = vt::MountSmallDisk(disk, 128 * 1024);
        const std::string ini = disk + "/x.ini", backup = ini + ".bak";
        vt::ScopedEnv registry("VORN_REGISTRY", disk + "/registry");
        if (!vp::ProfileWriteString("S", "k", "old", ini.c_str()) ||
            !vp::FileReplace(backup.c_str(), "precious\n", vp::FileBackup::None) ||
            vp::RegCreateKey(RegHive::CurrentUser, kKey) != 0 ||
            vp::RegSetString(RegHive::CurrentUser, kKey, "v", "old") != 0)
            return "set-up failed";
        const std::string oldIni = vt::ReadFile(ini);
        const std::string hive = disk + "/registry/HKEY_CURRENT_USER.hive";
        const std::string oldHive = vt::ReadFile(hive);
        // Without a disk of its own, the same failure comes from a file size limit.
        if (!mounted) vt::LimitFileSize(64 * 1024);
        const std::uint32_t full = mounted ? vp::kErrDiskFull : vp::kErrWriteFault;

        Problems p;
        const std::string huge(200 * 1024, 'h');
        auto fails = [&](bool result, const std::string& what) {
            p.Expect(!result && vp::LastError() == full, what);
        };
        fails(vp::ProfileWriteString("S", "k", huge.c_str(), ini.c_str()), "key write");
        fails(vp::ProfileWriteString("T", "new", huge.c_str(), ini.c_str()), "new section");
        fails(vp::FileReplace(ini.c_str(), huge, vp::FileBackup::Required), "replace");
        fails(vp::FileCopy(big.c_str(), backup.c_str(), false), "copy");
        // Across file systems a move is a copy.
        if (mounted) fails(vp::FileMove(big.c_str(), backup.c_str()), "move");
        p.Expect(vp::RegSetString(RegHive::CurrentUser, kKey, "v", huge.c_str()) ==
                     vp::kErrRegIoFailed,
                 "registry");

        p.Expect(vt::ReadFile(ini) == oldIni, "the file changed");
        p.Expect(vt::ReadFile(backup) == "precious\n", "the backup changed");
        p.Expect(vt::ReadFile(hive) == oldHive, "the hive changed");
        p.Expect(fs::file_size(big) == 256 * 1024, "the moved file changed");
        p.Expect(Names(disk) == std::set<std::string>{"x.ini", "x.ini.bak", "registry"},
                 "files left behind");
        p.Expect(Names(disk + "/registry") == std::set<std::string>{"HKEY_CURRENT_USER.hive"},
                 "hive files left behind");
        return p.Text();
    }));
}

// Writers killed at times spread over their work: each file is one whole version, and the next
// writer of the file removes what the killed one left.
TEST_F(FileFaultsTest, AKilledWriterLeavesWholeFilesAndTheNextWriterTidiesUp) {
    const std::string a(300 * 1024, 'a'), b(200 * 1024, 'b');
    struct Case {
        const char* what;
        std::function<void(unsigned n)> write; // the n-th write of the writer
        std::function<std::string()> whole;   // "" when the files are whole
        std::string folder;
        std::set<std::string> files; // the folder's files once the writer is done
    };
    const std::string iniDir = Folder("ini"), replaceDir = Folder("replace"),
                      copyDir = Folder("copy"), regDir = Folder("registry");
    const std::string ini = iniDir + "/x.ini", replaced = replaceDir + "/x.con",
                      copied = copyDir + "/x.bak";
    const std::string sources[] = {dir().Write("a.txt", a), dir().Write("b.txt", b)};
    vt::ScopedEnv registry("VORN_REGISTRY", regDir);
    ASSERT_EQ(vp::RegCreateKey(RegHive::CurrentUser, kKey), 0u);
    dir().Write("replace/x.con", "first\n");
    dir().Write("copy/x.bak", "first\n");
    // (A backup is missing until the first write makes it.)
    auto oneOf = [&](const std::string& file) {
        const std::string text = vt::ReadFile(file);
        const bool whole = text == a || text == b || text == "first\n" ||
                           (text.empty() && !fs::exists(file));
        return whole ? "" : file + " is cut\n";
    };

    const Case cases[] = {
        {"key writes",
         [&](unsigned n) {
             vp::ProfileWriteString("S", ("K" + std::to_string(n % 40)).c_str(),
                                    std::string(2000, char('a' + n % 26)).c_str(), ini.c_str());
         },
         [&]() -> std::string {
             const std::string text = vt::ReadFile(ini);
             if (!text.empty() && text.back() != '\n') return "the last line is cut";
             std::size_t start = 0;
             for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos;
                  start = nl + 1) {
                 const std::string line = text.substr(start, nl - start);
                 const std::size_t eq = line.find('=');
                 if (line == "[S]") continue;
                 if (eq == std::string::npos || line.size() - eq - 1 != 2000 ||
                     line.find_first_not_of(line[eq + 1], eq + 1) != std::string::npos)
                     return "a cut line: " + line.substr(0, 40);
             }
             return "";
         },
         iniDir,
         {"x.ini"}},
        {"whole-file replacements with a backup",
         [&](unsigned n) {
             vp::FileReplace(replaced.c_str(), n % 2 ? b : a, vp::FileBackup::Required);
         },
         [&] { return oneOf(replaced) + oneOf(replaced + ".bak"); },
         replaceDir,
         {"x.con", "x.con.bak"}},
        {"copies",
         [&](unsigned n) { vp::FileCopy(sources[n % 2].c_str(), copied.c_str(), false); },
         [&] { return oneOf(copied); },
         copyDir,
         {"x.bak"}},
        {"registry values",
         [&](unsigned n) {
             vp::RegSetString(RegHive::CurrentUser, kKey, "v", (n % 2 ? b : a).c_str());
         },
         [&]() -> std::string {
             const std::string value = HiveValue("v");
             return value == a || value == b || value == "<none>" ? "" : "the value is cut";
         },
         regDir,
         {"HKEY_CURRENT_USER.hive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned kill = 0; kill < 12; ++kill) {
            vt::KillDuring([&, n = 0u]() mutable { c.write(n++); }, 2000 + kill * 3001 % 40000);
            EXPECT_EQ(c.whole(), "") << "kill " << kill;
        }
        c.write(0);
        EXPECT_EQ(c.whole(), "");
        EXPECT_EQ(Names(c.folder), c.files);
    }
}

// Programs writing distinct keys of one file at the same time: no key is lost.
TEST_F(FileFaultsTest, ProgramsWritingOneFileLoseNoKey) {
    constexpr int kWriters = 3, kKeys = 25;
    const std::string ini = dir().File("shared.ini");
    auto key = [](int w, int k) { return "W" + std::to_string(w) + "K" + std::to_string(k); };
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1); // all start together when the pipe closes
            bool ok = true;
            for (int k = 0; k < kKeys; ++k)
                ok = vp::ProfileWriteString("Keys", key(w, k).c_str(), "v", ini.c_str()) && ok;
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(vp::ProfileSectionValues("Keys", ini.c_str()).size(), size_t(kWriters * kKeys));
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(vp::ProfileGet("Keys", key(w, k).c_str(), "", ini.c_str()), "v") << key(w, k);
    EXPECT_EQ(Names(dir().path()), std::set<std::string>{"shared.ini"});
}

// The start time of a process as its temporary files carry it.
std::string StartOf(pid_t pid) {
    const std::string stat = vt::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    unsigned long long start = 0;
    const std::size_t close = stat.rfind(')');
    if (close != std::string::npos)
        std::sscanf(stat.c_str() + close + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d "
                    "%llu",
                    &start);
    return std::to_string(start);
}

// Links and files planted at the names the writers make: nothing is written through a link,
// a dead writer's temporary file goes, a live writer's stays, and no library is taken from
// the Windows directory or the working directory.
TEST_F(FileFaultsTest, PlantedLinksAndFilesAreNeverFollowed) {
    const std::string ini = dir().Write("x.ini", "[S]\nk=old\n");
    const std::string precious = dir().Write("precious", "precious\n");
    auto unchanged = [&] { EXPECT_EQ(vt::ReadFile(precious), "precious\n"); };

    // A link at the backup's name is replaced, its target never written.
    fs::create_symlink(precious, ini + ".bak");
    ASSERT_TRUE(vp::FileReplace("x.ini", "[S]\nk=new\n", vp::FileBackup::Required));
    unchanged();
    EXPECT_FALSE(fs::is_symlink(ini + ".bak"));
    EXPECT_EQ(vt::ReadFile(ini + ".bak"), "[S]\nk=old\n");
    fs::remove(ini + ".bak");
    fs::create_symlink(precious, ini + ".bak");
    ASSERT_TRUE(vp::FileCopy(ini.c_str(), (ini + ".bak").c_str(), false));
    unchanged();
    EXPECT_FALSE(fs::is_symlink(ini + ".bak"));

    // A dangling link at a lock file's name: the write is refused, the target never made.
    fs::create_symlink(dir().File("made-by-link"), ini + ".lock");
    vp::SetLastError(0);
    EXPECT_FALSE(vp::ProfileWriteString("S", "k", "x", ini.c_str()));
    EXPECT_EQ(vp::LastError(), std::uint32_t(vp::kErrAccessDenied));
    EXPECT_FALSE(vp::FileReplace(ini.c_str(), "x", vp::FileBackup::None));
    EXPECT_EQ(vt::ReadFile(ini), "[S]\nk=new\n");
    const std::string registry = Folder("registry");
    fs::create_symlink(dir().File("made-by-link"), registry + "/HKEY_CURRENT_USER.hive.lock");
    {
        vt::ScopedEnv env("VORN_REGISTRY", registry);
        EXPECT_EQ(vp::RegCreateKey(RegHive::CurrentUser, kKey), vp::kErrRegAccessDenied);
    }
    EXPECT_FALSE(fs::exists(dir().File("made-by-link")));
    fs::remove(ini + ".lock");

    // Temporary files: a dead writer's is removed by the next write, a live one's (which its
    // writer holds locked) stays, and a link at such a name is neither followed nor counted as
    // the writer's file.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTemp = "x.ini.~" + std::to_string(dead) + "-1.abcDEF";
    const std::string liveTemp =
        "x.ini.~" + std::to_string(::getpid()) + "-" + StartOf(::getpid()) + ".abc123";
    const std::string deadLink = "x.ini.~" + std::to_string(dead) + "-2.abc123";
    dir().Write(deadTemp, "left by a killed writer");
    dir().Write(liveTemp, "being written");
    const int live = ::open(dir().File(liveTemp).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    fs::create_symlink(precious, dir().File(deadLink));
    ASSERT_TRUE(vp::ProfileWriteString("S", "k", "newer", ini.c_str()));
    EXPECT_FALSE(fs::exists(dir().File(deadTemp)));
    EXPECT_TRUE(fs::exists(dir().File(liveTemp)));
    ::close(live);
    EXPECT_TRUE(fs::is_symlink(dir().File(deadLink)));
    unchanged();

    // A library of the driver's name in the Windows directory or the working directory.
    const std::string library = std::string(VORN_TEST_STANDIN_DIR) + "/libvorntestdev.so";
    fs::copy_file(library, dir().File("libvornplanted.so"));
    const fs::path cwd = fs::current_path();
    fs::current_path(dir().path());
    int error = 0;
    for (const char* name : {"libvornplanted.so", "./libvornplanted.so"}) {
        EXPECT_EQ(vp::ModuleLoad(name, &error), nullptr) << name;
        EXPECT_EQ(error, vp::kErrModuleNotFound) << name;
    }
    fs::current_path(cwd);
    // Named by its full path, it is the caller's choice.
    vp::Module* module = vp::ModuleLoad(dir().File("libvornplanted.so").c_str(), &error);
    EXPECT_NE(module, nullptr) << error;
    vp::ModuleUnload(module);
}

// A file the user may not write is refused as access denied and left as it is, although the
// folder would let a rename replace it.
TEST_F(FileFaultsTest, AFileTheUserMayNotWriteIsRefused) {
    const std::optional<vt::User> user = vt::OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to run as";
    const std::string folder = Folder("ro");
    const std::string ini = dir().Write("ro/x.ini", "[S]\nk=old\n");
    const std::string source = dir().Write("ro/source", "new\n");
    const std::string registry = Folder("ro/registry");
    {
        vt::ScopedEnv env("VORN_REGISTRY", registry);
        ASSERT_EQ(vp::RegCreateKey(RegHive::CurrentUser, kKey), 0u);
    }
    const std::string hive = registry + "/HKEY_CURRENT_USER.hive";
    const std::string oldHive = vt::ReadFile(hive);
    for (const std::string& path : {folder, ini, source, registry, hive})
        ASSERT_EQ(::chown(path.c_str(), user->uid, user->gid), 0) << path;
    ::chmod(dir().path().c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
    ::chmod(ini.c_str(), 0444);
    ::chmod(hive.c_str(), 0400);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);

    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        if (!vt::BecomeUser(*user)) return "skip: the ordinary user's rights cannot be taken";
        vt::ScopedEnv env("VORN_REGISTRY", registry);
        Problems p;
        auto denied = [&](bool result, const std::string& what) {
            p.Expect(!result && vp::LastError() == std::uint32_t(vp::kErrAccessDenied), what);
        };
        denied(vp::ProfileWriteString("S", "k", "new", ini.c_str()), "key write");
        denied(vp::ProfileWriteString("S", nullptr, nullptr, ini.c_str()), "section delete");
        denied(vp::FileReplace(ini.c_str(), "new", vp::FileBackup::None), "replace");
        denied(vp::FileCopy(source.c_str(), ini.c_str(), false), "copy");
        p.Expect(vp::RegSetDword(RegHive::CurrentUser, kKey, "v", 1) == vp::kErrRegAccessDenied,
                 "registry");
        return p.Text();
    }));
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(vt::ReadFile(ini), "[S]\nk=old\n");
    EXPECT_EQ(vt::ReadFile(hive), oldHive);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"x.ini", "source", "registry"}));
    EXPECT_EQ(Names(registry), std::set<std::string>{"HKEY_CURRENT_USER.hive"});
}

} // namespace
