// The Initialization Settings tree's items of each kind of device: which settings a device
// shows and in what order, their tags and texts, the "NotSupported" rule, the items that
// depend on the capabilities, and the two list formatters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "caps.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingtree.hpp"
#include "formatkeys.hpp"

namespace {

using namespace vcfg;
using Keys = std::vector<std::string>;

// Reduces the items to their keys in list order, so comparing two such vectors checks at once that
// no setting is missing, extra, repeated or out of place.
Keys KeysOf(const std::vector<CSettingItem>& items) {
    Keys keys;
    for (const CSettingItem& item : items)
        keys.push_back(item.key);
    return keys;
}

// Returns the first item with exactly this key, or null if there is none. The pointer leads into
// the vector passed in, so when that vector is a temporary the result has to be used within the
// same expression, as the one-line checks below do.
const CSettingItem* Find(const std::vector<CSettingItem>& items, const std::string& key) {
    for (const CSettingItem& item : items)
        if (item.key == key) return &item;
    return nullptr;
}

// Every kind's full order, as the format's table of items gives it.
Keys TreeOrder(std::string_view kind) {
    // The rows keep the table's order and only those that Shows accepts for this kind are taken,
    // so the one table yields a separate expected order for each kind.
    Keys keys;
    for (const vformat::TreeRow& row : vformat::kTreeItems)
        if (vformat::Shows(row, kind)) keys.push_back(row.key);
    return keys;
}

// Devices in the tests are built on raw pointers to sections that m_caps owns. They are locals of
// the test bodies, so they are gone before the fixture and its m_caps are destroyed.
class SettingTreeTest : public vcinit::InitTest {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test takes element 0 of a
    // device list that was not read.
    void SetUp() override { ASSERT_EQ(m_caps.Read(RichCaps()), 1); }
    CBoardCaps m_caps;
};

TEST_F(SettingTreeTest, EachKindShowsItsSettingsInItsOrder) {
    CAdcLogicalDevice adc(m_caps.m_adc[0].get());
    // Gives each setting a working value made of its key and "-w", as the texts checked further
    // down show. None of these equals "NotSupported", so no item drops out for that reason and the
    // full order can be compared.
    vformat::SetEveryWorkingValue(adc, 'A');
    CDacLogicalDevice dac(m_caps.m_dac[0].get());
    vformat::SetEveryWorkingValue(dac, 'O');
    // Digital input and output share one class and one kind letter. Their different lists come
    // from the function that builds the items, DinSettingItems or DotSettingItems, not from the
    // device object.
    CDioLogicalDevice din(m_caps.m_din[0].get());
    CDioLogicalDevice dot(m_caps.m_dot[0].get());
    vformat::SetEveryWorkingValue(din, 'D');
    vformat::SetEveryWorkingValue(dot, 'D');
    CCtrLogicalDevice ctr(m_caps.m_ctr[0].get());
    vformat::SetEveryWorkingValue(ctr, 'C');
    EXPECT_EQ(KeysOf(AdcSettingItems(adc)), TreeOrder("AI"));
    EXPECT_EQ(KeysOf(DacSettingItems(dac)), TreeOrder("AO"));
    EXPECT_EQ(KeysOf(DinSettingItems(din)), TreeOrder("DI"));
    EXPECT_EQ(KeysOf(DotSettingItems(dot)), TreeOrder("DO"));
    EXPECT_EQ(KeysOf(CtrSettingItems(ctr)), TreeOrder("CT"));
    // Each item carries its key's tag.
    for (const auto& [items, kind] :
         {std::pair{AdcSettingItems(adc), "AI"}, std::pair{DacSettingItems(dac), "AO"},
          std::pair{DinSettingItems(din), "DI"}, std::pair{DotSettingItems(dot), "DO"},
          std::pair{CtrSettingItems(ctr), "CT"}})
        for (const vformat::TreeRow& row : vformat::kTreeItems)
            if (vformat::Shows(row, kind)) {
                // The base is written out as a number, so this check does not move along with the
                // constant in the code under test. For PortMask, whose tag is 0x4a, the expected
                // item data is 0x80660c00 + 0x4a = 0x80660c4a.
                EXPECT_EQ(Find(items, row.key)->ItemData(), 0x80660c00u + row.tag) << row.key;
            }

    // Texts are "key = value"; the item data is the help context of the key's tag.
    const auto items = AdcSettingItems(adc);
    const struct {
        const char* key;
        unsigned itemData;
        const char* text;
    } cases[] = {
        {"LdsString", 0x80660c03u, "LdsString = LdsString-w"},
        {"ErrOnReleaseRunning", 0x80660c07u, "ErrOnReleaseRunning = ErrOnReleaseRunning-w"},
        {"ClockingRate", 0x80660c33u, "ClockingRate = ClockingRate-w"},
        {"ClockOutput", 0x80660c59u, "ClockOutput = ClockOutput-w"},
        {"PortMask", 0x80660c4au, "PortMask = PortMask-w"},
        {"PackedData", 0x80660c5bu, "PackedData = PackedData-w"},
        {"ErrOnBuffOverrun", 0x80660c05u, "ErrOnBuffOverrun = ErrOnBuffOverrun-w"},
    };
    for (const auto& c : cases) {
        const CSettingItem* item = Find(items, c.key);
        // Stops the test with the key's name when the item is missing, before the pointer is used
        // in the next two checks.
        ASSERT_TRUE(item) << c.key;
        EXPECT_EQ(item->ItemData(), c.itemData) << c.key;
        EXPECT_EQ(item->text, c.text);
    }
    EXPECT_EQ(Find(DotSettingItems(dot), "OutputConfig")->ItemData(), 0x80660c56u);
    EXPECT_EQ(Find(DinSettingItems(din), "InputConfig")->ItemData(), 0x80660c22u);
    EXPECT_EQ(Find(DinSettingItems(din), "ClockOutput")->ItemData(), 0x80660c59u);
    EXPECT_EQ(Find(CtrSettingItems(ctr), "CounterRateUnits")->ItemData(), 0x80660c58u);
    EXPECT_EQ(Find(CtrSettingItems(ctr), "MinStartChan")->ItemData(), 0x80660c14u);
}

TEST_F(SettingTreeTest, NotSupportedSettingsAreLeftOutButSomeItemsAlwaysShow) {
    CAdcLogicalDevice adc(m_caps.m_adc[0].get());
    // Every working value becomes "NotSupported", so whatever is still listed afterwards is shown
    // regardless of its value. ChannelList and GainList then get one entry each, and channel 3
    // with gain 10 comes out as "3(10)".
    vformat::SetEveryWorkingValue(adc, 'A', kNotSupported);
    adc.ChannelList.working = {"3"};
    adc.GainList.working = {"10"};
    EXPECT_EQ(KeysOf(AdcSettingItems(adc)), (Keys{"LdsString", "DataTransferMethod", "CycleMode",
                                                  "ChannelList", "ExpansionPanel"}));
    EXPECT_EQ(Find(AdcSettingItems(adc), "DataTransferMethod")->text,
              "DataTransferMethod = NotSupported");
    EXPECT_EQ(Find(AdcSettingItems(adc), "ChannelList")->text, "ChannelList = 3(10)");

    // Only the exact text counts: another case is shown like any value.
    adc.DmaChannel.working = "notsupported";
    // The rule compares case-sensitively: "notsupported" in small letters is an ordinary value, so
    // the item comes back.
    EXPECT_TRUE(Find(AdcSettingItems(adc), "DmaChannel"));

    CDacLogicalDevice dac(m_caps.m_dac[0].get());
    vformat::SetEveryWorkingValue(dac, 'O', kNotSupported);
    // These two are plain strings without a working and a committed part, so they are assigned
    // directly.
    dac.MinStartChan = dac.MaxEndChan = kNotSupported;
    // Both range limits hold "NotSupported" here, yet only MaxEndChan stays in the analog output's
    // list. The counter below, given the same two values, shows neither of them.
    EXPECT_EQ(KeysOf(DacSettingItems(dac)),
              (Keys{"LdsString", "DataTransferMethod", "CycleMode", "MaxEndChan", "ChannelList",
                    "ExpansionPanel", "PanelFixedGainList"}));

    CCtrLogicalDevice ctr(m_caps.m_ctr[0].get());
    vformat::SetEveryWorkingValue(ctr, 'C', kNotSupported);
    ctr.MinStartChan = ctr.MaxEndChan = kNotSupported;
    EXPECT_EQ(KeysOf(CtrSettingItems(ctr)),
              (Keys{"LdsString", "DataTransferMethod", "CycleMode", "CounterRateUnits"}));
}

TEST_F(SettingTreeTest, ItemsThatDependOnTheCapabilities) {
    // ArbDataOffset "YES" (any case but "NO") hides the analog input's DataOffset; the panels
    // show only where the capabilities offer some.
    const std::string caps = RichCaps(vcinit::RigOptions{.adcExtra = "ArbDataOffset=yes\n"});
    CBoardCaps arb;
    ASSERT_EQ(arb.Read(caps), 1);
    CAdcLogicalDevice adc(arb.m_adc[0].get());
    // The value is kept as the file spells it, in small letters, so the code that decides about
    // the item has to ignore case itself.
    EXPECT_EQ(adc.ArbDataOffset, "yes");
    EXPECT_FALSE(Find(AdcSettingItems(adc), "DataOffset"));
    // The item list is worked out from the device's field on each call, so changing the field is
    // enough to bring DataOffset back. Small "no" counts as "NO".
    adc.ArbDataOffset = "no";
    ASSERT_TRUE(Find(AdcSettingItems(adc), "DataOffset"));

    CAdcLogicalDevice panels(m_caps.m_adc[0].get());
    panels.ExpansionPanel.working = {"TB8", "TB16"};
    EXPECT_EQ(Find(AdcSettingItems(panels), "ExpansionPanel")->text, "ExpansionPanel = TB8,TB16");
    // A device may be built without a capabilities section. Building its items must then cope with
    // the null pointer: the analog input gets no panel item, and the counter's list still starts
    // with LdsString.
    CAdcLogicalDevice none(nullptr);
    EXPECT_FALSE(Find(AdcSettingItems(none), "ExpansionPanel"));
    CCtrLogicalDevice noCaps(nullptr);
    EXPECT_EQ(KeysOf(CtrSettingItems(noCaps)).front(), "LdsString");

    // The analog output's and digital lists as they are held.
    CDacLogicalDevice dac(m_caps.m_dac[0].get());
    // Here the gain is already part of the channel's text, "2(5)", and the entries are only joined
    // by commas. The analog input instead keeps its gains in a separate list and pairs them when
    // the text is made.
    dac.ChannelList.working = {"2(5)", "3"};
    EXPECT_EQ(Find(DacSettingItems(dac), "ChannelList")->text, "ChannelList = 2(5),3");
    // This test never sets the panel gains, so the value is the one the device got when it was
    // built. The text breaks off after eight entries.
    EXPECT_EQ(Find(DacSettingItems(dac), "PanelFixedGainList")->text,
              "PanelFixedGainList = 0,1,2,3,4,5,6,7...");
}

TEST_F(SettingTreeTest, TheSampleBoardsDevices) {
    auto board = vcinit::MakeBoard(vcinit::SamplePath("Ruv7202ER.cap"), "0", "0");
    CLogicalDeviceSet set;
    set.LoadBoardDevices(board.get(), dir().File("board.ini"));
    // Fatal checks, because the lines below take element 0 of both lists.
    ASSERT_EQ(set.m_adcDevices.size(), 1u);
    ASSERT_EQ(set.m_dacDevices.size(), 2u);
    // No DMA channels or interrupt levels on this board: none of its devices shows them.
    const auto adc = AdcSettingItems(*set.m_adcDevices[0]);
    const auto dac = DacSettingItems(*set.m_dacDevices[0]);
    for (const auto* items : {&adc, &dac}) {
        EXPECT_FALSE(Find(*items, "DmaChannel"));
        EXPECT_FALSE(Find(*items, "InterruptLevel"));
        EXPECT_FALSE(Find(*items, "ExpansionPanel"));
    }
    // Shows why the item is missing: the setting itself holds "NotSupported" on this board.
    EXPECT_EQ(set.m_adcDevices[0]->DmaChannel.working, kNotSupported);
    // Arbitrary data offsets: no DataOffset item on the analog input, but on the output.
    EXPECT_FALSE(Find(adc, "DataOffset"));
    EXPECT_TRUE(Find(dac, "DataOffset"));
    EXPECT_EQ(Find(adc, "ClockSource")->text, "ClockSource = INTERNAL_PACER");
    EXPECT_EQ(adc.front().text, "LdsString = User defined name for this board");
    const auto ctr = CtrSettingItems(*set.m_ctrDevices[2]);
    // Both rules on one counter: CounterMode is left out, while CounterRateUnits is shown even
    // though its value is "NotSupported".
    EXPECT_FALSE(Find(ctr, "CounterMode"));
    EXPECT_EQ(Find(ctr, "CounterRateUnits")->text, "CounterRateUnits = NotSupported");
}

// Gains are paired with channels by position. A channel without a gain stands alone, as 2 does in
// "0(1),1(10),2", and a gain without a channel is dropped. The dots appear as soon as there are
// eight channels, even if none is left out: seven give "...5,6", eight give "...6,7...".
TEST(SettingTreeFormat, ChannelLists) {
    const struct {
        CStringList channels;
        CStringList gains;
        const char* text;
    } cases[] = {
        {{}, {}, ""},
        {{}, {"1"}, ""},
        {{"0"}, {}, "0"},
        {{"0", "1", "2"}, {"1", "10"}, "0(1),1(10),2"},
        {{"0", "1", "2", "3", "4", "5", "6"}, {}, "0,1,2,3,4,5,6"},
        {{"0", "1", "2", "3", "4", "5", "6", "7"}, {}, "0,1,2,3,4,5,6,7..."},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8"}, {}, "0,1,2,3,4,5,6,7..."},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8"},
         {"1", "1", "1", "1", "1", "1", "1", "2", "4"},
         "0(1),1(1),2(1),3(1),4(1),5(1),6(1),7(2)..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatChannelList(c.channels, c.gains), c.text);
}

// At most eight entries are written, and the dots appear only from the ninth on. Exactly eight
// entries therefore end without dots here but with them in FormatChannelList, so the two
// formatters cannot simply be merged.
TEST(SettingTreeFormat, StringLists) {
    const struct {
        CStringList list;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"NONE"}, "NONE"},
        {{"a", "b"}, "a,b"},
        {{"0", "1", "2", "3", "4", "5", "6", "7"}, "0,1,2,3,4,5,6,7"},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8"}, "0,1,2,3,4,5,6,7..."},
        {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "0,1,2,3,4,5,6,7..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatStringList(c.list), c.text);
}

// Looking up both ways for each row also catches a tag or key used twice, since a lookup can give
// only one answer and the other row would fail.
TEST(SettingTreeTags, EveryKeyHasOneTagAndBack) {
    for (const SettingTagRow& row : kSettingTags) {
        EXPECT_EQ(SettingTagOf(row.key), row.tag) << row.key;
        EXPECT_EQ(SettingKeyOf(row.tag), row.key);
        EXPECT_TRUE(IsInitItemData(kInitItemBase + row.tag));
    }
    EXPECT_FALSE(IsInitItemData(0x80660201u)); // the Board Configurations tree's
    // The loop above compares the table only with itself and would still pass if two tags were
    // swapped. These fixed pairs tie it to real numbers.
    EXPECT_EQ(SettingKeyOf(0x22), "InputConfig");
    EXPECT_EQ(SettingTagOf("PortMask"), 0x4au);
}

} // namespace
