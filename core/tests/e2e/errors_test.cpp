// Runs that go wrong, through the whole road: a buffer with an error word ends the run; a
// notice that cannot be delivered ends it (in the kernel too) and is reported as the board
// error; a failed start or initialisation leaves the device not running; and no buffer of a
// list is touched by the simulator once Tlxcore has freed the list.
#include <chrono>
#include <functional>
#include <thread>

#include "e2e.h"
#include "vorndm32.h"

namespace {

using e2e::BufferChecker;
using e2e::E2eTest;
using e2e::kAdc;
using e2e::kSim;
using e2e::Notices;

constexpr int kBuffers = 4, kSamples = 256;

class ErrorsTest : public E2eTest {
  protected:
    // The sample board's input with a circular list and callbacks, initialised.
    int CallbackInput() {
        const int adc = Open();
        EXPECT_GE(adc, 0);
        EXPECT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, true), 1);
        EXPECT_EQ(TX_SetBufferDoneHandler(adc, "CALLBACK"), 1);
        EXPECT_EQ(TX_SetBufferDoneHandlerFunc(adc, &Notices::Callback), 1);
        EXPECT_EQ(TX_InitDevice(adc), 1);
        return adc;
    }

    VornSimStats Stats() {
        VornSimStats stats{};
        EXPECT_EQ(VornSimGetStats(kSim, kAdc, &stats), 1);
        return stats;
    }
};

TEST_F(ErrorsTest, AnErrorBufferEndsTheRun) {
    Notices notices;
    const int adc = CallbackInput();
    ASSERT_EQ(VornSimInjectBufferError(kSim, kAdc, 5, 0x20), 1);
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    BufferChecker checker(adc, e2e::kSampleBoard.productId, kBuffers, kSamples);
    checker.Started();
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(notices.WaitFor(std::size_t(n) + 1));
        ASSERT_EQ(TX_GetDoneBuffPtr(adc), notices.All()[std::size_t(n)].header);
        ASSERT_NO_FATAL_FAILURE(checker.Check(notices.All()[std::size_t(n)].header, n));
    }
    ASSERT_TRUE(notices.WaitFor(6));
    BufferHeader* failed = notices.All()[5].header;
    EXPECT_EQ(failed->errorFlags, 0x20);
    EXPECT_EQ(failed->sequenceNumber, 5);
    EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(adc) == 0; }));
    // The application still finds the failed buffer, and nothing after it.
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), failed);
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
    BufferStatus status{};
    EXPECT_EQ(TX_GetBufferStatus(adc, &status, failed->bufferNumber), 1);
    EXPECT_EQ(status.errorFlags, 0x20);
    EXPECT_EQ(Stats().running, 0);
    EXPECT_EQ(Stats().buffersFilled, 6u) << "the kernel ended the run with the failed buffer";
    EXPECT_FALSE(notices.WaitFor(7, 100));

    // The next start begins a new run from the first buffer.
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_TRUE(notices.WaitFor(7));
    EXPECT_EQ(notices.All()[6].sequenceNumber, 0);
    EXPECT_EQ(notices.All()[6].bufferNumber, 0);
    ASSERT_EQ(TX_StopDevice(adc), 1);
}

// A notice that cannot be delivered is not lost silently: the run ends, in the driver and in
// the kernel, and the board error names the cause.
TEST_F(ErrorsTest, AnUndeliverableNoticeEndsTheRunWithTheBoardError) {
    for (const char* method : {"POST_MESSAGE", "POST_MESSAGE_PARAMS"}) {
        SCOPED_TRACE(method);
        const int adc = Open();
        ASSERT_GE(adc, 0);
        ASSERT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, true), 1);
        ASSERT_EQ(TX_SetBufferDoneHandler(adc, method), 1);
        // No window has this id.
        ASSERT_EQ(TX_SetBufferDoneHandlerMsg(adc, 0xFFF0, 0x465), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
        EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(adc) == 0; }));
        EXPECT_EQ(TX_GetBoardError(adc), 1400);
        const VornSimStats stats = Stats();
        EXPECT_EQ(stats.running, 0) << "the kernel does not fill on for a run that ended";
        EXPECT_EQ(stats.queued, 0);
        EXPECT_EQ(VornSimStep(kSim, kAdc, 1), 0);
        // The buffer was finished, so the application still finds it.
        BufferHeader* h = TX_GetDoneBuffPtr(adc);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->bufferNumber, 0);
        // A new run works.
        ASSERT_EQ(TX_SetBufferDoneHandler(adc, "CALLBACK"), 1);
        ASSERT_EQ(TX_SetBufferDoneHandlerFunc(adc, &Notices::Callback), 1);
        Notices notices;
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
        ASSERT_TRUE(notices.WaitFor(2));
        EXPECT_EQ(notices.All()[1].sequenceNumber, 1);
        ASSERT_EQ(TX_ReleaseEnvironment(), 1);
    }
    // A callback method without a callback is refused before anything runs.
    const int adc = Open();
    ASSERT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, true), 1);
    ASSERT_EQ(TX_SetBufferDoneHandler(adc, "CALLBACK"), 1);
    EXPECT_EQ(TX_InitDevice(adc), -405025);
    EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
}

