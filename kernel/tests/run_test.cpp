// Runs of the analog input paced one fill per test call: queue order, the header written
// before the release, stalls, the end of a run and the cancellation of pending requests.
#include <limits>

#include "simtest.h"

namespace {

using simtest::Blocks;
using simtest::Device;
using simtest::Drain;
using simtest::kName;

// Runs the analog input step by step and checks what each fill leaves in the block headers, the
// pending requests, the semaphore and the statistics. Prepare configures the stream, registers a
// semaphore and queues the blocks; a test then starts the run, asks VornSimStep for fills and
// counts the releases with Drain, which also uses them up. Blocks are filled only on request, so
// results do not depend on timing. Sample numbers count from the start of a run, which ties the
// content of a block to the fills before it.
constexpr std::uint32_t kBytes = 40; // 20 samples

class RunTest : public simtest::SimTest {
  protected:
    // A 2-channel bipolar/unipolar input on a 7201, configured and queued, not started.
    vp::Handle Prepare(Device& dev, Blocks& blocks, int cycleMode = kDrvCycleContinuous) {
        simtest::AdcSetup setup;
        setup.chanGain = {3, 1, 5, 2};
        // Both lists are flat pairs that begin with the channel, so 3 is coded bipolar and 5
        // unipolar.
        setup.dataOffsets = {3, kDrvDataOffsetBipolar, 5, kDrvDataOffsetUnipolar};
        setup.cycleMode = cycleMode;
        // Kept in the fixture because Start sends the same record again and ExpectFilled computes
        // the expected words from it.
        record_ = simtest::MakeAdcRecord(setup);
        // Has to come before the queueing: a stream that was never configured refuses blocks as
        // not ready.
        vp::Handle semaphore = SetUpAdc(dev, record_);
        blocks.QueueAll(dev);
        return semaphore;
    }
    std::uint32_t Start(Device& dev) { return dev.Send(DrvIoAdcStart, record_); }

    // Block i holds samples [first, first + 20) of the run.
    void ExpectFilled(Blocks& blocks, int i, std::uint64_t first) {
        SCOPED_TRACE(testing::Message() << "block " << i << " from sample " << first);
        BufferHeader& h = blocks.header(i);
        EXPECT_EQ(h.statusFlags, VORN_BUFFER_STATUS_DONE);
        EXPECT_EQ(h.errorFlags, 0);
        EXPECT_EQ(h.count1, 20);
        // The header carries the run's index of the first sample, cut to 32 bits.
        EXPECT_EQ(h.count2, std::int32_t(first));
        EXPECT_EQ(h.position2, h.data);
        // One past the last byte written, while position2 stays at the start of the block.
        EXPECT_EQ(h.position1, static_cast<char*>(h.data) + kBytes);
        // Compares by position in the run, so a block with correct counts but data from the wrong
        // place fails.
        for (std::uint32_t k = 0; k < 20; ++k)
            ASSERT_EQ(blocks.Word(i, k),
                      std::uint16_t(vornsim::ExpectedRaw(record_, 7201, first + k)))
                << "sample " << k;
    }

    DrvAdcRecord record_{};
};

TEST_F(RunTest, QueueRequestsPendUntilStopCancelsThem) {
    // Declared before the device and therefore destroyed after it: closing the device lets go of
    // the queued blocks while their memory still exists.
    Blocks blocks(3, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    // Set after the block was queued, so the cancellation has to signal the event found in the
    // request when it completes.
    blocks.overlapped(1).event = vp::EventCreate(true, false);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks.Status(i), vp::kErrIoPending);
    std::uint32_t bytes = 0;
    // Asked without waiting, a pending request reports incomplete instead of blocking the test.
    EXPECT_FALSE(vp::DeviceResult(dev.handle(), &blocks.overlapped(0), &bytes, false));
    EXPECT_EQ(vp::LastError(), vp::kErrIoIncomplete);
    EXPECT_EQ(Stats().queued, 3);
    EXPECT_EQ(Stats().armed, 3);

    ASSERT_EQ(Start(dev), 0u);
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    EXPECT_EQ(blocks.Status(0), vp::kErrIoPending); // filled, still the kernel's
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(vp::DeviceResult(dev.handle(), &blocks.overlapped(i), &bytes, true));
        EXPECT_EQ(vp::LastError(), vp::kErrOperationAborted);
    }
    EXPECT_EQ(vp::Wait(blocks.overlapped(1).event, 0), vp::kWaitObject0);
    vp::HandleClose(blocks.overlapped(1).event);
    EXPECT_EQ(Stats().queued, 0);
    // Block 0 counts as well: being filled does not complete a request, only the stop does.
    EXPECT_EQ(Stats().cancelled, 3u);
    // Nothing is released outside a run.
    EXPECT_EQ(VornSimStep(kName, 0, 1), 0);
    // The one release belongs to the step before the stop.
    EXPECT_EQ(Drain(semaphore), 1);
}

