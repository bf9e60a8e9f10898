// Requests completed, waited for and cancelled from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "testutil.h"
#include "vornplat/device.h"
#include "vornplat/handles.h"
#include "vorntestdev.h"

namespace {

using vp::Handle;
namespace td = vorntestdev;

// Without the escapes this reads \\.\vorntestdev.
constexpr const char* kPath = "\\\\.\\vorntestdev";

class DeviceThreads : public testing::Test {
  protected:
    void SetUp() override {
        device_ = vp::DeviceOpen(kPath);
        ASSERT_NE(device_, vp::kNullHandle) << vp::LastError();
    }
    // A test that closes the device itself sets device_ to null first, so the handle is not closed
    // twice.
    void TearDown() override {
        if (device_ != vp::kNullHandle) vp::HandleClose(device_);
    }

    // Answers 0 when the request fails, because count is then left as it was.
    std::uint32_t PendingCount() {
        std::uint32_t count = 0;
        vp::DeviceControl(device_, td::kPendingCount, &count, 4, nullptr, nullptr);
        return count;
    }
    // Spins without a time limit, so it must be called only where n requests are sure to arrive.
    void AwaitPending(std::uint32_t n) {
        while (PendingCount() < n) std::this_thread::yield();
    }
    bool CompleteOldest(std::uint32_t status, std::uint32_t fill) {
        td::CompleteArgs args{status, fill};
        return vp::DeviceControl(device_, td::kCompleteOldest, &args, sizeof args, nullptr,
                                 nullptr);
    }

