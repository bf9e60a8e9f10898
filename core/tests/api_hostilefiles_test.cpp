// Hostile environment and board initialization files: values that do not fit their fields,
// odd numbers and blanks, folders where files belong, many sections, garbage, and files that
// change between two calls. Every case must end in a code and leave nothing loaded behind.
#include <string>
#include <sys/stat.h>

#include "tables_fixture.h"

namespace {

using tt::IniDoc;

class HostileFiles : public tt::TablesTest {
  protected:
    std::string PaddedPath(const std::string& name, std::size_t length) const {
        return dir().PaddedPath(name, length);
    }
    int LoadEnv(const IniDoc& env, const IniDoc* ini = nullptr) {
        return TX_LoadEnvironment(WriteAll(tt::TestCaps(), env, ini).c_str());
    }
};

// A path that does not fit its 80-byte field is refused instead of being cut: the cut path
// could name another file, which would then be read or loaded in its place.
TEST_F(HostileFiles, PathsThatDoNotFitAreRefused) {
    ASSERT_EQ(PaddedPath("test.cap", 79).size(), 79u);
    std::string empty = Write("empty.con", tt::TestEnv({}));
    struct Case {
        const char* key;
        std::string value;
        int code;
    } cases[] = {
        // Cut to 79 characters this names test.cap, which exists.
        {"BoardCapsFile", PaddedPath("test.cap", 79) + "x", TXE_ENV_NO_BOARD_CAPS_FILE},
        {"BoardCapsFile", PaddedPath("test.cap", 300), TXE_ENV_NO_BOARD_CAPS_FILE},
        {"BoardCapsFile", PaddedPath("test.cap", 70000), TXE_ENV_NO_BOARD_CAPS_FILE},
        {"DeviceDrvPath", std::string(100, 'd') + "/", TXE_ENV_NO_DEVICE_DRV_PATH},
        {"DeviceSystemDrv", "\\\\.\\" + std::string(90, 'v'), TXE_ENV_NO_DEVICE_SYSTEM_DRV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.value.size()));
        IniDoc env = tt::TestEnv();
        env.Set("Board0", c.key, c.value);
        EXPECT_EQ(LoadEnv(env), c.code);
        char buf[8];
        EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), TXE_NO_ENVIRONMENT);
        EXPECT_EQ(TX_LoadEnvironment(empty.c_str()), TXE_NO_BOARDS);
    }
    // At 79 characters the same path is taken as it is.
    IniDoc env = tt::TestEnv();
    env.Set("Board0", "BoardCapsFile", PaddedPath("test.cap", 79));
    EXPECT_EQ(LoadEnv(env), 1);
}

// A board initialization file name that does not fit is refused at load: cut, it would name
// another file whose settings the devices would then take.
TEST_F(HostileFiles, BoardIniFileThatDoesNotFitIsRefused) {
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "LdsString", "from board.ini");
    IniDoc env = tt::TestEnv();
    env.Set("Environment", "BoardIniFile", PaddedPath("board.ini", 79) + ".other");
    EXPECT_EQ(LoadEnv(env, &ini), TXE_ENV_FILE_NAME_TOO_LONG);
    char buf[8];
    EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), TXE_NO_ENVIRONMENT);

    env.Set("Environment", "BoardIniFile", PaddedPath("board.ini", 79));
    ASSERT_EQ(LoadEnv(env, &ini), 1);
    int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    char lds[80];
    EXPECT_EQ(TX_GetLdsString(h, lds, sizeof lds), 1);
    EXPECT_STREQ(lds, "from board.ini");
}

