// Platform threads and the wake-ups that cross threads.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "vornplat/handles.h"

namespace {

using vp::Handle;

// The routines here take numbers in the pointer itself: the cast brings the value back, and
// nothing is dereferenced.
std::uint32_t ReturnArgument(void* argument) {
    return std::uint32_t(reinterpret_cast<std::uintptr_t>(argument));
}

TEST(Threads, ExitCodesAndSignalledHandles) {
    // A running thread is reported by a false return with kErrStillActive, not by a special code,
    // so every 32-bit value has to come back unchanged, the extremes 0 and 0xFFFFFFFF included.
    const std::uint32_t codes[] = {0, 1, 259, 0xDEADBEEF, 0xFFFFFFFF};
    std::vector<Handle> threads;
    // All threads are started before the first wait; threads[i] pairs with codes[i] through the
    // shared order.
    for (std::uint32_t code : codes) {
        Handle t = vp::ThreadCreate(&ReturnArgument, reinterpret_cast<void*>(std::uintptr_t(code)));
        ASSERT_NE(t, vp::kNullHandle);
        threads.push_back(t);
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
        ASSERT_EQ(vp::Wait(threads[i], 10000), vp::kWaitObject0);
        // An ended thread's handle stays signalled.
        EXPECT_EQ(vp::Wait(threads[i], 0), vp::kWaitObject0);
        // 12345 is none of the expected codes, so a call that returned true without writing would
        // be caught.
        std::uint32_t code = 12345;
        ASSERT_TRUE(vp::ThreadExitCode(threads[i], &code));
        EXPECT_EQ(code, codes[i]);
        EXPECT_TRUE(vp::HandleClose(threads[i]));
    }
    // Cleared first, so that the error checked below can only come from the rejected null routine.
    vp::SetLastError(0);
    EXPECT_EQ(vp::ThreadCreate(nullptr, nullptr), vp::kNullHandle);
    EXPECT_EQ(vp::LastError(), vp::kErrInvalidParameter);
}

// Holds threads back until the test lets them go. The event is manual-reset and starts unset, so a
// single EventSet releases both waiting threads. The threads keep a pointer to this object, so it
// has to outlive their last use of it.
struct Gate {
    Handle go = vp::EventCreate(true, false);
    std::atomic<int> passed{0};
};

std::uint32_t WaitForGate(void* argument) {
    auto* gate = static_cast<Gate*>(argument);
    // A failed wait returns 1 and is not counted, which keeps it apart from the normal exit code
    // 7.
    if (vp::Wait(gate->go, vp::kInfinite) != vp::kWaitObject0) return 1;
    gate->passed.fetch_add(1);
    return 7;
}

TEST(Threads, RunningThreadHasNoExitCodeAndOutlivesItsHandle) {
    Gate gate;
    // Other threads may already be running, so the count is compared with this baseline and not
    // with a fixed number.
    int before = vp::ThreadsRunning();
    Handle t = vp::ThreadCreate(&WaitForGate, &gate, 8264); // the driver's small stack request
    ASSERT_NE(t, vp::kNullHandle);
    Handle second = vp::ThreadCreate(&WaitForGate, &gate);
    ASSERT_NE(second, vp::kNullHandle);
    EXPECT_GE(vp::ThreadsRunning(), before + 2);
    std::uint32_t code = 0;
    vp::SetLastError(0);
    // The thread cannot have ended here: the gate is not set until after the handle is closed.
    EXPECT_FALSE(vp::ThreadExitCode(t, &code));
    EXPECT_EQ(vp::LastError(), vp::kErrStillActive);
    EXPECT_EQ(vp::Wait(t, 20), vp::kWaitTimeout);
    // Closing a handle does not stop its thread.
    EXPECT_TRUE(vp::HandleClose(t));
    // With its handle closed, the first thread can no longer be waited for, so its increment of
    // passed is the proof that it went on running. Waiting for a count of 2 also ensures that both
    // threads have finished with gate before the event is closed and the object goes away.
    vp::EventSet(gate.go);
    ASSERT_EQ(vp::Wait(second, 10000), vp::kWaitObject0);
    while (gate.passed.load() < 2) vp::Sleep(1);
    ASSERT_TRUE(vp::ThreadExitCode(second, &code));
    EXPECT_EQ(code, 7u);
    vp::HandleClose(second);
    vp::HandleClose(gate.go);
}

// A frame far bigger than the 8264 bytes the driver asks for: the request is only a minimum.
std::uint32_t UseDeepStack(void*) {
    // volatile forces the writes to happen; without it the array could be optimized away and no
    // deep stack would be used.
    volatile unsigned char frame[256 * 1024];
    for (std::size_t i = 0; i < sizeof frame; i += 512) frame[i] = static_cast<unsigned char>(i);
    // Index 512 is written by the second pass of the loop, and 512 cut to a byte is 0, hence the
    // expected exit code 0.
    return frame[512];
}

// More than the system's default stack of 8 MiB: a large request is honoured.
std::uint32_t UseHugeStack(void*) {
    volatile unsigned char frame[12 * 1024 * 1024];
    for (std::size_t i = 0; i < sizeof frame; i += 4096) frame[i] = 1;
    // 12 MiB is a multiple of 4096, so the last write falls exactly on sizeof frame - 4096. It
    // stored 1, which makes the result 2.
    return frame[sizeof frame - 4096] + 1u;
}

TEST(Threads, StackRequestsAreMinimums) {
    // Requests of 8264 bytes and of 1 byte must both still carry a 256 KiB frame, while 32u << 20
    // asks for 32 MiB to hold the 12 MiB one.
    struct Case {
        vp::ThreadRoutine routine;
        std::uint32_t stack;
        std::uint32_t code;
    } cases[] = {{&UseDeepStack, 8264, 0}, {&UseDeepStack, 1, 0}, {&UseHugeStack, 32u << 20, 2}};
    for (const Case& c : cases) {
        Handle t = vp::ThreadCreate(c.routine, nullptr, c.stack);
        ASSERT_NE(t, vp::kNullHandle) << c.stack;
        ASSERT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
        std::uint32_t code = 99;
        EXPECT_TRUE(vp::ThreadExitCode(t, &code));
        EXPECT_EQ(code, c.code) << c.stack;
        vp::HandleClose(t);
    }
}

// Hands the thread's own last error out through the exit code, since no other thread could read
// it.
std::uint32_t SetOwnLastError(void*) {
    vp::SetLastError(4242);
    return vp::LastError();
}

TEST(Threads, LastErrorBelongsToEachThread) {
    // The value must survive both the thread's 4242 and the successful calls made here in between.
    vp::SetLastError(17);
    Handle t = vp::ThreadCreate(&SetOwnLastError, nullptr);
    ASSERT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
    std::uint32_t code = 0;
    ASSERT_TRUE(vp::ThreadExitCode(t, &code));
    EXPECT_EQ(code, 4242u);
    EXPECT_EQ(vp::LastError(), 17u);
    vp::HandleClose(t);
}

// Shared by the consuming threads and the test. The semaphore starts empty and its maximum is far
// above the 3999 counts released.
struct Consumers {
    Handle semaphore = vp::SemaphoreCreate(0, 1 << 30);
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
};

std::uint32_t Consume(void* argument) {
    auto* c = static_cast<Consumers*>(argument);
    std::uint32_t mine = 0;
    for (;;) {
        // The short timeout lets an idle thread look at stop about every 50 ms. Because stop is
        // read only after a timeout, a count that is available is taken first.
        std::uint32_t r = vp::Wait(c->semaphore, 50);
        if (r == vp::kWaitObject0) {
            c->taken.fetch_add(1);
            ++mine;
        } else if (r != vp::kWaitTimeout || c->stop.load()) {
            return mine;
        }
    }
}

TEST(Semaphores, EveryCountIsTakenExactlyOnceAcrossThreads) {
    Consumers c;
    constexpr int kThreads = 4, kReleases = 2000;
    std::vector<Handle> threads;
    for (int i = 0; i < kThreads; ++i) threads.push_back(vp::ThreadCreate(&Consume, &c));
    // Releases of 1, 2 and 3 counts in turn, so one call may have to wake several waiters.
    for (int i = 0; i < kReleases; ++i) ASSERT_TRUE(vp::SemaphoreRelease(c.semaphore, i % 3 + 1));
    int total = 0;
    for (int i = 0; i < kReleases; ++i) total += i % 3 + 1;
    while (c.taken.load() < total) vp::Sleep(1);
    // Set only after every count has been taken; each thread then leaves at its next timeout and
    // returns its own tally.
    c.stop.store(true);
    std::uint32_t sum = 0;
    for (Handle t : threads) {
        ASSERT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
        std::uint32_t code = 0;
        vp::ThreadExitCode(t, &code);
        sum += code;
        vp::HandleClose(t);
    }
    // 666 rounds of 1+2+3 plus 1 and 2 make 3999. The tallies must add up to that, and the
    // semaphore must be left empty.
    EXPECT_EQ(int(sum), total);
    EXPECT_EQ(vp::Wait(c.semaphore, 0), vp::kWaitTimeout);
    vp::HandleClose(c.semaphore);
}

// The event is assigned by the test, because its kind changes from one round to the next.
struct Waiters {
    Handle event;
    std::atomic<int> woken{0};
};

std::uint32_t WaitOnce(void* argument) {
    auto* w = static_cast<Waiters*>(argument);
    if (vp::Wait(w->event, 20000) != vp::kWaitObject0) return 0;
    w->woken.fetch_add(1);
    return 1;
}

TEST(Events, ManualWakesAllAndAutoWakesOnePerSet) {
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "auto");
        Waiters w;
        w.event = vp::EventCreate(manual, false);
        std::vector<Handle> threads;
        for (int i = 0; i < 3; ++i) threads.push_back(vp::ThreadCreate(&WaitOnce, &w));
        vp::Sleep(30); // let them reach the wait; a late one still finds the state right
        ASSERT_TRUE(vp::EventSet(w.event));
        if (manual) {
            for (Handle t : threads) EXPECT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
            EXPECT_EQ(w.woken.load(), 3);
        } else {
            // The set above accounts for the first wake-up and the loop adds two more. Each new
            // set waits until the previous one has woken a thread, as two sets on an auto-reset
            // event that is still signalled would count as one. The sleep gives a wrongly woken
            // second thread time to show up in woken.
            for (int want = 1; want <= 3; ++want) {
                while (w.woken.load() < want) vp::Sleep(1);
                vp::Sleep(30);
                EXPECT_EQ(w.woken.load(), want);
                if (want < 3) {
                    ASSERT_TRUE(vp::EventSet(w.event));
                }
            }
            for (Handle t : threads) EXPECT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
        }
        for (Handle t : threads) vp::HandleClose(t);
        vp::HandleClose(w.event);
    }
}

