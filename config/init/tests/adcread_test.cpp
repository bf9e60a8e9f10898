// Reading an analog-input device's section: the tests each value passes, the rate and range
// rules, the channel list with its gains, the panels and the per-channel lists.
#include <gtest/gtest.h>

#include <string>

#include "adcdevice.hpp"
#include "caps.hpp"
#include "inittestutil.hpp"

namespace {

using namespace vcfg;

// Builds an analog-input device from board capabilities, has it read a small INI section and
// compares what its settings then hold. The capabilities are loaded before each test, and
// ReadDevice follows one path: defaults from the capabilities, the test's lines written under [S],
// then ReadSection over them. A key that is absent or refused therefore shows up as a default or a
// limit. Most checks look at both the committed and the working side of a setting, and the later
// tests also call the list readers directly on the file written last.
class AdcReadTest : public vcinit::InitTest {
  protected:
    // ReadDevice and several tests index m_adc[0], so a failed capabilities read has to stop the
    // test here, before its body runs.
    void SetUp() override { ASSERT_EQ(m_caps.Read(RichCaps()), 1); }

    // A device with its defaults, then read from a section holding lines.
    std::unique_ptr<CAdcLogicalDevice> ReadDevice(const std::string& lines,
                                                  const CAdcCaps* caps = nullptr) {
        // Null selects the first analog input of the rich board; a test with other capabilities
        // passes its own pointer, which is only borrowed.
        const CAdcCaps* c = caps ? caps : m_caps.m_adc[0].get();
        auto d = std::make_unique<CAdcLogicalDevice>(c);
        // Each call overwrites board.ini. The header put in front is exactly four characters long,
        // a length the round-trip test relies on when it cuts it off again.
        m_strFile = Write("board.ini", "[S]\n" + lines);
        // The result is 1 even for the malformed lists further down: a list that fails to read
        // does not make the whole section fail. Such failures show only in the list's contents or
        // in the result of its own reader.
        EXPECT_EQ(d->ReadSection(c, m_strFile, "S"), 1);
        return d;
    }

