// Writing a device's section: the keys of each kind in the file's order, the "NotSupported"
// rule, the list keys, and commit and revert of every setting.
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

Keys KeyNames(const CIniSection& section) {
    Keys names;
    for (const auto& kv : section.keys)
        names.push_back(kv.first);
    return names;
}

class DeviceWriteTest : public vcinit::InitTest {
  protected:
    void SetUp() override { ASSERT_EQ(m_caps.Read(RichCaps()), 1); }
    CBoardCaps m_caps;
};

// The key names a section of kind ('A', 'O', 'D', 'C') holds in the file's order, as the
// format gives them, with the list keys as the test below fills them: one key each, and
// four of the 32 default panel channels of an analog output or digital device.
Keys SpecKeyNames(char kind) {
    Keys names;
    for (const vformat::KeyRow& row : vformat::kKeys) {
        if (!vformat::Writes(row, kind)) continue;
        const std::string key(row.key);
        const int keys = !row.list ? 0 : key == "PanelFixedGainList" && kind != 'A' ? 4 : 1;
        if (keys == 0) names.push_back(key);
        for (int n = 0; n < keys; ++n)
            names.push_back(key + std::to_string(n));
    }
    return names;
}

// Every setting the device holds twice has its committed value equal to its working value,
// or not.
template <class Device> void ExpectPairsFollow(Device& d, char kind, bool committedEqualsWorking) {
    for (const vformat::KeyRow& row : vformat::kKeys) {
        if (!vformat::Writes(row, kind) || row.list || vformat::HeldOnce(row, kind)) continue;
        const CSettingPair* pair = WorkingPair(d, row.key);
        ASSERT_NE(pair, nullptr) << row.key;
        EXPECT_EQ(pair->committed == pair->working, committedEqualsWorking) << row.key;
    }
}

// Every setting of every kind given a value, so that every key the kind writes appears.
TEST_F(DeviceWriteTest, EveryKindWritesItsKeysInTheFilesOrder) {
    CAdcLogicalDevice adc(m_caps.m_adc[0].get());
    vformat::SetEveryWorkingValue(adc, 'A');
    adc.ChannelInputConfigList.channels.working = {"0"};
    adc.ChannelInputConfigList.values.working = {"se"};
    adc.ChannelDataOffsetList = adc.ChannelTypeList = adc.TcList = adc.ChannelInputConfigList;
    adc.PanelChannelList.working = {"16"};
    adc.PanelGainList.working = {"200"};
    adc.Commit();
    EXPECT_EQ(KeyNames(adc.CollectSection("s")), SpecKeyNames('A'));

    CDacLogicalDevice dac(m_caps.m_dac[0].get());
    vformat::SetEveryWorkingValue(dac, 'O');
    dac.Commit();
    EXPECT_EQ(KeyNames(dac.CollectSection("s")), SpecKeyNames('O'));

    CDioLogicalDevice dio(m_caps.m_din[0].get());
    vformat::SetEveryWorkingValue(dio, 'D');
    dio.Commit();
    EXPECT_EQ(KeyNames(dio.CollectSection("s")), SpecKeyNames('D'));

    // A counter never writes ErrOnTriggerOverrun nor any list key.
    CCtrLogicalDevice ctr(m_caps.m_ctr[0].get());
    vformat::SetEveryWorkingValue(ctr, 'C');
    ctr.Commit();
    EXPECT_EQ(KeyNames(ctr.CollectSection("s")), SpecKeyNames('C'));
    EXPECT_EQ(SpecKeyNames('C'),
              (Keys{"BoardName", "BoardID", "DeviceType", "LdsString", "MinStartChan", "MaxEndChan",
                    "DataTransferMethod", "CycleMode", "CounterMode", "CounterRateUnits",
                    "ErrOnReinitRunning", "ErrorLogging", "ErrOnBuffOverrun", "ErrOnReleaseRunning",
                    "NumOfBuffers", "BufferSize", "AutoInitBuffers", "BufferNotificationMethod"}));
}

TEST_F(DeviceWriteTest, NotSupportedInAnyCaseIsLeftOutButBoardNameIsAlwaysWritten) {
    auto board = vcinit::MakeBoard(dir().File("rig.cap"), "0", "0");
    board->SetBoardName("notSUPPORTED");
    CAdcLogicalDevice d(m_caps.m_adc[0].get());
    d.SetBoard(board.get());
    d.LdsString.committed = "NOTSUPPORTED";
    d.ClockMode.committed = "notsupported";
    d.BurstLength.committed = "NotSupported";
    d.DataRange.committed = "NotSupportedX"; // not the marker
    CIniSection section = d.CollectSection("s");
    ASSERT_NE(section.Find("BoardName"), nullptr);
    EXPECT_EQ(*section.Find("BoardName"), "notSUPPORTED");
    EXPECT_EQ(section.Find("LdsString"), nullptr);
    EXPECT_EQ(section.Find("ClockMode"), nullptr);
    EXPECT_EQ(section.Find("BurstLength"), nullptr);
    ASSERT_NE(section.Find("DataRange"), nullptr);
}

