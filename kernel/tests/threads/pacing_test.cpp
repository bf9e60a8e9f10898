// Runs paced by the simulator's own thread: as fast as blocks come back, at the programmed
// clock, stalls while the application holds every block, gating, outputs, and stops racing
// with fills, those of the pacing thread and those made by a re-arm.
#include <atomic>
#include <chrono>
#include <thread>

#include "simtest.h"

namespace {

using simtest::Blocks;
using simtest::Device;
using simtest::kName;

constexpr std::uint32_t kBytes = 64; // 32 samples

class PacingTest : public simtest::SimTest {
  protected:
    vp::Handle Prepare(Device& dev, Blocks& blocks, int rate = 1000) {
        simtest::AdcSetup setup;
        setup.chanGain = {1, 1, 2, 1, 3, 1};
        setup.dataOffsets = {1, kDrvDataOffsetBipolar, 2, kDrvDataOffsetUnipolar};
        setup.rate = rate;
        record_ = simtest::MakeAdcRecord(setup);
        vp::Handle semaphore = SetUpAdc(dev, record_);
        blocks.QueueAll(dev);
        return semaphore;
    }

    // The application's side: takes `count` buffers in queue order as the semaphore tells,
    // checks each and re-arms it. holdMs delays every re-arm.
    void Consume(Device& dev, Blocks& blocks, vp::Handle semaphore, int count, int holdMs = 0) {
        std::uint64_t next = 0;
        for (int n = 0; n < count; ++n) {
            ASSERT_EQ(vp::Wait(semaphore, 10000), vp::kWaitObject0) << "buffer " << n;
            const int i = n % blocks.count();
            BufferHeader& h = blocks.header(i);
            ASSERT_EQ(h.statusFlags, VORN_BUFFER_STATUS_DONE) << n;
            ASSERT_EQ(std::uint64_t(h.count2), next) << n; // none lost, none twice
            for (std::uint32_t k = 0; k < 32; k += 7)
                ASSERT_EQ(blocks.Word(i, k),
                          std::uint16_t(vornsim::ExpectedRaw(record_, 7201, next + k)));
            next += std::uint64_t(h.count1);
            if (holdMs) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            ASSERT_EQ(blocks.Rearm(dev, i), 0u);
        }
    }

    // Waits until the run has stalled `count` times (the pacing thread then sleeps until the
    // block at its cursor is re-armed).
    void WaitForStalls(std::uint64_t count) {
        vt::WaitUntil([&] { return Stats().stalls >= count; });
        ASSERT_GE(Stats().stalls, count);
    }

    DrvAdcRecord record_{};
};

TEST_F(PacingTest, FastPacingDeliversEveryBufferOnceInOrder) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks blocks(4, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    Consume(dev, blocks, semaphore, 300);
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    const VornSimStats s = Stats();
    EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
    EXPECT_GE(s.buffersFilled, 300u);
    EXPECT_LE(s.buffersFilled, 304u); // at most the 4 blocks ahead of the consumer
    EXPECT_EQ(simtest::Drain(semaphore), int(s.buffersFilled - 300));
}

// Steps of the test interface beside the pacing thread: both fill, one block at a time, in
// queue order.
TEST_F(PacingTest, StepsBesideFastPacingKeepTheQueueOrder) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks blocks(4, 4096);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    std::atomic<bool> done{false};
    std::atomic<int> stepped{0};
    std::thread stepper([&] {
        while (!done.load())
            stepped.fetch_add(VornSimStep(kName, 0, 1));
    });
    Consume(dev, blocks, semaphore, 300);
    done = true;
    stepper.join();
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    const VornSimStats s = Stats();
    EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
    EXPECT_LE(s.buffersFilled, 304u);
    EXPECT_LE(std::uint64_t(stepped.load()), s.buffersFilled);
}

TEST_F(PacingTest, SlowConsumerStallsTheRunWithoutSkipping) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks blocks(2, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    Consume(dev, blocks, semaphore, 12, 5);
    EXPECT_GT(Stats().stalls, 0u); // and Consume saw no gap
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
}

TEST_F(PacingTest, RealTimePacingKeepsToTheProgrammedClock) {
    VornSimSetPacing(kName, VORN_SIM_PACE_REALTIME);
    Blocks blocks(4, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks, 640); // 32 samples at 640 Hz: 50 ms a block
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    Consume(dev, blocks, semaphore, 4);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(elapsed, std::chrono::milliseconds(195)); // never ahead of the clock
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
}

TEST_F(PacingTest, StopWhileFillingLeavesNoReleaseBehind) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    for (int round = 0; round < 20; ++round) {
        Blocks blocks(3, kBytes);
        Device dev;
        vp::Handle semaphore = Prepare(dev, blocks);
        std::atomic<bool> done{false};
        std::thread rearm([&] {
            // Hands finished blocks back as fast as it can while the main thread stops the run.
            for (int n = 0; !done.load(); ++n) {
                BufferHeader& h = blocks.header(n % 3);
                if (std::atomic_ref<std::int32_t>(h.statusFlags).load(std::memory_order_acquire) ==
                    VORN_BUFFER_STATUS_DONE)
                    blocks.Rearm(dev, n % 3);
            }
        });
        ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
        std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
        ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
        const VornSimStats s = Stats();
        EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
        EXPECT_EQ(simtest::Drain(semaphore), int(s.buffersFilled));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(simtest::Drain(semaphore), 0) << "released after the stop";
        done = true;
        rearm.join();
        EXPECT_EQ(Stats().buffersFilled, s.buffersFilled);
        VornSimReset();
        VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    }
}

