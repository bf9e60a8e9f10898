// One [Board<n>] section in memory: reading with its messages and the locate prompt, the
// ".sys" rule, writing, copying and the 7200-series test.
#include <gtest/gtest.h>

#include "boardnode.hpp"
#include "resources.hpp"
#include "shelltestutil.hpp"

namespace {

using vcfg::CBoardNode;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;

class BoardNodeTest : public vcfgtest::ShellTest {};

TEST_F(BoardNodeTest, ReadResults) {
    std::string caps = Caps("abc.cap");
    // Section 1 has an empty BoardID and there is no section 7, which gives the two ways to get -1
    // below.
    std::string con = Con("a.con", BoardSection(0, "0", caps) + BoardSection(1, "", caps));
    CBoardNode board;
    // Read tells three cases apart: 0 when the file cannot be read, -1 when the section has no
    // board number, 1 when the board was read. The same node can be read again after a failure.
    EXPECT_EQ(board.Read(dir().File("none.con"), "Board0"), 0);
    EXPECT_EQ(board.Read(con, "Board1"), -1);
    EXPECT_EQ(board.Read(con, "Board7"), -1);
    ASSERT_EQ(board.Read(con, "Board0"), 1);
    EXPECT_EQ(board.GetBoardID(), "0");
    EXPECT_EQ(board.GetBoardString(), "Board of section 0");
    EXPECT_EQ(board.GetBoardName(), "Abc100");
    EXPECT_EQ(board.GetBoardCapsFile(), caps);
    EXPECT_EQ(board.GetDeviceDrvPath(), "/opt/vorn/");
    EXPECT_EQ(board.GetDeviceSystemDrv(), "abc.sys");
    EXPECT_EQ(board.GetIoBaseAddr(), "0x300");
    EXPECT_EQ(board.GetFileName(), con);
    EXPECT_EQ(board.GetSectionName(), "Board0");
    // Filling the node from a file is not an edit, although it sets every text.
    EXPECT_EQ(board.IsChanged(), 0);
    // The ini number starts as the BoardID read from the file and parts from it only when the
    // board is renumbered.
    EXPECT_EQ(board.GetIniBoardID(), "0");
    EXPECT_TRUE(prompts.shown.empty());
}

// Missing keys: the value taken and the message shown (none: "").
TEST_F(BoardNodeTest, MissingKeysGiveDefaultsAndMessages) {
    std::string caps = Caps("abc.cap");
    std::string pnp = Caps("pnp.cap", CapsSpec{.plugAndPlay = true});
    // BoardSection's last argument replaces its usual driver and address lines, so each row leaves
    // out just the key under test. The last row is written out by hand because BoardSection puts
    // in a BoardString. A missing address is no fault on a Plug&Play model, so that row expects no
    // message.
    struct Case {
        std::string section;
        vcfg::CBoardNode::Key key;
        const char* value;
        const char* message;
    } cases[] = {
        {BoardSection(0, "0", caps, "IoBaseAddr=0x300\n"), CBoardNode::kDeviceDrvPath,
         "UnKnown.dll", vcfg::kMsgNoDeviceDrvPath},
        {BoardSection(0, "0", caps, "DeviceDrvPath=/x/\n"), CBoardNode::kIoBaseAddr,
         "UnKnown - Select an Address", vcfg::kMsgNoIoBaseAddr},
        {BoardSection(0, "0", pnp, "DeviceDrvPath=/x/\n"), CBoardNode::kIoBaseAddr, "Plug&Play",
         ""},
        {"[Board0]\nBoardID=0\nBoardCapsFile=" + caps + "\nDeviceDrvPath=/x/\nIoBaseAddr=1\n",
         CBoardNode::kBoardString, "User defined name for this board", ""},
    };
    for (const Case& c : cases) {
        prompts.Clear();
        CBoardNode board;
        ASSERT_EQ(board.Read(Con("a.con", c.section), "Board0"), 1);
        EXPECT_EQ(board.Value(c.key), c.value);
        if (*c.message) {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text, c.message);
            EXPECT_EQ(prompts.shown[0].buttons, vcfg::Buttons::Ok);
            EXPECT_EQ(prompts.shown[0].icon, vcfg::Icon::Warning); // a missing key
        } else {
            // The streamed text is evaluated only if the check fails, which means that shown[0]
            // exists.
            EXPECT_TRUE(prompts.shown.empty()) << prompts.shown[0].text;
        }
    }
}

