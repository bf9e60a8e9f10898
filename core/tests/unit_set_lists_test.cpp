// The list calls on devices loaded from files: each list's codes on its kinds, the stored
// list read back in both forms, the summary flags (read from the device's settings), and a
// refused set leaving list and flags exactly as they were.
#include <string>
#include <vector>

#include "set_listfixture.h"

namespace {

using st::Array;
using st::GetArray;
using st::GetText;
using st::IniDoc;
using st::Repeat;
using st::Text;

// Feeds list setters with rows of good and bad input and checks the returned code, the text read
// back through the matching getter and the summary flags in the device's state. Each Run call
// pairs one setter with one getter, and its rows build on each other: after a refusal the text
// expected is that of the last accepted row, so rows can't be reordered freely. Lists go in as
// text or as an array whose count may be given apart from its values, which lets a count such as
// 257 or -1 be tried without matching data. Tests that need other capabilities change a copy of
// caps_ and load it.
class SetLists : public st::ListsTest {};

TEST_F(SetLists, ChannelListWithGains) {
    // With 15 as the highest channel, 16(x1) is the first one refused as above range.
    ASSERT_EQ(TX_SetMaxEndChan(Handle("ADC0"), 15), 1);
    // Array values are flat pairs: {3, 1, 4, 10, 5, 1} reads back as 3(x1),4(x10),5(x1). Gain
    // names match in either case, but a blank inside the brackets splits the entry, so "2( x1)"
    // counts as a missing gain and not an unknown one. A negative count gets the same code as one
    // above 256, while a count of 0 has a code of its own.
    Run(TX_SetChannelList, TX_GetChannelList,
        {
            {"ADC0", Text("0(X1),1(x10)"), 1, "0(x1),1(x10)"},
            {"ADC0", Text("2( x1)"), TXE_CHANNEL_GAIN_MISSING, "0(x1),1(x10)"},
            {"ADC0", Text("2(x1),3(x100)"), TXE_CHANNEL_GAIN_UNKNOWN, "0(x1),1(x10)"},
            {"ADC0", Text("16(x1)"), TXE_GAIN_CHANNEL_ABOVE_RANGE, "0(x1),1(x10)"},
            {"ADC0", Text("3(x1) -1(x1)"), TXE_GAIN_CHANNEL_BELOW_RANGE, "0(x1),1(x10)"},
            {"ADC0", Text(""), TXE_GAIN_LIST_NO_TOKEN, "0(x1),1(x10)"},
            {"ADC0", Array({3, 1, 4, 10, 5, 1}), 1, "3(x1),4(x10),5(x1)"},
            {"ADC0", Array({}, 0), TXE_LIST_CONSECUTIVE_BAD, "3(x1),4(x10),5(x1)"},
            {"ADC0", Array({0, 1}, 257), TXE_GAIN_LIST_TOO_LONG, nullptr},
            {"ADC0", Array({0, 1}, -2), TXE_GAIN_LIST_TOO_LONG, nullptr},
            {"ADC0", Array({0, 5}), TXE_CHANNEL_GAIN_UNKNOWN, nullptr},
            {"ADC0", Array({7, 10, 8, 1}, 3), 1, "7(x10),8(x1)"},
        });
    // The count given was 3, yet four values come back: an odd count is completed to a whole pair
    // with the value that follows it.
    EXPECT_EQ(GetArray(TX_GetChannelList, Handle("ADC0")), (std::vector<int>{7, 10, 8, 1}));
    EXPECT_EQ(Adc()->ChannelsConsecutive, 1);
    EXPECT_EQ(Adc()->GainsDiffer, 1);
    // A refused set keeps the flags of the list it keeps.
    ListStruct same = Array({0, 1, 1, 1});
    // Channels 0 and 1 follow each other and both gains are 1, which gives the flags 1 and 0 that
    // the refused list must not disturb.
    ASSERT_EQ(TX_SetChannelList(Handle("ADC0"), &same), 1);
    // Only the last pair is bad (gain 7). Channels 5, 9, 9 are not consecutive and the gains
    // differ, so flags worked out during the check and stored before its end would show up as 0
    // and 1 below.
    ListStruct bad = Array({5, 10, 9, 10, 9, 7});
    EXPECT_EQ(TX_SetChannelList(Handle("ADC0"), &bad), TXE_CHANNEL_GAIN_UNKNOWN);
    EXPECT_EQ(Adc()->ChannelsConsecutive, 1);
    EXPECT_EQ(Adc()->GainsDiffer, 0);
    // The count is in ints, not pairs: two pairs make 4.
    EXPECT_EQ(Adc()->ChannelList.count, 4);
}

TEST_F(SetLists, PlainChannelLists) {
    // On these devices each int is one channel. Commas, blanks and tabs separate entries in any
    // run, numbers follow the C prefixes (0x0F is 15, 010 is 8), and DAC0 drops a bracketed gain
    // instead of refusing it.
    Run(TX_SetChannelList, TX_GetChannelList,
        {
            {"DIN0", Text("0 ,\t,1,,2\t3"), 1, "0,1,2,3"},
            {"DIN0", Text("16"), TXE_CHANNEL_ABOVE_RANGE, "0,1,2,3"},
            {"DIN0", Text("0 -1"), TXE_CHANNEL_BELOW_RANGE, "0,1,2,3"},
            {"DIN0", Text(" , "), TXE_CHANNEL_LIST_NO_TOKEN, "0,1,2,3"},
            {"DIN0", Text(Repeat("1", 257)), TXE_CHANNEL_LIST_TOO_LONG, "0,1,2,3"},
            {"DIN0", Array({}, 0), TXE_LIST_CONSECUTIVE_BAD, "0,1,2,3"},
            {"DIN0", Array({}, 257), TXE_CHANNEL_LIST_TOO_LONG, "0,1,2,3"},
            {"DIN0", Array({}, -1), TXE_CHANNEL_LIST_TOO_LONG, "0,1,2,3"},
            {"DIN0", Array({0, 2}), 1, "0,2"},
            {"DOT0", Text(Repeat("1", 256)), 1, nullptr},
            {"DOT0", Text("0x0F,010"), 1, "15,8"},
            {"DAC0", Text("0(x1) 7"), 1, "0,7"}, // no gains on this device
        });
    // The last list DIN0 accepted was {0, 2}, which skips channel 1.
    EXPECT_EQ(Din()->ChannelsConsecutive, 0);
    ListStruct four = Text("4,5,6,7");
    ASSERT_EQ(TX_SetChannelList(Handle("DIN0"), &four), 1);
    EXPECT_EQ(Din()->ChannelsConsecutive, 1);

    // 256 channels are stored; their text does not fit the field, and what fits is given.
    ListStruct many = Array(std::vector<int>(256, 15));
    ASSERT_EQ(TX_SetChannelList(Handle("DIN0"), &many), 1);
    EXPECT_EQ(GetArray(TX_GetChannelList, Handle("DIN0")), std::vector<int>(256, 15));
    ListStruct out = Text("");
    // The fill makes the later comparison depend on the getter writing its own terminating zero;
    // without one the text would run on into '#'.
    std::memset(out.text, '#', sizeof out.text);
    out.count = -7;
    EXPECT_EQ(TX_GetChannelList(Handle("DIN0"), &out), TXE_CHANNEL_LIST_TEXT_TOO_LONG);
    // 213 entries of two characters and 212 commas make 426 + 212 = 638; a 214th entry would need
    // 641.
    EXPECT_EQ(std::string(out.text), Repeat("15", 213)); // 638 characters
    EXPECT_EQ(out.count, -7);                            // the text form leaves the array alone
}

// Nothing in the list calls depends on which handle a device has.
TEST_F(SetLists, DigitalPortAsHandleZero) {
    // Starts again from an empty environment so that DOT0 can be given handle 0; a call that took
    // 0 to mean "no device" would fail here.
    TX_ReleaseEnvironment();
    ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps_, tt::TestEnv()).c_str()), 1);
    ASSERT_EQ(TX_AllocateDevice("DOT0", 0), 0);
    ListStruct list = Text("3 4");
    EXPECT_EQ(TX_SetChannelList(0, &list), 1);
    EXPECT_EQ(GetText(TX_GetChannelList, 0), "3,4");
}