// Where the capabilities allow a value per channel, InputConfig and DataOffset stay out.
TEST_F(DeviceWriteTest, ArbitraryPerChannelValuesLeaveTheSingleKeysOut) {
    struct Case {
        const char* inputArb;
        const char* offsetArb;
        bool inputConfig;
        bool dataOffset;
    } cases[] = {{"NO", "NO", true, true},
                 {"yes", "NO", false, true},
                 {"No", "YES", true, false},
                 {"maybe", "yes", false, false}};
    for (const Case& c : cases) {
        CAdcLogicalDevice d(m_caps.m_adc[0].get());
        d.ArbInputConfig = c.inputArb;
        d.ArbDataOffset = c.offsetArb;
        CIniSection section = d.CollectSection("s");
        EXPECT_EQ(section.Find("InputConfig") != nullptr, c.inputConfig) << c.inputArb;
        EXPECT_EQ(section.Find("DataOffset") != nullptr, c.dataOffset) << c.offsetArb;
    }
}

TEST_F(DeviceWriteTest, ListKeysHoldEightEntriesAndStayReadable) {
    CAdcLogicalDevice d(m_caps.m_adc[0].get());
    d.ChannelList.committed.clear();
    d.GainList.committed = {"1", "2"};
    for (int i = 0; i < 10; ++i)
        d.ChannelList.committed.push_back(std::to_string(i));
    // Channel 3 with gain 10 is written 3(10); gains stop where the gain list ends.
    d.GainList.committed = {"1", "1", "1", "10", "1", "1", "1", "1", "1"};
    d.ChannelInputConfigList.channels.committed = {"0", "1", "2"};
    d.ChannelInputConfigList.values.committed = {"se", "di"};
    d.ExpansionPanel.committed = {"TB8", "TB16"};
    CIniSection s = d.CollectSection("s");
    EXPECT_EQ(*s.Find("ChannelList0"), "0(1),1(1),2(1),3(10),4(1),5(1),6(1),7(1)");
    EXPECT_EQ(*s.Find("ChannelList1"), "8(1),9");
    EXPECT_EQ(s.Find("ChannelList2"), nullptr);
    EXPECT_EQ(*s.Find("ChannelInputConfigList0"), "0(se),1(di)");
    EXPECT_EQ(*s.Find("ExpansionPanel0"), "TB8");
    EXPECT_EQ(*s.Find("ExpansionPanel1"), "TB16");
    EXPECT_EQ(s.Find("PanelFixedGainList0"), nullptr); // empty lists write nothing
    EXPECT_EQ(s.Find("TcList0"), nullptr);

    // Long entries end a key before it passes 79 characters.
    CIniSection wrapped{"w", {}};
    AddListKeys(wrapped, "TcList", CStringList(8, "100(THERMOCOUPLE_KX)"));
    ASSERT_EQ(wrapped.keys.size(), 3u);
    for (const auto& kv : wrapped.keys)
        EXPECT_LE(kv.second.size(), 79u) << kv.first;
    EXPECT_EQ(wrapped.keys[2].second, "100(THERMOCOUPLE_KX),100(THERMOCOUPLE_KX)");
}

// The file a save writes at once is the file the profile writer builds key by key.
TEST_F(DeviceWriteTest, WrittenWholeOrKeyByKeyTheFileIsTheSame) {
    auto board = vcinit::MakeBoard(dir().File("rig.cap"), "0", "0");
    CAdcLogicalDevice adc(m_caps.m_adc[0].get());
    CCtrLogicalDevice ctr(m_caps.m_ctr[0].get());
    adc.SetBoard(board.get());
    ctr.SetBoard(board.get());
    adc.LdsString.committed = "  padded name  ";
    const std::string keyByKey = dir().File("keys.ini");
    EXPECT_EQ(adc.WriteSection(keyByKey, "LogicalDevice0"), 1);
    EXPECT_EQ(ctr.WriteSection(keyByKey, "LogicalDevice1"), 1);
    ASSERT_TRUE(ReplaceIniFile(dir().File("whole.ini"),
                               RenderIniFile({adc.CollectSection("LogicalDevice0"),
                                              ctr.CollectSection("LogicalDevice1")})));
    EXPECT_EQ(Read(dir().File("whole.ini")), Read(keyByKey));
    EXPECT_EQ(Read(keyByKey).find("[LogicalDevice0]\nBoardName=Rig100\nBoardID=-1\n"
                                  "DeviceType=ADC0\nLdsString=  padded name  \n"),
              0u);

    EXPECT_EQ(adc.WriteSection("", "LogicalDevice0"), 0);
    EXPECT_EQ(ctr.WriteSection(keyByKey, ""), 0);
}

