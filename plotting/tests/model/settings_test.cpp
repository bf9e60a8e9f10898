// Registry values of Kurvo: the profile calls, the main window's per-board settings and the
// section names of windows.
#include <gtest/gtest.h>

#include "kurvosettings.hpp"
#include "kurvotest.hpp"
#include "profile.hpp"
#include "vornplat/registry.h"

namespace {

using namespace kurvo;

class SettingsTest : public kt::KurvoTest {};

TEST_F(SettingsTest, ProfileValuesRoundTripUnderTheProgramKey) {
    EXPECT_EQ(KurvoProfile::GetInt("Sec", "Missing", 42), 42);
    EXPECT_EQ(KurvoProfile::GetString("Sec", "Missing", "dflt"), "dflt");
    ASSERT_TRUE(KurvoProfile::WriteInt("Sec", "Number", -7));
    ASSERT_TRUE(KurvoProfile::WriteString("Sec", "Text", "a b\tc"));
    vp::RegFlushCache(); // read back from the hive file
    // Section and value names match without regard to case: written as Sec and Number, read as SEC
    // and number.
    EXPECT_EQ(KurvoProfile::GetInt("Sec", "number", 0), -7);
    EXPECT_EQ(KurvoProfile::GetString("SEC", "Text", ""), "a b\tc");
    // The other type reads as missing.
    EXPECT_EQ(KurvoProfile::GetInt("Sec", "Text", 5), 5);
    EXPECT_EQ(KurvoProfile::GetString("Sec", "Number", "x"), "x");
    std::uint32_t raw = 0;
    // Reads past KurvoProfile to pin how a number is stored: the section is a subkey of the
    // program key, and -7 becomes the DWORD 2^32 - 7 = 0xFFFFFFF9.
    EXPECT_EQ(
        vp::RegGetDword(vp::RegHive::CurrentUser, "Software\\VORN\\Kurvo\\Sec", "Number", &raw),
        0u);
    EXPECT_EQ(raw, 0xFFFFFFF9u);
    // A section cannot reach outside its key.
    EXPECT_FALSE(KurvoProfile::WriteInt("A\\B", "k", 1));
    EXPECT_FALSE(KurvoProfile::WriteInt("", "k", 1));
}

TEST_F(SettingsTest, SectionNames) {
    EXPECT_EQ(SetupSection(102, 3, 0), "Setup-102-3-0");
    EXPECT_EQ(SetupSection(141, 0, 16), "Setup-141-0-16");
    // A negative second number has no setup section of its own, while PositionSection falls back
    // to one default section per first number.
    EXPECT_EQ(SetupSection(102, -1, 0), "ERROR");
    // The exact spelling is part of the section name: with any other, values already stored would
    // no longer be found.
    EXPECT_EQ(PositionSection(102, 2, 0), "WindowPostion-102-2-0");
    EXPECT_EQ(PositionSection(102, -1, 0), "WindowPostion-default102");
    EXPECT_EQ(PositionSection(131, 0, 0), "WindowPostion-131-0-0");
}

TEST_F(SettingsTest, MainSettingsRoundTrip) {
    MainSettings s;
    s.logFileName = "/data/run.txt";
    s.snapshotFileName = "/data/snap.csv";
    s.logging = true;
    s.excelLogging = true;
    s.timeStamping = true;
    s.timeStampInterval = 250;
    s.logFileFormat = kLogCommaSeparated;
    s.customColors.fill(Rgb(255, 255, 255));
    s.customColors[1] = Rgb(1, 2, 3);
    s.forceContinuousCycle = true;
    s.Save("Setup-102-0-0");
    EXPECT_EQ(KurvoProfile::GetInt("Setup-102-0-0", "LogEnableExcel", 0), 1);
    // Colors are stored as hex words without leading zeros, red in the low byte: Rgb(1, 2, 3) is
    // 0x030201 and reads 30201. The 16 characters cover two colors and half of the third.
    EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "CustomColors", "").substr(0, 16),
              "ffffff 30201 fff");

    vp::RegFlushCache();
    MainSettings back;
    back.Load("Setup-102-0-0");
    EXPECT_EQ(back.logFileName, s.logFileName);
    EXPECT_EQ(back.snapshotFileName, s.snapshotFileName);
    EXPECT_TRUE(back.logging);
    EXPECT_FALSE(back.excelLogging) << "spreadsheet logging always starts off";
    EXPECT_TRUE(back.timeStamping);
    EXPECT_EQ(back.timeStampInterval, 250);
    EXPECT_EQ(back.logFileFormat, kLogCommaSeparated);
    EXPECT_EQ(back.customColors, s.customColors);
    EXPECT_TRUE(back.forceContinuousCycle);
}

