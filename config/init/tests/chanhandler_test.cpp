// What every channel-list family inherits: loading the grid from the device's lists, saving
// it back, the gain cell, the removal question, the factory and the current handler.
#include <gtest/gtest.h>

#include <typeinfo>

#include "chanfamilychain.hpp"
#include "chanfamilyconnector.hpp"
#include "chanfamilyfixed.hpp"
#include "chanfamilymodule.hpp"
#include "chanfamilypanel.hpp"
#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// Shared setup for the rules that hold whichever family the factory picks. Unless a test sets the
// labels itself, the capabilities from the base fixture apply.
class HandlerBaseTest : public ChannelRulesTest {
  protected:
    // Code 1 with a TB7500_16 terminal board: channels 0 to 15 single-ended.
    void Sixteen() { Device(1, {"TB7500_16"}); }
};

// Channels 99 and 16 lie outside 0 to 15, so both go, yet the user sees a single message for the
// whole load. The remaining gains stay with their channels: 0 keeps "2" and 1 keeps "5". The rows
// after them, up to the 256th, hold an editable "-" where a channel can be entered.
TEST_F(HandlerBaseTest, InvalidChannelsAreDroppedWithOneMessageAndPlaceholdersFollow) {
    Sixteen();
    SetList({"0", "1", "99", "16"}, {"2", "5", "1", "1"});
    auto handler = Attach(grid);
    EXPECT_EQ(grid.Channels(), (Strings{"0", "1"}));
    EXPECT_EQ(Messages(), Strings{kInvalidMsg});
    ASSERT_EQ(grid.GetRowCount(), 256);
    for (int r = 2; r < 256; ++r) {
        EXPECT_EQ(grid(r, 0).text, "-");
        EXPECT_FALSE(grid(r, 0).readOnly);
    }
    EXPECT_EQ(grid(0, 1).text, "2");
    EXPECT_EQ(grid(1, 1).text, "5");
    EXPECT_FALSE(grid(0, 0).readOnly);
    // Only a save with the grid makes the drop permanent.
    EXPECT_EQ(device->ChannelList.working.size(), 4u);
    // Attaching only reads the device, which is why the working list still had four entries above.
    // SaveRows writes back the two channel rows and skips the 254 placeholders.
    handler->SaveRows();
    EXPECT_EQ(device->ChannelList.working, (Strings{"0", "1"}));
    EXPECT_EQ(device->GainList.working, (Strings{"2", "5"}));
    EXPECT_EQ(device->m_nChannelCount, 2);
}

// A gain list shorter than the channel list is completed without a message: "10" belongs to
// channel 3, while 4 and 5 show "1". The save then stores three gains, so both lists end up the
// same length.
TEST_F(HandlerBaseTest, ChannelsBeyondTheGainListGainOne) {
    Sixteen();
    SetList({"3", "4", "5"}, {"10"});
    auto handler = Attach(grid);
    EXPECT_EQ(grid(0, 1).text, "10");
    EXPECT_EQ(grid(1, 1).text, "1");
    EXPECT_EQ(grid(2, 1).text, "1");
    EXPECT_TRUE(Messages().empty());
    handler->SaveRows();
    EXPECT_EQ(device->ChannelList.working, (Strings{"3", "4", "5"}));
    EXPECT_EQ(device->GainList.working, (Strings{"10", "1", "1"}));
}

