// What reaches the kernel: the bytes of the records the simulator captured at configure and
// start, checked at the wire offsets, and the clock divider, actual rate and burst value.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;

// NaN compares false with both ends of a range, so the refusal tables below list it beside the
// infinities and the plain out-of-range rates.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Copies the bytes with memcpy, so neither alignment nor the declared type of the field matters,
// and a field that moves shows up as a wrong value at its old offset. Nothing checks the offset:
// the caller must keep offset + 4 within the record.
template <class R> std::int32_t IntAt(const R& record, std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof v);
    return v;
}
// Eight bytes are read, so for offset 8272 the value ends just before the divider at 8280.
template <class R> double DoubleAt(const R& record, std::size_t offset) {
    double v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof v);
    return v;
}
// Element i comes from offset + 4 * i: eight ints at 2084 cover bytes 2084 to 2115.
template <class R> std::vector<std::int32_t> IntsAt(const R& record, std::size_t offset, int n) {
    std::vector<std::int32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(IntAt(record, offset + 4 * std::size_t(i)));
    return v;
}

// Both helpers hand over the buffer list, initialise the device and fetch what the simulator
// captured. A test may call them again after changing a setting to see the new record.
class RecordTest : public DrvTest {
  protected:
    // Initialises ld with a list of two small buffers and returns the record captured at
    // configure.
    DrvAdcRecord InitInput(int bh) {
        // The list must come before the initialisation, which otherwise ends in QBXE_NO_BUFFERS.
        // These checks are EXPECT because googletest's ASSERT macros need a function that returns
        // void.
        EXPECT_EQ(_DRV_SetBuffers(bh, 0, buffers_.head()), 1);
        EXPECT_EQ(_DRV_InitDevice(bh, 0), 1);
        DrvAdcRecord r{};
        EXPECT_EQ(VornSimGetAdcRecord(kName, &r), 1);
        return r;
    }
    // Takes the device number as well, because outputs 16 and 17 each have their own record and
    // the simulator looks it up by that number.
    DrvDacRecord InitOutput(int bh, int ld) {
        EXPECT_EQ(_DRV_SetBuffers(bh, ld, buffers_.head()), 1);
        EXPECT_EQ(_DRV_InitDevice(bh, ld), 1);
        DrvDacRecord r{};
        EXPECT_EQ(VornSimGetDacRecord(kName, ld, &r), 1);
        return r;
    }
    // googletest builds a new fixture object for each test, so each test gets its own list. Within
    // a test the same list goes to every device that is initialised.
    BufferList& buffers_ = NewBuffers(2, 64);
};

