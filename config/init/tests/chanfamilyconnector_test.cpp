// The two-connector boards of the 7200 series (codes 7200 to 7204).
#include <gtest/gtest.h>

#include "chanfamilyconnector.hpp"
#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// Each test sets up a device by code and terminal boards, builds a handler for it with
// CreateChannelListHandler, drives it and compares the device's working lists or the grid cells.
// ApplyPanels writes the panel channels, the gains and the end channel. SaveRows writes the
// per-channel input configurations, data offsets and thermocouple types, and marks a device-wide
// value "n/a" once the channels carry their own. Attach fills a grid from the stored list, and
// edits then go through the handler by row number, not by channel number. The second connector
// starts where the first board's channels end, or at 64 in the larger layouts.
constexpr const char* kPairMsg5 =
    "Changing to Differential will remove channel 5 from the list.\n\nContinue?";

// The capabilities are filled in the constructor, before a test calls Device, so a test that needs
// fewer of them takes them away again first.
class ConnectorTest : public ChannelRulesTest {
  protected:
    // The boards take an input configuration and a data offset per channel.
    ConnectorTest() : grid5(5) {
        // The order counts: a stored configuration that matches none of these labels falls back to
        // the first one, SINGLE_ENDED.
        Labels(caps.InputConfigSel, {"SINGLE_ENDED", "DIFFERENTIAL", "PSEUDO_DIFFERENTIAL"});
        Value(caps.ArbInputConfig, "YES");
        Value(caps.ArbDataOffset, "YES");
    }
    // The cast to a reference throws std::bad_cast when the factory returns a handler of another
    // family, so the test fails there. The reference is good only as long as the unique_ptr keeps
    // the handler.
    CConnectorChannelHandler& Connector(const std::unique_ptr<CChannelListHandler>& h) {
        return dynamic_cast<CConnectorChannelHandler&>(*h);
    }
    // Column 4 holds the data offset, which is why these tests attach a wider grid than the other
    // families use.
    MemoryGrid grid5;
};

// The boards join without a gap: 0 to 15 on the first connector, 16 to 31 on the second.
TEST_F(ConnectorTest, TwoSixteenChannelBoards) {
    Device(7201, {"QBX_TB7200_16", "QBX_TB7200_16"});
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 31));
    handler->ApplyPanels({}, {});
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 31));
    EXPECT_EQ(device->PanelGainList.working, Strings(32, "1"));
    EXPECT_EQ(device->MaxEndChan.working, "31");
    CStringList titles;
    handler->GetColumnHeaders(titles);
    ASSERT_EQ(titles.size(), 5u);
    // The comparison is exact, so the two trailing spaces belong to the title.
    EXPECT_EQ(titles[4], "Data Offset  ");
}

// The first board takes 0 to 63. The second starts at 64, has thermocouples on its first 16
// channels (64 to 79) and ordinary inputs from 80 to 127.
TEST_F(ConnectorTest, AThermocoupleBoardOnTheSecondConnector) {
    Device(7202, {"QBX_TB7200_64", "QBX_TB7200_TC"});
    device->TcList.channels.working = {"70"};
    device->TcList.values.working = {"K"};
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(Connector(handler).IsThermocoupleChannel(64), 1);
    EXPECT_EQ(Connector(handler).IsThermocoupleChannel(79), 1);
    EXPECT_EQ(Connector(handler).IsThermocoupleChannel(80), 0);
    EXPECT_EQ(Connector(handler).IsThermocoupleChannel(0), 0);
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    EXPECT_EQ(device->TcList.channels.working, Range(64, 79));
    // Saving stores a type for all 16 thermocouple channels, so the position is the channel less
    // 64: 70 is at 6.
    EXPECT_EQ(device->TcList.values.working[6], "K");
    EXPECT_EQ(device->PanelGainList.working[63], "1");
    EXPECT_EQ(device->PanelGainList.working[64], "200");
    EXPECT_EQ(device->PanelGainList.working[79], "200");
    EXPECT_EQ(device->PanelGainList.working[80], "1");
    // Thermocouple channels have no input configuration to choose and are left out: 64 + 48 = 112
    // entries remain.
    EXPECT_EQ(device->ChannelInputConfigList.channels.working,
              Join(Range(0, 63), Range(80, 127)));
    EXPECT_EQ(device->MaxEndChan.working, "127");
    EXPECT_EQ(device->InputConfig.working, "n/a");
    EXPECT_EQ(device->DataOffset.working, "n/a");
}

