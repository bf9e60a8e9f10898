// Logical devices through the TX_ calls: the checks of an allocation in their order, the
// driver commands of a release, device strings, and many allocations in a row.
#include <string>
#include <vector>

#include "tables_fixture.h"

namespace {

using tt::IniDoc;
using Lines = std::vector<std::string>;

class Devices : public tt::TablesTest {
  protected:
    void Load(IniDoc caps = tt::TestCaps(), IniDoc env = tt::TestEnv()) {
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), 1);
    }
};

TEST_F(Devices, AllocationChecksComeInOrder) {
    // Before anything is loaded: the board ID first, then the missing environment.
    EXPECT_EQ(TX_AllocateDevice("ADC0", -1), TXE_BAD_BOARD_ID);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 256), TXE_BAD_BOARD_ID);
    EXPECT_EQ(TX_AllocateDevice(nullptr, 0), TXE_NO_ENVIRONMENT);

    IniDoc caps = tt::TestCaps();
    // A name holding both DAC and ADC is an analog input; its section is a plain device.
    caps.Set("Board", "AdcSubSectionSupported1", "DAC_ADC, 1, fixed");
    tt::AddPlainDevice(caps, "DAC_ADC");
    Load(caps);
    const std::string adc79 = "ADC" + std::string(76, 'x'), adc80 = adc79 + "x";
    struct Case {
        const char* name;
        int board;
        int code;
    } cases[] = {
        {nullptr, 0, TXE_CAPS_NULL_SECTION},
        {"adc0", 0, TXE_CAPS_NULL_SECTION}, // the kind's letters are case sensitive
        {"PORT", 0, TXE_CAPS_NULL_SECTION},
        {adc79.c_str(), 0, TXE_DEVICE_NOT_ON_BOARD}, // 79 characters pass the name rules
        {adc80.c_str(), 0, TXE_DEVICE_NAME_TOO_LONG},
        {"ADC0", 3, TXE_BAD_BOARD_ID},
        {"ADC1", 0, TXE_DEVICE_NOT_ON_BOARD},
        {"DAC1", 0, TXE_DEVICE_NOT_ON_BOARD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TX_AllocateDevice(c.name, c.board), c.code) << (c.name ? c.name : "null");
    EXPECT_EQ(TX_AllocateDevice("DAC_ADC", 0), 0);
    EXPECT_EQ(TX_AllocateDevice("Adc0", 0), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_AllocateDevice("xADC0", 0), TXE_DEVICE_NOT_ON_BOARD);
}

TEST_F(Devices, SubSectionNamesMatchInAnyCase) {
    IniDoc caps = tt::TestCaps();
    caps.Set("Board", "AdcSubSectionSupported0", "adc0, 0, fixed");
    Load(caps);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
}

// One handle per logical device; the same name on another board is another device.
TEST_F(Devices, SecondHandleOfOneDeviceIsRefused) {
    Load(tt::TestCaps(), tt::TestEnv({0, 1}));
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_DEVICE_IN_USE);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 1), 1);
    EXPECT_EQ(TX_ReleaseDevice(0), 0);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
}

TEST_F(Devices, HandlesAreLowestFreeAndReleasedOnce) {
    Load();
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
    EXPECT_EQ(TX_AllocateDevice("DIN0", 0), 1);
    EXPECT_EQ(TX_AllocateDevice("CTR0", 0), 2);
    EXPECT_EQ(TX_ReleaseDevice(0), 0);
    EXPECT_EQ(TX_ReleaseDevice(0), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_AllocateDevice("DOT0", 0), 0);
    for (int bad : {-1, 1024, 3})
        EXPECT_EQ(TX_ReleaseDevice(bad), TXE_BAD_HANDLE) << bad;
}

