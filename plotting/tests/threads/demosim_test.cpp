// The demo-mode generator: its waveforms, its buffers in the driver's packed layout, the
// hand-over by message and acknowledgement, and its stop at any point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "demosim.hpp"
#include "kurvodefs.hpp"

namespace {

using kurvo::DemoSample;

TEST(DemoSample, Waveforms) {
    struct Case {
        int channel, i, sample;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, 60, int(1500 * std::sin(1.5))}, Case{1, 0, 1500},
          Case{2, 60, -int(1500 * std::sin(1.5))}, Case{3, 0, -1375}, Case{3, 48, 48 * 55 - 1375},
          Case{3, 50, -1375}, Case{4, 74, 0}, Case{4, 75, 0}, Case{4, 76, 1300}, Case{4, 150, 0},
          Case{5, 30, int(1000 * std::sin(1.5))}, Case{6, 0, 1000},
          Case{7, 30, -int(1000 * std::sin(1.5))}, Case{12, 8, 120}, Case{-3, 0, -30},
          Case{5000, 0, -15536}}) {
        EXPECT_EQ(DemoSample(c.channel, c.i), c.sample) << c.channel << " at " << c.i;
    }
}

class DemoSimulatorTest : public ::testing::Test {
  protected:
    DemoSimulatorTest() { setup_.window = vp::WindowRegister(&queue_); }
    ~DemoSimulatorTest() override { vp::WindowUnregister(setup_.window); }

    const BufferHeader* Next() {
        vp::Message m;
        if (!queue_.Take(&m, 5000)) return nullptr;
        EXPECT_EQ(m.message, kurvo::kWmBufferDone);
        EXPECT_EQ(m.wParam, 0);
        return reinterpret_cast<const BufferHeader*>(m.lParam);
    }

    vp::MessageQueue queue_;
    kurvo::DemoSetup setup_;
};

TEST_F(DemoSimulatorTest, BuffersCarryTheChannelSequenceAcrossBuffers) {
    setup_.bufferSize = 10; // five entries
    setup_.numBuffers = 3;
    setup_.channels = {3, 12, 7};
    setup_.samplePeriod = 1e-6;
    CDemoSimulator sim(setup_);
    ASSERT_TRUE(sim.Start());
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) {
        const BufferHeader* h = Next();
        ASSERT_EQ(h, sim.Header());
        EXPECT_EQ(h->bufferNumber, k % 3);
        EXPECT_EQ(h->statusFlags, 8);
        EXPECT_EQ(h->errorFlags, 0);
        EXPECT_EQ(h->byteSize, 20);
        const auto* words = static_cast<const std::int16_t*>(h->data);
        for (int e = 0; e < 5; ++e) {
            const int channel = words[2 * e + 1];
            seen.push_back(channel);
            EXPECT_EQ(words[2 * e], DemoSample(channel, 2 * e)) << "index restarts per buffer";
            EXPECT_FLOAT_EQ(sim.Volts()[e], float(words[2 * e]) * 0.005f);
        }
        sim.Acknowledge();
    }
    EXPECT_EQ(seen, (std::vector<int>{3,  12, 7, 3,  12, 7, 3,  12, 7, 3,
                                      12, 7,  3, 12, 7,  3, 12, 7,  3, 12}));
    sim.Stop();
}

TEST_F(DemoSimulatorTest, StopsWhileWaitingForTheAcknowledgementOrThePeriod) {
    setup_.bufferSize = 4;
    setup_.numBuffers = 2;
    setup_.channels = {0};
    setup_.samplePeriod = 100.0; // 200 s per buffer: only the stop ends the wait
    {
        CDemoSimulator sim(setup_);
        EXPECT_EQ(sim.PeriodMs(), 200000u);
        ASSERT_TRUE(sim.Start());
        ASSERT_NE(Next(), nullptr);
        sim.Stop(); // waiting for the acknowledgement
    }
    {
        CDemoSimulator sim(setup_);
        ASSERT_TRUE(sim.Start());
        ASSERT_NE(Next(), nullptr);
        sim.Acknowledge();
        vp::Sleep(20);
    } // the destructor stops it in the period
    EXPECT_EQ(queue_.Size(), 0u);
}

