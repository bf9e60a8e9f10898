// The list settings of the board initialization file: channel lists with and without gains,
// expansion panels, panel gains and the per-channel lists, which must never write past their
// 256 ints whatever the file or the capabilities say.
#include <string>
#include <utility>
#include <vector>

#include "devices.h"
#include "tables_fixture.h"

namespace {

using tt::IniDoc;
using namespace tlx;
using Rec = LogicalDeviceRecord;
using Keys = std::vector<std::pair<std::string, std::string>>;
using ListOf = IntList* (*)(Rec*);
using Get = double (*)(Rec*);

// Yields the address of a list inside the analog input state and not a copy, so the pointer is
// good only as long as the device record is.
template <auto M> IntList* LA(Rec* r) {
    return &(AdcStateOf(r)->*M);
}
// Reaches into the output state without a check of the kind, so a row may use it only with a
// device such as DAC0.
template <auto M> IntList* LD(Rec* r) {
    return &(DacStateOf(r)->*M);
}
// Serves DIN0 and DOT0, whose lists hold plain channels: one int for a channel, with no gain
// beside it.
template <auto M> IntList* LP(Rec* r) {
    return &(DioStateOf(r)->*M);
}
// Used for the flags that accompany a list, such as GainsDiffer. They come back as doubles, so
// that one column type fits them.
template <auto M> double A(Rec* r) {
    return AdcStateOf(r)->*M;
}
// The same for the digital ports, where the rows use it for ChannelsConsecutive.
template <auto M> double P(Rec* r) {
    return DioStateOf(r)->*M;
}

// Compared with the code of a row, not with the allocation's result, which on success is a handle
// from 0 up.
constexpr int kOk = 0;

// Keys name0, name1, ... holding count tokens in all, each token given, as many per key as fit.
Keys ManyTokens(const std::string& name, const std::string& token, int count) {
    Keys keys;
    std::string value;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        // The 1 is for the comma. A value is closed before it would exceed 79 characters: 9(x10)
        // with its comma takes 7, so 11 tokens make 77 and the twelfth starts a new key. 128 such
        // tokens need 12 keys, the last one holding 7.
        if (value.size() + token.size() + 1 > 79) {
            // The numbers must follow on without a gap, since the reader stops at the first
            // missing key and would lose the tokens behind it.
            keys.emplace_back(name + std::to_string(n++), value);
            value.clear();
        }
        // The comma left at the end of a value adds no entry, as the row with 128 channels shows
        // by its count of exactly 256.
        value += token + ",";
    }
    // Hands over the last, partly filled value. For a count of 0 the value is still empty and no
    // key is made.
    if (!value.empty()) keys.emplace_back(name + std::to_string(n), value);
    return keys;
}

// One case: changes to the capabilities, keys for the board file, and the outcome. The members
// after the code are for success rows, since an error leaves no device whose list could be read.
struct ListRow {
    const char* what;
    const char* device;
    // An entry with an empty value takes the key away instead of setting it, so a row can make the
    // device offer less than the test capabilities do.
    Keys caps; // keys of the device's capabilities section
    Keys keys; // keys of its section in the board initialization file
    int code;  // kOk, or the allocation's error
    // May be null in an error row; in a success row it is called without a check.
    ListOf list = nullptr;
    // Counts ints, not channels. Lists of pairs hold two for a channel, so 16 thermocouple
    // channels give 32, while three port channels give 3.
    int count = 0;
    // Just the positions that matter to the row; the others go unchecked. In a list of pairs an
    // even index holds the channel and the odd one after it the setting.
    std::vector<std::pair<int, int>> at = {}; // (index, value)
    std::vector<std::pair<Get, double>> flags = {};
};

