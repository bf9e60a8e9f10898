// Buffer-done notification through the _DRV_ calls alone: every buffer arrives once and in
// order with each method, for lists that end in null and lists that lead back to their first
// node; an error buffer ends the run; a notice that cannot be posted is reported.
#include <vector>

#include "drvtest.h"
#include "vornplat/message.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;
using drvtest::Notices;
using drvtest::WaitUntil;

// The message number the tests hand over and expect back. It has no bit at 0x10000, so one test
// can add that bit and see it dropped.
constexpr std::uint32_t kMessage = vp::kWmUser + 101;
constexpr std::uint32_t kTimeoutMs = 5000;

// PrepareInput leaves the device configured but not started, and leaves the notice's target to the
// test: a window or a callback has to be set before the start. It uses EXPECT because a gtest
// ASSERT cannot stand in a function that returns a value.
class NotifyTest : public DrvTest {
  protected:
    // An input on a 7201: two channels, a circular or null-ended list, a notification method.
    int PrepareInput(BufferList& buffers, int method, int cycleMode) {
        const int bh = OpenWith(7201, 0);
        // The lengths passed with these two lists count ints, not groups: 4 here and 6 for the
        // offsets.
        const int chanGain[] = {1, 1, 2, 2};
        const int offsets[] = {0, 1801, 1, 1800, 2, 1801};
        EXPECT_EQ(_DRV_SetChanGainList(bh, 0, chanGain, 4, 1, 1), 1);
        EXPECT_EQ(_DRV_SetDataOffsetList(bh, 0, offsets, 6, 1), 1);
        EXPECT_EQ(_DRV_SetCycleMode(bh, 0, cycleMode), 1);
        EXPECT_EQ(_DRV_SetClkSource(bh, 0, 1210, 100000.0, 1), 1);
        EXPECT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, method), 1);
        EXPECT_EQ(_DRV_SetBuffers(bh, 0, buffers.head()), 1);
        return bh;
    }

    // What the application checks of every buffer it is given, before it hands it back.
    void Consume(int bh, BufferList& buffers, BufferHeader* h, int expectedSequence) {
        // The index is checked before the header is read, so a stray pointer is not followed. The
        // ASSERT leaves only Consume; the caller's loop goes on.
        const int index = buffers.IndexOf(h);
        ASSERT_GE(index, 0) << "a header of the list";
        // The list is walked round and round: with 4 buffers, sequence number 5 must be the buffer
        // at index 1.
        EXPECT_EQ(index, expectedSequence % buffers.count()) << "buffers in list order";
        EXPECT_EQ(h->sequenceNumber, expectedSequence);
        EXPECT_EQ(std::atomic_ref<std::int32_t>(h->doneFlag).load(), 1);
        EXPECT_EQ(h->statusFlags, VORN_BUFFER_STATUS_DONE);
        EXPECT_EQ(h->errorFlags, 0);
        // A sample takes two bytes, so a block of 256 bytes gives 128 floats.
        std::vector<float> volts(std::size_t(h->byteSize / 2));
        EXPECT_EQ(_DRV_DemuxData(bh, 0, h, volts.data(), unsigned(volts.size())), 1);
        // The order matters. The samples are converted first, because a buffer handed back may be
        // filled again at once; the header is reset before the done flag is cleared, or the reset
        // could wipe out the marks of the next fill.
        buffers.ResetHeader(index);
        EXPECT_EQ(_DRV_ClearBufferDoneFlag(bh, 0, h), 1);
    }
};

TEST_F(NotifyTest, PostedMessageCarriesBufferNumberAndHeader) {
    vp::MessageQueue queue;
    const vp::WindowId window = vp::WindowRegister(&queue);
    ASSERT_NE(window, 0u);
    // With this pacing the simulator fills buffers without calls to VornSimStep, so the loop below
    // only takes messages and hands buffers back.
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    BufferList& buffers = NewBuffers(4, 256, true, 70000); // numbers above 16 bits
    const int bh = PrepareInput(buffers, vorn::kNotifyMessage, 2);
    ASSERT_EQ(_DRV_SetBufferMessageHandler(bh, 0, int(window), int(kMessage | 0x10000)), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    // Forty messages from four buffers make ten rounds, which can come only if Consume really
    // returns each buffer to the driver.
    for (int n = 0; n < 40; ++n) {
        vp::Message m;
        ASSERT_TRUE(queue.Take(&m, kTimeoutMs)) << "message " << n;
        EXPECT_EQ(m.window, window);
        EXPECT_EQ(m.message, kMessage) << "the message's low 16 bits";
        // The message's lParam is the address of the header itself, so the buffer is found without
        // its truncated number: 70003, for example, arrives as 4467.
        auto* h = reinterpret_cast<BufferHeader*>(m.lParam);
        EXPECT_EQ(m.wParam, (70000 + n % 4) & 0xFFFF) << "buffer 70000 posts 4464";
        Consume(bh, buffers, h, n);
    }
    // A circular list in cycle mode 2 has no last buffer, so the run goes on until the stop.
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 1);
    ASSERT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(kName, 0, &stats), 1);
    EXPECT_EQ(stats.queued, 0) << "the stop gave every queued block back";
    vp::WindowUnregister(window);
}

