// Loading and releasing environments through the TX_ calls: strings, error codes in the order
// the loader meets them, and failed loads that leave nothing behind.
#include <string>

#include "tables_fixture.h"

namespace {

using tt::IniDoc;

// The tests write environment and capabilities files, pass the path to TX_LoadEnvironment and
// check the returned code, then use the string calls to see what the library holds. That state is
// global and holds one environment: while it is present a further load returns 1 without reading
// its file. Tests that load several files in turn therefore depend on a release, or on a failed
// load, in between. Most failure cases start from valid files and change one detail, so that the
// expected code can be traced to it.
class Environment : public tt::TablesTest {};

TEST_F(Environment, LoadQueryAndReleaseTwice) {
    // The second board sits in section Board1 but has the ID 7. The calls below find it by that
    // ID, not by its section number.
    std::string env = WriteAll(tt::TestCaps(), tt::TestEnv({0, 7}));
    ASSERT_EQ(TX_LoadEnvironment(env.c_str()), 1);
    char buf[80];
    EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "test environment");
    // The board getters return 0 on success, whereas the environment getter returns 1.
    EXPECT_EQ(TX_GetBoardString(7, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "board 7");
    EXPECT_EQ(TX_GetBoardName(0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "TestBoard");

    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    EXPECT_EQ(TX_ReleaseEnvironment(), TXE_NO_ENVIRONMENT);
    EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), TXE_NO_ENVIRONMENT);
    EXPECT_EQ(TX_GetBoardName(0, buf, sizeof buf), TXE_NO_ENVIRONMENT);
}

// The setters refuse 81 characters but accept 80, of which 79 are kept. A null string gets the
// same code as one that is too long.
TEST_F(Environment, StringsKeepSeventyNineCharacters) {
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), tt::TestEnv()).c_str()), 1);
    const std::string s80(80, 'e'), s81(81, 'e');
    // Larger than the stored strings, so a cut to 79 characters comes from the setter and not from
    // this buffer.
    char buf[100];
    EXPECT_EQ(TX_SetEnvString(s81.c_str()), TXE_ENV_STRING_TOO_LONG);
    EXPECT_EQ(TX_SetEnvString(nullptr), TXE_ENV_STRING_TOO_LONG);
    EXPECT_EQ(TX_SetEnvString(s80.c_str()), 1);
    EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), std::string(79, 'e'));

    EXPECT_EQ(TX_SetBoardString(0, s81.c_str()), TXE_BOARD_STRING_TOO_LONG);
    EXPECT_EQ(TX_SetBoardString(0, "abcdefgh"), 1);
    // A short buffer is no error: size 5 takes four characters and the terminator. Only a null
    // buffer or a size of 0 is refused, as the lines below show.
    EXPECT_EQ(TX_GetBoardString(0, buf, 5), 0);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(TX_GetBoardString(0, nullptr, 5), TXE_NAME_TOO_LONG);
    EXPECT_EQ(TX_GetEnvString(buf, 0), TXE_NAME_TOO_LONG);
    EXPECT_EQ(TX_SetBoardString(0, s80.c_str()), 1);
    EXPECT_EQ(TX_GetBoardString(0, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), std::string(79, 'e'));
}

// IDs outside 0 to 255 are refused before the environment is looked at, so their code is the same
// in both states. ID 3 is within range: without an environment that is what is reported, and with
// one the missing board is.
TEST_F(Environment, BoardChecksComeInOrder) {
    char buf[8];
    struct Case {
        int board;
        int loadedCode, unloadedCode;
    } cases[] = {{-1, TXE_BAD_BOARD_ID, TXE_BAD_BOARD_ID},
                 {256, TXE_BAD_BOARD_ID, TXE_BAD_BOARD_ID},
                 {3, TXE_BAD_BOARD_ID, TXE_NO_ENVIRONMENT}};
    // Has to run before the load below, as it checks the codes of the unloaded state.
    for (const Case& c : cases) {
        EXPECT_EQ(TX_SetBoardString(c.board, "x"), c.unloadedCode) << c.board;
        EXPECT_EQ(TX_GetBoardString(c.board, buf, 8), c.unloadedCode) << c.board;
    }
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), tt::TestEnv()).c_str()), 1);
    for (const Case& c : cases) {
        EXPECT_EQ(TX_SetBoardString(c.board, "x"), c.loadedCode) << c.board;
        EXPECT_EQ(TX_GetBoardName(c.board, buf, 8), c.loadedCode) << c.board;
    }
}

