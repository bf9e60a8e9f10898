// The life of an analog device's notification thread: many start, stop and initialisation
// cycles without a stale or lost notice, a release while a callback blocks, a callback that
// stops or releases its own device, the single-buffer transfer, and the checks of an
// initialisation.
#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;
using drvtest::Notices;
using drvtest::WaitUntil;

class LifecycleTest : public DrvTest {
  protected:
    int PrepareCallback(int ld, BufferList& buffers, int cycleMode) {
        const int bh = OpenWith(7201, ld);
        EXPECT_EQ(_DRV_SetCycleMode(bh, ld, cycleMode), 1);
        EXPECT_EQ(_DRV_SetClkSource(bh, ld, 1210, 100000.0, 1), 1);
        EXPECT_EQ(_DRV_SetBufferNotifyMethod(bh, ld, vorn::kNotifyCallback), 1);
        EXPECT_EQ(_DRV_SetBufferCallBackFunc(bh, ld, &Notices::Callback), 1);
        EXPECT_EQ(_DRV_SetBuffers(bh, ld, buffers.head()), 1);
        return bh;
    }
};

// Each cycle starts (initialising again every tenth time), fills some buffers, and stops,
// sometimes before the thread could take the last count. Every notice must belong to its own
// cycle, in order, numbered from 0 on the input.
TEST_F(LifecycleTest, AThousandStartStopAndInitialisationCycles) {
    for (int ld : {0, 16}) {
        SCOPED_TRACE(ld);
        Notices recorder;
        std::atomic<int> cycle{0};
        std::atomic<int> foreign{0};
        std::vector<int> perCycle(1000, 0);
        std::vector<int> sequences;
        recorder.onNotice = [&](const Notices::Notice& c) {
            const int now = cycle.load();
            if (now < 0 || now >= 1000) {
                foreign.fetch_add(1);
                return;
            }
            ++perCycle[std::size_t(now)];
            if (ld == 0) sequences.push_back(c.sequenceNumber);
        };
        BufferList& buffers = NewBuffers(3, 64, true, 10);
        const int bh = PrepareCallback(ld, buffers, 2);
        std::size_t seen = 0;
        for (int n = 0; n < 1000; ++n) {
            cycle.store(n);
            for (int i = 0; i < 3; ++i)
                buffers.ResetHeader(i);
            if (n % 10 == 0) {
                ASSERT_EQ(_DRV_InitDevice(bh, ld), 1);
            }
            ASSERT_EQ(_DRV_StartDevice(bh, ld), 1) << n;
            const int fills = 1 + n % 3;
            ASSERT_EQ(VornSimStep(kName, ld, fills), fills);
            if (n % 2 == 0) {
                seen += std::size_t(fills);
                ASSERT_TRUE(recorder.WaitFor(seen)) << n;
            }
            ASSERT_EQ(_DRV_StopDevice(bh, ld, 0, 0), 1);
            // After the stop no notice of this cycle may come any more.
            cycle.store(-1);
            seen = recorder.All().size();
            if (n % 2 == 0) {
                ASSERT_EQ(perCycle[std::size_t(n)], fills) << n;
            }
            ASSERT_LE(perCycle[std::size_t(n)], fills) << n;
        }
        EXPECT_EQ(foreign.load(), 0) << "notices outside their cycle";
        ASSERT_EQ(_DRV_DriverMain(bh, 105, unsigned(ld), nullptr), 1);
        // Sequence numbers count from 0 in each run, without gaps.
        int expected = 0;
        for (int s : sequences) {
            if (s == 0) expected = 0;
            ASSERT_EQ(s, expected);
            ++expected;
        }
        Close(bh);
    }
}

// A start on a running input begins a new run whose buffers are numbered from 0, whatever
// the notification thread was doing when the start came: a buffer of the old run must not take
// a number of the new one. With a callback that hands every buffer straight back, the old run
// is delivering at full speed when each start comes; every buffer k of a run is node k of the
// list, so its sequence number modulo the list length is its index. (Only a race shows the
// fault, so this runs many starts; it never fails on a sound driver.)
TEST_F(LifecycleTest, AStartOnARunningInputNumbersTheNewRunFromZero) {
    constexpr int kBuffers = 3, kStarts = 3000;
    Notices recorder;
    BufferList& buffers = NewBuffers(kBuffers, 64, true);
    std::atomic<int> misplaced{0}, handedBack{0};
    int bh = -1;
    recorder.onNotice = [&](const Notices::Notice& c) {
        const int index = buffers.IndexOf(c.header);
        if (index < 0 || c.sequenceNumber % kBuffers != index) misplaced.fetch_add(1);
        if (index < 0) return;
        buffers.ResetHeader(index);
        _DRV_ClearBufferDoneFlag(bh, 0, c.header);
        handedBack.fetch_add(1);
    };
    bh = PrepareCallback(0, buffers, 2);
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    for (int n = 0; n < kStarts && misplaced.load() == 0; ++n) {
        ASSERT_EQ(_DRV_StartDevice(bh, 0), 1) << n;
        // Now and then the new run delivers before the next start comes.
        if (n % 2 == 0) {
            const int seen = handedBack.load();
            ASSERT_TRUE(WaitUntil([&] { return handedBack.load() > seen; })) << n;
        }
    }
    ASSERT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
    EXPECT_EQ(misplaced.load(), 0) << "buffers numbered out of their place in their run";
    VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
}