// Sets the options through the public functions, then compares raw offsets, so that a change in
// the record's layout is noticed even if the code still compiles. The lists that carry option
// codes are checked twice, as passed in and as translated.
TEST_F(RecordTest, InputRecordBytesAtConfigureAndStart) {
    const int bh = OpenWith(7201, 0);
    const int chan[] = {3, 1, 5, 2, 7, 4};
    // Pairs of a channel and a code. The last code, 999, has no translation and must come through
    // unchanged, as must the 7 that ends the offsets and the 9 that ends the cj list.
    const int input[] = {0, 200, 1, 210, 2, 220, 3, 999};
    const int offsets[] = {0, 1800, 1, 1801, 2, 7};
    const int panels[] = {11, 12};
    const int panelGains[] = {0, 1, 1, 10, 2, 100};
    const int cj[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 9};
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 2), 1);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 0, 2), 1);
    ASSERT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, 4), 1);
    ASSERT_EQ(_DRV_SetChanGainList(bh, 0, chan, 6, 0, 1), 1);
    ASSERT_EQ(_DRV_SetInputConfigList(bh, 0, input, 8, 1), 1);
    ASSERT_EQ(_DRV_SetDataOffsetList(bh, 0, offsets, 6, 2), 1);
    ASSERT_EQ(_DRV_SetExpPanelList(bh, 0, panels, 2), 1);
    ASSERT_EQ(_DRV_SetPanelGainList(bh, 0, panelGains, 6), 1);
    ASSERT_EQ(_DRV_SetCjList(bh, 0, cj, 16, 3), 1);
    // Sent before the clock source because the burst mode decides the clock's time base. With
    // bursts on, 100000 Hz becomes 1000000 / 100000 = 10, sent as -10 on time base 0; with bursts
    // off it would be 24 on time base 1.
    ASSERT_EQ(_DRV_SetBurstMode(bh, 0, 1, 16, 1000.0, 1), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 0, 1210, 100000.0, 1), 1);
    ASSERT_EQ(_DRV_SetClkOutput(bh, 0, 5), 1);
    // Must stay ahead of the trigger mode: once mode 1410 is stored, a count passed here is
    // recorded as 1 instead of 77.
    ASSERT_EQ(_DRV_SetPostSampleCounts(bh, 0, 77), 1);
    ASSERT_EQ(_DRV_SetTriggerMode(bh, 0, 1410), 1);
    ASSERT_EQ(_DRV_SetTriggerSource(bh, 0, 1300, 9.0, 2), 1);
    ASSERT_EQ(_DRV_SetTriggerSrcSignal(bh, 0, 1500), 1);
    ASSERT_EQ(_DRV_SetTriggerOutput(bh, 0, 6), 1);
    ASSERT_EQ(_DRV_SetErrOnTriggerOverrun(bh, 0, 1), 1);
    // Source 2000 is accepted beside the trigger mode set above, whereas 2100 or 2110 would be
    // refused at this point.
    ASSERT_EQ(_DRV_SetGateSource(bh, 0, 2000, 3), 1);
    ASSERT_EQ(_DRV_SetSwGate(bh, 0, 1), 1);
    ASSERT_EQ(_DRV_SetPackedData(bh, 0, 1), 1);
    // The record holds these two in the opposite order: 0x465 at 8392 and 77 at 8396.
    ASSERT_EQ(_DRV_SetBufferMessageHandler(bh, 0, 77, 0x465), 1);
    ASSERT_EQ(_DRV_SetBufferMessageHandlerParams(bh, 0, 11, 22), 1);
    // A refused list leaves the stored one.
    ASSERT_EQ(_DRV_SetDataOffsetList(bh, 0, offsets, 300, 9), QBXE_DATA_OFFSET_COUNT);

    const DrvAdcRecord r = InitInput(bh);
    // One int expected at one offset. Doubles, whole lists and values known only at run time are
    // checked separately after the loop.
    struct Field {
        std::size_t offset;
        std::int32_t value;
    };
    // The semaphore differs from run to run, so the value expected at offset 8416 is taken from
    // the simulator's own statistics.
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(kName, 0, &stats), 1);
    // clang-format off
    const Field fields[] = {
        {0, 0}, {4, 2}, {8, 2}, {12, 4}, {16, 6}, {1052, 8}, {1056, 1}, {3108, 6}, {3112, 2},
        {5164, 2}, {5168, 11}, {5172, 12}, {5176, 6}, {6204, 16}, {6208, 3},
        {8260, 1210}, {8264, 0}, {8280, -10}, {8284, 5}, {8288, 1410}, {8292, 1300},
        {8296, 1500}, {8300, 1}, {8304, 6}, {8308, 77}, {8312, 2000}, {8316, 3}, {8320, 1},
        {8328, 1}, {8332, 16}, {8344, 1}, {8348, 1000}, {8356, 0}, {8360, 0}, {8364, 0},
        {8376, 0}, {8380, 0}, {8384, 0}, {8388, 1}, {8392, 0x465}, {8396, 77}, {8400, 11},
        {8404, 22}, {8408, 0}, {8416, std::int32_t(stats.semaphore)}, {8428, 0},
    };
    // clang-format on
    for (const Field& f : fields)
        EXPECT_EQ(IntAt(r, f.offset), f.value) << "offset " << f.offset;
    EXPECT_NE(IntAt(r, 8412), 0) << "thread handle";
    // Without this check, a zero in both the statistics and the record would pass as a match.
    EXPECT_NE(stats.semaphore, 0u);
    EXPECT_EQ(DoubleAt(r, 8272), 100000.0);
    EXPECT_EQ(DoubleAt(r, 8336), 1000.0);
    EXPECT_EQ(IntsAt(r, 20, 6), std::vector<std::int32_t>(chan, chan + 6));
    EXPECT_EQ(IntsAt(r, 1060, 8), std::vector<std::int32_t>(input, input + 8));
    // Codes 200, 210 and 220 become 0, 16384 and 32768; the channel numbers in between are copied
    // as they are.
    EXPECT_EQ(IntsAt(r, 2084, 8), (std::vector<std::int32_t>{0, 16384, 1, 0, 2, 32768, 3, 999}));
    // The refused call passed a count of 300 with this six-int array, so the test relies on the
    // count being rejected before the list is read.
    EXPECT_EQ(IntsAt(r, 3116, 6), std::vector<std::int32_t>(offsets, offsets + 6));
    // 1800 becomes 0 and 1801 becomes 1024, while the unknown 7 is kept.
    EXPECT_EQ(IntsAt(r, 4140, 6), (std::vector<std::int32_t>{0, 0, 1, 1024, 2, 7}));
    // There is no translated copy of this list: 256 ints from 5180 end at 6204, where the cj count
    // begins.
    EXPECT_EQ(IntsAt(r, 5180, 6), std::vector<std::int32_t>(panelGains, panelGains + 6));
    EXPECT_EQ(IntsAt(r, 6212, 16), std::vector<std::int32_t>(cj, cj + 16));
    // The translation is not one to one: codes 1 and 3 both give 640, and 2 and 5 both give 896.
    // The original codes cannot be recovered from this copy.
    EXPECT_EQ(IntsAt(r, 7236, 16), (std::vector<std::int32_t>{0, 0, 1, 640, 2, 896, 3, 640, 4, 512,
                                                              5, 896, 6, 768, 7, 9}));

    // The start sends the record again, now running and not armed.
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    // A new, zeroed record, so that the running flag at 8356, which was 0 at configure, can only
    // come from the second capture.
    DrvAdcRecord started{};
    ASSERT_EQ(VornSimGetAdcRecord(kName, &started), 1);
    EXPECT_EQ(IntAt(started, 8356), 1);
    EXPECT_EQ(IntAt(started, 8360), 0);
    EXPECT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
}

