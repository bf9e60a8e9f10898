// Initialisation, start and stop through the TX_ calls: the driver load on first need, the
// base-address check, the checks made before and during programming, and the running state.
#include <climits>
#include <unistd.h>

#include "run_fixture.h"

namespace {

using rt::IniDoc;
using rt::Lines;

// The folder of this test program, where the fake drivers are built.
std::string ProgramDir() {
    char path[4096] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string p(path, n > 0 ? std::size_t(n) : 0);
    return p.substr(0, p.rfind('/'));
}

class InitDevice : public rt::RunTest {};

// A failed load leaves nothing behind: the next initialisation loads again, and succeeds once
// the library is there.
TEST_F(InitDevice, MissingDriverLibraryIsTriedAgain) {
    IniDoc caps = tt::TestCaps();
    caps.Set("Driver", "DevDrvName", "libfakedrv_late.so");
    IniDoc env = tt::TestEnv();
    env.Set("Board0", "DeviceDrvPath", dir().path() + "/");
    Load(caps, IniDoc(), env);
    int adc = Alloc("ADC0");
    EXPECT_EQ(TX_InitDevice(adc), -100126);
    EXPECT_EQ(TX_InitDevice(adc), -100126);
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_EQ(TX_GetBoardError(adc), 0); // no driver yet
    dir().Write("libfakedrv_late.so", vt::ReadFile(ProgramDir() + "/libfakedrv_full.so"));
    EXPECT_EQ(TX_InitDevice(adc), 1);
    EXPECT_EQ(log().Matching("_DRV_DriverMain 0 102").size(), 1u);
}

// A relative driver path names the folder of the installed libraries: a library of the name
// in the Windows directory (the user's data folder, which others may fill) is never run.
TEST_F(InitDevice, ARelativeDriverPathIsNeverTheWindowsDirectory) {
    IniDoc caps = tt::TestCaps();
    caps.Set("Driver", "DevDrvName", "libfakedrv_planted.so");
    dir().Write("libfakedrv_planted.so", vt::ReadFile(ProgramDir() + "/libfakedrv_full.so"));
    Load(caps); // DeviceDrvPath "./"
    int adc = Alloc("ADC0");
    EXPECT_EQ(TX_InitDevice(adc), -100126);
    EXPECT_TRUE(log().Lines().empty());
}

// A driver is a file name in the folder of DeviceDrvPath: a capabilities file whose DevDrvName
// holds a folder is refused with the driver-load error, and no library out of the folder runs.
TEST_F(InitDevice, ADriverNameWithAFolderIsRefused) {
    // Each name, joined to the folder, leads to a library that would load: only the refusal
    // keeps it out. (The names are short, so that the joined path stays within its 80
    // characters whatever the length of the temporary folder.)
    const std::string library = vt::ReadFile(ProgramDir() + "/libfakedrv_full.so");
    for (const char* planted : {"libfakedrv_planted.so", "sub/libfakedrv_planted.so",
                                "sub/sub/libfakedrv_planted.so"})
        dir().Write(planted, library);
    const std::string names[] = {"../libfakedrv_planted.so", "./libfakedrv_planted.so",
                                 "sub/../libfakedrv_planted.so", "/libfakedrv_planted.so"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        IniDoc caps = tt::TestCaps();
        caps.Set("Driver", "DevDrvName", name);
        IniDoc env = tt::TestEnv();
        env.Set("Board0", "DeviceDrvPath", dir().path() + "/sub/");
        Load(caps, IniDoc(), env);
        log().Clear();
        EXPECT_EQ(TX_InitDevice(Alloc("ADC0")), -100126);
        EXPECT_TRUE(log().Lines().empty()) << "a library was loaded";
        EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    }
}

// Without an IoBaseAddr key the board carries 100, which is checked against the board's range
// unless the address is chosen by plug&play.
TEST_F(InitDevice, BaseAddressDefaultsTo100) {
    struct Case {
        const char* method;
        const char* min;
        int result;
        const char* open; // the open's argument, when it is made
    } cases[] = {
        {"Software", "0x200", TXE_ENV_BAD_IO_BASE_ADDR, nullptr},
        {"Software", "100", 1, "0x1c210064"},
        {"Switch", "101", TXE_ENV_BAD_IO_BASE_ADDR, nullptr},
        {"Plug&Play", "0x200", 1, "0x1c210064"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.min);
        IniDoc caps = tt::TestCaps();
        caps.Set("Board", "BaseAddressSelectMethod", c.method);
        caps.Set("Board", "MinBaseAddress", c.min);
        Load(caps, IniDoc(), tt::TestEnv().Remove("Board0", "IoBaseAddr"));
        log().Clear();
        EXPECT_EQ(TX_InitDevice(Alloc("ADC0")), c.result);
        Lines opens = log().Matching("_DRV_DriverMain 0 102");
        if (c.open) {
            ASSERT_EQ(opens.size(), 1u);
            EXPECT_EQ(opens[0],
                      std::string("_DRV_DriverMain 0 102 ") + c.open + " \\\\.\\vorndm32");
        } else {
            EXPECT_TRUE(opens.empty());
        }
        TX_ReleaseEnvironment();
    }
}

// Checks of the sequences: a continuous cycle needs two buffers at least; the samples after a
// trigger must fit in one buffer. Nothing after the failing step reaches the driver.
TEST_F(InitDevice, SequenceChecks) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> keys;
        int result;
        const char* lastCall;
    } cases[] = {
        {{{"CycleMode", "CONTINUOUS_CYCLE"}, {"NumOfBuffers", "1"}, {"BufferSize", "512"}},
         TXE_ONE_BUFFER_CONTINUOUS,
         "_DRV_SetErrOnTriggerOverrun 3 0 1"},
        {{{"CycleMode", "CONTINUOUS_CYCLE"},
          {"NumOfBuffers", "2"},
          {"BufferSize", "512"},
          {"PostSampleCounts", "600"}},
         TXE_POST_SAMPLES_ABOVE_BUFFER,
         "_DRV_SetTriggerSource 3 0 71 1 1"},
        {{{"NumOfBuffers", "2"}, {"BufferSize", "512"}, {"PostSampleCounts", "512"}},
         1,
         "_DRV_InitDevice 3 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Load(tt::TestCaps(), rt::BoardIni({{"ADC0", c.keys}}));
        int adc = Alloc("ADC0");
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), c.result); });
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.lastCall);
        EXPECT_EQ(TX_StartDevice(adc), c.result > 0 ? 1 : TXE_NOT_INITIALISED);
        TX_ReleaseEnvironment();
    }
}