// A line break cannot stand in an INI file: such a value is left out rather than breaking the
// section apart.
TEST_F(DeviceWriteTest, ValuesWithLineBreaksAreLeftOut) {
    CCtrLogicalDevice d(m_caps.m_ctr[0].get());
    d.LdsString.committed = "two\nlines";
    EXPECT_EQ(d.CollectSection("s").Find("LdsString"), nullptr);
}

TEST_F(DeviceWriteTest, CommitAndRevertCopyEverySettingAndList) {
    CLogicalDeviceSet set;
    auto board = vcinit::MakeBoard(dir().File("rig.cap"), "0", "0");
    set.LoadBoardDevices(board.get(), "");
    ASSERT_EQ(set.DeviceCount(), 5);
    CAdcLogicalDevice& adc = *set.m_adcDevices[0];
    CDacLogicalDevice& dac = *set.m_dacDevices[0];
    CDioLogicalDevice& dio = *set.m_dotDevices[0];
    CCtrLogicalDevice& ctr = *set.m_ctrDevices[0];
    auto edit = [&] {
        vformat::SetEveryWorkingValue(adc, 'A');
        vformat::SetEveryWorkingValue(dac, 'O');
        vformat::SetEveryWorkingValue(dio, 'D');
        vformat::SetEveryWorkingValue(ctr, 'C');
        {
            CAdcLogicalDevice& d = adc;
            for (CListPair* l :
                 {&d.ChannelList, &d.GainList, &d.ExpansionPanel, &d.PanelChannelList,
                  &d.PanelGainList, &d.TcList.values, &d.ChannelTypeList.channels,
                  &d.ChannelInputConfigList.values, &d.ChannelDataOffsetList.channels})
                l->working = {"w1", "w2"};
        }
        {
            CDacLogicalDevice& d = dac;
            for (CListPair* l : {&d.ChannelList, &d.GainList, &d.ExpansionPanel,
                                 &d.PanelChannelList, &d.PanelGainList})
                l->working = {"w1"};
        }
        for (CListPair* l : {&dio.ChannelList, &dio.ExpansionPanel, &dio.PanelChannelList})
            l->working = {"w1"};
    };
    const std::string adcBefore = RenderIniFile({adc.CollectSection("s")});

    edit();
    ExpectPairsFollow(adc, 'A', false);
    ExpectPairsFollow(dac, 'O', false);
    ExpectPairsFollow(dio, 'D', false);
    ExpectPairsFollow(ctr, 'C', false);
    EXPECT_EQ(set.RevertAll(), 1);
    ExpectPairsFollow(adc, 'A', true);
    ExpectPairsFollow(dac, 'O', true);
    ExpectPairsFollow(dio, 'D', true);
    ExpectPairsFollow(ctr, 'C', true);
    EXPECT_EQ(RenderIniFile({adc.CollectSection("s")}), adcBefore);
    EXPECT_EQ(adc.ChannelList.working, adc.ChannelList.committed);

    edit();
    EXPECT_EQ(set.CommitAll(), 1);
    ExpectPairsFollow(adc, 'A', true);
    ExpectPairsFollow(ctr, 'C', true);
    EXPECT_EQ(adc.ClockMode.committed, "ClockMode-w");
    EXPECT_EQ(adc.MaxEndChan.committed, "9");
    EXPECT_EQ(adc.TcList.values.committed, (CStringList{"w1", "w2"}));
    EXPECT_EQ(adc.ChannelDataOffsetList.channels.committed, (CStringList{"w1", "w2"}));
    EXPECT_EQ(dac.PanelGainList.committed, CStringList{"w1"});
    EXPECT_EQ(dio.PanelChannelList.committed, CStringList{"w1"});
    EXPECT_EQ(ctr.CounterRateUnits.committed, "CounterRateUnits-w");
    // Values held once are nobody's edit.
    EXPECT_EQ(adc.DeviceType, "ADC0");
    EXPECT_EQ(adc.BoardID, "0");
    EXPECT_EQ(dac.MinStartChan, "0");
}

} // namespace
