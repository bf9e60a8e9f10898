// Channel styles, scales, default titles and the settings texts of a plot panel.
#include <gtest/gtest.h>

#include "channelstyle.hpp"

namespace {

using namespace kurvo;

// Makes styles with only the given channels selected. All other fields are zero, setNumber
// included, until NumberPlottedChannels runs. The index is not checked, so channels must lie in 0
// to 127.
ChannelStyles Selected(std::initializer_list<int> channels) {
    ChannelStyles s{};
    for (int c : channels)
        s[std::size_t(c)].selected = 1;
    return s;
}

TEST(ChannelStyle, DefaultStyles) {
    ChannelStyles s{};
    s[9].selected = 1;
    s[9].available = 1;
    SetDefaultStyles(s);
    struct Case {
        int channel;
        ColorRef color;
        int lineStyle;
    };
    // Styles go in groups of eight channels: the line style is the channel divided by 8 and the
    // colour follows from the remainder. Channel 39 is 4 * 8 + 7, so it gets line style 4; channel
    // 127 is 15 * 8 + 7 and shares its colour with line style 15.
    for (const Case& c :
         {Case{0, Rgb(0, 0, 0), 0}, Case{1, Rgb(0, 255, 0), 0}, Case{2, Rgb(255, 0, 0), 0},
          Case{3, Rgb(255, 128, 0), 0}, Case{12, Rgb(240, 240, 0), 1}, Case{21, Rgb(0, 255, 0), 2},
          Case{30, Rgb(0, 0, 255), 3}, Case{39, Rgb(255, 0, 255), 4},
          Case{127, Rgb(255, 0, 255), 15}}) {
        const ChannelStyle& st = s[std::size_t(c.channel)];
        EXPECT_EQ(st.color, c.color) << c.channel;
        EXPECT_EQ(st.lineStyle, c.lineStyle) << c.channel;
        EXPECT_EQ(st.thickness, 1);
        EXPECT_EQ(st.symbol, 0);
        // Defaults give no set number, not even to the selected channel 9. Numbering is a separate
        // step.
        EXPECT_EQ(st.setNumber, -1);
    }
    EXPECT_EQ(s[9].selected, 1) << "the choice is not a style";
    EXPECT_EQ(RedOf(Rgb(255, 128, 0)), 255);
    EXPECT_EQ(GreenOf(Rgb(255, 128, 0)), 128);
    EXPECT_EQ(BlueOf(Rgb(1, 2, 3)), 3);
}

TEST(ChannelStyle, NumberingFollowsTheChannels) {
    // The channels are given out of order on purpose: set numbers rise with the channel, so 3
    // comes before 7, and unselected channels get -1.
    ChannelStyles s = Selected({7, 3, 100});
    EXPECT_EQ(NumberPlottedChannels(s), 3);
    EXPECT_EQ(s[3].setNumber, 0);
    EXPECT_EQ(s[7].setNumber, 1);
    EXPECT_EQ(s[100].setNumber, 2);
    EXPECT_EQ(s[4].setNumber, -1);
}

TEST(ChannelStyle, Titles) {
    EXPECT_EQ(DefaultPlotTitle(Selected({5})), "Channel 5");
    EXPECT_EQ(DefaultPlotTitle(Selected({})), "No Channels Selected");
    // Nine channels are selected, but the title names the first eight and ends with dots.
    EXPECT_EQ(DefaultPlotTitle(Selected({0, 1, 2, 3, 4, 5, 6, 7, 8})),
              "Channels: 0, 1, 2, 3, 4, 5, 6, 7, ...");
    EXPECT_EQ(DefaultPlotTitle(Selected({2, 64})), "Channels: 2, 64");
    EXPECT_EQ(DefaultYTitle(kScaleBiPolar), "Volts");
    EXPECT_EQ(DefaultYTitle(kScaleUniPolar), "Volts");
    EXPECT_EQ(DefaultYTitle(kScaleTemp), "Raw Data");
    EXPECT_EQ(DefaultYTitle(kScaleRaw), "Raw Data");
    // The argument is a time in seconds and the title shows milliseconds with three decimals:
    // 1/3000 s becomes 0.333.
    EXPECT_EQ(DefaultXTitle(0.001), "1.000 msec/div");
    EXPECT_EQ(DefaultXTitle(1.0 / 3000.0), "0.333 msec/div");
    EXPECT_EQ(DefaultXTitle(2.5), "2500.000 msec/div");
}

TEST(ChannelStyle, ScalesAndNumbers) {
    EXPECT_EQ(ValidScale(3), 3);
    // Valid scales are 0 to 3; a number on either side falls back to bipolar.
    EXPECT_EQ(ValidScale(4), kScaleBiPolar);
    EXPECT_EQ(ValidScale(-1), kScaleBiPolar);
    // The raw axis ends at the largest sample: 4095 for twelve bits, 65535 for sixteen.
    EXPECT_DOUBLE_EQ(kScales[kScaleRaw].axisMax, 4095.0);
    EXPECT_DOUBLE_EQ(kScales[kScaleRaw].axisMaxHighRes, 65535.0);
    // The text is padded on the left to width 11: "-6.875000" has nine characters, so two blanks
    // come first.
    EXPECT_EQ(FormatFixed(-6.875, 11, 6), "  -6.875000");
    EXPECT_EQ(FormatFixed(0.0000004, 11, 6), "   0.000000");
    EXPECT_EQ(FormatInt(-32768, 11), "     -32768");
    // The width is a minimum. Twelve digits do not fit into 11 places and are kept whole, not cut.
    EXPECT_EQ(FormatInt(123456789012LL, 11), "123456789012");
}

TEST(ChannelStyle, SettingsListsRoundTrip) {
    ChannelStyles s{};
    SetDefaultStyles(s);
    s[1].thickness = 4;
    s[2].symbol = 3;
    s[3].lineStyle = 7;
    s[5].selected = 1;
    const ChannelLists lists = ChannelListsOf(s);
    // Colours are stored in hexadecimal without leading zeros, red in the lowest byte, so orange
    // (255, 128, 0) is 80ff. The 18 characters compared end inside the fifth colour, f0f0.
    EXPECT_EQ(lists.color.substr(0, 18), "0 ff00 ff 80ff f0f");
    EXPECT_EQ(lists.thick.substr(0, 8), "1 4 1 1 ");
    EXPECT_EQ(lists.show.size(), 256u) << "128 values, each with its blank";

    // This starts all zero, so each style that matches below must have come through the lists.
    ChannelStyles back{};
    ApplyChannelLists(lists, back);
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_EQ(back[std::size_t(c)].color, s[std::size_t(c)].color);
        EXPECT_EQ(back[std::size_t(c)].thickness, s[std::size_t(c)].thickness);
        EXPECT_EQ(back[std::size_t(c)].symbol, s[std::size_t(c)].symbol);
        EXPECT_EQ(back[std::size_t(c)].lineStyle, s[std::size_t(c)].lineStyle);
        EXPECT_EQ(back[std::size_t(c)].selected, s[std::size_t(c)].selected);
    }
}

