// The list texts and arrays read and written on their own: case tables of every shape, the
// limits of a text (638 characters), of an array (256 ints, 128 pairs) and of a table
// (channel 127), with buffers sized exactly so that the sanitizers see any write past them.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "set_listparse.h"

namespace {

using tlx::IntList;
using tlx::SelEntry;
using namespace tlx::lists;

// Distinct codes, so that a case names the branch it took.
const Codes kCodes = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
// Named by position in kCodes above: the two must be kept in step, because the tables below
// compare a returned code with these names.
enum : int {
    kForm = -1,
    kNull = -2,
    kLong = -3,
    kNoToken = -4,
    kNullArray = -5,
    kCount = -6,
    kNullCount = -7,
    kBelow = -8,
    kAbove = -9,
    kBrackets = -10,
    kUnknown = -11,
    kTooMany = -12,
};

// A selection list of name, code pairs (names lower case, as the readers store them).
class Names {
  public:
    // Each entry is allocated on its own, so the next pointers and head() stay valid while the
    // container grows. The name is copied without a bounds check and must fit the entry's name
    // field.
    Names(std::initializer_list<std::pair<const char*, int>> entries) {
        for (auto [name, code] : entries) {
            auto& e = entries_.emplace_back(std::make_unique<SelEntry>());
            std::strcpy(e->name, name);
            e->code = code;
            // Links the previous entry to the new one, so the chain keeps the order in which the
            // pairs were written.
            if (entries_.size() > 1) entries_[entries_.size() - 2]->next = e.get();
        }
    }
    // The entries still belong to this object, so it must outlive every Rules that holds the
    // pointer. The lists below are at namespace scope for the whole run.
    const SelEntry* head() const { return entries_.empty() ? nullptr : entries_.front().get(); }

  private:
    std::deque<std::unique_ptr<SelEntry>> entries_;
};

// The codes repeat the number in the name, so an expected list such as 2, 1, 3, 10 reads directly
// as 2(x1),3(x10).
const Names kGains = {{"x1", 1}, {"x10", 10}};
const Names kPanels = {{"tb8", 8}, {"tb16", 16}};
const Names kConfigs = {{"single_ended", 220}, {"differential", 200}, {"pseudo_differential", 210}};
// Passed on without a length, so the empty last entry marks the end. pseudo_differential has no
// short form here, which lets the table test see "pd" refused.
const Abbrev kAbbrevs[] = {{"di", "differential"}, {"se", "single_ended"}, {}};

// The result only points at the codes, names and abbreviations, so all of them must outlive it.
// Without names the list head is null, which the cases use for a device that has no such list.
Rules Make(Shape shape, int low, int high, const Names* names = nullptr, int max = 0,
           const Abbrev* abbrevs = nullptr) {
    return {shape, &kCodes, low, high, names ? names->head() : nullptr, max, abbrevs};
}

// A negative count is taken as 0, since a vector built from a reversed range would be undefined.
std::vector<int> Ints(const IntList& l) {
    return std::vector<int>(l.values, l.values + (l.count < 0 ? 0 : l.count));
}

// The separator goes between items only: n copies of "1" take 2n - 1 characters. 257 of them make
// 513, well under the 638 limit, so the case that uses them meets the entry limit and not the
// length limit.
std::string Repeat(const std::string& s, int n, const std::string& sep = ",") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? sep : "") + s;
    return out;
}

struct TextCase {
    Rules rules;
    std::string text;
    int rc;
    std::vector<int> ints; // on success
};