// A continuous run of one buffer is refused by every kind's sequence before its first setting.
TEST_F(InitDevice, EveryKindRefusesOneContinuousBuffer) {
    IniDoc caps = rt::BufferedDacCaps();
    for (const char* kind : {"DAC0", "DIN0", "DOT0", "CTR0"})
        caps.Set(kind, "CycleModeSel1", "CONTINUOUS_CYCLE, 2, software");
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"CycleMode", "CONTINUOUS_CYCLE"}, {"NumOfBuffers", "1"}, {"BufferSize", "256"}};
    Load(caps, rt::BoardIni({{"DAC0", keys}, {"DIN0", keys}, {"DOT0", keys}, {"CTR0", keys}}));
    for (const char* kind : {"DAC0", "DIN0", "DOT0", "CTR0"}) {
        SCOPED_TRACE(kind);
        int h = Alloc(kind);
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(h), TXE_ONE_BUFFER_CONTINUOUS); });
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().rfind("_DRV_SetErrOnTriggerOverrun 3 ", 0), 0u) << calls.back();
        EXPECT_EQ(TX_StartDevice(h), TXE_NOT_INITIALISED);
    }
}

TEST_F(InitDevice, StartNeedsAnInitialisedIdleDevice) {
    Load(tt::TestCaps(), rt::BoardIni({{"ADC0", {{"NumOfBuffers", "3"}, {"BufferSize", "256"}}}}));
    int adc = Alloc("ADC0");
    EXPECT_EQ(TX_StartDevice(-1), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
    EXPECT_EQ(TX_StopDevice(adc), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    // Every buffer is re-armed before the start.
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_StartDevice(adc), 1); }),
              (Lines{"_DRV_GetDevStatus 3 0 1", "_DRV_ClearBufferDoneFlag 3 0 ptr",
                     "_DRV_ClearBufferDoneFlag 3 0 ptr", "_DRV_ClearBufferDoneFlag 3 0 ptr",
                     "_DRV_StartDevice 3 0"}));
    {
        vt::ScopedEnv running("VORN_FAKEDRV__DRV_GetDevStatus", "1");
        EXPECT_EQ(TX_GetDeviceStatus(adc), 1);
        EXPECT_EQ(TX_StartDevice(adc), TXE_RUNNING);
    }
    {
        vt::ScopedEnv failing("VORN_FAKEDRV__DRV_StartDevice", "-401013");
        EXPECT_EQ(TX_StartDevice(adc), -401013);
    }
    EXPECT_EQ(TX_StopDevice(adc), 1);
    EXPECT_EQ(log().Matching("_DRV_StopDevice").back(), "_DRV_StopDevice 3 0 0 0");
}