enum class Signal { ManualEvent, AutoEvent, Semaphore };

struct PingPong {
    explicit PingPong(Signal signal) : kind(signal), ping(Make()), pong(Make()) {}

    Handle Make() const {
        // The two sides strictly alternate, so at most one count is ever outstanding and a maximum
        // of 1 is enough.
        return kind == Signal::Semaphore ? vp::SemaphoreCreate(0, 1)
                                         : vp::EventCreate(kind == Signal::ManualEvent, false);
    }
    bool Raise(Handle h) const {
        return kind == Signal::Semaphore ? vp::SemaphoreRelease(h, 1) : vp::EventSet(h);
    }
    // Waits for h; a manual-reset event is reset after, as the driver's device-event thread
    // does.
    bool Take(Handle h) const {
        if (vp::Wait(h, vp::kInfinite) != vp::kWaitObject0) return false;
        // Resetting after the wait cannot wipe out a newer signal: the other side raises h again
        // only after it has received the answer, which is sent after this reset.
        return kind != Signal::ManualEvent || vp::EventReset(h);
    }

    // Has to be declared before ping and pong: members are initialized in declaration order, and
    // Make() reads kind.
    Signal kind;
    Handle ping, pong;
};

// Answers every ping with a pong.
std::uint32_t Answer(void* argument) {
    auto* p = static_cast<PingPong*>(argument);
    // Must match the number of rounds in the test, since both sides wait without a time limit.
    for (int i = 0; i < 3000; ++i) {
        if (!p->Take(p->ping)) return 0;
        p->Raise(p->pong);
    }
    return 1;
}

