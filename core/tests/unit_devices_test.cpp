// Device records from the inside: releasing running devices, handles the resource manager should
// never hand out, the name rules and the list checks.
#include <climits>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "devices.h"
#include "tables_fixture.h"
#include "tlxgrm.h"

namespace {

// INT_MIN: the real resource manager answers.
int gForcedHandle = INT_MIN;

} // namespace

// Stands in for the resource manager's handle allocation inside this test program.
extern "C" int _ZOD_AllocHld(void) {
    if (gForcedHandle != INT_MIN) return gForcedHandle;
    using Fn = int (*)();
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_ZOD_AllocHld"));
    return real();
}

namespace {

using tt::IniDoc;
using Lines = std::vector<std::string>;
using namespace tlx;

class DeviceRecords : public tt::TablesTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), tt::TestEnv()).c_str()), 1);
    }
    void TearDown() override {
        gForcedHandle = INT_MIN;
        tt::TablesTest::TearDown();
    }
};

// A device counts as running when the driver says so; release then stops it first, unless it
// refuses to release a running device (a refusal asks the driver once more in the release).
TEST_F(DeviceRecords, ReleaseStopsWhatRuns) {
    struct Case {
        const char* what;
        const char* status; // the driver's _DRV_GetDevStatus
        int errOnReleaseRunning;
        int result;
        Lines calls;
    } cases[] = {
        {"running, refused", "1", 1, TXE_RELEASE_RUNNING, {"_DRV_GetDevStatus 0 0 1"}},
        {"running, stopped first",
         "1",
         0,
         0,
         {"_DRV_GetDevStatus 0 0 1", "_DRV_StopDevice 0 0 0 0", "_DRV_DriverMain 0 105 0x0 null"}},
        {"idle",
         "0",
         1,
         0,
         {"_DRV_GetDevStatus 0 0 1", "_DRV_GetDevStatus 0 0 1", "_DRV_DriverMain 0 105 0x0 null"}},
        {"status error, stopped",
         "-404000",
         1,
         0,
         {"_DRV_GetDevStatus 0 0 1", "_DRV_GetDevStatus 0 0 1", "_DRV_StopDevice 0 0 0 0",
          "_DRV_DriverMain 0 105 0x0 null"}},
    };
    ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt::ScopedEnv status("VORN_FAKEDRV__DRV_GetDevStatus", c.status);
        ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0);
        LogicalDeviceRecord* rec = DeviceAt(0);
        rec->Initialised = 1;
        rec->Running = 1;
        rec->ErrOnReleaseRunning = c.errOnReleaseRunning;
        log().Clear();
        EXPECT_EQ(TX_ReleaseDevice(0), c.result);
        EXPECT_EQ(log().Lines(), c.calls);
        if (c.result < 0) {
            rec->ErrOnReleaseRunning = 0;
            vt::ScopedEnv idle("VORN_FAKEDRV__DRV_GetDevStatus", "0");
            EXPECT_EQ(TX_ReleaseDevice(0), 0);
        }
    }
}

// Releasing the environment stops running devices whatever their ErrOnReleaseRunning.
TEST_F(DeviceRecords, EnvironmentReleaseStopsRunningDevices) {
    vt::ScopedEnv status("VORN_FAKEDRV__DRV_GetDevStatus", "1");
    ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0);
    ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    DeviceAt(0)->Initialised = 1;
    DeviceAt(0)->ErrOnReleaseRunning = 1;
    log().Clear();
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    EXPECT_EQ(log().Lines(), (Lines{"_DRV_GetDevStatus 0 0 1", "_DRV_StopDevice 0 0 0 0",
                                    "_DRV_DriverMain 0 105 0x0 null",
                                    "_DRV_DriverMain 0 103 0x0 null", "unload fakedrv_full"}));
}

TEST_F(DeviceRecords, StopClearsRunningOnlyOnSuccess) {
    ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0);
    ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    LogicalDeviceRecord* rec = DeviceAt(0);
    rec->Initialised = rec->Running = 1;
    {
        vt::ScopedEnv refuse("VORN_FAKEDRV__DRV_StopDevice", "-401003");
        EXPECT_EQ(TX_StopDevice(0), -401003);
        EXPECT_EQ(rec->Running, 1);
    }
    EXPECT_EQ(TX_StopDevice(0), 1);
    EXPECT_EQ(rec->Running, 0);
}

// The start marks the device running before the driver starts it (a callback may stop it before
// the driver returns); a start the driver refuses puts back what was there.
TEST_F(DeviceRecords, StartSetsRunningOnlyOnSuccess) {
    struct Case {
        const char* start; // the driver's _DRV_StartDevice
        int runningBefore;
        int runningAfter;
    } cases[] = {
        {"1", 0, 1},
        {"-401013", 0, 0},
        {"0", 0, 0},
        {"-401011", 1, 1}, // a run that ended in the driver, not yet seen by the library
    };
    ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0);
    ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    LogicalDeviceRecord* rec = DeviceAt(0);
    rec->Initialised = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        vt::ScopedEnv start("VORN_FAKEDRV__DRV_StartDevice", c.start);
        rec->Running = c.runningBefore;
        EXPECT_EQ(TX_StartDevice(0), std::stoi(c.start));
        EXPECT_EQ(rec->Running, c.runningAfter);
    }
}

