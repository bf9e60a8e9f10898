// Calls in the orders an application gets wrong, through the whole road: settings changed
// under a running device, re-initialisation and release while it runs (also from its own
// callback), several devices of the board running at once, the notification method switched
// between runs. None may crash, hang, leak a thread or hand over wrong samples; each refusal
// has its own code.
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "vornplat/handles.h"
#include "vornplat/message.h"

namespace {

using e2e::BufferChecker;
using e2e::E2eTest;
using e2e::kAdc;
using e2e::kDac0;
using e2e::kSim;
using e2e::Notices;

constexpr int kDac1 = 17;
constexpr std::uint32_t kMessage = vp::kWmUser + 101;

class MisuseTest : public E2eTest {};

// A new count and size given while the device runs wait for the next initialisation: the run
// goes on with the list it has, a refused re-initialisation changes nothing, and the allowed
// one stops the run and makes the new list, whose buffers then arrive whole.
TEST_F(MisuseTest, BufferSettingsChangedUnderARunningDevice) {
    ASSERT_EQ(Load(), 1);
    const int adc = CallbackDevice("ADC0", 3);
    {
        Notices notices;
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
        ASSERT_TRUE(notices.WaitFor(2));
        ASSERT_EQ(TX_SetNumOfBuffers(adc, 5), 1);
        ASSERT_EQ(TX_SetBufferSize(adc, 512), 1);
        EXPECT_EQ(TX_GetNumOfBuffers(adc), 5);
        BufferStatus status{};
        EXPECT_EQ(TX_GetBufferStatus(adc, &status, 3), TXE_BUFFER_NUMBER_RANGE)
            << "the list in use has three buffers";
        EXPECT_EQ(TX_GetBuffPtr(adc, 0)->byteSize, 512);
        EXPECT_EQ(TX_InitDevice(adc), TXE_RUNNING) << "re-initialising a running device is refused";
        EXPECT_EQ(TX_GetDeviceStatus(adc), 1);
        EXPECT_EQ(TX_StartDevice(adc), TXE_RUNNING);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1) << "the run went on";
        ASSERT_TRUE(notices.WaitFor(3));
        ASSERT_EQ(TX_SetErrOnReInitRunning(adc, 0), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        EXPECT_EQ(TX_GetDeviceStatus(adc), 0);
        VornSimStats stats{};
        ASSERT_EQ(VornSimGetStats(kSim, kAdc, &stats), 1);
        EXPECT_EQ(stats.running, 0);
        EXPECT_EQ(stats.queued, 5) << "the new list's blocks alone";
        EXPECT_FALSE(notices.WaitFor(4, 100)) << "a notice after the re-initialisation";
    }
    Notices notices;
    ASSERT_EQ(TX_StartDevice(adc), 1);
    BufferChecker checker(adc, e2e::kSampleBoard.productId, 5, 512);
    checker.Started();
    // Five buffers, each checked and returned, then the first two come round again.
    ASSERT_EQ(VornSimStep(kSim, kAdc, 5), 5);
    ASSERT_TRUE(notices.WaitFor(5));
    for (int n = 0; n < 5; ++n)
        ASSERT_NO_FATAL_FAILURE(checker.Check(notices.All()[std::size_t(n)].header, n)) << n;
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
    ASSERT_TRUE(notices.WaitFor(7));
    for (int n = 5; n < 7; ++n)
        ASSERT_NO_FATAL_FAILURE(checker.Check(notices.All()[std::size_t(n)].header, n)) << n;
    EXPECT_EQ(notices.All()[6].header->byteSize, 1024);
    ASSERT_EQ(TX_SetErrOnReleaseRunning(adc, 1), 1);
    EXPECT_EQ(TX_ReleaseDevice(adc), TXE_RELEASE_RUNNING) << "refused while it runs";
    ASSERT_EQ(TX_StopDevice(adc), 1);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// The input and both outputs of one board run at once; stopping or releasing one leaves the
// others running and their notices coming.
TEST_F(MisuseTest, SeveralDevicesOfOneBoardRunAtOnce) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    const int adc = CallbackDevice("ADC0", 4);
    const int dac0 = CallbackDevice("DAC0", 2);
    const int dac1 = CallbackDevice("DAC1", 3);
    for (int h : {adc, dac0, dac1})
        ASSERT_EQ(TX_StartDevice(h), 1) << h;
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 4) << "event thread and three notifiers";
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
    ASSERT_EQ(VornSimStep(kSim, kDac0, 1), 1);
    ASSERT_EQ(VornSimStep(kSim, kDac1, 1), 1);
    ASSERT_TRUE(notices.WaitFor(4));
    // Ports answer one value at a time beside them; a running output refuses one.
    const int dot = TX_AllocateDevice("DOT1", 0);
    const int din = TX_AllocateDevice("DIN1", 0);
    ASSERT_EQ(TX_InitDevice(dot), 1);
    ASSERT_EQ(TX_InitDevice(din), 1);
    EXPECT_GE(TX_DigOutput(dot, 0, 0x3CC3, 0xFFFF), 0);
    EXPECT_EQ(TX_DigInput(din, 0, 0xFFFF), 0x3CC3);
    EXPECT_EQ(TX_SetDaOutput(dac1, 1.0, 1), TXE_RUNNING);
    EXPECT_EQ(TX_ReleaseDevice(din), din);

