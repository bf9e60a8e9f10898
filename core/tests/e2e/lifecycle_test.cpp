// The life of a device through the whole road: a thousand start, stop and re-initialisation
// cycles without a stale or lost notice; a release that waits for a callback that blocks; a
// callback that stops, or stops, re-initialises and restarts, its own device while counts of
// its run are still pending; releases at any moment of a run; and the threads and memory of
// it all back where they were.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "e2e.h"
#include "vornplat/handles.h"

namespace {

using e2e::E2eTest;
using e2e::kAdc;
using e2e::kSim;
using e2e::Notices;

class LifecycleTest : public E2eTest {};

// Each cycle starts, has the simulator fill some buffers and stops, sometimes before the
// notification thread took the last count; every tenth re-initialises, now and then with a
// new number of buffers. Every notice must belong to its own cycle, come for a filled buffer,
// in order, numbered from 0.
TEST_F(LifecycleTest, AThousandStartStopAndReinitialisationCycles) {
    constexpr int kCycles = 1000;
    ASSERT_EQ(Load(), 1);
    Notices notices;
    std::atomic<int> cycle{-1}, buffers{3}, foreign{0}, wrong{0};
    auto perCycle = std::make_unique<std::atomic<int>[]>(kCycles);
    notices.onNotice = [&](const Notices::Notice& n) {
        const int now = cycle.load();
        if (now < 0) {
            foreign.fetch_add(1);
            return;
        }
        const int index = perCycle[std::size_t(now)].fetch_add(1);
        if (n.sequenceNumber != index || n.bufferNumber != index % buffers.load() ||
            n.statusFlags != VORN_BUFFER_STATUS_DONE)
            wrong.fetch_add(1);
    };
    const int adc = CallbackDevice("ADC0", buffers.load());
    std::size_t heapAfterWarmUp = 0;
    for (int n = 0; n < kCycles; ++n) {
        if (n == 20) heapAfterWarmUp = e2e::HeapInUse();
        if (n % 10 == 0) {
            if (n % 100 == 50) {
                buffers.store(3 + (n / 100) % 3);
                ASSERT_EQ(TX_SetNumOfBuffers(adc, buffers.load()), 1);
            }
            ASSERT_EQ(TX_InitDevice(adc), 1) << n;
        }
        cycle.store(n);
        ASSERT_EQ(TX_StartDevice(adc), 1) << n;
        const int fills = 1 + n % 3;
        ASSERT_EQ(VornSimStep(kSim, kAdc, fills), fills) << n;
        if (n % 2 == 0) {
            ASSERT_TRUE(e2e::WaitUntil([&] { return perCycle[std::size_t(n)].load() == fills; }))
                << n;
        }
        ASSERT_EQ(TX_StopDevice(adc), 1) << n;
        cycle.store(-1);
        ASSERT_LE(perCycle[std::size_t(n)].load(), fills) << n;
        ASSERT_EQ(vp::ThreadsRunning(), baseThreads() + 2) << "event and notification threads";
    }
    EXPECT_EQ(foreign.load(), 0) << "notices outside their run";
    EXPECT_EQ(wrong.load(), 0) << "notices out of order or for unfilled buffers";
    EXPECT_LT(e2e::HeapInUse(), heapAfterWarmUp + 256 * 1024) << "memory grows with the cycles";
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 1) << "the board's event thread alone";
}

TEST_F(LifecycleTest, ReleaseWaitsForACallbackThatBlocks) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    std::promise<void> unblock;
    std::shared_future<void> unblocked = unblock.get_future().share();
    std::atomic<bool> inside{false}, returned{false};
    std::atomic<int> numberAfter{-1};
    notices.onNotice = [&](const Notices::Notice& n) {
        inside.store(true);
        unblocked.wait();
        // The buffers must still be there when the callback goes on.
        numberAfter.store(n.header->bufferNumber);
    };
    const int adc = CallbackDevice("ADC0", 3);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
    ASSERT_TRUE(e2e::WaitUntil([&] { return inside.load(); }));
    std::thread releaser([&] {
        EXPECT_EQ(TX_ReleaseDevice(adc), adc);
        returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(returned.load()) << "the release went on while the callback ran";
    unblock.set_value();
    releaser.join();
    EXPECT_EQ(numberAfter.load(), 0);
    EXPECT_EQ(notices.Count(), 1u) << "the second buffer belongs to a released device";
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 1) << "the board's event thread alone";
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(kSim, kAdc, &stats), 1);
    EXPECT_EQ(stats.running, 0);
    EXPECT_EQ(stats.queued, 0);
}

