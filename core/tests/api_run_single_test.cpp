// Single-point I/O through the TX_ calls: the order of the checks (device, running, initialised,
// kind, driver function), what reaches the driver, and the counter output's units and limits.
// Also the empty slots of the start, stop, status, buffer and data calls.
#include <cmath>
#include <functional>

#include "run_fixture.h"

namespace {

using rt::IniDoc;
using rt::Lines;

// CTR0 with the rate limits 1..1000 Hz, CTR1 (logical device 97) without limits.
IniDoc SingleCaps(const char* driver = "libfakedrv_full.so") {
    IniDoc caps = tt::TestCaps();
    caps.Set("Driver", "DevDrvName", driver);
    caps.Set("CTR0", "MinRateHz", "1");
    caps.Set("CTR0", "MaxRateHz", "1000");
    // The entry holds the subsection's name, then its logical device number. That 97 is what the
    // driver later receives as its second argument, as in "_DRV_CounterOut 3 97 -1 2".
    caps.Set("Board", "CtrSubSectionSupported1", "CTR1, 97, fixed");
    caps.Set("CTR1", "DataTransferMethodSel0", "SINGLE_POINT, 1, software");
    caps.Set("CTR1", "CycleModeSel0", "SINGLE_CYCLE, 1, software");
    return caps;
}

// One table row for a call whose handle is the only open argument. The lambda fixes the other
// arguments, so the text that reaches the driver can be written out in advance and compared whole.
struct Call {
    const char* name;
    std::function<int(int)> call;
    // Must not be empty: DriverWithoutTheFunctions takes kinds[0] to choose the device it calls
    // on.
    std::vector<const char*> kinds; // devices of a kind the call serves
    // A "{}" stands for the device number where the call serves more than one kind; Expected()
    // fills it in.
    const char* line;               // what the driver receives (board 3, then the device)
    // The code the call returns when the loaded driver library has no such function.
    int unbound;
};

// The driver's arguments are logged in decimal, so 0xF0 appears as 240 and 0x55 as 85.
// TX_CounterOut is not in this table because it checks the kind before the state, which would
// break the order tested with these rows; it has a test of its own.
const Call kCalls[] = {
    {"TX_SetDaOutput",
     [](int h) { return TX_SetDaOutput(h, 2.5, 7); },
     {"DAC0"},
     "_DRV_SetDaOutput 3 16 2.5 7",
     TXE_NO_DRV_SET_DA_OUTPUT},
    {"TX_DigInput",
     [](int h) { return TX_DigInput(h, 4, 0xF0); },
     {"DIN0", "DOT0"},
     "_DRV_DigInput 3 {} 4 240",
     TXE_NO_DRV_DIG_INPUT},
    {"TX_DigBitsTest",
     [](int h) { return TX_DigBitsTest(h, 5, 0x3); },
     {"DIN0", "DOT0"},
     "_DRV_DigBitsTest 3 {} 5 3",
     TXE_NO_DRV_DIG_BITS_TEST},
    {"TX_DigOutput",
     [](int h) { return TX_DigOutput(h, 1, 0x55, 0xFF); },
     {"DOT0"},
     "_DRV_DigOutput 3 64 1 85 255",
     TXE_NO_DRV_DIG_OUTPUT},
    {"TX_CounterIn",
     [](int h) { return TX_CounterIn(h); },
     {"CTR0"},
     "_DRV_CounterIn 3 96",
     TXE_NO_DRV_COUNTER_IN},
};

// The order matters twice. AllocAll() fills handles_ in this order, so handles_[1] is DAC0 and
// handles_[4] is CTR0, and the traces index this array with the handle itself, which relies on
// handles being dealt out from 0 upwards after a load.
const char* const kDevices[] = {"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"};
// Gives 0 for every other name. That is right for ADC0, but DAC0 (16) and CTR0 (96) have to be
// handled by the caller.
int NumberOf(const std::string& name) {
    return name == "DIN0" ? 32 : name == "DOT0" ? 64 : 0;
}

bool Serves(const Call& c, const std::string& device) {
    for (const char* k : c.kinds)
        if (device == k) return true;
    return false;
}

// For TX_DigInput on DOT0, "_DRV_DigInput 3 {} 4 240" becomes "_DRV_DigInput 3 64 4 240". A line
// without the placeholder comes back as it stands.
std::string Expected(const Call& c, const std::string& device) {
    std::string line = c.line;
    if (auto at = line.find("{}"); at != std::string::npos)
        line.replace(at, 2, std::to_string(NumberOf(device)));
    return line;
}

class SinglePoint : public rt::RunTest {
  protected:
    void AllocAll() {
        for (const char* d : kDevices)
            handles_.push_back(Alloc(d));
    }
    // Covers only the handles in handles_; a device allocated separately, such as CTR1, has to be
    // initialised by its test. The assertion ends this function at the first failure, not the
    // calling test.
    void InitAll() {
        for (int h : handles_)
            ASSERT_GE(TX_InitDevice(h), 0);
    }
    std::vector<int> handles_;
};

TEST_F(SinglePoint, ChecksComeInOrder) {
    Load(SingleCaps());
    AllocAll();
    for (const Call& c : kCalls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(-1), TXE_BAD_HANDLE);
        EXPECT_EQ(c.call(1024), TXE_BAD_HANDLE);
        // Not initialised comes before the kind.
        for (int h : handles_)
            EXPECT_EQ(c.call(h), TXE_NOT_INITIALISED) << kDevices[h];
    }
    InitAll();
    {
        // Makes the fake driver report a running device until the block ends. Calls on a kind they
        // do not serve must also give TXE_RUNNING here, which shows that the running check comes
        // before the kind check.
        vt::ScopedEnv running("VORN_FAKEDRV__DRV_GetDevStatus", "1");
        for (const Call& c : kCalls)
            for (int h : handles_)
                EXPECT_EQ(c.call(h), TXE_RUNNING) << c.name << " " << kDevices[h];
    }
    for (const Call& c : kCalls) {
        for (int h : handles_) {
            SCOPED_TRACE(std::string(c.name) + " " + kDevices[h]);
            // Collects the driver calls made inside the lambda. Without a forced answer the fake
            // driver's result makes every served call return 1.
            Lines calls = CallsOf(
                [&] { EXPECT_EQ(c.call(h), Serves(c, kDevices[h]) ? 1 : TXE_NOT_OFFERED); });
            std::string status = "_DRV_GetDevStatus 3 " + std::to_string(NumberOf(kDevices[h]));
            if (std::string(kDevices[h]) == "DAC0") status = "_DRV_GetDevStatus 3 16";
            if (std::string(kDevices[h]) == "CTR0") status = "_DRV_GetDevStatus 3 96";
            // The status query is expected even for a kind that is refused, since the kind is
            // checked after it. A refused call therefore leaves exactly this one line, and a
            // served call adds its own line behind it.
            Lines expected = {status + " 1"};
            if (Serves(c, kDevices[h])) expected.push_back(Expected(c, kDevices[h]));
            EXPECT_EQ(calls, expected);
        }
    }
}

