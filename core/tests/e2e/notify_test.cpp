// Buffer-done notification through the whole road: with each method (posted message, callback,
// posted message with the application's parameters) and with lists that lead back to their
// first buffer or end in null, every buffer the simulator fills reaches the application once
// and in order, holds the simulator's samples, converts to the expected volts, and goes back
// to the kernel with TX_ClearBufferDoneFlag.
#include <atomic>
#include <memory>
#include <ostream>

#include "e2e.h"
#include "vornplat/message.h"

namespace {

using e2e::BufferChecker;
using e2e::E2eTest;
using e2e::kSim;
using e2e::Notices;

constexpr std::uint32_t kMessage = vp::kWmUser + 101;
constexpr int kWParam = 11, kLParam = -22;

// How the application learns of a finished buffer, and the buffer that notice names.
class Delivery {
  public:
    Delivery(int handle, int method) : handle_(handle), method_(method) {}
    ~Delivery() {
        if (window_) vp::WindowUnregister(window_);
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    // Stores the method and its parameters: 1 or the first failing call's code.
    int Setup() {
        static const char* const kNames[] = {"", "", "POST_MESSAGE", "CALLBACK",
                                             "POST_MESSAGE_PARAMS"};
        int r = TX_SetBufferDoneHandler(handle_, kNames[method_]);
        if (r < 0) return r;
        if (method_ == 3) return TX_SetBufferDoneHandlerFunc(handle_, &Notices::Callback);
        window_ = vp::WindowRegister(&queue_);
        r = TX_SetBufferDoneHandlerMsg(handle_, int(window_), int(kMessage));
        if (r < 0 || method_ == 2) return r;
        return TX_SetBufferDoneHandlerMsgParams(handle_, kWParam, kLParam);
    }

    // The header of the next notice, checked against what the notice carries; null when none
    // comes within ms.
    BufferHeader* Next(std::uint32_t ms = e2e::kWaitMs) {
        BufferHeader* h = nullptr;
        if (method_ == 3) {
            if (!notices_.WaitFor(taken_ + 1, ms)) return nullptr;
            const Notices::Notice n = notices_.All()[taken_];
            EXPECT_EQ(n.sequenceNumber, int(taken_));
            EXPECT_EQ(n.bufferNumber, n.header->bufferNumber);
            EXPECT_EQ(n.reserved, 0);
            EXPECT_EQ(n.statusFlags, VORN_BUFFER_STATUS_DONE) << "notified before it was filled";
            h = n.header;
        } else {
            vp::Message m;
            if (!queue_.Take(&m, ms)) return nullptr;
            EXPECT_EQ(m.window, window_);
            EXPECT_EQ(m.message, kMessage);
            if (method_ == 2) {
                h = reinterpret_cast<BufferHeader*>(m.lParam);
                EXPECT_EQ(m.wParam, h->bufferNumber & 0xFFFF);
            } else {
                EXPECT_EQ(m.wParam, kWParam);
                EXPECT_EQ(m.lParam, kLParam);
            }
        }
        ++taken_;
        // The driver's application cursor walks the same list in the same order; with method 4
        // it is the only way to the buffer.
        BufferHeader* done = TX_GetDoneBuffPtr(handle_);
        if (h) {
            EXPECT_EQ(done, h);
        }
        return done;
    }

  private:
    int handle_, method_;
    Notices notices_;
    vp::MessageQueue queue_;
    vp::WindowId window_ = 0;
    std::size_t taken_ = 0;
};

struct Case {
    int method;
    bool circular;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << "method " << c.method << (c.circular ? ", circular" : ", null-ended");
}

class NotifyTest : public E2eTest, public ::testing::WithParamInterface<Case> {};

TEST_P(NotifyTest, EveryBufferOnceAndInOrderWithTheExpectedVolts) {
    const Case c = GetParam();
    constexpr int kBuffers = 4, kSamples = 256;
    const int adc = Open();
    ASSERT_GE(adc, 0);
    ASSERT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, c.circular), 1);
    Delivery delivery(adc, c.method);
    ASSERT_EQ(delivery.Setup(), 1);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    BufferChecker checker(adc, e2e::kSampleBoard.productId, kBuffers, kSamples);
    checker.Started();

    const int wanted = c.circular ? 10 * kBuffers : kBuffers;
    int n = 0;
    for (; n < wanted; ++n)
        ASSERT_NO_FATAL_FAILURE(checker.Check(delivery.Next(), n)) << "buffer " << n;
    if (c.circular) {
        EXPECT_EQ(TX_GetDeviceStatus(adc), 1) << "a circular list runs until stopped";
        ASSERT_EQ(TX_StopDevice(adc), 1);
    } else {
        EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(adc) == 0; }))
            << "the run ends with the list";
    }
    // Whatever was filled before the stop still arrives, in order, and nothing after it.
    while (BufferHeader* h = delivery.Next(200))
        ASSERT_NO_FATAL_FAILURE(checker.Check(h, n++));
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(kSim, e2e::kAdc, &stats), 1);
    // A stop drops what the kernel filled but the notification thread had not taken yet.
    if (c.circular) {
        EXPECT_GE(stats.buffersFilled, std::uint64_t(n));
        EXPECT_LE(stats.buffersFilled, std::uint64_t(n + kBuffers));
    } else {
        EXPECT_EQ(stats.buffersFilled, std::uint64_t(n)) << "every filled buffer arrived once";
    }
    EXPECT_EQ(stats.semaphoreReleases, stats.buffersFilled);
    EXPECT_EQ(stats.running, 0);
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
    EXPECT_EQ(TX_GetBoardError(adc), 0);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

INSTANTIATE_TEST_SUITE_P(Methods, NotifyTest,
                         ::testing::Values(Case{2, true}, Case{2, false}, Case{3, true},
                                           Case{3, false}, Case{4, true}, Case{4, false}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return "Method" + std::to_string(param.param.method) +
                                    (param.param.circular ? "Circular" : "NullEnded");
                         });

// The usual callback reads the buffer it is handed, converts it and hands it back, all from the
// driver's notification thread, while the application's thread waits; the application's
// thread then stops the device while buffers still arrive, and its stop returns only after
// the callback under way has returned.
class CallbackTest : public E2eTest {};

TEST_F(CallbackTest, ConvertsAndReturnsEveryBufferUntilTheStop) {
    constexpr int kBuffers = 3, kSamples = 256;
    ASSERT_EQ(Load(), 1);
    Notices notices;
    const int adc = CallbackDevice("ADC0", kBuffers, kSamples);
    BufferChecker checker(adc, e2e::kSampleBoard.productId, kBuffers, kSamples);
    std::atomic<bool> inside{false}, stopped{false};
    std::atomic<int> overlaps{0};
    notices.onNotice = [&](const Notices::Notice& n) {
        inside.store(true);
        if (!stopped.load()) checker.Check(n.header, n.sequenceNumber);
        if (stopped.load()) overlaps.fetch_add(1);
        inside.store(false);
    };
    ASSERT_EQ(TX_StartDevice(adc), 1);
    checker.Started();
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    ASSERT_TRUE(notices.WaitFor(20));
    ASSERT_EQ(TX_StopDevice(adc), 1);
    stopped.store(true);
    EXPECT_FALSE(inside.load()) << "the stop returned while a callback was under way";
    const std::size_t seen = notices.Count();
    EXPECT_EQ(checker.checked(), int(seen)) << "every buffer was checked";
    EXPECT_FALSE(notices.WaitFor(seen + 1, 50)) << "a notice after the stop";
    EXPECT_EQ(overlaps.load(), 0);
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

} // namespace