TEST_F(SettingsTest, MainSettingsDefaultsAndBadValues) {
    MainSettings s;
    s.Load("Setup-102-9-0");
    EXPECT_EQ(s.logFileName, "");
    EXPECT_FALSE(s.logging);
    EXPECT_EQ(s.timeStampInterval, 10);
    EXPECT_EQ(s.logFileFormat, 0);
    EXPECT_FALSE(s.forceContinuousCycle);

    KurvoProfile::WriteInt("Setup-102-9-0", "TimeStampInterval", 0);
    KurvoProfile::WriteString("Setup-102-9-0", "CustomColors",
                              "ff 10 zz 1 2 3 4 5 6 7 8 9 a b c d e f");
    // The fill shows up any color that Load leaves untouched. Of the 18 stored words, zz does not
    // parse but keeps its place as 0, word 15 counted from 0 is d, and e and f are dropped.
    s.customColors.fill(7);
    s.Load("Setup-102-9-0");
    // A stored interval of 0 is raised to 1, whereas a missing one gave the default of 10.
    EXPECT_EQ(s.timeStampInterval, 1);
    EXPECT_EQ(s.customColors[0], 0xFFu);
    EXPECT_EQ(s.customColors[2], 0u);
    EXPECT_EQ(s.customColors[15], 0xDu) << "at most 16 values";
}

// The file names are kept as the user chose them, however long or odd.
TEST_F(SettingsTest, OddAndLongFileNamesRoundTrip) {
    // A 260-byte buffer holds 259 characters and a terminator, so the lengths lie on both sides of
    // that limit and far beyond it.
    for (const std::size_t length : {259u, 260u, 261u, 4096u}) {
        MainSettings s;
        s.logFileName = "/t/a b;\"=[x]\t\x01\xc3\xa9%s\\";
        // The odd characters are fewer than 259, so they all survive the resize. The padding puts
        // an n right after the backslash, a pair that careless escaping would read back as a line
        // break.
        s.logFileName.resize(length, 'n');
        s.snapshotFileName = s.logFileName + ".csv";
        s.Save("Setup-102-7-0");
        vp::RegFlushCache();
        MainSettings back;
        back.Load("Setup-102-7-0");
        EXPECT_EQ(back.logFileName, s.logFileName) << length;
        EXPECT_EQ(back.snapshotFileName, s.snapshotFileName) << length;
    }
}

// A damaged format would write lines without separators: no column could be told apart.
TEST_F(SettingsTest, UnknownLogFileFormatReadsAsFormattedText) {
    for (const int stored : {2, -1, 7, 0x7FFFFFFF}) {
        KurvoProfile::WriteInt("Setup-102-8-0", "LogFileFormat", stored);
        MainSettings s;
        // Starting from the other format proves that Load overwrites the field on a bad value
        // instead of leaving it alone.
        s.logFileFormat = kLogCommaSeparated;
        s.Load("Setup-102-8-0");
        EXPECT_EQ(s.logFileFormat, kLogFormattedText) << stored;
    }
    // A valid stored format must still come through, or a Load that always reset the field would
    // pass.
    KurvoProfile::WriteInt("Setup-102-8-0", "LogFileFormat", kLogCommaSeparated);
    MainSettings s;
    s.Load("Setup-102-8-0");
    EXPECT_EQ(s.logFileFormat, kLogCommaSeparated);
}

} // namespace
