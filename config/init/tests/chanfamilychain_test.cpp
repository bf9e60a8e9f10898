// The panel-chain carriers (codes 512 and 528).
#include <gtest/gtest.h>

#include "chanfamilychain.hpp"
#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// Checks how a row of expansion panels is turned into channel ranges, and what follows when one of
// them changes its width. A test describes the device first, then creates or attaches a handler,
// which lays the panels end to end and skips unused positions. Changes made through the grid or
// ApplyPanels end up in the device's working lists, where the tests read them back. Switching a
// panel between single-ended and differential moves the channels of the panels behind it.
class ChainTest : public ChannelRulesTest {
  protected:
    // The cast is to a reference, so a handler of another type throws and fails the test instead
    // of yielding a null pointer.
    CPanelChainChannelHandler& Chain(const std::unique_ptr<CChannelListHandler>& h) {
        return dynamic_cast<CPanelChainChannelHandler&>(*h);
    }
};

TEST_F(ChainTest, PanelsAreLaidOutInARow) {
    Device(528, {"K6031HLEX", "NONE", "k6031bgex", "K6131WRSX", "OTHER", "K6031CSEX"});
    // Channel 0 stands for the whole first panel: "di" makes it differential, so it takes 16
    // channels instead of 32 and the next panel in use starts at 16.
    device->ChannelInputConfigList.channels.working = {"0"};
    device->ChannelInputConfigList.values.working = {"di"};
    // Stored gains are found by a panel's first channel: 16 gives row 2 its 100 and 32 gives row 3
    // its 200. Row 5 starts at 48, has nothing stored and gets "1".
    device->PanelChannelList.working = {"16", "32"};
    device->PanelGainList.working = {"100", "200"};
    auto handler = CreateChannelListHandler(*device);
    auto& chain = Chain(handler);
    struct Expect {
        int record;
        int first;
        int last;
        const char* config;
        const char* transducer;
        const char* gain;
    } records[] = {
        {0, 0, 15, "DIFFERENTIAL", "Voltage", "1"},
        {2, 16, 31, "DIFFERENTIAL", "Bridge", "100"},
        {3, 32, 47, "DIFFERENTIAL", "MilliVolt", "200"},
        {5, 48, 63, "DIFFERENTIAL", "RTD", "1"},
    };
    for (const Expect& e : records) {
        const auto& r = chain.Record(e.record);
        EXPECT_TRUE(r.used) << e.record;
        EXPECT_EQ(r.first, e.first) << e.record;
        EXPECT_EQ(r.last, e.last) << e.record;
        EXPECT_EQ(r.inputConfig, e.config) << e.record;
        EXPECT_EQ(r.transducer, e.transducer) << e.record;
        EXPECT_EQ(r.fixedGain, e.gain) << e.record;
    }
    EXPECT_FALSE(chain.Record(1).used);
    EXPECT_FALSE(chain.Record(4).used);
    // An index past the six rows yields an unused record instead of failing.
    EXPECT_FALSE(chain.Record(9).used);
    EXPECT_EQ(chain.LastPanel(), 5);
    // The result is the row in the device's panel list, with unused rows counted: channel 40 lies
    // in 32 to 47, which is row 3 though only the third panel in use.
    EXPECT_EQ(chain.FindPanelOfChannel(40), 3);
    EXPECT_EQ(chain.FindPanelOfChannel(64), -1);
    EXPECT_EQ(chain.IsSwitchablePanelChannel(3), 1);
    EXPECT_EQ(chain.IsSwitchablePanelChannel(20), 0);
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 63));
    // The panel lists stop at the first "NONE" row.
    chain.FillPanelGainLists();
    // Row 1 is "NONE", so only the first panel's 16 channels are listed, although the valid
    // channels above run to 63.
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 15));
    EXPECT_EQ(device->MaxEndChan.working, "15");
}

