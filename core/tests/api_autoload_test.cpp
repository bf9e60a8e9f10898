// The automatic load of "Vorn-Kit.con" from the Windows directory by an allocation made while
// no environment is loaded, and the sample configuration.
//
// A successful automatic load sets a flag that stays for the life of the library, so those
// tests run in a child process of their own (EXPECT_EXIT forks); the child reports its failures
// on its standard error and ends with a non-zero code.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest-spi.h>

#include "tables_fixture.h"

namespace {

using tt::IniDoc;

void Isolated(const std::function<void()>& body) {
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& r = results.GetTestPartResult(i);
                std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?",
                             r.line_number(), r.message());
            }
            std::_Exit(results.size() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

class AutoLoad : public tt::TablesTest {
  protected:
    // Vorn-Kit.con (the test environment with AutoLoad) and test.cap in the Windows directory.
    void WriteDefault(const char* autoLoad, IniDoc env = tt::TestEnv()) {
        if (autoLoad) env.Set("Environment", "AutoLoad", autoLoad);
        Write("test.cap", tt::TestCaps());
        Write("board.ini", IniDoc());
        Write("Vorn-Kit.con", env);
    }
    static bool Loaded() {
        char buf[4];
        return TX_GetEnvString(buf, sizeof buf) == 1;
    }
};

TEST_F(AutoLoad, OnlyWhenTheDefaultFileAsksForIt) {
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_NO_ENVIRONMENT); // no file at all
    for (const char* value : {static_cast<const char*>(nullptr), "NO", "disabled", "maybe", "2"}) {
        SCOPED_TRACE(value ? value : "absent");
        WriteDefault(value);
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_NO_ENVIRONMENT);
        EXPECT_FALSE(Loaded());
    }
}

TEST_F(AutoLoad, AFailedLoadIsTheAllocationsResult) {
    IniDoc env = tt::TestEnv();
    env.Set("Board0", "BoardID", "300");
    WriteDefault("YES", env);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_ENV_BAD_BOARD_ID);
    EXPECT_FALSE(Loaded());
}

// The path of the default file is held in an 80-byte field like every file name.
TEST_F(AutoLoad, TooLongAWindowsDirectoryIsRefused) {
    std::string deep = dir().File(std::string(80, 'w'));
    std::filesystem::create_directories(deep);
    vt::ScopedEnv windir("VORN_WINDIR", deep);
    WriteDefault("YES"); // still in the short folder
    for (const char* name : {"test.cap", "board.ini", "Vorn-Kit.con"})
        std::filesystem::copy_file(dir().File(name), deep + "/" + name);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_ENV_FILE_NAME_TOO_LONG);
    EXPECT_FALSE(Loaded());
}

TEST_F(AutoLoad, EnvironmentGoesWithItsLastDeviceEvenWhenLoadedLater) {
    WriteDefault("yes");
    std::string explicitEnv = Write("test.con", tt::TestEnv());
    Isolated([&] {
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
        EXPECT_TRUE(Loaded());
        EXPECT_EQ(TX_AllocateDevice("DIN0", 0), 1);
        EXPECT_EQ(TX_ReleaseDevice(0), 0);
        EXPECT_TRUE(Loaded());
        EXPECT_EQ(TX_ReleaseDevice(1), 1);
        EXPECT_FALSE(Loaded());
        // The flag stays: an environment loaded by hand now goes with its last device too.
        EXPECT_EQ(TX_LoadEnvironment(explicitEnv.c_str()), 1);
        EXPECT_EQ(TX_AllocateDevice("CTR0", 0), 0);
        EXPECT_EQ(TX_ReleaseDevice(0), 0);
        EXPECT_FALSE(Loaded());
    });
}

TEST_F(AutoLoad, EarlyRefusalKeepsTheLoadedEnvironment) {
    WriteDefault("ENABLED");
    Isolated([&] {
        EXPECT_EQ(TX_AllocateDevice("ADC9", 0), TXE_DEVICE_NOT_ON_BOARD);
        EXPECT_TRUE(Loaded());
    });
}

TEST_F(AutoLoad, SettingsFailureReleasesTheLoadedEnvironment) {
    WriteDefault("1");
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "ErrorLogging", "sometimes");
    Write("board.ini", ini);
    Isolated([&] {
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_ERROR_LOGGING);
        EXPECT_FALSE(Loaded());
    });
}

class Samples : public ::testing::Test {
  protected:
    vt::ScopedEnv windir_{"VORN_WINDIR", VORN_SAMPLES_DIR};
    void TearDown() override { TX_ReleaseEnvironment(); }
};

const char* const kSampleDevices[] = {"ADC0", "DAC0", "DAC1", "DIN0", "DIN1",
                                      "DIN2", "DIN3", "DOT0", "DOT1", "DOT2",
                                      "DOT3", "CTR0", "CTR1", "CTR2", "CTR3"};

TEST_F(Samples, EveryDeviceOfTheSampleBoardAllocates) {
    ASSERT_EQ(TX_LoadEnvironment("Vorn-Kit.con"), 1);
    char name[80];
    EXPECT_EQ(TX_GetBoardName(0, name, sizeof name), 0);
    EXPECT_STREQ(name, "Doz7201OD");
    int expected = 0;
    for (const char* device : kSampleDevices) {
        EXPECT_EQ(TX_AllocateDevice(device, 0), expected++) << device;
    }
    EXPECT_EQ(TX_GetLdsString(0, name, sizeof name), 1);
    EXPECT_STREQ(name, "Analog input"); // read from the sample's board initialization file
    EXPECT_EQ(TX_GetMfgProductId(0), 7201);
}

TEST_F(Samples, LoadAutomatically) {
    Isolated([] {
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
        EXPECT_EQ(TX_ReleaseDevice(0), 0);
        char buf[4];
        EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), TXE_NO_ENVIRONMENT);
    });
}

} // namespace
