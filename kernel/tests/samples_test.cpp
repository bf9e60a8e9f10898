// The sample data of the analog input: the documented function, the channel scan of each
// model, polarity, packing, and the volts the board driver's conversion gives.
#include <cmath>
#include <vector>

#include "simtest.h"

namespace {

using simtest::Blocks;
using simtest::Device;
using simtest::kName;

TEST(SampleFunction, RampValuesAsDocumented) {
    // p = (g + 131 ch) mod 4000; 12-bit p (- 2000 bipolar); 16-bit 16 p + ch mod 16 (- 32000).
    EXPECT_EQ(vornsim::RampRaw(0, 0, false, false), 0);
    EXPECT_EQ(vornsim::RampRaw(0, 0, true, false), -2000);
    EXPECT_EQ(vornsim::RampRaw(10, 3, false, false), 403);
    EXPECT_EQ(vornsim::RampRaw(3999, 0, true, false), 1999);
    EXPECT_EQ(vornsim::RampRaw(4000, 0, true, false), -2000);
    EXPECT_EQ(vornsim::RampRaw(10, 3, false, true), 403 * 16 + 3);
    EXPECT_EQ(vornsim::RampRaw(10, 19, true, true), (10 + 131 * 19) % 4000 * 16 + 3 - 32000);
    EXPECT_EQ(vornsim::RampRaw(1, 256 + 2, false, false), vornsim::RampRaw(1, 2, false, false));
    // Sine: 1600 (12-bit) or 25600 (16-bit) around 0, or around mid-range when unipolar.
    EXPECT_EQ(vornsim::SineRaw(0, 0, true, false, 1000), 0);
    EXPECT_EQ(vornsim::SineRaw(250, 0, true, false, 1000), 1600);
    EXPECT_EQ(vornsim::SineRaw(750, 0, false, true, 1000), 32000 - 25600);
    EXPECT_EQ(vornsim::SineRaw(0, 4, true, true, 1000), 25600); // channel 4 leads by π/2
}

TEST(SampleFunction, VoltsFollowTheDriversConversion) {
    // 12-bit: 20 / 4000 V per code bipolar, divided by gain and panel gain except on a 7200.
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(-2000, 7201, 1, 1, true), -10.0f);
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(1000, 7202, 10, 2, true), 0.25f);
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(1000, 7200, 10, 2, true), 5.0f);
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(4000, 7201, 1, 1, false), 10.0f);
    // 16-bit words: a unipolar word above 32767 stays positive.
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(64483, 7203, 1, 1, false), 10.0f);
    EXPECT_FLOAT_EQ(vornsim::ExpectedVolts(-32000, 7204, 4, 1, true), -32000 * 20.0f / 64483 / 4);
}

struct ScanCase {
    const char* what;
    int productId;
    simtest::AdcSetup setup;
    // (channel, gain, panel gain, bipolar) of samples 0, 1, 2, 3
    int expected[4][4];
};

const ScanCase kScans[] = {
    {"7200 lists channels only",
     7200,
     {{4, 6, 9}, {6, kDrvDataOffsetBipolar}, {}},
     {{4, 1, 1, 0}, {6, 1, 1, 1}, {9, 1, 1, 0}, {4, 1, 1, 0}}},
    {"7201 pairs with gains",
     7201,
     {{0, 1, 7, 8}, {0, kDrvDataOffsetUnipolar, 7, kDrvDataOffsetBipolar}, {7, 100}},
     {{0, 1, 1, 0}, {7, 8, 100, 1}, {0, 1, 1, 0}, {7, 8, 100, 1}}},
    {"odd count drops the last int",
     7203,
     {{2, 2, 3, 4, 5}, {}, {2, 0}},
     {{2, 2, 1, 0}, {3, 4, 1, 0}, {2, 2, 1, 0}, {3, 4, 1, 0}}},
    {"empty list reads channel 0", 7204, {{}, {0, kDrvDataOffsetBipolar}, {}},
     {{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}}},
};

TEST(SampleFunction, ScanEntriesPerModel) {
    for (const ScanCase& c : kScans) {
        SCOPED_TRACE(c.what);
        const DrvAdcRecord r = simtest::MakeAdcRecord(c.setup);
        for (int g = 0; g < 4; ++g) {
            const vornsim::ScanEntry e = vornsim::EntryAt(r, c.productId, std::uint64_t(g));
            EXPECT_EQ(e.channel, c.expected[g][0]) << g;
            EXPECT_EQ(e.gain, c.expected[g][1]) << g;
            EXPECT_EQ(e.panelGain, c.expected[g][2]) << g;
            EXPECT_EQ(e.bipolar, c.expected[g][3] != 0) << g;
        }
    }
}