TEST_F(NotifyTest, MessageWithTheApplicationsParameters) {
    vp::MessageQueue queue;
    const vp::WindowId window = vp::WindowRegister(&queue);
    BufferList& buffers = NewBuffers(3, 64);
    const int bh = PrepareInput(buffers, vorn::kNotifyMessageParams, 0);
    ASSERT_EQ(_DRV_SetBufferMessageHandler(bh, 0, int(window), int(kMessage)), 1);
    // These two values replace the buffer number and the header address; the negative one shows
    // that the sign survives the post.
    ASSERT_EQ(_DRV_SetBufferMessageHandlerParams(bh, 0, 11, -22), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 3), 3);
    for (int n = 0; n < 3; ++n) {
        vp::Message m;
        ASSERT_TRUE(queue.Take(&m, kTimeoutMs));
        EXPECT_EQ(m.wParam, 11);
        EXPECT_EQ(m.lParam, -22);
    }
    // The list ended in null: the run is over.
    EXPECT_TRUE(WaitUntil([&] { return _DRV_GetDevStatus(bh, 0, 1) == 0; }));
    vp::WindowUnregister(window);
}

TEST_F(NotifyTest, CallbackPerBufferOnCircularAndNullEndedLists) {
    for (bool circular : {true, false}) {
        SCOPED_TRACE(circular ? "circular" : "null-ended");
        // The circular run needs many rounds and paces itself; the null-ended one is stepped by
        // hand, so that the number of fills is exact.
        VornSimSetPacing(kName, circular ? VORN_SIM_PACE_FAST : VORN_SIM_PACE_STEP);
        Notices recorder;
        BufferList& buffers = NewBuffers(3, 128, circular, 5);
        const int bh = PrepareInput(buffers, vorn::kNotifyCallback, circular ? 2 : 0);
        ASSERT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, &Notices::Callback), 1);
        if (circular) {
            // The application hands each buffer back from its callback.
            recorder.onNotice = [&, bh](const Notices::Notice& c) {
                buffers.ResetHeader(buffers.IndexOf(c.header));
                _DRV_ClearBufferDoneFlag(bh, 0, c.header);
            };
        }
        ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
        // Sixty notices are twenty rounds of the three buffers; the null-ended list gives each
        // buffer once.
        const std::size_t expected = circular ? 60 : 3;
        if (!circular) {
            // Ten fills are asked for and three are made, since nothing is queued after the last
            // node.
            ASSERT_EQ(VornSimStep(kName, 0, 10), 3);
        }
        ASSERT_TRUE(recorder.WaitFor(expected));
        if (!circular) {
            EXPECT_TRUE(WaitUntil([&] { return _DRV_GetDevStatus(bh, 0, 1) == 0; }));
            EXPECT_EQ(VornSimStep(kName, 0, 1), 0) << "nothing more to fill";
        }
        // The circular run may deliver more than 60 notices before this stop, so the count below
        // is only a lower bound for it and every recorded notice is checked.
        ASSERT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
        const std::vector<Notices::Notice> calls = recorder.All();
        ASSERT_GE(calls.size(), expected);
        if (!circular) {
            EXPECT_EQ(calls.size(), expected);
        }
        // Notice 4, for example, has sequence number 4, the header at index 1 and buffer number 6,
        // as numbering starts at 5.
        for (std::size_t n = 0; n < calls.size(); ++n) {
            EXPECT_EQ(calls[n].sequenceNumber, int(n));
            EXPECT_EQ(calls[n].header, &buffers.header(int(n % 3)));
            EXPECT_EQ(calls[n].bufferNumber, 5 + int(n % 3));
            EXPECT_EQ(calls[n].reserved, 0);
        }
        // The callback refers to the recorder and buffers of this pass, so the board is closed
        // before the recorder goes out of scope; the next pass opens it anew.
        Close(bh);
    }
}

TEST_F(NotifyTest, AnErrorBufferEndsTheRun) {
    Notices recorder;
    BufferList& buffers = NewBuffers(4, 64, true);
    const int bh = PrepareInput(buffers, vorn::kNotifyCallback, 2);
    ASSERT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, &Notices::Callback), 1);
    // Set before the start: the buffer at index 1 will come back with error flags 0x20. Of the
    // four fills asked for below, only two are made, the good one and the faulty one.
    ASSERT_EQ(VornSimInjectBufferError(kName, 0, 1, 0x20), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    EXPECT_EQ(VornSimStep(kName, 0, 4), 2);
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_TRUE(WaitUntil([&] { return _DRV_GetDevStatus(bh, 0, 1) == 0; }));
    // No callback handed these buffers back, so both are still done and are returned in list
    // order, the faulty one included. After them the answer is null, and stays null when asked
    // again.
    EXPECT_EQ(_DRV_GetDoneBufferPtr(bh, 0), &buffers.header(0));
    EXPECT_EQ(_DRV_GetDoneBufferPtr(bh, 0), &buffers.header(1));
    EXPECT_EQ(buffers.header(1).errorFlags, 0x20);
    EXPECT_EQ(_DRV_GetDoneBufferPtr(bh, 0), nullptr);
    EXPECT_EQ(_DRV_GetDoneBufferPtr(bh, 0), nullptr);
    EXPECT_EQ(recorder.All().size(), 2u);
}

