// Samples in and out of buffers through the TX_ calls: the bounds of the copies, the widths of
// the samples, the conversions the driver makes and the order in which their arguments are
// checked; the packed-data setting and the driver's last error.
#include <climits>
#include <vector>

#include "run_fixture.h"

namespace {

using rt::IniDoc;
using rt::Lines;

// Copy destinations are filled with this value first, so a slot that still holds it was not
// written. The samples the tests expect to be copied, 1000 to 1499 and 200 to 231, never equal it.
constexpr uint16_t kUntouched = 0xBEEF;

// Load reads the settings but initialises nothing, so a test can take a handle with Alloc and
// check the uninitialised state before it calls TX_InitDevice, or use Ready to get a device with
// its buffers made.
class Data : public rt::RunTest {
  protected:
    // An analog input of 2 buffers of 500 two-byte samples (1000 bytes), and an analog output
    // and a digital output port of one-byte samples with buffers.
    void SetUp() override {
        IniDoc caps = rt::BufferedDacCaps();
        caps.Set("DAC0", "PackedDataSupport", "YES");
        caps.Set("DOT0", "BufferNotificationMethodSel0", "POST_MESSAGE, 2, software");
        // The first entry names std::pair so that the type of the list can be deduced; the others
        // are bare braces. The 2 buffers of 32 samples set for DOT0 below lie inside these limits.
        for (auto [k, v] : {std::pair{"BufferSupport", "YES"},
                            {"BytesPerSample", "1"},
                            {"MinBuffers", "2"},
                            {"MaxBuffers", "4"},
                            {"MinBufferSize", "16"},
                            {"MaxBufferSize", "64"}})
            caps.Set("DOT0", k, v);
        Load(caps,
             rt::BoardIni(
                 {{"ADC0", {{"NumOfBuffers", "2"}, {"BufferSize", "500"}}},
                  {"DAC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}, {"PackedData", "NO"}}},
                  {"DOT0", {{"NumOfBuffers", "2"}, {"BufferSize", "32"}}}}));
    }
};

TEST_F(Data, CopyBufferBounds) {
    int adc = Alloc("ADC0");
    std::vector<uint16_t> out(600, kUntouched);
    EXPECT_EQ(TX_CopyBuffer(adc, 0, out.data(), 0, 1), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    // The test fills the buffer itself in place of the driver. Sample i holds 1000 + i, so a
    // copied value tells which sample it came from.
    auto* words = static_cast<uint16_t*>(TX_GetBuffPtr(adc, 1)->data);
    for (int i = 0; i < 500; ++i)
        words[i] = uint16_t(1000 + i);
    // The start is checked before the count: 500 is already past the last sample, 499, and INT_MAX
    // for both gives the start's code. From sample 400, 100 samples end exactly at 500 and fit,
    // while 101 do not. A count of zero or less succeeds and copies nothing.
    struct Case {
        int number, first, count;
        uint16_t* dest;
        int result;
    } cases[] = {
        {1, 0, 500, out.data(), 1},
        {1, 500, 1, out.data(), TXE_FIRST_SAMPLE_RANGE},
        {1, 400, 101, out.data(), TXE_SAMPLE_COUNT_RANGE},
        {1, 400, 100, out.data(), 1},
        {1, -1, 1, out.data(), TXE_FIRST_SAMPLE_RANGE},
        {1, 1, INT_MAX, out.data(), TXE_SAMPLE_COUNT_RANGE}, // first + count in 64 bits
        {1, INT_MAX, INT_MAX, out.data(), TXE_FIRST_SAMPLE_RANGE},
        {1, 10, 0, out.data(), 1},
        {1, 10, -5, out.data(), 1},
        {2, 0, 1, out.data(), TXE_BUFFER_NUMBER_RANGE},
        {-1, 0, 1, out.data(), TXE_BUFFER_NUMBER_RANGE},
        {1, 0, 1, nullptr, TXE_NULL_ARRAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + std::to_string(c.first) + " " +
                     std::to_string(c.count));
        // Refilled for each case, or samples left by an earlier copy could pass for new ones.
        std::fill(out.begin(), out.end(), kUntouched);
        EXPECT_EQ(TX_CopyBuffer(adc, c.number, c.dest, c.first, c.count), c.result);
        // For first 400 and count 100, out[0] must be 1400 and out[99] 1499, with out[100] to
        // out[599] untouched. The array is 100 samples longer than the buffer, so a copy that runs
        // on shows up.
        const int written = c.result == 1 && c.count > 0 ? c.count : 0;
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(out[i], i < written ? uint16_t(1000 + c.first + i) : kUntouched) << i;
    }
    EXPECT_EQ(TX_CopyBuffer(1023, 0, out.data(), 0, 1), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_CopyBuffer(Ready("DAC0"), 0, nullptr, 0, 1), TXE_NULL_ARRAY);
}

TEST_F(Data, OneByteSamplesAndWritingBuffers) {
    int dot = Ready("DOT0");
    auto* bytes = static_cast<unsigned char*>(TX_GetBuffPtr(dot, 0)->data);
    for (int i = 0; i < 32; ++i)
        bytes[i] = static_cast<unsigned char>(200 + i);
    std::vector<uint16_t> out(8, kUntouched);
    // Each byte is widened to its own 16-bit slot: samples 10 to 14 give 210 to 214, and the three
    // slots behind them stay untouched.
    EXPECT_EQ(TX_CopyBuffer(dot, 0, out.data(), 10, 5), 1);
    EXPECT_EQ(out,
              (std::vector<uint16_t>{210, 211, 212, 213, 214, kUntouched, kUntouched, kUntouched}));
    const uint16_t in[3] = {0x1234, 0x00FF, 0xAB01};
    // 30 + 3 is 33, one more than the 32 samples; starting at 29 the same three end exactly at the
    // buffer's end.
    EXPECT_EQ(TX_SetBuffer(dot, 0, in, 30, 3), TXE_SAMPLE_COUNT_RANGE);
    EXPECT_EQ(TX_SetBuffer(dot, 0, in, 29, 3), 1);
    // The sample before the range keeps its 200 + 28. The written ones keep just their low byte,
    // so 0x1234 is stored as 0x34.
    EXPECT_EQ(bytes[28], 228);
    EXPECT_EQ(bytes[29], 0x34);
    EXPECT_EQ(bytes[30], 0xFF);
    EXPECT_EQ(bytes[31], 0x01);

    int dac = Ready("DAC0");
    // On DAC0 the same values come back whole, high bytes included, so the narrowing above depends
    // on the device's sample width.
    EXPECT_EQ(TX_SetBuffer(dac, 1, in, 0, 3), 1);
    std::vector<uint16_t> back(3);
    EXPECT_EQ(TX_CopyBuffer(dac, 1, back.data(), 0, 3), 1);
    EXPECT_EQ(back, (std::vector<uint16_t>{0x1234, 0x00FF, 0xAB01}));
}

// Writing an output's buffer marks its samples as packed, even when the range is refused; the
// next initialisation sends it.
TEST_F(Data, SetBufferMarksAnOutputPacked) {
    int dac = Ready("DAC0");
    EXPECT_EQ(log().Matching("_DRV_SetPackedData"), (Lines{"_DRV_SetPackedData 3 16 0"}));
    const uint16_t in[1] = {1};
    // Buffer 0 exists and only the start is out of range, 256 being one past the last sample, so
    // the setting still changes from the 0 sent before to 1.
    EXPECT_EQ(TX_SetBuffer(dac, 0, in, 256, 1), TXE_FIRST_SAMPLE_RANGE);
    ASSERT_EQ(CallsOf([&] { EXPECT_EQ(TX_InitDevice(dac), 1); }).empty(), false);
    EXPECT_EQ(log().Matching("_DRV_SetPackedData"), (Lines{"_DRV_SetPackedData 3 16 1"}));
    // A check before the buffer is found leaves the setting alone.
    EXPECT_EQ(TX_SetPackedData(dac, 0), 1);
    EXPECT_EQ(TX_SetBuffer(dac, 5, in, 0, 1), TXE_BUFFER_NUMBER_RANGE);
    // Without this the line sent by the earlier initialisation would still be in the log and the
    // comparison below would fail.
    log().Clear();
    ASSERT_EQ(TX_InitDevice(dac), 1);
    EXPECT_EQ(log().Matching("_DRV_SetPackedData"), (Lines{"_DRV_SetPackedData 3 16 0"}));
}

// The arguments are checked before the handle, in this order.
TEST_F(Data, DemuxDataChecksItsArgumentsFirst) {
    // This header belongs to no device's list, yet the call further down accepts it and hands it
    // to the driver.
    BufferHeader header{};
    float volts[4];
    struct Case {
        int handle;
        BufferHeader* header;
        float* volts;
        int count;
        int result;
    } cases[] = {
        {-1, nullptr, nullptr, 0, TXE_NULL_HEADER},
        {-1, &header, nullptr, 0, TXE_NULL_ARRAY},
        {-1, &header, volts, 0, TXE_BAD_SAMPLE_COUNT},
        {-1, &header, volts, -3, TXE_BAD_SAMPLE_COUNT},
        {-1, &header, volts, 4, TXE_BAD_HANDLE},
    };
    // The handle is bad in every row, so a row that gives another code shows a check made before
    // the handle's.
    for (const Case& c : cases)
        EXPECT_EQ(TX_DemuxData(c.handle, c.header, c.volts, c.count), c.result) << c.result;
    int adc = Alloc("ADC0");
    int dac = Alloc("DAC0");
    EXPECT_EQ(TX_DemuxData(dac, &header, volts, 4), TXE_NOT_OFFERED); // before the state
    EXPECT_EQ(TX_DemuxData(adc, &header, volts, 4), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_DemuxData(adc, &header, volts, 4), 1); }),
              (Lines{"_DRV_DemuxData 3 0 ptr ptr 0x4"}));
    // While this is in scope the fake driver answers with this code, which must reach the caller
    // unchanged.
    vt::ScopedEnv driver("VORN_FAKEDRV__DRV_DemuxData", "-405046");
    EXPECT_EQ(TX_DemuxData(adc, &header, volts, 4), -405046);
}

