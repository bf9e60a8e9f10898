// Special files where settings files belong: a pipe, a link to an endless device or to a pipe,
// a folder, and a file beyond the size limit. Every reader refuses them at once as files it
// cannot read, and no writer writes anything. Each case runs in a child under an alarm, since
// a reader that waits on a pipe never comes back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr unsigned kAlarmSeconds = 30;
constexpr const char* kKey = "Software\\VORN\\Special";
constexpr const char* kHive = "HKEY_CURRENT_USER.hive";

// A special file made at a path.
struct Kind {
    const char* what;
    bool regular; // a regular file, refused only for its size
    std::function<bool(const std::string& path)> make;
};

const Kind kKinds[] = {
    {"pipe", false, [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
    {"link to /dev/zero", false,
     [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
    {"link to a pipe", false,
     [](const std::string& path) {
         const std::string pipe = path + "-pipe";
         return ::mkfifo(pipe.c_str(), 0600) == 0 && ::symlink(pipe.c_str(), path.c_str()) == 0;
     }},
    {"folder", false, [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
    {"file beyond the limit", true,
     [](const std::string& path) {
         // Sparse: it takes no room, but a reader would take 64 MiB and more into memory.
         const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
         const bool made = fd >= 0 && ::ftruncate(fd, (off_t(64) << 20) + 1) == 0;
         if (fd >= 0) ::close(fd);
         return made;
     }},
};

// One reader or writer of the file at path; "" when it refused the file as it should.
struct Use {
    const char* what;
    bool hive;  // the file is the registry's hive, else an INI file
    bool whole; // reads the file whole into memory (a copy streams it: any size is fine)
    std::function<std::string(const std::string& path, const std::string& folder)> run;
};

std::string Expect(bool ok, const char* what) {
    return ok ? "" : std::string(what) + " (last error " + std::to_string(vp::LastError()) + ")";
}

bool Denied(bool result) {
    return !result && vp::LastError() == std::uint32_t(vp::kErrAccessDenied);
}

const Use kUses[] = {
    {"INI read", false, true,
     [](const std::string& path, const std::string&) {
         return Expect(vp::ProfileGet("S", "k", "<def>", path.c_str()) == "<def>" &&
                           vp::ProfileSectionNames(path.c_str()).empty(),
                       "a value was read");
     }},
    {"INI write", false, true,
     [](const std::string& path, const std::string&) {
         return Expect(Denied(vp::ProfileWriteString("S", "k", "v", path.c_str())),
                       "the write was not refused as access denied");
     }},
    {"file update", false, true,
     [](const std::string& path, const std::string&) {
         bool edited = false;
         const bool result = vp::FileUpdate(path.c_str(), [&](std::string&, bool) {
             edited = true;
             return true;
         });
         return Expect(Denied(result) && !edited, "the update was not refused before its edit");
     }},
    {"copy from it", false, false,
     [](const std::string& path, const std::string& folder) {
         const std::string copy = folder + "/copy";
         return Expect(Denied(vp::FileCopy(path.c_str(), copy.c_str(), false)) &&
                           !fs::exists(fs::symlink_status(copy)),
                       "the copy was not refused");
     }},
    {"registry read", true, true,
     [](const std::string&, const std::string&) {
         std::string text;
         return Expect(vp::RegGetString(RegHive::CurrentUser, kKey, "v", &text) ==
                           vp::kErrRegIoFailed,
                       "the registry read did not fail");
     }},
    {"registry write", true, true,
     [](const std::string&, const std::string&) {
         return Expect(vp::RegCreateKey(RegHive::CurrentUser, kKey) == vp::kErrRegIoFailed,
                       "the registry write did not fail");
     }},
};

std::set<std::string> Names(const std::string& folder) {
    const std::vector<std::string> names = vt::FilesIn(folder);
    return {names.begin(), names.end()};
}

TEST(SpecialFiles, AreRefusedAtOnceAndNothingIsWritten) {
    for (const Kind& kind : kKinds) {
        for (const Use& use : kUses) {
            if (kind.regular && !use.whole) continue;
            SCOPED_TRACE(std::string(use.what) + " of a " + kind.what);
            vt::TempDir dir;
            const std::string path = dir.File(use.hive ? kHive : "x.ini");
            ASSERT_TRUE(kind.make(path));
            const std::set<std::string> before = Names(dir.path());
            struct stat made {};
            ASSERT_EQ(::lstat(path.c_str(), &made), 0);
            VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
                ::alarm(kAlarmSeconds); // a hang ends the child, and the test fails
                vt::ScopedEnv registry("VORN_REGISTRY", dir.path());
                vp::RegFlushCache();
                vp::ProfileFlushCache();
                return use.run(path, dir.path());
            }));
            struct stat after {};
            ASSERT_EQ(::lstat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, made.st_ino) << "replaced";
            EXPECT_EQ(after.st_size, made.st_size) << "written";
            EXPECT_EQ(Names(dir.path()), before) << "files left behind";
        }
    }
}

// A log opened where a pipe stands writes into the pipe, as into a device; with nobody reading
// it, the open is refused at once instead of waiting for a reader. Nothing takes the pipe's name.
TEST(SpecialFiles, AFreshLogOnAPipeWithoutReaderIsRefusedAtOnce) {
    vt::TempDir dir;
    const std::string path = dir.File("run.log");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        ::alarm(kAlarmSeconds);
        const int fd = vp::FileOpenFresh(path.c_str());
        if (fd >= 0) return "a pipe without a reader was opened";
        return "";
    }));
    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));

    // With a reader, the descriptor writes the pipe and blocks as a file's would.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const int fd = vp::FileOpenFresh(path.c_str());
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::write(fd, "x\n", 2), 2);
    char got[2] = {};
    EXPECT_EQ(::read(reader, got, 2), 2);
    ::close(fd);
    ::close(reader);
}

} // namespace
