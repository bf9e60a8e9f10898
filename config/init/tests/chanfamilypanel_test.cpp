// The families with DMA rules (codes 16, 17, 32, 33, 48, 64, 144, 176, 160, 192, 208) and the
// Channel Range dialog's behaviour.
#include <gtest/gtest.h>

#include "chanfamilypanel.hpp"
#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// These tests cover boards that can run in DMA mode, where the channel list must be one
// consecutive run with a single gain. Attach checks the stored list against that rule and clears
// it with a message when it does not fit. In DMA mode the channel cells are read-only, so the list
// is changed through the Channel Range dialog: the grid's callback or EditRange opens it, and its
// answer replaces the rows. An expansion panel adds channels 16 to 31 with a configuration and
// transducer of their own. The last tests drive the dialog's form directly.
constexpr const char* kDmaMsg = "Current Channel List is not valid in DMA mode\nClearing Channel List";

class DmaFamilyTest : public ChannelRulesTest {};

TEST_F(DmaFamilyTest, AStoredListThatIsNoRunFromZeroIsClearedInDmaMode) {
    // The four lists fail for different reasons: a gap, no channels, a start other than 0, and two
    // different gains.
    struct Case {
        Strings channels;
        Strings gains;
    } cases[] = {
        {{"0", "1", "3"}, {}},
        {{}, {}},
        {{"1", "2"}, {"1", "1"}},
        {{"0", "1"}, {"2", "5"}},
    };
    for (const Case& c : cases) {
        Device(16, {"NONE"});
        Dma();
        SetList(c.channels, c.gains);
        MemoryGrid g;
        prompts.Clear();
        auto handler = Attach(g);
        EXPECT_EQ(Messages(), Strings{kDmaMsg});
        // Stops the test here if there is no single row, because the checks below read row 0.
        ASSERT_EQ(g.GetRowCount(), 1); // no placeholders in DMA mode
        EXPECT_EQ(g(0, 0).text, "0");
        EXPECT_TRUE(g(0, 0).readOnly);
        EXPECT_EQ(g(0, 1).text, "1");
        handler->SaveRows();
        // The list is not left empty: channel 0 with gain 1 takes its place and is saved.
        EXPECT_EQ(device->ChannelList.working, Strings{"0"});
    }
}

TEST_F(DmaFamilyTest, AnAcceptableDmaListIsShownAsItIs) {
    Device(16, {"NONE"});
    Dma();
    // Ten consecutive channels with one gain satisfy the DMA rule, so the list is not cleared as a
    // whole.
    SetList(Range(0, 9), Strings(10, "5"));
    device->InputConfig.working = "DIFFERENTIAL";
    auto handler = Attach(grid);
    // Differential without a panel: 0 to 7; the rest is dropped with one message.
    EXPECT_EQ(Messages(), Strings{kInvalidMsg});
    EXPECT_EQ(grid.Channels(), Range(0, 7));
    EXPECT_EQ(grid.GetRowCount(), 8);
    EXPECT_TRUE(grid(3, 0).readOnly);
    EXPECT_EQ(grid(7, 1).text, "5");
    EXPECT_EQ(grid.callback, &CPanelChannelHandler::CanEditCell);
    // One gain serves the whole list.
    handler->SetGain(2, std::string("10"));
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(grid(r, 1).text, "10");
}