TEST_F(Data, DemuxDataSet) {
    float values[8];
    int adc = Alloc("ADC0");
    EXPECT_EQ(TX_DemuxDataSet(-1, 0, values, 0, 1), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_DemuxDataSet(adc, 0, values, 0, 1), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    int dac = Alloc("DAC0");
    struct Case {
        int number;
        float* values;
        int first, count;
        int result;
    } cases[] = {
        {0, nullptr, 0, 1, TXE_NULL_ARRAY},
        {2, values, 0, 1, TXE_BUFFER_NUMBER_RANGE},
        {-3, values, 0, 1, TXE_NO_SUCH_BUFFER}, // a negative number finds no buffer
        {1, values, -1, 1, TXE_FIRST_SAMPLE_RANGE},
        {1, values, 0, -1, TXE_BAD_SAMPLE_COUNT},
        {1, values, 4, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(TX_DemuxDataSet(adc, c.number, c.values, c.first, c.count), c.result);
    }
    // Only the last row may reach the driver: the log holds a single call, with first sample 4 and
    // count 8, written in hex.
    EXPECT_EQ(log().Matching("_DRV_DemuxDataSet"), (Lines{"_DRV_DemuxDataSet 3 0 ptr ptr 4 0x8"}));
    // Every kind is forwarded; one without buffers has no list.
    ASSERT_EQ(TX_InitDevice(dac), 1);
    // TX_DemuxData refuses this same output device with TXE_NOT_OFFERED; the set call does not.
    EXPECT_EQ(TX_DemuxDataSet(dac, 0, values, 0, 1), 1);
    int din = Ready("DIN0");
    EXPECT_EQ(TX_DemuxDataSet(din, 0, values, 0, 1), TXE_NO_BUFFERS);
}

TEST_F(Data, PackedDataSetting) {
    int adc = Alloc("ADC0");
    int din = Alloc("DIN0");
    int ctr = Alloc("CTR0");
    // A positive flag is sent as 1, and zero or a negative one as 0. The driver hears of it at the
    // next initialisation, so each round initialises again.
    for (auto [flag, sent] : {std::pair{5, "1"}, {0, "0"}, {-2, "0"}, {1, "1"}}) {
        EXPECT_EQ(TX_SetPackedData(adc, flag), 1);
        // The analog input accepts the setting but does not offer reading it back.
        EXPECT_EQ(TX_GetPackedData(adc), TXE_NOT_OFFERED);
        log().Clear();
        ASSERT_EQ(TX_InitDevice(adc), 1);
        EXPECT_EQ(log().Matching("_DRV_SetPackedData"),
                  (Lines{std::string("_DRV_SetPackedData 3 0 ") + sent}));
    }
    EXPECT_EQ(TX_SetPackedData(din, 1), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetPackedData(ctr, 1), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetPackedData(ctr), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetPackedData(1000, 1), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_GetPackedData(1000), TXE_BAD_HANDLE);
}

TEST_F(Data, BoardError) {
    int adc = Alloc("ADC0");
    EXPECT_EQ(TX_GetBoardError(adc), 0); // the driver is not loaded yet
    EXPECT_TRUE(log().Lines().empty());
    ASSERT_EQ(TX_InitDevice(adc), 1);
    vt::ScopedEnv error("VORN_FAKEDRV__DRV_GetBoardError", "-401011");
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_GetBoardError(adc), -401011); }),
              (Lines{"_DRV_GetBoardError 3 0"}));
    // The driver's error is still set here, so this code shows that a bad handle is answered
    // without it.
    EXPECT_EQ(TX_GetBoardError(-1), TXE_BAD_HANDLE);
}

} // namespace