// The count is adjusted when it is set, not when the device is initialised, so the outcome depends
// on the order of the two calls.
TEST_F(RecordTest, PostSampleCountFollowsTheTriggerModeStoredBefore) {
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_SetPostSampleCounts(bh, 0, 77), 1);
    EXPECT_EQ(InitInput(bh).postSampleCount, 77);
    ASSERT_EQ(_DRV_SetTriggerMode(bh, 0, 1410), 1);
    ASSERT_EQ(_DRV_SetPostSampleCounts(bh, 0, 78), 1);
    EXPECT_EQ(InitInput(bh).postSampleCount, 1);
}

TEST_F(RecordTest, OutputRecordsCarryVoltLimitsAndDividers) {
    const int bh = OpenWith(7201, 16);
    // OpenWith was given only device 16, so 17 needs its own command 104 before its setters stop
    // returning QBXE_NOT_READY.
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), 1);
    ASSERT_EQ(_DRV_SetDataOffset(bh, 16, 1800), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 16, 1210, 100000.0, 1), 1);
    ASSERT_EQ(_DRV_SetTriggerMode(bh, 16, 3), 1);
    ASSERT_EQ(_DRV_SetGateSource(bh, 16, 2000, 1), 1);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 16, 2), 1);
    ASSERT_EQ(_DRV_SetBufferNotifyMethod(bh, 16, 5), 1);
    const DrvDacRecord r0 = InitOutput(bh, 16);
    EXPECT_EQ(IntAt(r0, 0), 16);
    EXPECT_EQ(IntAt(r0, 8), 2);
    EXPECT_EQ(IntAt(r0, 12), 5);
    EXPECT_EQ(IntAt(r0, 20), 1800);
    // Compared exactly, without a tolerance, so even a rounding change in the way the limits are
    // worked out makes the test fail.
    EXPECT_EQ(DoubleAt(r0, 24), -10.014057820426624);
    EXPECT_EQ(DoubleAt(r0, 32), 10.01375221563474);
    EXPECT_EQ(IntAt(r0, 40), 1210);
    EXPECT_EQ(IntAt(r0, 44), 1);
    EXPECT_EQ(DoubleAt(r0, 48), 100000.0);
    // On time base 1 the divider is 64 minus the number of 4 MHz periods: 4000000 / 100000 = 40,
    // and 64 - 40 = 24.
    EXPECT_EQ(IntAt(r0, 56), 24);
    EXPECT_EQ(IntAt(r0, 64), 3);
    EXPECT_EQ(IntAt(r0, 84), 2000);
    EXPECT_EQ(IntAt(r0, 88), 1);
    EXPECT_NE(IntAt(r0, 156), 0);
    EXPECT_NE(IntAt(r0, 160), 0);
    EXPECT_EQ(IntAt(r0, 120), 0);

    // Output 1 counts the 1 MHz base at any rate and never writes its time base.
    ASSERT_EQ(_DRV_SetDataOffset(bh, 17, 1801), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 17, 1210, 100000.0, 1), 1);
    const DrvDacRecord r1 = InitOutput(bh, 17);
    EXPECT_EQ(IntAt(r1, 0), 17);
    EXPECT_EQ(DoubleAt(r1, 24), 0.0);
    EXPECT_EQ(DoubleAt(r1, 32), 10.013905018030682);
    EXPECT_EQ(IntAt(r1, 44), 0);
    // The rate that output 16 carries as 24 is sent here as ten periods of 1 MHz, negated.
    EXPECT_EQ(IntAt(r1, 56), -10);
}

