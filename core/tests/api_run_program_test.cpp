// What TX_InitDevice sends to the board driver, call by call, for every kind of device: the
// golden traces recorded by the fake driver under several capabilities, and the samples'
// capabilities against the 48 functions that the 7200-series driver exports.
#include <cstdio>

#include "run_fixture.h"

namespace {

using rt::DeviceKeys;
using rt::IniDoc;
using rt::Lines;

// An analog input with a value of its own for nearly every setting.
const DeviceKeys kAdcKeys{"ADC0",
                          {{"NumOfBuffers", "4"},
                           {"BufferSize", "512"},
                           {"ChannelList0", "0(x1),1(x10),2(x1)"},
                           {"ExpansionPanel0", "TB16"},
                           {"ExpansionPanel1", "TB8"},
                           {"PanelFixedGainList0", "0(2),3(5)"},
                           {"TcList0", "2(TYPE_K)"},
                           {"DataTransferMethod", "DMA"},
                           {"CycleMode", "CONTINUOUS_CYCLE"},
                           {"BufferNotificationMethod", "POST_MESSAGE"},
                           {"DmaMode", "DEMAND"},
                           {"DmaChannel", "DMA6"},
                           {"InterruptMode", "LEVEL"},
                           {"InterruptLevel", "IRQ11"},
                           {"ClockMode", "BURST"},
                           {"ClockSource", "EXTERNAL"},
                           {"ClockSourceSignal", "FALLING"},
                           {"ClockingRateUnits", "HERTZ"},
                           {"ClockingRate", "1000"},
                           {"ClockOutput", "ENABLED"},
                           {"TrigMode", "START"},
                           {"TrigSource", "EXTERNAL_TTL"},
                           {"TrigSrcSignal", "FALLING_EDGE"},
                           {"TrigRateUnits", "HERTZ"},
                           {"TrigRate", "100"},
                           {"PostSampleCounts", "100"},
                           {"TrigOutput", "ENABLED"},
                           {"GateSource", "EXTERNAL"},
                           {"GateSrcLevel", "LOW"},
                           {"SignalPath", "FILTERED"},
                           {"DataCode", "TWOS"},
                           {"InputSpan", "SPAN10"},
                           {"DataRange", "RANGE_HIGH"},
                           {"BurstMode", "ON"},
                           {"BurstRateUnits", "HERTZ"},
                           {"BurstClkRate", "500"},
                           {"BurstLength", "8"},
                           {"FilterType", "BANDPASS"},
                           {"FilterFreq", "200"},
                           {"HandShake", "HS"},
                           {"PortResolution", "BITS16"},
                           {"PortMask", "15"},
                           {"PackedData", "YES"},
                           {"ErrOnTriggerOverrun", "NO"}}};

class ProgramTrace : public rt::RunTest {};

// Runs one initialisation with nearly every analog-input key set and compares the whole call list,
// so a missing, extra or moved call fails the test. Most keys carry a value of their own, which
// shows up in the trace: DMA6 ends as the 6 of _DRV_SetDma, IRQ11 as the 11 of _DRV_SetIrq. The
// input configuration 220 and the data offset 1800 have no key here and come out as defaults.
TEST_F(ProgramTrace, AnalogInputGetsEverySettingInOrder) {
    Load(tt::TestCaps(), rt::BoardIni({kAdcKeys}));
    int adc = Alloc("ADC0");
    // The window and message are given through a call before the initialisation, which only then
    // hands them on. The trace prints them in decimal: 0x1234 is 4660 and 0x465 is 1125.
    ASSERT_EQ(TX_SetBufferDoneHandlerMsg(adc, 0x1234, 0x465), 1);
    Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), 1); });
    // Lists go out flattened into pairs, followed by the count of numbers, not of pairs:
    // "0(2),3(5)" becomes [0,2,3,5] 4. The thermocouple list covers all sixteen channels, 32
    // numbers, though the key names only channel 2: that one carries 1 for TYPE_K and the others
    // carry 4. The buffers appear only as "ptr", so this trace does not check their count or size.
    EXPECT_EQ(calls,
              (Lines{
                  "load fakedrv_full",
                  "_DRV_DriverMain 0 102 0x1c210300 \\\\.\\vorndm32",
                  "_DRV_DriverMain 3 104 0x0 null",
                  "_DRV_SetErrOnTriggerOverrun 3 0 0",
                  "_DRV_SetDataTransferMethod 3 0 2",
                  "_DRV_SetCycleMode 3 0 2",
                  "_DRV_SetBufferNotifyMethod 3 0 2",
                  "_DRV_SetBufferMessageHandler 3 0 4660 1125",
                  "_DRV_SetBufferMessageHandlerParams 3 0 0 0",
                  "_DRV_SetBufferCallBackFunc 3 0 null",
                  "_DRV_SetBuffers 3 0 ptr",
                  "_DRV_SetDma 3 0 12 6",
                  "_DRV_SetIrq 3 0 22 11",
                  "_DRV_SetExpPanelList 3 0 [16,8] 2",
                  "_DRV_SetPanelGainList 3 0 [0,2,3,5] 4",
                  "_DRV_SetCjList 3 0 "
                  "[0,4,1,4,2,1,3,4,4,4,5,4,6,4,7,4,8,4,9,4,10,4,11,4,12,4,13,4,14,4,15,4] 32 1",
                  "_DRV_SetChanGainList 3 0 [0,1,1,10,2,1] 6 1 1",
                  "_DRV_SetBurstMode 3 0 61 8 500 1",
                  "_DRV_SetClkMode 3 0 42",
                  "_DRV_SetClkSource 3 0 1200 1000 1",
                  "_DRV_SetClkSrcSignal 3 0 52",
                  "_DRV_SetClkOutput 3 0 1",
                  "_DRV_SetTriggerSource 3 0 1510 100 1",
                  "_DRV_SetPostSampleCounts 3 0 100",
                  "_DRV_SetTriggerSrcSignal 3 0 1620",
                  "_DRV_SetTriggerMode 3 0 1410",
                  "_DRV_SetTriggerOutput 3 0 1",
                  "_DRV_SetGateSource 3 0 2110 0",
                  "_DRV_SetInputConfig 3 0 220",
                  "_DRV_SetSignalPath 3 0 32",
                  "_DRV_SetDataCode 3 0 82",
                  "_DRV_SetDataOffset 3 0 1800",
                  "_DRV_SetDataSpan 3 0 92",
                  "_DRV_SetDataRange 3 0 94",
                  "_DRV_SetPackedData 3 0 1",
                  "_DRV_SetFilterType 3 0 96 200",
                  "_DRV_SetHandShake 3 0 98",
                  "_DRV_SetPortResolution 3 0 16 15",
                  "_DRV_InitDevice 3 0",
              }));
}