TEST(ListText, CaseTable) {
    const Rules chans = Make(Shape::Channels, 0, 15);
    // The lowest channel is 2 and not 0, so that "1(zz)" can show the channel being checked before
    // the gain name.
    const Rules gains = Make(Shape::ChannelGains, 2, 15, &kGains);
    const Rules panels = Make(Shape::Panels, 0, 0, &kPanels, 2);
    const Rules panelGains = Make(Shape::PanelGains, 0, 15);
    // The rows also fix which check comes first. "16(" is above the range although its bracket is
    // never closed, so the channel is judged before the brackets. Numbers follow C prefixes and
    // stop at the first other character: 0x0F is 15, 010 is octal 8 and 3abc is 3. Blanks, tabs
    // and commas separate entries in runs of any length, which is why a blank inside the brackets
    // breaks an entry in two, while a vertical tab there is skipped. Anything after the closing
    // bracket is ignored.
    const TextCase cases[] = {
        {chans, "0 ,\t,1,,2\t3", 1, {0, 1, 2, 3}},
        {chans, "  0,2  ", 1, {0, 2}},
        {chans, "0x0F 010 3abc 1(x1)", 1, {15, 8, 3, 1}},
        {chans, "", kNoToken, {}},
        {chans, " ,\t, ", kNoToken, {}},
        {chans, "16", kAbove, {}},
        {chans, "-1", kBelow, {}},
        {chans, "x", kBelow, {}}, // no number: the invalid marker
        {chans, "0\n", 1, {0}},
        {chans, Repeat("1", 256), 1, std::vector<int>(256, 1)},
        {chans, Repeat("1", 257), kTooMany, {}},
        {chans, Repeat("1", 256) + ",16", kTooMany, {}}, // the count before the channel
        {gains, "2(X1),3(x10)", 1, {2, 1, 3, 10}},
        {gains, "2(\vx10)junk 3(x1)", 1, {2, 10, 3, 1}},
        {gains, "2( x1)", kBrackets, {}}, // split at the blank
        {gains, "2 (x1)", kBrackets, {}},
        {gains, "2(x1", kBrackets, {}},
        {gains, "2(", kBrackets, {}},
        {gains, "2", kBrackets, {}},
        {gains, "2()", kUnknown, {}},
        {gains, "2(x100)", kUnknown, {}},
        {gains, "2(x)", kUnknown, {}}, // whole names only
        {gains, "1(zz)", kBelow, {}},
        {gains, "16(", kAbove, {}},
        {gains, "2(x1) 3(x1) 1(x1)", kBelow, {}},
        {panels, "TB8 tb16", 1, {8, 16}},
        {panels, "tb8 tb8 tb8", kTooMany, {}},
        {panels, "tb8 tb32", kUnknown, {}},
        {Make(Shape::Panels, 0, 0, &kPanels, 0), "tb8", kTooMany, {}},
        {Make(Shape::Panels, 0, 0, nullptr, 2), "tb8", kUnknown, {}},
        {panelGains, "1(2),3(0) 4(none)", 1, {1, 2, 3, 0, 4, 0}},
        {panelGains, "1(-2)", kUnknown, {}},
        {panelGains, "1(x)", kUnknown, {}},
        {panelGains, "1(2147483647)", kUnknown, {}},
        {panelGains, "1", kBrackets, {}},
        {panelGains, "3( 5)", kBrackets, {}},
        {panelGains, "16(1)", kAbove, {}},
        {Make(Shape::ChannelGains, 0, 15, nullptr), "0(x1)", kUnknown, {}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        IntList list{};
        list.count = 3; // a text always starts the list afresh
        EXPECT_EQ(ParseText(c.text.c_str(), c.rules, &list), c.rc);
        // For a refused text only the code is checked; what the list then holds is left open.
        if (c.rc == 1) {
            EXPECT_EQ(Ints(list), c.ints);
        }
    }
    IntList list{};
    EXPECT_EQ(ParseText(nullptr, chans, &list), kNull);
}

TEST(ListText, LengthLimitAndAnUnterminatedField) {
    const Rules chans = Make(Shape::Channels, 0, 15);
    IntList list{};
    // One digit and 637 blanks make exactly the 638 characters allowed. The next call adds one
    // blank and is refused, so trailing blanks count towards the length even though they add no
    // entry.
    std::string fits = "7" + std::string(637, ' ');
    ASSERT_EQ(fits.size(), 638u);
    EXPECT_EQ(ParseText(fits.c_str(), chans, &list), 1);
    EXPECT_EQ(Ints(list), std::vector<int>{7});
    EXPECT_EQ(ParseText((fits + " ").c_str(), chans, &list), kLong);
    // A field filled to its last byte without a terminator is read no further.
    auto field = std::make_unique<char[]>(kTextField);
    // Every byte is a digit and the allocation ends with the field, so a scan for the terminator
    // that went on too far would leave the heap block and be reported.
    std::memset(field.get(), '1', kTextField);
    EXPECT_EQ(ParseText(field.get(), chans, &list), kLong);
    // The caller's text is never changed (the copy is split and lower-cased).
    char text[] = "2(X1) 3(X10)";
    IntList pairs{};
    EXPECT_EQ(ParseText(text, Make(Shape::ChannelGains, 0, 15, &kGains), &pairs), 1);
    EXPECT_STREQ(text, "2(X1) 3(X10)");
}

// Tables hold channel 0..high in place; the text or array only changes values.
TEST(ListTable, RebuiltInPlace) {
    IntList list{};
    // The marker 99 shows which places a parse wrote. Highest channel 3 gives four pairs, so
    // values 0 to 7 belong to the table and value 8 must keep its marker.
    for (int i = 0; i < 256; ++i)
        list.values[i] = 99;
    Rules table = Make(Shape::Table, 0, 3, &kConfigs, 0, kAbbrevs);
    // The value of channel c lies at index 2c + 1. "DI" is lower-cased, expanded to differential
    // and stored as 200 at index 5; "se" puts 220 at index 1. Channels 1 and 3 are not named and
    // keep 99, though their channel numbers are filled in.
    ASSERT_EQ(ParseText("2(DI) 0(se)", table, &list), 1);
    EXPECT_EQ(Ints(list), (std::vector<int>{0, 220, 1, 99, 2, 200, 3, 99}));
    EXPECT_EQ(list.values[8], 99);                         // nothing past the table
    EXPECT_EQ(ParseText("1(pd)", table, &list), kUnknown); // no such abbreviation here
    EXPECT_EQ(ParseText("4(di)", table, &list), kAbove);
    EXPECT_EQ(ParseText("1(di", table, &list), kBrackets);

    // An array pair lands at its channel's place, whatever its position.
    int values[256] = {3, 210, 1, 220};
    ASSERT_EQ(ParseArray(values, 4, table, &list), 1);
    // Channels 0 and 2 still hold what the first text gave them: the array replaced only channels
    // 3 and 1, and the three refused texts in between left no trace.
    EXPECT_EQ(Ints(list), (std::vector<int>{0, 220, 1, 220, 2, 200, 3, 210}));
    // A count of 5 is rounded up to three pairs, so the 220 at index 5 is read too and replaces
    // the 200 of channel 2.
    values[4] = 2, values[5] = 220;
    ASSERT_EQ(ParseArray(values, 5, table, &list), 1); // odd: the last pair reads one more
    EXPECT_EQ(list.values[5], 220);
    values[1] = 5;
    EXPECT_EQ(ParseArray(values, 2, table, &list), kUnknown);

    // A lowest channel below 0 does not open the table below its start.
    Rules negative = Make(Shape::Table, -5, 3, &kConfigs);
    // Channel -1 passes a lowest channel of -5, but its pair would start at index -2, in front of
    // the array. Both parsers must therefore refuse it as below the range.
    int below[2] = {-1, 200};
    EXPECT_EQ(ParseArray(below, 2, negative, &list), kBelow);
    EXPECT_EQ(ParseText("-1(differential)", negative, &list), kBelow);
}

TEST(ListTable, HighestChannel127Fits128DoesNot) {
    IntList list{};
    std::string last = "127(differential)";
    int pair[2] = {127, 200};
    ASSERT_EQ(ParseText(last.c_str(), Make(Shape::Table, 0, 127, &kConfigs), &list), 1);
    // The count comes from the highest channel, not from the text: 2 * (127 + 1) = 256, which
    // fills the array exactly.
    EXPECT_EQ(list.count, 256);
    EXPECT_EQ(list.values[254], 127);
    EXPECT_EQ(list.values[255], 200);
    ASSERT_EQ(ParseArray(pair, 2, Make(Shape::Table, 0, 127, &kConfigs), &list), 1);
    IntList before = list;
    // Channel 0 itself is in range, yet the call is refused, because a table up to channel 128
    // would need 258 ints. The comparison with the earlier copy shows that the refusal comes
    // before anything is written.
    EXPECT_EQ(ParseText("0(differential)", Make(Shape::Table, 0, 128, &kConfigs), &list), kAbove);
    EXPECT_EQ(ParseArray(pair, 2, Make(Shape::Table, 0, 128, &kConfigs), &list), kAbove);
    EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0);
    // No pairs at all for a device without channels.
    EXPECT_EQ(ParseArray(pair, 0, Make(Shape::Table, 0, -1, &kConfigs), &list), 1);
    // A highest channel of -1 gives 2 * (-1 + 1) = 0 ints, replacing the 256 left by the earlier
    // call.
    EXPECT_EQ(list.count, 0);
}