// These are ordinary function pointers. Several of them also serve the test of the defaults
// further down.
const auto kChannels = LA<&AdcState::ChannelList>;
const auto kPanels = LA<&AdcState::ExpansionPanel>;
const auto kPanelGains = LA<&AdcState::PanelFixedGainList>;
const auto kTc = LA<&AdcState::TcList>;
const auto kInputs = LA<&AdcState::ChannelInputConfigList>;
const auto kOffsets = LA<&AdcState::ChannelDataOffsetList>;
// Expected to be 1 for channels that rise by one, such as 0, 1, 2, and also for a single channel.
// Channels 3 and 5 give 0, and so does a channel that is repeated.
const auto kConsecutive = A<&AdcState::ChannelsConsecutive>;
// Expected to be 1 as soon as the gains are unequal: x1, x1, x10 gives 1, while x10 given 128
// times gives 0.
const auto kGainsDiffer = A<&AdcState::GainsDiffer>;
// With this capability the input configuration is set channel by channel and the single
// InputConfig key is not judged: the row for absent inputs gives it the value x and still
// succeeds.
const Keys kArbInputs = {{"ArbInputConfig", "YES"}};
const Keys kArbOffsets = {{"ArbDataOffset", "YES"}};
// A range that is wider than the per-channel lists on both sides. These lists keep channel c at
// index 2c and its setting at 2c + 1, so channel 127 takes 254 and 255, the last two ints. Channel
// 128 would need index 256, and channels below 0 have no place at all.
const Keys kWide = {{"MinStartChan", "-5"},
                    {"MaxEndChan", "255"},
                    {"ArbInputConfig", "YES"},
                    {"ArbDataOffset", "YES"}};

