// The settings of the logical devices: every setter against a served device, a device it does
// not serve, a closed handle and a device that was never opened; the list checks; and the
// bytes of the records that the simulator captured at configure.
#include <cstring>
#include <functional>
#include <string>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::Notices;

// Serves as a list of two pairs for the channel, panel gain and cj setters, and as a plain list of
// two ints for the panel list.
const int kGains[] = {0, 1, 1, 2};
const int kPairs[] = {0, 1800, 1, 1801, 2, 1800};

// Each row fixes the arguments of one call and leaves only the handle and device open, so the same
// row can be run in each state of the board. Rows share one board and run in table order, so a
// setting made by one row is still there for the next.
struct SetterCase {
    const char* name;
    int served;       // a device the function serves
    // Not always success: InitDevice on 16 and StartDevice on 17 get as far as the buffer check
    // and fail there, since no row gives those devices a list.
    int servedResult; // its result there (after command 104)
    // Usually QBXE_NOT_READY, but the status, actual rate and digital rows give the same answer
    // before and after the command.
    int noRecord;     // its result there before command 104
    int other;        // a device it does not serve
    // Some setters report 1 instead of an error for a device they do not serve, such as
    // SetCycleMode on 64.
    int otherResult;
    // Decides which error wins when both the device and the handle are wrong; it matters only in
    // the pass after the board is closed.
    bool otherFirst; // the device is checked before the handle
    std::function<int(int bh, int ld)> call;
};

// Lets the one function that returns a double share the table's int column. Its error codes are
// whole numbers, so the cut loses nothing.
int Rate(double value) {
    return int(value);
}

