// The shared board-use record: its bytes, the copy counter and the bounds of every access.
#include <gtest/gtest.h>

#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

#include "kurvotest.hpp"
#include "sharedinfo.hpp"
#include "vornplat/shmem.h"

namespace {

using kurvo::SharedBoardUse;

TEST(SharedInfo, TwoCopiesSeeOneRecord) {
    const std::string name = kt::UniqueSharedName();
    auto first = std::make_unique<SharedBoardUse>(name);
    ASSERT_TRUE(first->IsOpen());
    EXPECT_EQ(first->Copies(), 1);
    EXPECT_EQ(first->Path(), "");
    {
        SharedBoardUse second(name);
        EXPECT_EQ(first->Copies(), 2);
        ASSERT_TRUE(first->SetPath("/data/Vorn-Kit.con"));
        first->SetInUse(3, true);
        EXPECT_EQ(second.Path(), "/data/Vorn-Kit.con");
        EXPECT_TRUE(second.InUse(3));
        EXPECT_FALSE(second.InUse(4));
    }
    EXPECT_EQ(first->Copies(), 1);
    first.reset();
    // The last one out drops the record: the next copy starts from nothing.
    SharedBoardUse fresh(name);
    EXPECT_EQ(fresh.Copies(), 1);
    EXPECT_EQ(fresh.Path(), "");
    EXPECT_FALSE(fresh.InUse(3));
}

TEST(SharedInfo, LayoutOfTheBytes) {
    const std::string name = kt::UniqueSharedName();
    SharedBoardUse use(name);
    ASSERT_TRUE(use.SetPath("abc"));
    use.SetInUse(255, true);
    // Look at the very bytes another copy would map.
    vp::Handle h = vp::SharedMemoryOpen(name.c_str(), 1288);
    ASSERT_NE(h, vp::kNullHandle);
    const auto* bytes = static_cast<const unsigned char*>(vp::SharedMemoryView(h));
    EXPECT_EQ(std::memcmp(bytes, "abc", 4), 0);
    std::int32_t flag = 0, copies = 0;
    std::memcpy(&flag, bytes + 260 + 4 * 255, 4);
    std::memcpy(&copies, bytes + 1284, 4);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(copies, 1) << "a plain open is not a copy";
    vp::HandleClose(h);
}

TEST(SharedInfo, BoundsOfEveryAccess) {
    const std::string name = kt::UniqueSharedName();
    SharedBoardUse use(name);
    EXPECT_TRUE(use.SetPath(std::string(259, 'p')));
    EXPECT_FALSE(use.SetPath(std::string(260, 'q'))) << "no room for the terminator";
    EXPECT_EQ(use.Path(), std::string(259, 'p'));
    for (int board : {-1, 256, 100000}) {
        use.SetInUse(board, true);
        EXPECT_FALSE(use.InUse(board));
    }
    // Bytes left unterminated by someone else are read only up to the field's end.
    vp::Handle h = vp::SharedMemoryOpen(name.c_str(), 1288);
    std::memset(vp::SharedMemoryView(h), 'z', 260);
    EXPECT_EQ(use.Path(), std::string(259, 'z'));
    vp::HandleClose(h);
}

// A copy that dies without its destructor leaves neither a count nor a busy board behind.
TEST(SharedInfo, RecordOfACrashedCopyIsNotInherited) {
    const std::string name = kt::UniqueSharedName();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* crashed = new SharedBoardUse(name); // never destroyed
        crashed->SetPath("/left/behind.con");
        crashed->SetInUse(0, true);
        _exit(crashed->Copies() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SharedBoardUse next(name);
    EXPECT_EQ(next.Copies(), 1);
    EXPECT_EQ(next.Path(), "");
    EXPECT_FALSE(next.InUse(0));
}

// Counters another program left at their limits: this copy never overflows them, and a
// counter that cannot be true does not keep the only running copy from File > Open.
TEST(SharedInfo, CounterAtItsLimits) {
    const std::string name = kt::UniqueSharedName();
    SharedBoardUse first(name);
    for (const std::int32_t left : {INT32_MAX, INT32_MIN, -5}) {
        vp::Handle h = vp::SharedMemoryOpen(name.c_str(), 1288);
        ASSERT_NE(h, vp::kNullHandle);
        auto* bytes = static_cast<unsigned char*>(vp::SharedMemoryView(h));
        std::memcpy(bytes + 1284, &left, 4);
        {
            SharedBoardUse second(name);
            EXPECT_GE(second.Copies(), 2) << left << ": another copy is known to run";
        }
        std::int32_t after = 0;
        std::memcpy(&after, bytes + 1284, 4);
        EXPECT_GE(after, 1) << left << ": the copy still running is counted";
        vp::HandleClose(h);
    }
}

} // namespace
