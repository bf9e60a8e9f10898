// The per-channel tables of an analog input (thermocouple types, input configurations, data
// offsets) and the calls that give every entry of a list one value: pairs kept in channel
// order whatever the caller's order, the highest channel a table can hold, the differs flags.
#include <string>
#include <vector>

#include "set_listfixture.h"

namespace {

using st::Array;
using st::GetArray;
using st::GetText;
using st::IniDoc;
using st::Text;

// Checks the tables that hold one value per channel of an analog input, and the calls that write
// one value over a whole list. A set merges into its table: channels it does not name keep what
// they had, so the rows of a Run build on each other. TX_SetMaxEndChan comes first in each test
// because the highest channel decides how many pairs a table has and which channels are refused.
// The differs flags are then compared with what the whole table holds, not just with the last set.
class SetTables : public st::ListsTest {
  protected:
    // Looks the handle up on each call, so a test that loads its capabilities again does not go on
    // with an old one.
    int adc() const { return Handle("ADC0"); }
};

TEST_F(SetTables, ThermocoupleTypes) {
    ASSERT_EQ(TX_SetMaxEndChan(adc(), 3), 1);
    // Only channel 2 is set; the others read as type_j, which fills channels that were given no
    // type.
    const char* k2 = "0(type_j),1(type_j),2(type_k),3(type_j)";
    // In "0(type_k) -1(type_k)" the first pair is good and the second is not. Channel 0 must still
    // read type_j afterwards, so no part of a refused list may reach the table. The last row
    // changes channel 3 and leaves channel 2 as set before.
    Run(TX_SetCjList, TX_GetCjList,
        {
            {"ADC0", Text("2(TYPE_K)"), 1, k2},
            {"ADC0", Text("2(k)"), TXE_TC_TYPE_UNKNOWN, k2},
            {"ADC0", Text("4(type_k)"), TXE_TC_CHANNEL_ABOVE, k2},
            {"ADC0", Text("0(type_k) -1(type_k)"), TXE_TC_CHANNEL_BELOW, k2},
            {"ADC0", Text("2(type_k"), TXE_TC_BRACKETS, k2},
            {"ADC0", Text(""), TXE_TC_LIST_EMPTY, k2},
            {"ADC0", Text(std::string(639, '1')), TXE_TC_LIST_TEXT_TOO_LONG, k2},
            {"ADC0", Array({0, 99}), TXE_TC_TYPE_UNKNOWN, k2},
            {"ADC0", Array({}, -1), TXE_TC_LIST_TOO_LONG, k2},
            {"ADC0", Array({}, 257), TXE_TC_LIST_TOO_LONG, k2},
            {"ADC0", Array({3, 1}), 1, "0(type_j),1(type_j),2(type_k),3(type_k)"},
        });
    EXPECT_EQ(Adc()->TcTypesDiffer, 1);
    // Channels 0 and 1 were never named but hold 4, the code of type_j. Giving 3 and 2 the same
    // code makes all four equal, so the flag falls to 0.
    ListStruct same = Array({3, 4, 2, 4});
    ASSERT_EQ(TX_SetCjList(adc(), &same), 1);
    EXPECT_EQ(Adc()->TcTypesDiffer, 0);
    EXPECT_EQ(GetArray(TX_GetCjList, adc()), (std::vector<int>{0, 4, 1, 4, 2, 4, 3, 4}));
}

// Input configurations and data offsets put an array pair at its channel's place too.
TEST_F(SetTables, InputConfigurationsAndDataOffsets) {
    ASSERT_EQ(TX_SetMaxEndChan(adc(), 3), 1);
    // Unlike thermocouple types, a channel without an input configuration has no filler and reads
    // back as empty brackets.
    const char* three = "0(differential),1(single_ended),2(pseudo_differential),3()";
    const char* four = "0(differential),1(single_ended),2(pseudo_differential),3(differential)";
    // The text form takes the short names di, se and pd in either case and reads back the full
    // ones. Code 200 in the last row fills channel 3 as differential.
    Run(TX_SetInputConfigList, TX_GetInputConfigList,
        {
            {"ADC0", Text("0(DI) 1(se) 2(Pd)"), 1, three},
            {"ADC0", Text("0(bogus)"), TXE_INPUT_CONFIG_UNKNOWN, three},
            {"ADC0", Text("4(di)"), TXE_INPUT_CONFIG_CHANNEL_ABOVE, three},
            {"ADC0", Text("0(di"), TXE_INPUT_CONFIG_BRACKETS, three},
            {"ADC0", Text(","), TXE_INPUT_CONFIG_LIST_NO_TOKEN, three},
            {"ADC0", Text(std::string(639, ' ')), TXE_INPUT_CONFIG_LIST_TEXT_TOO_LONG, three},
            {"ADC0", Array({1, 5}), TXE_INPUT_CONFIG_UNKNOWN, three},
            {"ADC0", Array({}, 300), TXE_INPUT_CONFIG_LIST_TOO_LONG, three},
            {"ADC0", Array({3, 200}), 1, four},
        });
    EXPECT_EQ(Adc()->InputConfigsDiffer, 1);

    ASSERT_EQ(TX_SetMaxEndChan(adc(), 1), 1);
    // The range now ends at 1, so channel 2 is already too high. Data offsets have no short names:
    // "bip" is refused, "BIPOLAR" is taken.
    Run(TX_SetDataOffsetList, TX_GetDataOffsetList,
        {
            {"ADC0", Array({1, 1801}), 1, "0(),1(unipolar)"},
            {"ADC0", Text("0(bip)"), TXE_DATA_OFFSET_UNKNOWN, "0(),1(unipolar)"},
            {"ADC0", Text("0(BIPOLAR)"), 1, "0(bipolar),1(unipolar)"},
            {"ADC0", Text("2(bipolar)"), TXE_DATA_OFFSET_CHANNEL_ABOVE, nullptr},
            {"ADC0", Text(""), TXE_DATA_OFFSET_LIST_NO_TOKEN, nullptr},
            {"ADC0", Array({0, 1}), TXE_DATA_OFFSET_UNKNOWN, nullptr},
            {"ADC0", Array({}, 257), TXE_DATA_OFFSET_LIST_TOO_LONG, "0(bipolar),1(unipolar)"},
        });
    EXPECT_EQ(Adc()->DataOffsetsDiffer, 1);
}

// 128 pairs fill a table's 256 ints; a highest channel above 127 is refused before anything
// is written, with the table's above code.
TEST_F(SetTables, HighestChannel127And128) {
    struct Table {
        st::SetFn set;
        st::GetFn get;
        const char* text;
        // value is the array code of the type named in text; above is the code for a channel out
        // of range, tooLong the one for text that does not fit.
        int value, above, tooLong;
    } tables[] = {
        {TX_SetCjList, TX_GetCjList, "127(type_k)", 1, TXE_TC_CHANNEL_ABOVE,
         TXE_TC_LIST_TEXT_TOO_LONG},
        {TX_SetInputConfigList, TX_GetInputConfigList, "127(pd)", 210,
         TXE_INPUT_CONFIG_CHANNEL_ABOVE, TXE_INPUT_CONFIG_LIST_TEXT_TOO_LONG},
        {TX_SetDataOffsetList, TX_GetDataOffsetList, "127(unipolar)", 1801,
         TXE_DATA_OFFSET_CHANNEL_ABOVE, TXE_DATA_OFFSET_LIST_TEXT_TOO_LONG},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.text);
        ASSERT_EQ(TX_SetMaxEndChan(adc(), 127), 1);
        ListStruct text = Text(t.text);
        ASSERT_EQ(t.set(adc(), &text), 1);
        std::vector<int> all = GetArray(t.get, adc());
        ASSERT_EQ(all.size(), 256u);
        // The pair of channel n sits at 2n and 2n + 1, so channel 127 takes 254 and 255, the last
        // two places.
        EXPECT_EQ(all[254], 127);
        EXPECT_EQ(all[255], t.value);
        // The text of 128 pairs does not fit: whole pairs up to the limit are given.
        ListStruct out = Text("");
        // Even mostly empty tables are too long. For data offsets, 10 entries of 3 characters, 90
        // of 4 and 28 of 5 make 530; with "unipolar" and 127 commas that is 665, above 638.
        EXPECT_EQ(t.get(adc(), &out), t.tooLong);
        std::string got = out.text;
        EXPECT_LE(got.size(), 638u);
        // A closing bracket at the end shows that the cut falls between pairs and not inside one.
        EXPECT_EQ(got.back(), ')');
        EXPECT_EQ(got.rfind("0(", 0), 0u);

        ASSERT_EQ(TX_SetMaxEndChan(adc(), 128), 1);
        text = Text("0(type_j)");
        // Channel 0 would be fine by itself; it is the range ending at 128 that is refused, in
        // both forms.
        EXPECT_EQ(t.set(adc(), &text), t.above);
        ListStruct array = Array({0, t.value});
        EXPECT_EQ(t.set(adc(), &array), t.above);
        // Compared with the table read before the range was raised, to show that all 128 pairs
        // survive.
        EXPECT_EQ(GetArray(t.get, adc()), all);
    }
}