TEST_F(RunTest, FillsInQueueOrderWithTheHeaderWrittenBeforeTheRelease) {
    Blocks blocks(3, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(Start(dev), 0u);
    for (int i = 0; i < 3; ++i) {
        // Checked before each step, so a release that came ahead of its fill would be caught.
        EXPECT_EQ(Drain(semaphore), 0);
        EXPECT_EQ(blocks.header(i).statusFlags, VORN_BUFFER_STATUS_ARMED);
        ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
        EXPECT_EQ(Drain(semaphore), 1);
        ExpectFilled(blocks, i, std::uint64_t(i) * 20);
    }
    VornSimStats s = Stats();
    EXPECT_EQ(s.buffersFilled, 3u);
    EXPECT_EQ(s.semaphoreReleases, 3u);
    EXPECT_EQ(s.samples, 60u);
    EXPECT_EQ(s.running, 1); // the list is a circle
}

TEST_F(RunTest, StallsAtAnUnarmedBlockAndNeverSkipsIt) {
    Blocks blocks(3, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(Start(dev), 0u);
    // Three blocks are armed, so the fourth attempt meets block 0 still done and counts a stall.
    ASSERT_EQ(VornSimStep(kName, 0, 5), 3);
    EXPECT_EQ(Stats().stalls, 1u);
    // Block 1 comes back first, but the next in the circle is block 0.
    ASSERT_EQ(blocks.Rearm(dev, 1), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 5), 0);
    EXPECT_EQ(blocks.header(1).statusFlags, VORN_BUFFER_STATUS_ARMED);
    ASSERT_EQ(blocks.Rearm(dev, 0), 0u);
    // Blocks 0 and 1 are filled; block 2 was never re-armed after the first round and stalls the
    // run again.
    EXPECT_EQ(VornSimStep(kName, 0, 5), 2);
    // Sample numbers go on at 60, because a stall uses up no samples.
    ExpectFilled(blocks, 0, 60);
    ExpectFilled(blocks, 1, 80);
    EXPECT_EQ(Drain(semaphore), 5);
    // The step that filled nothing belonged to the first stall, so the count is 2 and not 3.
    EXPECT_EQ(Stats().stalls, 2u);
    EXPECT_EQ(Stats().armed, 0);
    // A number the stream does not hold is no error and arms nothing.
    EXPECT_EQ(dev.SendInt(DrvIoAdcRearmBuffer, 7), 0u);
    EXPECT_EQ(Stats().armed, 0);
}

TEST_F(RunTest, SingleCycleRunEndsAfterTheLastBlock) {
    Blocks blocks(3, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks, 1);
    ASSERT_EQ(Start(dev), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 10), 3);
    EXPECT_EQ(Stats().running, 0);
    // Accepted after the run has ended, but arming a block does not revive the run.
    ASSERT_EQ(blocks.Rearm(dev, 0), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 10), 0);
    EXPECT_EQ(Drain(semaphore), 3);
    // The requests stay pending until the stop.
    EXPECT_EQ(blocks.Status(2), vp::kErrIoPending);
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    EXPECT_EQ(blocks.Status(2), vp::kErrOperationAborted);
    // A new start without a new queue has nothing to fill.
    ASSERT_EQ(Start(dev), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 1), 0);
    EXPECT_EQ(Drain(semaphore), 0);
}

