/*
 * Implements the text and list rules that device settings are read with: looking up a choice among
 * capabilities labels, falling back when a capability is absent, and taking numbers and list
 * entries apart. The functions keep no state and report bad input through their result, such as
 * -1, false, an empty list or a fallback text. Labels are compared without regard to case. Some
 * results are views into the caller's text and last only as long as it does.
 */
#include "devicevalues.hpp"

#include <algorithm>

#include "vorn/cfgtext.h"
#include "vornplat/text.h"

namespace vcfg {

int CopyStringList(const CStringList& src, CStringList& dst) {
    // Assigning a vector from its own iterators is undefined, so copying a list onto itself is
    // skipped.
    if (&src != &dst) dst.assign(src.begin(), src.end());
    return 1;
}

bool IsNotSupported(std::string_view text) {
    return vp::AsciiIEquals(text, kNotSupported);
}

int IsCapsChoice(const CCapsList& list, std::string_view text) {
    if (list.empty()) return 0;
    for (const auto& entry : list)
        if (vp::AsciiIEquals(entry->m_label, text)) return 1;
    // This is non-zero like a match, so callers have to compare with 1 rather than test for truth.
    return -1;
}

int CapsCode(const CCapsList& list, std::string_view text) {
    for (const auto& entry : list)
        if (vp::AsciiIEquals(entry->m_label, text)) return entry->m_code;
    return -1;
}

std::string FirstLabel(const CCapsList& list, const char* fallback) {
    return list.empty() ? std::string(fallback) : list.front()->m_label;
}

std::string CapsText(const CCapsValue& value, const char* fallback) {
    return value ? value->m_value : std::string(fallback);
}

bool CapsSaysYes(const CCapsValue& value) {
    return value && vp::AsciiIEquals(value->m_value, "YES");
}

long long DecimalValue(std::string_view text) {
    constexpr long long kLimit = 0x100000000LL;
    std::size_t i = 0;
    while (i < text.size() && vp::IsSpace(text[i]))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next step, at most ten times the limit plus 9, well
        // inside long long. "99999999999" therefore ends as 4294967296.
        if (value > kLimit) value = kLimit;
    }
    return negative ? -value : value;
}

std::string LeadingDigits(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return std::string(text.substr(0, n));
}

int PanelSlots(const CCapsValue& maxNumExpPanels) {
    // An absent key counts as one slot, while a present one without digits reads as 0.
    long long slots = DecimalValue(maxNumExpPanels ? maxNumExpPanels->m_value : "1");
    if (slots < 0) return 0;
    return slots > kMaxPanelSlots ? kMaxPanelSlots : static_cast<int>(slots);
}

CStringList SplitEntries(std::string_view text, std::string_view separators) {
    CStringList entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of(separators, pos);
        if (end == std::string_view::npos) end = text.size();
        // Two separators in a row give an empty piece, so "a,,b" yields just a and b.
        if (end > pos) entries.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return entries;
}

bool TextAfterBracket(std::string_view entry, std::string_view* rest) {
    std::size_t open = entry.find('(');
    if (open == std::string_view::npos) return false;
    std::size_t p = open + 1;
    while (p < entry.size() && vp::IsBlank(entry[p]))
        ++p;
    // Here rest is left untouched. On success it still holds the closing bracket: "3( 10)" gives
    // "10)".
    if (p >= entry.size()) return false;
    *rest = entry.substr(p);
    return true;
}

std::string_view TextBefore(std::string_view text, std::string_view stops) {
    // With no stop character find_first_of gives npos, the largest size, and min turns that into
    // the whole length.
    return text.substr(0, std::min(text.find_first_of(stops), text.size()));
}

bool IsConfigNumber(const std::string& text) {
    // A text that parses to the marker value itself cannot be told from an invalid one.
    return ConfigNumber(text) != vorn::kConfigInvalidInt;
}

int ConfigNumber(const std::string& text) {
    return vorn::ParseInt(text.c_str(), vorn::kConfigInvalidInt);
}

} // namespace vcfg