TEST_F(BoardNodeTest, CapabilitiesFileThatDoesNotLoadIsLocatedOrTheBoardIsLeft) {
    std::string caps = Caps("abc.cap");
    std::string missing = dir().File("gone.cap");
    std::string con = Con("a.con", BoardSection(0, "0", missing));

    // No: the board has no capabilities.
    CBoardNode dropped;
    // Read succeeds even without capabilities. The caller has to test GetCaps() for null to know
    // that the board must be left out.
    ASSERT_EQ(dropped.Read(con, "Board0"), 1);
    EXPECT_EQ(dropped.GetCaps(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Unable to load capabilities file:\n" + missing +
                  "\nUsed for Board0\n\nDo you want to locate this file?\nIf NO, this board will "
                  "be removed from the configuration!");
    EXPECT_EQ(prompts.shown[0].buttons, vcfg::Buttons::YesNo);

    // Yes, a cancelled chooser (the same path fails again), Yes, the right file.
    prompts.Clear();
    // The order is Yes, cancelled chooser, old path tried again and failing, Yes, right file. This
    // makes two prompts and two choosers, and shows that the prompt repeats until a file loads or
    // the answer is No.
    prompts.Reply(vcfg::Answer::Yes).Reply(vcfg::Answer::Yes).Choose("").Choose(caps);
    CBoardNode located;
    ASSERT_EQ(located.Read(con, "Board0"), 1);
    ASSERT_NE(located.GetCaps(), nullptr);
    EXPECT_EQ(prompts.shown.size(), 2u);
    ASSERT_EQ(prompts.choosers.size(), 2u);
    EXPECT_EQ(prompts.choosers[0].initialFolder, dir().path());
    EXPECT_EQ(prompts.choosers[0].fileName, "gone.cap");
    EXPECT_EQ(located.GetBoardCapsFile(), caps);
    // The path now differs from the one in the file, so the board has to be marked for saving.
    EXPECT_EQ(located.IsChanged(), 1); // located by the user
}

TEST_F(BoardNodeTest, MissingCapsFileKeyShowsItsMessageThenTheLocatePrompt) {
    std::string con = Con("a.con", BoardSection(0, "0", ""));
    CBoardNode board;
    ASSERT_EQ(board.Read(con, "Board0"), 1);
    EXPECT_EQ(board.GetCaps(), nullptr);
    EXPECT_EQ(board.GetBoardCapsFile(), "UnKnown.cap");
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, vcfg::kMsgNoBoardCapsFile);
    EXPECT_NE(prompts.shown[1].text.find("capabilities file:\n\nUsed for Board0"),
              std::string::npos);
}

TEST_F(BoardNodeTest, SysRuleCarriesTheBoardID) {
    struct Case {
        const char* driver;
        const char* id;
        const char* written;
    } cases[] = {{"abc.SYS", "10", "abcDevice10"},
                 {"abc.sys", "2", "abcDevice2"},
                 {"Abc.VXD", "2", "Abc.VXD"},
                 {"\\\\.\\vorndm32", "0", "\\\\.\\vorndm32"},
                 {".sys", "3", "Device3"}};
    for (const Case& c : cases) {
        CBoardNode board;
        // Set to another number first, so a driver text that was not rebuilt by the second
        // SetBoardID would show 99.
        board.SetBoardID("99");
        board.SetDeviceSystemDrv(c.driver);
        board.SetBoardID(c.id); // the tree text follows the number
        EXPECT_EQ(board.WrittenDeviceSystemDrv(), c.written);
        EXPECT_EQ(board.GetDeviceSystemDrvText(), std::string("DeviceSystemDrv = ") + c.written);
        // The stored name keeps its ending; the number is put in only for the written and
        // displayed forms, so renumbering can be repeated.
        EXPECT_EQ(board.GetDeviceSystemDrv(), c.driver);
    }
}

TEST_F(BoardNodeTest, SettersMarkChangesOnlyForDifferentTexts) {
    CBoardNode board;
    EXPECT_EQ(board.SetBoardString("x"), "BoardString = x");
    EXPECT_EQ(board.IsChanged(), 1);
    board.SetChanged(0);
    // The same text again leaves the flag at 0, so confirming a dialog without edits does not mark
    // the board.
    board.SetBoardString("x");
    // A new node has an empty driver already, so this is no change, but the tree text is still
    // built.
    board.SetDeviceSystemDrv("");
    EXPECT_EQ(board.IsChanged(), 0);
    EXPECT_EQ(board.GetDeviceSystemDrvText(), "DeviceSystemDrv = "); // always rebuilt
    board.SetDeviceSystemDrv("a.sys");
    EXPECT_EQ(board.IsChanged(), 1);
}

