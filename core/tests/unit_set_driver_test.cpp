// The setting calls that reach the board driver at once, against the recording fake driver:
// the actual clock rate (loading the driver), the software gate, and the channel list sent
// to an initialised analog input. Also the codes for a device record whose kind value is none
// of the five, which only a damaged record can have.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "boards.h"
#include "set_listfixture.h"

namespace {

using st::IniDoc;
using Lines = std::vector<std::string>;

class SetDriver : public st::ListsTest {
  protected:
    void LoadWith(const std::string& driver) {
        IniDoc caps = caps_;
        caps.Set("Driver", "DevDrvName", driver);
        Load(caps);
    }
    tlx::LogicalDeviceRecord* Rec(const char* name) { return tlx::DeviceAt(Handle(name)); }
    // What TX_InitDevice leaves behind, without its programming: the driver loaded and the
    // device initialised.
    void Initialise(const char* name) {
        ASSERT_EQ(tlx::LoadBoardDriver(Rec(name)->Board), 1);
        Rec(name)->Initialised = 1;
    }
};

TEST_F(SetDriver, ActualClockRateLoadsTheDriverAndSendsTheStoredClock) {
    LoadWith("libfakedrv_full.so");
    vt::ScopedEnv answer("VORN_FAKEDRV__DRV_GetActualClkRate", "1234.5");
    ASSERT_EQ(TX_SetClockSource(Handle("ADC0"), "beta"), 1);
    ASSERT_EQ(TX_SetClockRate(Handle("ADC0"), 5000, 2), 1);
    double rate = 0;
    EXPECT_EQ(TX_GetActualClkRate(Handle("ADC0"), &rate), 1);
    EXPECT_EQ(rate, 1234.5);
    EXPECT_EQ(log().Lines(),
              (Lines{"load fakedrv_full", "_DRV_DriverMain 0 102 0x1c210300 \\\\.\\vorndm32",
                     "_DRV_GetActualClkRate 0 0 22 5000 2"}));
    log().Clear();
    // A counter sends source 0, rate 0 and its own units, without a list.
    rate = 0;
    EXPECT_EQ(TX_GetActualClkRate(Handle("CTR0"), &rate), 1);
    EXPECT_EQ(log().Lines(), Lines{"_DRV_GetActualClkRate 0 96 0 0 0"});
    EXPECT_EQ(TX_GetActualClkRate(Handle("DIN0"), &rate), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetActualClkRate(Handle("ADC0"), nullptr), TXE_NULL_DEVICE);
    EXPECT_EQ(TX_GetActualClkRate(-1, &rate), TXE_BAD_HANDLE);
}

// Negative answers are codes, handed on as ints with the output untouched; answers that are
// not numbers or lie beyond an int do not reach undefined conversions.
TEST_F(SetDriver, ActualClockRateAnswers) {
    LoadWith("libfakedrv_full.so");
    struct Case {
        const char* answer;
        int rc;
        double rate;
    } cases[] = {{"0", 1, 0.0},          {"-405035", -405035, 7.0},
                 {"-1.9", -1, 7.0},      {"-1e300", INT_MIN, 7.0},
                 {"-inf", INT_MIN, 7.0}, {"nan", INT_MIN, 7.0},
                 {"inf", 1, HUGE_VAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        vt::ScopedEnv answer("VORN_FAKEDRV__DRV_GetActualClkRate", c.answer);
        double rate = 7.0;
        EXPECT_EQ(TX_GetActualClkRate(Handle("DAC0"), &rate), c.rc);
        EXPECT_EQ(rate, c.rate);
    }
}

TEST_F(SetDriver, ActualClockRateNeedsTheListTheDriverAndItsFunction) {
    IniDoc caps = caps_;
    caps.Remove("ADC0", "ClockSourceSel0");
    caps.Remove("ADC0", "ClockSourceSel1");
    Load(caps);
    double rate = 7.0;
    EXPECT_EQ(TX_GetActualClkRate(Handle("ADC0"), &rate), TXE_NOT_OFFERED);
    EXPECT_TRUE(log().Lines().empty()); // refused before the driver is loaded

    LoadWith("libfakedrv_mainonly.so");
    EXPECT_EQ(TX_GetActualClkRate(Handle("ADC0"), &rate), TXE_NO_DRV_GET_ACTUAL_CLK_RATE);
    LoadWith("libnosuchdriver.so");
    EXPECT_LT(TX_GetActualClkRate(Handle("ADC0"), &rate), -100000);
    EXPECT_EQ(rate, 7.0);
}

TEST_F(SetDriver, SoftwareGate) {
    LoadWith("libfakedrv_full.so");
    vt::ScopedEnv status("VORN_FAKEDRV__DRV_GetSwGate", "5");
    vt::ScopedEnv result("VORN_FAKEDRV__DRV_SetSwGate", "3");
    int dot = Handle("DOT0");
    EXPECT_EQ(TX_SetSwGate(dot, -1), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_GetSwGateStatus(dot), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_SetSwGate(Handle("CTR0"), 1), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetSwGateStatus(Handle("CTR0")), TXE_NOT_OFFERED);
    Initialise("DOT0");
    log().Clear();
    EXPECT_EQ(TX_SetSwGate(dot, -1), 3);
    EXPECT_EQ(TX_SetSwGate(dot, 0), 3);
    EXPECT_EQ(TX_SetSwGate(dot, 1), 3);
    EXPECT_EQ(TX_GetSwGateStatus(dot), 5);
    EXPECT_EQ(log().Lines(), (Lines{"_DRV_SetSwGate 0 64 1", "_DRV_SetSwGate 0 64 0",
                                    "_DRV_SetSwGate 0 64 0", "_DRV_GetSwGate 0 64"}));

    IniDoc caps = caps_;
    st::RemoveEverywhere(caps, "GateSrcSel");
    Load(caps);
    Initialise("DOT0");
    EXPECT_EQ(TX_SetSwGate(Handle("DOT0"), 1), TXE_SW_GATE_NO_LIST);
    EXPECT_EQ(TX_GetSwGateStatus(Handle("DOT0")), TXE_SW_GATE_STATUS_NO_LIST);

    LoadWith("libfakedrv_mainonly.so");
    Initialise("ADC0");
    EXPECT_EQ(TX_SetSwGate(Handle("ADC0"), 1), TXE_NO_DRV_SET_SW_GATE);
    EXPECT_EQ(TX_GetSwGateStatus(Handle("ADC0")), TXE_NO_DRV_GET_SW_GATE);
}

// Bad handles are refused before anything else: no driver is loaded or called.
TEST_F(SetDriver, BadHandlesReachNoDriver) {
    LoadWith("libfakedrv_full.so");
    int released = Handle("DOT0");
    ASSERT_EQ(TX_ReleaseDevice(released), released);
    log().Clear();
    for (int h : {-1, 1024, released}) {
        SCOPED_TRACE(h);
        double rate = 7.0;
        PortStruct port{};
        EXPECT_EQ(TX_GetActualClkRate(h, &rate), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_GetMaxClkRate(h, &rate), TXE_BAD_HANDLE);
        EXPECT_EQ(rate, 7.0);
        EXPECT_EQ(TX_SetSwGate(h, -1), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_GetSwGateStatus(h), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_SetPortStruct(h, &port), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_GetPortStruct(h, &port), TXE_BAD_HANDLE);
        EXPECT_EQ(TX_GetNumberOfChans(h), TXE_BAD_HANDLE);
    }
    EXPECT_TRUE(log().Lines().empty());
}

// A stored code that no entry of its list holds has no name: the name getter answers -1 and
// writes nothing, the record getter still answers 1 with that name field untouched.
TEST_F(SetDriver, StoredCodeWithoutAnEntry) {
    int h = Handle("ADC0");
    Adc()->DataCode = 99;
    Adc()->TrigMode = 99;
    char name[8];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(TX_GetDataCode(h, name, sizeof name), TXE_NOT_OFFERED);
    EXPECT_EQ(std::string(name, sizeof name), std::string(sizeof name, 'x'));
    TriggerStruct t;
    std::memset(&t, 0x5A, sizeof t);
    ASSERT_EQ(TX_GetTriggerStruct(h, &t), 1);
    EXPECT_EQ(t.mode, 99);
    EXPECT_EQ(t.modeName[0], 0x5A);
    EXPECT_STREQ(t.sourceName, "alpha");
}

// A channel list set on an initialised analog input that is not running goes to the driver
// at once, and the driver's answer is the call's.
TEST_F(SetDriver, ChannelListReachesAnInitialisedStoppedAnalogInput) {
    LoadWith("libfakedrv_full.so");
    vt::ScopedEnv values("VORN_FAKEDRV_LISTS", "1");
    vt::ScopedEnv answer("VORN_FAKEDRV__DRV_SetChanGainList", "-77");
    int adc = Handle("ADC0");
    ASSERT_EQ(TX_SetMaxEndChan(adc, 15), 1);
    ListStruct list = st::Text("3(x1),4(x10)");
    EXPECT_EQ(TX_SetChannelList(adc, &list), 1); // not initialised: stored only
    Initialise("ADC0");
    Initialise("DIN0");
    log().Clear();
    EXPECT_EQ(TX_SetChannelList(adc, &list), -77);
    EXPECT_EQ(TX_SetChannelList(Handle("DIN0"), &list), 1); // only analog input
    list = st::Text("9(x1)");
    EXPECT_EQ(TX_SetChannelList(adc, &list), -77);
    EXPECT_EQ(log().Matching("_DRV_SetChanGainList"),
              (Lines{"_DRV_SetChanGainList 0 0 [3,1,4,10] 4 1 1",
                     "_DRV_SetChanGainList 0 0 [9,1] 2 1 0"}));
    // Refused lists are not sent.
    list = st::Text("99(x1)");
    EXPECT_EQ(TX_SetChannelList(adc, &list), TXE_GAIN_CHANNEL_ABOVE_RANGE);
    EXPECT_EQ(log().Matching("_DRV_SetChanGainList").size(), 2u);

    // While running, the list waits for the next initialisation.
    vt::ScopedEnv running("VORN_FAKEDRV__DRV_GetDevStatus", "1");
    list = st::Text("5(x1)");
    EXPECT_EQ(TX_SetChannelList(adc, &list), 1);
    EXPECT_EQ(log().Matching("_DRV_SetChanGainList").size(), 2u);
    EXPECT_EQ(log().Matching("_DRV_GetDevStatus 0 0 1").size(), 3u);
}

TEST_F(SetDriver, ChannelListWithoutTheDriverFunction) {
    LoadWith("libfakedrv_mainonly.so");
    Initialise("ADC0");
    ListStruct list = st::Array({0, 1});
    EXPECT_EQ(TX_SetChannelList(Handle("ADC0"), &list), TXE_NO_DRV_SET_CHAN_GAIN_LIST);
    // The list itself is stored for the next initialisation.
    EXPECT_EQ(st::GetText(TX_GetChannelList, Handle("ADC0")), "0(x1)");
}

// A record whose kind value is none of the five: -501 from most calls, -1 from the filter and
// counter-mode calls, and the flags still work.
TEST_F(SetDriver, KindValueOutsideTheFive) {
    Load(caps_);
    int h = Handle("ADC0");
    tlx::LogicalDeviceRecord* rec = Rec("ADC0");
    rec->DeviceKind = 3;
    char name[80];
    TriggerStruct t{};
    FilterStruct f{};
    PortStruct p{};
    ListStruct l = st::Text("0");
    double rate = 0;
    EXPECT_EQ(TX_SetTriggerMode(h, "alpha"), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetDataCode(h, name, sizeof name), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetClockRate(h, 5, 1), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetClockRate(h, 5, 3), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetPortMask(h, 1), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetMinStartChan(h), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetNumberOfChans(h), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetTriggerStruct(h, &t), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetMaxClkRate(h, &rate), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetActualClkRate(h, &rate), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetSwGate(h, 1), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetPortStruct(h, &p), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetPortStruct(h, &p), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetChannelList(h, &l), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetCjList(h, &l), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetGainGlobal(h, "x1"), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetFilterType(h, "alpha"), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetFilterFreq(h, 100), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetFilterStruct(h, &f), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetCtrMode(h, "alpha"), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetCtrMode(h, name, sizeof name), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetAutoInitBuffers(h, 0), 1);
    EXPECT_EQ(TX_GetAutoInitBuffers(h), 0);
    rec->DeviceKind = 1;
}

// The two lists that a capabilities file must have cannot be absent from a loaded file; a
// record without them still gets their codes.
TEST_F(SetDriver, RequiredListsMissingFromTheRecord) {
    Load(caps_);
    int h = Handle("DIN0");
    auto* caps = static_cast<tlx::DioCaps*>(Rec("DIN0")->Caps);
    tlx::SelEntry* methods = caps->DataTransferMethodSel;
    tlx::SelEntry* cycles = caps->CycleModeSel;
    caps->DataTransferMethodSel = nullptr;
    caps->CycleModeSel = nullptr;
    char name[80];
    EXPECT_EQ(TX_SetDataTransferMethod(h, "alpha"), TXE_TRANSFER_METHOD_NO_LIST);
    EXPECT_EQ(TX_SetCycleMode(h, "alpha"), TXE_CYCLE_MODE_NO_LIST);
    EXPECT_EQ(TX_GetCycleMode(h, name, sizeof name), TXE_NOT_OFFERED);
    caps->DataTransferMethodSel = methods;
    caps->CycleModeSel = cycles;
}

} // namespace