    ASSERT_EQ(TX_SetErrOnReleaseRunning(dac0, 0), 1);
    EXPECT_EQ(TX_ReleaseDevice(dac0), dac0) << "released while running";
    EXPECT_EQ(TX_StopDevice(dac1), 1);
    EXPECT_EQ(TX_GetDeviceStatus(adc), 1);
    EXPECT_EQ(TX_GetDeviceStatus(dac1), 0);
    EXPECT_EQ(VornSimStep(kSim, kDac0, 1), 0) << "the released output stopped in the kernel";
    EXPECT_EQ(VornSimStep(kSim, kDac1, 1), 0);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2) << "the input goes on";
    ASSERT_TRUE(notices.WaitFor(6));
    EXPECT_FALSE(notices.WaitFor(7, 100));

    // The released output is free for a new handle, which runs beside the input.
    const int again = CallbackDevice("DAC0", 2);
    EXPECT_EQ(again, dac0) << "the lowest free handle";
    ASSERT_EQ(TX_StartDevice(again), 1);
    ASSERT_EQ(VornSimStep(kSim, kDac0, 2), 2);
    ASSERT_TRUE(notices.WaitFor(8));
    std::vector<int> inputNumbers;
    for (const Notices::Notice& n : notices.All())
        if (n.header == TX_GetBuffPtr(adc, n.bufferNumber))
            inputNumbers.push_back(n.sequenceNumber);
    EXPECT_EQ(inputNumbers, (std::vector<int>{0, 1, 2, 3})) << "the input's run unbroken";
    EXPECT_EQ(TX_ReleaseEnvironment(), 1) << "with two devices still running";
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads());
    for (int h : {adc, dac0, dac1, dot})
        EXPECT_EQ(TX_GetDeviceStatus(h), TXE_BAD_HANDLE);
}

// Between runs the method goes from callback to posted message, to message with the
// application's parameters and back: each run is told only by its own method.
TEST_F(MisuseTest, NotificationMethodSwitchedBetweenRuns) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    vp::MessageQueue queue;
    const vp::WindowId window = vp::WindowRegister(&queue);
    const int adc = CallbackDevice("ADC0", 3);
    struct Run {
        const char* method;
        int callbacks, messages;
    };
    const Run runs[] = {{"CALLBACK", 2, 0},
                        {"POST_MESSAGE", 0, 2},
                        {"POST_MESSAGE_PARAMS", 0, 2},
                        {"CALLBACK", 2, 0},
                        {"POST_MESSAGE", 0, 2}};
    std::size_t callbacks = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.method);
        ASSERT_EQ(TX_SetBufferDoneHandler(adc, run.method), 1);
        ASSERT_EQ(TX_SetBufferDoneHandlerMsg(adc, int(window), int(kMessage)), 1);
        ASSERT_EQ(TX_SetBufferDoneHandlerMsgParams(adc, 7, 9), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
        callbacks += std::size_t(run.callbacks);
        for (int m = 0; m < run.messages; ++m) {
            vp::Message message;
            ASSERT_TRUE(queue.Take(&message, e2e::kWaitMs)) << m;
            EXPECT_EQ(message.message, kMessage);
            BufferHeader* done = TX_GetDoneBuffPtr(adc);
            ASSERT_NE(done, nullptr);
            EXPECT_EQ(done->bufferNumber, m);
            if (std::string(run.method) == "POST_MESSAGE") {
                EXPECT_EQ(reinterpret_cast<BufferHeader*>(message.lParam), done);
            } else {
                EXPECT_EQ(message.wParam, 7);
                EXPECT_EQ(message.lParam, 9);
            }
        }
        ASSERT_TRUE(notices.WaitFor(callbacks));
        vp::Message stray;
        EXPECT_FALSE(queue.Take(&stray, 50)) << "a message in a run told by callback";
        EXPECT_FALSE(notices.WaitFor(callbacks + 1, 50)) << "a callback in a run told by message";
        ASSERT_EQ(TX_StopDevice(adc), 1);
    }
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
    vp::WindowUnregister(window);
}

