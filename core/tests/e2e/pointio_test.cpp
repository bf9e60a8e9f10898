// One value at a time through the whole road: analog output values, digital ports and
// counters on initialised devices of the sample board, every call on every kind of device,
// and values at and past the ends of each range, checked against what the simulator received.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "e2e.h"

namespace {

using e2e::E2eTest;
using e2e::kSim;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kVolts = 1, kRaw = 2, kHertz = 1, kTics = 2;
// The board driver's codes that pass through unchanged.
constexpr int QBXE_DA_RANGE = -401700, QBXE_COUNTER_VALUE = -401710,
              QBXE_COUNTER_IN_DEVICE = -405040;
constexpr int kDin0 = 32, kDot0 = 64, kCtrIn0 = 96, kCtrOut0 = 98;

class PointIoTest : public E2eTest {
  protected:
    // name on board 0 of the loaded sample environment, initialised.
    static int Ready(const char* name) {
        const int h = TX_AllocateDevice(name, 0);
        EXPECT_GE(h, 0) << name;
        EXPECT_EQ(TX_InitDevice(h), 1) << name;
        return h;
    }
    // The output code the simulator last received for output ldev.
    static std::int32_t LastCode(int ldev) {
        DrvDacRecord r{};
        EXPECT_EQ(VornSimGetDacRecord(kSim, ldev, &r), 1);
        return r.outputCode;
    }
};

// Every call on every kind of device: the kind test comes after the state tests, and only the
// kinds each call serves reach the driver.
TEST_F(PointIoTest, EveryCallOnEveryKind) {
    ASSERT_EQ(Load(), 1);
    const int adc = CallbackDevice("ADC0", 2);
    const int dac = CallbackDevice("DAC0", 2);
    const int din = Ready("DIN0"), dot = Ready("DOT0"), ctrIn = Ready("CTR0"),
              ctrOut = Ready("CTR2");
    ASSERT_EQ(VornSimSetDigitalInput(kSim, kDin0, 0x5A), 1);
    ASSERT_GE(TX_DigOutput(dot, 0, 0xA5, 0xFF), 0);
    const std::int32_t counts[] = {77};
    ASSERT_EQ(VornSimSetCounterCounts(kSim, kCtrIn0, counts, 1), 1);
    struct Row {
        int handle;
        int da, digIn, bits, digOut, ctrOutHz, ctrIn;
    };
    const Row rows[] = {
        {adc, -1, -1, -1, -1, -1, -1},
        {dac, 1, -1, -1, -1, -1, -1},
        {din, -1, 0x5A, 1, -1, -1, -1},
        {dot, -1, 0xA5, 1, 1, -1, -1},
        // A counter input has no rate limits (-1.0 each): any rate is above them.
        {ctrIn, -1, -1, -1, -1, TXE_COUNTER_OUT_ABOVE, 77},
        {ctrOut, -1, -1, -1, -1, 1, QBXE_COUNTER_IN_DEVICE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.handle);
        EXPECT_EQ(TX_SetDaOutput(r.handle, 0.0, kVolts), r.da);
        EXPECT_EQ(TX_DigInput(r.handle, 0, 0xFF), r.digIn);
        EXPECT_EQ(TX_DigBitsTest(r.handle, 0, 0), r.bits);
        EXPECT_EQ(TX_DigOutput(r.handle, 0, 0xA5, 0xFF), r.digOut);
        EXPECT_EQ(TX_CounterOut(r.handle, 1000.0, kHertz), r.ctrOutHz);
        EXPECT_EQ(TX_CounterIn(r.handle), r.ctrIn);
    }
    // Released handles and handles past the table name no device.
    ASSERT_EQ(TX_ReleaseDevice(din), din);
    for (int h : {din, -1, 1024, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(TX_DigBitsTest(h, 0, 0), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_CounterOut(h, 1000.0, kTics), TXE_BAD_HANDLE);
        for (int units : {0, 3, 4, -1, INT_MIN}) // the units go first
            EXPECT_EQ(TX_CounterOut(h, 1000.0, units), TXE_NOT_OFFERED) << units;
    }
}

// A device that was never initialised gives -5901 before its kind is looked at; a running one
// -5900.
TEST_F(PointIoTest, StateBeforeKind) {
    ASSERT_EQ(Load(), 1);
    const int adc = TX_AllocateDevice("ADC0", 0);
    const int ctr = TX_AllocateDevice("CTR0", 0);
    ASSERT_GE(adc, 0);
    ASSERT_GE(ctr, 0);
    for (int h : {adc, ctr}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(TX_SetDaOutput(h, 0.0, kVolts), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_DigInput(h, 0, 1), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_DigBitsTest(h, 0, 1), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_DigOutput(h, 0, 0, 1), TXE_NOT_INITIALISED);
        EXPECT_EQ(TX_CounterIn(h), TXE_NOT_INITIALISED);
    }
    EXPECT_EQ(TX_CounterOut(adc, 1000.0, kHertz), TXE_NOT_OFFERED) << "kind before state";
    EXPECT_EQ(TX_CounterOut(ctr, 1000.0, kHertz), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_ReleaseDevice(adc), adc);
    const int running = CallbackDevice("ADC0", 2);
    ASSERT_EQ(TX_StartDevice(running), 1);
    EXPECT_EQ(TX_SetDaOutput(running, 0.0, kVolts), TXE_RUNNING);
    EXPECT_EQ(TX_DigInput(running, 0, 1), TXE_RUNNING);
    EXPECT_EQ(TX_CounterIn(running), TXE_RUNNING);
    EXPECT_EQ(TX_StopDevice(running), 1);
    EXPECT_EQ(TX_SetDaOutput(running, 0.0, kVolts), TXE_NOT_OFFERED) << "stopped again";
}

// Volts to codes with 20 / 65444 V per code (bipolar) and 10 / 65444 (unipolar), cut toward
// zero; the ends of each output's range and values that are not numbers.
TEST_F(PointIoTest, AnalogOutputValues) {
    ASSERT_EQ(Load(), 1);
    const int bi = CallbackDevice("DAC0", 2);
    ASSERT_EQ(TX_SetDataOffset(bi, "UNIPOLAR"), 1);
    ASSERT_EQ(TX_InitDevice(bi), 1);
    const int uni = bi;
    struct Row {
        double value;
        int units;
        int result;
        std::int32_t code;
    };
    const Row unipolar[] = {
        {10.0, kVolts, 1, 65444},
        {0.0, kVolts, 1, 0},
        {5.0, kVolts, 1, 32722},
        {0.001, kVolts, 1, 6}, // 6.5444 cut
        {65535.0 * 10.0 / 65444.0, kVolts, 1, 65535},
        {10.014, kVolts, QBXE_DA_RANGE, 0},
        {-0.0001, kVolts, QBXE_DA_RANGE, 0},
        {65535.0, kRaw, 1, 65535},
        {0.0, kRaw, 1, 0},
        {123.9, kRaw, 1, 123},
        {65536.0, kRaw, QBXE_DA_RANGE, 0},
        {-1.0, kRaw, QBXE_DA_RANGE, 0},
        {kNaN, kVolts, QBXE_DA_RANGE, 0},
        {kInf, kRaw, QBXE_DA_RANGE, 0},
    };
    for (const Row& r : unipolar) {
        SCOPED_TRACE(testing::Message() << r.value << " units " << r.units);
        EXPECT_EQ(TX_SetDaOutput(uni, r.value, r.units), r.result);
        if (r.result == 1) {
            EXPECT_EQ(LastCode(e2e::kDac0), r.code);
        }
    }
    const int dac1 = CallbackDevice("DAC1", 2);
    const Row bipolar[] = {
        {10.0, kVolts, 1, 32722},
        {-10.0, kVolts, 1, -32722},
        {1.5, kVolts, 1, 4908},    // 4908.3 cut
        {-1.5, kVolts, 1, -4908},  // toward zero, not down
        {10.013, kVolts, 1, 32764}, // 32764.5 cut
        {32767.0 * 20.0 / 65444.0, kVolts, 1, 32767},
        {-32768.0 * 20.0 / 65444.0, kVolts, 1, -32768},
        {10.02, kVolts, QBXE_DA_RANGE, 0},
        {-10.02, kVolts, QBXE_DA_RANGE, 0},
        {32767.0, kRaw, 1, 32767},
        {-32768.0, kRaw, 1, -32768},
        {40000.0, kRaw, QBXE_DA_RANGE, 0},
        {-32769.0, kRaw, QBXE_DA_RANGE, 0},
        {7.0, 0, 1, 7}, // every units but volts is a raw code
        {-7.0, INT_MIN, 1, -7},
        {kNaN, kRaw, QBXE_DA_RANGE, 0},
        {-kInf, kVolts, QBXE_DA_RANGE, 0},
        {1e300, kVolts, QBXE_DA_RANGE, 0},
    };
    for (const Row& r : bipolar) {
        SCOPED_TRACE(testing::Message() << r.value << " units " << r.units);
        EXPECT_EQ(TX_SetDaOutput(dac1, r.value, r.units), r.result);
        if (r.result == 1) {
            EXPECT_EQ(LastCode(e2e::kDac0 + 1), r.code);
        }
    }
}

// Ports: every mask and argument reaches the driver unchanged; a read gives the port value
// under the mask, a bit test 1 only when every bit of the mask is set.
TEST_F(PointIoTest, DigitalPorts) {
    ASSERT_EQ(Load(), 1);
    const char* ins[] = {"DIN0", "DIN1", "DIN2", "DIN3"};
    const char* outs[] = {"DOT0", "DOT1", "DOT2", "DOT3"};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const int din = Ready(ins[p]), dot = Ready(outs[p]);
        ASSERT_EQ(VornSimSetDigitalInput(kSim, kDin0 + p, 0x00F0 + p), 1);
        for (int argument : {0, 1, -1, 7, 8, 31, 32, 255, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(argument);
            EXPECT_EQ(TX_DigInput(din, argument, 0xFFFF), 0x00F0 + p);
            EXPECT_EQ(TX_DigInput(din, argument, 0x0F), p);
            EXPECT_EQ(TX_DigInput(din, argument, 0), 0);
            EXPECT_EQ(TX_DigBitsTest(din, argument, 0), 1);
            EXPECT_EQ(TX_DigBitsTest(din, argument, 0x00F0), 1);
            EXPECT_EQ(TX_DigBitsTest(din, argument, 0x01F0), 0);
            EXPECT_EQ(TX_DigBitsTest(din, argument, -1), 0);
            EXPECT_EQ(TX_DigBitsTest(din, argument, INT_MIN), 0);
            EXPECT_EQ(TX_DigOutput(din, argument, 1, 1), TXE_NOT_OFFERED);
            EXPECT_EQ(TX_DigOutput(dot, argument, 0x1234 + p, 0xFFFF), 1);
            EXPECT_EQ(TX_DigInput(dot, argument, 0xFFFF), 0x1234 + p) << "an output reads back";
            EXPECT_EQ(TX_DigBitsTest(dot, argument, 0x1234 + p), 1);
        }
        ASSERT_EQ(VornSimSetDigitalInput(kSim, kDin0 + p, -1), 1);
        EXPECT_EQ(TX_DigInput(din, 0, 0xFFFF), 0x1234 + p) << "looped back";
        EXPECT_EQ(VornSimGetDigitalOutput(kSim, kDot0 + p), 0x1234 + p);
        // The mask reaches the port whole: only its bits change, and bits above the 16-bit port
        // change nothing.
        EXPECT_EQ(TX_DigOutput(dot, 0, 0, -1), 1);
        EXPECT_EQ(TX_DigOutput(dot, 0, -1, 0x00F0), 1);
        EXPECT_EQ(TX_DigOutput(dot, 0, 0, INT_MIN), 1);
        EXPECT_EQ(TX_DigOutput(dot, 0, -1, static_cast<int>(0xFFFF0000u)), 1);
        EXPECT_EQ(TX_DigOutput(dot, 0, -1, 0), 1);
        EXPECT_EQ(TX_DigInput(dot, 0, -1), 0x00F0);
        EXPECT_EQ(TX_DigInput(din, 0, 0x0FFF), 0x00F0);
    }
}

// Counter reads in both modes, a counter never loaded, and loads at and past the rate limits
// of the capabilities (8 Hz .. 500 kHz) in both units. A load whose half period (hertz) or
// count (tics) the 16-bit load word cannot hold is refused by the driver, and nothing is sent.
TEST_F(PointIoTest, Counters) {
    ASSERT_EQ(Load(), 1);
    const int plain = Ready("CTR0");
    const int accumulating = TX_AllocateDevice("CTR1", 0);
    ASSERT_EQ(TX_SetCtrMode(accumulating, "ACCUMULATING"), 1);
    ASSERT_EQ(TX_InitDevice(accumulating), 1);
    const std::int32_t counts[] = {5, 7, 65535};
    ASSERT_EQ(VornSimSetCounterCounts(kSim, kCtrIn0, counts, 3), 1);
    ASSERT_EQ(VornSimSetCounterCounts(kSim, kCtrIn0 + 1, counts, 3), 1);
    EXPECT_EQ(TX_CounterIn(plain), 5);
    EXPECT_EQ(TX_CounterIn(plain), 7);
    EXPECT_EQ(TX_CounterIn(plain), 65535);
    EXPECT_EQ(TX_CounterIn(plain), 0) << "no more counts";
    EXPECT_EQ(TX_CounterIn(accumulating), 5);
    EXPECT_EQ(TX_CounterIn(accumulating), 12);
    EXPECT_EQ(TX_CounterIn(accumulating), 65547);

    const int out = Ready("CTR2");
    std::uint32_t word = 0;
    double hertz = 0.0;
    struct Row {
        double value;
        int units;
        int result;
        std::uint32_t high; // the load word's high 16 bits
    };
    const Row rows[] = {
        {1000.0, kHertz, 1, 65036},        // half period 500 us
        {8.0, kHertz, 1, 3036},            // half period 62500 us
        {10.0, kHertz, 1, 15536},          // 50000 us
        {15.0, kHertz, 1, 32203},          // 33333 us
        {500000.0, kHertz, 1, 65535},      // half period 1 us
        {7.999, kHertz, TXE_COUNTER_OUT_BELOW, 0},
        {500000.5, kHertz, TXE_COUNTER_OUT_ABOVE, 0},
        {kNaN, kHertz, TXE_COUNTER_OUT_BELOW, 0},
        {kInf, kHertz, TXE_COUNTER_OUT_ABOVE, 0},
        {-kInf, kTics, TXE_COUNTER_OUT_BELOW, 0},
        {1000.0, kTics, 1, 1000},
        {8.9, kTics, 1, 8},
        {65535.0, kTics, 1, 65535},
        {65536.0, kTics, QBXE_COUNTER_VALUE, 0},
        {70000.0, kTics, QBXE_COUNTER_VALUE, 0},
        {500000.0, kTics, QBXE_COUNTER_VALUE, 0},
        {600000.0, kTics, TXE_COUNTER_OUT_ABOVE, 0},
        {0.0, kTics, TXE_COUNTER_OUT_BELOW, 0},
    };
    std::uint32_t loaded = 0; // the word of the last load that was accepted
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " units " << r.units);
        EXPECT_EQ(TX_CounterOut(out, r.value, r.units), r.result);
        if (r.result == 1) {
            ASSERT_EQ(VornSimGetCounterLoad(kSim, kCtrOut0, &word, &hertz), 1);
            EXPECT_EQ(word >> 16, r.high);
            EXPECT_EQ(word & 0xFFFFu, 0u);
            loaded = word;
        } else {
            ASSERT_EQ(VornSimGetCounterLoad(kSim, kCtrOut0, &word, &hertz), 1);
            EXPECT_EQ(word, loaded) << "a refused load reached the board";
        }
    }
    // What the board makes of a load in hertz is the frequency asked for.
    ASSERT_EQ(TX_CounterOut(out, 10.0, kHertz), 1);
    ASSERT_EQ(VornSimGetCounterLoad(kSim, kCtrOut0, &word, &hertz), 1);
    EXPECT_DOUBLE_EQ(hertz, 10.0);
    EXPECT_EQ(TX_CounterOut(out, 1000.0, 3), TXE_NOT_OFFERED);
}

} // namespace