TEST_F(SetTables, GainGlobal) {
    ASSERT_EQ(TX_SetMaxEndChan(adc(), 15), 1);
    ListStruct list = Text("0(x1),1(x10),2(x1)");
    ASSERT_EQ(TX_SetChannelList(adc(), &list), 1);
    // Only the gain of each pair is replaced; the channels stay, and so does the consecutive flag.
    // The name matches in either case.
    EXPECT_EQ(TX_SetGainGlobal(adc(), "X10"), 1);
    EXPECT_EQ(GetText(TX_GetChannelList, adc()), "0(x10),1(x10),2(x10)");
    EXPECT_EQ(Adc()->GainsDiffer, 0);
    EXPECT_EQ(Adc()->ChannelsConsecutive, 1);
    EXPECT_EQ(TX_SetGainGlobal(adc(), nullptr), TXE_GAIN_GLOBAL_NULL_NAME);
    EXPECT_EQ(TX_SetGainGlobal(adc(), "x100"), TXE_GAIN_GLOBAL_UNKNOWN);
    // A device that has a channel list but no gains gives a different code from those below.
    EXPECT_EQ(TX_SetGainGlobal(Handle("DAC0"), "x1"), TXE_NOT_OFFERED); // no gains there
    EXPECT_EQ(TX_SetGainGlobal(Handle("DIN0"), "x1"), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetGainGlobal(Handle("CTR0"), "x1"), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetGainGlobal(-1, "x1"), TXE_BAD_HANDLE);
    // A list of less than one pair is left as it is.
    Adc()->ChannelList.count = 1;
    // Count and flag are written straight into the state. The flag no longer agrees with the list,
    // so a call that worked it out again would be noticed.
    Adc()->GainsDiffer = 1;
    EXPECT_EQ(TX_SetGainGlobal(adc(), "x1"), 1);
    // Still 10 from the X10 call above; a write of x1 would have left 1.
    EXPECT_EQ(Adc()->ChannelList.values[1], 10);
    EXPECT_EQ(Adc()->GainsDiffer, 1);
}