// A counter is initialised without a buffer list, so neither helper is used, and the fields are
// read by name instead of by offset.
TEST_F(RecordTest, CounterRecordAtInitialisation) {
    const int bh = OpenWith(7201, 96);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 96, 4), 1);
    ASSERT_EQ(_DRV_SetCycleMode(bh, 96, 1), 1);
    ASSERT_EQ(_DRV_SetCtrMode(bh, 96, 1), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 96), 1);
    DrvCounterRecord r{};
    ASSERT_EQ(VornSimGetCounterRecord(kName, 96, &r), 1);
    EXPECT_EQ(r.ldev, 96);
    EXPECT_EQ(r.transferMethod, 4);
    EXPECT_EQ(r.cycleMode, 1);
    EXPECT_EQ(r.counterMode, 1);
}

// Divider, time base and actual rate by device, burst mode and rate.
TEST_F(RecordTest, ClockDividerAndActualRate) {
    // On time base 0 the divider is -n and the rate 1000000 / n; on time base 1 it is 64 - n and
    // 4000000 / n. The quotient is cut to a whole n, so the actual rate is never below the
    // requested one: 3000 Hz gives n = 333 and about 3003 Hz. 62500 Hz is the last rate on the
    // slow base, as it would need n = 64 on the fast one.
    struct Case {
        int ld, burstMode;
        double rate;
        int divider, timebase;
        double actual;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 62500.0, -16, 0, 62500.0},        {0, 0, 62501.0, 1, 1, 4000000.0 / 63},
        {0, 0, 100000.0, 24, 1, 100000.0},       {0, 0, 1000000.0, 60, 1, 1000000.0},
        {0, 0, 4000000.0, 63, 1, 4000000.0},     {0, 0, 3000.0, -333, 0, 1000000.0 / 333},
        {0, 0, 1.0, -1000000, 0, 1.0},
        {0, 1, 62501.0, -15, 0, 1000000.0 / 15}, {0, 1, 100000.0, -10, 0, 100000.0},
        {0, 1, 1000000.0, -1, 0, 1000000.0},
        {16, 0, 62500.0, -16, 0, 62500.0},       {16, 0, 100000.0, 24, 1, 100000.0},
        {16, 0, 1000000.0, 60, 1, 1000000.0},
        {17, 0, 62501.0, -15, 0, 1000000.0 / 15}, {17, 0, 1000000.0, -1, 0, 1000000.0},
    };
    // clang-format on
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), 1);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ld " << c.ld << " burst " << c.burstMode << " at " << c.rate);
        if (c.ld == 0) {
            // The device keeps its burst mode between cases, so each input case sets it again
            // before the rate is converted.
            ASSERT_EQ(_DRV_SetBurstMode(bh, 0, c.burstMode, 4, 1000.0, 1), 1);
        }
        // Asked before the rate is stored, so the answer has to come from the arguments and not
        // from an earlier case's setting.
        EXPECT_EQ(_DRV_GetActualClkRate(bh, c.ld, 1210, c.rate, 1), c.actual);
        ASSERT_EQ(_DRV_SetClkSource(bh, c.ld, 1210, c.rate, 1), 1);
        if (c.ld == 0) {
            const DrvAdcRecord r = InitInput(bh);
            EXPECT_EQ(r.clockDivider, c.divider);
            EXPECT_EQ(r.timebase, c.timebase);
        } else {
            const DrvDacRecord r = InitOutput(bh, c.ld);
            EXPECT_EQ(r.clockDivider, c.divider);
            EXPECT_EQ(r.timebase, c.timebase);
        }
    }
    // Without the input's record the burst mode does not count.
    const int other = Open(7201);
    // The query answers even though this board's input has had no command 104, when setters would
    // still return QBXE_NOT_READY.
    EXPECT_EQ(_DRV_GetActualClkRate(other, 0, 1210, 100000.0, 1), 100000.0);
}