TEST_F(NotifyTest, OutputsRecycleInMethodFiveAndTheInputDoesNot) {
    VornSimSetPacing(kName, VORN_SIM_PACE_FAST);
    BufferList& outBuffers = NewBuffers(3, 64, true);
    const int bh = OpenWith(7201, 16);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 16, 2), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 16, 1210, 100000.0, 1), 1);
    ASSERT_EQ(_DRV_SetBufferNotifyMethod(bh, 16, vorn::kNotifyRearmOutput), 1);
    ASSERT_EQ(_DRV_SetBuffers(bh, 16, outBuffers.head()), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 16), 1);
    // Three buffers filled thirty times went round ten times, though this test never clears a done
    // flag.
    EXPECT_EQ(VornSimWaitFills(kName, 16, 30, kTimeoutMs), 1) << "buffers went back by themselves";
    ASSERT_EQ(_DRV_StopDevice(bh, 16, 0, 0), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(outBuffers.header(i).sequenceNumber, 0);

    BufferList& inBuffers = NewBuffers(3, 64, true);
    // The input is opened on the same board and given the same method, so the device kind is what
    // differs.
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 0, nullptr), 1);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 0, 2), 1);
    ASSERT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, vorn::kNotifyRearmOutput), 1);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, inBuffers.head()), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    VornSimStats stats{};
    // The poll refreshes stats itself, so the fill count checked afterwards belongs to the moment
    // a stall was seen.
    EXPECT_TRUE(WaitUntil([&] {
        VornSimGetStats(kName, 0, &stats);
        return stats.stalls > 0;
    }));
    EXPECT_EQ(stats.buffersFilled, 3u) << "the input is not re-armed without the application";
    ASSERT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
}

TEST_F(NotifyTest, AMessageThatCannotBePostedEndsTheRunWithTheBoardError) {
    BufferList& buffers = NewBuffers(3, 64, true);
    const int bh = PrepareInput(buffers, vorn::kNotifyMessage, 2);
    // No window is registered in this test, so the post has no receiver.
    ASSERT_EQ(_DRV_SetBufferMessageHandler(bh, 0, 0xFFF0, int(kMessage)), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    // The first notice fails and stops the kernel's run too, so a second fill may not come.
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    // The step below must wait for this: until the failed notice has ended the run, another fill
    // could still succeed.
    EXPECT_TRUE(WaitUntil([&] { return _DRV_GetDevStatus(bh, 0, 1) == 0; }));
    EXPECT_EQ(VornSimStep(kName, 0, 1), 0) << "the kernel's run ended with the failed notice";
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), int(vp::kErrInvalidWindow));
    EXPECT_EQ(_DRV_GetDoneBufferPtr(bh, 0), &buffers.header(0)) << "the buffer is still done";
}

TEST_F(NotifyTest, AFailedStartLeavesTheDeviceStopped) {
    Notices recorder;
    BufferList& buffers = NewBuffers(2, 64, true);
    const int bh = PrepareInput(buffers, vorn::kNotifyCallback, 2);
    ASSERT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, &Notices::Callback), 1);
    // Makes one start request fail with system error 31. The second start succeeds without a new
    // initialisation call, and its first buffer is numbered 0.
    VornSimFailRequest(kName, DrvIoAdcStart, 31, 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_REQUEST_FAILED);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), 31);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 1);
    ASSERT_EQ(VornSimStep(kName, 0, 1), 1);
    ASSERT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(recorder.All()[0].sequenceNumber, 0);
}

TEST_F(NotifyTest, FailedConfigureAndQueueKeepTheSystemError) {
    BufferList& buffers = NewBuffers(2, 64);
    const int bh = PrepareInput(buffers, 0, 0);
    VornSimFailRequest(kName, DrvIoAdcConfigure, 87, 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_REQUEST_FAILED);
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), 87);
    // The configure failure was used up by the first call, so this initialisation gets as far as
    // queueing and answers with a different code.
    VornSimFailRequest(kName, DrvIoAdcQueueBuffer, 8, 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_QUEUE_FAILED);
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), 8);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), 1);
    // Both buffers fill, so the two failed initialisations did not keep the list from being
    // queued.
    EXPECT_EQ(VornSimStep(kName, 0, 2), 2);
}

} // namespace
