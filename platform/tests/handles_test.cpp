// Handles, events, semaphores, waitable timers and the tick count, on one thread.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "vornplat/handles.h"

namespace {

using vp::Handle;

// Elapsed milliseconds of a steady clock, for lower bounds on time-outs only.
struct Stopwatch {
    // The start is taken on construction, so a Stopwatch has to be declared before the call it
    // measures.
    std::uint64_t start = vp::TickCount64();
    std::uint64_t Ms() const { return vp::TickCount64() - start; }
};

TEST(Handles, IdsAreNeverReusedAndCloseWorksOnEveryKind) {
    std::vector<Handle> seen;
    for (int round = 0; round < 3; ++round) {
        // Each handle is closed before the next round creates more, which gives a table that
        // recycles freed slots every chance to repeat an id. Nine ids are compared in all.
        Handle kinds[] = {vp::EventCreate(true, false), vp::SemaphoreCreate(0, 1),
                          vp::TimerCreate(false)};
        for (Handle h : kinds) {
            ASSERT_NE(h, vp::kNullHandle);
            for (Handle old : seen) EXPECT_NE(h, old);
            seen.push_back(h);
            EXPECT_TRUE(vp::HandleClose(h));
        }
    }
    // Closed ids stay dead: closing again, waiting and setting all fail.
    for (Handle h : seen) {
        // Clearing the last error first keeps a code left by an earlier call from satisfying the
        // check.
        vp::SetLastError(0);
        EXPECT_FALSE(vp::HandleClose(h));
        EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
        EXPECT_EQ(vp::Wait(h, 0), vp::kWaitFailed);
    }
}

TEST(Handles, BadIdsAndWrongKindsAreRefused) {
    Handle event = vp::EventCreate(false, false);
    Handle semaphore = vp::SemaphoreCreate(0, 1);
    Handle timer = vp::TimerCreate(false);
    // The calls run while the array is being initialised, in the order listed, and the loop below
    // only reads their results. The three handles must therefore still be open here and are closed
    // at the end of the test.
    struct Case {
        const char* what;
        bool ok;
    } cases[] = {
        {"null close", vp::HandleClose(vp::kNullHandle)},
        {"unknown close", vp::HandleClose(0xFFFFFFF0u)},
        {"set a semaphore", vp::EventSet(semaphore)},
        {"reset a timer", vp::EventReset(timer)},
        {"release an event", vp::SemaphoreRelease(event, 1)},
        {"set an event as timer", vp::TimerSet(event, 0, 0)},
        {"cancel a semaphore", vp::TimerCancel(semaphore)},
        {"exit code of an event", vp::ThreadExitCode(event, nullptr)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
    vp::SetLastError(0);
    EXPECT_FALSE(vp::EventSet(semaphore));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidHandle);
    EXPECT_EQ(vp::Wait(vp::kNullHandle, 0), vp::kWaitFailed);
    for (Handle h : {event, semaphore, timer}) vp::HandleClose(h);
}

TEST(Events, ManualAndAutoReset) {
    struct Case {
        bool manual;
        bool initial;
        // Results of three zero waits after creation, then after one EventSet.
        std::uint32_t afterCreate[2];
        // Three waits follow two sets. If an auto-reset event counted its sets, the second wait
        // would succeed as well; a manual one passes all three because waiting does not clear it.
        std::uint32_t afterSet[3];
    } cases[] = {
        {true, false, {vp::kWaitTimeout, vp::kWaitTimeout}, {0, 0, 0}},
        {true, true, {0, 0}, {0, 0, 0}},
        {false, false, {vp::kWaitTimeout, vp::kWaitTimeout}, {0, vp::kWaitTimeout, vp::kWaitTimeout}},
        {false, true, {0, vp::kWaitTimeout}, {0, vp::kWaitTimeout, vp::kWaitTimeout}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
        Handle e = vp::EventCreate(c.manual, c.initial);
        ASSERT_NE(e, vp::kNullHandle);
        for (std::uint32_t want : c.afterCreate) EXPECT_EQ(vp::Wait(e, 0), want);
        ASSERT_TRUE(vp::EventSet(e));
        ASSERT_TRUE(vp::EventSet(e)); // setting twice does not count twice
        for (std::uint32_t want : c.afterSet) EXPECT_EQ(vp::Wait(e, 0), want);
        // A manual event is still signalled here, so the reset is what makes the next wait time
        // out. An auto-reset event was already cleared by its first wait, and resetting it
        // succeeds all the same.
        ASSERT_TRUE(vp::EventReset(e));
        EXPECT_EQ(vp::Wait(e, 0), vp::kWaitTimeout);
        vp::HandleClose(e);
    }
}

TEST(Events, WaitTimesOutNoEarlierThanAsked) {
    Handle e = vp::EventCreate(true, false);
    Stopwatch watch;
    EXPECT_EQ(vp::Wait(e, 40), vp::kWaitTimeout);
    EXPECT_GE(watch.Ms(), 40u);
    vp::HandleClose(e);
}

TEST(Semaphores, CountsAndLimits) {
    struct Bad {
        std::int32_t initial, maximum;
    } bad[] = {{0, 0}, {-1, 5}, {6, 5}, {0, -1}};
    // The maximum must be at least 1 and the initial count must lie between 0 and the maximum, so
    // {6, 5} fails for starting above its limit.
    for (const Bad& b : bad) {
        vp::SetLastError(0);
        EXPECT_EQ(vp::SemaphoreCreate(b.initial, b.maximum), vp::kNullHandle);
        EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    }

    Handle s = vp::SemaphoreCreate(1, 3);
    ASSERT_NE(s, vp::kNullHandle);
    std::int32_t previous = -1;
    // The count goes from 1 to 3, and previous receives the value from before the release.
    ASSERT_TRUE(vp::SemaphoreRelease(s, 2, &previous));
    EXPECT_EQ(previous, 1);
    // Passing the maximum changes nothing.
    vp::SetLastError(0);
    EXPECT_FALSE(vp::SemaphoreRelease(s, 1, &previous));
    EXPECT_EQ(vp::LastError(), vp::kErrTooManyPosts);
    // Releasing nothing is a bad parameter, a different error from going past the maximum.
    EXPECT_FALSE(vp::SemaphoreRelease(s, 0));
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
    // Exactly three waits succeed, which shows that the two refused releases left the count at 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vp::Wait(s, 0), vp::kWaitObject0) << i;
    EXPECT_EQ(vp::Wait(s, 10), vp::kWaitTimeout);
    ASSERT_TRUE(vp::SemaphoreRelease(s, 1, &previous));
    EXPECT_EQ(previous, 0);
    vp::HandleClose(s);

    // The largest maximum, filled to the brim without overflow.
    Handle big = vp::SemaphoreCreate(INT_MAX - 1, INT_MAX);
    ASSERT_NE(big, vp::kNullHandle);
    EXPECT_TRUE(vp::SemaphoreRelease(big, 1));
    // The count already stands at INT_MAX, so adding the release to it in 32 bits would overflow.
    // The limit has to be checked against the room left or in a wider type.
    EXPECT_FALSE(vp::SemaphoreRelease(big, INT_MAX));
    EXPECT_FALSE(vp::SemaphoreRelease(big, 1));
    EXPECT_EQ(vp::Wait(big, 0), vp::kWaitObject0);
    // The wait above took one, so the count is INT_MAX - 1 and a release of 1 fits again.
    EXPECT_TRUE(vp::SemaphoreRelease(big, 1, &previous));
    EXPECT_EQ(previous, INT_MAX - 1);
    vp::HandleClose(big);
}

TEST(Timers, OneShotAutoAndManual) {
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual" : "auto");
        Handle t = vp::TimerCreate(manual);
        ASSERT_NE(t, vp::kNullHandle);
        EXPECT_EQ(vp::Wait(t, 0), vp::kWaitTimeout); // never set
        Stopwatch watch;
        // A period of 0 makes the timer fire once, 30 ms from now.
        ASSERT_TRUE(vp::TimerSet(t, 30, 0));
        EXPECT_EQ(vp::Wait(t, 0), vp::kWaitTimeout);
        EXPECT_EQ(vp::Wait(t, 5000), vp::kWaitObject0);
        EXPECT_GE(watch.Ms(), 30u);
        // The previous wait consumed the signal of an auto-reset timer, and without a period no
        // other follows. A manual timer stays signalled.
        EXPECT_EQ(vp::Wait(t, 20), manual ? vp::kWaitObject0 : vp::kWaitTimeout);
        // Setting again clears the signal.
        ASSERT_TRUE(vp::TimerSet(t, 10000, 0));
        // The new due time is ten seconds off, so a success here could only be the old signal. The
        // manual timer is the telling case, since its signal was still standing.
        EXPECT_EQ(vp::Wait(t, 0), vp::kWaitTimeout);
        vp::HandleClose(t);
    }
}

TEST(Timers, PeriodicFoldsMissedPeriodsAndCancelStopsIt) {
    Handle t = vp::TimerCreate(false);
    Stopwatch watch;
    // With a due time of 0 and a period of 100, signals fall at about 0, 100 and 200 ms, so the
    // third wait cannot return before 200.
    ASSERT_TRUE(vp::TimerSet(t, 0, 100));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vp::Wait(t, 5000), vp::kWaitObject0) << i;
    EXPECT_GE(watch.Ms(), 200u); // due at once, then once a period
    // Starting near 200 ms, the sleep ends near 550, after the signals at 300, 400 and 500. The
    // next is due at 600, which leaves some 50 ms for the two zero waits; a sleep close to a
    // multiple of the period would make them unreliable.
    vp::Sleep(350); // three periods pass unobserved: one signal, not three
    EXPECT_EQ(vp::Wait(t, 0), vp::kWaitObject0);
    EXPECT_EQ(vp::Wait(t, 0), vp::kWaitTimeout);
    ASSERT_TRUE(vp::TimerCancel(t));
    // This is longer than one period, so a timer that was still running would have signalled by
    // the end of it.
    vp::Sleep(150);
    EXPECT_EQ(vp::Wait(t, 0), vp::kWaitTimeout);
    vp::HandleClose(t);
}

TEST(Timing, TickCountFollowsSleep) {
    std::uint64_t before = vp::TickCount64();
    std::uint32_t before32 = vp::TickCount();
    vp::Sleep(25);
    EXPECT_GE(vp::TickCount64() - before, 25u);
    // The cast keeps the difference modulo 2^32: from 0xFFFFFFF0 to 0x10 it gives 32, although the
    // later count is the smaller number.
    EXPECT_GE(std::uint32_t(vp::TickCount() - before32), 25u); // wraps like a 32-bit count
    vp::Sleep(0);
    vp::YieldThread();
}

} // namespace