TEST_F(LifecycleTest, ReleaseWaitsForABlockedCallback) {
    Notices recorder;
    std::promise<void> unblock;
    std::shared_future<void> unblocked = unblock.get_future().share();
    std::atomic<bool> inside{false}, returned{false};
    recorder.onNotice = [&](const Notices::Notice&) {
        inside.store(true);
        unblocked.wait();
    };
    BufferList& buffers = NewBuffers(2, 64, true);
    const int bh = PrepareCallback(0, buffers, 2);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 2), 2);
    ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
    std::thread releaser([&] {
        EXPECT_EQ(_DRV_DriverMain(bh, 105, 0, nullptr), 1);
        returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(returned.load()) << "the record is still in use by the callback";
    unblock.set_value();
    releaser.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 1) << "only the board's event thread";
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_NOT_READY);
}

TEST_F(LifecycleTest, ACallbackStopsItsOwnDevice) {
    Notices recorder;
    std::atomic<int> stopResult{0};
    int bh = -1;
    recorder.onNotice = [&](const Notices::Notice& c) {
        if (c.sequenceNumber == 1) stopResult.store(_DRV_StopDevice(bh, 0, 0, 0));
    };
    BufferList& buffers = NewBuffers(4, 64, true);
    bh = PrepareCallback(0, buffers, 2);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 2), 2);
    ASSERT_TRUE(WaitUntil([&] { return stopResult.load() != 0; }));
    EXPECT_EQ(stopResult.load(), 1);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    EXPECT_EQ(VornSimStep(kName, 0, 2), 0) << "the kernel stopped";
    EXPECT_EQ(recorder.All().size(), 2u);
    // And it starts again from the application's thread.
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    ASSERT_TRUE(recorder.WaitFor(3));
    EXPECT_EQ(recorder.All()[2].sequenceNumber, 0);
}

TEST_F(LifecycleTest, ACallbackReleasesItsOwnDevice) {
    Notices recorder;
    std::atomic<int> releaseResult{0};
    int bh = -1;
    recorder.onNotice = [&](const Notices::Notice&) {
        releaseResult.store(_DRV_DriverMain(bh, 105, 0, nullptr));
    };
    BufferList& buffers = NewBuffers(2, 64, true);
    bh = PrepareCallback(0, buffers, 2);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    ASSERT_TRUE(WaitUntil([&] { return releaseResult.load() != 0; }));
    EXPECT_EQ(releaseResult.load(), 1);
    // The thread cleans up after itself once the callback has returned.
    EXPECT_TRUE(WaitUntil([&] { return vp::ThreadsRunning() == baseThreads() + 1; }));
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    EXPECT_EQ(_DRV_DriverMain(bh, 104, 0, nullptr), 1) << "the device opens again";
}