    vt::ScopedEnv kernelPath_{"VORN_KERNEL_PATH", std::string(VORN_TEST_STANDIN_DIR)};
    Handle device_ = vp::kNullHandle;
};

TEST_F(DeviceThreads, CompletionFromAnotherThreadSignalsTheEventAndTheBuffer) {
    Handle event = vp::EventCreate(true, false);
    for (int round = 0; round < 50; ++round) {
        vp::Overlapped ov;
        ov.event = event;
        std::uint32_t word = 0;
        ASSERT_FALSE(vp::DeviceControl(device_, td::kPend, &word, 4, nullptr, &ov));
        ASSERT_EQ(vp::LastError(), vp::kErrIoPending);
        std::thread completer([&] { CompleteOldest(0, std::uint32_t(round)); });
        ASSERT_EQ(vp::Wait(event, 10000), vp::kWaitObject0);
        // The stand-in's writes to the buffer are seen once the completion is.
        std::uint32_t byte = std::uint32_t(round) & 0xFF;
        // The multiplication repeats the byte four times: round 5 gives 5 * 0x01010101 =
        // 0x05050505.
        EXPECT_EQ(word, byte * 0x01010101u);
        std::uint32_t bytes = 0;
        EXPECT_TRUE(vp::DeviceResult(device_, &ov, &bytes, false));
        EXPECT_EQ(bytes, 4u);
        // The completer uses this round's variables by reference, so it has to end before they go
        // out of scope.
        completer.join();
    }
    vp::HandleClose(event);
}

TEST_F(DeviceThreads, ResultWaitDoesNotDependOnTheEventStayingSet) {
    // The driver's device-event thread resets the shared event as soon as it sees it set.
    Handle event = vp::EventCreate(true, false);
    std::atomic<bool> stop{false};
    std::thread resetter([&] {
        while (!stop.load()) {
            // The short wait comes back even when the event is never set, so the loop gets to look
            // at stop again.
            if (vp::Wait(event, 5) == vp::kWaitObject0) vp::EventReset(event);
        }
    });
    for (int round = 0; round < 20; ++round) {
        vp::Overlapped ov;
        ov.event = event;
        std::uint32_t word = 0;
        ASSERT_FALSE(vp::DeviceControl(device_, td::kPend, &word, 4, nullptr, &ov));
        std::thread completer([&] {
            AwaitPending(1);
            // Odd rounds complete with an error and even ones with 0, so both outcomes are tried
            // against the resetter. The wait below must report the status of its own request each
            // time.
            CompleteOldest(round % 2 ? vp::kErrGenFailure : 0, 1);
        });
        std::uint32_t bytes = 0;
        bool ok = vp::DeviceResult(device_, &ov, &bytes, true);
        EXPECT_EQ(ok, round % 2 == 0);
        if (!ok) {
            EXPECT_EQ(vp::LastError(), vp::kErrGenFailure);
        }
        completer.join();
    }
    stop.store(true);
    resetter.join();
    vp::HandleClose(event);
}

// A completion that lands while the waiter is between looking at its record and going to sleep
// must still wake it: a lost wake-up would leave the wait hanging.
TEST_F(DeviceThreads, CompletionRacingAWaitIsNeverLost) {
    constexpr int kRounds = 2000;
    // The highest round whose request may be completed. Rounds count from 1, so the initial 0
    // releases none.
    std::atomic<int> go{0};
    std::thread completer([&] {
        for (int round = 1; round <= kRounds; ++round) {
            while (go.load() < round) std::this_thread::yield();
            CompleteOldest(0, 1);
        }
    });
    for (int round = 1; round <= kRounds; ++round) {
        // No event is set here, so the wait has nothing but the record to go by.
        vp::Overlapped ov;
        std::uint32_t word = 0, bytes = 0;
        ASSERT_FALSE(vp::DeviceControl(device_, td::kPend, &word, 4, nullptr, &ov));
        // Released once the request is pending, so CompleteOldest always finds one. From here the
        // completion and the wait below race, and over 2000 rounds they meet at many different
        // points.
        go.store(round);
        ASSERT_TRUE(vp::DeviceResult(device_, &ov, &bytes, true)) << round;
    }
    completer.join();
}

TEST_F(DeviceThreads, RequestWithoutARecordWaitsForItsCompletion) {
    std::uint32_t word = 0, bytes = 0;
    std::thread completer([&] {
        // The thread starts before the request is made. Without this wait it could find the queue
        // empty, its one completion would be spent on nothing, and the call below would block for
        // good.
        AwaitPending(1);
        CompleteOldest(0, 0x5A);
    });
    // With no Overlapped the call itself blocks until the completion, and the byte count comes
    // back through its own argument.
    EXPECT_TRUE(vp::DeviceControl(device_, td::kPend, &word, 4, &bytes, nullptr));
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(word, 0x5A5A5A5Au);
    completer.join();
}

TEST_F(DeviceThreads, CloseOnAnotherThreadCancelsAWaitedRequest) {
    vp::Overlapped ov;
    std::uint32_t word = 0;
    ASSERT_FALSE(vp::DeviceControl(device_, td::kPend, &word, 4, nullptr, &ov));
    Handle device = device_;
    // Keeps TearDown from closing a handle that the closer thread closes; both threads work with
    // the local copy.
    device_ = vp::kNullHandle;
    std::thread closer([device] {
        // The pause usually lets the wait below begin first, but nothing depends on it: the
        // expected result is the same in either order.
        vp::Sleep(10);
        vp::HandleClose(device);
    });
    std::uint32_t bytes = 9;
    EXPECT_FALSE(vp::DeviceResult(device, &ov, &bytes, true));
    EXPECT_EQ(vp::LastError(), vp::kErrOperationAborted);
    EXPECT_EQ(bytes, 0u);
    closer.join();
}

TEST_F(DeviceThreads, ManyThreadsShareOneDevice) {
    constexpr int kThreads = 6, kRounds = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Every thread also opens its own device, which loads the stand-in only once.
            Handle own = vp::DeviceOpen("\\\\.\\VORNTESTDEV");
            if (own == vp::kNullHandle) failures.fetch_add(1);
            Handle event = vp::EventCreate(false, false);
            for (int i = 0; i < kRounds; ++i) {
                unsigned char buf[3] = {std::uint8_t(t), std::uint8_t(i), 0};
                vp::Overlapped ov;
                ov.event = event;
                std::uint32_t bytes = 0;
                // Thread 2 in round 7 sends {2, 7, 0} and gets {3, 8, 1} back. The request
                // finishes at once, yet the event must also be set by the time the call returns,
                // hence the wait of 0.
                if (!vp::DeviceControl(device_, td::kIncrement, buf, 3, &bytes, &ov) ||
                    bytes != 3 || buf[0] != std::uint8_t(t + 1) || buf[2] != 1 ||
                    vp::Wait(event, 0) != vp::kWaitObject0)
                    failures.fetch_add(1);
                vp::Overlapped pending;
                std::uint32_t word = 0;
                // Pending requests go to the thread's own device. On the shared one, completing
                // the oldest could finish a request of another thread.
                if (vp::DeviceControl(own, td::kPend, &word, 4, nullptr, &pending) ||
                    vp::LastError() != vp::kErrIoPending)
                    failures.fetch_add(1);
                td::CompleteArgs args{0, 3};
                vp::DeviceControl(own, td::kCompleteOldest, &args, sizeof args, nullptr, nullptr);
                if (!vp::DeviceResult(own, &pending, &bytes, true) || word != 0x03030303u)
                    failures.fetch_add(1);
            }
            vp::HandleClose(event);
            vp::HandleClose(own);
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