// clang-format off
const SetterCase kSetters[] = {
    {"SetDataTransferMethod", 0, 1, QBXE_NOT_READY, 32, 1, false, [](int b, int l) { return _DRV_SetDataTransferMethod(b, l, 2); }},
    {"SetDataTransferMethod counter", 96, 1, QBXE_NOT_READY, 64, 1, false, [](int b, int l) { return _DRV_SetDataTransferMethod(b, l, 2); }},
    {"SetCycleMode", 17, 1, QBXE_NOT_READY, 64, 1, false, [](int b, int l) { return _DRV_SetCycleMode(b, l, 2); }},
    {"SetCtrMode", 97, 1, QBXE_NOT_READY, 0, 1, false, [](int b, int l) { return _DRV_SetCtrMode(b, l, 1); }},
    {"SetBufferNotifyMethod", 0, 1, QBXE_NOT_READY, 96, QBXE_NOTIFY_DEVICE, false, [](int b, int l) { return _DRV_SetBufferNotifyMethod(b, l, 2); }},
    {"SetBufferMessageHandler", 16, 1, QBXE_NOT_READY, 96, QBXE_MESSAGE_DEVICE, false, [](int b, int l) { return _DRV_SetBufferMessageHandler(b, l, 5, 0x465); }},
    {"SetBufferMessageHandlerParams", 17, 1, QBXE_NOT_READY, 32, QBXE_MESSAGE_PARAMS_DEVICE, false, [](int b, int l) { return _DRV_SetBufferMessageHandlerParams(b, l, 1, 2); }},
    {"SetBufferCallBackFunc", 0, 1, QBXE_NOT_READY, 96, QBXE_NOTIFY_DEVICE, false, [](int b, int l) { return _DRV_SetBufferCallBackFunc(b, l, &Notices::Callback); }},
    {"SetChanGainList", 0, 1, QBXE_NOT_READY, 16, QBXE_CHAN_GAIN_DEVICE, true, [](int b, int l) { return _DRV_SetChanGainList(b, l, kGains, 4, 1, 1); }},
    {"SetPanelGainList", 0, 1, QBXE_NOT_READY, 16, QBXE_PANEL_DEVICE, false, [](int b, int l) { return _DRV_SetPanelGainList(b, l, kGains, 4); }},
    {"SetExpPanelList", 0, 1, QBXE_NOT_READY, 16, QBXE_PANEL_DEVICE, true, [](int b, int l) { return _DRV_SetExpPanelList(b, l, kGains, 2); }},
    {"SetCjList", 0, 1, QBXE_NOT_READY, 17, QBXE_CJ_DEVICE, false, [](int b, int l) { return _DRV_SetCjList(b, l, kGains, 4, 0); }},
    {"SetInputConfigList", 0, 1, QBXE_NOT_READY, 16, QBXE_INPUT_CONFIG_DEVICE, false, [](int b, int l) { return _DRV_SetInputConfigList(b, l, kPairs, 6, 0); }},
    {"SetDataOffsetList", 0, 1, QBXE_NOT_READY, 16, QBXE_DATA_OFFSET_LIST_DEVICE, false, [](int b, int l) { return _DRV_SetDataOffsetList(b, l, kPairs, 6, 1); }},
    {"SetClkSource", 17, 1, QBXE_NOT_READY, 96, QBXE_CLOCK_SOURCE_DEVICE, false, [](int b, int l) { return _DRV_SetClkSource(b, l, 1210, 1000.0, 1); }},
    {"SetClkOutput", 16, 1, QBXE_NOT_READY, 17, QBXE_CLOCK_OUTPUT_DEVICE, false, [](int b, int l) { return _DRV_SetClkOutput(b, l, 1); }},
    {"GetActualClkRate", 0, 1000, 1000, 96, QBXE_ACTUAL_RATE_DEVICE, true, [](int b, int l) { return Rate(_DRV_GetActualClkRate(b, l, 1210, 1000.0, 1)); }},
    {"SetTriggerMode", 16, 1, QBXE_NOT_READY, 17, QBXE_TRIGGER_MODE_DEVICE, false, [](int b, int l) { return _DRV_SetTriggerMode(b, l, 3); }},
    {"SetTriggerSource", 0, 1, QBXE_NOT_READY, 17, QBXE_TRIGGER_SOURCE_DEVICE, false, [](int b, int l) { return _DRV_SetTriggerSource(b, l, 1300, 5.0, 1); }},
    {"SetTriggerSrcSignal", 16, 1, QBXE_NOT_READY, 17, QBXE_TRIGGER_SIGNAL_DEVICE, false, [](int b, int l) { return _DRV_SetTriggerSrcSignal(b, l, 4); }},
    {"SetTriggerOutput", 0, 1, QBXE_NOT_READY, 17, QBXE_TRIGGER_OUTPUT_DEVICE, false, [](int b, int l) { return _DRV_SetTriggerOutput(b, l, 1); }},
    {"SetErrOnTriggerOverrun", 16, 1, QBXE_NOT_READY, 17, 1, false, [](int b, int l) { return _DRV_SetErrOnTriggerOverrun(b, l, 1); }},
    {"SetPostSampleCounts", 0, 1, QBXE_NOT_READY, 16, QBXE_POST_SAMPLES_DEVICE, true, [](int b, int l) { return _DRV_SetPostSampleCounts(b, l, 100); }},
    {"SetGateSource", 16, 1, QBXE_NOT_READY, 17, QBXE_GATE_SOURCE_DEVICE, false, [](int b, int l) { return _DRV_SetGateSource(b, l, 2000, 1); }},
    {"SetDataOffset", 17, 1, QBXE_NOT_READY, 0, QBXE_DATA_OFFSET_DEVICE, false, [](int b, int l) { return _DRV_SetDataOffset(b, l, 1800); }},
    {"SetBurstMode", 0, 1, QBXE_NOT_READY, 16, QBXE_BURST_DEVICE, false, [](int b, int l) { return _DRV_SetBurstMode(b, l, 1, 8, 1000.0, 1); }},
    {"SetPackedData", 16, 1, QBXE_NOT_READY, 96, QBXE_PACKED_DEVICE, false, [](int b, int l) { return _DRV_SetPackedData(b, l, 1); }},
    {"SetBuffers", 0, 1, QBXE_NOT_READY, 96, 1, false, [](int b, int l) { static BufferNode node{}; return _DRV_SetBuffers(b, l, &node); }},
    {"GetDevStatus", 0, 0, 0, 5, QBXE_STATUS_DEVICE, false, [](int b, int l) { return _DRV_GetDevStatus(b, l, 1); }},
    {"GetBoardError", 17, 0, QBXE_NOT_READY, 96, QBXE_BOARD_ERROR_DEVICE, false, [](int b, int l) { return _DRV_GetBoardError(b, l); }},
    {"SetSwGate", 16, 1, QBXE_NOT_READY, 17, QBXE_SET_SW_GATE_DEVICE, false, [](int b, int l) { return _DRV_SetSwGate(b, l, 0); }},
    {"GetSwGate", 0, 0, QBXE_NOT_READY, 17, QBXE_GET_SW_GATE_DEVICE, false, [](int b, int l) { return _DRV_GetSwGate(b, l); }},
    {"InitDevice", 16, QBXE_NO_BUFFERS, QBXE_NOT_READY, 5, QBXE_INIT_DEVICE, false, [](int b, int l) { return _DRV_InitDevice(b, l); }},
    {"StartDevice", 17, QBXE_NO_BUFFERS, QBXE_NOT_READY, 32, QBXE_START_DEVICE, false, [](int b, int l) { return _DRV_StartDevice(b, l); }},
    {"StopDevice", 0, 1, QBXE_NOT_READY, 96, QBXE_STOP_DEVICE, false, [](int b, int l) { return _DRV_StopDevice(b, l, 0, 0); }},
    {"CounterIn", 96, QBXE_NOT_READY, QBXE_NOT_READY, 98, QBXE_COUNTER_IN_DEVICE, false, [](int b, int l) { return _DRV_CounterIn(b, l); }},
    {"CounterOut", 99, QBXE_NOT_READY, QBXE_NOT_READY, 97, QBXE_COUNTER_OUT_DEVICE, false, [](int b, int l) { return _DRV_CounterOut(b, l, 1000.0, 1); }},
    {"SetDaOutput", 16, QBXE_NOT_READY, QBXE_NOT_READY, 0, QBXE_DA_OUTPUT_DEVICE, true, [](int b, int l) { return _DRV_SetDaOutput(b, l, 1.0, 1); }},
    {"DemuxDataSet", 0, QBXE_NO_BUFFERS, QBXE_NOT_READY, 96, QBXE_DEMUX_SET_DEVICE, false, [](int b, int l) { float v[1]; return _DRV_DemuxDataSet(b, l, nullptr, v, 0, 1); }},
    {"DemuxData", 0, QBXE_NO_BUFFERS, QBXE_NOT_READY, 16, QBXE_NOT_READY, false, [](int b, int l) { float v[1]; return _DRV_DemuxData(b, l, nullptr, v, 1); }},
    {"DigOutput", 64, 1, 1, 32, QBXE_DIG_OUTPUT_PORT, false, [](int b, int l) { return _DRV_DigOutput(b, l, 0, 3, 0xFF); }},
    {"DigInput", 64, 3, 3, 96, QBXE_DIG_INPUT_PORT, false, [](int b, int l) { return _DRV_DigInput(b, l, 0, 0xFF); }},
    {"DigBitsTest", 64, 1, 1, 0, QBXE_DIG_INPUT_PORT, false, [](int b, int l) { return _DRV_DigBitsTest(b, l, 0, 3); }},
};
// clang-format on