// What the driver answers comes back unchanged, except that an analog output value or a
// counter output written reads as 1.
TEST_F(SinglePoint, DriverResults) {
    Load(SingleCaps());
    AllocAll();
    InitAll();
    const int dac = handles_[1], din = handles_[2], dot = handles_[3], ctr = handles_[4];
    // TX_SetDaOutput turns the answers 5 and 0 both into 1, so only a negative answer gets through
    // as it is. For TX_DigBitsTest a 0 is a result in its own right and must stay 0.
    struct Case {
        const char* env;
        const char* value;
        std::function<int()> call;
        int result;
    } cases[] = {
        {"VORN_FAKEDRV__DRV_SetDaOutput", "5", [&] { return TX_SetDaOutput(dac, 1.0, 1); }, 1},
        {"VORN_FAKEDRV__DRV_SetDaOutput", "0", [&] { return TX_SetDaOutput(dac, 1.0, 1); }, 1},
        {"VORN_FAKEDRV__DRV_SetDaOutput", "-401003", [&] { return TX_SetDaOutput(dac, 1.0, 1); },
         -401003},
        {"VORN_FAKEDRV__DRV_DigInput", "173", [&] { return TX_DigInput(din, 0, 0xFF); }, 173},
        {"VORN_FAKEDRV__DRV_DigBitsTest", "0", [&] { return TX_DigBitsTest(dot, 0, 1); }, 0},
        {"VORN_FAKEDRV__DRV_DigOutput", "-405035", [&] { return TX_DigOutput(dot, 0, 1, 1); },
         -405035},
        {"VORN_FAKEDRV__DRV_CounterIn", "123456", [&] { return TX_CounterIn(ctr); }, 123456},
        {"VORN_FAKEDRV__DRV_CounterOut", "9", [&] { return TX_CounterOut(ctr, 10, 1); }, 1},
        {"VORN_FAKEDRV__DRV_CounterOut", "-401003", [&] { return TX_CounterOut(ctr, 10, 1); },
         -401003},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so a forced answer cannot reach the next row, which may
        // use the same function.
        vt::ScopedEnv result(c.env, c.value);
        EXPECT_EQ(c.call(), c.result) << c.env << " " << c.value;
    }
}