TEST_F(ErrorsTest, AFailedStartOrInitialisationLeavesTheDeviceNotRunning) {
    Notices notices;
    const int adc = CallbackInput();
    // The sample's ErrOnReinitRunning is YES: a device wrongly taken as running would refuse
    // the initialisation with -5900.
    ASSERT_EQ(VornSimFailRequest(kSim, DrvIoAdcStart, 31, 1), 1);
    EXPECT_EQ(TX_StartDevice(adc), -401011);
    EXPECT_EQ(TX_GetDeviceStatus(adc), 0);
    EXPECT_EQ(TX_GetBoardError(adc), 31);
    EXPECT_EQ(Stats().running, 0);
    EXPECT_EQ(TX_InitDevice(adc), 1);

    ASSERT_EQ(VornSimFailRequest(kSim, DrvIoAdcConfigure, 87, 1), 1);
    EXPECT_EQ(TX_InitDevice(adc), -401011);
    EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_GetBoardError(adc), 87);

    ASSERT_EQ(TX_InitDevice(adc), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    EXPECT_EQ(TX_GetDeviceStatus(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(notices.WaitFor(1));
    EXPECT_EQ(notices.All()[0].sequenceNumber, 0);
    EXPECT_EQ(notices.All()[0].statusFlags, VORN_BUFFER_STATUS_DONE);
    ASSERT_EQ(TX_StopDevice(adc), 1);
}

// A first initialisation that fails on a setting leaves the device ready for a corrected
// retry, which initialises and runs (the buffer list made by the failed attempt is kept).
TEST_F(ErrorsTest, ACorrectedRetryAfterAFailedFirstInitialisation) {
    struct Case {
        const char* what;
        std::function<int(int)> spoil, mend;
        int refusal;
    };
    const Case cases[] = {
        {"a clock of 3 tics", [](int h) { return TX_SetClockRate(h, 3.0, 2); },
         [](int h) { return TX_SetClockRate(h, 1000.0, 1); }, -401124},
        {"more post-trigger samples than a buffer holds",
         [](int h) { return TX_SetPostSampleCount(h, kSamples + 1); },
         [](int h) { return TX_SetPostSampleCount(h, kSamples); }, TXE_POST_SAMPLES_ABOVE_BUFFER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notices notices;
        const int adc = Open();
        ASSERT_GE(adc, 0);
        ASSERT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, true), 1);
        ASSERT_EQ(TX_SetBufferDoneHandler(adc, "CALLBACK"), 1);
        ASSERT_EQ(TX_SetBufferDoneHandlerFunc(adc, &Notices::Callback), 1);
        ASSERT_EQ(c.spoil(adc), 1);
        EXPECT_EQ(TX_InitDevice(adc), c.refusal);
        EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_InitDevice(adc), c.refusal) << "the same settings fail the same way";
        ASSERT_EQ(c.mend(adc), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        BufferChecker checker(adc, e2e::kSampleBoard.productId, kBuffers, kSamples);
        checker.Started();
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
        ASSERT_TRUE(notices.WaitFor(2));
        for (int n = 0; n < 2; ++n)
            ASSERT_NO_FATAL_FAILURE(checker.Check(notices.All()[std::size_t(n)].header, n));
        ASSERT_EQ(TX_StopDevice(adc), 1);
        ASSERT_EQ(TX_ReleaseEnvironment(), 1);
    }
}

// While the simulator fills in real time, the list is freed by a re-initialisation with a new
// size, by the release of the device and by the release of the environment. Each must have
// the kernel give every queued block back first (the address sanitizer build sees any write
// into a freed block).
TEST_F(ErrorsTest, NoBufferIsTouchedAfterItsListWasFreed) {
    enum class Freeing { Reinitialise, ReleaseDevice, ReleaseEnvironment };
    for (Freeing how :
         {Freeing::Reinitialise, Freeing::ReleaseDevice, Freeing::ReleaseEnvironment}) {
        SCOPED_TRACE(int(how));
        Notices notices;
        const int adc = CallbackInput();
        ASSERT_EQ(TX_SetErrOnReInitRunning(adc, 0), 1);
        // 16 buffers of 256 samples at 200 kHz: one every 1.28 ms, 20 ms before a stall.
        constexpr int kMany = 16;
        ASSERT_EQ(TX_SetNumOfBuffers(adc, kMany), 1);
        ASSERT_EQ(TX_SetClockRate(adc, 200000.0, 1), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        VornSimSetPacing(kSim, VORN_SIM_PACE_REALTIME);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_TRUE(notices.WaitFor(2));
        const std::uint64_t cancelledBefore = Stats().cancelled;
        switch (how) {
        case Freeing::Reinitialise:
            ASSERT_EQ(TX_SetBufferSize(adc, 2 * kSamples), 1);
            ASSERT_EQ(TX_InitDevice(adc), 1);
            EXPECT_EQ(Stats().queued, kMany) << "the new list";
            break;
        case Freeing::ReleaseDevice:
            ASSERT_EQ(TX_ReleaseDevice(adc), adc);
            EXPECT_EQ(Stats().queued, 0);
            break;
        case Freeing::ReleaseEnvironment:
            ASSERT_EQ(TX_ReleaseEnvironment(), 1);
            EXPECT_EQ(Stats().queued, 0);
            break;
        }
        EXPECT_EQ(Stats().running, 0);
        EXPECT_GT(Stats().cancelled, cancelledBefore) << "the old blocks were given back";
        // Give a fill that should not happen the time to happen.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
        TX_ReleaseEnvironment();
    }
}

} // namespace