// clang-format off
std::vector<ListRow> Rows() {
    // The numbers can be followed by hand. 0(x1), 1(x1), 2(x10) becomes the ints 0, 1, 1, 1, 2,
    // 10, so the count is 6. The per-channel lists start out filled for the range, and a token
    // overwrites one pair: 3(k) in TcList0 leaves the count at 32 and puts 1 at index 7, where 4
    // would stand otherwise. So 256 tokens for channel 1 still give a count of 32, while 128
    // tokens already fill a ChannelList, which grows with each of them.
    return {
        // channel lists with gains x1 (1) and x10 (10), channels 0..15
        {"gains in turn", "ADC0", {}, {{"ChannelList0", "0(x1), 1(x1), 2(x10)"}}, kOk, kChannels, 6,
         {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 10}}, {{kConsecutive, 1}, {kGainsDiffer, 1}}},
        {"keys in order", "ADC0", {}, {{"ChannelList0", "3(x10)"}, {"ChannelList1", "5( x1 )"}},
         kOk, kChannels, 4, {{0, 3}, {1, 10}, {2, 5}, {3, 1}},
         {{kConsecutive, 0}, {kGainsDiffer, 1}}},
        {"a gap ends the keys", "ADC0", {}, {{"ChannelList0", "4(x1)"}, {"ChannelList2", "5(x1)"}},
         kOk, kChannels, 2, {{0, 4}, {1, 1}}, {{kConsecutive, 1}, {kGainsDiffer, 0}}},
        {"gain by part of its name", "ADC0", {}, {{"ChannelList0", "7(1)"}}, kOk, kChannels, 2,
         {{0, 7}, {1, 1}}},
        {"default list", "ADC0", {}, {}, kOk, kChannels, 2, {{0, 0}, {1, 1}},
         {{kConsecutive, 1}, {kGainsDiffer, 0}}},
        {"default from the section's range", "ADC0", {}, {{"MinStartChan", "2"}}, kOk, kChannels, 2,
         {{0, 2}, {1, 1}}},
        {"no gain", "ADC0", {}, {{"ChannelList0", "0"}}, TXE_CHANNEL_GAIN_MISSING},
        {"empty gain", "ADC0", {}, {{"ChannelList0", "0()"}}, TXE_CHANNEL_GAIN_MISSING},
        {"open gain", "ADC0", {}, {{"ChannelList0", "0(x1"}}, TXE_CHANNEL_GAIN_MISSING},
        {"no channel", "ADC0", {}, {{"ChannelList0", ", ,"}}, TXE_CHANNEL_GAIN_MISSING},
        {"unknown gain", "ADC0", {}, {{"ChannelList0", "0(x2)"}}, TXE_CHANNEL_GAIN_UNKNOWN},
        // a separator ends a token, also inside an unclosed bracket
        {"gain cut by a comma", "ADC0", {}, {{"ChannelList0", "0(x1, 1(x10)"}},
         TXE_CHANNEL_GAIN_MISSING},
        {"gain cut by a blank", "ADC0", {}, {{"ChannelList0", "0(x 1)"}}, TXE_CHANNEL_GAIN_MISSING},
        {"gain bracket followed by a comma", "ADC0", {}, {{"ChannelList0", "0( ,1(x1)"}},
         TXE_CHANNEL_GAIN_MISSING},
        {"channel above", "ADC0", {}, {{"ChannelList0", "16(x1)"}}, TXE_CHANNEL_ABOVE_RANGE},
        {"channel below", "ADC0", {}, {{"ChannelList0", "-1(x1)"}}, TXE_CHANNEL_BELOW_RANGE},
        {"below the section's range", "ADC0", {},
         {{"MinStartChan", "3"}, {"ChannelList0", "2(x1)"}}, TXE_CHANNEL_BELOW_RANGE},
        {"128 channels fill the list", "ADC0", {}, ManyTokens("ChannelList", "9(x10)", 128), kOk,
         kChannels, 256, {{254, 9}, {255, 10}}, {{kConsecutive, 0}, {kGainsDiffer, 0}}},
        {"129 do not fit", "ADC0", {}, ManyTokens("ChannelList", "9(x10)", 129),
         TXE_CHANNEL_LIST_TOO_LONG},
        // channel lists without gains
        {"port channels", "DIN0", {}, {{"ChannelList0", "0,1 2"}}, kOk, LP<&DioState::ChannelList>,
         3, {{2, 2}}, {{P<&DioState::ChannelsConsecutive>, 1}}},
        {"gains ignored", "DIN0", {}, {{"ChannelList0", "0(x1),3"}}, kOk,
         LP<&DioState::ChannelList>, 2, {{0, 0}, {1, 3}}, {{P<&DioState::ChannelsConsecutive>, 0}}},
        {"port default", "DOT0", {}, {}, kOk, LP<&DioState::ChannelList>, 1, {{0, 0}}},
        {"port channel above", "DIN0", {}, {{"ChannelList0", "8"}}, TXE_CHANNEL_ABOVE_RANGE},
        {"256 port channels", "DIN0", {}, ManyTokens("ChannelList", "7", 256), kOk,
         LP<&DioState::ChannelList>, 256},
        {"257 port channels", "DIN0", {}, ManyTokens("ChannelList", "7", 257),
         TXE_CHANNEL_LIST_TOO_LONG},
        {"output with gain", "DAC0", {}, {{"ChannelList0", "1(x1)"}}, kOk,
         LD<&DacState::ChannelList>, 2, {{0, 1}, {1, 1}}},
        // expansion panels: TB8 (8), TB16 (16), two of them
        {"panels absent", "ADC0", {}, {}, kOk, kPanels, 2, {{0, 8}, {1, 0}}},
        {"first panel named", "ADC0", {}, {{"ExpansionPanel0", "tb16"}}, kOk, kPanels, 2,
         {{0, 16}, {1, 0}}},
        {"second panel named", "ADC0", {}, {{"ExpansionPanel1", "TB16"}}, kOk, kPanels, 2,
         {{0, 8}, {1, 16}}},
        {"unknown panel", "ADC0", {}, {{"ExpansionPanel1", "TB64"}}, TXE_INI_EXPANSION_PANEL},
        {"no panels offered", "ADC0", {{"MaxNumExpPanels", "0"}}, {{"ExpansionPanel0", "x"}}, kOk,
         kPanels, 0},
        // panel gains
        {"panel gains", "ADC0", {}, {{"PanelFixedGainList0", "3(200), 4( 50)"}}, kOk, kPanelGains,
         4, {{0, 3}, {1, 200}, {2, 4}, {3, 50}}},
        {"panel gains absent", "ADC0", {}, {}, kOk, kPanelGains, 0},
        {"panel gain missing", "ADC0", {}, {{"PanelFixedGainList0", "3"}}, TXE_PANEL_GAIN_MISSING},
        {"panel gain cut", "ADC0", {}, {{"PanelFixedGainList0", "3( "}}, TXE_PANEL_GAIN_MISSING},
        {"panel gain cut by a comma", "ADC0", {}, {{"PanelFixedGainList0", "3( ,4(2)"}},
         TXE_PANEL_GAIN_MISSING},
        {"panel gain 0", "ADC0", {}, {{"PanelFixedGainList0", "3(0)"}},
         TXE_PANEL_GAIN_NOT_POSITIVE},
        {"panel gain text", "ADC0", {}, {{"PanelFixedGainList0", "3(x)"}},
         TXE_PANEL_GAIN_NOT_POSITIVE},
        {"panel channel above", "ADC0", {}, {{"PanelFixedGainList0", "16(5)"}},
         TXE_PANEL_CHANNEL_ABOVE_RANGE},
        {"panel channel below", "ADC0", {}, {{"PanelFixedGainList0", "-1(5)"}},
         TXE_PANEL_CHANNEL_BELOW_RANGE},
        {"panel list empty", "ADC0", {}, {{"PanelFixedGainList0", ","}}, TXE_PANEL_GAIN_LIST_EMPTY},
        {"129 panel gains", "ADC0", {}, ManyTokens("PanelFixedGainList", "1(2)", 129),
         TXE_PANEL_GAIN_LIST_TOO_LONG},
        // thermocouple types: TYPE_J (4), TYPE_K (1)
        {"types absent", "ADC0", {}, {}, kOk, kTc, 32, {{0, 0}, {1, 4}, {30, 15}, {31, 4}},
         {{A<&AdcState::TcTypesDiffer>, 0}}},
        {"type by part of its name", "ADC0", {}, {{"TcList0", "3(k)"}}, kOk, kTc, 32,
         {{6, 3}, {7, 1}}, {{A<&AdcState::TcTypesDiffer>, 1}}},
        {"type the same as all", "ADC0", {}, {{"TcList0", "3( j )"}}, kOk, kTc, 32, {{7, 4}},
         {{A<&AdcState::TcTypesDiffer>, 0}}},
        {"types follow the section's range", "ADC0", {}, {{"MaxEndChan", "7"}}, kOk, kTc, 16},
        {"unknown type", "ADC0", {}, {{"TcList0", "3(type_x)"}}, TXE_TC_TYPE_UNKNOWN},
        {"type channel above", "ADC0", {}, {{"TcList0", "16(k)"}}, TXE_TC_CHANNEL_ABOVE},
        {"type channel below", "ADC0", {}, {{"TcList0", "-1(k)"}}, TXE_TC_CHANNEL_BELOW},
        {"type without brackets", "ADC0", {}, {{"TcList0", "3 k"}}, TXE_TC_BRACKETS},
        {"type bracket open", "ADC0", {}, {{"TcList0", "3(k"}}, TXE_TC_BRACKETS},
        {"type cut by a comma", "ADC0", {}, {{"TcList0", "3(k, 4(j)"}}, TXE_TC_BRACKETS},
        {"types empty", "ADC0", {}, {{"TcList0", ","}}, TXE_TC_LIST_EMPTY},
        {"256 types", "ADC0", {}, ManyTokens("TcList", "1(k)", 256), kOk, kTc, 32, {{3, 1}}},
        {"257 types", "ADC0", {}, ManyTokens("TcList", "1(k)", 257), TXE_TC_LIST_TOO_LONG},
        {"no types offered", "ADC0", {{"TcSel0", ""}, {"TcSel1", ""}}, {}, kOk, kTc, 32, {{1, 0}}},
        {"no types to name", "ADC0", {{"TcSel0", ""}}, {{"TcList0", "3(k)"}}, TXE_TC_TYPE_UNKNOWN},
        // input configurations per channel: SINGLE_ENDED (220), DIFFERENTIAL (200)
        {"inputs absent", "ADC0", kArbInputs, {{"InputConfig", "x"}}, kOk, kInputs, 32,
         {{1, 220}, {31, 220}}, {{A<&AdcState::InputConfigsDiffer>, 0}}},
        {"short input names", "ADC0", kArbInputs, {{"ChannelInputConfigList0", "3(di) 2(SE)"}}, kOk,
         kInputs, 32, {{5, 220}, {7, 200}}, {{A<&AdcState::InputConfigsDiffer>, 1}}},
        {"full input name", "ADC0", kArbInputs, {{"ChannelInputConfigList0", "4(differential)"}},
         kOk, kInputs, 32, {{9, 200}}},
        {"short name of an input not offered", "ADC0", kArbInputs,
         {{"ChannelInputConfigList0", "5(pd)"}}, TXE_INPUT_CONFIG_UNKNOWN},
        {"input channel above", "ADC0", kArbInputs, {{"ChannelInputConfigList0", "16(se)"}},
         TXE_INPUT_CONFIG_CHANNEL_ABOVE},
        {"input brackets", "ADC0", kArbInputs, {{"ChannelInputConfigList0", "3se"}},
         TXE_INPUT_CONFIG_BRACKETS},
        {"inputs empty", "ADC0", kArbInputs, {{"ChannelInputConfigList0", ","}},
         TXE_INI_INPUT_CONFIG},
        // data offsets per channel: BIPOLAR (1800), UNIPOLAR (1801)
        {"offsets absent", "ADC0", kArbOffsets, {}, kOk, kOffsets, 32, {{1, 1800}}},
        {"short offset name", "ADC0", kArbOffsets, {{"ChannelDataOffsetList0", "2(uni)"}}, kOk,
         kOffsets, 32, {{5, 1801}}, {{A<&AdcState::DataOffsetsDiffer>, 1}}},
        {"offset by part of its name", "ADC0", kArbOffsets,
         {{"ChannelDataOffsetList0", "2(polar)"}}, kOk, kOffsets, 32, {{5, 1800}}},
        {"unknown offset", "ADC0", kArbOffsets, {{"ChannelDataOffsetList0", "2(x)"}},
         TXE_DATA_OFFSET_UNKNOWN},
        {"offset channel above", "ADC0", kArbOffsets, {{"ChannelDataOffsetList0", "16(bip)"}},
         TXE_DATA_OFFSET_CHANNEL_ABOVE},
        {"offset brackets", "ADC0", kArbOffsets, {{"ChannelDataOffsetList0", "2bip"}},
         TXE_DATA_OFFSET_BRACKETS},
        {"offsets empty", "ADC0", kArbOffsets, {{"ChannelDataOffsetList0", ","}},
         TXE_INI_DATA_OFFSET},
        // channels -5..255: the per-channel lists hold channels 0..127 and no more
        {"wide inputs absent", "ADC0", kWide, {}, kOk, kInputs, 256, {{254, 127}, {255, 220}}},
        {"wide input 127", "ADC0", kWide, {{"ChannelInputConfigList0", "127(di)"}}, kOk, kInputs,
         256, {{255, 200}}},
        {"wide input 128", "ADC0", kWide, {{"ChannelInputConfigList0", "128(se)"}},
         TXE_INPUT_CONFIG_CHANNEL_ABOVE},
        {"wide input 255", "ADC0", kWide, {{"ChannelInputConfigList0", "255(se)"}},
         TXE_INPUT_CONFIG_CHANNEL_ABOVE},
        {"wide input -1", "ADC0", kWide, {{"ChannelInputConfigList0", "-1(se)"}},
         TXE_INPUT_CONFIG_CHANNEL_BELOW},
        {"wide type 200", "ADC0", kWide, {{"TcList0", "200(k)"}}, TXE_TC_CHANNEL_ABOVE},
        {"wide type -2", "ADC0", kWide, {{"TcList0", "-2(k)"}}, TXE_TC_CHANNEL_BELOW},
        {"wide offset 128", "ADC0", kWide, {{"ChannelDataOffsetList0", "128(bip)"}},
         TXE_DATA_OFFSET_CHANNEL_ABOVE},
        {"wide types absent", "ADC0", kWide, {}, kOk, kTc, 256, {{254, 127}, {255, 4}}},
    };
}
// clang-format on