TEST_F(DemoSimulatorTest, OddSizesAndEmptyListsStayInBounds) {
    setup_.bufferSize = 7; // three whole entries, the odd word unused
    setup_.numBuffers = 0; // counts as one
    setup_.channels = {};
    CDemoSimulator sim(setup_);
    EXPECT_EQ(sim.Entries(), 3);
    ASSERT_TRUE(sim.Start());
    EXPECT_FALSE(sim.Start()) << "runs already";
    for (int k = 0; k < 2; ++k) {
        const BufferHeader* h = Next();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->bufferNumber, 0);
        EXPECT_EQ(h->byteSize, 12);
        EXPECT_EQ(static_cast<const std::int16_t*>(h->data)[1], 0) << "plays channel 0";
        sim.Acknowledge();
    }
    sim.Stop();
    sim.Stop(); // twice is harmless
}

TEST_F(DemoSimulatorTest, PeriodOfOneBuffer) {
    setup_.bufferSize = 2000; // 1000 entries at 1 kHz: one second
    setup_.samplePeriod = 0.001;
    EXPECT_EQ(CDemoSimulator(setup_).PeriodMs(), 1000u);
    setup_.samplePeriod = 1e300;
    EXPECT_EQ(CDemoSimulator(setup_).PeriodMs(), 3600000u) << "at most an hour";
    setup_.samplePeriod = -1.0;
    EXPECT_EQ(CDemoSimulator(setup_).PeriodMs(), 0u);
}

// Buffers are due whole periods after the start of the run, whatever the window's time for
// each: a late buffer is followed at once by the next one due, waits are rounded up to whole
// milliseconds without drifting, and a window far behind is not made up for in a burst.
TEST(DemoSchedule, BuffersAreDueWholePeriodsAfterTheStart) {
    constexpr std::int64_t kMs = 1000000;
    kurvo::DemoSchedule schedule(2500000, 4 * 2500000); // 2.5 ms, up to 4 buffers behind
    schedule.Start(0);
    struct Step {
        double takenMs; // when the window has taken the buffer
        std::uint32_t waitMs;
        double dueMs; // when the next buffer is due
    };
    const Step steps[] = {
        {0.3, 3, 2.5},   // 2.2 ms: rounded up
        {3.1, 2, 5.0},   // the rounding is not carried into the schedule
        {9.0, 0, 7.5},   // taken late: the next one is already due
        {9.2, 1, 10.0},  // and the one after is back on time
        {40.0, 0, 40.0}, // far behind: no burst, the schedule goes on from now
        {40.1, 3, 42.5},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(schedule.NextWaitMs(std::int64_t(s.takenMs * kMs)), s.waitMs) << s.takenMs;
        EXPECT_EQ(schedule.Due(), std::int64_t(s.dueMs * kMs)) << s.takenMs;
    }

    // A window that takes each buffer 0.7 periods after it came, and a generator that waits as
    // told: a thousand buffers take a thousand periods (not 1.7 times as many).
    for (const std::int64_t period : {std::int64_t(1280000), std::int64_t(10 * kMs), kMs / 3}) {
        kurvo::DemoSchedule paced(period, 8 * period);
        std::int64_t now = 0;
        paced.Start(now);
        for (int k = 0; k < 1000; ++k) {
            now += period * 7 / 10;
            now += std::int64_t(paced.NextWaitMs(now)) * kMs;
        }
        EXPECT_GE(now, 1000 * period) << period;
        EXPECT_LE(now, 1000 * period + kMs) << period;
    }

    kurvo::DemoSchedule none(0, 0); // no period (a rate read as nothing): no wait
    none.Start(5);
    EXPECT_EQ(none.NextWaitMs(5), 0u);
}

} // namespace
