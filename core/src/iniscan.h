// Reading the list keys of the board initialization file: the keys <name>0, <name>1, ... up to
// the first missing one, and the tokens of each value ("3", "3(x10)", "16( 200)"), separated
// by blanks, commas and tabs.
#pragma once

#include <cstdio>
#include <string>

#include "inivalues.h"
#include "vorn/cfgtext.h"

namespace tlx::ini {

constexpr bool IsListSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}

// Calls onValue(char* value) for every key of the list in order, each value lower-cased;
// stops at the first error. 1 when key 0 was there, 0 when it was not, or the error. A value
// longer than its 80-byte field gives tooLong: cut, it would silently lose the entries behind
// the cut (or turn the last one into another channel).
template <class F>
int ForEachListKey(const char* section, const char* name, const char* file, int tooLong,
                   F&& onValue) {
    int n = 0;
    for (;; ++n) {
        char key[64], value[kNameLen];
        std::snprintf(key, sizeof key, "%s%d", name, n);
        bool cut = false;
        if (!ReadIniValue(section, key, file, value, &cut)) break;
        if (cut) return tooLong;
        vorn::StrLower(value);
        int result = onValue(value);
        if (result < 0) return result;
    }
    return n > 0 ? 1 : 0;
}

class TokenScanner {
  public:
    explicit TokenScanner(const char* text) : p_(text) {}

    // Moves to the next token; false at the end of the value.
    bool Next() {
        while (IsListSeparator(*p_))
            ++p_;
        return *p_ != '\0';
    }
    // The number at the token's start: its text up to a separator or "(".
    int Number() {
        const char* start = p_;
        while (*p_ && !IsListSeparator(*p_) && *p_ != '(')
            ++p_;
        return vorn::ParseInt(std::string(start, p_).c_str());
    }
    // "(" and optional white space; false when the "(" is missing or nothing follows before
    // the value or the token ends.
    bool Open() {
        if (*p_ != '(') return false;
        ++p_;
        while (*p_ == ' ' || *p_ == '\t')
            ++p_;
        return *p_ != '\0' && *p_ != ',';
    }
    // After Open: the text up to ")", which optional white space may precede; false without
    // text or when the token ends first (no name holds a separator, so "0(x1, 1(x10)" lacks
    // its bracket rather than naming "x1, 1(x10").
    bool Name(std::string& out) {
        const char* start = p_;
        while (*p_ && *p_ != ')' && !IsListSeparator(*p_))
            ++p_;
        out.assign(start, p_);
        while (*p_ == ' ' || *p_ == '\t')
            ++p_;
        if (*p_ != ')') return false;
        ++p_;
        return !out.empty();
    }
    // Passes over the rest of the token.
    void SkipToken() {
        while (*p_ && !IsListSeparator(*p_))
            ++p_;
    }

  private:
    const char* p_;
};

} // namespace tlx::ini
