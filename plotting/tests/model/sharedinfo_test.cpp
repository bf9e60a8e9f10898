// The shared board-use record: its bytes, the copy counter and the bounds of every access.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sched.h>
#include <sys/mman.h>
#include <vector>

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

namespace {

// A program that dies while it opens the record: it holds the record's opening to itself until
// told to go, then ends without a word.
int gDieSignal = -1;
void DieWhileOpening(void*, bool, void*) {
    char byte = 0;
    (void)!::read(gDieSignal, &byte, 1);
    _exit(0);
}

// Runs body in a child on the given processor; the child's pid.
pid_t StartOn(int cpu, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::sched_setaffinity(0, sizeof one, &one);
        body();
        _exit(0);
    }
    return child;
}

} // namespace

// Copies started side by side, all waiting for the record while a program that died opening it
// held it: every copy is counted and every copy's board mark stays, so no two copies can take
// the same board. (On one processor, a copy woken as another lets the record go runs at once.)
TEST(SharedInfo, CopiesStartedTogetherAreAllCounted) {
    constexpr int kCopies = 4;
    const int cpu = std::max(::sched_getcpu(), 0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string name = kt::UniqueSharedName();
        int die[2], ready[2], end[2];
        ASSERT_EQ(::pipe(die), 0);
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(end), 0);
        gDieSignal = die[0];
        std::vector<pid_t> children;
        children.push_back(StartOn(cpu, [&] {
            ::close(die[1]);
            vp::SharedMemoryOpen(name.c_str(), sizeof(kurvo::SharedInfoRecord), nullptr,
                                 DieWhileOpening);
        }));
        ::close(die[0]);
        ::usleep(20 * 1000);
        for (int board = 0; board < kCopies; ++board) {
            children.push_back(StartOn(cpu, [&] {
                ::close(die[1]);
                ::close(end[1]);
                auto* use = new SharedBoardUse(name); // runs until the test has looked
                use->SetInUse(board, true);
                char byte = 0;
                (void)!::write(ready[1], &byte, 1);
                (void)!::read(end[0], &byte, 1);
            }));
        }
        ::usleep(20 * 1000); // the copies wait for the dying program
        ::close(die[1]);
        ::close(ready[1]);
        ::close(end[0]);
        char byte;
        for (int i = 0; i < kCopies; ++i)
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        vp::Handle h = vp::SharedMemoryOpen(name.c_str(), sizeof(kurvo::SharedInfoRecord));
        ASSERT_NE(h, vp::kNullHandle);
        const auto* record = static_cast<const kurvo::SharedInfoRecord*>(vp::SharedMemoryView(h));
        EXPECT_EQ(record->copies, kCopies);
        for (int board = 0; board < kCopies; ++board)
            EXPECT_EQ(record->inUse[board], 1) << board;
        vp::HandleClose(h);
        ::close(end[1]);
        ::close(ready[0]);
        for (pid_t child : children)
            ::waitpid(child, nullptr, 0);
        // The copies ended without their destructors, so nobody removed the name.
        ::shm_unlink(vp::SharedMemoryPosixName(name.c_str()).c_str());
    }
}

} // namespace