// A re-arm of the very block the pacing thread waits for fills it before the request returns,
// as the pacing thread would: in queue order, header written, semaphore released by one, and
// the stall at the next block counted.
TEST_F(PacingTest, RearmOfTheAwaitedBlockFillsItBeforeItReturns) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks blocks(2, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    ASSERT_EQ(VornSimWaitFills(kName, 0, 2, 10000), 1);
    WaitForStalls(1);
    ASSERT_EQ(simtest::Drain(semaphore), 2);
    constexpr int kFills = 40;
    for (int n = 2; n < kFills; ++n) {
        SCOPED_TRACE(n);
        const int i = n % 2;
        ASSERT_EQ(blocks.Rearm(dev, i), 0u);
        const BufferHeader& h = blocks.header(i);
        ASSERT_EQ(h.statusFlags, VORN_BUFFER_STATUS_DONE);
        ASSERT_EQ(h.errorFlags, 0);
        ASSERT_EQ(h.count1, 32);
        ASSERT_EQ(h.count2, 32 * n);
        ASSERT_EQ(h.position2, blocks.data(i));
        for (std::uint32_t k = 0; k < 32; ++k)
            ASSERT_EQ(blocks.Word(i, k),
                      std::uint16_t(vornsim::ExpectedRaw(record_, 7201, 32u * n + k)));
        ASSERT_EQ(simtest::Drain(semaphore), 1);
        ASSERT_EQ(Stats().stalls, std::uint64_t(n));
    }
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    const VornSimStats s = Stats();
    EXPECT_EQ(s.buffersFilled, std::uint64_t(kFills));
    EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
}

// Stops racing an application that re-arms each block as its release arrives, as a buffer-done
// callback does, so that nearly every block is filled on the re-arming thread: the stop returns
// only once the block being written is out and released, and nothing is filled afterwards.
TEST_F(PacingTest, StopWaitsForTheFillOfARearm) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    constexpr std::uint32_t kLarge = 2048; // the largest block a re-arm fills
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Blocks blocks(3, kLarge);
        Device dev;
        vp::Handle semaphore = Prepare(dev, blocks);
        std::atomic<bool> done{false};
        std::atomic<int> taken{0};
        std::thread callback([&] {
            for (int n = 0; !done.load();) {
                if (vp::Wait(semaphore, 1) != vp::kWaitObject0) continue;
                ++taken;
                blocks.Rearm(dev, n++ % 3);
            }
        });
        ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
        std::this_thread::sleep_for(std::chrono::microseconds(300 * round));
        ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
        const VornSimStats s = Stats();
        EXPECT_EQ(s.semaphoreReleases, s.buffersFilled);
        // Read while the re-arming thread still runs: a fill still writing would race this.
        std::uint32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            for (std::uint32_t k = 0; k < kLarge / 2; ++k)
                sum += blocks.Word(i, k);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        done = true;
        callback.join();
        EXPECT_EQ(Stats().buffersFilled, s.buffersFilled) << "filled after the stop";
        EXPECT_EQ(std::uint64_t(taken.load() + simtest::Drain(semaphore)), s.buffersFilled);
        volatile std::uint32_t read = sum;
        (void)read;
        VornSimReset();
        VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    }
}

TEST_F(PacingTest, GateHoldsFillsWhileGatingIsOn) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    VornSimSetGating(kName, 1);
    Blocks blocks(2, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(dev.SendInt(DrvIoAdcSetSwGate, 0), 0u);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record_), 0u);
    EXPECT_EQ(vp::Wait(semaphore, 30), vp::kWaitTimeout);
    EXPECT_EQ(VornSimStep(kName, 0, 1), 0);
    ASSERT_EQ(dev.SendInt(DrvIoAdcSetSwGate, 1), 0u);
    Consume(dev, blocks, semaphore, 6);
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
}

TEST_F(PacingTest, OutputBlocksAreTakenInOrderAndLogged) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    Blocks blocks(3, 8); // 4 codes each
    Device dev;
    DrvDacRecord r{};
    r.ldev = 17;
    r.cycleMode = 1; // once through the list
    r.dataOffset = kDrvDataOffsetBipolar;
    ASSERT_EQ(dev.Send(DrvIoDacConfigure1, r), 0u);
    vp::Handle semaphore = vp::SemaphoreCreate(0, 1000);
    ASSERT_EQ(dev.SendInt(DrvIoDacRegisterSemaphore1, std::int32_t(semaphore)), 0u);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            reinterpret_cast<std::int16_t*>(blocks.data(i))[k] = std::int16_t(-1000 * i + k);
    blocks.QueueAll(dev, DrvIoDacQueueBuffer1);
    ASSERT_EQ(dev.Send(DrvIoDacStart1, r), 0u);
    for (int n = 0; n < 3; ++n) ASSERT_EQ(vp::Wait(semaphore, 10000), vp::kWaitObject0);
    ASSERT_EQ(VornSimWaitFills(kName, 17, 3, 10000), 1);
    EXPECT_EQ(blocks.header(2).statusFlags, VORN_BUFFER_STATUS_DONE);
    VornSimDacEntry log[12] = {};
    ASSERT_EQ(VornSimGetDacLog(kName, 17, log, 12), 12);
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(log[n].code, -1000 * (n / 4) + n % 4) << n;
        EXPECT_EQ(log[n].fromBuffer, 1);
        EXPECT_DOUBLE_EQ(log[n].volts, log[n].code * 20.0 / 65444.0);
    }
    EXPECT_EQ(Stats(17).running, 0);
    EXPECT_EQ(Stats(16).buffersFilled, 0u);
    ASSERT_EQ(dev.Send(DrvIoDacStop1, nullptr, 0), 0u);
    vp::HandleClose(semaphore);
}

} // namespace