// A thread whose device was released from its own callback is still in this library until its
// callback returns: closing the board (after which the library may be unloaded) waits for it.
TEST_F(LifecycleTest, BoardCloseWaitsForAThreadReleasedByItsOwnCallback) {
    Notices recorder;
    std::promise<void> unblock;
    std::shared_future<void> unblocked = unblock.get_future().share();
    std::atomic<int> releaseResult{0};
    std::atomic<bool> closed{false};
    int bh = -1;
    recorder.onNotice = [&](const Notices::Notice&) {
        releaseResult.store(_DRV_DriverMain(bh, 105, 0, nullptr));
        unblocked.wait();
    };
    BufferList& buffers = NewBuffers(2, 64, true);
    bh = PrepareCallback(0, buffers, 2);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    ASSERT_TRUE(WaitUntil([&] { return releaseResult.load() != 0; }));
    EXPECT_EQ(releaseResult.load(), 1);
    std::thread closer([&] {
        Close(bh);
        closed.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(closed.load()) << "the released thread is still inside its callback";
    unblock.set_value();
    closer.join();
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads()) << "no thread of the board is left";
}

TEST_F(LifecycleTest, SingleBufferTransfer) {
    Notices recorder;
    BufferList& one = NewBuffers(1, 64);
    BufferList& two = NewBuffers(2, 64);
    BufferList& big = NewBuffers(1, 4096);
    BufferList& loop = NewBuffers(1, 64, true);
    const int bh = PrepareCallback(0, one, 0);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 1), 1);
    for (BufferList* refused : {&two, &big, &loop}) {
        ASSERT_EQ(_DRV_SetBuffers(bh, 0, refused->head()), 1);
        EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_SINGLE_BUFFER);
    }
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, one.head()), 1);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 0, 2), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_SINGLE_BUFFER);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 0, 0), 1);
    ASSERT_EQ(_DRV_SetGateSource(bh, 0, 2000, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_SINGLE_GATE);
    ASSERT_EQ(_DRV_SetGateSource(bh, 0, 0, 0), 1);
    ASSERT_EQ(_DRV_SetTriggerSource(bh, 0, 1300, 0.0, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_SINGLE_TRIGGER);
    ASSERT_EQ(_DRV_SetTriggerSource(bh, 0, 0, 0.0, 1), 1);
    EXPECT_EQ(_DRV_SetSwGate(bh, 0, 1), QBXE_SINGLE_GATE);

    // The start carries the block, which is filled before the start returns.
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(recorder.All()[0].header, &one.header(0));
    EXPECT_EQ(one.header(0).statusFlags, VORN_BUFFER_STATUS_DONE);
    EXPECT_EQ(_DRV_ClearBufferDoneFlag(bh, 0, &one.header(0)), 1);

    ASSERT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), 1);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 16, 1), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 16), QBXE_START_DEVICE);
}

// The byte size of the single block is an unsigned count: a header that says less than 0
// bytes asks for a block of gigabytes and is refused like any block above 2048 bytes.
TEST_F(LifecycleTest, SingleBlockSizeIsUnsigned) {
    BufferList& one = NewBuffers(1, 64);
    const int bh = PrepareCallback(0, one, 0);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 1), 1);
    for (std::int32_t size : {-2, std::numeric_limits<std::int32_t>::min(), 2049}) {
        one.header(0).byteSize = size;
        EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_SINGLE_BUFFER) << size;
        EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_SINGLE_BUFFER) << size;
    }
    one.header(0).byteSize = 2048;
    EXPECT_EQ(_DRV_InitDevice(bh, 0), 1);
}

// A queued block whose header gives a negative byte size would reach the kernel as a block of
// gigabytes: nothing of the list is queued.
TEST_F(LifecycleTest, BlocksOfNegativeSizeAreNotQueued) {
    for (int ld : {0, 16}) {
        SCOPED_TRACE(ld);
        BufferList& buffers = NewBuffers(3, 64);
        const int bh = PrepareCallback(ld, buffers, 0);
        buffers.header(1).byteSize = -64;
        EXPECT_EQ(_DRV_InitDevice(bh, ld), QBXE_QUEUE_FAILED);
        EXPECT_EQ(_DRV_GetBoardError(bh, ld), int(vp::kErrInvalidParameter));
        VornSimStats stats{};
        ASSERT_EQ(VornSimGetStats(kName, ld, &stats), 1);
        EXPECT_EQ(stats.queued, 0);
        EXPECT_EQ(_DRV_StartDevice(bh, ld), QBXE_QUEUE_FAILED);
        buffers.header(1).byteSize = 64;
        EXPECT_EQ(_DRV_InitDevice(bh, ld), 1);
        ASSERT_EQ(VornSimGetStats(kName, ld, &stats), 1);
        EXPECT_EQ(stats.queued, 3);
        Close(bh);
    }
}

// The checks of output 0 come before its buffer list is looked at; output 1 has none of them.
TEST_F(LifecycleTest, OutputChecksComeBeforeTheBufferList) {
    const int bh = OpenWith(7201, 16);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), 1);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 97, nullptr), 1);
    for (int ld : {16, 17}) {
        ASSERT_EQ(_DRV_SetDataTransferMethod(bh, ld, 1), 1);
        ASSERT_EQ(_DRV_SetClkSource(bh, ld, 1220, 0.0, 1), 1);
    }
    ASSERT_EQ(_DRV_SetGateSource(bh, 16, 2000, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 16), QBXE_SINGLE_GATE);
    ASSERT_EQ(_DRV_SetGateSource(bh, 16, 0, 0), 1);
    ASSERT_EQ(_DRV_SetTriggerSource(bh, 16, 1300, 0.0, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 16), QBXE_SINGLE_TRIGGER);
    ASSERT_EQ(_DRV_SetTriggerSource(bh, 16, 0, 0.0, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 16), QBXE_CTR97_CLOCK);
    ASSERT_EQ(_DRV_SetClkSource(bh, 16, 1210, 1000.0, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 16), QBXE_NO_BUFFERS);
    EXPECT_EQ(_DRV_InitDevice(bh, 17), QBXE_NO_BUFFERS);
}

} // namespace