// The divider the driver sends, decoded as the simulator paces by it, is the rate the driver
// reports as the actual clock rate: for every device and time base, at both ends of each base
// and at rates that do not divide it evenly.
TEST_F(RecordTest, TheSentDividerDecodesToTheActualRate) {
    // Rates just beside 62500 catch a wrong choice of base, and the uneven ones catch a difference
    // in rounding. 70000 Hz gives 57 periods of 4 MHz, sent as 7, and must decode to 4000000 / 57.
    const double rates[] = {1.0,       2.5,       3000.0,    33333.3,  62499.9,  62500.0,
                            62500.01,  62501.0,   70000.0,   99999.0,  333333.3, 999999.0,
                            1000000.0, 1500000.0, 3999999.0, 4000000.0};
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), 1);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), 1);
    const struct { int ld, burstMode; } devices[] = {{0, 0}, {0, 1}, {16, 0}, {17, 0}};
    // Counts the rates accepted, because the loop skips any refusal. Without the total, a setter
    // that began to refuse valid rates would leave the test passing.
    int sent = 0;
    for (const auto& d : devices) {
        // Burst mode belongs to the input, so this goes to device 0 even in the rounds for
        // outputs, and it must precede the clock source.
        ASSERT_EQ(_DRV_SetBurstMode(bh, 0, d.burstMode, 4, 1000.0, 1), 1);
        for (double rate : rates) {
            SCOPED_TRACE(testing::Message()
                         << "ld " << d.ld << " burst " << d.burstMode << " at " << rate);
            if (_DRV_SetClkSource(bh, d.ld, 1210, rate, 1) != 1) continue; // beyond its base
            const double actual = _DRV_GetActualClkRate(bh, d.ld, 1210, rate, 1);
            // A refusal comes back as an error code in the same double, so a positive value is
            // required before it is compared with the decoded rate.
            ASSERT_GT(actual, 0.0);
            if (d.ld == 0) {
                const DrvAdcRecord r = InitInput(bh);
                EXPECT_EQ(DrvDecodeClock(r.timebase, r.clockDivider), actual);
            } else {
                const DrvDacRecord r = InitOutput(bh, d.ld);
                EXPECT_EQ(DrvDecodeClock(r.timebase, r.clockDivider), actual);
            }
            ++sent;
        }
    }
    EXPECT_EQ(sent, 16 + 13 + 16 + 13); // the 1 MHz base alone refuses the three fastest
}