class BoardLists : public tt::TablesTest {};

// Takes each row through files and public calls, so that the list readers run as they do in a real
// allocation, after the capabilities and the single settings they depend on.
TEST_F(BoardLists, EveryListKey) {
    for (const ListRow& row : Rows()) {
        SCOPED_TRACE(row.what);
        // The test capabilities are fetched afresh, so a key changed or removed for one row is
        // back for the next.
        IniDoc caps = tt::TestCaps(), ini;
        for (const auto& [k, v] : row.caps) {
            if (v.empty())
                caps.Remove(row.device, k);
            else
                caps.Set(row.device, k, v);
        }
        // Type and board must match the allocation below. Without a match the keys of the row
        // would be ignored and the defaults applied.
        ini.Set("LogicalDevice0", "DeviceType", row.device);
        ini.Set("LogicalDevice0", "BoardID", "0");
        for (const auto& [k, v] : row.keys)
            ini.Set("LogicalDevice0", k, v);
        // Comes before the load, because the preceding row leaves its environment and any device
        // in place.
        TX_ReleaseEnvironment();
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, tt::TestEnv(), &ini).c_str()), 1);
        // The lists are read in this call, so a malformed one appears as its result.
        int h = TX_AllocateDevice(row.device, 0);
        if (row.code != kOk) {
            EXPECT_EQ(h, row.code);
            continue;
        }
        ASSERT_GE(h, 0);
        // Points into the device record, so it is used before the next row releases the
        // environment.
        const IntList* list = row.list(DeviceAt(h));
        EXPECT_EQ(list->count, row.count);
        // An index may go up to 255, the last int of a list; the wide rows look there to see that
        // channel 127 is still stored.
        for (const auto& [index, value] : row.at)
            EXPECT_EQ(list->values[index], value) << index;
        // The flags follow the content of the list and not the presence of a key: 3( j ) names the
        // type that the other channels have too, so TcTypesDiffer stays 0.
        for (const auto& [get, value] : row.flags)
            EXPECT_EQ(get(DeviceAt(h)), value);
    }
}