TEST_F(ConnectorTest, The7200CarriesAnEightChannelBoardWithoutStoredPanels) {
    Device(7200);
    // The stored end channel is smaller than the board. ApplyPanels raises it to 7, the board's
    // last channel.
    device->MaxEndChan.working = "3";
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(handler->PanelType(0), "QBX_TB7200_8");
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 7));
    handler->ApplyPanels({}, {});
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 7));
    EXPECT_EQ(device->MaxEndChan.working, "7");
    handler->SaveRows();
    EXPECT_EQ(device->ChannelInputConfigList.channels.working, Range(0, 7));
    // The lists store short codes (SE, BIP), while the grid and the handler work with the full
    // names.
    EXPECT_EQ(device->ChannelInputConfigList.values.working, Strings(8, "SE"));
    EXPECT_EQ(device->ChannelDataOffsetList.values.working, Strings(8, "BIP"));
}

TEST_F(ConnectorTest, MakingAPairDifferentialAndSingleEndedAgain) {
    Device(7201, {"QBX_TB7200_16"});
    // Channels 4 and 5 form a pair. Channel 5 is listed twice, so removing it has to clear both
    // rows.
    SetList({"4", "5", "6", "5"});
    auto handler = vcfg::CreateChannelListHandler(*device);
    handler->Attach(&grid5);
    EXPECT_EQ(grid5(0, 4).text, "BIPOLAR");
    EXPECT_FALSE(grid5(0, 4).readOnly);

    prompts.Reply(Answer::Cancel);
    // Cancel keeps every row, the duplicate included.
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kPairMsg5});
    EXPECT_EQ(grid5.Channels(), (Strings{"4", "5", "6", "5"}));

    prompts.Clear();
    prompts.Reply(Answer::Ok);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kPairMsg5});
    EXPECT_EQ(grid5.Channels(), (Strings{"4", "6"}));
    // A removed row stays in the grid as a "-" placeholder with empty cells, so channel 6 is still
    // in row 2. Channels() skips such rows.
    EXPECT_EQ(grid5(1, 0).text, "-");
    EXPECT_EQ(grid5(1, 2).text, "");
    EXPECT_EQ(grid5(0, 2).text, "DIFFERENTIAL");
    EXPECT_FALSE(grid5(0, 2).readOnly);
    Strings valid = handler->BuildValidChannels();
    EXPECT_EQ(std::count(valid.begin(), valid.end(), "5"), 0);

    handler->SaveRows();
    auto& configs = device->ChannelInputConfigList;
    // Both channels of the pair are stored as DI. The list covers 0 to 15 from the start, so the
    // position is the channel number.
    EXPECT_EQ(configs.values.working[4], "DI");
    EXPECT_EQ(configs.values.working[5], "DI");
    const Strings& offsetChannels = device->ChannelDataOffsetList.channels.working;
    // The partner has no data offset of its own while the pair is differential, which leaves 16 -
    // 1 = 15 entries.
    EXPECT_EQ(std::count(offsetChannels.begin(), offsetChannels.end(), "5"), 0);
    EXPECT_EQ(offsetChannels.size(), 15u);

    // Single-ended again: the partner follows and is offered again.
    prompts.Clear();
    handler->SetInputConfig(0, std::string("SINGLE_ENDED"));
    // Going back adds a channel and removes none, so no question is asked.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Connector(handler).ChannelInputConfig(5), "SINGLE_ENDED");
    valid = handler->BuildValidChannels();
    EXPECT_EQ(std::count(valid.begin(), valid.end(), "5"), 1);
}