TEST_F(RecordTest, ClockRatesWithoutADividerAreRefused) {
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), 1);
    // Stores a valid rate first, so that the record can show later that the refused ones did not
    // replace it.
    ASSERT_EQ(_DRV_SetClkSource(bh, 0, 1210, 1000.0, 1), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 17, 1210, 1000.0, 1), 1);
    for (double rate : {0.0, 0.5, -5.0, 4000001.0, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(_DRV_SetClkSource(bh, 0, 1210, rate, 1), QBXE_CLOCK_RATE);
        EXPECT_EQ(_DRV_GetActualClkRate(bh, 0, 1210, rate, 1), double(QBXE_CLOCK_RATE));
        EXPECT_EQ(_DRV_SetClkSource(bh, 17, 1210, rate, 1), QBXE_CLOCK_RATE);
    }
    // Above the 1 MHz base where that base counts.
    EXPECT_EQ(_DRV_SetClkSource(bh, 17, 1210, 1000001.0, 1), QBXE_CLOCK_RATE);
    // With bursts on, the input is limited to the 1 MHz base, so 2000000 Hz is refused although it
    // lies under the 4 MHz limit that applied until now.
    ASSERT_EQ(_DRV_SetBurstMode(bh, 0, 1, 4, 1000.0, 1), 1);
    EXPECT_EQ(_DRV_SetClkSource(bh, 0, 1210, 2000000.0, 1), QBXE_CLOCK_RATE);
    const DrvAdcRecord r = InitInput(bh);
    EXPECT_EQ(r.clockRate, 1000.0) << "a refused rate is not stored";
    EXPECT_EQ(r.clockDivider, -1000);

    // Units other than hertz: source and rate stored, divider kept, -401124.
    EXPECT_EQ(_DRV_SetClkSource(bh, 0, 1210, 50.0, 2), QBXE_CLOCK_UNITS);
    const DrvAdcRecord u = InitInput(bh);
    EXPECT_EQ(u.clockRate, 50.0);
    // A divider recomputed for 50 Hz would be -20000; -1000 is what the 1000 Hz setting left
    // behind.
    EXPECT_EQ(u.clockDivider, -1000);
    // Sources without a divider store any rate.
    EXPECT_EQ(_DRV_SetClkSource(bh, 0, 1220, 0.0, 1), 1);
    for (int source : {1200, 1220, 1221})
        EXPECT_EQ(_DRV_GetActualClkRate(bh, 0, source, 1000.0, 1), double(QBXE_ACTUAL_RATE_DEVICE));
    // Source 1230 yields the fixed answer 1.0, neither the requested 1000 nor an error code.
    EXPECT_EQ(_DRV_GetActualClkRate(bh, 0, 1230, 1000.0, 1), 1.0);
    EXPECT_EQ(_DRV_GetActualClkRate(bh, 96, 1210, 1000.0, 1), double(QBXE_ACTUAL_RATE_DEVICE));
    EXPECT_EQ(_DRV_GetActualClkRate(250, 0, 1210, 1000.0, 1), double(QBXE_BOARD_NOT_OPEN));
}

TEST_F(RecordTest, BurstValue) {
    // In units 1 the value is 1000000 / rate cut to a whole number, so 3000.7 gives 333; in units
    // 2 it is the rate itself cut to a whole number, so 17.9 gives 17. Row order matters: the 17
    // stored by the 17.9 row is what the later rows must find unchanged.
    struct Case {
        double rate;
        int units;
        int result, value;
    };
    // clang-format off
    const Case cases[] = {
        {1000.0, 1, 1, 1000},  {3000.7, 1, 1, 333},   {1.0, 1, 1, 1000000}, {1000000.0, 1, 1, 1},
        {17.9, 2, 1, 17},      {5.0, 4, 1, 17},        // other units keep the value
        {0.0, 1, QBXE_BURST_RATE, 17},  {0.5, 1, QBXE_BURST_RATE, 17},
        {2000000.0, 1, QBXE_BURST_RATE, 17}, {kNaN, 1, QBXE_BURST_RATE, 17},
        {kInf, 1, QBXE_BURST_RATE, 17}, {0.0, 2, QBXE_BURST_RATE, 17},
        {kNaN, 2, QBXE_BURST_RATE, 17}, {3e9, 2, QBXE_BURST_RATE, 17},
    };
    // clang-format on
    const int bh = OpenWith(7201, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " units " << c.units);
        EXPECT_EQ(_DRV_SetBurstMode(bh, 0, 1, 8, c.rate, c.units), c.result);
        EXPECT_EQ(InitInput(bh).burstValue, c.value);
    }
    // With bursts off (a device's defaults: rate -1) nothing is refused and the value stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "off " << c.rate << " units " << c.units);
        // Puts a known 1000 in place before each case, so a value that stays is told apart from
        // one left by the case before.
        EXPECT_EQ(_DRV_SetBurstMode(bh, 0, 0, 8, 1000.0, 1), 1);
        EXPECT_EQ(_DRV_SetBurstMode(bh, 0, 0, 8, c.rate, c.units), 1);
        // Even with bursts off, a valid rate in units 1 or 2 still updates the value. The row with
        // units 4 succeeds but computes nothing, so a result of 1 alone is not enough.
        const bool computed = c.result == 1 && (c.units == 1 || c.units == 2);
        EXPECT_EQ(InitInput(bh).burstValue, computed ? c.value : 1000);
    }
}

} // namespace