// Without a gain choice in the capabilities the channels are stored bare, as they were read.
// With one, every entry must carry its gain (the file's readers refuse an entry without), so
// the gains are stored even when the list came without any, e.g. after it had been emptied.
TEST_F(HandlerBaseTest, GainsAreStoredWhereTheCapabilitiesOfferThem) {
    struct Case {
        bool gainChoice;
        Strings channels, gains;
        Strings savedGains;
    };
    const Case cases[] = {
        {false, {"3", "7"}, {}, {}},
        {true, {"3", "7"}, {}, {"1", "1"}},
        {true, {}, {}, {"10"}},
        {false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        if (c.gainChoice)
            Labels(caps.GainSel, {"1", "2", "5", "10"});
        else
            caps.GainSel.clear();
        // The capabilities are changed before the device and its handler are made, so the handler
        // meets the gain choice of this case from the start.
        Sixteen();
        SetList(c.channels, c.gains);
        // The grid is declared before the handler and therefore destroyed after it, so the handler
        // never outlives the grid it is attached to.
        MemoryGrid g;
        auto handler = Attach(g);
        // With an empty list row 0 is a placeholder, and typing channel 3 there turns it into a
        // real row. Passing nullopt asks for the default gain instead of a given one.
        if (c.channels.empty()) {
            handler->SetChannel(0, "3");
            handler->SetGain(0, c.gainChoice ? CCellText("10") : std::nullopt);
        }
        handler->SaveRows();
        const Strings channels = c.channels.empty() ? Strings{"3"} : c.channels;
        EXPECT_EQ(device->ChannelList.working, channels);
        // The decision depends on the capabilities, not on what the grid shows. Channels 3 and 7
        // without gains are saved with {"1", "1"} when gains are offered and with an empty gain
        // list when they are not.
        EXPECT_EQ(device->GainList.working, c.savedGains) << c.gainChoice;
    }
}

// One option leaves nothing to choose, so the cell shows it read-only. No option shows "1", also
// read-only. With two options the first is shown and the cell stays editable.
TEST_F(HandlerBaseTest, TheGainCellFollowsTheNumberOfGainOptions) {
    struct Case {
        std::initializer_list<const char*> labels;
        const char* shown;
        bool readOnly;
    } cases[] = {{{"5"}, "5", true}, {{}, "1", true}, {{"2", "4"}, "2", false}};
    for (const Case& c : cases) {
        Labels(caps.GainSel, c.labels);
        Sixteen();
        SetList({"0"});
        MemoryGrid g;
        auto handler = Attach(g);
        handler->SetGain(0, std::nullopt);
        EXPECT_EQ(g(0, 1).text, c.shown);
        EXPECT_EQ(g(0, 1).readOnly, c.readOnly);
        // A given text is shown as it is, without a check against the options: "7" is in none of
        // the three label lists.
        handler->SetGain(0, std::string("7"));
        EXPECT_EQ(g(0, 1).text, "7");
    }
}

TEST_F(HandlerBaseTest, OptionListsComeFromTheCapabilities) {
    Sixteen();
    // No grid is attached here, so the option lists and titles must be available from the device's
    // capabilities alone.
    auto handler = CreateChannelListHandler(*device);
    EXPECT_EQ(handler->GetGainOptions(0), (Strings{"1", "2", "5", "10"}));
    EXPECT_EQ(handler->GetInputConfigOptions(0), (Strings{"SINGLE_ENDED", "DIFFERENTIAL"}));
    EXPECT_EQ(handler->GetTransducerOptions(0), (Strings{"J", "K", "T"}));
    EXPECT_EQ(handler->GetDataOffsetOptions(0), (Strings{"BIPOLAR", "UNIPOLAR"}));
    CStringList titles;
    handler->GetColumnHeaders(titles);
    // The titles are compared exactly, including the blanks around "Gain".
    EXPECT_EQ(titles, (Strings{"Channel", "  Gain  ", "Input Configuration", "Transducer Type"}));
}

TEST_F(HandlerBaseTest, ConfirmRemoveRangeAsksOnlyWhenARowIsInTheRange) {
    Sixteen();
    SetList({"2", "9"});
    auto handler = Attach(grid);
    // The rows hold channels 2 and 9, so 10 to 15 touches nothing and the answer is 1 without a
    // question.
    EXPECT_EQ(handler->ConfirmRemoveRange(10, 15), 1);
    EXPECT_TRUE(Messages().empty());
    // The replies are used up in order: Yes answers the range 8 to 15 and gives 1, No answers 9 to
    // 9 and gives 0. The second range also shows that both ends are inclusive.
    prompts.Reply(Answer::Yes).Reply(Answer::No);
    EXPECT_EQ(handler->ConfirmRemoveRange(8, 15), 1);
    EXPECT_EQ(handler->ConfirmRemoveRange(9, 9), 0);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, kRemoveMsg);
    EXPECT_EQ(prompts.shown[0].buttons, Buttons::YesNo);
}

TEST_F(HandlerBaseTest, ValidRangesAndPanelChannels) {
    Sixteen();
    auto handler = CreateChannelListHandler(*device);
        // The arguments are count, first channel and gain: three channels from 16 give 16, 17 and
        // 18, each with gain "5". The gain count has to follow the lists.
        handler->AddPanelChannels(3, 16, "5");
    EXPECT_EQ(device->PanelChannelList.working, (Strings{"16", "17", "18"}));
    EXPECT_EQ(device->PanelGainList.working, (Strings{"5", "5", "5"}));
    EXPECT_EQ(device->m_nPanelGainCount, 3);
    EXPECT_EQ(handler->ConfirmRemoveRange(0, 255), 1); // no grid, no rows
}

TEST_F(HandlerBaseTest, ConstructionCopiesThePanelsAndThermocoupleTypes) {
    Sixteen();
    device->ExpansionPanel.working = {"TB7500_TC", "K6031HLEX"};
    // Only "3" and "255" are taken over. "256" and "-1" lie outside 0 to 255 and "x" is not a
    // number; these entries are skipped without disturbing the pairing of the others with their
    // types.
    device->TcList.channels.working = {"3", "256", "x", "255", "-1"};
    device->TcList.values.working = {"K", "T", "T", "J", "T"};
    device->DataTransferMethod.working = "SOFTWARE";
    CPanelChannelHandler handler(*device);
    EXPECT_EQ(handler.PanelType(0), "TB7500_TC");
    EXPECT_EQ(handler.PanelType(1), "K6031HLEX");
    // Slots 2 to 7 have no stored panel, and slot 7 reads "NONE". Slot 8 is past the last one and
    // gives an empty text, so a caller can tell an unused slot from a wrong index.
    EXPECT_EQ(handler.PanelType(7), "NONE");
    EXPECT_EQ(handler.PanelType(8), "");
    EXPECT_EQ(handler.TcType(3), "K");
    EXPECT_EQ(handler.TcType(255), "J");
    EXPECT_EQ(handler.TcType(0), "J"); // untyped: the first type offered
    EXPECT_EQ(handler.TcType(256), "");
}

