// Settings changed around a run, through the whole road: what a setter stores reaches the
// board only at the next initialisation, except a channel list given to an initialised input
// that is stopped, which the driver takes at once.
#include <cstddef>
#include <cstring>
#include <memory>

#include "e2e.h"
#include "vorndm32.h"

namespace {

using e2e::E2eTest;
using e2e::kAdc;
using e2e::kSim;
using e2e::Notices;

class SettingsE2eTest : public E2eTest {
  protected:
    static std::unique_ptr<DrvAdcRecord> Record() {
        auto r = std::make_unique<DrvAdcRecord>();
        std::memset(r.get(), 0, sizeof *r);
        EXPECT_EQ(VornSimGetAdcRecord(kSim, r.get()), 1);
        return r;
    }
    static bool Same(const DrvAdcRecord& a, const DrvAdcRecord& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

TEST_F(SettingsE2eTest, SettingsUnderARunWaitForTheNextInitialisation) {
    ASSERT_EQ(Load(), 1);
    const int adc = CallbackDevice("ADC0", 3);
    Notices notices;
    ASSERT_EQ(TX_StartDevice(adc), 1);
    auto first = Record();
    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(notices.WaitFor(1));

    // Every one of these is stored and answers 1; none may touch the run.
    ListStruct channels = e2e::TextList("5(1),6(8)");
    EXPECT_EQ(TX_SetClockRate(adc, 20000.0, 1), 1);
    EXPECT_EQ(TX_SetClockSource(adc, "external_pacer"), 1);
    EXPECT_EQ(TX_SetChannelList(adc, &channels), 1);
    EXPECT_EQ(TX_SetErrOnTriggerOverrun(adc, 1), 1);
    // Refused ones change nothing either.
    ListStruct bad = e2e::TextList("5(1),500(8)");
    EXPECT_EQ(TX_SetChannelList(adc, &bad), TXE_GAIN_CHANNEL_ABOVE_RANGE);
    EXPECT_EQ(TX_SetClockRate(adc, 1e9, 1), TXE_CLOCK_RATE_ABOVE);

    ASSERT_EQ(VornSimStep(kSim, kAdc, 1), 1);
    ASSERT_TRUE(notices.WaitFor(2));
    EXPECT_TRUE(Same(*Record(), *first));
    ASSERT_EQ(TX_StopDevice(adc), 1);

    // A restart without initialisation runs the programmed settings; only a channel list
    // given now, to the stopped and initialised input, goes to the driver at once.
    ASSERT_EQ(TX_StartDevice(adc), 1);
    EXPECT_TRUE(Same(*Record(), *first));
    ASSERT_EQ(TX_StopDevice(adc), 1);
    ASSERT_EQ(TX_SetChannelList(adc, &channels), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    auto sent = Record();
    EXPECT_EQ(sent->chanGainCount, 4);
    EXPECT_EQ(sent->chanGainList[0], 5);
    EXPECT_EQ(sent->chanGainList[2], 6);
    EXPECT_EQ(sent->clockSource, first->clockSource);
    EXPECT_EQ(sent->clockRate, first->clockRate);
    ASSERT_EQ(TX_StopDevice(adc), 1);

    ASSERT_EQ(TX_InitDevice(adc), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    auto after = Record();
    EXPECT_EQ(after->clockSource, 1200);
    EXPECT_EQ(after->clockRate, 20000.0);
    EXPECT_EQ(after->errOnTriggerOverrun, 1);
    EXPECT_EQ(after->chanGainCount, 4);
    ASSERT_EQ(TX_StopDevice(adc), 1);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// Without a board initialization file every device starts from its capabilities' defaults,
// which give an analog device no clock rate: the driver refuses it until one is set.
TEST_F(SettingsE2eTest, ADefaultAnalogDeviceNeedsAClockRate) {
    constexpr e2e::Model kNoIni{"Doz7201OD", 7201, ""};
    ASSERT_EQ(Load(kNoIni), 1);
    for (const char* name : {"ADC0", "DAC0"}) {
        SCOPED_TRACE(name);
        const int h = TX_AllocateDevice(name, 0);
        ASSERT_GE(h, 0);
        ClockStruct clock{};
        ASSERT_EQ(TX_GetClockStruct(h, &clock), 1);
        EXPECT_EQ(clock.rate, -1.0);
        EXPECT_EQ(TX_InitDevice(h), -401125);
        ASSERT_EQ(TX_SetClockRate(h, 1000.0, 1), 1);
        EXPECT_EQ(TX_InitDevice(h), 1);
    }
}

} // namespace