TEST_F(SetTables, TableGlobals) {
    ASSERT_EQ(TX_SetMaxEndChan(adc(), 2), 1);
    // Without a set the tables hold no pairs: nothing to change.
    EXPECT_EQ(TX_SetCjGlobal(adc(), "type_k"), 1);
    // The type_j filler appears only once a set has been accepted, so the global call alone
    // creates no entries.
    EXPECT_EQ(GetText(TX_GetCjList, adc()), "");

    struct Global {
        int (*global)(int, const char*);
        st::SetFn set;
        st::GetFn get;
        const char* text;
        const char* name;
        const char* after;
        const char* bad;
        int nullName, notFound;
        // A pointer to member lets one loop check a different flag for each table.
        int tlx::AdcState::*differs;
    } globals[] = {
        {TX_SetCjGlobal, TX_SetCjList, TX_GetCjList, "1(type_k)", "TYPE_K",
         "0(type_k),1(type_k),2(type_k)", "k", TXE_TC_GLOBAL_NULL_NAME, TXE_TC_GLOBAL_UNKNOWN,
         &tlx::AdcState::TcTypesDiffer},
        {TX_SetInputConfigGlobal, TX_SetInputConfigList, TX_GetInputConfigList, "1(di) 2(se)",
         "Pseudo_Differential",
         "0(pseudo_differential),1(pseudo_differential),2(pseudo_differential)", "pd",
         TXE_INPUT_CONFIG_GLOBAL_NULL_NAME, TXE_INPUT_CONFIG_GLOBAL_UNKNOWN,
         &tlx::AdcState::InputConfigsDiffer},
        {TX_SetDataOffsetGlobal, TX_SetDataOffsetList, TX_GetDataOffsetList, "1(unipolar)",
         "unipolar", "0(unipolar),1(unipolar),2(unipolar)", "uni", TXE_DATA_OFFSET_GLOBAL_NULL_NAME,
         TXE_DATA_OFFSET_GLOBAL_UNKNOWN, &tlx::AdcState::DataOffsetsDiffer},
    };
    for (const Global& g : globals) {
        SCOPED_TRACE(g.text);
        ListStruct list = Text(g.text);
        ASSERT_EQ(g.set(adc(), &list), 1);
        // Each list leaves at least one channel out or gives two values. An empty entry counts as
        // different: 1(unipolar) leaves channels 0 and 2 empty and still sets the flag.
        EXPECT_EQ(Adc()->*g.differs, 1);
        std::string before = GetText(g.get, adc());
        EXPECT_EQ(g.global(adc(), nullptr), g.nullName);
        // "pd" is accepted inside list text but is unknown here, where only the full name counts.
        EXPECT_EQ(g.global(adc(), g.bad), g.notFound); // names are matched whole
        EXPECT_EQ(GetText(g.get, adc()), before);
        EXPECT_EQ(g.global(adc(), g.name), 1);
        // Channels that were empty until now get the value too, which is why the flag can drop to
        // 0.
        EXPECT_EQ(GetText(g.get, adc()), g.after);
        EXPECT_EQ(Adc()->*g.differs, 0);
        // DAC0 gives the null section code here, not TXE_NOT_OFFERED as it does for gains.
        EXPECT_EQ(g.global(Handle("DAC0"), g.name), TXE_CAPS_NULL_SECTION);
        EXPECT_EQ(g.global(Handle("DIN0"), g.name), TXE_CAPS_NULL_SECTION);
    }
    IniDoc caps = caps_;
    // With both entries removed the device still has its section but offers no thermocouple types,
    // so a name known before gives TXE_NOT_OFFERED.
    caps.Remove("ADC0", "TcSel0");
    caps.Remove("ADC0", "TcSel1");
    Load(caps);
    EXPECT_EQ(TX_SetCjGlobal(adc(), "type_k"), TXE_NOT_OFFERED);
    // The null check comes before the check for offered types, so its code wins even here.
    EXPECT_EQ(TX_SetCjGlobal(adc(), nullptr), TXE_TC_GLOBAL_NULL_NAME);
}

} // namespace
