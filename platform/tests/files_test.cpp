// File helpers, library loading and record allocation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "testutil.h"
#include "vornplat/files.h"
#include "vornplat/memory.h"
#include "vornplat/module.h"

namespace {

// Tests create their files through dir(), and bare names resolve against that same directory, so
// "a.txt" and dir().File("a.txt") mean one file.
class FilesTest : public vt::WindowsDirTest {};

TEST_F(FilesTest, ExistsOnlyForReadableRegularFiles) {
    std::string file = dir().Write("a.txt", "x");
    EXPECT_TRUE(vp::FileExists(file.c_str()));
    EXPECT_TRUE(vp::FileExists("a.txt")); // bare name: the Windows directory
    EXPECT_FALSE(vp::FileExists(dir().path().c_str()));
    EXPECT_FALSE(vp::FileExists(dir().File("none").c_str()));
    EXPECT_FALSE(vp::FileExists(""));
    EXPECT_FALSE(vp::FileExists(nullptr));
    // Root ignores permission bits, so the unreadable case can only be shown when the tests run as
    // an ordinary user.
    if (geteuid() != 0) {
        chmod(file.c_str(), 0);
        EXPECT_FALSE(vp::FileExists(file.c_str()));
    }
}

TEST_F(FilesTest, CopyMoveDelete) {
    std::string a = dir().Write("a.txt", "hello");
    std::string b = dir().File("b.txt"), c = dir().File("c.txt");
    EXPECT_TRUE(vp::FileCopy(a.c_str(), b.c_str(), true));
    EXPECT_EQ(vt::ReadFile(b), "hello");
    // With true as the last argument an existing target is a failure, and b exists since the copy
    // above. The later call with false replaces its content instead.
    EXPECT_FALSE(vp::FileCopy(a.c_str(), b.c_str(), true));
    dir().Write("a.txt", "again");
    EXPECT_TRUE(vp::FileCopy(a.c_str(), b.c_str(), false));
    EXPECT_EQ(vt::ReadFile(b), "again");
    EXPECT_TRUE(vp::FileMove(b.c_str(), c.c_str()));
    EXPECT_FALSE(vp::FileExists(b.c_str()));
    EXPECT_EQ(vt::ReadFile(c), "again");
    EXPECT_TRUE(vp::FileDelete(c.c_str()));
    EXPECT_FALSE(vp::FileDelete(c.c_str()));
    EXPECT_FALSE(vp::FileDelete(dir().path().c_str()));
    EXPECT_FALSE(vp::FileCopy(dir().File("none").c_str(), b.c_str(), false));
}

// A copy onto the file itself (under any spelling, or through a link) must leave it whole.
TEST_F(FilesTest, CopyOntoItselfKeepsTheFile) {
    std::string a = dir().Write("self.txt", "precious");
    std::string link = dir().File("link.txt");
    ASSERT_EQ(symlink(a.c_str(), link.c_str()), 0);
    // All four names lead to one file, so comparing path strings is not enough to notice it.
    // Opening the target for writing with truncation before noticing would empty the source.
    const std::string spellings[] = {a, dir().path() + "/./self.txt", "self.txt", link};
    for (const std::string& to : spellings) {
        // With false, an existing target is no obstacle, so only recognising the same file can
        // make this call fail. With true, the target's existence alone is reason enough.
        EXPECT_FALSE(vp::FileCopy(a.c_str(), to.c_str(), false)) << to;
        EXPECT_FALSE(vp::FileCopy(a.c_str(), to.c_str(), true)) << to;
        EXPECT_EQ(vt::ReadFile(a), "precious") << to;
    }
}

TEST_F(FilesTest, ModuleLoadErrors) {
    int error = 0;
    EXPECT_EQ(vp::ModuleLoad(dir().File("libnone.so").c_str(), &error), nullptr);
    EXPECT_EQ(error, vp::kErrModuleNotFound);
    EXPECT_EQ(vp::ModuleLoad("libnone-at-all.so", &error), nullptr);
    EXPECT_EQ(error, vp::kErrModuleNotFound);

    // The file exists and can be read but has no library header, which must be told apart from a
    // missing file.
    std::string text = dir().Write("libtext.so", "not a library at all, just text......");
    EXPECT_EQ(vp::ModuleLoad(text.c_str(), &error), nullptr);
    EXPECT_EQ(error, vp::kErrBadExeFormat);

    // A directory counts as denied access, neither as missing nor as a bad format.
    EXPECT_EQ(vp::ModuleLoad(dir().path().c_str(), &error), nullptr);
    EXPECT_EQ(error, vp::kErrAccessDenied);

    if (geteuid() != 0) {
        std::string locked = dir().Write("liblocked.so", "x");
        chmod(locked.c_str(), 0);
        EXPECT_EQ(vp::ModuleLoad(locked.c_str(), &error), nullptr);
        EXPECT_EQ(error, vp::kErrAccessDenied);
    }
}

TEST_F(FilesTest, ModuleLoadsBesideThePlatformAndLooksUpSymbols) {
    // The platform library itself is a library beside the platform library.
    int error = -1;
    // The error starts at -1, so the later check for 0 proves that a successful load writes it
    // too.
    vp::Module* m = vp::ModuleLoad("libvornplatform.so", &error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(vp::ModuleSymbol(m, "no_such_symbol_here"), nullptr);
    EXPECT_TRUE(vp::ModuleUnload(m));
    EXPECT_FALSE(vp::ModuleUnload(nullptr));
    EXPECT_EQ(vp::ModuleSymbol(nullptr, "x"), nullptr);

    // A relative path with a folder is tried beside the platform too.
    m = vp::ModuleLoad("./libvornplatform.so", &error);
    ASSERT_NE(m, nullptr) << error;
    vp::ModuleUnload(m);
}

TEST(Memory, RecordsAreZeroed) {
    struct Rec {
        int a[64];
        double d;
    };
    // The record comes from AllocRecord and goes back through MemFree, which reports false for
    // null.
    Rec* r = vp::AllocRecord<Rec>();
    ASSERT_NE(r, nullptr);
    for (int v : r->a) EXPECT_EQ(v, 0);
    EXPECT_EQ(r->d, 0.0);
    EXPECT_TRUE(vp::MemFree(r));
    EXPECT_FALSE(vp::MemFree(nullptr));
}

} // namespace