// The head of every first initialisation: the driver's load and open, the device's open and
// the trigger-overrun flag.
Lines Head(int ld, int errOnTriggerOverrun = 1) {
    // The longest text, with eight hex digits, is 37 characters and its terminator, so 64 bytes
    // are enough for any device number.
    char open[64];
    // The open shows the device number in hexadecimal, while the setting calls show it in decimal:
    // for 16 the open has 0x10 and the flag's call has "3 16". The cast is there because %x takes
    // an unsigned value.
    std::snprintf(open, sizeof open, "_DRV_DriverMain 3 104 0x%x null", unsigned(ld));
    // The first two lines occur only when the driver is not yet loaded. A second device of the
    // same environment starts with its own open, so its expected list cannot be built with this
    // function.
    return {"load fakedrv_full", "_DRV_DriverMain 0 102 0x1c210300 \\\\.\\vorndm32", open,
            "_DRV_SetErrOnTriggerOverrun 3 " + std::to_string(ld) + " " +
                std::to_string(errOnTriggerOverrun)};
}

// Takes the first list by value, so the caller's constant parts stay unchanged and can be joined
// again in a later pass.
Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only its presence matters: the trace writes "fn" for a function and "null" for none, and the
// address is not compared.
void Callback(int, BufferHeader*, int, int) {}

// A device section of its own for the analog input, offering what the case adds.
IniDoc PlainAdcCaps() {
    // The whole section is removed first, so that no list or limit of the test board's ADC0 stays
    // behind and adds a call to the trace.
    IniDoc caps = tt::TestCaps();
    caps.RemoveSection("ADC0");
    tt::AddPlainDevice(caps, "ADC0");
    return caps;
}

