// The arithmetic of an opening and the unpacking of delivered buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "acqsetup.hpp"

namespace {

using namespace kurvo;

// Builds a list of form 2 from the given values. The braces zero the struct, so count starts at 0
// and ends as the number of values. Nothing here checks the array's size, so a caller must stay
// within TX_LIST_MAX_INTS.
ListStruct List(std::initializer_list<int> values) {
    ListStruct l{};
    l.form = 2;
    for (int v : values)
        l.values[l.count++] = v;
    return l;
}

TEST(AcqSetup, ChannelsOfTheList) {
    struct Case {
        const char* name;
        ListStruct list;
        bool is7200;
        std::vector<std::int32_t> channels;
    };
    // Outside the 7200 the values are (channel, gain) pairs, so each second value is skipped and a
    // last channel without its gain is dropped. Channels out of range, such as 128 and 200, are
    // still returned here: leaving them out would shift nothing, but it is MarkAvailableChannels
    // that filters them.
    const Case cases[] = {
        {"7200 lists channels only", List({3, 1, 127, 128}), true, {3, 1, 127, 128}},
        {"other models list pairs", List({0, 1, 5, 10, 127, 100}), false, {0, 5, 127}},
        {"a channel out of range keeps the pairing", List({200, 1, 2, 1}), false, {200, 2}},
        {"trailing half pair", List({4, 1, 6}), false, {4}},
        {"empty", List({}), false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListChannels(c.list, c.is7200), c.channels) << c.name;

    ListStruct bad = List({1, 2});
    // A negative count reads as an empty list.
    bad.count = -5;
    EXPECT_TRUE(ListChannels(bad, true).empty());
    bad.count = 100000; // never read past the array
    EXPECT_EQ(ListChannels(bad, true).size(), std::size_t(TX_LIST_MAX_INTS));
}

TEST(AcqSetup, AvailableAndSelectedChannels) {
    ChannelStyles s{};
    s[2].selected = 1;   // not in the list: deselected
    s[50].available = 1; // left from another opening
    // The pairs name channels 127, 128 and 9. Styles exist for 0 to 127, so 128 is not counted and
    // the result is 2.
    EXPECT_EQ(MarkAvailableChannels(List({127, 1, 128, 1, 9, 1}), false, s), 2);
    EXPECT_EQ(s[127].available, 1);
    EXPECT_EQ(s[9].available, 1);
    EXPECT_EQ(s[50].available, 0);
    EXPECT_EQ(s[2].selected, 0);
    // None was left selected: exactly the lowest available channel is.
    int selected = 0;
    for (const ChannelStyle& st : s)
        selected += st.selected;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(s[9].selected, 1);

    s[127].selected = 1;
    s[9].selected = 0;
    MarkAvailableChannels(List({127, 1, 9, 1}), false, s);
    EXPECT_EQ(s[127].selected, 1);
    EXPECT_EQ(s[9].selected, 0) << "a selection that is still available stays alone";
}

TEST(AcqSetup, BufferSizeHoldsWholeScans) {
    EXPECT_EQ(ScanLength(List({1, 2, 3}), true), 3);
    // Five values hold two whole pairs, so a scan is two entries long.
    EXPECT_EQ(ScanLength(List({1, 1, 2, 1, 3}), false), 2);
    struct Case {
        int current, scan, expected;
    };
    // The size is rounded up to whole scans, at least one, and then doubled: 100 with scans of 3
    // becomes 102, then 204, and 0 with scans of 4 becomes 4, then 8. The last case would double
    // to 4000000002, which an int cannot hold, so it stops at the largest int.
    for (const Case& c :
         {Case{100, 3, 204}, Case{1024, 8, 2048}, Case{1024, 3, 2052}, Case{6, 3, 12},
          Case{1, 1, 2}, Case{0, 4, 8}, Case{2000000000, 3, 2147483647}}) {
        EXPECT_EQ(RoundedBufferSize(c.current, c.scan), c.expected)
            << c.current << " with " << c.scan;
    }
}

TEST(AcqSetup, UnpackingStaysInsideTheBlock) {
    // Entries (word, channel, gain): the third byte is the channel.
    const unsigned char block[] = {0x34, 0xF2, 7, 1, 0xFF, 0xFF, 200, 1, 0x00, 0x80, 127, 2};
    BufferHeader h{};
    h.data = const_cast<unsigned char*>(block);
    h.byteSize = sizeof block;
    // An entry takes four bytes, so 12 bytes hold three. The result is the smaller of that and the
    // number asked for.
    EXPECT_EQ(ReadableEntries(h, 1000), 3);
    EXPECT_EQ(ReadableEntries(h, 2), 2);
    h.byteSize = 11;
    EXPECT_EQ(ReadableEntries(h, 1000), 2) << "a partial entry is not read";
    h.byteSize = -4;
    EXPECT_EQ(ReadableEntries(h, 1000), 0);
    h.byteSize = sizeof block;
    BufferHeader empty{};
    empty.byteSize = 64;
    EXPECT_EQ(ReadableEntries(empty, 10), 0) << "no data";

    std::uint16_t raw[3], channels[3];
    UnpackEntries(h, 3, false, raw, channels);
    // The low byte comes first, so 0x34, 0xF2 is the word 0xF234. Without high resolution only the
    // low twelve bits are kept, giving 0x0234; with it the whole word stays.
    EXPECT_EQ(raw[0], 0x0234);
    EXPECT_EQ(raw[1], 0x0FFF);
    EXPECT_EQ(raw[2], 0x0000);
    EXPECT_EQ(channels[0], 7);
    // Unpacking passes channel 200 through unchanged, so code that indexes by channel has to check
    // the range itself.
    EXPECT_EQ(channels[1], 200);
    EXPECT_EQ(channels[2], 127);
    UnpackEntries(h, 3, true, raw, channels);
    EXPECT_EQ(raw[0], 0xF234);
    EXPECT_EQ(raw[2], 0x8000);

    // Unaligned data is read byte-wise.
    unsigned char shifted[sizeof block + 1];
    std::memcpy(shifted + 1, block, sizeof block);
    h.data = shifted + 1;
    UnpackEntries(h, 3, true, raw, channels);
    EXPECT_EQ(raw[0], 0xF234);
}

TEST(AcqSetup, SamplePeriod) {
    EXPECT_DOUBLE_EQ(SamplePeriodOf(1000.0), 0.001);
    EXPECT_EQ(SamplePeriodOf(0.0), 0.0);
    // A rate that is zero, negative or infinite has no usable period, and 0.0 stands for that.
    EXPECT_EQ(SamplePeriodOf(-5.0), 0.0);
    EXPECT_EQ(SamplePeriodOf(std::numeric_limits<double>::infinity()), 0.0);
}

} // namespace