TEST_F(RunTest, ErrorWordEndsTheRunAfterItsBlock) {
    Blocks blocks(4, kBytes);
    Device dev;
    vp::Handle semaphore = Prepare(dev, blocks);
    // Indexes count from 0, so this marks the second fill. It is set before the start and must
    // survive it.
    ASSERT_EQ(VornSimInjectBufferError(kName, 0, 1, 0x40), 1);
    ASSERT_EQ(Start(dev), 0u);
    // The block with the error is still filled and released; the run ends behind it, two blocks
    // short.
    EXPECT_EQ(VornSimStep(kName, 0, 4), 2);
    EXPECT_EQ(blocks.header(0).errorFlags, 0);
    EXPECT_EQ(blocks.header(1).errorFlags, 0x40);
    EXPECT_EQ(blocks.header(1).statusFlags, VORN_BUFFER_STATUS_DONE);
    EXPECT_EQ(blocks.header(2).statusFlags, VORN_BUFFER_STATUS_ARMED);
    EXPECT_EQ(Drain(semaphore), 2);
    EXPECT_EQ(Stats().running, 0);
    // The injection was used up: a new run fills every block.
    ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    blocks.QueueAll(dev);
    // Blocks 0 and 1 are still marked done from the first run and queueing does not arm them;
    // without this the new run would stall at once. It follows the queueing because re-arming a
    // number the stream does not hold does nothing.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(blocks.Rearm(dev, i), 0u);
    ASSERT_EQ(Start(dev), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 4), 4);
    // A new run counts its samples from 0 again.
    for (int i = 0; i < 4; ++i) ExpectFilled(blocks, i, std::uint64_t(i) * 20);
}

// One way to end a run from outside; the test expects the same outcome from each row.
struct CancelCase {
    const char* what;
    void (*cancel)(Device& dev, const DrvAdcRecord& record);
};

const CancelCase kCancels[] = {
    {"stop", [](Device& dev, const DrvAdcRecord&) { dev.Send(DrvIoAdcStop, nullptr, 0); }},
    {"configure",
     [](Device& dev, const DrvAdcRecord& r) {
         DrvAdcRecord copy = r;
         dev.Send(DrvIoAdcConfigure, copy);
     }},
    {"close", [](Device& dev, const DrvAdcRecord&) { dev.Close(); }},
};

TEST_F(RunTest, StopConfigureAndCloseCancelAndReleaseNothingAfterwards) {
    for (const CancelCase& c : kCancels) {
        SCOPED_TRACE(c.what);
        Blocks blocks(3, kBytes);
        Device dev;
        vp::Handle semaphore = Prepare(dev, blocks);
        ASSERT_EQ(Start(dev), 0u);
        ASSERT_EQ(VornSimStep(kName, 0, 2), 2);
        // Together with block 2 this leaves armed blocks to fill, so the later step that returns 0
        // shows that the run is over, not stalled.
        ASSERT_EQ(blocks.Rearm(dev, 0), 0u);
        c.cancel(dev, record_);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks.Status(i), vp::kErrOperationAborted) << i;
        EXPECT_EQ(Stats().running, 0);
        EXPECT_EQ(Stats().queued, 0);
        EXPECT_EQ(VornSimStep(kName, 0, 3), 0);
        // Just the two fills before the cancellation were released.
        EXPECT_EQ(Drain(semaphore), 2);
        EXPECT_EQ(blocks.header(2).statusFlags, VORN_BUFFER_STATUS_ARMED);
    }
}