class SetterTest : public DrvTest {};

// The passes must run in this order: command 104 cannot be taken back on an open board here, and
// the closed pass needs a handle that was once valid.
TEST_F(SetterTest, EveryFunctionAgainstServedOtherClosedAndUnopenedDevices) {
    // Open, unlike OpenWith, leaves the devices without command 104, which the first pass depends
    // on.
    const int bh = Open(7201);
    // Stops here when no board could be opened, since otherwise every row would fail for that one
    // reason.
    ASSERT_GE(bh, 0);
    for (const SetterCase& c : kSetters)
        EXPECT_EQ(c.call(bh, c.served), c.noRecord) << c.name << " before command 104";
    // Covers each served device in the table except 64, whose digital calls work without the
    // command. Device 98 appears only as one that CounterIn does not serve.
    for (int ld : {0, 16, 17, 96, 97, 98, 99})
        ASSERT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    for (const SetterCase& c : kSetters) {
        EXPECT_EQ(c.call(bh, c.served), c.servedResult) << c.name << " on " << c.served;
        // Runs straight after the served call, on the same open board, so the handle is valid and
        // only the device can cause the error.
        EXPECT_EQ(c.call(bh, c.other), c.otherResult) << c.name << " on " << c.other;
    }
    Close(bh);
    for (const SetterCase& c : kSetters) {
        EXPECT_EQ(c.call(bh, c.served), QBXE_BOARD_NOT_OPEN) << c.name << " closed";
        // Rows that check the device first, such as SetChanGainList on 16, still report the device
        // error here; the others stop at the closed handle.
        EXPECT_EQ(c.call(bh, c.other), c.otherFirst ? c.otherResult : QBXE_BOARD_NOT_OPEN)
            << c.name << " closed, other device";
    }
}

