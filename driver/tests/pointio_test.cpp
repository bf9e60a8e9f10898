// Single-point I/O against the simulator: counters, one analog-output value and the digital
// ports, with their edge cases.
#include <cstdint>
#include <limits>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class PointTest : public DrvTest {};

TEST_F(PointTest, CounterReadsAccumulateInCounterModeOne) {
    const int bh = OpenWith(7201, 96);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 97, nullptr), 1);
    // Opening the counter is not enough; it has to be initialised before it can be read.
    EXPECT_EQ(_DRV_CounterIn(bh, 96), QBXE_NOT_READY) << "read before initialisation";
    const std::int32_t counts[] = {5, 7};
    for (int ld : {96, 97}) {
        // The simulator hands out 5 and then 7 on both counters, which differ in mode alone: 96
        // gets mode 1 and 97 mode 0.
        ASSERT_EQ(VornSimSetCounterCounts(kName, ld, counts, 2), 1);
        ASSERT_EQ(_DRV_SetCtrMode(bh, ld, ld == 96 ? 1 : 0), 1);
        ASSERT_EQ(_DRV_InitDevice(bh, ld), 1);
    }
    // Mode 1 returns the running total, 5 and then 5 + 7 = 12. Mode 0 returns each reading by
    // itself, 5 and then 7.
    EXPECT_EQ(_DRV_CounterIn(bh, 96), 5);
    EXPECT_EQ(_DRV_CounterIn(bh, 96), 12);
    EXPECT_EQ(_DRV_CounterIn(bh, 97), 5);
    EXPECT_EQ(_DRV_CounterIn(bh, 97), 7);
    // A new initialisation starts the count again.
    ASSERT_EQ(VornSimSetCounterCounts(kName, 96, counts, 1), 1);
    // The total stood at 12; a count that survived initialisation would now read 17.
    ASSERT_EQ(_DRV_InitDevice(bh, 96), 1);
    EXPECT_EQ(_DRV_CounterIn(bh, 96), 5);
    VornSimFailRequest(kName, DrvIoCtrRead, 31, 1);
    EXPECT_EQ(_DRV_CounterIn(bh, 96), QBXE_REQUEST_FAILED);
    // Counter 98 was not opened here, yet the error names the device and not its state, so the
    // device number is checked first.
    EXPECT_EQ(_DRV_CounterIn(bh, 98), QBXE_COUNTER_IN_DEVICE);
}

// With units 1 the value is a frequency, and the half period in microseconds is 500000 / value,
// cut to a whole number; the load is 65536 less that. 15 Hz gives 33333 and a load of 32203. With
// units 2 or 4 the value itself is cut and loaded, so 1.9 loads 1. Results outside 1 to 65535 are
// refused: 7.6 Hz needs 65789, and 600000 Hz cuts to 0.
TEST_F(PointTest, CounterLoads) {
    const int bh = OpenWith(7201, 98);
    EXPECT_EQ(_DRV_CounterOut(bh, 98, 1000.0, 1), QBXE_NOT_READY);
    ASSERT_EQ(_DRV_InitDevice(bh, 98), 1);
    struct Case {
        double value;
        int units;
        int result;
        std::uint32_t high;
    };
    // A half period (hertz) or a count (other units) that the load word's 16 bits cannot
    // hold is refused, and nothing is sent.
    // clang-format off
    const Case cases[] = {
        {1000.0, 1, 1, 65036},          // half period 500 us
        {7.63, 1, 1, 65536 - 65530},    // half period 65530 us
        {10.0, 1, 1, 65536 - 50000},    {15.0, 1, 1, 65536 - 33333},
        {500000.0, 1, 1, 65535},        // half period 1 us
        {1234.0, 2, 1, 1234},           {65535.0, 4, 1, 65535},
        {1.9, 2, 1, 1},
        {7.6, 1, QBXE_COUNTER_VALUE, 0}, {1.0, 1, QBXE_COUNTER_VALUE, 0},
        {600000.0, 1, QBXE_COUNTER_VALUE, 0}, {1000000.0, 1, QBXE_COUNTER_VALUE, 0},
        {70000.0, 4, QBXE_COUNTER_VALUE, 0}, {65536.0, 2, QBXE_COUNTER_VALUE, 0},
        {-1.0, 2, QBXE_COUNTER_VALUE, 0}, {0.5, 2, QBXE_COUNTER_VALUE, 0},
        {0.0, 1, QBXE_COUNTER_VALUE, 0}, {0.5, 1, QBXE_COUNTER_VALUE, 0},
        {-1000.0, 1, QBXE_COUNTER_VALUE, 0}, {1e-300, 1, QBXE_COUNTER_VALUE, 0},
        {2000000.0, 1, QBXE_COUNTER_VALUE, 0}, {kNaN, 1, QBXE_COUNTER_VALUE, 0},
        {kInf, 2, QBXE_COUNTER_VALUE, 0}, {3e9, 2, QBXE_COUNTER_VALUE, 0},
    };
    // clang-format on
    std::uint32_t loaded = 0;
    // The accepted cases come first so that a nonzero word is already loaded, the last being 1 in
    // the high half, and a refused case that still sent a zero would be noticed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " units " << c.units);
        EXPECT_EQ(_DRV_CounterOut(bh, 98, c.value, c.units), c.result);
        std::uint32_t word = 0;
        double hertz = 0;
        ASSERT_EQ(VornSimGetCounterLoad(kName, 98, &word, &hertz), 1);
        if (c.result != 1) {
            EXPECT_EQ(word, loaded) << "a refused load was sent";
            continue;
        }
        // The load sits in the high 16 bits of the word and the low half stays zero.
        EXPECT_EQ(word >> 16, c.high);
        EXPECT_EQ(word & 0xFFFF, 0u);
        loaded = word;
    }
    EXPECT_EQ(_DRV_CounterOut(bh, 96, 1000.0, 1), QBXE_COUNTER_OUT_DEVICE);
}

