// The analog-output, digital and counter devices: their defaults and what they read differently
// from the analog-input device.
#include <gtest/gtest.h>

#include <string>

#include "caps.hpp"
#include "ctrdevice.hpp"
#include "dacdevice.hpp"
#include "diodevice.hpp"
#include "inittestutil.hpp"

namespace {

using namespace vcfg;

// Gives the texts "0" to count - 1, the form in which devices hold channel lists. Numbers(32) is
// the default list of panel channels, Numbers(8) all channels of the digital port used here.
CStringList Numbers(int count) {
    CStringList list;
    for (int i = 0; i < count; ++i)
        list.push_back(std::to_string(i));
    return list;
}

// Reads devices from a board.ini with the single section S. The capabilities are a member of the
// fixture because the devices are built from raw pointers into them, so they must outlive each
// device a test holds.
class PortReadTest : public vcinit::InitTest {
  protected:
    // A fatal failure here keeps the test body from running, so the bodies can index m_dac[0] and
    // its like without checking first.
    void SetUp() override { ASSERT_EQ(m_caps.Read(RichCaps()), 1); }

    // Builds a device with its defaults, then reads the given lines over them. What a test sees is
    // therefore the default for each key its lines leave out.
    template <class Device, class Caps>
    std::unique_ptr<Device> ReadDevice(const Caps* caps, const std::string& lines) {
        auto d = std::make_unique<Device>(caps);
        // The path is kept so that a test can call a single list reader on the same file again and
        // look at its return value.
        m_strFile = Write("board.ini", "[S]\n" + lines);
        // An ASSERT would not compile in a function that returns a value, so a failed read is
        // recorded and the test goes on with the device.
        EXPECT_EQ(d->ReadSection(caps, m_strFile, "S"), 1);
        return d;
    }
    std::unique_ptr<CDacLogicalDevice> Dac(const std::string& lines) {
        return ReadDevice<CDacLogicalDevice>(m_caps.m_dac[0].get(), lines);
    }
    std::unique_ptr<CDioLogicalDevice> Din(const std::string& lines) {
        return ReadDevice<CDioLogicalDevice>(m_caps.m_din[0].get(), lines);
    }