struct ArrayCase {
    Rules rules;
    std::vector<int> values; // padded to 256 ints
    // Kept apart from the size of values, so that a case can pass an odd, negative or too large
    // count.
    int count;
    int rc;
    std::vector<int> ints;
};

TEST(ListArray, CaseTable) {
    const Rules chans = Make(Shape::Channels, 0, 15);
    const Rules gains = Make(Shape::ChannelGains, 0, 15, &kGains);
    const Rules panels = Make(Shape::Panels, 0, 0, &kPanels, 2);
    const Rules panelGains = Make(Shape::PanelGains, 0, 15);
    std::vector<int> pairs128;
    for (int i = 0; i < 128; ++i)
        pairs128.insert(pairs128.end(), {i % 16, 10});
    // Entries are judged in order: with room for two panels, 8, 8, 8 fails on the third as too
    // many, but 9, 8, 8 fails on the first as unknown. A count of 0 is accepted and gives an empty
    // list. Panel gains are taken from an array as they are, even -7, while a text refuses a
    // negative one.
    const ArrayCase cases[] = {
        {chans, {3, 4, 15}, 3, 1, {3, 4, 15}},
        {chans, {}, 0, 1, {}},
        {chans, std::vector<int>(256, 0), 256, 1, std::vector<int>(256, 0)},
        {chans, {}, 257, kCount, {}},
        {chans, {}, -1, kCount, {}},
        {chans, {}, INT32_MIN, kCount, {}},
        {chans, {3, 16}, 2, kAbove, {}},
        {chans, {-1}, 1, kBelow, {}},
        {gains, {0, 1, 1, 10}, 4, 1, {0, 1, 1, 10}},
        {gains, {7, 10, 8, 1}, 3, 1, {7, 10, 8, 1}}, // odd: the gain after count
        {gains, pairs128, 256, 1, pairs128},
        {gains, pairs128, 258, kCount, {}},
        {gains, {0, 5}, 2, kUnknown, {}},
        {gains, {16, 1}, 2, kAbove, {}},
        {Make(Shape::ChannelGains, 0, 15, nullptr), {0, 1}, 2, kUnknown, {}},
        {panels, {16, 8}, 2, 1, {16, 8}},
        {panels, {16, 9}, 2, kUnknown, {}},
        {panels, {8, 8, 8}, 3, kTooMany, {}},
        {panels, {9, 8, 8}, 3, kUnknown, {}},
        {panels, {}, 0, 1, {}},
        {panelGains, {1, -7, 2, 3}, 4, 1, {1, -7, 2, 3}},
        {panelGains, {1, -7, 16, 3}, 4, kAbove, {}},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values) + " count " + std::to_string(c.count));
        // Exactly the 256 ints of a ListStruct, so that a read past them is seen.
        auto values = std::make_unique<int[]>(tlx::kListInts);
        // The buffer starts zeroed, so places a case does not give read as 0. The bound of 256
        // keeps an overlong case from writing past the buffer.
        for (std::size_t i = 0; i < c.values.size() && i < 256; ++i)
            values[i] = c.values[i];
        IntList list{};
        EXPECT_EQ(ParseArray(values.get(), c.count, c.rules, &list), c.rc);
        if (c.rc == 1) {
            EXPECT_EQ(Ints(list), c.ints);
        }
    }
    IntList list{};
    // The null array has its own code, distinct from that of a null text.
    EXPECT_EQ(ParseArray(nullptr, 1, chans, &list), kNullArray);
}

