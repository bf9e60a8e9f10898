// What a plot panel knows about the channels without drawing anything: the style record of
// each of the 128 channels, the Y scales, the default titles and the settings texts that keep
// the styles in the registry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kurvodefs.hpp"

namespace kurvo {

// A colour value: red in the low byte, then green, then blue.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(ColorRef c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(ColorRef c) {
    return int((c >> 16) & 0xFF);
}

} // namespace kurvo

// The style and choice of one channel in one plot panel.
struct ChannelStyle {
    std::int32_t setNumber = -1; // its data set among the plotted channels, -1 when not plotted
    kurvo::ColorRef color = 0;
    std::int32_t thickness = 1; // 1..5
    std::int32_t symbol = 0;    // 0 None, 1 Circle, 2 Rectangle, 3 Triangle, 4 Diamond
    std::int16_t lineStyle = 0; // 0 Solid .. 4 DashDotDot; others go to the chart as they are
    std::int32_t selected = 0;  // plotted (and, in the main panel, logged)
    std::int32_t available = 0; // in the device's channel list
};

namespace kurvo {

using ChannelStyles = std::array<ChannelStyle, kChannels>;

// Line styles and symbols by number.
inline constexpr const char* kLineStyleNames[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
inline constexpr const char* kSymbolNames[] = {"None", "Circle", "Rectangle", "Triangle",
                                               "Diamond"};

// Default style of every channel: no set, thickness 1, no symbol, line style c / 8 and a
// colour by c mod 8. Selection and availability are not touched.
void SetDefaultStyles(ChannelStyles& styles);
ColorRef DefaultColor(int channel);

// Numbers the selected channels 0, 1, ... in ascending order; returns how many.
int NumberPlottedChannels(ChannelStyles& styles);

// Y scales.
enum Scale : int { kScaleBiPolar = 0, kScaleUniPolar = 1, kScaleTemp = 2, kScaleRaw = 3 };
struct ScaleInfo {
    const char* menuText;
    int menuPosition; // in the Plot menu
    double axisMin;
    double axisMax;
    double axisMaxHighRes; // Raw on 16-bit boards
    const char* yTitle;
};
inline constexpr ScaleInfo kScales[] = {
    {"&BiPolar Voltage Scale", 4, -10.2, 10.2, 10.2, "Volts"},
    {"&UniPolar Voltage Scale", 5, -0.2, 10.2, 10.2, "Volts"},
    {"&Temp Scale", 6, 0.0, 1000.0, 1000.0, "Raw Data"},
    {"&Raw Scale", 7, 0.0, 4095.0, 65535.0, "Raw Data"},
};
// A stored scale outside 0..3 reads as BiPolar.
int ValidScale(int scale);
bool ScaleShowsVolts(int scale);

// Default titles.
std::string DefaultPlotTitle(const ChannelStyles& styles);
std::string DefaultYTitle(int scale);
// "%1.3f msec/div" of the sample period in seconds.
std::string DefaultXTitle(double samplePeriod);

// Locale-independent printf-like numbers: "%<width>.<precision>f" and "%<width>d".
std::string FormatFixed(double value, int width, int precision);
std::string FormatInt(long long value, int width);

// Settings texts: every value followed by one blank.
std::string JoinHex(const std::vector<std::uint32_t>& values);
std::string JoinDecimal(const std::vector<long long>& values);
// Splits at blanks; at most max values; tokens read as numbers of the base (16 or 10) with
// the C runtime's rules (a token without digits reads 0).
std::vector<long long> SplitNumbers(const std::string& text, int base, std::size_t max);

// The five channel lists of the panel settings.
struct ChannelLists {
    std::string color, thick, symbol, style, show;
};
ChannelLists ChannelListsOf(const ChannelStyles& styles);
// Stores the lists into channels 0, 1, ...; an empty or short list leaves the rest as it is.
void ApplyChannelLists(const ChannelLists& lists, ChannelStyles& styles);

} // namespace kurvo