    CBoardCaps m_caps;
    std::string m_strFile;
};

// The constructors alone set these values, as no section is read. Settings the capabilities do not
// offer hold the text "NotSupported" instead of staying empty.
TEST_F(PortReadTest, DefaultsOfEachKind) {
    CDacLogicalDevice dac(m_caps.m_dac[0].get());
    EXPECT_EQ(dac.OutputConfig.committed, "UNIPOLAR_OUT");
    EXPECT_EQ(dac.ChannelList.working, CStringList{"0"});
    EXPECT_EQ(dac.GainList.working, CStringList{"1"});
    EXPECT_EQ(dac.m_nChannelCount, 1);
    EXPECT_EQ(dac.ExpansionPanel.working, CStringList{"PNL"});
    // One slot is what the constructor gives. Reading a section raises it to two, even when the
    // section names no panel (see PanelsFillEveryPosition).
    EXPECT_EQ(dac.m_nPanelSlots, 1);
    EXPECT_EQ(dac.PanelChannelList.working, Numbers(32));
    EXPECT_EQ(dac.PanelGainList.working, CStringList(32, "1"));
    EXPECT_EQ(dac.ErrOnTriggerOverrun.committed, "NotSupported"); // no trigger sources
    EXPECT_EQ(dac.BurstRateUnits.committed, "NotSupported");
    EXPECT_EQ(dac.NumOfBuffers.committed, "1");

    CDioLogicalDevice din(m_caps.m_din[0].get());
    EXPECT_EQ(din.InputConfig.committed, "TTL_IN");
    EXPECT_EQ(din.OutputConfig.committed, "NotSupported");
    EXPECT_EQ(din.ChannelList.working, CStringList{"0"});
    EXPECT_EQ(din.PanelChannelList.working, Numbers(32));
    EXPECT_EQ(din.ErrOnTriggerOverrun.committed, "YES");
    EXPECT_EQ(din.ErrOnReinitRunning.committed, "NotSupported"); // no notification methods
    EXPECT_EQ(din.PortMask.committed, "0");
    CDioLogicalDevice dot(m_caps.m_dot[0].get());
    EXPECT_EQ(dot.OutputConfig.committed, "TTL_OUT");
    EXPECT_EQ(dot.InputConfig.committed, "NotSupported");

    CCtrLogicalDevice ctr(m_caps.m_ctr[0].get());
    EXPECT_EQ(ctr.CounterMode.committed, "NON_ACCUMULATING");
    EXPECT_EQ(ctr.CounterRateUnits.committed, "HERTZ");
    EXPECT_EQ(ctr.ErrOnReinitRunning.committed, "YES");
    EXPECT_EQ(ctr.ErrorLogging.committed, "NO");
    EXPECT_EQ(ctr.BufferNotificationMethod.committed, "POST_MESSAGE");
    EXPECT_EQ(ctr.MinStartChan, "0");
    // A device may be built without capabilities: its settings then read "NotSupported".
    CCtrLogicalDevice bare(nullptr);
    EXPECT_EQ(bare.CounterMode.committed, "NotSupported");
    EXPECT_EQ(bare.CounterRateUnits.committed, "NotSupported");
    EXPECT_EQ(bare.MaxEndChan, "NotSupported");
}

TEST_F(PortReadTest, AnalogOutputKeepsItsEntriesAsRead) {
    // With gains: the entry text keeps its gain; a channel above MaxEndChan reads as it.
    auto d = Dac("ChannelList0=1(1),5(9)\n");
    // Channel 5 lies above the highest channel, 1, and becomes "1". Its gain of 9 is not kept
    // either: the gain list holds "1" for it.
    EXPECT_EQ(d->ChannelList.committed, (CStringList{"1(1)", "1"}));
    EXPECT_EQ(d->GainList.committed, (CStringList{"1", "1"}));
    EXPECT_EQ(d->m_nChannelCount, 2);
    CIniSection s = d->CollectSection("S");
    // Both entries are written with a gain, including the second, whose entry text is a bare "1".
    EXPECT_EQ(*s.Find("ChannelList0"), "1(1),1(1)");
    EXPECT_EQ(*s.Find("MaxEndChan"), "1");

    d = Dac("ChannelList0=1\n"); // no gain: the defaults come back
    EXPECT_EQ(d->ChannelList.committed, CStringList{"0"});
    EXPECT_EQ(*d->CollectSection("S").Find("ChannelList0"), "0(1)");

    // A section without DeviceType is none: the buffer size keeps its default, which is the
    // smallest size the board takes as 10 lies below it.
    EXPECT_EQ(d->BufferSize.committed, "64");
    EXPECT_EQ(Dac("BufferSize=512\n")->BufferSize.committed, "512");
}

// The board has two panel positions. One with no key, or with an unknown name such as "bogus",
// gets the default PNL. Known names match in either case and keep the spelling of the file.
TEST_F(PortReadTest, PanelsFillEveryPosition) {
    struct Case {
        const char* lines;
        CStringList panels;
    } cases[] = {
        {"", {"PNL", "PNL"}},
        {"ExpansionPanel1=wide\n", {"PNL", "wide"}},
        {"ExpansionPanel0=bogus\nExpansionPanel1=WIDE\n", {"PNL", "WIDE"}},
    };
    for (const Case& c : cases) {
        auto d = Dac(c.lines);
        EXPECT_EQ(d->ExpansionPanel.committed, c.panels) << c.lines;
        EXPECT_EQ(d->ExpansionPanel.working, c.panels) << c.lines;
        EXPECT_EQ(d->m_nPanelSlots, 2);
        CIniSection s = d->CollectSection("S");
        // The second position is written even when the section read had no key for it.
        EXPECT_EQ(*s.Find("ExpansionPanel1"), c.panels[1]);
    }
}

TEST_F(PortReadTest, PanelChannelsOfTheAnalogOutput) {
    // MaxEndChan=31 puts channels 16 and 17 within the device's range. A gain of 0 counts as 1 in
    // the gain list, while the entry text keeps "17(0)" and is written back that way.
    auto d = Dac("MaxEndChan=31\nPanelFixedGainList0=16(200),17(0)\n");
    EXPECT_EQ(d->PanelChannelList.committed, (CStringList{"16(200)", "17(0)"}));
    EXPECT_EQ(d->PanelGainList.committed, (CStringList{"200", "1"}));
    EXPECT_EQ(d->m_nPanelGainCount, 2);
    EXPECT_EQ(*d->CollectSection("S").Find("PanelFixedGainList0"), "16(200),17(0)");

    // A read that fails gives the 32 default channels, once.
    for (const char* lines : {"", "MaxEndChan=31\nPanelFixedGainList0=16(200),17\n"}) {
        // In the second section 17 has no gain, which fails the whole list: the valid 16(200)
        // before it is dropped too. The list must hold 32 entries, not the defaults added to what
        // was read or to themselves.
        d = Dac(lines);
        EXPECT_EQ(d->PanelChannelList.committed, Numbers(32)) << lines;
        EXPECT_EQ(d->PanelGainList.working, CStringList(32, "1")) << lines;
    }
}

// Commas, spaces and tabs separate entries, and empty entries are skipped. The empty ChannelList1
// ends the reading, so the 4 in ChannelList2 is not taken. A 9 is above the last channel and
// becomes "7", "A" is no number and becomes "0", and "0x2" stays as written.
TEST_F(PortReadTest, DigitalChannelsAreTakenWhole) {
    struct Case {
        const char* lines;
        CStringList channels;
    } cases[] = {
        {"ChannelList0=1,2,,3\nChannelList1=\nChannelList2=4\n", {"1", "2", "3"}},
        {"ChannelList0=9 0x2\tA\n", {"7", "0x2", "0"}},
        {"ChannelList0=,,\n", {"0"}}, // read, but no entry: the list stays
        {"", {"0"}},
    };
    for (const Case& c : cases) {
        auto d = Din(c.lines);
        EXPECT_EQ(d->ChannelList.committed, c.channels) << c.lines;
        EXPECT_EQ(d->ChannelList.working, c.channels) << c.lines;
    }
    // The return value tells a key that was found, even without an entry in it (1), from a missing
    // one (0). The channel list is "0" in both cases.
    EXPECT_EQ(Din("ChannelList0=,,\n")->ReadChannelList(nullptr, "S", m_strFile), 1);
    EXPECT_EQ(Din("")->ReadChannelList(nullptr, "S", m_strFile), 0);

    std::string lines;
    // Forty keys of eight channels offer 320 entries, and the list stops at 256.
    for (int k = 0; k < 40; ++k)
        lines += "ChannelList" + std::to_string(k) + "=1,2,3,4,5,6,7,0\n";
    auto d = Din(lines);
    EXPECT_EQ(d->ChannelList.committed.size(), 256u);
    EXPECT_EQ(d->m_nChannelCount, 256);
    EXPECT_EQ(d->BufferSize.committed, "16");
    // The count bounds what is written.
    d->m_nChannelCount = 9;
    // Eight channels go on a key, so a count of 9 fills ChannelList0 and leaves one for
    // ChannelList1. That is the "1" with which the repeated pattern starts again.
    CIniSection s = d->CollectSection("S");
    EXPECT_EQ(*s.Find("ChannelList1"), "1");
    EXPECT_EQ(s.Find("ChannelList2"), nullptr);
}

TEST_F(PortReadTest, DigitalPanelChannels) {
    // Digital panel entries carry no gain, so the bare "3,4" is accepted here, whereas the analog
    // output refuses an entry without one.
    auto d = Din("PanelFixedGainList0=3,4\n");
    EXPECT_EQ(d->PanelChannelList.committed, (CStringList{"3", "4"}));
    EXPECT_EQ(*d->CollectSection("S").Find("PanelFixedGainList0"), "3,4");
    // Panel channels are not the device's own (0 to 7 here): the default channels 0 to 31
    // read back as written instead of collapsing onto the device's last channel.
    d = Din("PanelFixedGainList0=0,8,30\nPanelFixedGainList1=31\n");
    EXPECT_EQ(d->PanelChannelList.committed, (CStringList{"0", "8", "30", "31"}));
    d = Din("PanelFixedGainList0=,,\n");
    // Separators without an entry are a failure here, unlike in ReadChannelList, which returns 1
    // for the same text. The 32 default channels stay in place.
    EXPECT_EQ(d->ReadPanelFixedGainList(nullptr, "S", m_strFile), -1);
    EXPECT_EQ(d->PanelChannelList.committed, Numbers(32));
    EXPECT_EQ(d->ExpansionPanel.committed, CStringList{"DIOPNL"});
}

TEST_F(PortReadTest, CounterSettings) {
    auto d = ReadDevice<CCtrLogicalDevice>(m_caps.m_ctr[0].get(),
                                           "CounterRateUnits=furlongs per fortnight\n"
                                           "CounterMode=accumulating\nMinStartChan=2\n"
                                           "ErrOnTriggerOverrun=NO\nCycleMode=BOGUS\n");
    // The rate units are free text and are kept as read. The modes are checked against known
    // names: "accumulating" matches in lower case and keeps its spelling, while BOGUS gives way to
    // the default SINGLE_CYCLE.
    EXPECT_EQ(d->CounterRateUnits.committed, "furlongs per fortnight");
    EXPECT_EQ(d->CounterMode.working, "accumulating");
    EXPECT_EQ(d->MinStartChan, "2");
    EXPECT_EQ(d->CycleMode.committed, "SINGLE_CYCLE");
    EXPECT_EQ(d->BufferSize.committed, "10");
    // The section read holds this key, but the counter does not write it back.
    EXPECT_EQ(d->CollectSection("S").Find("ErrOnTriggerOverrun"), nullptr);
}

// A hand-edited list key longer than any buffer is read whole, not cut.
TEST_F(PortReadTest, LongListKeysAreReadWhole) {
    // The value is 115 characters long, with the gap right after the first entry. A reader that
    // cut it at 100 would lose channels 1 to 7.
    std::string channels = "0," + std::string(100, ' ') + "1,2,3,4,5,6,7";
    EXPECT_EQ(Din("ChannelList0=" + channels + "\n")->ChannelList.committed, Numbers(8));
    EXPECT_EQ(Dac("ChannelList0=0(1)," + std::string(100, ' ') + "1(1)\n")->ChannelList.committed,
              (CStringList{"0(1)", "1(1)"}));
}

} // namespace