// Rows with the closed handle show the order of the checks: a list error there means the list was
// examined before the handle, and QBXE_BOARD_NOT_OPEN means the opposite.
TEST_F(SetterTest, ListCountsAndNullLists) {
    // Longer than the largest accepted count, 256, so those rows read only valid memory. The row
    // with 100000 goes past the end and relies on the count being refused before the list is read.
    const int list[300] = {};
    const int bh = OpenWith(7201, 0);
    // Can never equal bh, because 255 is odd and so no whole number is its own complement to it.
    const int closed = 255 - bh; // never opened in this test
    struct Case {
        const char* name;
        int handle, count;
        // When set, a null pointer is passed while the count stays in the accepted range, so that
        // the null check alone decides the result.
        bool null;
        int expected;
        std::function<int(int, const int*, int)> call;
    };
    // Here the checks are split around the handle: a count of 257 or a null list is reported even
    // when the board is closed, but a count of 1 on a closed board gives QBXE_BOARD_NOT_OPEN.
    auto chan = [](int b, const int* l, int n) { return _DRV_SetChanGainList(b, 0, l, n, 0, 0); };
    // The handle comes before the null check, the reverse of the channel list. A negative count
    // such as -4 is reported as too low, like 2.
    auto panel = [](int b, const int* l, int n) { return _DRV_SetPanelGainList(b, 0, l, n); };
    // Accepts one or two entries, and its count and null errors are all reported ahead of a closed
    // handle.
    auto exp = [](int b, const int* l, int n) { return _DRV_SetExpPanelList(b, 0, l, n); };
    // The smallest accepted count is 3, one more than for the channel list on this board.
    auto cj = [](int b, const int* l, int n) { return _DRV_SetCjList(b, 0, l, n, 0); };
    // An empty list is valid here, and counts on either side of the range, -1 and 257, share one
    // error code. The offset list follows the same pattern.
    auto input = [](int b, const int* l, int n) { return _DRV_SetInputConfigList(b, 0, l, n, 0); };
    auto offset = [](int b, const int* l, int n) { return _DRV_SetDataOffsetList(b, 0, l, n, 0); };
    // clang-format off
    const Case cases[] = {
        {"chan 2", bh, 2, false, 1, chan},          {"chan 1", bh, 1, false, QBXE_CHAN_GAIN_COUNT_LOW, chan},
        {"chan 0", bh, 0, false, QBXE_CHAN_GAIN_COUNT_LOW, chan}, {"chan 256", bh, 256, false, 1, chan},
        {"chan 257 closed", closed, 257, false, QBXE_CHAN_GAIN_COUNT_HIGH, chan},
        {"chan null closed", closed, 4, true, QBXE_CHAN_GAIN_NULL, chan},
        {"chan 1 closed", closed, 1, false, QBXE_BOARD_NOT_OPEN, chan},
        {"panel 3", bh, 3, false, 1, panel},        {"panel 2", bh, 2, false, QBXE_PANEL_COUNT_LOW, panel},
        {"panel -4", bh, -4, false, QBXE_PANEL_COUNT_LOW, panel}, {"panel 257", bh, 257, false, QBXE_PANEL_COUNT_HIGH, panel},
        {"panel null", bh, 4, true, QBXE_PANEL_GAIN_NULL, panel},
        {"panel null closed", closed, 4, true, QBXE_BOARD_NOT_OPEN, panel},
        {"exp 2", bh, 2, false, 1, exp},            {"exp 1", bh, 1, false, 1, exp},
        {"exp 3 closed", closed, 3, false, QBXE_PANEL_COUNT_HIGH, exp},
        {"exp 0 closed", closed, 0, false, QBXE_PANEL_COUNT_LOW, exp},
        {"exp null closed", closed, 1, true, QBXE_EXP_PANEL_NULL, exp},
        {"cj 3", bh, 3, false, 1, cj},              {"cj 2", bh, 2, false, QBXE_CJ_COUNT_LOW, cj},
        {"cj 257", bh, 257, false, QBXE_CJ_COUNT_HIGH, cj}, {"cj null", bh, 4, true, QBXE_CJ_NULL, cj},
        {"input 0", bh, 0, false, 1, input},        {"input 256", bh, 256, false, 1, input},
        {"input -1", bh, -1, false, QBXE_INPUT_CONFIG_COUNT, input},
        {"input 257", bh, 257, false, QBXE_INPUT_CONFIG_COUNT, input},
        {"input null", bh, 2, true, QBXE_INPUT_CONFIG_NULL, input},
        {"offset 0", bh, 0, false, 1, offset},      {"offset 256", bh, 256, false, 1, offset},
        {"offset -1", bh, -1, false, QBXE_DATA_OFFSET_COUNT, offset},
        {"offset 100000", bh, 100000, false, QBXE_DATA_OFFSET_COUNT, offset},
        {"offset null", bh, 2, true, QBXE_DATA_OFFSET_NULL, offset},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.call(c.handle, c.null ? nullptr : list, c.count), c.expected) << c.name;
}