TEST_F(Environment, SecondLoadKeepsTheFirst) {
    std::string first = WriteAll(tt::TestCaps(), tt::TestEnv());
    IniDoc other = tt::TestEnv();
    // The second file is valid and differs in this string, so a load that replaced the first
    // environment would show up in the final comparison.
    other.Set("Environment", "EnvString", "second");
    std::string second = Write("other.con", other);
    ASSERT_EQ(TX_LoadEnvironment(first.c_str()), 1);
    EXPECT_EQ(TX_LoadEnvironment(second.c_str()), 1);
    // Even a file that does not exist gives 1, because the loaded environment is noticed before
    // the name is used.
    EXPECT_EQ(TX_LoadEnvironment("no such file"), 1);
    char buf[80];
    TX_GetEnvString(buf, sizeof buf);
    EXPECT_STREQ(buf, "test environment");
}

// A name may have 79 characters: that length gets as far as the search for the file, while 80 is
// refused beforehand. The codes appear only because no environment is loaded; otherwise the result
// would be 1.
TEST_F(Environment, FileNameChecks) {
    EXPECT_EQ(TX_LoadEnvironment(nullptr), TXE_ENV_NULL_FILE_NAME);
    EXPECT_EQ(TX_LoadEnvironment(std::string(80, 'a').c_str()), TXE_ENV_FILE_NAME_TOO_LONG);
    EXPECT_EQ(TX_LoadEnvironment(std::string(79, 'a').c_str()), TXE_ENV_FILE_NOT_FOUND);
}

// Every failure of a load: its code, no environment afterwards, and the board count right,
// which a following load of an environment without boards shows by failing with -303.
TEST_F(Environment, FailedLoadsLeaveNothing) {
    using Edit = void (*)(IniDoc & env, IniDoc & caps);
    // The edit changes fresh copies of the valid files, or replaces them. The lambdas capture
    // nothing, which lets them convert to the plain function pointer.
    struct Case {
        const char* what;
        Edit edit;
        int code;
    } cases[] = {
        {"no Board0",
         [](IniDoc& e, IniDoc&) {
             // Board sections are counted from Board0, so a lone Board1 is not found and the load
             // reports no boards.
             e = tt::TestEnv({});
             e.Set("Board1", "BoardID", "1");
         },
         TXE_NO_BOARDS},
        {"no boards", [](IniDoc& e, IniDoc&) { e = tt::TestEnv({}); }, TXE_NO_BOARDS},
        {"same board ID twice",
         [](IniDoc& e, IniDoc&) {
             e = tt::TestEnv({4, 4});
         },
         TXE_ENV_DUPLICATE_BOARD_ID},
        {"board ID 256",
         [](IniDoc& e, IniDoc&) {
             // The first board is good and the second is not, so the load fails with one board
             // already read, which must be dropped again.
             e = tt::TestEnv({0, 256});
         },
         TXE_ENV_BAD_BOARD_ID},
        {"board ID -1", [](IniDoc& e, IniDoc&) { e.Set("Board0", "BoardID", "-1"); },
         TXE_ENV_BAD_BOARD_ID},
        {"board ID text", [](IniDoc& e, IniDoc&) { e.Set("Board0", "BoardID", "abc"); },
         TXE_ENV_BAD_BOARD_ID},
        {"no caps file key", [](IniDoc& e, IniDoc&) { e.Remove("Board0", "BoardCapsFile"); },
         TXE_ENV_NO_BOARD_CAPS_FILE},
        {"no driver path", [](IniDoc& e, IniDoc&) { e.Remove("Board0", "DeviceDrvPath"); },
         TXE_ENV_NO_DEVICE_DRV_PATH},
        {"no system driver", [](IniDoc& e, IniDoc&) { e.Remove("Board0", "DeviceSystemDrv"); },
         TXE_ENV_NO_DEVICE_SYSTEM_DRV},
        {"bad I/O address", [](IniDoc& e, IniDoc&) { e.Set("Board0", "IoBaseAddr", "port"); },
         TXE_ENV_BAD_IO_BASE_ADDR},
        {"caps file missing", [](IniDoc& e, IniDoc&) { e.Set("Board0", "BoardCapsFile", "x.cap"); },
         TXE_CAPS_FILE_NOT_FOUND},
        {"second board's caps missing",
         [](IniDoc& e, IniDoc&) {
             // As with the bad second ID, the failure comes after a good first board; here the IDs
             // are fine and the capabilities file is missing.
             e = tt::TestEnv({0, 1});
             e.Set("Board1", "BoardCapsFile", "x.cap");
         },
         TXE_CAPS_FILE_NOT_FOUND},
        {"sub-section list without method",
         [](IniDoc&, IniDoc& c) { c.Set("Board", "DacSubSectionSupported0", "DAC0, 16"); },
         TXE_SEL_BAD_METHOD},
        {"device section unreadable",
         [](IniDoc&, IniDoc& c) { c.Remove("DIN0", "DataTransferMethodSel0"); },
         TXE_CAPS_NO_TRANSFER_METHOD_SEL},
        {"driver path and name above 79 characters",
         [](IniDoc& e, IniDoc&) {
             // The path has 2 + 60 + 1 = 63 characters and the driver name 18, together 81. The
             // code is the one for a missing path key.
             e.Set("Board0", "DeviceDrvPath", "./" + std::string(60, 'd') + "/");
         },
         TXE_ENV_NO_DEVICE_DRV_PATH},
    };
    std::string empty = Write("empty.con", tt::TestEnv({}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniDoc env = tt::TestEnv(), caps = tt::TestCaps();
        c.edit(env, caps);
        EXPECT_EQ(TX_LoadEnvironment(WriteAll(caps, env).c_str()), c.code);
        char buf[8];
        EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), TXE_NO_ENVIRONMENT);
        // This also proves that the failed load left no environment: had one remained, the call
        // would return 1 instead of reading the empty file.
        EXPECT_EQ(TX_LoadEnvironment(empty.c_str()), TXE_NO_BOARDS);
    }
}