TEST_F(SetLists, FormsKindsAndHandles) {
    struct Call {
        const char* name;
        st::SetFn set;
        st::GetFn get;
        // The code for a bad form or a null list; three of the lists share -4401.
        int form;
        unsigned kinds;
    } calls[] = {
        {"channels", TX_SetChannelList, TX_GetChannelList, -4000, st::kADI},
        {"panels", TX_SetExpPanels, TX_GetExpPanelStruct, -4200, st::kADI},
        {"panel gains", TX_SetExpPanelGains, TX_GetExpPanelGainStruct, -4100, st::kA},
        {"thermocouples", TX_SetCjList, TX_GetCjList, -4401, st::kA},
        {"input configs", TX_SetInputConfigList, TX_GetInputConfigList, -4401, st::kA},
        {"data offsets", TX_SetDataOffsetList, TX_GetDataOffsetList, -4401, st::kA},
    };
    for (const Call& c : calls) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(c.name) + " on " + dev.name);
            int h = Handle(dev.name);
            ListStruct l = Text("0");
            // The device's kind is checked before the list, so a device without this list gives
            // the same code from both calls, and the form checks below don't apply to it.
            if (!(c.kinds & dev.kind)) {
                EXPECT_EQ(c.set(h, &l), TXE_CAPS_NULL_SECTION);
                EXPECT_EQ(c.get(h, &l), TXE_CAPS_NULL_SECTION);
                continue;
            }
            // The getter reads the form too, since the caller chooses through it how the list is
            // to be returned.
            for (int form : {0, 3, -1}) {
                l.form = form;
                EXPECT_EQ(c.set(h, &l), c.form);
                EXPECT_EQ(c.get(h, &l), c.form);
            }
            EXPECT_EQ(c.set(h, nullptr), c.form);
            EXPECT_EQ(c.get(h, nullptr), c.form);
            // 639 characters are refused whatever they hold.
            ListStruct text = Text(std::string(639, ' '));
            EXPECT_LT(c.set(h, &text), -4000);
        }
        ListStruct l = Text("0");
        EXPECT_EQ(c.set(-1, &l), TXE_BAD_HANDLE);
        EXPECT_EQ(c.get(1024, &l), TXE_BAD_HANDLE);
    }
}

