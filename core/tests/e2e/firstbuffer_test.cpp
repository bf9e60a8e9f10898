// A callback that acts on its device at the first buffer of a run. With fast pacing that
// buffer is filled, and its callback called, while the TX_StartDevice that began the run is
// still on its way out of the driver: whatever the callback does (stop, restart, release)
// must hold once both calls have returned, and the two threads must never write the device's
// state under each other (ThreadSanitizer watches this test in the threads label).
#include <atomic>
#include <string>

#include "e2e.h"
#include "vornplat/handles.h"

namespace {

using e2e::E2eTest;
using e2e::kAdc;
using e2e::kSim;
using e2e::Notices;

constexpr int kRounds = 25; // each round starts a run whose first callback acts

enum class Act { Stop, Restart, Release };

struct Case {
    const char* name;
    Act act;
};

const Case kCases[] = {
    {"Stop", Act::Stop},
    {"Restart", Act::Restart},
    {"Release", Act::Release},
};

// What the callback does at the first buffer: 1 when every call succeeded.
int ActOn(int handle, Act act) {
    switch (act) {
    case Act::Stop:
        return TX_StopDevice(handle) == 1 ? 1 : -1;
    case Act::Restart:
        return TX_StopDevice(handle) == 1 && TX_InitDevice(handle) == 1 &&
                       TX_StartDevice(handle) == 1
                   ? 1
                   : -1;
    case Act::Release:
        return TX_ReleaseDevice(handle) == handle ? 1 : -1;
    }
    return -1;
}

class FirstBufferTest : public E2eTest, public ::testing::WithParamInterface<Case> {};

TEST_P(FirstBufferTest, TheCallbacksCallHoldsAfterTheStartReturns) {
    const Act act = GetParam().act;
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(VornSimSetPacing(kSim, VORN_SIM_PACE_FAST), 1);
    Notices notices;
    std::atomic<int> handle{-1}, acted{0};
    notices.onNotice = [&](const Notices::Notice&) {
        int none = 0;
        if (acted.load() == 0 && acted.compare_exchange_strong(none, 2))
            acted.store(ActOn(handle.load(), act));
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const int adc = CallbackDevice("ADC0", 4);
        ASSERT_GE(adc, 0);
        handle.store(adc);
        acted.store(0);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        ASSERT_TRUE(e2e::WaitUntil([&] { return acted.load() != 0 && acted.load() != 2; }));
        ASSERT_EQ(acted.load(), 1) << "a call of the callback failed";
        VornSimStats stats{};
        switch (act) {
        case Act::Stop:
            EXPECT_EQ(TX_GetDeviceStatus(adc), 0) << "the callback's stop was undone";
            ASSERT_EQ(VornSimGetStats(kSim, kAdc, &stats), 1);
            EXPECT_EQ(stats.running, 0) << "the kernel still fills";
            // Stopped, the device starts again at once.
            ASSERT_EQ(TX_StartDevice(adc), 1);
            ASSERT_EQ(TX_StopDevice(adc), 1);
            break;
        case Act::Restart:
            EXPECT_EQ(TX_GetDeviceStatus(adc), 1) << "the callback's start was undone";
            ASSERT_EQ(TX_StopDevice(adc), 1);
            break;
        case Act::Release:
            EXPECT_EQ(TX_GetDeviceStatus(adc), TXE_BAD_HANDLE);
            EXPECT_TRUE(e2e::WaitUntil([&] { return vp::ThreadsRunning() == baseThreads() + 1; }))
                << "the released device's notification thread did not end";
            break;
        }
        if (act != Act::Release) {
            ASSERT_EQ(TX_ReleaseDevice(adc), adc);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Acts, FirstBufferTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