// Offers the three notification methods 2, 3 and 4, so that a case can choose any of them by name.
// The limits of 2 to 8 buffers of 256 to 1024 must admit the counts and sizes in the cases' keys,
// which are 2 of 256 and 3 of 300; a value outside them would be refused.
IniDoc BufferedAdcCaps() {
    IniDoc caps = PlainAdcCaps();
    caps.Set("ADC0", "BufferNotificationMethodSel0", "POST_MESSAGE, 2, software");
    caps.Set("ADC0", "BufferNotificationMethodSel1", "CALLBACK, 3, software");
    caps.Set("ADC0", "BufferNotificationMethodSel2", "POST_MESSAGE_PARAMS, 4, software");
    caps.Set("ADC0", "BufferSupport", "YES");
    caps.Set("ADC0", "MinBuffers", "2");
    caps.Set("ADC0", "MaxBuffers", "8");
    caps.Set("ADC0", "MinBufferSize", "256");
    caps.Set("ADC0", "MaxBufferSize", "1024");
    return caps;
}

// Shows which calls depend on what the capabilities offer. The plain section gets only the
// transfer method, cycle mode, channel list and final initialisation; buffers add the notification
// calls and _DRV_SetBuffers; per-channel support adds the two list calls.
TEST_F(ProgramTrace, AnalogInputVariants) {
    IniDoc arbCaps = BufferedAdcCaps();
    // The order of the entries matters, as channels the ini does not name get the first one. With
    // 0(DIFFERENTIAL),1(SINGLE_ENDED) the list holds 200 for channel 0 and 220 for channels 1 to
    // 7; with 1(UNIPOLAR) the offsets are 1801 for channel 1 and 1800 for the rest. These lists
    // take the place of the single _DRV_SetInputConfig and _DRV_SetDataOffset calls.
    arbCaps.Set("ADC0", "InputConfigSel0", "SINGLE_ENDED, 220, software");
    arbCaps.Set("ADC0", "InputConfigSel1", "DIFFERENTIAL, 200, software");
    arbCaps.Set("ADC0", "ArbInputConfig", "YES");
    arbCaps.Set("ADC0", "DataOffsetSel0", "BIPOLAR, 1800, software");
    arbCaps.Set("ADC0", "DataOffsetSel1", "UNIPOLAR, 1801, software");
    arbCaps.Set("ADC0", "ArbDataOffset", "YES");
    struct Case {
        const char* what;
        IniDoc caps;
        std::vector<std::pair<std::string, std::string>> keys;
        // Runs between the allocation and the initialisation, for settings made on the handle by
        // calls instead of ini keys. It is a plain function pointer, so the lambdas given here
        // cannot capture anything.
        void (*setUp)(int handle);
        Lines calls; // after the head
    } cases[] = {
        {"no buffers, nothing optional",
         PlainAdcCaps(),
         {},
         [](int) {},
         {"_DRV_SetDataTransferMethod 3 0 1", "_DRV_SetCycleMode 3 0 1",
          "_DRV_SetChanGainList 3 0 [0] 1 1 0", "_DRV_InitDevice 3 0"}},
        {"per-channel lists, callback",
         arbCaps,
         {{"NumOfBuffers", "2"},
          {"BufferSize", "256"},
          {"ChannelInputConfigList0", "0(DIFFERENTIAL),1(SINGLE_ENDED)"},
          {"ChannelDataOffsetList0", "1(UNIPOLAR)"},
          {"ChannelList0", "0,1"}},
         [](int h) {
             // The name is matched without regard to case, as the capabilities spell it CALLBACK.
             // Choosing the method and storing the function are separate steps: the first gives
             // the 3 of _DRV_SetBufferNotifyMethod, the second the "fn" of
             // _DRV_SetBufferCallBackFunc. A failed ASSERT here leaves only the lambda, and the
             // case goes on to its initialisation.
             ASSERT_EQ(TX_SetBufferDoneHandler(h, "callback"), 1);
             ASSERT_EQ(TX_SetBufferDoneHandlerFunc(h, Callback), 1);
         },
         {"_DRV_SetDataTransferMethod 3 0 1", "_DRV_SetCycleMode 3 0 1",
          "_DRV_SetBufferNotifyMethod 3 0 3", "_DRV_SetBufferMessageHandler 3 0 0 0",
          "_DRV_SetBufferMessageHandlerParams 3 0 0 0", "_DRV_SetBufferCallBackFunc 3 0 fn",
          "_DRV_SetBuffers 3 0 ptr", "_DRV_SetChanGainList 3 0 [0,1] 2 1 0",
          "_DRV_SetInputConfigList 3 0 [0,200,1,220,2,220,3,220,4,220,5,220,6,220,7,220] 16 1",
          "_DRV_SetDataOffsetList 3 0 [0,1800,1,1801,2,1800,3,1800,4,1800,5,1800,6,1800,7,1800] 16 "
          "1",
          "_DRV_InitDevice 3 0"}},
        {"message with the application's parameters",
         BufferedAdcCaps(),
         {{"NumOfBuffers", "3"}, {"BufferSize", "300"}},
         [](int h) {
             // Method 4 uses both the message and its parameters, so both are stored. The trace
             // shows 7 and 1025 (0x401) for the window and message, then 11 and -5 with the sign
             // kept.
             ASSERT_EQ(TX_SetBufferDoneHandler(h, "POST_MESSAGE_PARAMS"), 1);
             ASSERT_EQ(TX_SetBufferDoneHandlerMsg(h, 7, 0x401), 1);
             ASSERT_EQ(TX_SetBufferDoneHandlerMsgParams(h, 11, -5), 1);
         },
         {"_DRV_SetDataTransferMethod 3 0 1", "_DRV_SetCycleMode 3 0 1",
          "_DRV_SetBufferNotifyMethod 3 0 4", "_DRV_SetBufferMessageHandler 3 0 7 1025",
          "_DRV_SetBufferMessageHandlerParams 3 0 11 -5", "_DRV_SetBufferCallBackFunc 3 0 null",
          "_DRV_SetBuffers 3 0 ptr", "_DRV_SetChanGainList 3 0 [0] 1 1 0", "_DRV_InitDevice 3 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.caps, rt::BoardIni({{"ADC0", c.keys}}));
        int adc = Alloc("ADC0");
        // Must come before the initialisation, since that is when the stored method, message and
        // callback are sent to the driver.
        c.setUp(adc);
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), 1); });
        // ADC0 has the device number 0, hence Head(0).
        EXPECT_EQ(calls, Join(Head(0), c.calls));
        // Ends the environment, so that the next case starts again with the library load and board
        // open that Head expects.
        TX_ReleaseEnvironment();
    }
}