TEST_F(DmaFamilyTest, PanelChannelsShowThePanelsConfigurationAndTransducer) {
    struct Case {
        const char* panel;
        const char* config;
        const char* transducer;
    } cases[] = {
        {"K6031TCEX", "DIFFERENTIAL", "Jumper Selected"},
        {"k6031hlex", "Jumper Selected", "Voltage"},
        {"K6031CLEX", "DIFFERENTIAL", "Current Loop"},
    };
    for (const Case& c : cases) {
        Device(16, {c.panel});
        // Channel 3 is on the board itself; 16 and 31 are the first and last channels of the
        // panel.
        SetList({"3", "16", "31"});
        MemoryGrid g;
        auto handler = Attach(g);
        EXPECT_EQ(handler->BuildValidChannels(), Range(0, 31));
        for (int r : {1, 2}) {
            EXPECT_EQ(g(r, 2).text, c.config) << c.panel;
            EXPECT_TRUE(g(r, 2).readOnly) << c.panel;
            EXPECT_EQ(g(r, 3).text, c.transducer) << c.panel;
            EXPECT_TRUE(g(r, 3).readOnly) << c.panel;
        }
        // A panel does not affect the board's own channels: their configuration stays a choice.
        EXPECT_EQ(g(0, 2).text, "SINGLE_ENDED");
        EXPECT_FALSE(g(0, 2).readOnly);
        EXPECT_EQ(g(0, 3).text, "Voltage");
    }
}

TEST_F(DmaFamilyTest, DifferentialWithAPanelSkipsChannelsEightToFifteen) {
    Device(16, {"K6031HLEX"});
    SetList({"0", "9", "15", "20"});
    auto handler = Attach(grid);
    prompts.Reply(Answer::Yes);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kRemoveMsg});
    // Channels 9 and 15 are lost because the board has only 8 differential inputs. Channel 20 is
    // on the panel and stays.
    EXPECT_EQ(grid.Channels(), (Strings{"0", "20"}));
    // The list has a gap: 8 channels of the board and 16 of the panel, 24 in all.
    EXPECT_EQ(handler->BuildValidChannels(), Join(Range(0, 7), Range(16, 31)));
    EXPECT_EQ(grid(3, 2).text, "Jumper Selected");
    // In DMA mode the same board offers a consecutive run.
    Dma();
    // The mode is read at each call, so the handler built before the change gives the new answer.
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 31));
}

TEST_F(DmaFamilyTest, InDmaModeTheSwitchKeepsTheRowsAPanelFollowsAndCopiesGains) {
    Device(16, {"K6031HLEX"});
    Dma();
    SetList(Range(0, 11), Strings(12, "2"));
    auto handler = Attach(grid);
    // Written straight into the cell, past SetGain, which would change every row. Row 1 now
    // differs from the rest, so a copied gain can be recognised.
    grid.SetCellText(1, 1, "5");
    prompts.Reply(Answer::Yes);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    // The panel's channels follow in the run, so 8 to 11 cannot go without leaving a gap.
    EXPECT_EQ(grid.Channels(), Range(0, 11));
    // Row 9 ends with the gain of row 1, eight channels below it.
    EXPECT_EQ(grid(9, 1).text, "5");
    EXPECT_EQ(grid(9, 2).text, "DIFFERENTIAL");
}

// Without a panel the board has only its 8 differential inputs: the channels above them go,
// as the question said, and the list stays a run from 0 within the device's range.
TEST_F(DmaFamilyTest, InDmaModeTheSwitchRemovesTheChannelsTheBoardNoLongerHas) {
    for (int code : {16, 48, 144}) {
        Device(code, {"NONE"});
        Dma();
        SetList(Range(0, 11), Strings(12, "2"));
        MemoryGrid g;
        auto handler = Attach(g);
        prompts.Reply(Answer::Yes);
        handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
        EXPECT_EQ(g.Channels(), Range(0, 7)) << code;
        handler->SaveRows();
        EXPECT_EQ(device->ChannelList.working, Range(0, 7)) << code;
        // The end channel comes down with the list, to 7.
        EXPECT_EQ(device->MaxEndChan.working, "7") << code;
    }
}