// A callback re-initialises its own running device with a new buffer size (the list it was
// handed is freed under it) and starts it again: the next run delivers the new buffers.
TEST_F(MisuseTest, ACallbackReinitialisesItsRunningDeviceWithNewBuffers) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    std::atomic<int> result{0};
    std::atomic<bool> stepped{false};
    int adc = -1;
    notices.onNotice = [&](const Notices::Notice& n) {
        if (n.sequenceNumber != 0 || result.load() != 0) return;
        e2e::WaitUntil([&] { return stepped.load(); });
        const int results[] = {TX_SetErrOnReInitRunning(adc, 0), TX_SetBufferSize(adc, 512),
                               TX_InitDevice(adc), TX_StartDevice(adc)};
        int r = 1;
        for (int one : results)
            if (one != 1 && r == 1) r = one;
        result.store(r);
    };
    adc = CallbackDevice("ADC0", 3);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
    stepped.store(true);
    ASSERT_TRUE(e2e::WaitUntil([&] { return result.load() != 0; }));
    ASSERT_EQ(result.load(), 1);
    EXPECT_FALSE(notices.WaitFor(2, 100)) << "the old run's second buffer came after the restart";
    ASSERT_EQ(VornSimStep(kSim, kAdc, 3), 3);
    ASSERT_TRUE(notices.WaitFor(4));
    const std::vector<Notices::Notice> all = notices.All();
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(all[std::size_t(i)].sequenceNumber, i - 1);
        EXPECT_EQ(all[std::size_t(i)].header, TX_GetBuffPtr(adc, i - 1));
        EXPECT_EQ(all[std::size_t(i)].header->byteSize, 1024);
    }
    EXPECT_EQ(TX_StopDevice(adc), 1);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// A re-initialisation that fails after it made a new list (one buffer in a continuous cycle)
// leaves a device that refuses every buffer call, can be released, or is initialised again
// and then runs on the new list.
TEST_F(MisuseTest, FailedReinitialisationAfterANewList) {
    ASSERT_EQ(Load(), 1);
    for (const bool releaseAfter : {false, true}) {
        SCOPED_TRACE(releaseAfter ? "released" : "initialised again");
        Notices notices;
        const int adc = CallbackDevice("ADC0", 3);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
        ASSERT_TRUE(notices.WaitFor(1));
        ASSERT_EQ(TX_StopDevice(adc), 1);
        ASSERT_EQ(TX_SetNumOfBuffers(adc, 1), 1);
        ASSERT_EQ(TX_InitDevice(adc), TXE_ONE_BUFFER_CONTINUOUS);
        std::uint16_t word = 0;
        BufferStatus status{};
        EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
        EXPECT_EQ(TX_GetBuffPtr(adc, 0), nullptr);
        EXPECT_EQ(TX_ClearBufferDoneFlag(adc, -1), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_GetBufferStatus(adc, &status, 0), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_CopyBuffer(adc, 0, &word, 0, 1), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_GetDeviceStatus(adc), TXE_NOT_INITIALISED);
        EXPECT_EQ(VornSimStep(kSim, kAdc, 1), 0);
        if (releaseAfter) {
            EXPECT_EQ(TX_ReleaseDevice(adc), adc);
            continue;
        }
        ASSERT_EQ(TX_SetCycleMode(adc, "SINGLE_CYCLE"), 1);
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        BufferChecker checker(adc, e2e::kSampleBoard.productId, 1, 256);
        checker.Started();
        ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 1) << "one buffer, then the list ends";
        ASSERT_TRUE(notices.WaitFor(2));
        ASSERT_NO_FATAL_FAILURE(checker.Check(notices.All()[1].header, 0));
        EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(adc) == 0; }));
        EXPECT_EQ(TX_ReleaseDevice(adc), adc);
    }
}