// The output must be initialised (armed) and not started.
class DacValueTest : public DrvTest {
  protected:
    // Leaves the output initialised but not started, the state in which a single value is
    // accepted. The log is cleared last, so whatever it holds afterwards comes from the test's own
    // calls. Expectations are used instead of assertions because a Google Test ASSERT cannot be
    // used in a function that returns a value.
    int InitOutput(int productId, int ld, int dataOffset) {
        const int bh = OpenWith(productId, ld);
        EXPECT_EQ(_DRV_SetDataOffset(bh, ld, dataOffset), 1);
        EXPECT_EQ(_DRV_SetBuffers(bh, ld, buffers_.head()), 1);
        EXPECT_EQ(_DRV_InitDevice(bh, ld), 1);
        VornSimClearDacLog(kName, ld);
        return bh;
    }
    // Fetches up to 16 entries and cuts the vector to the number the simulator returns, so an
    // empty result means that nothing was output.
    std::vector<VornSimDacEntry> Log(int ld) {
        std::vector<VornSimDacEntry> log(16);
        log.resize(std::size_t(VornSimGetDacLog(kName, ld, log.data(), 16)));
        return log;
    }
    // The base fixture is already constructed when this initialiser runs, so NewBuffers can be
    // called here. The base owns the list, which therefore outlasts the boards it closes in its
    // destructor.
    BufferList& buffers_ = NewBuffers(2, 32);
};

