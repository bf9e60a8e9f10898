// Keyword codes and selection lists read from real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sellist.h"
#include "testutil.h"
#include "tlxcore_errors.h"

namespace {

using tlx::SelEntry;

// Compares the two lookups on the same text. They agree on the five setting methods, but the rate
// units have a keyword code and no method code. Code 1 stands for both software and hertz, so a
// keyword code alone does not tell the groups apart.
TEST(KeywordCode, Table) {
    struct Case {
        const char* text;
        int keyword;
        int method;
    };
    // Case is ignored but the whole text has to match: a leading blank or the shortened "plug"
    // gives -1, and so do empty and null text.
    const Case cases[] = {
        {"software", 1, 1},  {"JUMPER", 2, 2}, {"Switch", 3, 3},      {"fixed", 4, 4},
        {"Plug&Play", 5, 5}, {"HERTZ", 1, -1}, {"tics", 2, -1},       {"mSeconds", 4, -1},
        {"seconds", -1, -1}, {"", -1, -1},     {" software", -1, -1}, {"plug", -1, -1},
        {nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(tlx::KeywordCode(c.text), c.keyword);
        EXPECT_EQ(tlx::MethodCode(c.text), c.method);
    }
}

// One expected list entry. The seven jumper texts default to empty, so a case names just those it
// expects to be filled.
struct Want {
    std::string name;
    int code;
    int method;
    std::vector<std::string> jumper = std::vector<std::string>(7); // rjs_in .. rds
};

// Seven texts with one filled in: index 0 is rjs_in, 1 is rjs_out and 6 is rds.
std::vector<std::string> J(int field, const std::string& text) {
    std::vector<std::string> j(7);
    j[std::size_t(field)] = text;
    return j;
}

// One file content with the expected outcome. Empty entries mean that no list may be returned at
// all, whether the keys are absent or faulty.
struct ListCase {
    const char* what;
    std::string lines; // the [S] section's keys
    int status;
    std::vector<Want> entries;
};

// Tests both sides of the name limit: 79 characters are accepted, and one more gives the no-name
// status. It must stay above kListCases, which copies it during initialisation in the order of
// definition.
const std::string k79(79, 'n');

// Status 1 comes with a list, 0 means key 0 is absent or empty, and the other values report a
// faulty entry. One faulty entry discards the whole list, even after good ones. Codes follow C
// notation: 0x1C is 28, 017 is octal 15, 12abc stops at 12, and NONE counts as 0. The lowest int
// is accepted but 2147483647 is refused as overflow. Names and jumper texts come back in lower
// case; a jumper text loses its leading blanks and keeps the trailing ones.
const ListCase kListCases[] = {
    {"example", "K0=X10, 3, Software\n", 1, {{"x10", 3, 1}}},
    {"every method and code form",
     "K0=a 0x1C jumper\nK1=b,017,switch\nK2=c\t-5\tfixed\nK3=d NONE plug&play\nK4=e 12abc "
     "software\n",
     1,
     {{"a", 28, 2}, {"b", 15, 3}, {"c", -5, 4}, {"d", 0, 5}, {"e", 12, 1}}},
    {"runs of separators", "K0= ,a,, \t7 ,\t,FIXED ,extra tokens\n", 1, {{"a", 7, 4}}},
    {"lowest code", "K0=a -2147483648 software\n", 1, {{"a", -2147483647 - 1, 1}}},
    {"absent", "K1=a 1 software\n", 0, {}},
    {"numbering stops at the first gap", "K0=a 1 software\nK2=c 3 software\n", 1, {{"a", 1, 1}}},
    {"empty key 0 is absent", "K0=\nK1=a 1 software\n", 0, {}},
    {"duplicates kept in order",
     "K0=a 1 software\nK1=a 2 software\n",
     1,
     {{"a", 1, 1}, {"a", 2, 1}}},
    {"no name", "K0=, ,\n", TXE_SEL_NO_NAME, {}},
    {"name of 79 characters", "K0=" + k79 + " 1 software\n", 1, {{k79, 1, 1}}},
    {"name of 80 characters", "K0=" + k79 + "n 1 software\n", TXE_SEL_NO_NAME, {}},
    {"no code", "K0=a\n", TXE_SEL_NO_CODE, {}},
    {"code not a number", "K0=a b software\n", TXE_SEL_BAD_CODE, {}},
    {"overflow code", "K0=a 2147483647 software\n", TXE_SEL_BAD_CODE, {}},
    {"no method", "K0=X10, 3\n", TXE_SEL_BAD_METHOD, {}},
    {"unknown method", "K0=a 3 softwares\n", TXE_SEL_BAD_METHOD, {}},
    {"rate unit is no method", "K0=a 3 hertz\n", TXE_SEL_BAD_METHOD, {}},
    {"later entry fails the list", "K0=a 1 software\nK1=b 2\n", TXE_SEL_BAD_METHOD, {}},
    {"jumper text",
     "K0=X10, 3, jumper rjs_in(  Pins 1-2, Closed )\n",
     1,
     {{"x10", 3, 2, J(0, "pins 1-2, closed ")}}},
    {"seven jumper texts in field order",
     "K0=a 1 jumper rds(g) rjs_off(f) rjs_on(e) rjs_closed(d) rjs_open(c) rjs_out(b) rjs_in(a)\n",
     1,
     {{"a", 1, 2, {"a", "b", "c", "d", "e", "f", "g"}}}},
    {"empty jumper text", "K0=a 1 jumper rjs_in()\n", 1, {{"a", 1, 2}}},
    {"first occurrence wins",
     "K0=a 1 jumper rjs_out(one) rjs_out(two)\n",
     1,
     {{"a", 1, 2, J(1, "one")}}},
    {"bracket found after blanks", "K0=a 1 jumper rds   (x)\n", 1, {{"a", 1, 2, J(6, "x")}}},
    {"keyword touching separators", "K0=a 1 software,rds(x)\n", 1, {{"a", 1, 1, J(6, "x")}}},
    {"keyword inside words is no keyword",
     "K0=cards 1 software xrjs_in(a) rjs_in2(b) rjs_out_x(c) see boards\n",
     1,
     {{"cards", 1, 1}}},
    {"keyword inside another text is no keyword",
     "K0=a 1 jumper rjs_in(on boards)\n",
     1,
     {{"a", 1, 2, J(0, "on boards")}}},
    {"keyword as a name prefix", "K0=rds_sel 1 software\n", 1, {{"rds_sel", 1, 1}}},
    {"keyword without bracket", "K0=a 1 jumper rds\n", TXE_SEL_NO_CODE, {}},
    {"bracket at the end", "K0=a 1 jumper rds(\n", TXE_SEL_NO_CODE, {}},
    {"no closing bracket", "K0=a 1 jumper rds(text\n", TXE_SEL_NO_CODE, {}},
    {"closing bracket cut off at 639 characters",
     "K0=a 1 jumper rds(" + std::string(700, 'x') + ")\n",
     TXE_SEL_NO_CODE,
     {}},
};

class SelListTest : public vt::WindowsDirTest {
  protected:
    // Each call writes t.cap anew. The section placed in front has a K0 of its own, so a reader
    // that ignored section names would return z with code 9.
    std::string Write(const std::string& lines) {
        return dir().Write("t.cap", "[Other]\nK0=z 9 software\n[S]\n" + lines);
    }
};

TEST_F(SelListTest, Cases) {
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        std::string file = Write(c.lines);
        // A starting value that none of the literal statuses uses, so a status left unwritten
        // shows up.
        int status = 99;
        // The file has [S] and K0, and asking for "s" and "k" checks that section and key are
        // found whatever their case.
        SelEntry* list = tlx::ReadSelList("s", "k", file.c_str(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(list == nullptr, c.entries.empty());
        const SelEntry* e = list;
        for (const Want& w : c.entries) {
            // Fatal, because the next lines read through e; a list that is too short ends the test
            // here.
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->name, w.name);
            EXPECT_EQ(e->code, w.code);
            EXPECT_EQ(e->method, w.method);
            for (std::size_t j = 0; j < 7; ++j)
                EXPECT_EQ(e->jumper[j], w.jumper[j]) << j;
            e = e->next;
        }
        // The chain has to end with the last expected entry, which catches surplus ones.
        EXPECT_EQ(e, nullptr);
        tlx::FreeSelList(list);
    }
}

TEST_F(SelListTest, NullArgumentsAndMissingFile) {
    std::string file = Write("K0=a 1 software\n");
    // One variable is reused for all calls, so each check also shows that the status was written
    // again.
    int status = 0;
    EXPECT_EQ(tlx::ReadSelList("S", "K", nullptr, &status), nullptr);
    EXPECT_EQ(status, TXE_INI_NO_FILE_NAME);
    EXPECT_EQ(tlx::ReadSelList(nullptr, "K", file.c_str(), &status), nullptr);
    EXPECT_EQ(status, TXE_INI_NO_SECTION_NAME);
    EXPECT_EQ(tlx::ReadSelList("S", nullptr, file.c_str(), &status), nullptr);
    EXPECT_EQ(status, TXE_INI_NO_KEY_NAME);
    // A missing file is reported like a missing list: null with status 0, not as an error.
    EXPECT_EQ(tlx::ReadSelList("S", "K", dir().File("none.cap").c_str(), &status), nullptr);
    EXPECT_EQ(status, 0);
    // A bare name is a file of the Windows directory; the status may be left out.
    SelEntry* list = tlx::ReadSelList("S", "K", "t.cap", nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->name, "a");
    tlx::FreeSelList(list);
    // Freeing null must be harmless, because Cases frees whatever ReadSelList returned, including
    // null.
    tlx::FreeSelList(nullptr);
}

TEST_F(SelListTest, Lookups) {
    // X10 occurs twice, with codes 3 and 4, to separate lookup by name from lookup by code.
    std::string file = Write("K0=bipolar 1800 software\nK1=X10 3 software\nK2=abc 7 fixed\n"
                             "K3=x10 4 software\n");
    int status = 0;
    SelEntry* list = tlx::ReadSelList("S", "K", file.c_str(), &status);
    ASSERT_EQ(status, 1);

    int code = 0;
    EXPECT_EQ(tlx::CodeOfName(list, &code, "X10"), 1);
    EXPECT_EQ(code, 3); // the first of two equal names
    EXPECT_EQ(tlx::CodeOfName(list, &code, "Bipolar"), 1);
    EXPECT_EQ(code, 1800);
    // A mere beginning of a name is no match, and a name that is not found gives -1 and not one of
    // the argument errors.
    EXPECT_EQ(tlx::CodeOfName(list, &code, "x1"), -1);
    EXPECT_EQ(tlx::CodeOfName(nullptr, &code, "x10"), TXE_SEL_NO_LIST);
    EXPECT_EQ(tlx::CodeOfName(list, &code, nullptr), TXE_SEL_NO_NAME_ARG);
    EXPECT_EQ(tlx::CodeOfName(list, nullptr, "x10"), TXE_SEL_NO_BUFFER);

    char buf[8];
    // Four bytes hold three characters and the terminator, so "bipolar" is cut to "bip" and the
    // call still reports the error.
    EXPECT_EQ(tlx::NameOfCode(list, 1800, buf, 4), TXE_NAME_TOO_LONG);
    EXPECT_STREQ(buf, "bip");
    // "abc" with its terminator fills the four bytes exactly and counts as fitting.
    EXPECT_EQ(tlx::NameOfCode(list, 7, buf, 4), 1);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(tlx::NameOfCode(list, 8, buf, 4), -1);
    EXPECT_EQ(tlx::NameOfCode(nullptr, 7, buf, 4), TXE_SEL_NO_LIST);
    EXPECT_EQ(tlx::NameOfCode(list, 7, nullptr, 4), TXE_SEL_NO_BUFFER);
    buf[0] = 'q';
    // With size 0 there is no room even for a terminator; the marker set above proves that the
    // buffer was left alone.
    EXPECT_EQ(tlx::NameOfCode(list, 7, buf, 0), TXE_NAME_TOO_LONG);
    EXPECT_EQ(buf[0], 'q'); // nothing written into a buffer of no bytes

    // Code 4 belongs to the second x10, which a lookup by name does not reach, yet it is found by
    // code.
    EXPECT_EQ(tlx::HasCode(list, 4), 1);
    EXPECT_EQ(tlx::HasCode(list, 5), -1);
    EXPECT_EQ(tlx::HasCode(nullptr, 4), TXE_SEL_NO_LIST);
    tlx::FreeSelList(list);
}

} // namespace
