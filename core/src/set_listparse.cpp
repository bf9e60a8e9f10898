// Parsing and formatting of the list texts and arrays. Tokens are split at blanks, commas and
// tabs as in the board initialization file's lists; unlike there, a token is all there is of
// an entry: "3( x10)" is two tokens and its bracket fails, names are compared whole with the
// entries (not found inside them), and a panel gain may be 0.
#include "set_listparse.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "iniscan.h"
#include "vorn/cfgtext.h"
#include "vornplat/text.h"

namespace tlx::lists {

namespace {

constexpr int kMaxPairs = kListInts / 2;

// The next token of a private copy, terminated in place; null at the end.
char* NextToken(char** cursor) {
    char* p = *cursor;
    while (ini::IsListSeparator(*p))
        ++p;
    if (!*p) return *cursor = p, nullptr;
    char* start = p;
    while (*p && !ini::IsListSeparator(*p))
        ++p;
    if (*p) *p++ = '\0';
    *cursor = p;
    return start;
}

// The text between the token's first "(" (and white space after it) and the next ")"; the ")"
// is replaced by a terminator. False when the brackets are incomplete.
bool BracketValue(char* token, std::string_view* value) {
    char* p = std::strchr(token, '(');
    if (!p) return false;
    ++p;
    while (vp::IsSpace(*p))
        ++p;
    if (!*p) return false;
    char* close = std::strchr(p, ')');
    if (!close) return false;
    *close = '\0';
    *value = std::string_view(p, std::size_t(close - p));
    return true;
}

// The code of the entry named exactly name (after its abbreviation is spelt out).
bool CodeNamed(const Rules& r, std::string_view name, int* code) {
    if (r.abbrevs)
        for (const Abbrev* a = r.abbrevs; a->shortName; ++a)
            if (name == a->shortName) name = a->name;
    for (const SelEntry* e = r.names; e; e = e->next)
        if (name == e->name) return *code = e->code, true;
    return false;
}

// A table is indexed by the channel, so a channel below 0 fails even where the lowest
// channel allows it.
int ChannelCode(const Rules& r, int channel) {
    if (channel < r.low || (r.shape == Shape::Table && channel < 0)) return r.codes->below;
    if (channel > r.high) return r.codes->above;
    return 1;
}

// A table's pairs renumbered 0..high, their values kept: 1, or the above code when the
// table cannot hold channel high.
int RebuildTable(const Rules& r, IntList* list) {
    if (r.high > kMaxTableChannel) return r.codes->above;
    list->count = 0;
    for (int c = 0; c <= r.high; ++c) {
        list->values[2 * c] = c;
        list->count += 2;
    }
    return 1;
}

void Append(IntList* list, int value) {
    list->values[list->count++] = value;
}

// One token of a text; tokens counts the tokens before it.
int ParseToken(const Rules& r, char* token, int tokens, IntList* list) {
    const Codes& c = *r.codes;
    int code = 0;
    if (r.shape == Shape::Panels) {
        if (tokens >= r.maxEntries) return c.tooMany;
        if (!CodeNamed(r, token, &code)) return c.unknown;
        Append(list, code);
        return 1;
    }
    if (r.shape == Shape::Channels && tokens >= kListInts) return c.tooMany;
    int channel = vorn::ParseInt(token);
    int rc = ChannelCode(r, channel);
    if (rc < 0) return rc;
    if (r.shape == Shape::Channels) {
        Append(list, channel);
        return 1;
    }
    std::string_view value;
    if (!BracketValue(token, &value)) return c.brackets;
    if (r.shape == Shape::PanelGains) {
        code = vorn::ParseInt(value.data()); // the invalid marker is negative too
        if (code < 0) return c.unknown;
    } else if (!CodeNamed(r, value, &code)) {
        return c.unknown;
    }
    if (tokens >= kMaxPairs) return c.tooMany;
    if (r.shape == Shape::Table) {
        list->values[2 * channel + 1] = code;
        return 1;
    }
    Append(list, channel);
    Append(list, code);
    return 1;
}

// One pair or int of an array.
int ParseItem(const Rules& r, const int* item, IntList* list) {
    const Codes& c = *r.codes;
    if (r.shape == Shape::Panels) {
        if (HasCode(r.names, item[0]) != 1) return c.unknown;
        if (list->count >= r.maxEntries) return c.tooMany;
        Append(list, item[0]);
        return 1;
    }
    int rc = ChannelCode(r, item[0]);
    if (rc < 0) return rc;
    if (r.shape == Shape::Channels) {
        Append(list, item[0]);
        return 1;
    }
    if (r.shape != Shape::PanelGains && HasCode(r.names, item[1]) != 1) return c.unknown;
    if (r.shape == Shape::Table) {
        list->values[2 * item[0] + 1] = item[1];
        return 1;
    }
    Append(list, item[0]);
    Append(list, item[1]);
    return 1;
}

bool IsPairShape(Shape s) {
    return s == Shape::ChannelGains || s == Shape::PanelGains || s == Shape::Table;
}

} // namespace

int ParseText(const char* text, const Rules& r, IntList* list) {
    const Codes& c = *r.codes;
    if (!text) return c.nullText;
    std::size_t length = strnlen(text, kTextField);
    if (length > std::size_t(kMaxTextChars)) return c.tooLong;
    char copy[kTextField];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    if (r.shape != Shape::Channels) vorn::StrLower(copy);

    char* cursor = copy;
    char* token = NextToken(&cursor);
    if (!token) return c.noToken;
    if (r.shape == Shape::Table) {
        int rc = RebuildTable(r, list);
        if (rc < 0) return rc;
    } else {
        list->count = 0;
    }
    for (int tokens = 0; token; token = NextToken(&cursor), ++tokens) {
        int rc = ParseToken(r, token, tokens, list);
        if (rc < 0) return rc;
    }
    return 1;
}

int ParseArray(const int* values, int count, const Rules& r, IntList* list) {
    const Codes& c = *r.codes;
    if (!values) return c.nullArray;
    if (count < 0 || count > kListInts) return c.countRange;
    if (r.shape == Shape::Table) {
        int rc = RebuildTable(r, list);
        if (rc < 0) return rc;
    } else {
        list->count = 0;
    }
    int step = IsPairShape(r.shape) ? 2 : 1;
    for (int i = 0; i < count; i += step) {
        int rc = ParseItem(r, values + i, list);
        if (rc < 0) return rc;
    }
    return 1;
}

int FormatText(const IntList& list, const Rules& r, char* text, std::size_t size) {
    std::size_t limit = size - 1 < std::size_t(kMaxTextChars) ? size - 1 : kMaxTextChars;
    int count = list.count < 0 ? 0 : list.count > kListInts ? kListInts : list.count;
    int step = IsPairShape(r.shape) ? 2 : 1;
    std::size_t used = 0;
    text[0] = '\0';
    for (int i = 0; i + step <= count; i += step) {
        char entry[2 * kNameLen];
        const char* sep = i ? "," : "";
        int n = 0;
        if (step == 1) {
            n = std::snprintf(entry, sizeof entry, "%s%d", sep, list.values[i]);
        } else if (r.shape == Shape::PanelGains) {
            n = std::snprintf(entry, sizeof entry, "%s%d(%d)", sep, list.values[i],
                              list.values[i + 1]);
        } else {
            char name[kNameLen] = "";
            if (r.names && HasCode(r.names, list.values[i + 1]) == 1)
                NameOfCode(r.names, list.values[i + 1], name, kNameLen);
            n = std::snprintf(entry, sizeof entry, "%s%d(%s)", sep, list.values[i], name);
        }
        if (n < 0 || used + std::size_t(n) > limit) return r.codes->tooLong;
        std::memcpy(text + used, entry, std::size_t(n) + 1);
        used += std::size_t(n);
    }
    return 1;
}

} // namespace tlx::lists
