// The log and snapshot layouts, byte for byte.
#include <gtest/gtest.h>

#include <ctime>

#include "logwriter.hpp"
#include "testutil.h"

namespace {

using namespace kurvo;

// Four entries give three lines: channels 3 and 7 are selected and get a column each, channel 5 is
// not selected and leaves its line without a value, and channel 200 yields no line at all.
class LogWriterTest : public ::testing::Test {
  protected:
    // The expected stamps are UTC clock times, so TZ is pinned first and tzset makes the C library
    // take it up.
    LogWriterTest() : tz_("TZ", "UTC") {
        tzset();
        styles_[3].selected = 1;
        styles_[7].selected = 1;
    }
    ~LogWriterTest() override { tzset(); }

    // Entries of channels 3, 7, 5 (not plotted) and 200 (no channel record).
    LogBuffer Buffer() { return {{4, channels_, raw_, volts_, &styles_}}; }

    vt::ScopedEnv tz_;
    ChannelStyles styles_{};
    std::uint16_t channels_[4] = {3, 7, 5, 200};
    std::uint16_t raw_[4] = {4095, 0xFFFF, 12, 13};
    float volts_[4] = {1.5f, -2.25f, 0.125f, 9.0f};
};

TEST_F(LogWriterTest, FormattedTextWithHeader) {
    LogLayout layout; // formatted text, volts, no stamps
    const std::string sep(11, ' ');
    // Each value fills 11 characters, and an empty column is padded with as many blanks so that
    // the next one stays in place.
    EXPECT_EQ(FormatLogBuffer(layout, Buffer()), "   Chan 3     Chan 7      Sample Time\r\n"
                                                 "   1.500000" +
                                                     sep + "\r\n" + sep + "  -2.250000\r\n" + sep +
                                                     sep + "\r\n");
    // Only the first buffer after Start carries the header.
    LogBuffer later = Buffer();
    later.samplesLogged = 4;
    EXPECT_EQ(FormatLogBuffer(layout, later).substr(0, 13), "   1.500000  ");
    // Raw values are the signed 16-bit samples.
    layout.scale = kScaleRaw;
    EXPECT_NE(FormatLogBuffer(layout, later).find(sep + "         -1\r\n"), std::string::npos);
}

TEST_F(LogWriterTest, CommaSeparatedWithStamps) {
    LogLayout layout;
    layout.format = kLogCommaSeparated;
    layout.scale = kScaleTemp;
    layout.timeStamping = true;
    layout.interval = 2;
    LogBuffer b = Buffer();
    b.startSeconds = 0;
    b.startMillis = 250;
    b.samplePeriod = 0.5;
    // No header here, even in the first buffer. Interval 2 stamps entries 0 and 2, the latter at 2
    // * 0.5 s + 250 ms = 1.25 s. A line without a stamp keeps the empty field, so each has three
    // commas.
    EXPECT_EQ(FormatLogBuffer(layout, b), "       4095,,   00:00:00.250000,\r\n"
                                          ",         -1,,\r\n"
                                          ",,   00:00:01.250000,\r\n");
    layout.timeStamping = false;
    EXPECT_EQ(FormatLogBuffer(layout, b), "       4095,,\r\n,         -1,\r\n,,\r\n");
}

TEST_F(LogWriterTest, StampsCountFromStartAcrossBuffers) {
    LogLayout layout;
    layout.format = kLogCommaSeparated;
    layout.timeStamping = true;
    layout.interval = 10;
    LogBuffer b = Buffer();
    b.startSeconds = 3600 * 13 + 60 * 5 + 7; // 13:05:07
    b.samplePeriod = 0.001;
    b.samplesLogged = 8; // entries 8, 9, 10: the third one is stamped
    const std::string text = FormatLogBuffer(layout, b);
    // Entry 10 lies 10 * 0.001 s after the start; counting from this buffer's own first entry
    // would stamp the first line instead.
    EXPECT_EQ(text, "   1.500000,,,\r\n,  -2.250000,,\r\n,,   13:05:07.010000,\r\n");
    layout.interval = 0; // read as 1: every entry
    // Offset 13 is the 11-character value plus two commas, so entry 8 itself is stamped.
    EXPECT_EQ(FormatLogBuffer(layout, b).find("   13:05:07.008000,"), 13u);
}

TEST_F(LogWriterTest, OtherFormatsHaveNoSeparators) {
    LogLayout layout;
    layout.format = 7;
    layout.timeStamping = true;
    layout.interval = 3;
    EXPECT_EQ(FormatLogBuffer(layout, Buffer()),
              "   1.500000   00:00:00.000000\r\n  -2.250000\r\n\r\n");
    layout.scale = 9; // no value for a scale outside 0..3
    layout.timeStamping = false;
    EXPECT_EQ(FormatLogBuffer(layout, Buffer()), "\r\n\r\n\r\n");
}

TEST_F(LogWriterTest, StampFractions) {
    EXPECT_EQ(TimeStamp(0, 0.001, 0, 250), "   00:00:00.250000");
    // 0.9999996 s rounds to 1000000 microseconds, which has to carry into the seconds.
    EXPECT_EQ(TimeStamp(1, 0.9999996, 0, 0), "   00:00:01.000000") << "carried";
    EXPECT_EQ(TimeStamp(86400, 1.0, 59, 0), "   00:00:59.000000");
    EXPECT_EQ(TimeStamp(5, 1e300, 0, 0), "   00:00:00.000000")
        << "a stamp beyond the calendar reads as the start";
}

TEST_F(LogWriterTest, FileGetsTheSameBytes) {
    vt::TempDir dir;
    const std::string path = dir.File("log.txt");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    LogLayout layout;
    ASSERT_TRUE(WriteLogBuffer(f, layout, Buffer()));
    std::fclose(f);
    EXPECT_EQ(vt::ReadFile(path), FormatLogBuffer(layout, Buffer()));
    EXPECT_FALSE(WriteLogBuffer(nullptr, layout, Buffer()));
    // /dev/full opens but fails writes as a full disk does. The text is shorter than a usual stdio
    // buffer, so the failure shows only because WriteLogBuffer pushes it out before returning.
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        EXPECT_FALSE(WriteLogBuffer(full, layout, Buffer())) << "a failed write is reported";
        std::fclose(full);
    }
}

} // namespace