TEST_F(BoardNodeTest, WritesTheSectionInKeyOrderWithoutAPlugAndPlayAddress) {
    std::string caps = Caps("abc.cap", CapsSpec{.systemDriver = "abc.SYS"});
    std::string pnp = Caps("pnp.cap", CapsSpec{.model = "Pnp1", .plugAndPlay = true});
    // The name and driver in the file differ from the capabilities on purpose: the output below
    // must show Abc100 and abcDevice10, since both are taken from the capabilities and not from
    // the section.
    std::string con = Con("a.con", BoardSection(0, "10", caps,
                                                "DeviceDrvPath=/x/\n"
                                                "IoBaseAddr=0x300\n"
                                                "BoardName=Edited\n"
                                                "DeviceSystemDrv=edited\n") +
                                       BoardSection(1, "1", pnp, "DeviceDrvPath=/y/\n"));
    CBoardNode a, b;
    ASSERT_EQ(a.Read(con, "Board0"), 1);
    ASSERT_EQ(b.Read(con, "Board1"), 1);
    EXPECT_EQ(b.GetIoBaseAddr(), "Plug&Play");
    std::string out = dir().File("out.con");
    // Writing to a new file means that the text compared below comes from Write alone, with no
    // keys left over from the source.
    a.SetFileName(out);
    b.SetFileName(out);
    EXPECT_EQ(a.Write(), 1);
    EXPECT_EQ(b.Write(), 1);
    // Board1 ends without an IoBaseAddr line, because "Plug&Play" is a display text and not an
    // address to store.
    EXPECT_EQ(Read(out), "[Board0]\nBoardID=10\nBoardString=Board of section 0\nBoardName=Abc100\n"
                         "BoardCapsFile=" +
                             caps +
                             "\nDeviceDrvPath=/x/\n"
                             "DeviceSystemDrv=abcDevice10\nIoBaseAddr=0x300\n\n"
                             "[Board1]\nBoardID=1\nBoardString=Board of section 1\nBoardName=Pnp1\n"
                             "BoardCapsFile=" +
                             pnp +
                             "\nDeviceDrvPath=/y/\n"
                             "DeviceSystemDrv=abcDevice1\n");

    CBoardNode empty;
    empty.SetBoardID("0");
    // Write needs both a section name and a file name and returns 0 while either is missing.
    EXPECT_EQ(empty.Write(), 0);
    empty.SetSectionName("Board0");
    EXPECT_EQ(empty.Write(), 0); // still no file
}

TEST_F(BoardNodeTest, CopySharesCapabilitiesButNotTreeItems) {
    std::string caps = Caps("abc.cap");
    CBoardNode source;
    ASSERT_EQ(source.Read(Con("a.con", BoardSection(0, "4", caps)), "Board0"), 1);
    int item = 0;
    // Any non-null pointer will do as a tree item. The copy must start with null, since the item
    // belongs to the source's place in the tree.
    source.m_hBoardItem = &item;
    // Renumbering from 4 to 0 sets the changed flag and parts the board number from the ini
    // number, so the copy can be checked for both.
    source.SetBoardID("0");
    CBoardNode copy(source);
    // Both nodes point to the same capabilities object; nothing is read again.
    EXPECT_EQ(copy.GetCaps(), source.GetCaps());
    EXPECT_EQ(copy.m_hBoardItem, nullptr);
    EXPECT_EQ(copy.GetBoardIDText(), "BoardID = 0");
    EXPECT_EQ(copy.GetIniBoardID(), "4");
    EXPECT_EQ(copy.IsChanged(), 1);
    EXPECT_EQ(copy.GetSectionName(), "Board0");
    // The copy keeps its capabilities when the file has gone.
    std::remove(caps.c_str());
    CBoardNode again;
    // Assignment is tested apart from the copy constructor. With the file deleted, it could not
    // succeed by reloading.
    again = copy;
    EXPECT_NE(again.GetCaps(), nullptr);
}

// The series covers 7200 to 7204. The id is read with its base prefix: 0x1C20 and octal 016040 are
// both 7200. Text that is no number, or a negative one, is outside the range.
TEST_F(BoardNodeTest, SevenTwoHundredSeriesByProductId) {
    struct Case {
        const char* productId;
        int qbx72;
    } cases[] = {{"7200", 1}, {"7204", 1},    {"0x1C20", 1}, {"016040", 1}, {"7199", 0},
                 {"7205", 0}, {"Unknown", 0}, {"16", 0},     {"-7200", 0}};
    for (const Case& c : cases) {
        CBoardNode board;
        ASSERT_EQ(board.LoadCaps(Caps("q.cap", CapsSpec{.productId = c.productId})), 1);
        EXPECT_EQ(board.IsQbx72Board(), c.qbx72) << c.productId;
    }
    // A board without capabilities has no product id and answers 0.
    CBoardNode none;
    EXPECT_EQ(none.IsQbx72Board(), 0);
}

} // namespace