TEST_F(ChainTest, MakingTheSwitchablePanelDifferentialRenumbersTheNextPanel) {
    // Single-ended, the first panel covers 0 to 31 and the second 32 to 47; the channels chosen
    // next lie on both.
    Device(512, {"K6031HLEX", "K6031CLEX"});
    SetList({"3", "20", "35", "47"});
    auto handler = Attach(grid);
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 47));
    EXPECT_EQ(grid(0, 2).text, "SINGLE_ENDED");
    EXPECT_FALSE(grid(0, 2).readOnly);
    EXPECT_EQ(grid(2, 2).text, "DIFFERENTIAL");
    EXPECT_TRUE(grid(2, 2).readOnly);
    EXPECT_EQ(grid(2, 3).text, "Current Loop");
    EXPECT_TRUE(grid(2, 3).readOnly);
    // Marks the row of channel 47, so that the check after renumbering can tell whether the row
    // kept its other cells.
    grid.SetCellText(3, 1, "10");

    // The answer is queued before the call that asks. No must leave every channel as it was.
    prompts.Reply(Answer::No);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kRemoveMsg});
    EXPECT_EQ(grid.Channels(), (Strings{"3", "20", "35", "47"}));

    prompts.Clear();
    prompts.Reply(Answer::Yes);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    // The first panel shrinks to 0 to 15, so channel 20 is removed. The second moves down by 16:
    // 35 becomes 19 and 47 becomes 31.
    EXPECT_EQ(grid.Channels(), (Strings{"3", "19", "31"}));
    // The removed channel's row stays in place and shows "-", so the rows below keep their
    // indexes.
    EXPECT_EQ(grid(1, 0).text, "-");
    EXPECT_EQ(grid(3, 1).text, "10"); // a renumbered row keeps its cells
    EXPECT_EQ(grid(0, 2).text, "DIFFERENTIAL");
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 31));
    EXPECT_EQ(Chain(handler).Record(1).first, 16);

    handler->SaveRows();
    // One entry is saved for each panel, under its first channel.
    EXPECT_EQ(device->ChannelInputConfigList.channels.working, (Strings{"0", "16"}));
    EXPECT_EQ(device->ChannelInputConfigList.values.working, (Strings{"DI", "DI"}));
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 31));
    EXPECT_EQ(device->MaxEndChan.working, "31");
    EXPECT_EQ(device->ChannelList.working, (Strings{"3", "19", "31"}));

    // Single-ended again: the panel grows and the next one moves up.
    prompts.Clear();
    // Growing removes no channel, so nothing is asked: 19 and 31 move back up to 35 and 47.
    handler->SetInputConfig(0, std::string("SINGLE_ENDED"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(grid.Channels(), (Strings{"3", "35", "47"}));
    EXPECT_EQ(Chain(handler).Record(0).last, 31);
}

TEST_F(ChainTest, OnePanelAndNone) {
    Device(512, {"K6031TCEX", "NONE"});
    auto handler = CreateChannelListHandler(*device);
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    EXPECT_EQ(device->MaxEndChan.working, "15");
    EXPECT_EQ(device->ChannelInputConfigList.channels.working, Strings{"0"});
    EXPECT_EQ(device->ChannelInputConfigList.values.working, Strings{"DI"});
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 15));
}

// Loading a device applies its panels without combos: each keeps the gain stored for it
// when its type carries that gain, else the type's first gain.
TEST_F(ChainTest, WithoutCombosEveryPanelKeepsAGainItsTypeCarries) {
    Device(512, {"K6031TCEX", "K6031CSEX", "K6031CLEX"});
    device->PanelChannelList.working = Range(0, 47);
    // All 48 channels store gain 10, which only the first type carries; the others fall back to
    // their first gains, 50 and 5.
    device->PanelGainList.working = Strings(48, "10");
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(handler->GetPanelFixedGain(0), "10");
    handler->ApplyPanels({}, {});
    EXPECT_EQ(device->PanelGainList.working,
              Join(Join(Strings(16, "10"), Strings(16, "50")), Strings(16, "5")));
    EXPECT_EQ(handler->GetPanelFixedGain(1), "50");
    // A panel index beyond the row gives "1".
    EXPECT_EQ(handler->GetPanelFixedGain(12), "1");
}

TEST_F(ChainTest, TheGainCombosGiveThePanelsTheirGains) {
    Device(528, {"K6031TCEX", "K6031CSEX"});
    PanelCombos c;
    c.gains[0].AddString("100");
    c.gains[0].SetCurSel(0);
    c.gains[1].AddString("500");
    c.gains[1].SetCurSel(0);
    auto handler = CreateChannelListHandler(*device);
    handler->ApplyPanels(c.P(), c.G());
    EXPECT_EQ(device->PanelGainList.working, Join(Strings(16, "100"), Strings(16, "500")));
    EXPECT_EQ(device->MaxEndChan.working, "31");
    // Without any panel in use there are no channels.
    Device(512, {"NONE"});
    auto empty = CreateChannelListHandler(*device);
    EXPECT_TRUE(empty->BuildValidChannels().empty());
    empty->ApplyPanels({}, {});
    // With no channels at all the end channel is written as 0, not as a negative number.
    EXPECT_EQ(device->MaxEndChan.working, "0");
}

TEST_F(ChainTest, EightSingleEndedPanelsReachChannel255) {
    // Eight panels of 32 channels make 256, so the last channel is 255 and the panel list holds
    // one entry for each channel.
    Device(512, Strings(8, "K6031HLEX"));
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 255));
    handler->ApplyPanels({}, {});
    EXPECT_EQ(device->MaxEndChan.working, "255");
    EXPECT_EQ(device->PanelChannelList.working.size(), 256u);
}

} // namespace