// Without a section the per-channel lists hold 128 pairs and count none of them.
TEST_F(BoardLists, PerChannelDefaultsWithoutASection) {
    IniDoc caps = tt::TestCaps();
    // Gives ADC0 the channels -5 to 255, to see that the defaults stay within the 128 pairs too.
    for (const auto& [k, v] : kWide)
        caps.Set("ADC0", k, v);
    // No board document is passed, so there is no section to be found and the defaults apply.
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, tt::TestEnv()).c_str()), 1);
    int h = TX_AllocateDevice("ADC0", 0);
    ASSERT_GE(h, 0);
    // The three lists are laid out alike, so one loop covers what they share. The settings beside
    // the channels differ and are checked after it.
    for (ListOf get : {kInputs, kOffsets, kTc}) {
        const IntList* list = get(DeviceAt(h));
        // The pairs are filled in and yet not counted. With a section that lacks the list keys,
        // the wide rows above expect a count of 256 for inputs and types.
        EXPECT_EQ(list->count, 0);
        // Index 254 is 2 * 127, the place of the last channel number.
        EXPECT_EQ(list->values[254], 127);
    }
    EXPECT_EQ(kInputs(DeviceAt(h))->values[255], 220);
    // Index 1 belongs to channel 0: the per-channel lists begin there, even though the range of
    // the device begins at -5.
    EXPECT_EQ(kOffsets(DeviceAt(h))->values[1], 1800);
    EXPECT_EQ(kTc(DeviceAt(h))->values[1], 4);
    EXPECT_EQ(AdcStateOf(DeviceAt(h))->InputConfig, 0); // a per-channel setting here
    // The channel list is not indexed by channel number, so its default can start with the lowest
    // channel of the range, here -5.
    EXPECT_EQ(kChannels(DeviceAt(h))->values[0], -5);
    // There are no panels without a section, whereas a section that lacks the panel keys gives two
    // entries, 8 and 0.
    EXPECT_EQ(kPanels(DeviceAt(h))->count, 0);
}