// A set or release that lands while the waiter is between looking at the object and going to
// sleep must still wake it: a lost wake-up would leave the ping-pong hanging.
TEST(Events, SetsRacingWaitsAreNeverLost) {
    for (Signal kind : {Signal::ManualEvent, Signal::AutoEvent, Signal::Semaphore}) {
        SCOPED_TRACE(int(kind));
        PingPong p(kind);
        Handle thread = vp::ThreadCreate(&Answer, &p);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(p.Raise(p.ping));
            ASSERT_TRUE(p.Take(p.pong)) << i;
        }
        // The thread must have ended before p and its handles go, because it works on them through
        // a pointer.
        EXPECT_EQ(vp::Wait(thread, 10000), vp::kWaitObject0);
        std::uint32_t code = 0;
        EXPECT_TRUE(vp::ThreadExitCode(thread, &code));
        EXPECT_EQ(code, 1u);
        for (Handle h : {thread, p.ping, p.pong}) vp::HandleClose(h);
    }
}

// 0xFF stays in result until the wait has returned.
struct TimerWaiter {
    Handle timer = vp::TimerCreate(true);
    std::atomic<std::uint32_t> result{0xFFu};
};

std::uint32_t WaitTimer(void* argument) {
    auto* t = static_cast<TimerWaiter*>(argument);
    t->result.store(vp::Wait(t->timer, 20000));
    return 0;
}

TEST(Timers, ResettingTheDueTimeWakesAWaiterSooner) {
    TimerWaiter w;
    // Far beyond the 20-second limit in WaitTimer, so only the second TimerSet can make that wait
    // succeed.
    ASSERT_TRUE(vp::TimerSet(w.timer, 600000, 0)); // ten minutes
    Handle t = vp::ThreadCreate(&WaitTimer, &w);
    // Gives the thread time to enter its wait, so that the new due time meets a waiter already
    // asleep.
    vp::Sleep(20);
    ASSERT_TRUE(vp::TimerSet(w.timer, 10, 0));
    ASSERT_EQ(vp::Wait(t, 10000), vp::kWaitObject0);
    EXPECT_EQ(w.result.load(), vp::kWaitObject0);
    vp::HandleClose(t);
    vp::HandleClose(w.timer);
}

} // namespace