// Units 1 are volts and units 2 raw codes. Out-of-range values are refused here, not saturated as
// in a buffer conversion: bipolar 10.02 volts would need a code above 32767. The limit applies
// before any fraction is cut, so a raw 32767.5 is refused although 32767 is allowed.
TEST_F(DacValueTest, VoltsAndRawCodes) {
    struct Case {
        int dataOffset;
        double value;
        int units, result, code;
    };
    // clang-format off
    const Case cases[] = {
        {1800, 10.0, 1, 1, 32722},        {1800, -10.0, 1, 1, -32722},
        {1800, 10.02, 1, QBXE_DA_RANGE, 0}, {1800, -10.02, 1, QBXE_DA_RANGE, 0},
        {1800, 40000.0, 2, QBXE_DA_RANGE, 0}, {1800, -32768.0, 2, 1, -32768},
        {1800, 32767.0, 2, 1, 32767},     {1800, 32767.5, 2, QBXE_DA_RANGE, 0},     {1800, kNaN, 1, QBXE_DA_RANGE, 0},
        {1800, kNaN, 2, QBXE_DA_RANGE, 0}, {1800, kInf, 2, QBXE_DA_RANGE, 0},
        {1801, 10.0, 1, 1, 65444},        {1801, 0.0, 1, 1, 0},
        {1801, -0.1, 1, QBXE_DA_RANGE, 0}, {1801, 65535.0, 2, 1, 65535},
        {1801, -1.0, 2, QBXE_DA_RANGE, 0}, {1801, 65536.0, 2, QBXE_DA_RANGE, 0},
    };
    // clang-format on
    for (int ld : {16, 17}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "ld " << ld << " offset " << c.dataOffset << " "
                                            << c.value << " units " << c.units);
            // A new board for every case, so neither the data offset nor the log carries over from
            // the previous one.
            const int bh = InitOutput(7201, ld, c.dataOffset);
            EXPECT_EQ(_DRV_SetDaOutput(bh, ld, c.value, c.units), c.result);
            const std::vector<VornSimDacEntry> log = Log(ld);
            if (c.result == 1) {
                ASSERT_EQ(log.size(), 1u);
                EXPECT_EQ(log[0].code, c.code);
                // Zero marks a value that was set directly and did not come out of a buffer.
                EXPECT_EQ(log[0].fromBuffer, 0);
                DrvDacRecord r{};
                ASSERT_EQ(VornSimGetDacRecord(kName, ld, &r), 1);
                EXPECT_EQ(r.ldev, ld);
                EXPECT_EQ(r.outputCode, c.code);
            } else {
                EXPECT_TRUE(log.empty());
            }
            Close(bh);
        }
    }
}

TEST_F(DacValueTest, OnlyAnInitialisedOutputThatIsNotStarted) {
    const int b7200 = Open(7200);
    // The 7200 has no outputs, and that is reported although device 16 was never opened.
    EXPECT_EQ(_DRV_SetDaOutput(b7200, 16, 1.0, 1), QBXE_NO_OUTPUTS);
    // Neither call has an open board, so the pair shows the order of the checks: a device that is
    // no output is reported before the board is looked up.
    EXPECT_EQ(_DRV_SetDaOutput(250, 0, 1.0, 1), QBXE_DA_OUTPUT_DEVICE);
    EXPECT_EQ(_DRV_SetDaOutput(250, 16, 1.0, 1), QBXE_BOARD_NOT_OPEN);
    const int bh = OpenWith(7201, 16);
    EXPECT_EQ(_DRV_SetDaOutput(bh, 16, 1.0, 1), QBXE_NOT_READY);
    Close(bh);
    const int ready = InitOutput(7201, 16, 1801);
    EXPECT_EQ(_DRV_SetDaOutput(ready, 16, 1.0, 1), 1);
    ASSERT_EQ(_DRV_StartDevice(ready, 16), 1);
    EXPECT_EQ(_DRV_SetDaOutput(ready, 16, 1.0, 1), QBXE_NOT_READY);
    ASSERT_EQ(_DRV_StopDevice(ready, 16, 0, 0), 1);
    // Stopping does not bring back the initialised state, so a single value is still refused after
    // the stop.
    EXPECT_EQ(_DRV_SetDaOutput(ready, 16, 1.0, 1), QBXE_NOT_READY);
}