TEST_F(SinglePoint, CounterOutUnitsAndLimits) {
    Load(SingleCaps());
    AllocAll();
    const int adc = handles_[0], ctr = handles_[4];
    const int ctr1 = Alloc("CTR1");
    // Units 4 are refused here although the rate setters accept them; a counter output takes only
    // 1 and 2 in this test.
    EXPECT_EQ(TX_CounterOut(-1, 10, 4), TXE_NOT_OFFERED); // units before the handle
    EXPECT_EQ(TX_CounterOut(-1, 10, 3), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_CounterOut(-1, 10, 1), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_CounterOut(adc, 10, 1), TXE_NOT_OFFERED); // kind before the state
    EXPECT_EQ(TX_CounterOut(ctr, 10, 1), TXE_NOT_INITIALISED);
    InitAll();
    ASSERT_EQ(TX_InitDevice(ctr1), 1);
    {
        vt::ScopedEnv running("VORN_FAKEDRV__DRV_GetDevStatus", "1");
        EXPECT_EQ(TX_CounterOut(ctr, 10, 1), TXE_RUNNING);
    }
    // Both limits are inclusive: 1 and 1000 pass, 0.999 and 1000.5 do not. NaN has to come out as
    // below, and a plain "value < min" is false for NaN, so the lower check must be written to
    // fail on it. For CTR1 both limits count as -1, hence 5 is above and -2 is below.
    struct Case {
        int handle;
        double value;
        int units;
        int result;
    } cases[] = {
        {ctr, 1, 1, 1},
        {ctr, 1000, 1, 1},
        {ctr, 0.999, 1, TXE_COUNTER_OUT_BELOW},
        {ctr, 1000.5, 1, TXE_COUNTER_OUT_ABOVE},
        {ctr, std::nan(""), 1, TXE_COUNTER_OUT_BELOW},
        {ctr, 5000, 2, TXE_COUNTER_OUT_ABOVE}, // tics against the hertz limits
        {ctr, 500, 2, 1},
        {ctr1, 5, 1, TXE_COUNTER_OUT_ABOVE}, // no limits: only -1 passes
        {ctr1, -2, 2, TXE_COUNTER_OUT_BELOW},
        {ctr1, -1, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TX_CounterOut(c.handle, c.value, c.units), c.result) << c.value << " " << c.units;
    // Exactly the four accepted rows appear, in table order, so a refused value must never reach
    // the driver.
    EXPECT_EQ(log().Matching("_DRV_CounterOut"),
              (Lines{"_DRV_CounterOut 3 96 1 1", "_DRV_CounterOut 3 96 1000 1",
                     "_DRV_CounterOut 3 96 500 2", "_DRV_CounterOut 3 97 -1 2"}));
}

// A driver without the functions: each call gives its own code, after the checks of state and
// kind; calls that return a header give null; the buffers are still re-armed here.
TEST_F(SinglePoint, DriverWithoutTheFunctions) {
    // The two buffers on ADC0 give TX_GetBuffPtr a header to return further down.
    Load(SingleCaps("libfakedrv_noio.so"),
         rt::BoardIni({{"ADC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}}}}));
    AllocAll();
    InitAll();
    const int adc = handles_[0], dac = handles_[1], din = handles_[2], ctr = handles_[4];
    for (const Call& c : kCalls) {
        int h = c.kinds[0] == std::string("DAC0")   ? dac
                : c.kinds[0] == std::string("CTR0") ? ctr
                : c.kinds[0] == std::string("DOT0") ? handles_[3]
                                                    : din;
        // This library has no status function either, yet each call reports its own missing
        // function. The running check must therefore let a missing status function pass instead of
        // returning its code.
        EXPECT_EQ(c.call(h), c.unbound) << c.name;
    }
    EXPECT_EQ(TX_DigOutput(din, 0, 1, 1), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_CounterOut(ctr, 10, 1), TXE_NO_DRV_COUNTER_OUT);
    EXPECT_EQ(TX_CounterOut(ctr, 0, 1), TXE_COUNTER_OUT_BELOW); // the limits come first
    EXPECT_EQ(TX_GetDeviceStatus(adc), TXE_NO_DRV_GET_DEV_STATUS);
    EXPECT_EQ(TX_StartDevice(adc), TXE_NO_DRV_START_DEVICE);
    EXPECT_EQ(TX_StopDevice(adc), TXE_NO_DRV_STOP_DEVICE);
    EXPECT_EQ(TX_GetBoardError(adc), TXE_NO_DRV_GET_BOARD_ERROR);
    BufferHeader* h = TX_GetBuffPtr(adc, 0);
    ASSERT_NE(h, nullptr);
    // Marks the buffer by hand as done. TX_GetDoneBuffPtr still returns null, while
    // TX_ClearBufferDoneFlag resets doneFlag to 0 and statusFlags from 8 to 1 without the driver.
    h->doneFlag = 1;
    h->statusFlags = 8;
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc, 0), 1);
    EXPECT_EQ(h->doneFlag, 0);
    EXPECT_EQ(h->statusFlags, 1);
    float volts[4];
    EXPECT_EQ(TX_DemuxData(adc, h, volts, 4), TXE_NO_DRV_DEMUX_DATA);
    EXPECT_EQ(TX_DemuxDataSet(adc, 0, volts, 0, 4), TXE_NO_DRV_DEMUX_DATA_SET);
    // Without _DRV_SetErrOnTriggerOverrun the flag is not sent, and nothing fails.
    EXPECT_TRUE(log().Matching("_DRV_SetErrOnTriggerOverrun").empty());
}

} // namespace