TEST_F(SetLists, ExpansionPanels) {
    // Panel names match in either case and stand for codes: tb8 is 8. Two panels are the limit,
    // and the same one may be given twice. A count of 0 empties the list in array form, whereas
    // empty text is refused.
    Run(TX_SetExpPanels, TX_GetExpPanelStruct,
        {
            {"ADC0", Text("tb8 TB16"), 1, "8,16"},
            {"ADC0", Text("tb8 tb8 tb8"), TXE_EXP_PANEL_TOO_MANY, "8,16"},
            {"ADC0", Text("tb32"), TXE_EXP_PANEL_UNKNOWN, "8,16"},
            {"ADC0", Text(""), TXE_EXP_PANEL_NO_TOKEN, "8,16"},
            {"ADC0", Text(std::string(639, 'x')), TXE_EXP_PANEL_TEXT_TOO_LONG, "8,16"},
            {"ADC0", Array({16, 9}), TXE_EXP_PANEL_UNKNOWN, "8,16"},
            {"ADC0", Array({8, 8, 8}), TXE_EXP_PANEL_TOO_MANY, "8,16"},
            {"ADC0", Array({}, 300), TXE_EXP_PANEL_COUNT_RANGE, "8,16"},
            {"ADC0", Array({16, 16}), 1, "16,16"},
            {"ADC0", Array({}, 0), 1, ""},
            {"DOT0", Text("tb16"), 1, "16"},
        });
    IniDoc caps = caps_;
    // Without these entries no panel is known, so tb8 is refused both by name and as code 8.
    st::RemoveEverywhere(caps, "ExpPanelSel");
    Load(caps);
    Run(TX_SetExpPanels, TX_GetExpPanelStruct,
        {
            {"DAC0", Text("tb8"), TXE_EXP_PANEL_UNKNOWN, ""},
            {"DAC0", Array({8}), TXE_EXP_PANEL_UNKNOWN, ""},
        });
}

TEST_F(SetLists, PanelGains) {
    ASSERT_EQ(TX_SetMaxEndChan(Handle("ADC0"), 15), 1);
    // Gains are plain numbers here, and 0 is accepted. The sign is checked in the text form only:
    // 1(-2) is refused, while the array {1, -7, 2, 3} is stored and reads back as 1(-7),2(3).
    Run(TX_SetExpPanelGains, TX_GetExpPanelGainStruct,
        {
            {"ADC0", Text("1(2),3(0)"), 1, "1(2),3(0)"},
            {"ADC0", Text("1(-2)"), TXE_PANEL_GAIN_NOT_POSITIVE, "1(2),3(0)"},
            {"ADC0", Text("1(x)"), TXE_PANEL_GAIN_NOT_POSITIVE, "1(2),3(0)"},
            {"ADC0", Text("1(2) 3( 5)"), TXE_PANEL_GAIN_MISSING, "1(2),3(0)"},
            {"ADC0", Text("16(1)"), TXE_PANEL_CHANNEL_ABOVE_RANGE, "1(2),3(0)"},
            {"ADC0", Text(" "), TXE_PANEL_GAIN_LIST_EMPTY, "1(2),3(0)"},
            {"ADC0", Array({1, -7, 2, 3}), 1, "1(-7),2(3)"},
            {"ADC0", Array({1, -7}, 257), TXE_PANEL_GAIN_LIST_TOO_LONG, "1(-7),2(3)"},
            {"ADC0", Array({4, 1, 9}, 3), 1, "4(1),9(0)"}, // odd: the value after count
            {"ADC0", Array({}, 0), 1, ""},
        });
}

} // namespace