TEST_F(RunTest, ClosingAnotherDeviceCancelsOnlyItsOwnBlocks) {
    Blocks mine(2, kBytes), theirs(2, kBytes, 200);
    Device dev;
    vp::Handle semaphore = Prepare(dev, mine);
    {
        Device other;
        // Queued on the stream that dev configured, behind the blocks of dev; each block remembers
        // the device that sent it.
        theirs.QueueAll(other);
        ASSERT_EQ(Start(dev), 0u);
        // Fills block 0 of mine. The other device then closes at the end of the scope, in the
        // middle of the run.
        ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    }
    EXPECT_EQ(theirs.Status(0), vp::kErrOperationAborted);
    EXPECT_EQ(theirs.Status(1), vp::kErrOperationAborted);
    EXPECT_EQ(mine.Status(1), vp::kErrIoPending);
    // The closed device had not set the stream up, so its close leaves the run going.
    EXPECT_EQ(Stats().running, 1);
    // Dropping the foreign blocks must leave the position in the circle at block 1 of mine.
    EXPECT_EQ(VornSimStep(kName, 0, 5), 1); // block 1 of mine, then block 0 is not re-armed
    ExpectFilled(mine, 1, 20);
    EXPECT_EQ(Drain(semaphore), 2);
}

TEST_F(RunTest, StartNeedsAConfigurationAndRefusesASecondStart) {
    Blocks blocks(2, kBytes);
    Device dev;
    DrvAdcRecord record = simtest::MakeAdcRecord({});
    EXPECT_EQ(dev.Send(DrvIoAdcStart, record), 21u);
    vp::Handle semaphore = Prepare(dev, blocks);
    ASSERT_EQ(Start(dev), 0u);
    EXPECT_EQ(Start(dev), 170u);
    // A run is under way here, yet the answer is the bad length: the size is checked before the
    // state of the stream.
    EXPECT_EQ(dev.Send(DrvIoAdcStart, &record, 100), vp::kErrBadLength);
    // Without a registered semaphore the blocks are filled and nothing is released.
    EXPECT_EQ(dev.SendInt(DrvIoAdcRegisterSemaphore, 0), 0u);
    EXPECT_EQ(VornSimStep(kName, 0, 1), 1);
    EXPECT_EQ(Drain(semaphore), 0);
    // With no semaphore registered no release is attempted, so none can fail.
    EXPECT_EQ(Stats().releaseFailures, 0u);
    // A handle that is no semaphore is counted as a failed release.
    EXPECT_EQ(dev.SendInt(DrvIoAdcRegisterSemaphore, std::int32_t(dev.handle())), 0u);
    // The failed release does not undo the fill; the step still counts it.
    EXPECT_EQ(VornSimStep(kName, 0, 1), 1);
    EXPECT_EQ(Stats().releaseFailures, 1u);
}

TEST_F(RunTest, TransferMethodOneFillsTheSingleBlockAtStart) {
    Blocks blocks(2, 64);
    Device dev;
    simtest::AdcSetup setup;
    setup.transferMethod = kDrvTransferSingle;
    record_ = simtest::MakeAdcRecord(setup);
    vp::Handle semaphore = SetUpAdc(dev, record_);
    // This method takes its block with the start request, so the queue is not available.
    EXPECT_EQ(blocks.Queue(dev, 0), vp::kErrInvalidFunction);
    // As with queued blocks, the size must equal the byte size in the header, here 64.
    EXPECT_EQ(dev.Send(DrvIoAdcStart, blocks.data(0), 62), vp::kErrBadLength);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, blocks.data(0), 64), 0u);
    // Done when the start returns: header, data and one release.
    EXPECT_EQ(blocks.header(0).statusFlags, VORN_BUFFER_STATUS_DONE);
    // 64 bytes at 2 bytes a sample.
    EXPECT_EQ(blocks.header(0).count1, 32);
    for (std::uint32_t k = 0; k < 32; ++k)
        EXPECT_EQ(blocks.Word(0, k), std::uint16_t(vornsim::ExpectedRaw(record_, 7201, k)));
    EXPECT_EQ(Drain(semaphore), 1);
    EXPECT_EQ(Stats().running, 0);
    EXPECT_EQ(VornSimStep(kName, 0, 1), 0);
    EXPECT_EQ(Drain(semaphore), 0);
    // Again, with an injected error word.
    VornSimInjectBufferError(kName, 0, 0, 3);
    // No stop is needed in between, since the first run ended within its start. Fill index 0 means
    // the first fill of this new run.
    ASSERT_EQ(dev.Send(DrvIoAdcStart, blocks.data(1), 64), 0u);
    EXPECT_EQ(blocks.header(1).errorFlags, 3);
    EXPECT_EQ(Drain(semaphore), 1);
}