// Sets "name0" = "entry, software" for each (name, entry) in a section.
void Offer(IniDoc& caps, const std::string& section,
           const std::vector<std::pair<std::string, std::string>>& lists) {
    // Writes entry 0 only, so {"DmaModeSel", "SINGLE, 11"} becomes DmaModeSel0 = "SINGLE, 11,
    // software". The traces below carry the number of such an entry without an ini key that
    // chooses it, here as the 11 of _DRV_SetDma.
    for (const auto& [name, entry] : lists)
        caps.Set(section, name + "0", entry + ", software");
}

// Initialises the same output twice, with and without channels, and expects the two traces to
// differ by the channel list call alone. The order is not that of the analog input: here the
// output configuration and signal path come straight after the buffers, and the data format comes
// before the clock.
TEST_F(ProgramTrace, AnalogOutputWithAndWithoutChannels) {
    IniDoc caps = rt::BufferedDacCaps();
    Offer(caps, "DAC0",
          {{"SignalPathSel", "DIRECT, 31"},
           {"DmaModeSel", "SINGLE, 11"},
           {"DmaChanSel", "DMA5, 5"},
           {"IrqModeSel", "EDGE, 21"},
           {"IrqLevelSel", "IRQ10, 10"},
           {"ExpPanelSel", "TB8, 8"},
           {"DataCodeSel", "BINARY, 81"},
           {"DataOffsetSel", "BIPOLAR, 1800"},
           {"DataSpanSel", "SPAN5, 91"},
           {"DataRangeSel", "RANGE_LOW, 93"},
           {"ClockModeSel", "CONTINUOUS, 41"},
           {"ClockSourceSel", "INTERNAL, 1210"},
           {"ClockSourceSignalSel", "RISING, 51"},
           {"ClockOutputSel", "DISABLED, 0"},
           {"TrigSrcSel", "SOFTWARE, 71"},
           {"TrigSrcSignalSel", "RISING_EDGE, 1610"},
           {"TrigModeSel", "NONE, 0"},
           {"TrigOutputSel", "DISABLED, 0"},
           {"GateSrcSel", "NONE, 0"},
           {"GateSrcLevelSel", "HIGH, 1"},
           {"HandShakeSel", "NO_HS, 97"},
           {"PortResolutionSel", "BITS8, 8"}});
    // The first element spells out std::pair because the braced ones after it have no type of
    // their own; the list takes its element type from that first one.
    for (auto [k, v] : {std::pair{"MaxNumExpPanels", "1"},
                        {"PackedDataSupport", "YES"},
                        {"MinClockingRateHz", "1"},
                        {"MaxClockingRateHz", "1000"},
                        {"MinTrigRate", "1"},
                        {"MaxTrigRate", "10"},
                        {"MinPostSampleCounts", "1"},
                        {"MaxPostSampleCounts", "100"},
                        {"MinPortMask", "0"},
                        {"MaxPortMask", "255"}})
        caps.Set("DAC0", k, v);
    // The values lie inside the limits set above and differ from the minimums, so the trace shows
    // that the ini's values are sent: rate 100 in _DRV_SetClkSource, 5 in _DRV_SetTriggerSource,
    // 50 post samples and port mask 7. The 50 samples also fit in one buffer of 256.
    const rt::DeviceKeys keys{"DAC0",
                              {{"NumOfBuffers", "2"},
                               {"BufferSize", "256"},
                               {"ClockingRate", "100"},
                               {"TrigRate", "5"},
                               {"PostSampleCounts", "50"},
                               {"PortMask", "7"}}};
    // The expected trace is cut in three around the channel list, the one call that the two passes
    // do not share. The 16 in each call is DAC0's device number, opened as 0x10.
    const Lines before = {"_DRV_SetDataTransferMethod 3 16 1",
                          "_DRV_SetCycleMode 3 16 1",
                          "_DRV_SetBufferNotifyMethod 3 16 2",
                          "_DRV_SetBufferMessageHandler 3 16 0 0",
                          "_DRV_SetBufferMessageHandlerParams 3 16 0 0",
                          "_DRV_SetBufferCallBackFunc 3 16 null",
                          "_DRV_SetBuffers 3 16 ptr",
                          "_DRV_SetOutputConfig 3 16 300",
                          "_DRV_SetSignalPath 3 16 31",
                          "_DRV_SetDma 3 16 11 5",
                          "_DRV_SetIrq 3 16 21 10",
                          "_DRV_SetExpPanelList 3 16 [8] 1"};
    // No key names channels here, so [0,1] is the default list of this section. The closing 0 goes
    // with a list without gains; the analog input's list with gains ends in 1.
    const Lines channels = {"_DRV_SetChanGainList 3 16 [0,1] 2 1 0"};
    const Lines after = {"_DRV_SetDataCode 3 16 81",          "_DRV_SetDataOffset 3 16 1800",
                         "_DRV_SetDataSpan 3 16 91",          "_DRV_SetDataRange 3 16 93",
                         "_DRV_SetPackedData 3 16 1",         "_DRV_SetClkMode 3 16 41",
                         "_DRV_SetClkSource 3 16 1210 100 1", "_DRV_SetClkSrcSignal 3 16 51",
                         "_DRV_SetClkOutput 3 16 0",          "_DRV_SetTriggerSource 3 16 71 5 1",
                         "_DRV_SetPostSampleCounts 3 16 50",  "_DRV_SetTriggerSrcSignal 3 16 1610",
                         "_DRV_SetTriggerMode 3 16 0",        "_DRV_SetTriggerOutput 3 16 0",
                         "_DRV_SetGateSource 3 16 0 1",       "_DRV_SetHandShake 3 16 97",
                         "_DRV_SetPortResolution 3 16 8 7",   "_DRV_InitDevice 3 16"};
    for (bool hasChannels : {true, false}) {
        SCOPED_TRACE(hasChannels ? "channels" : "no channel list");
        // Each pass works on its own copy, so the channel limits changed below do not reach the
        // other pass.
        IniDoc c = caps;
        // A first and last channel of -1 mean that the device has no channels, and the channel
        // list call is then left out.
        if (!hasChannels) c.Set("DAC0", "MinStartChan", "-1").Set("DAC0", "MaxEndChan", "-1");
        Load(c, rt::BoardIni({keys}));
        int dac = Alloc("DAC0");
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(dac), 1); });
        EXPECT_EQ(calls,
                  Join(Join(Join(Head(16), before), hasChannels ? channels : Lines{}), after));
        // The next pass expects the full head again, with the library load and board open, so the
        // environment must end here.
        TX_ReleaseEnvironment();
    }
}

