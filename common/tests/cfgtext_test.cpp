// Configuration text helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "testutil.h"
#include "vorn/cfgtext.h"

namespace {

using vorn::kConfigInvalidInt;
using vorn::kCoreInvalidInt;

struct IntCase {
    const char* text;
    int core;   // Tlxcore's reading
    int config; // VornConfig's reading
};

// The two columns differ only in the marker, except at the low end: "-2147483648" and anything
// below read as INT_MIN, which is also the value of kConfigInvalidInt. "08" gives 0 because a
// leading 0 means octal and the 8 ends the number.
const IntCase kIntCases[] = {
    {"none", 0, 0},
    {"NONE", 0, 0},
    {"NoNe", 0, 0},
    {" none", kCoreInvalidInt, kConfigInvalidInt},
    {"", kCoreInvalidInt, kConfigInvalidInt},
    {"0", 0, 0},
    {"0x1C", 28, 28},
    {"017", 15, 15},
    {"-5", -5, -5},
    {"12abc", 12, 12},
    {"08", 0, 0},
    {"0x", 0, 0},
    {"  7", 7, 7},
    {"abc", kCoreInvalidInt, kConfigInvalidInt},
    {"-", kCoreInvalidInt, kConfigInvalidInt},
    {"2147483646", 2147483646, 2147483646},
    {"2147483647", kCoreInvalidInt, kConfigInvalidInt},
    {"5000000000", kCoreInvalidInt, kConfigInvalidInt},
    {"-2147483647", -2147483647, -2147483647},
    {"-2147483648", INT_MIN, kConfigInvalidInt},
    {"-9999999999", INT_MIN, kConfigInvalidInt},
    {"0x300", 768, 768},
    {"0x7FFFFFFF", kCoreInvalidInt, kConfigInvalidInt},
};

TEST(ParseInt, Table) {
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(vorn::ParseInt(c.text), c.core) << '"' << c.text << '"';
        EXPECT_EQ(vorn::ParseInt(c.text, kConfigInvalidInt), c.config) << '"' << c.text << '"';
    }
    // Fixes the marker's value, which the row "-2147483647" therefore also reads as.
    EXPECT_EQ(kCoreInvalidInt, -2147483647);
    EXPECT_EQ(vorn::ParseInt(nullptr), kCoreInvalidInt);
}

TEST(ParseBool, Table) {
    // Words match whole and in any case, but digits only as exactly "1" or "0": a space or an
    // extra digit, as in "1 " or "01", gives -1.
    const std::pair<const char*, int> cases[] = {
        {"YES", 1},      {"yes", 1}, {"Yes", 1},  {"NO", 0},   {"no", 0},   {"ENABLED", 1},
        {"enabled", 1},  {"Disabled", 0}, {"1", 1}, {"0", 0},  {"2", -1},   {" 1", -1},
        {"1 ", -1},      {"", -1},  {"TRUE", -1}, {"y", -1},   {"yes!", -1}, {"01", -1},
    };
    for (auto [text, value] : cases) EXPECT_EQ(vorn::ParseBool(text), value) << '"' << text << '"';
    EXPECT_EQ(vorn::ParseBool(nullptr), -1);
}

TEST(StrLower, LowersAsciiOnly) {
    // The byte \xC4 lies outside ASCII and must come through unchanged.
    char text[] = "GainSel0 = X10, 3, Software \xC4";
    vorn::StrLower(text);
    EXPECT_STREQ(text, "gainsel0 = x10, 3, software \xC4");
    // Passes if the call returns at all: a null text must be tolerated.
    vorn::StrLower(nullptr);
}

class FileExistsTest : public vt::WindowsDirTest {};

TEST_F(FileExistsTest, FalseForFoldersAndMissingFiles) {
    std::string file = dir().Write("x.cap", "[Caps]\n");
    EXPECT_EQ(vorn::FileExists(file.c_str()), 1);
    // A bare name must find the file just written to the fixture's folder.
    EXPECT_EQ(vorn::FileExists("x.cap"), 1);
    // The folder exists, yet it must not count as a file.
    EXPECT_EQ(vorn::FileExists(dir().path().c_str()), 0);
    EXPECT_EQ(vorn::FileExists(dir().File("y.cap").c_str()), 0);
    EXPECT_EQ(vorn::FileExists(nullptr), 0);
}

} // namespace