TEST_F(ConnectorTest, StoredPerChannelValuesAreTranslatedAndPaired) {
    Device(7203, {"QBX_TB7200_64"});
    // Channel 300 lies beyond the 64 channels of the board, so loading has to cope with an entry
    // that belongs to no channel.
    device->ChannelInputConfigList.channels.working = {"3", "6", "8", "300"};
    device->ChannelInputConfigList.values.working = {"di", "PD", "Odd", "DI"};
    device->ChannelDataOffsetList.channels.working = {"1", "2"};
    device->ChannelDataOffsetList.values.working = {"uni", "WEIRD"};
    auto handler = CreateChannelListHandler(*device);
    auto& c = Connector(handler);
    EXPECT_EQ(c.ChannelInputConfig(2), "DIFFERENTIAL"); // the pair of channel 3
    EXPECT_EQ(c.ChannelInputConfig(3), "DIFFERENTIAL");
    EXPECT_EQ(c.ChannelInputConfig(6), "PSEUDO_DIFFERENTIAL");
    EXPECT_EQ(c.ChannelInputConfig(0), "SINGLE_ENDED");
    // Codes are matched without regard to case: "uni" is read like UNI, and "di" above like DI.
    EXPECT_EQ(c.ChannelDataOffset(1), "UNIPOLAR");
    // Values the capabilities do not offer become the first offered one, which the core
    // library would give the channel, instead of a name it refuses.
    EXPECT_EQ(c.ChannelInputConfig(8), "SINGLE_ENDED");
    EXPECT_EQ(c.ChannelDataOffset(2), "BIPOLAR");
    handler->SaveRows();
    // The fallback is what gets saved: the stored "Odd" is replaced by SE.
    EXPECT_EQ(device->ChannelInputConfigList.values.working[8], "SE");
    EXPECT_EQ(device->ChannelInputConfigList.values.working[6], "PD");
    EXPECT_EQ(device->ChannelDataOffsetList.values.working[2], "BIP");
}

TEST_F(ConnectorTest, TransducerAndDataOffsetCells) {
    Device(7204, {"QBX_TB7200_TC", "QBX_TB7200_8"});
    // Channel 2 is a thermocouple, listed twice; 20 is an ordinary input of the same board; 66 is
    // the third channel of the second board.
    SetList({"2", "20", "2", "66"});
    auto handler = vcfg::CreateChannelListHandler(*device);
    handler->Attach(&grid5);
    // A thermocouple channel is fixed to differential, and with no stored type it shows the first
    // one offered, J.
    EXPECT_EQ(grid5(0, 2).text, "DIFFERENTIAL");
    EXPECT_TRUE(grid5(0, 2).readOnly);
    EXPECT_EQ(grid5(0, 3).text, "J");
    EXPECT_FALSE(grid5(0, 3).readOnly);
    EXPECT_EQ(grid5(1, 3).text, "Voltage");
    EXPECT_TRUE(grid5(1, 3).readOnly);
    EXPECT_EQ(grid5(3, 0).text, "66"); // connector 1 starts at 64
    handler->SetTransducer(0, std::string("T"));
    // The type belongs to the channel, so row 2, which also shows channel 2, follows the change
    // made in row 0.
    EXPECT_EQ(grid5(2, 3).text, "T");
    handler->SetDataOffset(1, std::string("UNIPOLAR"));
    EXPECT_EQ(grid5(1, 4).text, "UNIPOLAR");
    EXPECT_EQ(grid5(0, 4).text, "BIPOLAR");
    handler->SaveRows();
    EXPECT_EQ(device->TcList.values.working[2], "T");
    const auto& offsets = device->ChannelDataOffsetList;
    // The position is looked up by channel, so the check does not depend on which channels the
    // offset list leaves out.
    const auto at = std::find(offsets.channels.working.begin(), offsets.channels.working.end(),
                              "20") - offsets.channels.working.begin();
    EXPECT_EQ(offsets.values.working[std::size_t(at)], "UNI");
    // The channel list keeps its order and its duplicates.
    EXPECT_EQ(device->ChannelList.working, (Strings{"2", "20", "2", "66"}));
}