// Handles outside the table, or of a slot in use, are never used as an index.
TEST_F(DeviceRecords, HandlesTheTableCannotTakeAreRefused) {
    ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    struct Case {
        int handle;
        int result;
    } cases[] = {{1024, TXE_DEVICE_TABLE_FULL},
                 {1 << 30, TXE_DEVICE_TABLE_FULL},
                 {0, TXE_DEVICE_TABLE_FULL},
                 {-7, -7}};
    for (const Case& c : cases) {
        gForcedHandle = c.handle;
        EXPECT_EQ(TX_AllocateDevice("DIN0", 0), c.result) << c.handle;
        EXPECT_EQ(Env().deviceCount, 1) << c.handle;
    }
    gForcedHandle = INT_MIN;
    EXPECT_STREQ(DeviceAt(0)->DeviceName, "ADC0");
    EXPECT_EQ(TX_AllocateDevice("DIN0", 0), 1);
}

TEST_F(DeviceRecords, TransferMethodAndCycleModeLeadEveryLayout) {
    for (const char* device : {"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"}) {
        int h = TX_AllocateDevice(device, 0);
        ASSERT_GE(h, 0) << device;
        EXPECT_EQ(GetTransferMethod(DeviceAt(h)), device[0] == 'A' ? 2 : 1) << device;
        EXPECT_EQ(GetCycleMode(DeviceAt(h)), 1) << device;
    }
    EXPECT_EQ(GetTransferMethod(nullptr), TXE_NULL_DEVICE);
    LogicalDeviceRecord odd{};
    odd.DeviceKind = 3;
    EXPECT_EQ(GetCycleMode(&odd), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(AllocDeviceState(&odd, 32), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(AllocDeviceState(nullptr, 1), TXE_NULL_DEVICE);
}

TEST(NameRules, KindFromTheFirstLettersFound) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"ADC0", 1},    {"DAC1", 2},    {"DIN3", 4},   {"DOT0", 8},
                 {"CTR2", 16},   {"DACADC", 1},  {"DINDAC", 2}, {"CTRDOT", 8},
                 {"xxDINyy", 4}, {"adc0", -501}, {"", -501},    {nullptr, -501}};
    for (const Case& c : cases)
        EXPECT_EQ(DeviceTypeFromName(c.name), c.kind) << (c.name ? c.name : "null");
    EXPECT_EQ(DeviceTypeFromName(("CTR" + std::string(76, '0')).c_str()), 16);
    EXPECT_EQ(DeviceTypeFromName(("CTR" + std::string(77, '0')).c_str()), TXE_DEVICE_NAME_TOO_LONG);
    EXPECT_EQ(LogicalDeviceNumber(nullptr, "ADC0"), TXE_NULL_BOARD);
    EXPECT_EQ(LogicalDeviceNumber(nullptr, "AD"), TXE_CAPS_NULL_SECTION);
}

TEST(ListChecks, ConsecutiveAndDiffers) {
    const int values[] = {3, 1, 4, 1, 5, 1, 6, 2};
    struct Case {
        int first, step, count;
        int consecutive, differs;
    } cases[] = {
        {0, 2, 6, 1, 1}, // 3 4 5
        {1, 2, 6, 0, 0}, // 1 1 1
        {1, 2, 8, 0, 1}, // 1 1 1 2
        {0, 2, 8, 1, 1}, // 3 4 5 6
        {0, 2, 2, 1, 0}, // count equals step
        {7, 2, 8, 1, 0}, // first + step reaches count
        {0, 1, 3, 0, 1}, // 3 1 4
        {3, 1, 6, 0, 1}, // 1 5 1
        {0, 0, 8, TXE_LIST_CONSECUTIVE_BAD, TXE_LIST_DIFFERS_BAD},
        {0, 3, 2, TXE_LIST_CONSECUTIVE_BAD, TXE_LIST_DIFFERS_BAD},
        {0, -1, 8, TXE_LIST_CONSECUTIVE_BAD, TXE_LIST_DIFFERS_BAD},
        {-1, 1, 8, TXE_LIST_CONSECUTIVE_BAD, TXE_LIST_DIFFERS_BAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.step) + "/" +
                     std::to_string(c.count));
        EXPECT_EQ(IsConsecutive(values, c.first, c.step, c.count), c.consecutive);
        EXPECT_EQ(AnyDiffers(values, c.first, c.step, c.count), c.differs);
    }
    EXPECT_EQ(IsConsecutive(nullptr, 0, 1, 1), TXE_LIST_CONSECUTIVE_BAD);
    EXPECT_EQ(AnyDiffers(nullptr, 0, 1, 1), TXE_LIST_DIFFERS_BAD);
    const int overflow[] = {INT_MAX, INT_MIN};
    EXPECT_EQ(IsConsecutive(overflow, 0, 1, 2), 0);
}

} // namespace