// Every buffer returned in the middle of a run, done or still queued, is filled once more in
// its turn and no more: the run neither doubles nor loses a buffer.
TEST_F(MisuseTest, ReturningEveryBufferInTheMiddleOfARun) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    const int adc = CallbackDevice("ADC0", 3);
    ASSERT_EQ(TX_ClearBufferDoneFlag(adc, -1), 1) << "before the start as well";
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 2), 2);
    ASSERT_TRUE(notices.WaitFor(2));
    ASSERT_EQ(TX_ClearBufferDoneFlag(adc, -1), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 5), 3) << "buffers 2, 0 and 1, then the list is full";
    ASSERT_TRUE(notices.WaitFor(5));
    EXPECT_FALSE(notices.WaitFor(6, 100));
    const std::vector<Notices::Notice> all = notices.All();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(all[std::size_t(i)].sequenceNumber, i);
        EXPECT_EQ(all[std::size_t(i)].bufferNumber, i % 3);
    }
    EXPECT_EQ(TX_StopDevice(adc), 1);
}

// An environment loaded by the first allocation goes with its last device, also while that
// device runs, and comes back with the next allocation.
TEST_F(MisuseTest, AnAutomaticEnvironmentGoesWithItsLastRunningDevice) {
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        Notices notices;
        const int adc = CallbackDevice("ADC0", 3);
        ASSERT_GE(adc, 0);
        const int dac = CallbackDevice("DAC0", 2);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(dac), 1);
        ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
        ASSERT_TRUE(notices.WaitFor(1));
        EXPECT_EQ(TX_ReleaseDevice(dac), dac);
        EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 2);
        EXPECT_EQ(TX_ReleaseDevice(adc), adc);
        EXPECT_EQ(vp::ThreadsRunning(), baseThreads()) << "the environment went with it";
        EXPECT_EQ(TX_ReleaseEnvironment(), TXE_NO_ENVIRONMENT);
    }
}

// The last device of an environment loaded by its allocation is released from its own
// callback: the environment goes too, but only after the callback returned into the driver.
TEST_F(MisuseTest, TheLastDeviceOfAnAutomaticEnvironmentReleasedFromItsCallback) {
    Notices notices;
    std::atomic<int> released{0};
    int adc = -1;
    notices.onNotice = [&](const Notices::Notice&) {
        if (released.load() == 0) released.store(TX_ReleaseDevice(adc) == adc ? 1 : -1);
    };
    adc = CallbackDevice("ADC0", 3);
    ASSERT_GE(adc, 0);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return released.load() != 0; }));
    EXPECT_EQ(released.load(), 1);
    EXPECT_TRUE(e2e::WaitUntil([&] { return vp::ThreadsRunning() == baseThreads(); }));
    EXPECT_EQ(TX_GetDeviceStatus(adc), TXE_BAD_HANDLE);
    // The next allocation loads the environment again and runs.
    adc = CallbackDevice("ADC0", 3);
    ASSERT_GE(adc, 0);
    notices.onNotice = nullptr;
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(notices.WaitFor(2));
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// A re-initialisation with a new buffer size while a callback still reads its buffer waits
// for the callback: the old list is freed only after it returned.
TEST_F(MisuseTest, ReinitialisationWaitsForACallbackThatBlocks) {
    ASSERT_EQ(Load(), 1);
    Notices notices;
    std::promise<void> unblock;
    std::shared_future<void> unblocked = unblock.get_future().share();
    std::atomic<bool> inside{false}, returned{false};
    std::atomic<int> sizeAfter{-1};
    notices.onNotice = [&](const Notices::Notice& n) {
        if (inside.exchange(true)) return;
        unblocked.wait();
        sizeAfter.store(n.header->byteSize); // the header must still be there
    };
    const int adc = CallbackDevice("ADC0", 3);
    ASSERT_EQ(TX_SetErrOnReInitRunning(adc, 0), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return inside.load(); }));
    ASSERT_EQ(TX_SetBufferSize(adc, 1024), 1);
    std::thread reinit([&] {
        EXPECT_EQ(TX_InitDevice(adc), 1);
        returned.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(returned.load()) << "the list went while the callback ran";
    unblock.set_value();
    reinit.join();
    EXPECT_EQ(sizeAfter.load(), 512);
    EXPECT_EQ(TX_GetBuffPtr(adc, 0)->byteSize, 2048);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

} // namespace
