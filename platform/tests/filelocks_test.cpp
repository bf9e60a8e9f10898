// The locks of file writers: a writer's temporary file is its own as long as it holds it locked
// (whatever its pid means to others), the destination's lock is taken by copies and moves, a
// lock file that holds data is the user's, root keeps the owner of the files it replaces, and a
// move onto a read-only file is refused on one file system as across two.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sched.h>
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

constexpr const char* kKey = "Software\\VORN\\Locks";
constexpr const char* kHive = "registry/HKEY_CURRENT_USER.hive";

// A process that holds files locked, as their writers do, until it is destroyed.
class Holder {
  public:
    explicit Holder(const std::vector<std::string>& files) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(end_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(end_[1]);
            for (const std::string& file : files)
                ::flock(::open(file.c_str(), O_RDONLY), LOCK_EX);
            char byte = 0;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(end_[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(end_[0]);
        char byte;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
    }
    ~Holder() {
        ::close(end_[1]);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

  private:
    int end_[2] = {-1, -1};
    pid_t pid_ = -1;
};

pid_t DeadPid() {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    return dead;
}

// Waits for a child and gives its exit code (-1 when it did not exit).
int ExitOf(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class FileLocksTest : public vt::WindowsDirTest {
  protected:
    // A registry of the test's own (the hive kHive) with the key kKey, for the cases that
    // write a hive beside plain files.
    void UseRegistry() {
        fs::create_directories(dir().File("registry"));
        registry_.emplace("VORN_REGISTRY", dir().File("registry"));
        vp::RegFlushCache();
        ASSERT_EQ(vp::RegCreateKey(RegHive::CurrentUser, kKey), 0u);
    }
    std::string Source() const { return dir().Write("source", "new\n"); }

  private:
    std::optional<vt::ScopedEnv> registry_;
};

// The next writer removes a temporary file only when no writer holds it: neither a pid that
// looks alive keeps a forgotten one, nor one that looks dead (another pid namespace, a /proc
// that hides other users' processes) costs a live writer its file.
TEST_F(FileLocksTest, ATemporaryFileIsRemovedOnlyWhenNoWriterHoldsIt) {
    const std::string dead = std::to_string(DeadPid()), self = std::to_string(::getpid());
    struct Case {
        const char* what;
        std::string name;
        bool held;
    };
    const Case cases[] = {
        {"a killed writer's", "x.ini.~" + dead + "-1.abcDEF", false},
        {"one named after this live process, held by nobody", "x.ini.~" + self + "-7.abc123",
         false},
        {"a live writer's whose pid means nothing here", "x.ini.~1-1.xyzXYZ", true},
        {"a live writer's named after a dead process", "x.ini.~" + dead + "-2.Held00", true},
    };
    std::vector<std::string> held;
    for (const Case& c : cases) {
        dir().Write(c.name, "being written");
        if (c.held) held.push_back(dir().File(c.name));
    }
    {
        Holder holder(held);
        ASSERT_TRUE(vp::ProfileWriteString("S", "k", "v", "x.ini"));
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(dir().File(c.name)), c.held) << c.what;
    }
    // Its writer gone, the next write takes it away.
    ASSERT_TRUE(vp::ProfileWriteString("S", "k", "w", "x.ini"));
    EXPECT_EQ(vt::FilesIn(dir().path()), std::vector<std::string>{"x.ini"});
}

// Copies onto one file from two pid namespaces (a container or a sandbox sharing the folder):
// none loses its temporary file to the other.
TEST_F(FileLocksTest, WritersInTwoPidNamespacesKeepTheirTemporaryFiles) {
    constexpr int kCopies = 150;
    const std::string sources[] = {dir().Write("a", std::string(64 * 1024, 'a')),
                                   dir().Write("b", std::string(48 * 1024, 'b'))};
    const std::string target = dir().File("target");
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    auto copier = [&](const std::string& source, bool ownNamespace) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::close(start[1]);
        if (ownNamespace) {
            // The next child is process 1 of a pid namespace of its own.
            if (::unshare(CLONE_NEWPID) != 0) ::_exit(200);
            const pid_t inner = ::fork();
            if (inner != 0) ::_exit(inner > 0 ? ExitOf(inner) : 201);
        }
        char go;
        (void)!::read(start[0], &go, 1);
        int failed = 0;
        for (int i = 0; i < kCopies; ++i)
            failed += vp::FileCopy(source.c_str(), target.c_str(), false) ? 0 : 1;
        ::_exit(failed > 100 ? 100 : failed);
    };
    const pid_t outside = copier(sources[0], false), inside = copier(sources[1], true);
    ::close(start[0]);
    ::close(start[1]);
    const int outsideFailed = ExitOf(outside), insideFailed = ExitOf(inside);
    if (insideFailed == 200) GTEST_SKIP() << "no pid namespace can be made here";
    EXPECT_EQ(outsideFailed, 0);
    EXPECT_EQ(insideFailed, 0);
    const std::string text = vt::ReadFile(target);
    EXPECT_TRUE(text == vt::ReadFile(sources[0]) || text == vt::ReadFile(sources[1]));
    EXPECT_EQ(vt::FilesIn(dir().path()).size(), 3u) << "temporary or lock files left behind";
}

// A copy or a move onto a file waits while another writer of the file holds its lock (a key
// write reading the file it is about to replace), and is made when the lock is let go.
TEST_F(FileLocksTest, CopiesAndMovesTakeTheDestinationsLock) {
    struct Case {
        const char* what;
        std::function<bool(const std::string& from, const std::string& to)> write;
    };
    const Case cases[] = {
        {"copy",
         [](const std::string& from, const std::string& to) {
             return vp::FileCopy(from.c_str(), to.c_str(), false);
         }},
        {"move",
         [](const std::string& from, const std::string& to) {
             return vp::FileMove(from.c_str(), to.c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string from = dir().Write("from", "new\n"), to = dir().Write("to", "old\n");
        const int lock = ::open((to + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::close(lock); // the lock belongs to the open, which the child would share
            ::_exit(c.write(from, to) ? 0 : 1);
        }
        ASSERT_GT(writer, 0);
        ::usleep(300 * 1000);
        EXPECT_EQ(vt::ReadFile(to), "old\n") << "written while another writer held the lock";
        ::unlink((to + ".lock").c_str());
        ::close(lock);
        EXPECT_EQ(ExitOf(writer), 0);
        EXPECT_EQ(vt::ReadFile(to), "new\n");
    }
}

// A file at a lock file's name that holds data is somebody's file: every writer refuses to
// write (access denied) and leaves it and the file it would have written as they were.
TEST_F(FileLocksTest, ALockFileThatHoldsDataIsNeverTakenNorRemoved) {
    UseRegistry();
    const std::string source = Source();
    struct Case {
        const char* what;
        const char* file;
        std::function<bool(const std::string& path)> write; // true when refused as it should
    };
    auto denied = [](bool result) {
        return !result && vp::LastError() == std::uint32_t(vp::kErrAccessDenied);
    };
    const Case cases[] = {
        {"key write", "run.con",
         [&](const std::string& path) {
             return denied(vp::ProfileWriteString("S", "k", "v", path.c_str()));
         }},
        {"replace", "run.con",
         [&](const std::string& path) {
             return denied(vp::FileReplace(path.c_str(), "x\n", vp::FileBackup::IfPossible));
         }},
        {"update", "run.con",
         [&](const std::string& path) {
             return denied(vp::FileUpdate(path.c_str(), [](std::string&, bool) { return true; }));
         }},
        {"copy", "run.con",
         [&](const std::string& path) {
             return denied(vp::FileCopy(source.c_str(), path.c_str(), false));
         }},
        {"move", "run.con",
         [&](const std::string& path) {
             return denied(vp::FileMove(source.c_str(), path.c_str()));
         }},
        {"registry", kHive,
         [&](const std::string&) {
             return vp::RegSetDword(RegHive::CurrentUser, kKey, "v", 1) == vp::kErrRegAccessDenied;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir().File(c.file);
        if (std::string(c.file) != kHive) dir().Write(c.file, "old\n");
        const std::string old = vt::ReadFile(path);
        dir().Write(std::string(c.file) + ".lock", "results of run 7\n");
        vp::RegFlushCache();
        EXPECT_TRUE(c.write(path)) << "last error " << vp::LastError();
        EXPECT_EQ(vt::ReadFile(path + ".lock"), "results of run 7\n");
        EXPECT_EQ(vt::ReadFile(path), old);
        EXPECT_TRUE(fs::exists(source));
        fs::remove(path + ".lock");
    }
    // An empty one is a lock left behind by a writer that died: the next writer takes it.
    dir().Write("run.con.lock", "");
    EXPECT_TRUE(vp::ProfileWriteString("S", "k", "v", "run.con"));
    EXPECT_FALSE(fs::exists(dir().File("run.con.lock")));
}

// Root saving a user's file (a program run with sudo on the user's files): the new file is
// still the user's, so the user's next save is not refused. A file root makes, or one put where
// a link stood, is root's.
TEST_F(FileLocksTest, RootKeepsTheOwnerOfAUsersFile) {
    const std::optional<vt::User> user = vt::OrdinaryUser();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "needs root and an ordinary user";
    UseRegistry();
    const std::string source = Source();
    struct Case {
        const char* what;
        const char* file;
        std::function<bool(const std::string& path)> write;
        const char* backup; // also the user's, or null
    };
    const Case cases[] = {
        {"key write", "x.ini",
         [](const std::string& path) {
             return vp::ProfileWriteString("S", "k", "v", path.c_str());
         },
         nullptr},
        {"replace with a backup", "x.con",
         [](const std::string& path) {
             return vp::FileReplace(path.c_str(), "x\n", vp::FileBackup::Required);
         },
         "x.con.bak"},
        {"update", "x.ini",
         [](const std::string& path) {
             return vp::FileUpdate(path.c_str(), [](std::string& text, bool) {
                 text += "more\n";
                 return true;
             });
         },
         nullptr},
        {"copy", "x.bak",
         [&](const std::string& path) {
             return vp::FileCopy(source.c_str(), path.c_str(), false);
         },
         nullptr},
        {"registry", kHive,
         [](const std::string&) {
             return vp::RegSetDword(RegHive::CurrentUser, kKey, "v", 1) == 0;
         },
         nullptr},
    };
    auto ownerOf = [](const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
    };
    const std::string theUser = std::to_string(user->uid) + ":" + std::to_string(user->gid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir().File(c.file);
        if (std::string(c.file) != kHive) dir().Write(c.file, "old\n");
        ASSERT_EQ(::chown(path.c_str(), user->uid, user->gid), 0);
        vp::RegFlushCache();
        ASSERT_TRUE(c.write(path)) << "last error " << vp::LastError();
        EXPECT_EQ(ownerOf(path), theUser);
        if (c.backup) {
            EXPECT_EQ(ownerOf(dir().File(c.backup)), theUser);
        }
    }
    EXPECT_TRUE(vp::ProfileWriteString("S", "k", "v", "fresh.ini"));
    EXPECT_EQ(ownerOf(dir().File("fresh.ini")), "0:0");
    fs::create_symlink(dir().File("x.ini"), dir().File("link.ini"));
    EXPECT_TRUE(vp::ProfileWriteString("S", "k", "w", "link.ini"));
    EXPECT_EQ(ownerOf(dir().File("link.ini")), "0:0") << "the owner of a link's target";
}

// A move onto a file the user may not write is refused and leaves both files, whether it is a
// rename (one file system) or a copy and a delete (two).
TEST_F(FileLocksTest, AMoveOntoAReadOnlyFileIsRefused) {
    const std::optional<vt::User> user = vt::OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to run as";
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "across file systems" : "on one file system");
        vt::TempDir folder;
        const std::string target = folder.Write("target", "old\n");
        const std::string other = folder.File("other");
        fs::create_directories(other);
        VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
            if (across && !vt::MountSmallDisk(other, 1 << 20))
                return "skip: no second file system can be made here";
            const std::string source = other + "/source";
            if (::close(::open(source.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) != 0)
                return "source not made";
            for (const std::string& path : {folder.path(), other, source, target})
                if (::chown(path.c_str(), user->uid, user->gid) != 0 && ::geteuid() == 0)
                    return "chown " + path;
            ::chmod(target.c_str(), 0444);
            if (!vt::BecomeUser(*user)) return "skip: the ordinary user's rights cannot be taken";
            if (vp::FileMove(source.c_str(), target.c_str()))
                return std::string("moved onto a read-only file");
            if (vp::LastError() != std::uint32_t(vp::kErrAccessDenied))
                return "last error " + std::to_string(vp::LastError());
            if (vt::ReadFile(target) != "old\n") return std::string("the target changed");
            return fs::exists(source) ? "" : "the source is gone";
        }));
    }
}

} // namespace