// Without a grid there are no rows to save. Treating that as an empty grid would wipe the stored
// lists.
TEST_F(HandlerBaseTest, SaveRowsWithoutAGridLeavesTheListsAlone) {
    Sixteen();
    SetList({"1", "2"}, {"5", "5"});
    device->InputConfig.working = "SINGLE_ENDED";
    auto handler = CreateChannelListHandler(*device);
    handler->SaveRows();
    EXPECT_EQ(device->ChannelList.working, (Strings{"1", "2"}));
    EXPECT_EQ(device->GainList.working, (Strings{"5", "5"}));
}

TEST_F(HandlerBaseTest, TheCurrentHandlerIsTheNewestThatStillExists) {
    Sixteen();
    auto first = CreateChannelListHandler(*device);
    EXPECT_EQ(CChannelListHandler::Current(), first.get());
    auto second = CreateChannelListHandler(*device);
    EXPECT_EQ(CChannelListHandler::Current(), second.get());
    // Destroying the current handler leaves no current one. Current() does not fall back to the
    // first handler, although that one is still alive.
    second.reset();
    EXPECT_EQ(CChannelListHandler::Current(), nullptr);
    // The grid's callback then lets the menu open instead of reaching a dead handler.
    EXPECT_EQ(CPanelChannelHandler::CanEditCell(0, 0), 1);
}

TEST_F(HandlerBaseTest, TheFactoryChoosesTheFamilyByProductCode) {
    struct Case {
        int code;
        const std::type_info& type;
    } cases[] = {
        {1, typeid(CTermBoardChannelHandler)},      {8, typeid(CTermBoardChannelHandler)},
        {16, typeid(CPanelChannelHandler)},         {17, typeid(CPanelChannelHandler)},
        {32, typeid(CPanelChannelHandler)},         {33, typeid(CPanelChannelHandler)},
        {48, typeid(CNoPanelChannelHandler)},       {64, typeid(CNoPanelChannelHandler)},
        {80, typeid(CThermocoupleChannelHandler)},  {96, typeid(CBridgeChannelHandler)},
        {112, typeid(CRtdChannelHandler)},          {128, typeid(CPseudoDiffChannelHandler)},
        {144, typeid(CSwitchableChannelHandler)},   {176, typeid(CSwitchableChannelHandler)},
        {160, typeid(CDiffChannelHandler)},         {192, typeid(CSingleEndedChannelHandler)},
        {208, typeid(CSingleEndedChannelHandler)},  {224, typeid(CModuleChannelHandler)},
        {512, typeid(CPanelChainChannelHandler)},   {528, typeid(CPanelChainChannelHandler)},
        {7200, typeid(CConnector8ChannelHandler)},  {7201, typeid(CConnectorChannelHandler)},
        {7204, typeid(CConnectorChannelHandler)},
    };
    for (const Case& c : cases) {
        Device(c.code);
        auto handler = CreateChannelListHandler(*device);
        ASSERT_TRUE(handler) << c.code;
        // Applied to a reference to a polymorphic class, typeid gives the type of the object
        // itself. The comparison is exact, so a class derived from the expected one would fail.
        const CChannelListHandler& made = *handler;
        EXPECT_EQ(typeid(made), c.type) << c.code;
    }
    // Codes between and beyond the known ones, such as 9 after 8 or 7205 after 7204, have no
    // family. The factory then returns a null pointer, which callers must check before use.
    for (int code : {0, 9, 15, 18, 100, 240, 513, 7199, 7205, -1}) {
        Device(code);
        EXPECT_FALSE(CreateChannelListHandler(*device)) << code;
    }
}

TEST_F(HandlerBaseTest, AListLongerThanTheGridIsCutAtItsRows) {
    Device(512, {"K6031HLEX", "K6031HLEX", "K6031HLEX", "K6031HLEX", "K6031HLEX", "K6031HLEX",
                 "K6031HLEX", "K6031HLEX"});
    Strings channels = Range(0, 255);
    // This makes 259 entries for 256 rows. The first 256 are kept in order and the last three fall
    // off the end.
    channels.insert(channels.end(), {"0", "1", "2"});
    SetList(channels);
    auto handler = Attach(grid);
    EXPECT_EQ(grid.GetRowCount(), 256);
    EXPECT_EQ(grid.Channels(), Range(0, 255));
}

} // namespace
