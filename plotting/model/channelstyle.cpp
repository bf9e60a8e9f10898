/*
 * Keeps the style records of a plot panel's channels: fills in defaults, numbers the selected
 * channels as data sets, and carries the styles to and from five settings texts. ChannelListsOf
 * writes those texts through the Join functions, and ApplyChannelLists reads them back through
 * SplitNumbers, with the position in a text as the channel number. The set number is not stored,
 * so NumberPlottedChannels has to run again after a selection is loaded or changed. The remaining
 * functions build default titles and format numbers.
 */
#include "channelstyle.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace kurvo {

namespace {

constexpr ColorRef kDefaultColors[8] = {
    Rgb(0, 0, 0),     Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(255, 128, 0),
    Rgb(240, 240, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 0, 255),
};

constexpr std::size_t kTitleChannels = 8;

std::string PadLeft(std::string text, int width) {
    // The width is a minimum, as in printf, so longer text is never cut. Testing for a positive
    // width first keeps a negative one from turning into a huge unsigned size.
    if (width > 0 && text.size() < std::size_t(width))
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

template <typename T> T Clamp(long long v, long long lo, long long hi) {
    return T(std::clamp(v, lo, hi));
}

} // namespace

ColorRef DefaultColor(int channel) {
    // The mask keeps the index inside the table for whatever number comes in: channel 9 takes
    // entry 1.
    return kDefaultColors[channel & 7];
}

void SetDefaultStyles(ChannelStyles& styles) {
    for (int c = 0; c < kChannels; ++c) {
        ChannelStyle& s = styles[std::size_t(c)];
        s.setNumber = -1;
        s.thickness = 1;
        s.symbol = 0;
        // Channels eight apart share a colour and are told apart by line style: 1, 9 and 17 get
        // styles 0, 1 and 2. From channel 40 on the number lies beyond the named styles.
        s.lineStyle = std::int16_t(c / 8);
        s.color = DefaultColor(c);
    }
}

int NumberPlottedChannels(ChannelStyles& styles) {
    int count = 0;
    // With 2, 5 and 9 selected they become sets 0, 1 and 2. The others return to -1, so no number
    // of an earlier selection lingers.
    for (ChannelStyle& s : styles)
        s.setNumber = s.selected ? count++ : -1;
    return count;
}

int ValidScale(int scale) {
    return (scale >= 0 && scale <= 3) ? scale : kScaleBiPolar;
}

bool ScaleShowsVolts(int scale) {
    return scale == kScaleBiPolar || scale == kScaleUniPolar;
}

std::string DefaultPlotTitle(const ChannelStyles& styles) {
    std::vector<int> selected;
    for (int c = 0; c < kChannels; ++c)
        if (styles[std::size_t(c)].selected) selected.push_back(c);
    if (selected.empty()) return "No Channels Selected";
    std::string list;
    for (std::size_t i = 0; i < selected.size() && i < kTitleChannels; ++i) {
        if (i) list += ", ";
        list += std::to_string(selected[i]);
    }
    // Channels 0 to 8 selected give "Channels: 0, 1, 2, 3, 4, 5, 6, 7, ...".
    if (selected.size() > kTitleChannels) list += ", ...";
    return (selected.size() == 1 ? "Channel " : "Channels: ") + list;
}

std::string DefaultYTitle(int scale) {
    return ScaleShowsVolts(scale) ? "Volts" : "Raw Data";
}

std::string DefaultXTitle(double samplePeriod) {
    return FormatFixed(samplePeriod * 1000.0, 1, 3) + " msec/div";
}

std::string FormatFixed(double value, int width, int precision) {
    // The largest double has 309 digits before the point, which leaves room for about 200
    // decimals. A result that does not fit is shown as "*".
    char buffer[512];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (error != std::errc()) return PadLeft("*", width);
    return PadLeft(std::string(buffer, end), width);
}

std::string FormatInt(long long value, int width) {
    return PadLeft(std::to_string(value), width);
}

std::string JoinHex(const std::vector<std::uint32_t>& values) {
    std::string text;
    char buffer[16];
    for (std::uint32_t v : values) {
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, 16);
        (void)error;
        // No terminator is written, so end marks the length. Rgb(255, 128, 0) becomes "80ff ",
        // lower case and without a prefix.
        text.append(buffer, end);
        text += ' ';
    }
    return text;
}

std::string JoinDecimal(const std::vector<long long>& values) {
    std::string text;
    for (long long v : values)
        text += std::to_string(v) + ' ';
    return text;
}

std::vector<long long> SplitNumbers(const std::string& text, int base, std::size_t max) {
    std::vector<long long> values;
    std::size_t i = 0;
    while (i < text.size() && values.size() < max) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        // Reached after trailing blanks, which the Join functions leave behind; without it an
        // empty token would be read as an extra 0.
        if (i >= text.size()) break;
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string token = text.substr(i, end - i);
        // Reading stops at the first character that is no digit, so "12x" gives 12, and a number
        // too large saturates instead of wrapping.
        values.push_back(std::strtoll(token.c_str(), nullptr, base));
        i = end;
    }
    return values;
}

ChannelLists ChannelListsOf(const ChannelStyles& styles) {
    std::vector<std::uint32_t> colors;
    std::vector<long long> thick, symbol, style, show;
    for (const ChannelStyle& s : styles) {
        colors.push_back(s.color);
        thick.push_back(s.thickness);
        symbol.push_back(s.symbol);
        style.push_back(s.lineStyle);
        show.push_back(s.selected);
    }
    return {JoinHex(colors), JoinDecimal(thick), JoinDecimal(symbol), JoinDecimal(style),
            JoinDecimal(show)};
}

void ApplyChannelLists(const ChannelLists& lists, ChannelStyles& styles) {
    const auto n = std::size_t(kChannels);
    // Registry texts can hold anything: every value is brought into its field's range.
    std::vector<long long> v = SplitNumbers(lists.color, 16, n);
    for (std::size_t c = 0; c < v.size(); ++c)
        styles[c].color = Clamp<ColorRef>(v[c], 0, 0xFFFFFFFFLL);
    v = SplitNumbers(lists.thick, 10, n);
    for (std::size_t c = 0; c < v.size(); ++c)
        styles[c].thickness = Clamp<std::int32_t>(v[c], 1, 5);
    v = SplitNumbers(lists.symbol, 10, n);
    // An unknown symbol falls back to none, while a thickness is pulled to the nearest limit: 9
    // gives symbol 0 but thickness 5.
    for (std::size_t c = 0; c < v.size(); ++c)
        styles[c].symbol = (v[c] >= 0 && v[c] <= 4) ? std::int32_t(v[c]) : 0;
    v = SplitNumbers(lists.style, 10, n);
    // Numbers without a name are kept; the clamp only stops the narrowing from wrapping, so 40000
    // becomes 32767.
    for (std::size_t c = 0; c < v.size(); ++c)
        styles[c].lineStyle = Clamp<std::int16_t>(v[c], INT16_MIN, INT16_MAX);
    v = SplitNumbers(lists.show, 10, n);
    for (std::size_t c = 0; c < v.size(); ++c)
        styles[c].selected = v[c] != 0 ? 1 : 0;
}

} // namespace kurvo