// Initialises three devices in one environment without a release between them. Their order is part
// of the test: only the first one, DIN0, brings the driver load and board open, and the other two
// start with their own open.
TEST_F(ProgramTrace, DigitalPortsAndCounter) {
    IniDoc caps = tt::TestCaps();
    const std::vector<std::pair<std::string, std::string>> portLists = {
        {"DmaModeSel", "SINGLE, 11"},
        {"DmaChanSel", "DMA5, 5"},
        {"IrqModeSel", "EDGE, 21"},
        {"IrqLevelSel", "IRQ10, 10"},
        {"ClockModeSel", "CONTINUOUS, 41"},
        {"ClockSourceSel", "INTERNAL, 1210"},
        {"ClockSourceSignalSel", "RISING, 51"},
        {"TrigSrcSel", "SOFTWARE, 71"},
        {"TrigSrcSignalSel", "RISING_EDGE, 1610"},
        {"TrigModeSel", "NONE, 0"},
        {"GateSrcSel", "EXTERNAL, 2110"},
        {"GateSrcLevelSel", "LOW, 0"},
        {"HandShakeSel", "HS, 98"},
        {"PortResolutionSel", "BITS8, 8"}};
    // Both ports get the same lists, so their traces differ only where the code treats input and
    // output differently or where the lists below add to one of them.
    Offer(caps, "DIN0", portLists);
    Offer(caps, "DIN0", {{"InputConfigSel", "PULL_UP, 230"}});
    Offer(caps, "DOT0", portLists);
    Offer(caps, "DOT0",
          {{"OutputConfigSel", "TOTEM, 310"}, {"BufferNotificationMethodSel", "POST_MESSAGE, 2"}});
    // No key sets a clock or trigger rate for either port, and both traces carry the minimum, 1,
    // as the rate. Another minimum here would change the expected _DRV_SetClkSource and
    // _DRV_SetTriggerSource lines.
    for (auto [k, v] : {std::pair{"MaxClockingRateHz", "1000"},
                        {"MinClockingRateHz", "1"},
                        {"MinTrigRate", "1"},
                        {"MaxTrigRate", "10"},
                        {"MinPortMask", "0"},
                        {"MaxPortMask", "255"}}) {
        caps.Set("DIN0", k, v);
        caps.Set("DOT0", k, v);
    }
    // Only the output port is given buffers. That is why its trace has the notification calls and
    // _DRV_SetBuffers while the input port's has none of them. Its keys ask for 2 buffers of 16,
    // the lowest values allowed.
    for (auto [k, v] : {std::pair{"BufferSupport", "YES"},
                        {"BytesPerSample", "1"},
                        {"MinBuffers", "2"},
                        {"MaxBuffers", "4"},
                        {"MinBufferSize", "16"},
                        {"MaxBufferSize", "64"}})
        caps.Set("DOT0", k, v);
    Load(caps,
         rt::BoardIni({{"DIN0", {{"ChannelList0", "0,2"}, {"PortMask", "15"}}},
                       {"DOT0", {{"NumOfBuffers", "2"}, {"BufferSize", "16"}, {"PortMask", "3"}}},
                       {"CTR0", {{"CounterMode", "ACCUMULATING"}}}}));

    // Has to be the first initialisation after the load, as its expected calls begin with
    // Head(32).
    int din = Alloc("DIN0");
    Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(din), 1); });
    EXPECT_EQ(calls,
              Join(Head(32), {"_DRV_SetDataTransferMethod 3 32 1", "_DRV_SetCycleMode 3 32 1",
                              "_DRV_SetInputConfig 3 32 230", "_DRV_SetDma 3 32 11 5",
                              "_DRV_SetIrq 3 32 21 10", "_DRV_SetChanGainList 3 32 [0,2] 2 0 0",
                              "_DRV_SetClkMode 3 32 41", "_DRV_SetClkSource 3 32 1210 1 1",
                              "_DRV_SetClkSrcSignal 3 32 51", "_DRV_SetTriggerSource 3 32 71 1 1",
                              "_DRV_SetTriggerSrcSignal 3 32 1610", "_DRV_SetTriggerMode 3 32 0",
                              "_DRV_SetGateSource 3 32 2110 0", "_DRV_SetHandShake 3 32 98",
                              "_DRV_SetPortResolution 3 32 8 15", "_DRV_InitDevice 3 32"}));
    int dot = Alloc("DOT0");
    calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(dot), 1); });
    // Written out without Head, because the library and the board are already open. Only the
    // device's own open, 0x40 for number 64, comes before the settings.
    Lines expected = {"_DRV_DriverMain 3 104 0x40 null",
                      "_DRV_SetErrOnTriggerOverrun 3 64 1",
                      "_DRV_SetDataTransferMethod 3 64 1",
                      "_DRV_SetCycleMode 3 64 1",
                      "_DRV_SetBufferNotifyMethod 3 64 2",
                      "_DRV_SetBufferMessageHandler 3 64 0 0",
                      "_DRV_SetBufferMessageHandlerParams 3 64 0 0",
                      "_DRV_SetBufferCallBackFunc 3 64 null",
                      "_DRV_SetBuffers 3 64 ptr",
                      "_DRV_SetOutputConfig 3 64 310",
                      "_DRV_SetDma 3 64 11 5",
                      "_DRV_SetIrq 3 64 21 10",
                      "_DRV_SetChanGainList 3 64 [0] 1 1 0",
                      "_DRV_SetClkMode 3 64 41",
                      "_DRV_SetClkSource 3 64 1210 1 1",
                      "_DRV_SetClkSrcSignal 3 64 51",
                      "_DRV_SetTriggerSource 3 64 71 1 1",
                      "_DRV_SetTriggerSrcSignal 3 64 1610",
                      "_DRV_SetTriggerMode 3 64 0",
                      "_DRV_SetGateSource 3 64 2110 0",
                      "_DRV_SetHandShake 3 64 98",
                      "_DRV_SetPortResolution 3 64 8 3",
                      "_DRV_InitDevice 3 64"};
    EXPECT_EQ(calls, expected);
    // A counter takes the shortest sequence of the three: after the common calls only its mode,
    // here 1 for ACCUMULATING, and the final initialisation.
    int ctr = Alloc("CTR0");
    calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(ctr), 1); });
    EXPECT_EQ(calls, (Lines{"_DRV_DriverMain 3 104 0x60 null", "_DRV_SetErrOnTriggerOverrun 3 96 1",
                            "_DRV_SetDataTransferMethod 3 96 1", "_DRV_SetCycleMode 3 96 1",
                            "_DRV_SetCtrMode 3 96 1", "_DRV_InitDevice 3 96"}));
}

