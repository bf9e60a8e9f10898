// Requests of several threads and devices against one running stream: every queue request
// completes exactly once, and nothing is released after a stop.
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "simtest.h"

namespace {

using simtest::Blocks;
using simtest::Device;
using simtest::kName;

constexpr std::uint32_t kBytes = 64;

class ContentionTest : public simtest::SimTest {};

bool Done(BufferHeader& h) {
    return std::atomic_ref<std::int32_t>(h.statusFlags).load(std::memory_order_acquire) ==
           VORN_BUFFER_STATUS_DONE;
}

TEST_F(ContentionTest, RunsStopCleanlyWhileOthersRearmQueueAndClose) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks mine(3, kBytes);
    Device dev;
    DrvAdcRecord record = simtest::MakeAdcRecord({});
    vp::Handle semaphore = SetUpAdc(dev, record);
    std::atomic<bool> done{false};

    // The application's hand-back of finished blocks, with gate traffic in between. It holds
    // `between` while it looks at a header, so that the main thread can mark the blocks armed
    // between runs without a finished block of the last run being handed back into the next.
    std::mutex between;
    std::thread rearm([&] {
        for (int n = 0; !done.load(); ++n) {
            {
                std::lock_guard lock(between);
                if (Done(mine.header(n % 3))) mine.Rearm(dev, n % 3);
            }
            if (n % 64 == 0) {
                std::int32_t gate = 0;
                dev.Send(DrvIoAdcGetSwGate, gate);
                dev.SendInt(DrvIoAdcSetSwGate, 1);
            }
        }
    });
    // Another open of the same board that queues blocks of its own and goes away again; its
    // requests must all have completed once its close returns.
    std::atomic<int> unfinished{0};
    std::thread other([&] {
        while (!done.load()) {
            Blocks theirs(2, kBytes, 500);
            {
                Device second;
                for (int i = 0; i < 2; ++i) theirs.Queue(second, i);
                std::uint32_t info[37];
                second.Send(DrvIoBoardInfo, info, 148);
            }
            for (int i = 0; i < 2; ++i)
                if (theirs.Status(i) == vp::kErrIoPending) ++unfinished;
        }
    });

    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        {
            std::lock_guard lock(between);
            for (int i = 0; i < 3; ++i)
                std::atomic_ref<std::int32_t>(mine.header(i).statusFlags)
                    .store(VORN_BUFFER_STATUS_ARMED, std::memory_order_release);
        }
        DrvAdcRecord copy = record;
        ASSERT_EQ(dev.Send(DrvIoAdcConfigure, copy), 0u);
        simtest::Drain(semaphore);
        mine.QueueAll(dev);
        ASSERT_EQ(dev.Send(DrvIoAdcStart, copy), 0u);
        std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t(random() % 400)));
        ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(mine.Status(i), vp::kErrOperationAborted) << i;
        simtest::Drain(semaphore);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(simtest::Drain(semaphore), 0) << "released after the stop";
    }
    done = true;
    rearm.join();
    other.join();
    EXPECT_EQ(unfinished.load(), 0);
    const VornSimStats s = Stats();
    EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
    EXPECT_EQ(s.releaseFailures, 0u);
}

} // namespace
