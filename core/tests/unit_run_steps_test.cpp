// Every step of the four programming sequences, one at a time: with the driver function's slot
// empty, the sequence fails with the step's code (or leaves the step out) only while the step's
// condition holds; when the condition does not hold, the empty slot does not matter and the
// function is not called. The expected codes and conditions are written here from the
// interface's description, independently of the sequences' own tables.
#include <functional>
#include <string>
#include <vector>

#include "run.h"
#include "run_fixture.h"
#include "vorn/drvtable.h"

namespace {

using namespace tlx;
using rt::IniDoc;

// Stands in a row's code column for a step that an empty slot leaves out. Check then expects the
// sequence to return 1, as if the step did not exist.
constexpr int kSkipped = 0;

// Clears one slot of the table by its name. It returns void because ASSERT_TRUE returns from the
// function it stands in; a failure here is recorded but does not stop the caller.
void EmptySlot(vorn::DriverTable& table, const std::string& name) {
    bool found = false;
// VORN_DRIVER_SLOTS applies this macro to the slots it lists. Each use compares the stringised
// slot name with the argument, so a row can name a slot as text and still reach the typed member.
// A name that matches no slot leaves found false, which exposes a misspelt row instead of letting
// it test nothing.
#define TLX_EMPTY_SLOT(slot, result, params)                                                       \
    if (name == #slot) {                                                                           \
        table.slot = nullptr;                                                                      \
        found = true;                                                                              \
    }
    VORN_DRIVER_SLOTS(TLX_EMPTY_SLOT)
#undef TLX_EMPTY_SLOT
    ASSERT_TRUE(found) << name;
}

// One step of a sequence for capabilities type C and state type S. The setters work on the private
// capabilities copy and fresh device that Run supplies, so rows do not depend on one another or on
// their order.
template <class C, class S> struct Row {
    const char* slot;
    int code; // of an empty slot; kSkipped: the step is left out
    // Makes the condition hold, or fail (null: the step always runs).
    std::function<void(C&, S&, LogicalDeviceRecord&)> on, off;
};

// The same function type as Row's on and off, named so that Run can take either of them.
template <class C, class S> using Fn = std::function<void(C&, S&, LogicalDeviceRecord&)>;

// Conditions on a selection list of the capabilities: present or absent.
template <class C, class S> Row<C, S> SelRow(const char* slot, int code, SelEntry* C::*sel) {
    // The on setter changes nothing: it relies on the loaded capabilities already offering the
    // list. The off setter nulls the pointer in Run's copy of the capabilities, so the list's
    // entries stay with the original. A new selection row therefore needs its list in the
    // capabilities of the device tested, or the call expected by Check will be missing.
    return {slot, code, [](C&, S&, LogicalDeviceRecord&) {},
            [sel](C& c, S&, LogicalDeviceRecord&) { c.*sel = nullptr; }};
}

void Post(LogicalDeviceRecord& r, int method) {
    r.NotifyMethod = method;
}

// The notification block: its own conditions are the notification method; the block as a
// whole depends on BufferSupport.
template <class C, class S> std::vector<Row<C, S>> NotifyRows() {
    // Switches the whole block off through the capabilities, while method below selects a branch
    // inside it through the record. The inner lambda captures m by value because it is called
    // after method has returned.
    auto noBuffers = [](C& c, S&, LogicalDeviceRecord&) { c.BufferSupport = 0; };
    auto method = [](int m) { return [m](C&, S&, LogicalDeviceRecord& r) { Post(r, m); }; };
    // Method 2 needs the message handler, method 4 the handler and its parameters, and method 3
    // the callback. That is why the handler has two rows: one is turned off by moving to method 3,
    // the other by removing buffer support. Each off method still has its own functions bound, so
    // the sequence can return 1 while the slot under test is empty.
    return {
        {"_DRV_SetBufferNotifyMethod", -10029, method(2), noBuffers},
        {"_DRV_SetBufferMessageHandler", -10044, method(2), method(3)},
        {"_DRV_SetBufferMessageHandler", -10044, method(4), noBuffers},
        {"_DRV_SetBufferMessageHandlerParams", -10053, method(4), method(2)},
        {"_DRV_SetBufferCallBackFunc", -10045, method(3), method(4)},
        {"_DRV_SetBuffers", -10027, method(2), noBuffers},
    };
}

// A row that is skipped when unbound; the "off" of a skipped row checks that the function is
// not called at all.
template <class C, class S>
std::vector<Row<C, S>> Join(std::vector<Row<C, S>> a, const std::vector<Row<C, S>>& b) {
    // The first list is taken by value, so it can be extended and returned while the second stays
    // untouched. The order of the joined rows carries no meaning, since Check runs every row on
    // its own devices.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Clock, trigger, gate, handshake and port resolution steps shared by the analog and port row
// sets. withOutputs adds the two output selections and the post-sample count.
template <class C, class S> std::vector<Row<C, S>> TimingRows(bool withOutputs) {
    std::vector<Row<C, S>> rows = {
        SelRow<C, S>("_DRV_SetClkMode", -10014, &C::ClockModeSel),
        SelRow<C, S>("_DRV_SetClkSource", -10015, &C::ClockSourceSel),
        SelRow<C, S>("_DRV_SetClkSrcSignal", -10016, &C::ClockSourceSignalSel),
        SelRow<C, S>("_DRV_SetTriggerSource", -10018, &C::TrigSrcSel),
        SelRow<C, S>("_DRV_SetTriggerSrcSignal", -10019, &C::TrigSrcSignalSel),
        SelRow<C, S>("_DRV_SetTriggerMode", -10017, &C::TrigModeSel),
        SelRow<C, S>("_DRV_SetGateSource", -10036, &C::GateSrcSel),
        SelRow<C, S>("_DRV_SetHandShake", -10049, &C::HandShakeSel),
        SelRow<C, S>("_DRV_SetPortResolution", -10050, &C::PortResolutionSel),
    };
    // The compile-time test drops the block for a capabilities type without ClockOutputSel, where
    // naming the member would not compile. withOutputs is a separate choice at run time, so a type
    // that has the member can still leave these rows out.
    if constexpr (requires(C c) { c.ClockOutputSel; }) {
        if (withOutputs) {
            rows.push_back(SelRow<C, S>("_DRV_SetClkOutput", -10056, &C::ClockOutputSel));
            rows.push_back(SelRow<C, S>("_DRV_SetTriggerOutput", -10057, &C::TrigOutputSel));
            rows.push_back({"_DRV_SetPostSampleCounts", kSkipped,
                            [](C&, S& s, LogicalDeviceRecord&) { s.PostSampleCounts = 10; },
                            [](C&, S& s, LogicalDeviceRecord&) { s.PostSampleCounts = -1; }});
        }
    }
    return rows;
}

// Used by all four row sets; of the shared groups, this is the one the counter takes too.
template <class C, class S> std::vector<Row<C, S>> TransferRows() {
    return {
        SelRow<C, S>("_DRV_SetDataTransferMethod", -10006, &C::DataTransferMethodSel),
        SelRow<C, S>("_DRV_SetCycleMode", -10007, &C::CycleModeSel),
    };
}

// An empty DMA or IRQ slot fails the sequence while its list is present, but an empty expansion
// panel slot is passed over and the result stays 1.
template <class C, class S> std::vector<Row<C, S>> PathRows() {
    return {
        SelRow<C, S>("_DRV_SetDma", -10008, &C::DmaChanSel),
        SelRow<C, S>("_DRV_SetIrq", -10009, &C::IrqLevelSel),
        SelRow<C, S>("_DRV_SetExpPanelList", kSkipped, &C::ExpPanelSel),
    };
}

std::vector<Row<AdcCaps, AdcState>> AdcRows() {
    using C = AdcCaps;
    using S = AdcState;
    // Builds a setter for an integer capability flag. Field and value are captured by copy, so one
    // helper serves both the on and the off side of a row.
    auto arb = [](int C::*field, int value) {
        return [field, value](C& c, S&, LogicalDeviceRecord&) { c.*field = value; };
    };
    // ArbInputConfig chooses between two steps: 0 sends the single input configuration, 1 sends
    // the list. The two rows use the same flag with on and off swapped, so each also checks that
    // the other form is not called in its place. ArbDataOffset works the same way. The channel and
    // gain list has a null off because this sequence sends it unconditionally.
    std::vector<Row<C, S>> own = {
        {"_DRV_SetPanelGainList", kSkipped,
         [](C&, S& s, LogicalDeviceRecord&) { s.PanelFixedGainList.count = 2; },
         [](C&, S& s, LogicalDeviceRecord&) { s.PanelFixedGainList.count = 0; }},
        SelRow<C, S>("_DRV_SetCjList", -10012, &C::TcSel),
        {"_DRV_SetChanGainList", -10011, [](C&, S&, LogicalDeviceRecord&) {}, nullptr},
        SelRow<C, S>("_DRV_SetBurstMode", -10013, &C::BurstModeSel),
        {"_DRV_SetInputConfig", -10020, arb(&C::ArbInputConfig, 0), arb(&C::ArbInputConfig, 1)},
        {"_DRV_SetInputConfigList", -10058, arb(&C::ArbInputConfig, 1), arb(&C::ArbInputConfig, 0)},
        SelRow<C, S>("_DRV_SetSignalPath", -10024, &C::SignalPathSel),
        SelRow<C, S>("_DRV_SetDataCode", -10021, &C::DataCodeSel),
        {"_DRV_SetDataOffset", -10022, arb(&C::ArbDataOffset, 0), arb(&C::ArbDataOffset, 1)},
        {"_DRV_SetDataOffsetList", -10059, arb(&C::ArbDataOffset, 1), arb(&C::ArbDataOffset, 0)},
        SelRow<C, S>("_DRV_SetDataSpan", -10023, &C::DataSpanSel),
        SelRow<C, S>("_DRV_SetDataRange", -10025, &C::DataRangeSel),
        {"_DRV_SetPackedData", -10055, arb(&C::PackedDataSupport, 1),
         arb(&C::PackedDataSupport, 0)},
        SelRow<C, S>("_DRV_SetFilterType", -10048, &C::FilterTypeSel),
    };
    return Join(Join(Join(Join(TransferRows<C, S>(), NotifyRows<C, S>()), PathRows<C, S>()), own),
                TimingRows<C, S>(true));
}

// Analog outputs and ports send their channel list only when the capabilities give channels.
template <class C, class S> Row<C, S> ChannelRow() {
    // Channel 0 is a real start channel, so the condition is tested at its edge: 0 sends the list
    // and -1 means there are no channels.
    return {"_DRV_SetChanGainList", -10011,
            [](C& c, S&, LogicalDeviceRecord&) { c.MinStartChan = 0; },
            [](C& c, S&, LogicalDeviceRecord&) { c.MinStartChan = -1; }};
}

std::vector<Row<DacCaps, DacState>> DacRows() {
    using C = DacCaps;
    using S = DacState;
    // The data offset hangs on a selection list here, whereas the analog input chooses between a
    // single offset and a list of offsets by a flag.
    std::vector<Row<C, S>> own = {
        SelRow<C, S>("_DRV_SetOutputConfig", -10026, &C::OutputConfigSel),
        SelRow<C, S>("_DRV_SetSignalPath", -10024, &C::SignalPathSel),
        ChannelRow<C, S>(),
        SelRow<C, S>("_DRV_SetDataCode", -10021, &C::DataCodeSel),
        SelRow<C, S>("_DRV_SetDataOffset", -10022, &C::DataOffsetSel),
        SelRow<C, S>("_DRV_SetDataSpan", -10023, &C::DataSpanSel),
        SelRow<C, S>("_DRV_SetDataRange", -10025, &C::DataRangeSel),
        {"_DRV_SetPackedData", -10055,
         [](C& c, S&, LogicalDeviceRecord&) { c.PackedDataSupport = 1; },
         [](C& c, S&, LogicalDeviceRecord&) { c.PackedDataSupport = 0; }},
    };
    return Join(Join(Join(Join(TransferRows<C, S>(), NotifyRows<C, S>()), PathRows<C, S>()), own),
                TimingRows<C, S>(true));
}

std::vector<Row<DioCaps, DioState>> DioRows() {
    using C = DioCaps;
    using S = DioState;
    // Port control is decided by whether the state's pointer is set, not by the values behind it.
    // The on setter points it at the array in the same state, so nothing has to be allocated or
    // freed.
    std::vector<Row<C, S>> own = {
        SelRow<C, S>("_DRV_SetInputConfig", -10020, &C::InputConfigSel),
        SelRow<C, S>("_DRV_SetOutputConfig", -10026, &C::OutputConfigSel),
        ChannelRow<C, S>(),
        {"_DRV_SetPortControl", -10052,
         [](C&, S& s, LogicalDeviceRecord&) { s.PortControl = s.PortControlValues; },
         [](C&, S& s, LogicalDeviceRecord&) { s.PortControl = nullptr; }},
    };
    return Join(Join(Join(Join(TransferRows<C, S>(), NotifyRows<C, S>()), PathRows<C, S>()), own),
                TimingRows<C, S>(false));
}

std::vector<Row<CtrCaps, CtrState>> CtrRows() {
    using C = CtrCaps;
    using S = CtrState;
    // The counter has no notification, path or timing rows; its sequence is the two transfer steps
    // and the counter mode.
    return Join(TransferRows<C, S>(),
                {SelRow<C, S>("_DRV_SetCtrMode", -10060, &C::CounterModeSel)});
}

// Every list the ports and the analog output may offer, with buffers.
IniDoc FullCaps() {
    // Starts from the fixture's buffered analog output and fills in DAC0 and DIN0. The empty on
    // setters of SelRow depend on these entries.
    IniDoc caps = rt::BufferedDacCaps();
    // Pairs of key stem and entry. The loop below adds the index 0 and the method, so the first
    // pair becomes ExpPanelSel0 = "TB8, 8, software", a list of one entry.
    const char* lists[][2] = {{"ExpPanelSel", "TB8, 8"},
                              {"DmaModeSel", "SINGLE, 11"},
                              {"DmaChanSel", "DMA5, 5"},
                              {"IrqModeSel", "EDGE, 21"},
                              {"IrqLevelSel", "IRQ10, 10"},
                              {"SignalPathSel", "DIRECT, 31"},
                              {"InputConfigSel", "SE, 220"},
                              {"OutputConfigSel", "UNI, 300"},
                              {"DataCodeSel", "BINARY, 81"},
                              {"DataOffsetSel", "BIPOLAR, 1800"},
                              {"DataSpanSel", "SPAN5, 91"},
                              {"DataRangeSel", "LOW, 93"},
                              {"ClockModeSel", "CONT, 41"},
                              {"ClockSourceSel", "INTERNAL, 1210"},
                              {"ClockSourceSignalSel", "RISING, 51"},
                              {"ClockOutputSel", "OFF, 0"},
                              {"TrigModeSel", "NONE, 0"},
                              {"TrigSrcSel", "SOFTWARE, 71"},
                              {"TrigSrcSignalSel", "RISING, 1610"},
                              {"TrigOutputSel", "OFF, 0"},
                              {"GateSrcSel", "NONE, 0"},
                              {"GateSrcLevelSel", "HIGH, 1"},
                              {"HandShakeSel", "NO_HS, 97"},
                              {"PortResolutionSel", "BITS8, 8"},
                              {"BufferNotificationMethodSel", "POST_MESSAGE, 2"}};
    for (const char* section : {"DAC0", "DIN0"})
        for (const auto& l : lists)
            caps.Set(section, std::string(l[0]) + "0", std::string(l[1]) + ", software");
    // The port also needs its panel and buffer limits, while DAC0 gets just the panel count on top
    // of what the fixture gave it.
    for (const char* key : {"MaxNumExpPanels", "MinBuffers"})
        caps.Set("DIN0", key, "1");
    caps.Set("DAC0", "MaxNumExpPanels", "1");
    // Only the first element spells out std::pair: the element type is deduced from it, and the
    // braced pairs after it convert to that type.
    for (auto [k, v] : {std::pair{"BufferSupport", "YES"},
                        {"BytesPerSample", "2"},
                        {"MaxBuffers", "4"},
                        {"MinBufferSize", "16"},
                        {"MaxBufferSize", "64"},
                        {"MaxClockingRateHz", "1000"},
                        {"MaxTrigRate", "10"},
                        {"MaxPortMask", "255"}})
        caps.Set("DIN0", k, v);
    // DAC0 is given a post-sample limit of 100, which leaves room for the count of 10 that its row
    // sets.
    for (auto [k, v] : {std::pair{"MaxClockingRateHz", "1000"},
                        {"MaxTrigRate", "10"},
                        {"MaxPortMask", "255"},
                        {"MaxPostSampleCounts", "100"}})
        caps.Set("DAC0", k, v);
    return caps;
}

// Runs the sequences directly on a device record, without going through the public initialisation
// call, so the result belongs to the sequence alone.
class ProgramSteps : public rt::RunTest {
  protected:
    void SetUp() override {
        // The port asks for a buffer size of 16, the lower end of the 16 to 64 that FullCaps
        // allows it.
        Load(FullCaps(), rt::BoardIni({{"ADC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}}},
                                       {"DAC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}}},
                                       {"DIN0", {{"NumOfBuffers", "2"}, {"BufferSize", "16"}}}}));
        // Run and the last test dereference the board's driver table, so the driver has to be in
        // place before a test body starts.
        ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0); // loads the driver
    }

    // Runs program on a fresh device of name after fn and with slot empty or not: its result
    // and whether the slot's function was called.
    template <class C, class S>
    std::pair<int, bool> Run(const char* name, const Fn<C, S>& fn, const char* slot, bool empty,
                             int (*program)(LogicalDeviceRecord*)) {
        // A new device for every run keeps state and record changes made by fn from reaching the
        // next run.
        int handle = Alloc(name);
        LogicalDeviceRecord* rec = DeviceAt(handle);
        void* original = rec->Caps;
        // A shallow copy: the selection lists it points to still belong to the original, so a
        // setter may replace a pointer but must not free or edit a list.
        C caps = *static_cast<C*>(original); // changed here, never the board's own
        rec->Caps = &caps;
        fn(caps, *static_cast<S*>(rec->State), *rec);
        // The table belongs to the board and outlives this device. It is copied whole before a
        // slot is emptied and put back right after the sequence, otherwise later runs would miss
        // the function.
        vorn::DriverTable saved = *rec->Board->DriverTable;
        if (empty) EmptySlot(*rec->Board->DriverTable, slot);
        // Cleared after allocation and setup, so that the log read below holds just the calls of
        // this sequence.
        log().Clear();
        int result = program(rec);
        *rec->Board->DriverTable = saved;
        // The copy lives on this stack frame, so the record must point to the original again
        // before the device is released and the frame ends.
        rec->Caps = original;
        // The added blank ends the name: without it _DRV_SetInputConfig would also match calls of
        // _DRV_SetInputConfigList.
        bool called = !log().Matching(std::string(slot) + " ").empty();
        EXPECT_GE(TX_ReleaseDevice(handle), 0);
        return {result, called};
    }

    // Up to four runs per row. For a row with code -10014 they give 1 and called, -10014 and not
    // called, 1 and not called, then 1 with the slot empty.
    template <class C, class S>
    void Check(const char* name, const std::vector<Row<C, S>>& rows,
               int (*program)(LogicalDeviceRecord*)) {
        for (const Row<C, S>& row : rows) {
            SCOPED_TRACE(std::string(name) + " " + row.slot);
            auto [bound, called] = Run<C, S>(name, row.on, row.slot, false, program);
            EXPECT_EQ(bound, 1);
            EXPECT_TRUE(called) << "condition holds, slot bound";
            auto [empty, calledEmpty] = Run<C, S>(name, row.on, row.slot, true, program);
            // A skipped step must succeed without its function; any other step must return exactly
            // its own code, which shows that no earlier step failed first.
            EXPECT_EQ(empty, row.code == kSkipped ? 1 : row.code);
            EXPECT_FALSE(calledEmpty);
            // A step without a condition has no state in which its empty slot could be harmless.
            if (!row.off) continue;
            auto [off, calledOff] = Run<C, S>(name, row.off, row.slot, false, program);
            EXPECT_EQ(off, 1);
            // The handlers of the notification block are sent whenever the driver has them.
            const std::string slot = row.slot;
            // The name prefix covers the whole notification block. Taking out codes -10029 and
            // -10027, the notify method and the buffers themselves, leaves the message handler,
            // its parameters and the callback.
            const bool sentAnyway =
                row.code != -10029 && row.code != -10027 && slot.find("_DRV_SetBuffer") == 0;
            if (!sentAnyway) {
                EXPECT_FALSE(calledOff) << "condition fails";
            }
            // The result still has to be 1 for those handlers: they may be sent outside their
            // method, but are not required there.
            auto [offEmpty, unused] = Run<C, S>(name, row.off, row.slot, true, program);
            EXPECT_EQ(offEmpty, 1) << "an empty slot matters only where the condition holds";
        }
    }
};

// C and S are deduced from the rows, and Run casts the record's capabilities and state to them
// unchecked. Device name, row set and sequence must therefore be of the same kind.
TEST_F(ProgramSteps, AnalogInput) {
    Check("ADC0", AdcRows(), ProgramAdc);
}
TEST_F(ProgramSteps, AnalogOutput) {
    Check("DAC0", DacRows(), ProgramDac);
}
TEST_F(ProgramSteps, DigitalPort) {
    Check("DIN0", DioRows(), ProgramDio);
}
TEST_F(ProgramSteps, Counter) {
    Check("CTR0", CtrRows(), ProgramCtr);
}

// The driver functions of the initialisation itself.
TEST_F(ProgramSteps, InitialisationSlots) {
    int adc = Alloc("ADC0");
    LogicalDeviceRecord* rec = DeviceAt(adc);
    // A reference to the live table, which the cases change in place; saved is the copy that
    // undoes each change.
    vorn::DriverTable& table = *rec->Board->DriverTable;
    const vorn::DriverTable saved = table;
    // The stop function appears twice with the same empty slot: with Running at 1 it is needed and
    // its absence is an error, with Running at 0 the initialisation succeeds without it.
    struct Case {
        const char* slot;
        int running; // the library's flag at the call
        int result;
    } cases[] = {
        {"_DRV_DriverMain", 0, TXE_NO_DRIVER_MAIN}, // never called through null
        {"_DRV_InitDevice", 0, TXE_NO_DRV_INIT_DEVICE},
        {"_DRV_StopDevice", 1, TXE_NO_DRV_STOP_DEVICE},
        {"_DRV_StopDevice", 0, 1},
        {"_DRV_SetErrOnTriggerOverrun", 1, 1},
    };
    // Cleared because two cases set Running to 1 and expect the initialisation to carry on past
    // that flag.
    rec->ErrOnReinitRunning = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EmptySlot(table, c.slot);
        rec->Running = c.running;
        EXPECT_EQ(InitLogicalDevice(adc), c.result);
        // The record counts as initialised exactly when the call returned a positive result.
        EXPECT_EQ(rec->Initialised, c.result > 0 ? 1 : 0);
        table = saved;
    }
    // The last case showed that this function may be absent. When it is present and returns an
    // error, that error becomes the result of the initialisation.
    vt::ScopedEnv refuse("VORN_FAKEDRV__DRV_SetErrOnTriggerOverrun", "-401030");
    EXPECT_EQ(InitLogicalDevice(adc), -401030);
}

} // namespace