// The list readers on their own: kinds without the list, and missing names.
TEST_F(BoardLists, ReadersRefuseWhatTheyCannotRead) {
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(tt::TestCaps(), tt::TestEnv()).c_str()), 1);
    // The two devices are used for what they lack: the counter is refused a channel list, and the
    // port thermocouple types and panel gains. The port does have a channel list, which the calls
    // with null names need.
    int ctr = TX_AllocateDevice("CTR0", 0), din = TX_AllocateDevice("DIN0", 0);
    ASSERT_GE(ctr, 0);
    ASSERT_GE(din, 0);
    const char* file = "board.ini";
    // These calls go straight to the readers, so the refusal has to come from the reader itself
    // and not from the allocation that normally precedes it.
    EXPECT_EQ(ReadChannelListKeys(DeviceAt(ctr), "LogicalDevice0", file), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(ReadTcListKeys(DeviceAt(din), "LogicalDevice0", file), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(ReadPanelGainListKeys(DeviceAt(din), "LogicalDevice0", file), TXE_CAPS_NULL_SECTION);
    // One null is passed at a time, so that the device, the section name and the file name are
    // each seen to have their own code.
    EXPECT_EQ(ReadChannelListKeys(nullptr, "LogicalDevice0", file), TXE_NULL_DEVICE);
    EXPECT_EQ(ReadChannelListKeys(DeviceAt(din), nullptr, file), TXE_INI_NO_SECTION_NAME);
    EXPECT_EQ(ReadChannelListKeys(DeviceAt(din), "LogicalDevice0", nullptr), TXE_INI_NO_FILE_NAME);
    EXPECT_EQ(ReadChannelListKeys(DeviceAt(din), "LogicalDevice0", file), 0); // no keys
    // The device is of the right kind here; it is the null second argument that has to be refused.
    EXPECT_EQ(ReadDioSettings(DeviceAt(din), nullptr, file, "LogicalDevice0"),
              TXE_CAPS_NO_DIO_RECORD);
    EXPECT_EQ(ReadAdcSettings(DeviceAt(din), nullptr, file, "LogicalDevice0"),
              TXE_CAPS_NULL_SECTION);
    // Called directly, this function and the section reader below must refuse a null device by
    // themselves.
    EXPECT_EQ(ApplyDefaults(nullptr), TXE_NULL_DEVICE);
    EXPECT_EQ(ReadLogicalDeviceSection(nullptr, 0, "DIN0"), TXE_NULL_DEVICE);
    EXPECT_EQ(ReadLogicalDeviceSection(DeviceAt(din), 0, nullptr), TXE_CAPS_NULL_SECTION);
}

} // namespace