// Board IDs in the forms ParseInt reads, with blanks, tabs and CR around them, and at and
// past the int limits.
TEST_F(HostileFiles, BoardIdForms) {
    struct Case {
        const char* text;
        int code;
        int board; // the board found when loaded
    } cases[] = {
        {"0x10", 1, 16},
        {"010", 1, 8},
        {" \t7\t ", 1, 7},
        {"7\r", 1, 7},
        {"255", 1, 255},
        {"0xFF", 1, 255},
        {"0x100", TXE_ENV_BAD_BOARD_ID, 0},
        {"2147483647", TXE_ENV_BAD_BOARD_ID, 0},
        {"2147483648", TXE_ENV_BAD_BOARD_ID, 0},
        {"-2147483649", TXE_ENV_BAD_BOARD_ID, 0},
        {"99999999999999999999", TXE_ENV_BAD_BOARD_ID, 0},
        {"--1", TXE_ENV_BAD_BOARD_ID, 0},
        {"\x01\xff", TXE_ENV_BAD_BOARD_ID, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniDoc env = tt::TestEnv();
        env.Set("Board0", "BoardID", c.text);
        EXPECT_EQ(LoadEnv(env), c.code);
        if (c.code == 1) {
            char buf[80];
            EXPECT_EQ(TX_GetBoardName(c.board, buf, sizeof buf), 0);
            EXPECT_EQ(TX_ReleaseEnvironment(), 1);
        }
    }
}

// Sections and keys in any case, a repeated section (its second copy is not read), keys
// repeated (the first counts), and a gap in the board numbers.
TEST_F(HostileFiles, OddSectionsAndKeys) {
    std::string caps = dir().Write("test.cap", tt::TestCaps().Text());
    (void)caps;
    std::string text = "garbage before any section\n"
                       "[environment]\nENVSTRING=first\nenvstring=second\nBoardIniFile=board.ini\n"
                       "[BOARD0]\nboardid=3\nBoardCapsFile=test.cap\nDEVICEDRVPATH=./\n"
                       "DeviceSystemDrv=x\nIoBaseAddr=PLUG&PLAY\n"
                       "[Board0]\nBoardID=4\n"
                       "[Board2]\nBoardID=5\nBoardCapsFile=test.cap\nDeviceDrvPath=./\n"
                       "DeviceSystemDrv=x\n";
    std::string env = Write("board.ini", IniDoc()), con = dir().Write("odd.con", text);
    (void)env;
    ASSERT_EQ(TX_LoadEnvironment(con.c_str()), 1);
    char buf[80];
    EXPECT_EQ(TX_GetEnvString(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "first");
    EXPECT_EQ(TX_GetBoardName(3, buf, sizeof buf), 0);
    EXPECT_EQ(TX_GetBoardName(4, buf, sizeof buf), TXE_BAD_BOARD_ID);
    EXPECT_EQ(TX_GetBoardName(5, buf, sizeof buf), TXE_BAD_BOARD_ID);
}

// Folders and garbage where files belong.
TEST_F(HostileFiles, FoldersAndGarbage) {
    ASSERT_EQ(::mkdir(dir().File("folder.con").c_str(), 0755), 0);
    EXPECT_EQ(TX_LoadEnvironment(dir().File("folder.con").c_str()), TXE_ENV_FILE_NOT_FOUND);
    IniDoc env = tt::TestEnv();
    env.Set("Board0", "BoardCapsFile", dir().path());
    EXPECT_LT(LoadEnv(env), 0);

    std::string garbage;
    for (int i = 0; i < 70000; ++i)
        garbage += char((i * 7919 + 13) % 256);
    std::string junk = dir().Write("junk.con", garbage);
    EXPECT_EQ(TX_LoadEnvironment(junk.c_str()), TXE_NO_BOARDS);
    env = tt::TestEnv();
    env.Set("Board0", "BoardCapsFile", junk);
    EXPECT_LT(LoadEnv(env), 0);

    // A pipe is no file: nothing waits for a writer that never comes.
    ASSERT_EQ(::mkfifo(dir().File("pipe.con").c_str(), 0644), 0);
    EXPECT_EQ(TX_LoadEnvironment(dir().File("pipe.con").c_str()), TXE_ENV_FILE_NOT_FOUND);
    env = tt::TestEnv();
    env.Set("Board0", "BoardCapsFile", dir().File("pipe.con"));
    EXPECT_LT(LoadEnv(env), 0);

    // A board initialization file that is a folder cannot be opened; garbage has no sections.
    ASSERT_EQ(::mkdir(dir().File("folder.ini").c_str(), 0755), 0);
    env = tt::TestEnv();
    env.Set("Environment", "BoardIniFile", dir().File("folder.ini"));
    ASSERT_EQ(LoadEnv(env), 1);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_CANNOT_OPEN);
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    env.Set("Environment", "BoardIniFile", dir().File("pipe.con"));
    ASSERT_EQ(LoadEnv(env), 1);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_CANNOT_OPEN);
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    env.Set("Environment", "BoardIniFile", junk);
    ASSERT_EQ(LoadEnv(env), 1);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), 0);
}

// Every board ID once: 256 boards load, a 257th section repeats an ID.
TEST_F(HostileFiles, AllBoardIdsAndOneMore) {
    std::vector<int> ids;
    for (int i = 0; i < 256; ++i)
        ids.push_back(255 - i);
    ASSERT_EQ(LoadEnv(tt::TestEnv(ids)), 1);
    char buf[80];
    EXPECT_EQ(TX_GetBoardName(0, buf, sizeof buf), 0);
    EXPECT_EQ(TX_GetBoardName(255, buf, sizeof buf), 0);
    EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    ids.push_back(17);
    EXPECT_EQ(LoadEnv(tt::TestEnv(ids)), TXE_ENV_DUPLICATE_BOARD_ID);
}