TEST_F(DmaFamilyTest, RightClickInDmaModeEditsTheRange) {
    Device(16, {"NONE"});
    SetList({"0"});
    auto handler = Attach(grid);
    RangeAnswer(0, 4);
    EXPECT_EQ(grid.callback(1, 1), 1); // not DMA: the menu opens
    EXPECT_EQ(rangeRuns, 0);

    Dma();
    SetList(Range(0, 7), Strings(8, "5"));
    MemoryGrid g;
    handler = Attach(g);
    // In DMA mode the callback returns 0, so no menu opens, and it runs the dialog itself. The
    // answer set above serves this run.
    EXPECT_EQ(g.callback(1, 1), 0);
    EXPECT_EQ(rangeRuns, 1);
    // A start of -1 tells the dialog that the range has to begin at 0.
    EXPECT_EQ(rangeSeen.start, -1);
    EXPECT_EQ(rangeSeen.end, 15);
    EXPECT_EQ(rangeSeen.mode, 0);
    EXPECT_EQ(g.Channels(), Range(0, 4));

    RangeAnswer(0, 9);
    handler->EditRange();
    EXPECT_EQ(g.Channels(), Range(0, 9));
    EXPECT_TRUE(g(9, 0).readOnly);
    EXPECT_EQ(g(9, 1).text, "5"); // new rows join with the list's gain
    EXPECT_EQ(g(0, 1).text, "5");

    // The last argument stands for a dialog that was cancelled: the rows stay as they are.
    RangeAnswer(0, 2, false);
    handler->EditRange();
    EXPECT_EQ(g.Channels(), Range(0, 9));

    RangeAnswer(0, 400); // a range beyond the valid channels stops at the last one
    handler->EditRange();
    EXPECT_EQ(g.Channels(), Range(0, 15));
}

// Here the dialog runs in mode 1, which allows one exception to the run from 0: a single channel
// of any number.
TEST_F(DmaFamilyTest, SwitchableBoardsChooseTheWholeRangeOrOneChannel) {
    Device(144);
    Dma();
    SetList(Range(0, 3));
    auto handler = Attach(grid);
    RangeAnswer(5, 5);
    EXPECT_EQ(grid.callback(0, 0), 0);
    EXPECT_EQ(rangeSeen.start, 0);
    EXPECT_EQ(rangeSeen.end, 15);
    EXPECT_EQ(rangeSeen.mode, 1);
    // The four rows are replaced by the one chosen, although it does not start at 0.
    EXPECT_EQ(grid.Channels(), Strings{"5"});
    EXPECT_EQ(grid.GetRowCount(), 1);
    EXPECT_EQ(grid(0, 3).text, "Voltage");
    handler->SaveRows();
    EXPECT_EQ(device->ChannelList.working, Strings{"5"});
    // Differential: 8 channels.
    device->InputConfig.working = "DIFFERENTIAL";
    // A new handler takes the configuration from the device, so changing the working value is
    // enough.
    EXPECT_EQ(CreateChannelListHandler(*device)->BuildValidChannels(), Range(0, 7));
}

TEST_F(DmaFamilyTest, DifferentialBoard) {
    Device(160);
    SetList({"0", "7", "8"});
    auto handler = Attach(grid);
    // The board is fixed to 8 differential inputs, so channel 8 is dropped while loading.
    EXPECT_EQ(grid.Channels(), (Strings{"0", "7"}));
    EXPECT_EQ(grid(0, 2).text, "DIFFERENTIAL");
    EXPECT_TRUE(grid(0, 2).readOnly);
    EXPECT_EQ(dynamic_cast<CPanelChannelHandler&>(*handler).IsDifferential(), 1);
}

TEST_F(DmaFamilyTest, SingleEndedBoardsChooseStartAndEnd) {
    Device(192);
    Dma();
    SetList(Range(0, 7));
    auto handler = Attach(grid);
    EXPECT_EQ(grid(0, 2).text, "SINGLE_ENDED");
    EXPECT_TRUE(grid(0, 2).readOnly);
    EXPECT_EQ(dynamic_cast<CPanelChannelHandler&>(*handler).IsDifferential(), 0);
    RangeAnswer(2, 5);
    handler->EditRange();
    EXPECT_EQ(rangeSeen.start, 0);
    EXPECT_EQ(rangeSeen.mode, 0);
    // These boards accept a run that starts above 0, so the dialog is given start 0 and not -1.
    EXPECT_EQ(grid.Channels(), Range(2, 5));
    RangeAnswer(6, 3);
    handler->EditRange();
    // An end below the start gives an empty range, and the grid is left without rows.
    EXPECT_EQ(grid.GetRowCount(), 0);
}