// The lower limit on the count depends on the board type, so the same one-int list is tried on
// both boards, open side by side with their own handles.
TEST_F(SetterTest, ChannelListOfOneIntServesOnlyThe7200) {
    const int one[] = {5};
    const int b7200 = OpenWith(7200, 0);
    EXPECT_EQ(_DRV_SetChanGainList(b7200, 0, one, 1, 1, 0), 1);
    const int b7201 = OpenWith(7201, 0);
    EXPECT_EQ(_DRV_SetChanGainList(b7201, 0, one, 1, 1, 0), QBXE_CHAN_GAIN_COUNT_LOW);
}

// Each setter here gives a different answer to the same arguments depending on what was stored
// before, so the order of the calls is the test itself.
TEST_F(SetterTest, RulesThatReadEarlierSettings) {
    const int bh = OpenWith(7201, 0);
    // The gate loop below also covers output 16, which OpenWith did not prepare.
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), 1);
    // A null callback is refused while the method is 3, and accepted otherwise.
    EXPECT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, 3), 1);
    EXPECT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, nullptr), QBXE_NULL_CALLBACK);
    EXPECT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, 2), 1);
    // The same null callback that was just refused now succeeds; only the stored notify method has
    // changed from 3 to 2.
    EXPECT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, nullptr), 1);
    // Gate sources 2100 and 2110 are stored, but refused beside a trigger mode.
    for (int ld : {0, 16}) {
        EXPECT_EQ(_DRV_SetGateSource(bh, ld, 2100, 1), 1);
        // Accepted although gate source 2100 is already stored: the conflict is checked when the
        // gate is set, not when the trigger mode is. The next call repeats the earlier gate
        // setting and is now refused.
        EXPECT_EQ(_DRV_SetTriggerMode(bh, ld, 1410), 1);
        EXPECT_EQ(_DRV_SetGateSource(bh, ld, 2100, 1), QBXE_GATE_WITH_TRIGGER);
        EXPECT_EQ(_DRV_SetGateSource(bh, ld, 2110, 0), QBXE_GATE_WITH_TRIGGER);
        // The trigger mode rules out particular gate sources, not gates in general, so 2000 still
        // goes through.
        EXPECT_EQ(_DRV_SetGateSource(bh, ld, 2000, 0), 1);
    }
    // The last argument selects the query: 2 is refused on the same device for which the table's
    // row with 1 returns 0.
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 2), QBXE_STATUS_QUERY);
    // The first and last device of each group of four. None of them has had command 104 on this
    // board, and the status is 0 all the same.
    for (int ld : {32, 35, 64, 67, 96, 99})
        EXPECT_EQ(_DRV_GetDevStatus(bh, ld, 1), 0) << ld;
    EXPECT_EQ(_DRV_SetBuffers(bh, 0, nullptr), QBXE_NO_BUFFERS);
    // Device 32 reports success even for a null list, just as 96 does in the table with a real
    // node, while the input on the line above needs a list.
    EXPECT_EQ(_DRV_SetBuffers(bh, 32, nullptr), 1);
}

} // namespace
