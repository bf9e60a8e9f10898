/*
 * Turns keys of a capabilities file into CCapsEntry objects. ReadCapsValue and ReadCapsList each
 * make a fresh entry and let CCapsEntry::Read fetch and split the text according to its kind. A
 * kAbsent result then selects the default or null for a plain value, and ends a list.
 */
#include "capsentry.hpp"

#include <cstdlib>
#include <string_view>

#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace vcfg {

namespace {

constexpr int kValueBuffer = 256;

std::string Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && vp::IsSpace(text[b])) ++b;
    while (e > b && vp::IsSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// atol: leading white space, optional sign, decimal digits; 0 when there are none. Saturates
// instead of overflowing.
int DecimalOf(const std::string& text) {
    const char* p = text.c_str();
    while (vp::IsSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping after each digit keeps the next multiplication within long long. The cap is one
        // above the largest int so that -2147483648 can still be reached; the positive side is cut
        // back below.
        if (value > 0x80000000LL) value = 0x80000000LL;
    }
    value = negative ? -value : value;
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL;
    return static_cast<int>(value);
}

} // namespace

int CCapsEntry::Read(const std::string& path, const std::string& section, const std::string& key,
                     int kind) {
    char buf[kValueBuffer];
    // The default "" makes a missing key look the same as an empty one.
    vp::ProfileGetString(section.c_str(), key.c_str(), "", buf, kValueBuffer, path.c_str());
    std::string text(buf);
    if (kind == kListElement) {
        // This test precedes the assignments so that an absent element leaves the entry unchanged.
        if (text.empty()) return kAbsent;
        m_section = section;
        m_key = key;
        m_kind = kind;
        std::size_t first = text.find(',');
        // Text without a comma still counts as an element, so the list goes on after it.
        if (first == std::string::npos) {
            m_label.clear();
            m_code = 0;
        } else {
            m_label = Trim(std::string_view(text).substr(0, first));
            std::size_t second = text.find(',', first + 1);
            // "Low, 3, x" gives label "Low" and code 3; "Low, 3" has no second comma and gives
            // code 0.
            m_code = second == std::string::npos
                         ? 0
                         : DecimalOf(Trim(std::string_view(text).substr(first + 1,
                                                                       second - first - 1)));
        }
        return 1;
    }
    // These are set even for an absent key, so ReadCapsValue has only to put the default into
    // m_value.
    m_section = section;
    m_key = key;
    m_kind = kind;
    m_value = text;
    return text.empty() ? kAbsent : 1;
}

void ReadCapsList(CCapsList& list, const std::string& path, const std::string& section,
                  const std::string& key) {
    list.clear();
    // Numbering must be without gaps: if key 2 is missing, key 3 is not read.
    for (int n = 0;; ++n) {
        auto entry = std::make_unique<CCapsEntry>();
        if (entry->Read(path, section, key + std::to_string(n), CCapsEntry::kListElement) ==
            CCapsEntry::kAbsent)
            break;
        list.push_back(std::move(entry));
    }
}

void ReadCapsValue(CCapsValue& value, const std::string& path, const std::string& section,
                   const std::string& key, const char* def) {
    auto entry = std::make_unique<CCapsEntry>();
    if (entry->Read(path, section, key, CCapsEntry::kPlainValue) == CCapsEntry::kAbsent) {
        if (!def) {
            value.reset();
            return;
        }
        entry->m_value = def;
    }
    // The former entry is destroyed here, so pointers to it must not be kept across a read.
    value = std::move(entry);
}

} // namespace vcfg