// The samples' capabilities offer only what the 7200-series driver serves: with a driver that
// exports the same 48 functions, every logical device of the sample board initialises.
TEST_F(ProgramTrace, SampleBoardNeedsOnlyTheDriversFunctions) {
    const std::string samples = VORN_SAMPLES_DIR;
    std::string caps = vt::ReadFile(samples + "/Doz7201OD.cap");
    const std::string real = "DevDrvName=libqbx72drv.so";
    // Stops the test if the sample names its driver differently. Without this check the replace
    // below would be given npos as its position and throw std::out_of_range.
    ASSERT_NE(caps.find(real), std::string::npos);
    // Only the driver's name is exchanged, in a copy of the text; the rest of the sample's
    // capabilities is tested as it stands, and the sample file is not changed.
    caps.replace(caps.find(real), real.size(), "DevDrvName=libfakedrv_qbx.so");
    // The capabilities and the ini are written before the .con file, whose path is passed to the
    // load, so all three are in the folder when the load starts.
    dir().Write("Doz7201OD.cap", caps);
    dir().Write("Vorn-Kit.ini", vt::ReadFile(samples + "/Vorn-Kit.ini"));
    ASSERT_EQ(TX_LoadEnvironment(
                  dir().Write("Vorn-Kit.con", vt::ReadFile(samples + "/Vorn-Kit.con")).c_str()),
              1);
    // All the devices are initialised in one environment. The check in the loop is an EXPECT that
    // prints the name, so one failing device does not hide the results of those after it.
    for (const char* name : {"ADC0", "DAC0", "DAC1", "DIN0", "DIN1", "DIN2", "DIN3", "DOT0", "DOT1",
                             "DOT2", "DOT3", "CTR0", "CTR1", "CTR2", "CTR3"}) {
        int handle = Alloc(name);
        EXPECT_EQ(TX_InitDevice(handle), 1) << name;
    }
    // Counts the driver's final initialisation call once for each name above: 1 ADC, 2 DAC, 4 DIN,
    // 4 DOT and 4 CTR make 15. A device added to the list changes this number too.
    EXPECT_EQ(log().Matching("_DRV_InitDevice").size(), 15u);
}

} // namespace