// Records are the sender's to fill: counts out of range, clocks that make no sense and odd
// flags still give runs that write only inside their blocks and fill each block whole.
struct HostileCase {
    const char* what;
    int productId;
    // Changes a valid record in place, so a row names only the fields it breaks.
    void (*spoil)(DrvAdcRecord&);
};

const HostileCase kHostile[] = {
    {"negative counts", 7201,
     [](DrvAdcRecord& r) {
         r.chanGainCount = std::numeric_limits<std::int32_t>::min();
         r.dataOffsetCount = -3;
         r.panelGainCount = -1;
     }},
    {"counts above the lists", 7203,
     [](DrvAdcRecord& r) {
         r.chanGainCount = std::numeric_limits<std::int32_t>::max();
         r.dataOffsetCount = 100000;
         r.panelGainCount = 257;
         // Fills the whole list with negative entries: -1, -7, -3, -7 and so on.
         for (int i = 0; i < kDrvListMax; ++i) r.chanGainList[i] = i % 2 ? -7 : -1 - i;
     }},
    {"odd count on a 7200", 7200,
     [](DrvAdcRecord& r) {
         r.chanGainCount = 1;
         r.chanGainList[0] = std::numeric_limits<std::int32_t>::min();
     }},
    {"clock without a rate", 7201,
     [](DrvAdcRecord& r) {
         r.timebase = 7;
         r.clockDivider = std::numeric_limits<std::int32_t>::min();
         r.clockRate = std::numeric_limits<double>::quiet_NaN();
         // Only the value 1 selects packed samples, so this record still has 2-byte samples.
         r.packedData = -1;
     }},
    {"packed, huge divider", 7204,
     [](DrvAdcRecord& r) {
         r.timebase = kDrvTimebase4MHz;
         r.clockDivider = 64;
         r.clockRate = -1e308;
         r.packedData = 1;
     }},
};

TEST_F(RunTest, HostileRecordsStayInsideTheirBlocks) {
    for (const HostileCase& c : kHostile) {
        SCOPED_TRACE(c.what);
        // Comes first, so that the pacing and the model set next are not undone by it.
        VornSimReset();
        VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
        ASSERT_EQ(VornSimSetBoard(kName, c.productId, -1, -1), 1);
        Blocks blocks(3, kBytes);
        Device dev;
        DrvAdcRecord record = simtest::MakeAdcRecord({});
        c.spoil(record);
        vp::Handle semaphore = SetUpAdc(dev, record);
        blocks.QueueAll(dev);
        ASSERT_EQ(dev.Send(DrvIoAdcStart, record), 0u);
        ASSERT_EQ(VornSimStep(kName, 0, 3), 3);
        // A packed sample takes 4 bytes, so a 40-byte block holds 10 of them instead of 20.
        const std::uint32_t sampleBytes = record.packedData == 1 ? 4 : 2;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(blocks.header(i).count1, std::int32_t(kBytes / sampleBytes));
            EXPECT_EQ(blocks.header(i).position1, static_cast<char*>(blocks.data(i)) + kBytes);
            // The block's memory runs on to a multiple of 16 bytes: that tail stays untouched.
            const auto* tail = static_cast<const unsigned char*>(blocks.data(i)) + kBytes;
            // 40 bytes round up to 48; the 8 bytes behind the block must still hold their 0xEE
            // pattern.
            for (std::uint32_t k = 0; k < 8; ++k) EXPECT_EQ(tail[k], 0xEE) << k;
        }
        EXPECT_EQ(Drain(semaphore), 3);
        ASSERT_EQ(dev.Send(DrvIoAdcStop, nullptr, 0), 0u);
    }
}

} // namespace