struct FormatCase {
    Rules rules;
    std::vector<int> ints;
    int rc;
    // Also checked when the call fails: a list that is too long still leaves the entries that
    // fitted.
    std::string text;
};

TEST(ListFormat, CaseTable) {
    std::vector<int> wide(127, 1000);
    std::vector<int> exact = wide;
    exact.push_back(100); // 127 * 5 - 1 + 4 = 638 characters
    std::vector<int> over = wide;
    // The last entry would bring the text to 127 * 5 - 1 + 5 = 639 characters, one too many, so it
    // is left out whole and the prefix remains.
    over.push_back(1000);
    std::string prefix = Repeat("1000", 127);
    // Formatting does not check channels against the range, so 1 and 2 are written although the
    // highest is 0. A code without a name gives empty brackets, and the odd value at the end of 0,
    // 5, 1 is dropped, where the array parser would round up. In the last row 53 numbers take 53 *
    // 12 - 1 = 635 characters and a 54th no longer fits.
    const FormatCase cases[] = {
        {Make(Shape::Channels, 0, 0), {0, 1, 2}, 1, "0,1,2"},
        {Make(Shape::Channels, 0, 0), {}, 1, ""},
        {Make(Shape::Panels, 0, 0, &kPanels), {8, 8}, 1, "8,8"},
        {Make(Shape::ChannelGains, 0, 0, &kGains), {0, 1, 1, 10}, 1, "0(x1),1(x10)"},
        {Make(Shape::ChannelGains, 0, 0, &kGains), {0, 5, 1}, 1, "0()"},
        {Make(Shape::Table, 0, 0, nullptr), {0, 1}, 1, "0()"},
        {Make(Shape::PanelGains, 0, 0), {3, 2, 4, -1}, 1, "3(2),4(-1)"},
        {Make(Shape::Channels, 0, 0), exact, 1, prefix + ",100"},
        {Make(Shape::Channels, 0, 0), over, kLong, prefix},
        {Make(Shape::Channels, 0, 0), std::vector<int>(256, INT32_MIN), kLong,
         Repeat("-2147483648", 53)},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        IntList list{};
        list.count = int(c.ints.size());
        std::copy(c.ints.begin(), c.ints.end(), list.values);
        auto field = std::make_unique<char[]>(kTextField);
        // With no zero byte in the field beforehand, reading it back as a string shows that the
        // terminator is written, on failure as well.
        std::memset(field.get(), '#', kTextField);
        EXPECT_EQ(FormatText(list, c.rules, field.get(), kTextField), c.rc);
        EXPECT_EQ(std::string(field.get()), c.text);
        EXPECT_LE(c.text.size(), 638u);
    }
}

// What a getter writes, a setter reads back to the same list.
TEST(ListFormat, TextsReadBack) {
    IntList list{};
    // A full list of 128 pairs, with gain 10 at every third pair and 1 elsewhere. Each entry takes
    // at least five characters and a comma, so the whole cannot fit in 638.
    for (int i = 0; i < 128; ++i) {
        list.values[2 * i] = i % 16;
        list.values[2 * i + 1] = i % 3 ? 1 : 10;
    }
    list.count = 256;
    Rules gains = Make(Shape::ChannelGains, 0, 15, &kGains);
    char text[kTextField];
    EXPECT_EQ(FormatText(list, gains, text, sizeof text), kLong);
    IntList back{};
    // The shortened text must still parse, which holds only if it was cut between entries and not
    // inside one.
    ASSERT_EQ(ParseText(text, gains, &back), 1);
    // Guards the comparison below, which covers only the pairs that came back and would pass on an
    // empty list.
    ASSERT_GT(back.count, 100);
    EXPECT_EQ(std::memcmp(back.values, list.values, sizeof(int) * std::size_t(back.count)), 0);
}

} // namespace
