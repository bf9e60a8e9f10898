// The two forms of a device's per-channel lists as the list calls take and give them: texts of
// tokens ("0,1,2", "0(x1) 1(x10)", "3(2)", "tb8 tb16") and arrays of ints, read into a list
// and written back from it. Pure functions over a list, so that a caller can parse into a
// copy and keep the stored list when anything fails.
#pragma once

#include <cstddef>

#include "devices.h"

namespace tlx::lists {

// What a list holds.
enum class Shape {
    Channels,     // channel numbers
    ChannelGains, // channel, gain code of the gain list
    Panels,       // panel codes of the panel list
    PanelGains,   // channel, gain as a plain number of 0 or more
    Table,        // channel, code pairs indexed by channel 0..highest channel
};

// A list's codes; 0 where the shape has no such case.
struct Codes {
    int form;       // form neither text nor array
    int nullText;   // null text
    int tooLong;    // text above kMaxTextChars, or a list whose text does not fit
    int noToken;    // a text without tokens
    int nullArray;  // null array
    int countRange; // array count below 0 or above 256
    int nullCount;  // null count output of an array getter
    int below;      // channel below the lowest channel
    int above;      // channel above the highest channel (tables: or above 127)
    int brackets;   // no "(", nothing after it, or no ")"
    int unknown;    // name or code not in the list (panel gains: a gain that is no number >= 0)
    int tooMany;    // more entries than the list holds
};

// Short names that stand for an entry's name.
struct Abbrev {
    const char* shortName;
    const char* name;
};

struct Rules {
    Shape shape;
    const Codes* codes;
    int low, high;         // channel range, both inclusive
    const SelEntry* names; // the entries of values; null when the capabilities lack the list
    int maxEntries;        // panels: at most this many, 0..256
    const Abbrev* abbrevs; // ended by an entry with a null shortName; may be null
};

constexpr int kMaxTextChars = 638;                  // characters a text may hold
constexpr int kTextField = 640;                     // bytes of a text field
constexpr int kMaxTableChannel = kListInts / 2 - 1; // 127: the last pair of a table

// Reads a text into list: 1 or the list's code. Texts are copied before they are split, so
// the caller's text is never changed; except for plain channel lists the copy is lower-cased.
// A table starts from list as stored, its pairs renumbered 0..high (values kept).
int ParseText(const char* text, const Rules& rules, IntList* list);
// Reads count ints of values into list. Pairs are read two ints at a time while the pair's
// first int lies below count, so with an odd count the last pair takes the int that follows
// (values must hold count rounded up to even ints, as a ListStruct's 256 do).
int ParseArray(const int* values, int count, const Rules& rules, IntList* list);
// Writes the list as text, entries separated by "," (size bytes, at least 1): 1, or the
// too-long code with the whole entries that fit in kMaxTextChars characters.
int FormatText(const IntList& list, const Rules& rules, char* text, std::size_t size);

} // namespace tlx::lists
