// Board queries against the recording fake driver: the driver is loaded, bound and the board
// opened once, on first need; a failed load leaves nothing behind; release closes and unloads.
#include <string>
#include <vector>

#include "tables_fixture.h"

namespace {

using tt::IniDoc;
using Lines = std::vector<std::string>;

// Each test writes a capabilities file and an environment file, loads them through
// TX_LoadEnvironment, runs board queries and compares the answers and the fake driver's log with
// what is expected. The environment variables set through ScopedEnv choose what the fake driver
// returns, so a number can be followed from the driver to the caller. Loading the environment does
// not touch the driver, so a driver fault shows up as the result of a query. The library keeps one
// environment at a time, and tests that loop over cases release it before loading the next.
class BoardQuery : public tt::TablesTest {
  protected:
    // Loads the test environment with the given driver library and edits.
    void Load(const std::string& driver = "libfakedrv_full.so",
              void (*edit)(IniDoc& env, IniDoc& caps) = nullptr) {
        IniDoc env = tt::TestEnv(), caps = tt::TestCaps();
        // Set before the edit runs, so an edit can still replace the driver name.
        caps.Set("Driver", "DevDrvName", driver);
        if (edit) edit(env, caps);
        // A failed assertion leaves only this helper; the calling test carries on without an
        // environment.
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), 1);
    }
};

// The log line of a successful open with the default test files: command 102, then the packed
// argument, where 0x1c21 is product 7201 and 0x0300 the I/O address, then the system driver's
// name.
const std::string kOpen = "_DRV_DriverMain 0 102 0x1c210300 \\\\.\\vorndm32";

TEST_F(BoardQuery, DriverOpensOnceAndClosesAtRelease) {
    vt::ScopedEnv id("VORN_FAKEDRV__DRV_GetBoardId", "7201");
    vt::ScopedEnv version("VORN_FAKEDRV__DRV_GetBoardVersion", "3");
    vt::ScopedEnv drvVersion("VORN_FAKEDRV__DRV_GetDriverVersion", "2.5");
    // The result of command 102 becomes the board's driver handle. The 5 must come back as the
    // first argument of the board queries and of the closing command 103.
    vt::ScopedEnv handle("VORN_FAKEDRV_MAIN_102", "5");
    Load();
    EXPECT_TRUE(log().Lines().empty()); // loading the environment loads no driver
    EXPECT_EQ(TX_GetBoardHardwareId(0), 7201.0);
    EXPECT_EQ(TX_GetBoardHardwareVersion(0), 3.0);
    EXPECT_EQ(TX_GetBoardDriverVersion(0), 2.5);
    // Asking again adds a second _DRV_GetBoardId line to the log but no second load or open: the
    // driver stays bound, while the answer is fetched anew.
    EXPECT_EQ(TX_GetBoardHardwareId(0), 7201.0);
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    EXPECT_EQ(
        log().Lines(),
        (Lines{"load fakedrv_full", "_DRV_DriverMain 0 102 0x1c210300 \\\\.\\vorndm32",
               "_DRV_GetBoardId 5", "_DRV_GetBoardVersion 5", "_DRV_GetDriverVersion",
               "_DRV_GetBoardId 5", "_DRV_DriverMain 5 103 0x0 null", "unload fakedrv_full"}));
}

// The argument is the product number shifted left by 16 bits, plus the low 16 bits of the address.
// For 0x12345 the leading 1 is dropped, giving 0x1c212345. An absent address, or the text
// PLUG&PLAY, counts as 100, which is 0x64. Decimal 768 and 0x300 give the same argument.
TEST_F(BoardQuery, PackedArgumentCarriesProductAndLowAddressBits) {
    struct Case {
        const char* method;
        const char* address; // null: key absent
        const char* argument;
    } cases[] = {{"Plug&Play", nullptr, "0x1c210064"},
                 {"Plug&Play", "PLUG&PLAY", "0x1c210064"},
                 {"Plug&Play", "0x12345", "0x1c212345"},
                 {"Software", "0x300", "0x1c210300"},
                 {"Software", "768", "0x1c210300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address ? c.address : "absent");
        IniDoc env = tt::TestEnv(), caps = tt::TestCaps();
        caps.Set("Board", "BaseAddressSelectMethod", c.method);
        if (c.address)
            env.Set("Board0", "IoBaseAddr", c.address);
        else
            env.Remove("Board0", "IoBaseAddr");
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), 1);
        // Drops the lines of the previous case; its open command would otherwise match below as
        // well.
        log().Clear();
        EXPECT_EQ(TX_GetBoardHardwareId(0), 1.0);
        EXPECT_EQ(log().Matching("_DRV_DriverMain 0 102"),
                  Lines{"_DRV_DriverMain 0 102 " + std::string(c.argument) + " \\\\.\\vorndm32"});
        // Needed before the next case: a load while an environment is present returns 1 and keeps
        // the old one, so the new address would never be read.
        TX_ReleaseEnvironment();
    }
}

// A query the capabilities do not offer gives -1.0, after the driver was loaded all the same.
TEST_F(BoardQuery, UnsupportedQueriesStillLoadTheDriver) {
    // The value NO and a missing key both count as not offered.
    Load("libfakedrv_full.so", [](IniDoc&, IniDoc& caps) {
        caps.Set("Board", "BoardIdSupport", "NO");
        caps.Remove("Board", "BoardVersionSupport");
        caps.Set("Driver", "DriverVersionSupport", "NO");
    });
    EXPECT_EQ(TX_GetBoardHardwareId(0), -1.0);
    EXPECT_EQ(log().Matching("_DRV_DriverMain"), Lines{kOpen});
    EXPECT_EQ(TX_GetBoardHardwareVersion(0), -1.0);
    EXPECT_EQ(TX_GetBoardDriverVersion(0), -1.0);
    // The -1.0 comes from the capabilities alone; the driver's query functions are never called.
    EXPECT_TRUE(log().Matching("_DRV_Get").empty());
}