// The folder need not exist, because loading an environment does not open the driver; only the
// combined length counts here.
TEST_F(Environment, DriverPathOfSeventyNineCharactersFits) {
    IniDoc env = tt::TestEnv();
    // 61 + 18 ("libfakedrv_full.so") = 79.
    env.Set("Board0", "DeviceDrvPath", std::string(60, 'd') + "/");
    EXPECT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), env).c_str()), 1);
}

// A 257th device of one kind on a board (the same section named again and again).
TEST_F(Environment, TooManyDevicesOfOneKind) {
    // Each kind has its own limit and its own code, so the lists are tested one at a time.
    struct Case {
        const char* list;
        const char* entry;
        int code;
    } cases[] = {{"AdcSubSectionSupported", "ADC0, 0, fixed", TXE_TOO_MANY_ADC},
                 {"DacSubSectionSupported", "DAC0, 16, fixed", TXE_TOO_MANY_DAC},
                 {"DinSubSectionSupported", "DIN0, 32, fixed", TXE_TOO_MANY_DIN},
                 {"DotSubSectionSupported", "DOT0, 64, fixed", TXE_TOO_MANY_DOT},
                 {"CtrSubSectionSupported", "CTR0, 96, fixed", TXE_TOO_MANY_CTR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        IniDoc caps = tt::TestCaps();
        // Fills entries 0 to 255, replacing those the test capabilities already have. That makes
        // exactly 256 devices, the largest number accepted; naming one section repeatedly is no
        // error and each entry counts.
        for (int n = 0; n < 256; ++n)
            caps.Set("Board", c.list + std::to_string(n), c.entry);
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, tt::TestEnv()).c_str()), 1);
        // Without this release the next load would return 1 and never read the file with the extra
        // entry.
        EXPECT_EQ(TX_ReleaseEnvironment(), 1);
        // Index 256 is the 257th entry, one above the limit.
        caps.Set("Board", c.list + std::string("256"), c.entry);
        EXPECT_EQ(TX_LoadEnvironment(WriteAll(caps, tt::TestEnv()).c_str()), c.code);
    }
}

} // namespace
