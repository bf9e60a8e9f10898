// The analog output through the whole road: buffers written with TX_SetBuffer go out in
// queue order, and in method 5 each finished buffer goes back to the kernel by itself, so a
// circular list plays on until stopped; with a callback each buffer is told once.
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::E2eTest;
using e2e::kDac0;
using e2e::kSim;
using e2e::Notices;

constexpr int kBuffers = 3, kSamples = 256;

// The code of sample k of buffer b, distinct across the list, bipolar.
std::int16_t CodeOf(int b, int k) {
    return std::int16_t(b * 3000 - 4000 + k * 7);
}

class OutputTest : public E2eTest {
  protected:
    // DAC0 with its buffers written, initialised.
    int Output(const char* method, bool circular) {
        const int dac = Open("DAC0");
        EXPECT_GE(dac, 0);
        EXPECT_EQ(e2e::SetBuffers(dac, kBuffers, kSamples, circular), 1);
        EXPECT_EQ(TX_SetBufferDoneHandler(dac, method), 1);
        if (std::string(method) == "CALLBACK") {
            EXPECT_EQ(TX_SetBufferDoneHandlerFunc(dac, &Notices::Callback), 1);
        }
        EXPECT_EQ(TX_InitDevice(dac), 1);
        std::vector<std::uint16_t> codes(kSamples);
        for (int b = 0; b < kBuffers; ++b) {
            for (int k = 0; k < kSamples; ++k)
                codes[std::size_t(k)] = std::uint16_t(CodeOf(b, k));
            EXPECT_EQ(TX_SetBuffer(dac, b, codes.data(), 0, kSamples), 1);
        }
        VornSimClearDacLog(kSim, kDac0);
        return dac;
    }

    // The first blocks * kSamples entries of the log are the buffers in list order.
    static void ExpectPlayed(int blocks) {
        std::vector<VornSimDacEntry> log(std::size_t(blocks) * kSamples);
        ASSERT_GE(VornSimGetDacLog(kSim, kDac0, log.data(), int(log.size())), int(log.size()));
        for (std::size_t i = 0; i < log.size(); ++i) {
            const int b = int(i / kSamples) % kBuffers, k = int(i % kSamples);
            ASSERT_EQ(log[i].code, CodeOf(b, k)) << "entry " << i;
            ASSERT_EQ(log[i].fromBuffer, 1);
            ASSERT_DOUBLE_EQ(log[i].volts, vornsim::DacVolts(CodeOf(b, k), true));
        }
    }
};

TEST_F(OutputTest, MethodFivePlaysACircularListUntilStopped) {
    Notices notices;
    const int dac = Output("RECYCLE", true);
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    ASSERT_EQ(TX_StartDevice(dac), 1);
    // Nobody returns a buffer: the notification thread re-arms each as it finishes.
    ASSERT_EQ(VornSimWaitFills(kSim, kDac0, 10 * kBuffers, e2e::kWaitMs), 1);
    EXPECT_EQ(TX_GetDeviceStatus(dac), 1);
    ASSERT_EQ(TX_StopDevice(dac), 1);
    ExpectPlayed(10 * kBuffers);
    EXPECT_EQ(notices.Count(), 0u) << "method 5 tells no one";
    EXPECT_EQ(TX_GetDoneBuffPtr(dac), nullptr) << "recycled buffers are not done";
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(kSim, kDac0, &stats), 1);
    EXPECT_EQ(stats.queued, 0);
    EXPECT_EQ(TX_GetBoardError(dac), 0);
}

TEST_F(OutputTest, ANullEndedListPlaysOnceWithOneNoticePerBuffer) {
    Notices notices;
    const int dac = Output("CALLBACK", false);
    ASSERT_EQ(TX_StartDevice(dac), 1);
    ASSERT_EQ(VornSimStep(kSim, kDac0, kBuffers + 2), kBuffers);
    ASSERT_TRUE(notices.WaitFor(kBuffers));
    EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(dac) == 0; }));
    const std::vector<Notices::Notice> all = notices.All();
    for (int b = 0; b < kBuffers; ++b) {
        EXPECT_EQ(all[std::size_t(b)].bufferNumber, b);
        EXPECT_EQ(TX_GetDoneBuffPtr(dac), all[std::size_t(b)].header);
    }
    EXPECT_EQ(TX_GetDoneBuffPtr(dac), nullptr);
    ExpectPlayed(kBuffers);
    EXPECT_EQ(VornSimGetDacLog(kSim, kDac0, nullptr, 0), kBuffers * kSamples);
}

} // namespace