// This driver variant has the entry point but lacks the query functions. The load therefore
// succeeds, and each query reports its own missing function. The driver stays bound, which is why
// three failing queries leave a single open in the log.
TEST_F(BoardQuery, MissingDriverFunctionsHaveTheirCodes) {
    Load("libfakedrv_mainonly.so");
    EXPECT_EQ(TX_GetBoardHardwareId(0), double(TXE_NO_DRV_GET_BOARD_ID));
    EXPECT_EQ(TX_GetBoardHardwareVersion(0), double(TXE_NO_DRV_GET_BOARD_VERSION));
    EXPECT_EQ(TX_GetBoardDriverVersion(0), double(TXE_NO_DRV_GET_DRIVER_VERSION));
    EXPECT_EQ(log().Matching("_DRV_DriverMain"), Lines{kOpen});
}

// Each failing load returns its code, unloads the library and is tried again at the next need.
TEST_F(BoardQuery, FailedDriverLoadsAreTriedAgain) {
    // The address is checked after the library is loaded but before command 102, so those cases
    // log a load without an open. An absent address counts as 100 and falls below the range. A
    // negative result of command 102 is handed to the caller unchanged.
    struct Case {
        const char* what;
        const char* driver;
        const char* openResult; // VORN_FAKEDRV_MAIN_102
        const char* address;
        double code;
        const char* loaded; // the variant's load line, or null when nothing loads
        bool opens;
    } cases[] = {
        {"library missing", "libnosuchdriver.so", nullptr, "0x300", -100126.0, nullptr, false},
        {"no entry point", "libfakedrv_nomain.so", nullptr, "0x300", double(TXE_NO_DRIVER_MAIN),
         "load fakedrv_nomain", false},
        {"address below range", "libfakedrv_full.so", nullptr, "0x1FF",
         double(TXE_ENV_BAD_IO_BASE_ADDR), "load fakedrv_full", false},
        {"address above range", "libfakedrv_full.so", nullptr, "0x3F1",
         double(TXE_ENV_BAD_IO_BASE_ADDR), "load fakedrv_full", false},
        {"address absent is 100", "libfakedrv_full.so", nullptr, nullptr,
         double(TXE_ENV_BAD_IO_BASE_ADDR), "load fakedrv_full", false},
        {"open refused", "libfakedrv_full.so", "-401002", "0x300", -401002.0, "load fakedrv_full",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vt::ScopedEnv open("VORN_FAKEDRV_MAIN_102",
                           c.openResult ? std::optional<std::string>(c.openResult) : std::nullopt);
        IniDoc env = tt::TestEnv(), caps = tt::TestCaps();
        caps.Set("Driver", "DevDrvName", c.driver);
        if (c.address)
            env.Set("Board0", "IoBaseAddr", c.address);
        else
            env.Remove("Board0", "IoBaseAddr");
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), 1);
        log().Clear();
        EXPECT_EQ(TX_GetBoardHardwareId(0), c.code);
        // A different query gives the same code, since the failure belongs to the shared driver
        // load and not to the query itself.
        EXPECT_EQ(TX_GetBoardDriverVersion(0), c.code);
        Lines expected;
        // One round for each of the two queries above. A refused open gives load, open, unload,
        // twice over, with no command 103 because no board was opened. With a null load line the
        // expected log stays empty.
        for (int attempt = 0; attempt < 2 && c.loaded; ++attempt) {
            expected.push_back(c.loaded);
            if (c.opens) expected.push_back(kOpen);
            expected.push_back(std::string("un") + c.loaded);
        }
        EXPECT_EQ(log().Lines(), expected);
        EXPECT_EQ(TX_ReleaseEnvironment(), 1);
        EXPECT_EQ(log().Lines(), expected); // nothing left to close
    }
}

// With plug and play the range keys may be missing altogether, and 0xFFFF is accepted although it
// lies above 0x3F1, which a board with a software address refuses. The method name matches in
// lower case too.
TEST_F(BoardQuery, PlugAndPlayBoardsSkipTheAddressRange) {
    Load("libfakedrv_full.so", [](IniDoc& env, IniDoc& caps) {
        caps.Set("Board", "BaseAddressSelectMethod", "plug&play");
        caps.Remove("Board", "MinBaseAddress");
        caps.Remove("Board", "MaxBaseAddress");
        env.Set("Board0", "IoBaseAddr", "0xFFFF");
    });
    EXPECT_EQ(TX_GetBoardHardwareId(0), 1.0);
}

TEST_F(BoardQuery, ArgumentChecks) {
    EXPECT_EQ(TX_GetBoardHardwareId(0), double(TXE_NO_ENVIRONMENT));
    // The range of the ID is checked before the environment, so -1 gets the board code even with
    // nothing loaded.
    EXPECT_EQ(TX_GetBoardHardwareId(-1), double(TXE_BAD_BOARD_ID));
    Load();
    EXPECT_EQ(TX_GetBoardHardwareVersion(256), double(TXE_BAD_BOARD_ID));
    // ID 1 is within range, but the loaded environment has no such board; the code is the same as
    // for 256.
    EXPECT_EQ(TX_GetBoardDriverVersion(1), double(TXE_BAD_BOARD_ID));
    // Refused arguments return before the driver is needed, so nothing was loaded.
    EXPECT_TRUE(log().Lines().empty());
}

} // namespace