TEST_F(DmaFamilyTest, BoardsWithoutAPanelIgnoreTheStoredPanel) {
    Device(48, {"K6031HLEX"});
    // Code 48 takes no panel, so the stored one adds nothing. With code 16 the same panel brings
    // the channels to 32.
    EXPECT_EQ(CreateChannelListHandler(*device)->BuildValidChannels(), Range(0, 15));
    Device(16, {"K6031HLEX"});
    EXPECT_EQ(CreateChannelListHandler(*device)->BuildValidChannels(), Range(0, 31));
}

class ChannelRangeFormTest : public ::testing::Test {
  protected:
    CChannelRange range;
    MemoryCombo start, end;
    // Declared last because it is built from the three members above, which must exist first. A
    // test sets the range before InitDialog, and OnOK writes the result back into it.
    CChannelRangeForm form{range, start, end};
};

TEST_F(ChannelRangeFormTest, ModeOneWithSingleChannel) {
    range = {0, 15, 1};
    // The result tells whether the single-channel choice is on at the start: true in mode 1, false
    // in mode 0.
    EXPECT_TRUE(form.InitDialog());
    EXPECT_EQ(start.items, Range(0, 15));
    EXPECT_EQ(end.items, (Strings{"15", "n/a"}));
    EXPECT_FALSE(end.IsEnabled());
    form.OnSingleChannel(false);
    EXPECT_FALSE(start.IsEnabled());
    EXPECT_EQ(end.GetText(), "15");
    form.OnSingleChannel(true);
    EXPECT_TRUE(start.IsEnabled());
    EXPECT_EQ(end.GetText(), "n/a");
    start.Choose("5");
    form.OnOK(true);
    // A single channel is returned as a range whose start and end are equal.
    EXPECT_EQ(range.start, 5);
    EXPECT_EQ(range.end, 5);
}

TEST_F(ChannelRangeFormTest, ModeOneUncheckedKeepsTheWholeRange) {
    range = {0, 15, 1};
    form.InitDialog();
    form.OnSingleChannel(true);
    start.Choose("5");
    // Turning the choice off discards the 5 picked before, so the whole range from 0 to 15 comes
    // back.
    form.OnSingleChannel(false);
    form.OnOK(false);
    EXPECT_EQ(range.start, 0);
    EXPECT_EQ(range.end, 15);
}

TEST_F(ChannelRangeFormTest, ModeZeroFromZero) {
    range = {-1, 31, 0};
    EXPECT_FALSE(form.InitDialog());
    EXPECT_EQ(start.items, Strings{"0"});
    EXPECT_FALSE(start.IsEnabled());
    EXPECT_EQ(end.items, Range(0, 31));
    EXPECT_EQ(end.GetText(), "31");
    end.Choose("7");
    form.OnOK(false);
    // The -1 passed in is only a request; the form returns a real start of 0.
    EXPECT_EQ(range.start, 0);
    EXPECT_EQ(range.end, 7);
}

TEST_F(ChannelRangeFormTest, ModeZeroWithAStart) {
    range = {0, 7, 0};
    form.InitDialog();
    // With a start of 0 in place of -1 both ends can be chosen from the same channels.
    EXPECT_TRUE(start.IsEnabled());
    EXPECT_EQ(start.items, Range(0, 7));
    EXPECT_EQ(start.GetText(), "0");
    start.Choose("3");
    end.Choose("6");
    form.OnOK(false);
    EXPECT_EQ(range.start, 3);
    EXPECT_EQ(range.end, 6);
}

} // namespace