TEST(ChannelStyle, StoredListsAreShortOrCorrupt) {
    ChannelStyles s{};
    SetDefaultStyles(s);
    ChannelLists lists;
    lists.thick = "3 99 -2 x"; // out of range values are brought into 1..5
    // Unlike a thickness, a symbol out of range is not moved to the nearest limit: 9 becomes 0.
    lists.symbol = "9 2";
    // A line style that is too large is capped at the largest 16-bit value, 32767.
    lists.style = "70000 1";
    // Any number but 0 counts as selected, so the 5 is stored as 1.
    lists.show = "1 0 5";
    // Runs of blanks part the values without making empty ones. The unreadable zz still takes its
    // place as 0, so the 1 goes to channel 2.
    lists.color = "  ff0000   zz 1";
    ApplyChannelLists(lists, s);
    EXPECT_EQ(s[0].thickness, 3);
    EXPECT_EQ(s[1].thickness, 5);
    EXPECT_EQ(s[2].thickness, 1);
    EXPECT_EQ(s[3].thickness, 1) << "a token without digits reads 0, then 1";
    EXPECT_EQ(s[4].thickness, 1) << "beyond the list nothing changes";
    EXPECT_EQ(s[0].symbol, 0);
    EXPECT_EQ(s[1].symbol, 2);
    EXPECT_EQ(s[0].lineStyle, INT16_MAX);
    EXPECT_EQ(s[2].selected, 1);
    EXPECT_EQ(s[0].color, 0xff0000u);
    EXPECT_EQ(s[1].color, 0u);
    EXPECT_EQ(s[2].color, 1u);
    EXPECT_EQ(s[3].color, DefaultColor(3));
    // The 2000 digits are one token far beyond any integer. It must still count as one value, so
    // that the 5 stays second.
    EXPECT_EQ(SplitNumbers(std::string(2000, '1') + " 5", 10, 128).size(), 2u);
    // The last argument limits how many values are read.
    EXPECT_EQ(SplitNumbers("1 2 3 4", 10, 3).size(), 3u);
}

} // namespace