TEST_F(ConnectorTest, AConnectorOfUnknownTypeEndsThePerChannelLists) {
    Device(7201, {"BOGUS", "QBX_TB7200_8"});
    auto handler = CreateChannelListHandler(*device);
    // The valid channels still come from the known board, counted from 0, although it sits on the
    // second connector.
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 7));
    handler->ApplyPanels({}, {});
    EXPECT_EQ(device->MaxEndChan.working, "7");
    handler->SaveRows();
    // The per-channel lists stop at the first connector of unknown type. Here that is connector 0,
    // so nothing is stored.
    EXPECT_TRUE(device->ChannelInputConfigList.channels.working.empty());
}

TEST_F(ConnectorTest, WithoutAnyKnownTerminalBoardTheDeviceKeepsItsRange) {
    Device(7201);
    device->MaxEndChan.working = "127";
    device->InputConfig.working = "SINGLE_ENDED";
    device->ChannelInputConfigList.channels.working = {"0", "1"};
    device->ChannelInputConfigList.values.working = {"se", "se"};
    SetList({"0", "1", "100"}, {"1", "1", "1"});
    auto handler = CreateChannelListHandler(*device);
    // With no board to count, the valid channels run from 0 to the stored end channel, 127.
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 127));
    // Loading changes nothing.
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    EXPECT_EQ(device->MaxEndChan.working, "127");
    EXPECT_EQ(device->InputConfig.working, "SINGLE_ENDED");
    // Even the lower-case codes stay as they were, because no grid has been attached yet.
    EXPECT_EQ(device->ChannelInputConfigList.values.working, (Strings{"se", "se"}));
    // Edited in the grid, the per-channel lists cover the device's range.
    handler->Attach(&grid5);
    EXPECT_EQ(grid5.Channels(), (Strings{"0", "1", "100"}));
    handler->SaveRows();
    EXPECT_EQ(device->ChannelInputConfigList.channels.working, Range(0, 127));
    EXPECT_EQ(device->InputConfig.working, "n/a");
}

// Capabilities that take one input configuration and one data offset for the whole device
// (no ArbInputConfig, no ArbDataOffset): the device-wide values stay choices the core library
// reads, and without data offsets offered no per-channel offsets are stored.
TEST_F(ConnectorTest, DeviceWideValuesStayChoicesWhereTheCapabilitiesTakeNoneperChannel) {
    caps.ArbInputConfig.reset();
    caps.ArbDataOffset.reset();
    // With no offset labels the device-wide data offset is saved as "NotSupported" and not as
    // "n/a".
    caps.DataOffsetSel.clear();
    Device(7200);
    device->InputConfig.working = "DIFFERENTIAL";
    auto handler = CreateChannelListHandler(*device);
    handler->Attach(&grid5);
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    EXPECT_EQ(device->InputConfig.working, "DIFFERENTIAL");
    EXPECT_EQ(device->DataOffset.working, "NotSupported");
    // The input configurations are still stored per channel, next to the device-wide choice.
    EXPECT_EQ(device->ChannelInputConfigList.channels.working, Range(0, 7));
    EXPECT_TRUE(device->ChannelDataOffsetList.channels.working.empty());
}

TEST_F(ConnectorTest, ANotSupportedInputConfigurationStaysMarked) {
    Device(7201, {"QBX_TB7200_8"});
    device->InputConfig.working = "NotSupported";
    auto handler = CreateChannelListHandler(*device);
    handler->SaveRows();
    EXPECT_EQ(device->InputConfig.working, "NotSupported");
    // The two device-wide values are marked separately: the data offset becomes "n/a" although the
    // input configuration keeps its mark.
    EXPECT_EQ(device->DataOffset.working, "n/a");
}

} // namespace
