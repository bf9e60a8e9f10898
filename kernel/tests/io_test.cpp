// Digital ports, counters and single analog-output values.
#include "simtest.h"

namespace {

using simtest::Device;
using simtest::kName;

// Sends port, counter and single-value output requests through an open device and checks them from
// two sides: the answer to the request, and what the test interface reports about the board.
// Output ports 64 to 67 loop back to inputs 32 to 35, so a write shows up 32 ports lower unless a
// script covers that input. Steps within a test build on each other, since latches, scripts and
// logs persist between requests until they are replaced, cleared or reset.
class IoTest : public simtest::SimTest {
  protected:
    std::uint32_t ReadPort(Device& dev, int port, std::uint32_t* value) {
        // The data starts as all ones, so a read that fails to store its result cannot pass for a
        // port at 0.
        DrvDioRequest r{port, 9, 0xFFFFFFFFu, 0, 0xFFFF};
        std::uint32_t error = dev.Send(DrvIoDioRead, r);
        *value = r.data;
        return error;
    }
    std::uint32_t WritePort(Device& dev, int port, std::uint32_t data, std::uint32_t mask) {
        DrvDioRequest r{port, 0, data, 0, mask};
        return dev.Send(DrvIoDioWrite, r);
    }
};

// The rows run in order on one port, each starting from the latch of the row before: 0x00FF with
// 0xFF00 under mask 0x0F00 gives 0x0FFF, and zeros under 0x0003 then leave 0x0FFC.
struct WriteCase {
    std::uint32_t data;
    std::uint32_t mask;
    std::uint32_t latch; // after the write
};

// Only the bits of the mask change; ports are 16 bits wide.
const WriteCase kWrites[] = {
    {0x00FF, 0xFFFF, 0x00FF}, {0xFF00, 0x0F00, 0x0FFF}, {0x0000, 0x0003, 0x0FFC},
    {0xFFFF, 0x0000, 0x0FFC}, {0x12345, 0xFFFFFFFF, 0x2345},
};

TEST_F(IoTest, OutputPortsLatchUnderTheMaskAndLoopBackToInputs) {
    Device dev;
    for (int port : {32, 33, 34, 35, 64, 65, 66, 67})
        EXPECT_EQ(dev.SendInt(DrvIoDioInitPort, port), 0u) << port;
    // The neighbours just outside both port ranges, so that an off-by-one in a bound is noticed.
    for (int port : {0, 31, 36, 63, 68, 96})
        EXPECT_EQ(dev.SendInt(DrvIoDioInitPort, port), vp::kErrInvalidParameter) << port;

    for (const WriteCase& c : kWrites) {
        ASSERT_EQ(WritePort(dev, 65, c.data, c.mask), 0u);
        std::uint32_t value = 0;
        ASSERT_EQ(ReadPort(dev, 65, &value), 0u);
        EXPECT_EQ(value, c.latch) << std::hex << c.data << "/" << c.mask;
        ASSERT_EQ(ReadPort(dev, 33, &value), 0u);
        EXPECT_EQ(value, c.latch); // the loop-back of port 65
        EXPECT_EQ(VornSimGetDigitalOutput(kName, 65), int(c.latch));
    }
    // Starts at 1 so that the expected 0 must come from the read.
    std::uint32_t value = 1;
    ASSERT_EQ(ReadPort(dev, 32, &value), 0u);
    EXPECT_EQ(value, 0u); // port 64 was never written
    EXPECT_EQ(WritePort(dev, 33, 1, 1), vp::kErrInvalidParameter);
    EXPECT_EQ(ReadPort(dev, 40, &value), vp::kErrInvalidParameter);
}

TEST_F(IoTest, ScriptedInputsReplaceTheLoopBackUntilRestored) {
    Device dev;
    ASSERT_EQ(WritePort(dev, 67, 0x0A0A, 0xFFFF), 0u);
    ASSERT_EQ(VornSimSetDigitalInput(kName, 35, 0x1234), 1);
    std::uint32_t value = 0;
    ASSERT_EQ(ReadPort(dev, 35, &value), 0u);
    EXPECT_EQ(value, 0x1234u);
    // The script covers input 35 only; the latch of port 67 keeps what was written and reappears
    // once -1 ends the script.
    ASSERT_EQ(ReadPort(dev, 67, &value), 0u);
    EXPECT_EQ(value, 0x0A0Au);
    ASSERT_EQ(VornSimSetDigitalInput(kName, 35, -1), 1);
    ASSERT_EQ(ReadPort(dev, 35, &value), 0u);
    EXPECT_EQ(value, 0x0A0Au);
    // Scripts belong to inputs and latches to outputs, so each call refuses the other kind.
    EXPECT_EQ(VornSimSetDigitalInput(kName, 64, 1), -1);
    EXPECT_EQ(VornSimGetDigitalOutput(kName, 35), -1);
}

TEST_F(IoTest, CounterReadsFollowTheScriptAndLoadsReportAFrequency) {
    Device dev;
    const std::int32_t counts[] = {5, 7};
    ASSERT_EQ(VornSimSetCounterCounts(kName, 96, counts, 2), 1);
    DrvCounterRecord r{};
    r.ldev = 96;
    r.initialised = 1;
    ASSERT_EQ(dev.Send(DrvIoCtrConfigure, r), 0u);
    // One scripted count is used up per read; after 5 and 7 the counter reads 0.
    for (std::int32_t expected : {5, 7, 0, 0}) {
        r.count = -1;
        ASSERT_EQ(dev.Send(DrvIoCtrRead, r), 0u);
        EXPECT_EQ(r.count, expected);
    }
    DrvCounterRecord seen{};
    ASSERT_EQ(VornSimGetCounterRecord(kName, 96, &seen), 1);
    EXPECT_EQ(seen.initialised, 1);
    // Counter 97 exists but was never configured: 0, not the -1 of a wrong number.
    EXPECT_EQ(VornSimGetCounterRecord(kName, 97, &seen), 0);

    std::uint32_t word = 1;
    double hertz = -1;
    ASSERT_EQ(VornSimGetCounterLoad(kName, 98, &word, &hertz), 1);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(hertz, 0.0);
    // A 1000 Hz load: half period 500 µs, 65036 in the high 16 bits.
    DrvCounterRecord load{};
    load.ldev = 98;
    // The half period is 65536 - 65036 = 500 µs, so a full period takes 1000 µs.
    load.loadWord = 65036u << 16;
    ASSERT_EQ(dev.Send(DrvIoCtrLoad, load), 0u);
    ASSERT_EQ(VornSimGetCounterLoad(kName, 98, &word, &hertz), 1);
    EXPECT_EQ(word, 65036u << 16);
    EXPECT_DOUBLE_EQ(hertz, 1000.0);
    // 65536 - 65535 = 1 µs, a period of 2 µs.
    load.loadWord = 0xFFFFu << 16; // half period 1 µs
    ASSERT_EQ(dev.Send(DrvIoCtrLoad, load), 0u);
    ASSERT_EQ(VornSimGetCounterLoad(kName, 98, nullptr, &hertz), 1);
    EXPECT_DOUBLE_EQ(hertz, 500000.0);

    load.ldev = 95;
    EXPECT_EQ(dev.Send(DrvIoCtrLoad, load), vp::kErrInvalidParameter);
    EXPECT_EQ(dev.Send(DrvIoCtrRead, load), vp::kErrInvalidParameter);
    EXPECT_EQ(VornSimSetCounterCounts(kName, 100, counts, 2), -1);
}

TEST_F(IoTest, SingleOutputValuesAreLoggedWithTheirVolts) {
    Device dev;
    DrvDacRecord r{};
    r.ldev = 16;
    r.dataOffset = kDrvDataOffsetBipolar;
    for (std::int32_t code : {32722, -32768, 0}) {
        r.outputCode = code;
        ASSERT_EQ(dev.Send(DrvIoDacWriteValue0, r), 0u);
    }
    r.ldev = 17;
    r.dataOffset = kDrvDataOffsetUnipolar;
    r.outputCode = 65535;
    ASSERT_EQ(dev.Send(DrvIoDacWriteValue1, r), 0u);

    VornSimDacEntry log[4] = {};
    ASSERT_EQ(VornSimGetDacLog(kName, 16, log, 4), 3);
    EXPECT_EQ(log[0].code, 32722);
    // Bipolar codes are worth 10 V / 32722 each, which puts -32768 slightly beyond -10 V.
    EXPECT_NEAR(log[0].volts, 10.0, 0.001);
    EXPECT_EQ(log[0].fromBuffer, 0);
    EXPECT_EQ(log[1].code, -32768);
    EXPECT_DOUBLE_EQ(log[1].volts, -10.014057820426624);
    EXPECT_EQ(log[2].volts, 0.0);
    ASSERT_EQ(VornSimGetDacLog(kName, 17, log, 4), 1);
    // Unipolar steps are about half as large: 65535 * 10 / 65444 V.
    EXPECT_DOUBLE_EQ(log[0].volts, 10.013905018030682);

    DrvDacRecord seen{};
    ASSERT_EQ(VornSimGetDacRecord(kName, 17, &seen), 1);
    EXPECT_EQ(seen.outputCode, 65535);
    ASSERT_EQ(VornSimClearDacLog(kName, 16), 1);
    // A null array is fine with room for 0 entries.
    EXPECT_EQ(VornSimGetDacLog(kName, 16, nullptr, 0), 0);
    EXPECT_EQ(VornSimGetDacLog(kName, 18, nullptr, 0), -1);
}

TEST_F(IoTest, ResetForgetsLatchesScriptsAndCaptures) {
    Device dev;
    DrvDioRequest w{64, 0, 0xFF, 0, 0xFF};
    ASSERT_EQ(dev.Send(DrvIoDioWrite, w), 0u);
    DrvAdcRecord record = simtest::MakeAdcRecord({});
    ASSERT_EQ(dev.Send(DrvIoAdcConfigure, record), 0u);
    // Proves that a capture exists, so the 0 after the reset means it was forgotten.
    ASSERT_EQ(VornSimGetAdcRecord(kName, &record), 1);
    VornSimReset();
    EXPECT_EQ(VornSimGetDigitalOutput(kName, 64), 0);
    EXPECT_EQ(VornSimGetAdcRecord(kName, &record), 0);
    EXPECT_EQ(dev.SendInt(DrvIoAdcRearmBuffer, 1), 21u); // the device stays open, unconfigured
}

} // namespace