TEST_F(PointTest, DigitalPorts) {
    const int bh = Open(7201);
    // First and last port of each group, 32 to 35 for input and 64 to 67 for output.
    for (int port : {32, 35, 64, 67})
        EXPECT_EQ(_DRV_InitDevice(bh, port), 1) << port;
    EXPECT_EQ(_DRV_DigOutput(bh, 64, 0, 0xA5, 0xFF), 1);
    // Bits outside the mask keep their earlier value: 0xA5 with its low four bits cleared is 0xA0.
    EXPECT_EQ(_DRV_DigOutput(bh, 64, 0, 0x00, 0x0F), 1); // only the low nibble changes
    EXPECT_EQ(VornSimGetDigitalOutput(kName, 64), 0xA0);
    EXPECT_EQ(_DRV_DigInput(bh, 64, 0, 0xFF), 0xA0);
    EXPECT_EQ(_DRV_DigInput(bh, 32, 7, 0xF0), 0xA0) << "input 32 reads output 64 looped back";
    ASSERT_EQ(VornSimSetDigitalInput(kName, 33, 0x3C), 1);
    EXPECT_EQ(_DRV_DigInput(bh, 33, 0, 0x0F), 0x0C);
    // The test passes when every bit of the mask is set in the port. 0x3C contains 0x0C, but 0x0D
    // also needs bit 0, which is clear; an empty mask asks for nothing and passes.
    EXPECT_EQ(_DRV_DigBitsTest(bh, 33, 0, 0x0C), 1);
    EXPECT_EQ(_DRV_DigBitsTest(bh, 33, 0, 0x0D), 0);
    EXPECT_EQ(_DRV_DigBitsTest(bh, 33, 0, 0), 1);
    // An input port cannot be written, though output port 64 could be read above. 68 and 36 lie
    // one past their groups.
    EXPECT_EQ(_DRV_DigOutput(bh, 32, 0, 1, 1), QBXE_DIG_OUTPUT_PORT);
    EXPECT_EQ(_DRV_DigOutput(bh, 68, 0, 1, 1), QBXE_DIG_OUTPUT_PORT);
    EXPECT_EQ(_DRV_DigInput(bh, 36, 0, 1), QBXE_DIG_INPUT_PORT);
    EXPECT_EQ(_DRV_DigBitsTest(bh, 96, 0, 1), QBXE_DIG_INPUT_PORT);
    VornSimFailRequest(kName, DrvIoDioRead, 31, 1);
    EXPECT_EQ(_DRV_DigInput(bh, 33, 0, 0xFF), QBXE_REQUEST_FAILED);
    VornSimFailRequest(kName, DrvIoDioInitPort, 31, 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 32), QBXE_REQUEST_FAILED);
}

TEST_F(PointTest, CounterInitialisationConflicts) {
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), 1);
    // Device 98 is free of conflicts at this point, so its missing open is what gets reported.
    EXPECT_EQ(_DRV_InitDevice(bh, 98), QBXE_NOT_READY) << "never opened, no conflict";
    // Each setting claims one counter: source 1220 on device 0 takes 96, source 1221 on device 16
    // takes 97, the trigger output takes 98 and the clock output 99.
    ASSERT_EQ(_DRV_SetClkSource(bh, 0, 1220, 0.0, 1), 1);
    ASSERT_EQ(_DRV_SetClkSource(bh, 16, 1221, 0.0, 1), 1);
    ASSERT_EQ(_DRV_SetTriggerOutput(bh, 0, 1), 1);
    ASSERT_EQ(_DRV_SetClkOutput(bh, 0, 1), 1);
    // The conflicts are checked before the counter's own record is reached.
    EXPECT_EQ(_DRV_InitDevice(bh, 96), QBXE_CTR96_CLOCK);
    EXPECT_EQ(_DRV_InitDevice(bh, 99), QBXE_CTR99_CLOCK_OUTPUT);
    for (int ld : {96, 97, 98, 99})
        ASSERT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    // The same errors as before the counters were opened: opening one does not release it from the
    // analog side.
    EXPECT_EQ(_DRV_InitDevice(bh, 96), QBXE_CTR96_CLOCK);
    EXPECT_EQ(_DRV_InitDevice(bh, 97), QBXE_CTR97_CLOCK);
    EXPECT_EQ(_DRV_InitDevice(bh, 98), QBXE_CTR98_TRIGGER_OUTPUT);
    EXPECT_EQ(_DRV_InitDevice(bh, 99), QBXE_CTR99_CLOCK_OUTPUT);
    // The same conflicts seen from the analog side.
    BufferList& buffers = NewBuffers(2, 32);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, buffers.head()), 1);
    // Device 0 has three conflicts at once and reports one at a time, so each is removed to reveal
    // the next: counter 96, then 98, then 99.
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_CTR96_CLOCK);
    ASSERT_EQ(_DRV_SetClkSource(bh, 0, 1210, 1000.0, 1), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_CTR98_TRIGGER_OUTPUT);
    ASSERT_EQ(_DRV_SetTriggerOutput(bh, 0, 0), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_CTR99_CLOCK_OUTPUT);
    ASSERT_EQ(_DRV_SetBuffers(bh, 16, buffers.head()), 1);
    // Device 16 still uses source 1221; the changes made to device 0 do not affect it.
    EXPECT_EQ(_DRV_InitDevice(bh, 16), QBXE_CTR97_CLOCK);
    EXPECT_EQ(_DRV_InitDevice(bh, 97 + 100), QBXE_INIT_DEVICE);
}

} // namespace