// The device search looks at LogicalDevice0..1023 only; BoardID in the ParseInt forms.
TEST_F(HostileFiles, DeviceSectionsAndBoardIds) {
    struct Case {
        int at;            // section of the device
        const char* board; // its BoardID text
        int result;        // the allocation's result
        const char* lds;   // the string read, when allocated
    } cases[] = {
        {0, "0x0", 0, "mine"},
        {0, "00", 0, "mine"},
        {0, " 0\t", 0, "mine"},
        {1023, "0", 0, "mine"},
        {1024, "0", 0, ""},
        {5, "256", TXE_INI_BAD_BOARD_ID, ""},
        {5, "-1", TXE_INI_BAD_BOARD_ID, ""},
        {5, "junk", TXE_INI_BAD_BOARD_ID, ""},
        {5, "4294967296", TXE_INI_BAD_BOARD_ID, ""},
        {5, "0x7fffffff", TXE_INI_BAD_BOARD_ID, ""},
        {5, "0x7ffffffe", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " " + c.board);
        IniDoc ini;
        for (int n = 0; n < c.at; ++n) {
            std::string s = "LogicalDevice" + std::to_string(n);
            ini.Set(s, "DeviceType", "DIN0");
            ini.Set(s, "BoardID", "9");
        }
        std::string s = "LogicalDevice" + std::to_string(c.at);
        ini.Set(s, "DeviceType", "ADC0");
        ini.Set(s, "BoardID", c.board);
        ini.Set(s, "LdsString", "mine");
        ASSERT_EQ(LoadEnv(tt::TestEnv(), &ini), 1);
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), c.result);
        if (c.result >= 0) {
            char lds[80];
            EXPECT_EQ(TX_GetLdsString(c.result, lds, sizeof lds), 1);
            EXPECT_STREQ(lds, c.lds);
        }
        EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    }
}

// A list value that does not fit its 80-byte field is refused with the list's too-long code
// rather than cut, which would silently drop the channels behind the cut.
TEST_F(HostileFiles, ListValuesThatDoNotFitAreRefused) {
    // 13 entries "n(x1)," of 6 or 7 characters: 84 characters; cut at 79 the value still
    // reads as a shorter list.
    std::string list;
    for (int ch = 0; ch < 13; ++ch)
        list += std::to_string(ch % 10) + "(x1),";
    list += "9(x10)";
    ASSERT_GT(list.size(), 79u);
    struct Case {
        const char* key;
        std::string value;
        int code;
    } cases[] = {
        {"ChannelList0", list, TXE_CHANNEL_LIST_TOO_LONG},
        {"ChannelList0", "1(x1)" + std::string(80, ' ') + "2(x1)", TXE_CHANNEL_LIST_TOO_LONG},
        {"PanelFixedGainList0", "0(1)," + std::string(100, ','), TXE_PANEL_GAIN_LIST_TOO_LONG},
        {"TcList0", "0(type_j)," + std::string(100, ','), TXE_TC_LIST_TOO_LONG},
        {"ChannelList0", std::string(70000, '1'), TXE_CHANNEL_LIST_TOO_LONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        IniDoc caps = tt::TestCaps(), ini;
        ini.Set("LogicalDevice0", "DeviceType", "ADC0");
        ini.Set("LogicalDevice0", "BoardID", "0");
        ini.Set("LogicalDevice0", c.key, c.value);
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, tt::TestEnv(), &ini).c_str()), 1);
        EXPECT_EQ(TX_AllocateDevice("ADC0", 0), c.code);
        EXPECT_EQ(TX_ReleaseEnvironment(), 1);
    }
    // 79 characters are read whole.
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "ChannelList0", "1(x10)" + std::string(67, ' ') + "2(x1)");
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), tt::TestEnv(), &ini).c_str()), 1);
    int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    ListStruct got{};
    got.form = 2;
    EXPECT_EQ(TX_GetChannelList(h, &got), 1);
    ASSERT_EQ(got.count, 4);
    EXPECT_EQ(got.values[0], 1);
    EXPECT_EQ(got.values[1], 10);
    EXPECT_EQ(got.values[2], 2);
    EXPECT_EQ(got.values[3], 1);
}

// A board initialization file rewritten between two allocations (same size, within the same
// moment) is read again: the second allocation gets the new settings.
TEST_F(HostileFiles, FileChangedBetweenTwoAllocations) {
    IniDoc ini;
    ini.Set("LogicalDevice0", "DeviceType", "ADC0");
    ini.Set("LogicalDevice0", "BoardID", "0");
    ini.Set("LogicalDevice0", "LdsString", "first");
    ASSERT_EQ(LoadEnv(tt::TestEnv(), &ini), 1);
    for (const char* lds : {"first", "again", "third"}) {
        ini.Set("LogicalDevice0", "LdsString", lds);
        Write("board.ini", ini);
        int h = TX_AllocateDevice("ADC0", 0);
        ASSERT_GE(h, 0);
        char buf[80];
        EXPECT_EQ(TX_GetLdsString(h, buf, sizeof buf), 1);
        EXPECT_STREQ(buf, lds);
        EXPECT_EQ(TX_ReleaseDevice(h), h);
    }
    // Turned into a folder between two calls.
    std::remove(dir().File("board.ini").c_str());
    ASSERT_EQ(::mkdir(dir().File("board.ini").c_str(), 0755), 0);
    EXPECT_EQ(TX_AllocateDevice("ADC0", 0), TXE_INI_CANNOT_OPEN);
}

} // namespace