    // As a fixture member this outlives every device a test body creates, so the raw capabilities
    // pointer given to a device stays valid.
    CBoardCaps m_caps;
    // Path of the file written last. Tests pass it on to the list readers, and some point it at
    // new text to read into a device that already exists.
    std::string m_strFile;
};

TEST_F(AdcReadTest, DefaultsFromTheCapabilities) {
    CAdcLogicalDevice d(m_caps.m_adc[0].get());
    struct Case {
        // A pointer to member lets one loop check many different settings; (d.*c.setting) picks
        // the setting for the row.
        CSettingPair CAdcLogicalDevice::*setting;
        const char* value;
    } cases[] = {
        {&CAdcLogicalDevice::LdsString, "User defined name for this board"},
        {&CAdcLogicalDevice::ErrOnReinitRunning, "YES"},
        {&CAdcLogicalDevice::ErrorLogging, "NO"},
        {&CAdcLogicalDevice::ErrOnBuffOverrun, "YES"},
        {&CAdcLogicalDevice::ErrOnTriggerOverrun, "YES"},
        {&CAdcLogicalDevice::DataTransferMethod, "DMA"},
        {&CAdcLogicalDevice::DmaMode, "NotSupported"},
        {&CAdcLogicalDevice::DmaChannel, "DMA5"},
        {&CAdcLogicalDevice::InterruptLevel, "IRQ10"},
        {&CAdcLogicalDevice::MaxEndChan, "15"},
        {&CAdcLogicalDevice::SignalPath, "NotSupported"},
        {&CAdcLogicalDevice::InputSpan, "NotSupported"},
        {&CAdcLogicalDevice::InputConfig, "SINGLE_ENDED"},
        {&CAdcLogicalDevice::DataOffset, "BIPOLAR"},
        {&CAdcLogicalDevice::ClockingRateUnits, "HERTZ"},
        {&CAdcLogicalDevice::ClockingRate, "100"},
        {&CAdcLogicalDevice::TrigRateUnits, "HERTZ"},
        {&CAdcLogicalDevice::TrigRate, "1"},
        {&CAdcLogicalDevice::PostSampleCounts, "1"},
        {&CAdcLogicalDevice::BurstRateUnits, "TICS"},
        {&CAdcLogicalDevice::BurstClkRate, "10"},
        {&CAdcLogicalDevice::BurstLength, "1"},
        {&CAdcLogicalDevice::FilterType, "LOWPASS"},
        {&CAdcLogicalDevice::FilterFreq, "10"},
        {&CAdcLogicalDevice::PortMask, "0"},
        {&CAdcLogicalDevice::NumOfBuffers, "2"},
        // 10 lies below the capabilities' MinBufferSize: their smallest size.
        {&CAdcLogicalDevice::BufferSize, "256"},
        {&CAdcLogicalDevice::AutoInitBuffers, "YES"},
        {&CAdcLogicalDevice::PackedData, "NO"},
        {&CAdcLogicalDevice::BufferNotificationMethod, "POST_MESSAGE"},
    };
    // Both sides must start out equal, so a fresh device has no difference between its committed
    // and its working text.
    for (const Case& c : cases) {
        EXPECT_EQ((d.*c.setting).committed, c.value) << c.value;
        EXPECT_EQ((d.*c.setting).working, c.value) << c.value;
    }
    EXPECT_EQ(d.DeviceType, "ADC0");
    EXPECT_EQ(d.BoardID, "-1");
    EXPECT_EQ(d.ChannelList.committed, CStringList{"0"});
    EXPECT_EQ(d.GainList.committed, CStringList{"1"});
    EXPECT_EQ(d.m_nChannelCount, 1);
    // The default list names one panel although the board has two positions, so the length of this
    // list must not be taken for the number of slots.
    EXPECT_EQ(d.ExpansionPanel.working, CStringList{"TB8"});
    EXPECT_EQ(d.m_nPanelSlots, 2);
    EXPECT_TRUE(d.PanelChannelList.committed.empty());
    EXPECT_EQ(d.ArbInputConfig, "NO");

    // A section that offers nothing.
    CAdcLogicalDevice bare(nullptr);
    // Without capabilities a few settings still get a fixed text, while the others checked here
    // become "NotSupported". The channel list is then empty and its count 0, unlike the single
    // channel 0 above.
    EXPECT_EQ(bare.DataTransferMethod.committed, "SOFTWARE");
    EXPECT_EQ(bare.CycleMode.committed, "SINGLE_CYCLE");
    EXPECT_EQ(bare.ErrOnReinitRunning.committed, "NotSupported");
    EXPECT_EQ(bare.ClockingRate.committed, "NotSupported");
    EXPECT_TRUE(bare.ChannelList.committed.empty());
    EXPECT_EQ(bare.m_nChannelCount, 0);
}

// One key (or a few) and what the setting holds afterwards.
TEST_F(AdcReadTest, EveryValuePassesItsTest) {
    // Accepted text is kept as typed, including its case and a 0x prefix; refused text gives way
    // to a default or a limit. Limits on a rate depend on its units: ClockingRate=200000 in hertz
    // exceeds the maximum of 100000 and becomes "1", but the same number in tics is kept. Text
    // without a number also depends on them: the clocking rate falls back to "10000" in tics.
    struct Case {
        const char* lines;
        CSettingPair CAdcLogicalDevice::*setting;
        const char* value;
    } cases[] = {
        {"LdsString=My device\n", &CAdcLogicalDevice::LdsString, "My device"},
        {"ErrorLogging=enabled\n", &CAdcLogicalDevice::ErrorLogging, "enabled"},
        {"ErrorLogging=maybe\n", &CAdcLogicalDevice::ErrorLogging, "NO"},
        {"ErrOnBuffOverrun=0\n", &CAdcLogicalDevice::ErrOnBuffOverrun, "0"},
        {"NumOfBuffers=0x10\n", &CAdcLogicalDevice::NumOfBuffers, "0x10"},
        {"BufferSize=lots\n", &CAdcLogicalDevice::BufferSize, "256"},
        {"DataTransferMethod=single_block\n", &CAdcLogicalDevice::DataTransferMethod,
         "single_block"},
        {"DataTransferMethod=BOGUS\n", &CAdcLogicalDevice::DataTransferMethod, "DMA"},
        {"InputConfig=differential\n", &CAdcLogicalDevice::InputConfig, "differential"},
        {"SignalPath=DIRECT\n", &CAdcLogicalDevice::SignalPath, "NotSupported"}, // not read
        {"DmaMode=SINGLE\n", &CAdcLogicalDevice::DmaMode, "NotSupported"},
        {"InputSpan=SPAN5\n", &CAdcLogicalDevice::InputSpan, "NotSupported"},
        // "0" is taken (and then held to the minimum 1); "0.0" is not taken at all.
        {"ClockingRate=0\n", &CAdcLogicalDevice::ClockingRate, "1"},
        {"ClockingRate=0.0\n", &CAdcLogicalDevice::ClockingRate, "100"},
        {"ClockingRate=50.5\n", &CAdcLogicalDevice::ClockingRate, "50.5"},
        // Above the maximum: the minimum, not the maximum.
        {"ClockingRate=200000\n", &CAdcLogicalDevice::ClockingRate, "1"},
        {"ClockingRateUnits=TICS\nClockingRate=no digits\n", &CAdcLogicalDevice::ClockingRate,
         "10000"},
        {"ClockingRateUnits=tics\nClockingRate=200000\n", &CAdcLogicalDevice::ClockingRate,
         "200000"},
        {"ClockingRateUnits=mseconds\n", &CAdcLogicalDevice::ClockingRateUnits, "mseconds"},
        {"ClockingRateUnits=minutes\n", &CAdcLogicalDevice::ClockingRateUnits, "HERTZ"},
        {"TrigRateUnits=MSECONDS\n", &CAdcLogicalDevice::TrigRateUnits, "HERTZ"},
        {"TrigRate=600\n", &CAdcLogicalDevice::TrigRate, "1"},
        {"TrigRate=250\n", &CAdcLogicalDevice::TrigRate, "250"},
        {"BurstRateUnits=Hertz\nBurstClkRate=5\n", &CAdcLogicalDevice::BurstClkRate, "10"},
        {"BurstClkRate=xyz\n", &CAdcLogicalDevice::BurstClkRate, "10000"},
        {"BurstLength=65\n", &CAdcLogicalDevice::BurstLength, "1"},
        {"BurstLength=64\n", &CAdcLogicalDevice::BurstLength, "64"},
        {"PostSampleCounts=500\n", &CAdcLogicalDevice::PostSampleCounts, "500"},
        {"PostSampleCounts=0\n", &CAdcLogicalDevice::PostSampleCounts, "1"},
        {"PortMask=0x10\n", &CAdcLogicalDevice::PortMask, "0x10"},
        {"PortMask=300\n", &CAdcLogicalDevice::PortMask, "0"},
        {"PortMask=mask\n", &CAdcLogicalDevice::PortMask, "0"},
        {"FilterFreq=20000\n", &CAdcLogicalDevice::FilterFreq, "10"},
        {"FilterFreq=500\n", &CAdcLogicalDevice::FilterFreq, "500"},
        {"GateSource=external\n", &CAdcLogicalDevice::GateSource, "external"},
        {"MaxEndChan=x\n", &CAdcLogicalDevice::MaxEndChan, "15"},
    };
    for (const Case& c : cases) {
        // A new device for every row keeps a value read in one case from passing for the default
        // in the next.
        auto d = ReadDevice(c.lines);
        EXPECT_EQ(((*d).*c.setting).committed, c.value) << c.lines;
        EXPECT_EQ(((*d).*c.setting).working, c.value) << c.lines;
    }

    // MaxEndChan is read into the committed value only; the set settles the working one.
    auto d = ReadDevice("MinStartChan=2\nMaxEndChan=7\n");
    // MinStartChan is a single text with no committed and working sides, so it is compared
    // directly.
    EXPECT_EQ(d->MinStartChan, "2");
    EXPECT_EQ(d->MaxEndChan.committed, "7");
    EXPECT_EQ(d->MaxEndChan.working, "15");

    // At most 255 characters of the user's name come back.
    d = ReadDevice("LdsString=" + std::string(300, 'n') + "\n");
    EXPECT_EQ(d->LdsString.committed, std::string(255, 'n'));

    // Without buffer support the buffer keys are not read.
    vcinit::RigOptions noBuffers;
    // Adds a line to the analog input's capabilities that turns buffer support off; the file gets
    // a name of its own.
    noBuffers.adcExtra = "BufferSupport=NO\n";
    CBoardCaps plain;
    ASSERT_EQ(plain.Read(RichCaps(noBuffers, "plain.cap")), 1);
    // ErrOnBuffOverrun is left out of these lines on purpose: the check below needs its default
    // under these capabilities before the next read supplies the key.
    d = ReadDevice("NumOfBuffers=8\nBufferSize=64\nErrorLogging=YES\n", plain.m_adc[0].get());
    EXPECT_EQ(d->NumOfBuffers.committed, "NotSupported");
    EXPECT_EQ(d->BufferSize.committed, "NotSupported");
    // A truth key takes the place of "NotSupported" all the same.
    EXPECT_EQ(d->ErrOnBuffOverrun.committed, "NotSupported");
    d = ReadDevice("ErrOnBuffOverrun=yes\n", plain.m_adc[0].get());
    EXPECT_EQ(d->ErrOnBuffOverrun.committed, "yes");
}

TEST_F(AdcReadTest, ChannelListWithGains) {
    // Channels are held within the device's range and unknown gains become "1". With MaxEndChan=1,
    // the entry 2(99) turns into channel 1 with gain 1, and the duplicate of channel 1 stays. In
    // the second case X counts as 0 and 20 is lowered to the default end of 15. Spaces and tabs
    // separate entries as commas do, but a space inside the parentheses before the gain spoils the
    // list.
    struct Case {
        const char* lines;
        CStringList channels;
        CStringList gains;
    } cases[] = {
        {"MaxEndChan=1\nChannelList0=0(1),1(2),2(99)\n", {"0", "1", "1"}, {"1", "2", "1"}},
        {"ChannelList0=3(10) 4(2)\tX(2)\nChannelList1=20(2)\n",
         {"3", "4", "0", "15"},
         {"10", "2", "2", "2"}},
        {"ChannelList0=-5(2)\n", {"0"}, {"2"}},
        // Malformed: the defaults come back.
        {"ChannelList0=3(2\n", {"0"}, {"1"}},
        {"ChannelList0=3\n", {"0"}, {"1"}},
        {"ChannelList0=3( 10)\n", {"0"}, {"1"}},
        {"ChannelList0=4(1)\nChannelList1=,,\n", {"0"}, {"1"}},
        {"ChannelList1=4(1)\n", {"0"}, {"1"}},
    };
    for (const Case& c : cases) {
        auto d = ReadDevice(c.lines);
        EXPECT_EQ(d->ChannelList.committed, c.channels) << c.lines;
        EXPECT_EQ(d->ChannelList.working, c.channels) << c.lines;
        EXPECT_EQ(d->GainList.committed, c.gains) << c.lines;
        EXPECT_EQ(d->GainList.working, c.gains) << c.lines;
        // The count has to follow the list after a fallback too: a malformed list leaves the one
        // default channel and a count of 1.
        EXPECT_EQ(d->m_nChannelCount, static_cast<int>(c.channels.size())) << c.lines;
    }

    auto d = ReadDevice("");
    // Called directly, the reader tells three outcomes apart: 0 when the section has no list key,
    // 1 when a list was read and -1 when an entry is malformed. ReadSection does not pass this on.
    EXPECT_EQ(d->ReadChannelList(nullptr, "S", m_strFile), 0);
    // Only the file changes here; the device stays the same, so the result depends on the new text
    // and not on a fresh set of defaults.
    m_strFile = Write("board.ini", "[S]\nChannelList0=1(1)\n");
    EXPECT_EQ(d->ReadChannelList(nullptr, "S", m_strFile), 1);
    m_strFile = Write("board.ini", "[S]\nChannelList0=1(1\n");
    EXPECT_EQ(d->ReadChannelList(nullptr, "S", m_strFile), -1);

    // With gains each entry takes two items: 128 entries at most.
    std::string lines;
    // 17 keys of 8 entries make 136, eight more than fit. At two items an entry, the 128 kept use
    // 256 items, the same total that the list without gains reaches with single numbers.
    for (int k = 0; k < 17; ++k)
        lines += "ChannelList" + std::to_string(k) + "=1(2),1(2),1(2),1(2),1(2),1(2),1(2),1(2)\n";
    d = ReadDevice(lines);
    EXPECT_EQ(d->ChannelList.committed.size(), 128u);
    EXPECT_EQ(d->GainList.committed.size(), 128u);
}

TEST_F(AdcReadTest, ChannelListWithoutGains) {
    CBoardCaps plain;
    // This section names no gains, so the entries are bare channel numbers without parentheses and
    // the gain list stays empty. The end channel of 300 keeps the range well above the channels
    // used.
    ASSERT_EQ(plain.Read(Write("plain.cap", "[Board]\nAdcSubSectionSupported0=ADC0, 0, fixed\n"
                                            "[ADC0]\nMinStartChan=0\nMaxEndChan=300\n")),
              1);
    const CAdcCaps* caps = plain.m_adc[0].get();
    std::string lines;
    // 33 keys of 8 numbers make 264; the list stops at 256 and the remaining eight are dropped
    // without failing the read.
    for (int k = 0; k < 33; ++k)
        lines += "ChannelList" + std::to_string(k) + "=1,2,3,4,5,6,7,8\n";
    auto d = ReadDevice(lines, caps);
    EXPECT_EQ(d->ChannelList.committed.size(), 256u);
    EXPECT_EQ(d->m_nChannelCount, 256);
    EXPECT_TRUE(d->GainList.committed.empty());

    // Separators alone: the read fails and the default list comes back.
    d = ReadDevice("ChannelList0=, ,\t,\n", caps);
    EXPECT_EQ(d->ChannelList.committed, CStringList{"0"});
    EXPECT_EQ(d->m_nChannelCount, 1);
    // A number is kept as written, so the leading zero of 07 survives, and reading ends at the
    // first character that is not a digit, which turns 9abc into 9.
    d = ReadDevice("ChannelList0=07,9abc\n", caps);
    EXPECT_EQ(d->ChannelList.committed, (CStringList{"07", "9"}));
}

TEST_F(AdcReadTest, ExpansionPanels) {
    // Labels match without regard to case and keep their spelling. An unknown label at a later
    // position becomes the first label, so tb16 followed by BOGUS gives tb16 and TB8. A third key
    // lies beyond the two slots and is ignored.
    struct Case {
        const char* lines;
        CStringList panels;
    } cases[] = {
        {"ExpansionPanel1=TB16\n", {"TB8"}}, // no first key: the default stays
        {"ExpansionPanel0=tb16\nExpansionPanel1=BOGUS\n", {"tb16", "TB8"}},
        {"ExpansionPanel0=TB16\n", {"TB16"}},
        {"ExpansionPanel0=TB16\nExpansionPanel1=TB16\nExpansionPanel2=TB16\n", {"TB16", "TB16"}},
    };
    for (const Case& c : cases) {
        auto d = ReadDevice(c.lines);
        EXPECT_EQ(d->ExpansionPanel.committed, c.panels) << c.lines;
        EXPECT_EQ(d->ExpansionPanel.working, c.panels) << c.lines;
        // The number of slots comes from the board and does not shrink when the section names
        // fewer panels.
        EXPECT_EQ(d->m_nPanelSlots, 2);
    }
}

TEST_F(AdcReadTest, PerChannelListsAndPanelGains) {
    // MaxEndChan=31 widens the range first, so that channel 40 is lowered to 31 and not to 15.
    // Spaces around a value inside the parentheses are dropped, which makes "pd" of the third
    // entry.
    auto d = ReadDevice("MaxEndChan=31\n"
                        "ChannelInputConfigList0=0(se), 1(di),2( pd ),40(DI)\n"
                        "ChannelDataOffsetList0=,,\nChannelDataOffsetList1=3(bip)\n"
                        "ChannelTypeList0=5(TCi)\n"
                        "PanelFixedGainList0=16(0),17(200),18(abc)\n"
                        "TcList0=1(K)\n");
    EXPECT_EQ(d->ChannelInputConfigList.channels.committed, (CStringList{"0", "", "2", "31"}));
    EXPECT_EQ(d->ChannelInputConfigList.values.committed, (CStringList{"se", "di", "pd", "DI"}));
    EXPECT_EQ(d->ChannelInputConfigList.values.working, d->ChannelInputConfigList.values.committed);
    // The first key holds separators alone, yet the next one is still read. The channel list
    // behaves differently: there such a key discards the whole list.
    EXPECT_EQ(d->ChannelDataOffsetList.channels.committed, CStringList{"3"});
    EXPECT_EQ(d->ChannelDataOffsetList.values.committed, CStringList{"bip"});
    EXPECT_EQ(d->ChannelTypeList.values.committed, CStringList{"TCi"});
    EXPECT_EQ(d->TcList.channels.committed, CStringList{"1"});
    EXPECT_EQ(d->TcList.values.committed, CStringList{"K"});
    EXPECT_EQ(d->PanelChannelList.committed, (CStringList{"16", "17", "18"}));
    // A panel gain of 0 and one that is no number both become "1", while 200 is kept; the channel
    // stays in the list either way.
    EXPECT_EQ(d->PanelGainList.committed, (CStringList{"1", "200", "1"}));
    EXPECT_EQ(d->PanelGainList.working, d->PanelGainList.committed);
    EXPECT_EQ(d->m_nPanelGainCount, 3);

    // A malformed entry ends the read; what was read stays on the committed side only.
    d = ReadDevice("ChannelTypeList0=0(HLi),1,2(CLi)\nPanelFixedGainList0=16\n");
    EXPECT_EQ(d->ChannelTypeList.channels.committed, CStringList{"0"});
    EXPECT_EQ(d->ChannelTypeList.values.committed, CStringList{"HLi"});
    EXPECT_TRUE(d->ChannelTypeList.values.working.empty());
    // The readers report the malformed entry when called directly, although ReadSection returned 1
    // for this same file.
    EXPECT_EQ(d->ReadChannelTypeList(nullptr, "S", m_strFile), -1);
    EXPECT_EQ(d->ReadPanelFixedGainList(nullptr, "S", m_strFile), -1);
}

// What a device writes, read back into a fresh device, is written the same again.
TEST_F(AdcReadTest, WhatIsWrittenReadsBackTheSame) {
    auto d = ReadDevice("LdsString=Bench input\nMaxEndChan=31\nErrorLogging=enabled\n"
                        "ChannelList0=0(1),1(2),2(10),3(1),4(1),5(1),6(1),7(1)\n"
                        "ChannelList1=8(2),9(2)\nExpansionPanel0=TB16\nExpansionPanel1=TB8\n"
                        "ChannelInputConfigList0=0(se),1(di)\nChannelTypeList0=0(TCi)\n"
                        "PanelFixedGainList0=16(200),17(200)\nInputConfig=DIFFERENTIAL\n"
                        "ClockingRateUnits=TICS\nClockingRate=0x40\nTrigRate=2.5\n"
                        "BurstMode=ON\nFilterFreq=100\nPortMask=15\nNumOfBuffers=4\n");
    const std::string first = RenderIniFile({d->CollectSection("S")});
    // The rendered text starts with its own [S] line. ReadDevice writes that header again, so the
    // first four characters are cut off to avoid having it twice.
    auto again = ReadDevice(first.substr(4));
    EXPECT_EQ(RenderIniFile({again->CollectSection("S")}), first);
    // Equal texts alone would not show a value lost on the first write, since both would lack it.
    // These two checks prove that the ninth and tenth channels went into a second key and that the
    // hexadecimal spelling survived.
    EXPECT_NE(first.find("ChannelList1=8(2),9(2)\n"), std::string::npos);
    EXPECT_NE(first.find("ClockingRate=0x40\n"), std::string::npos);
}

// A hand-edited list key longer than any buffer is read whole: cut, it would lose the entries
// behind the cut (or break the last one and lose the whole list) and the next save would write
// the loss.
TEST_F(AdcReadTest, LongListKeysAreReadWhole) {
    std::string channels, values, panels;
    CStringList wantChannels, wantGains, wantValues, wantPanels;
    // The padding after each entry makes the keys long without adding entries: the channel text
    // comes to 134 characters for 16 channels. Channels 0 to 15 fill the first two lists and 16 to
    // 31 the panel list.
    for (int ch = 0; ch < 16; ++ch) {
        channels += std::to_string(ch) + "(2),   ";
        wantChannels.push_back(std::to_string(ch));
        wantGains.push_back("2");
        values += std::to_string(ch) + "(di) , ";
        wantValues.push_back("di");
        panels += std::to_string(16 + ch) + "(200),  ";
        wantPanels.push_back(std::to_string(16 + ch));
    }
    // Guards the test itself: if the text were made shorter, the reads below would pass without
    // trying a long key.
    ASSERT_GT(channels.size(), 100u);
    auto d = ReadDevice("MaxEndChan=31\nChannelList0=" + channels +
                        "\nChannelInputConfigList0=" + values + "\nPanelFixedGainList0=" + panels +
                        "\n");
    EXPECT_EQ(d->ChannelList.committed, wantChannels);
    EXPECT_EQ(d->GainList.committed, wantGains);
    EXPECT_EQ(d->ChannelInputConfigList.values.committed, wantValues);
    EXPECT_EQ(d->PanelChannelList.committed, wantPanels);
}

} // namespace