TEST_F(LifecycleTest, ACallbackStopsItsOwnDevice) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    std::atomic<int> stopResult{0};
    std::atomic<bool> stepped{false};
    int adc = -1;
    notices.onNotice = [&](const Notices::Notice& n) {
        // Not before the simulator has filled all three: the stop would cut the step short.
        e2e::WaitUntil([&] { return stepped.load(); });
        if (n.sequenceNumber == 1) stopResult.store(TX_StopDevice(adc));
    };
    adc = CallbackDevice("ADC0", 4);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 3), 3);
    stepped.store(true);
    ASSERT_TRUE(e2e::WaitUntil([&] { return stopResult.load() != 0; }));
    EXPECT_EQ(stopResult.load(), 1);
    EXPECT_EQ(TX_GetDeviceStatus(adc), 0);
    EXPECT_EQ(VornSimStep(kSim, kAdc, 1), 0) << "the kernel stopped";
    EXPECT_EQ(notices.Count(), 2u);
    // The application's thread starts it again.
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(notices.WaitFor(3));
    EXPECT_EQ(notices.All()[2].sequenceNumber, 0);
    EXPECT_EQ(notices.All()[2].bufferNumber, 0);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// The callback of the first of three filled buffers stops, re-initialises and restarts its
// device while the counts of the other two still wait on the semaphore. Those counts belong
// to the old run: no notice of the new run may come before the simulator filled its buffer.
TEST_F(LifecycleTest, ACallbackRestartsItsOwnDeviceWhileCountsArePending) {
    ASSERT_EQ(Load(), 1);
    for (const auto& [name, ldev] : {std::pair{"ADC0", kAdc}, std::pair{"DAC0", e2e::kDac0}}) {
        SCOPED_TRACE(name);
        Notices notices;
        std::atomic<int> restarted{0};
        std::atomic<bool> stepped{false};
        int handle = -1;
        notices.onNotice = [&](const Notices::Notice&) {
            if (restarted.load() != 0) return;
            e2e::WaitUntil([&] { return stepped.load(); }); // all three filled
            const bool ok = TX_StopDevice(handle) == 1 && TX_InitDevice(handle) == 1 &&
                            TX_StartDevice(handle) == 1;
            restarted.store(ok ? 1 : -1);
        };
        handle = CallbackDevice(name, 4);
        ASSERT_EQ(TX_StartDevice(handle), 1);
        ASSERT_EQ(VornSimStep(kSim, ldev, 3), 3);
        stepped.store(true);
        ASSERT_TRUE(e2e::WaitUntil([&] { return restarted.load() != 0; }));
        ASSERT_EQ(restarted.load(), 1);
        EXPECT_FALSE(notices.WaitFor(2, 100)) << "a stale count was taken for the new run";
        ASSERT_EQ(VornSimStep(kSim, ldev, 2), 2);
        ASSERT_TRUE(notices.WaitFor(3));
        EXPECT_FALSE(notices.WaitFor(4, 100));
        const std::vector<Notices::Notice> all = notices.All();
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(all[std::size_t(i)].bufferNumber, i - 1);
            EXPECT_EQ(all[std::size_t(i)].statusFlags, VORN_BUFFER_STATUS_DONE);
            if (ldev == kAdc) {
                EXPECT_EQ(all[std::size_t(i)].sequenceNumber, i - 1);
            }
        }
        EXPECT_EQ(TX_ReleaseDevice(handle), handle);
    }
}

// Releases at every moment of a run (before the first notice, between notices, after the
// kernel stalled) each return, and take the device's notification thread with them; now and
// then the whole environment goes too.
TEST_F(LifecycleTest, ReleasesAtAnyMomentOfARun) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    for (int n = 0; n < 200; ++n) {
        const std::size_t before = notices.Count();
        const int adc = CallbackDevice("ADC0", 4);
        ASSERT_EQ(TX_StartDevice(adc), 1) << n;
        ASSERT_TRUE(notices.WaitFor(before + std::size_t(n % 5))) << n;
        if (n % 50 == 49) {
            ASSERT_EQ(TX_ReleaseEnvironment(), 1) << n;
            ASSERT_EQ(vp::ThreadsRunning(), baseThreads()) << n;
            ASSERT_EQ(Load(), 1);
        } else {
            ASSERT_EQ(TX_ReleaseDevice(adc), adc) << n;
            ASSERT_EQ(vp::ThreadsRunning(), baseThreads() + 1) << n;
        }
    }
}

TEST_F(LifecycleTest, ThreadsAndMemoryComeBackAfterEveryEnvironment) {
    Notices notices;
    std::size_t heapAfterWarmUp = 0;
    for (int n = 0; n < 60; ++n) {
        if (n == 10) heapAfterWarmUp = e2e::HeapInUse();
        ASSERT_EQ(Load(), 1);
        const int adc = CallbackDevice("ADC0", 4);
        const int dac = CallbackDevice("DAC0", 2);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(dac), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
        ASSERT_EQ(VornSimStep(kSim, e2e::kDac0, 1), 1);
        ASSERT_TRUE(notices.WaitFor(3 * std::size_t(n + 1)));
        EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 3) << n;
        ASSERT_EQ(TX_ReleaseEnvironment(), 1);
        ASSERT_EQ(vp::ThreadsRunning(), baseThreads()) << n;
    }
    EXPECT_LT(e2e::HeapInUse(), heapAfterWarmUp + 64 * 1024) << "memory grows with the cycles";
}

} // namespace