class SamplesTest : public simtest::SimTest {
  protected:
    // Runs 3 blocks of `bytes` through the simulator and checks every sample.
    void RunAndCheck(int productId, const simtest::AdcSetup& setup, std::uint32_t bytes,
                     int signal = VORN_SIM_SIGNAL_RAMP, std::uint32_t period = 0) {
        VornSimSetBoard(kName, productId, -1, -1);
        VornSimSetSignal(kName, signal, int(period));
        Blocks blocks(3, bytes);
        Device dev;
        DrvAdcRecord record = simtest::MakeAdcRecord(setup);
        SetUpAdc(dev, record);
        blocks.QueueAll(dev);
        ASSERT_EQ(dev.Send(DrvIoAdcStart, record), 0u);
        ASSERT_EQ(VornSimStep(kName, 0, 3), 3);
        const bool packed = setup.packed == 1;
        const std::uint32_t perBlock = bytes / (packed ? 4 : 2);
        for (int i = 0; i < 3; ++i) {
            for (std::uint32_t k = 0; k < perBlock; ++k) {
                const std::uint64_t g = std::uint64_t(i) * perBlock + k;
                const std::int32_t raw = vornsim::ExpectedRaw(
                    record, productId, g, signal, period ? period : vornsim::kDefaultSinePeriod);
                const vornsim::ScanEntry e = vornsim::EntryAt(record, productId, g);
                if (packed) {
                    const std::uint32_t entry = blocks.Entry(i, k);
                    ASSERT_EQ(entry & 0xFFFF, std::uint16_t(raw)) << g;
                    ASSERT_EQ((entry >> 16) & 0xFF, std::uint32_t(e.channel)) << g;
                    ASSERT_EQ(entry >> 24, std::uint32_t(e.gain & 0xFF)) << g;
                } else {
                    ASSERT_EQ(blocks.Word(i, k), std::uint16_t(raw)) << g;
                }
                // 12-bit models stay within 12 bits; every raw word is a valid 16-bit value.
                if (!vornsim::IsHighResolution(productId)) {
                    ASSERT_LE(std::abs(raw), 4095);
                }
                const float volts =
                    vornsim::ExpectedVolts(raw, productId, e.gain, e.panelGain, e.bipolar);
                ASSERT_LE(std::fabs(volts), 10.3f) << g;
            }
        }
    }
};

TEST_F(SamplesTest, BlocksHoldTheFunctionOfTheRunsSampleIndex) {
    simtest::AdcSetup twelve;
    twelve.chanGain = {0, 1, 1, 2, 2, 4, 3, 8};
    twelve.dataOffsets = {0, kDrvDataOffsetBipolar, 1, kDrvDataOffsetUnipolar,
                          2, kDrvDataOffsetBipolar, 3, kDrvDataOffsetUnipolar};
    RunAndCheck(7201, twelve, 90);
    RunAndCheck(7203, twelve, 90);
    simtest::AdcSetup plain;
    plain.chanGain = {7, 0, 3};
    plain.dataOffsets = {0, kDrvDataOffsetBipolar};
    RunAndCheck(7200, plain, 62);
}

// Blocks that start anywhere in the list and in the ramp's period, runs that pass the end of
// the period, and channels whose shift wraps it (131 x 255 and 131 x 200 are beyond 4000).
TEST_F(SamplesTest, RampCarriesOverBlocksAndThePeriod) {
    simtest::AdcSetup wide;
    wide.chanGain = {255, 1, 200, 2, 31, 4};
    wide.dataOffsets = {255, kDrvDataOffsetBipolar, 31, kDrvDataOffsetBipolar};
    RunAndCheck(7201, wide, 3002);
    RunAndCheck(7204, wide, 3002);
    wide.packed = 1;
    RunAndCheck(7203, wide, 6004);
    simtest::AdcSetup plain;
    plain.chanGain = {254, 0, 9, 130, 3};
    plain.dataOffsets = {254, kDrvDataOffsetBipolar};
    RunAndCheck(7200, plain, 2998);
}

TEST_F(SamplesTest, PackedEntriesCarryChannelAndGain) {
    simtest::AdcSetup setup;
    setup.chanGain = {12, 100, 200, 1000};
    setup.dataOffsets = {12, kDrvDataOffsetBipolar};
    setup.packed = 1;
    RunAndCheck(7202, setup, 64);
}

// A fill outside the run writes the very words of the run's blocks and leaves the run alone.
TEST_F(SamplesTest, AFillOutsideTheRunWritesTheRunsWords) {
    std::vector<std::uint16_t> words(1000, 0xEEEE);
    EXPECT_EQ(VornSimFill(kName, words.data(), 10, 0), -1) << "never started";
    VornSimSetBoard(kName, 7203, -1, -1);
    VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
    simtest::AdcSetup setup;
    setup.chanGain = {255, 1, 200, 2, 31, 4};
    setup.dataOffsets = {255, kDrvDataOffsetBipolar, 31, kDrvDataOffsetBipolar};
    Blocks blocks(2, 64);
    Device dev;
    DrvAdcRecord record = simtest::MakeAdcRecord(setup);
    SetUpAdc(dev, record);
    blocks.QueueAll(dev);
    ASSERT_EQ(dev.Send(DrvIoAdcStart, record), 0u);
    EXPECT_EQ(VornSimFill(kName, nullptr, 10, 0), -1);
    // Across the ramp's period, from a sample in the middle of the list.
    const std::uint64_t first = 3 * vornsim::kRampPeriod - 500 + 1;
    ASSERT_EQ(VornSimFill(kName, words.data(), 999, first), 1);
    for (std::uint32_t k = 0; k < 999; ++k)
        ASSERT_EQ(words[k], std::uint16_t(vornsim::ExpectedRaw(record, 7203, first + k))) << k;
    EXPECT_EQ(words[999], 0xEEEE) << "written past the samples asked for";
    const VornSimStats stats = Stats();
    EXPECT_EQ(stats.buffersFilled, 0u);
    EXPECT_EQ(stats.semaphoreReleases, 0u);
    EXPECT_EQ(stats.armed, 2);
}

TEST_F(SamplesTest, SineModeForDemonstrations) {
    simtest::AdcSetup setup;
    setup.chanGain = {0, 1, 4, 1};
    setup.dataOffsets = {0, kDrvDataOffsetBipolar, 4, kDrvDataOffsetUnipolar};
    RunAndCheck(7204, setup, 200, VORN_SIM_SIGNAL_SINE, 50);
}

} // namespace