// A device the driver still runs is stopped before it is initialised again, unless it asks to
// be refused; a device whose run the driver ended by itself is simply initialised.
TEST_F(InitDevice, ReinitialisingARunningDevice) {
    struct Case {
        const char* errOnReinit;
        const char* status; // the driver's answer at the re-initialisation
        int result;
        Lines head; // the calls up to the first setting
    } cases[] = {
        {"YES", "1", TXE_RUNNING, {"_DRV_GetDevStatus 3 0 1"}},
        {"NO",
         "1",
         1,
         {"_DRV_GetDevStatus 3 0 1", "_DRV_StopDevice 3 0 2 0", "_DRV_SetErrOnTriggerOverrun 3 0 1",
          "_DRV_SetDataTransferMethod 3 0 2"}},
        {"YES",
         "0",
         1,
         {"_DRV_GetDevStatus 3 0 1", "_DRV_SetErrOnTriggerOverrun 3 0 1",
          "_DRV_SetDataTransferMethod 3 0 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.errOnReinit) + " " + c.status);
        Load(tt::TestCaps(), rt::BoardIni({{"ADC0",
                                            {{"NumOfBuffers", "2"},
                                             {"BufferSize", "256"},
                                             {"AutoInitBuffers", "NO"},
                                             {"ErrOnReinitRunning", c.errOnReinit}}}}));
        int adc = Alloc("ADC0");
        ASSERT_EQ(TX_InitDevice(adc), 1);
        ASSERT_EQ(TX_StartDevice(adc), 1);
        vt::ScopedEnv status("VORN_FAKEDRV__DRV_GetDevStatus", c.status);
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), c.result); });
        calls.resize(std::min(calls.size(), c.head.size()));
        EXPECT_EQ(calls, c.head);
        TX_ReleaseEnvironment();
    }
}

TEST_F(InitDevice, DriverResultsPassThrough) {
    Load(tt::TestCaps(), rt::BoardIni({{"ADC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}}}}));
    int adc = Alloc("ADC0");
    {
        vt::ScopedEnv refuse("VORN_FAKEDRV__DRV_SetClkSource", "-401105");
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), -401105); });
        EXPECT_EQ(calls.back(), "_DRV_SetClkSource 3 0 1210 1 1");
        EXPECT_EQ(TX_StartDevice(adc), TXE_NOT_INITIALISED);
    }
    {
        vt::ScopedEnv zero("VORN_FAKEDRV__DRV_InitDevice", "0");
        EXPECT_EQ(TX_InitDevice(adc), 0);
        EXPECT_EQ(TX_StartDevice(adc), 1); // 0 is a success of the driver's initialisation
    }
    // The device was opened in the driver once.
    EXPECT_EQ(log().Matching("_DRV_DriverMain 3 104").size(), 1u);
    {
        vt::ScopedEnv refuse("VORN_FAKEDRV_MAIN_104", "-401003");
        int din = Alloc("DIN0");
        EXPECT_EQ(TX_InitDevice(din), -401003);
        EXPECT_EQ(log().Lines().back(), "_DRV_DriverMain 3 104 0x20 null");
    }
    EXPECT_EQ(TX_InitDevice(1024), TXE_BAD_HANDLE);
}

} // namespace