TEST_F(Devices, DeviceStringsAndProduct) {
    Load();
    int h = TX_AllocateDevice("DAC0", 0);
    ASSERT_EQ(h, 0);
    EXPECT_EQ(TX_GetMfgProductId(h), 7201);
    EXPECT_EQ(TX_GetMfgProductId(5), TXE_BAD_HANDLE);
    char buf[100];
    EXPECT_EQ(TX_GetLdsString(h, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(TX_SetLdsString(h, std::string(81, 'l').c_str()), TXE_DEVICE_NAME_TOO_LONG);
    EXPECT_EQ(TX_SetLdsString(h, nullptr), TXE_DEVICE_NAME_TOO_LONG);
    EXPECT_EQ(TX_SetLdsString(h, std::string(80, 'l').c_str()), 1);
    EXPECT_EQ(TX_GetLdsString(h, buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), std::string(79, 'l'));
    EXPECT_EQ(TX_GetLdsString(h, buf, 3), 1);
    EXPECT_STREQ(buf, "ll");
    EXPECT_EQ(TX_GetLdsString(h, nullptr, 3), TXE_NAME_TOO_LONG);
    EXPECT_EQ(TX_SetLdsString(7, "x"), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_GetLdsString(7, buf, 3), TXE_BAD_HANDLE);
}

// Commands 105 only once the driver is loaded, one per release; 103 and the unload last.
TEST_F(Devices, ReleaseOrderInTheDriver) {
    Load();
    int adc = TX_AllocateDevice("ADC0", 0), dac = TX_AllocateDevice("DAC0", 0);
    ASSERT_EQ(adc, 0);
    ASSERT_EQ(dac, 1);
    EXPECT_EQ(TX_AllocateDevice("CTR0", 0), 2);
    EXPECT_EQ(TX_ReleaseDevice(2), 2); // no driver yet: nothing to tell it
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_EQ(TX_GetBoardHardwareId(0), 1.0);
    log().Clear();
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
    EXPECT_EQ(log().Lines(), Lines{"_DRV_DriverMain 0 105 0x0 null"});
    // The device is not initialised: no status query, no stop.
    EXPECT_EQ(TX_GetDeviceStatus(dac), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_StopDevice(dac), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_GetDeviceStatus(adc), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_StopDevice(adc), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    EXPECT_EQ(log().Lines(),
              (Lines{"_DRV_DriverMain 0 105 0x0 null", "_DRV_DriverMain 0 105 0x10 null",
                     "_DRV_DriverMain 0 103 0x0 null", "unload fakedrv_full"}));
    EXPECT_EQ(TX_GetLdsString(dac, nullptr, 0), TXE_BAD_HANDLE);
}

// 1024 devices on four boards of 256 analog inputs each; the 1025th is refused first of all.
TEST_F(Devices, TableHoldsAThousandTwentyFourDevices) {
    IniDoc caps = tt::TestCaps();
    for (int n = 0; n < 256; ++n) {
        std::string name = "ADC" + std::to_string(n);
        caps.Set("Board", "AdcSubSectionSupported" + std::to_string(n), name + ", 0, fixed");
        if (n) tt::AddPlainDevice(caps, name);
    }
    Load(caps, tt::TestEnv({0, 1, 2, 3}));
    for (int h = 0; h < 1024; ++h)
        ASSERT_EQ(TX_AllocateDevice(("ADC" + std::to_string(h % 256)).c_str(), h / 256), h);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_DEVICE_TABLE_FULL);
    EXPECT_EQ(TX_AllocateDevice("nothing", 9), TXE_DEVICE_TABLE_FULL);
    EXPECT_EQ(TX_ReleaseDevice(1000), 1000);
    EXPECT_EQ(TX_AllocateDevice("ADC232", 3), 1000);
}

// A failing read of the settings releases what the allocation made: the handle comes back.
TEST_F(Devices, FailedSettingsReleaseTheDevice) {
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "CycleMode", "SOMETIMES");
    Write("board.ini", ini);
    Load();
    EXPECT_EQ(TX_GetBoardHardwareId(0), 1.0);
    log().Clear();
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_CYCLE_MODE);
    EXPECT_EQ(log().Lines(), Lines{"_DRV_DriverMain 0 105 0x0 null"});
    EXPECT_EQ(TX_AllocateDevice("DIN0", 0), 0);
}

TEST_F(Devices, TenThousandAllocationsAndReleases) {
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "ChannelList0", "0(x1),1(x10),2(x1)");
    ini.Set("LogicalDevice0", "TcList0", "1(type_k)");
    tt::AgeFile(Write("board.ini", ini));
    IniDoc caps = tt::TestCaps();
    tt::AgeFile(Write("test.cap", caps));
    std::string env = Write("test.con", tt::TestEnv());
    tt::AgeFile(env);
    ASSERT_EQ(TX_LoadEnvironment(env.c_str()), 1);
    ASSERT_EQ(TX_GetBoardHardwareId(0), 1.0); // the driver too, so that releases reach it
    vt::ScopedEnv quiet("VORN_FAKEDRV_LOG", std::nullopt);
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(TX_AllocateDevice("ADC0", 0), 0) << i;
        ASSERT_EQ(TX_AllocateDevice("DAC0", 0), 1) << i;
        ASSERT_EQ(TX_ReleaseDevice(0), 0) << i;
        ASSERT_EQ(TX_ReleaseDevice(1), 1) << i;
    }
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
}

} // namespace
