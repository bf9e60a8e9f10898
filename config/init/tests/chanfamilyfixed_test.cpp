// The families without DMA rules: the terminal boards of codes 1 to 8 and the fixed
// 8-channel boards 80, 96, 112 and 128.
#include <gtest/gtest.h>

#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// These tests cover boards on which one input configuration serves the whole device and decides
// how many channels exist. Attach loads the stored list into the grid and drops channels that are
// not valid; the setters then change the handler and the rows that show the same setting, and
// SaveRows writes the result to the device. The grid columns are channel, gain, input
// configuration and transducer. A change that would lose channels asks a question first, so a test
// has to queue its answer before the call.
class TermBoardTest : public ChannelRulesTest {};

// Differential inputs use two lines each, so 16 channels become 8 and 64 become 32. The
// thermocouple board keeps its 16 thermocouples and halves the rest: 16 + 14 = 30 channels
// single-ended, 16 + 7 = 23 differential. Board names and configurations match in either case, and
// without a board only channel 0 is left.
TEST_F(TermBoardTest, ValidChannelsByTerminalBoardAndConfiguration) {
    struct Case {
        const char* panel;
        const char* config;
        // The last valid channel; the list is expected to run from 0 without a gap.
        int last;
    } cases[] = {
        {"TB7500_16", "SINGLE_ENDED", 15}, {"TB7500_16", "DIFFERENTIAL", 7},
        {"TB7500_64", "SINGLE_ENDED", 63}, {"TB7500_64", "differential", 31},
        {"TB7500_TC", "SINGLE_ENDED", 29}, {"TB7500_TC", "DIFFERENTIAL", 22},
        {"tb7500_16", "SINGLE_ENDED", 15}, {"NONE", "SINGLE_ENDED", 0},
    };
    for (const Case& c : cases) {
        Device(3, {c.panel});
        device->InputConfig.working = c.config;
        auto handler = CreateChannelListHandler(*device);
        EXPECT_EQ(handler->BuildValidChannels(), Range(0, c.last)) << c.panel << c.config;
    }
}

TEST_F(TermBoardTest, ThermocoupleRowsAndTheSwitchToDifferential) {
    Device(3, {"TB7500_TC"});
    device->InputConfig.working = "SINGLE_ENDED";
    // Channel 2 has the first stored type, K, and only channel 5 differs, which tells the default
    // apart from a stored value.
    device->TcList.channels.working = {"2", "5"};
    device->TcList.values.working = {"K", "T"};
    SetList(Range(0, 29));
    auto handler = Attach(grid);
    EXPECT_EQ(grid.Channels(), Range(0, 29));
    // Rows 0 to 15 are the thermocouple channels. Their configuration is fixed, whatever the
    // device-wide one is, but their type can be chosen.
    for (int r = 0; r < 16; ++r) {
        EXPECT_EQ(grid(r, 2).text, "DIFFERENTIAL");
        EXPECT_TRUE(grid(r, 2).readOnly);
        // Every channel starts with the first stored type.
        EXPECT_EQ(grid(r, 3).text, r == 5 ? "T" : "K");
        EXPECT_FALSE(grid(r, 3).readOnly);
    }
    EXPECT_EQ(grid(20, 2).text, "SINGLE_ENDED");
    EXPECT_FALSE(grid(20, 2).readOnly);
    EXPECT_EQ(grid(20, 3).text, "Voltage");
    EXPECT_TRUE(grid(20, 3).readOnly);

    // No: nothing changes.
    prompts.Reply(Answer::No);
    // The edit is made in row 20 because the configuration of the first 16 rows is read-only.
    handler->SetInputConfig(20, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kRemoveMsg});
    EXPECT_EQ(grid.Channels(), Range(0, 29));
    EXPECT_EQ(handler->InputConfig(), "SINGLE_ENDED");

    prompts.Clear();
    prompts.Reply(Answer::Yes);
    handler->SetInputConfig(20, std::string("DIFFERENTIAL"));
    EXPECT_EQ(Messages(), Strings{kRemoveMsg});
    // Differential leaves 16 + 7 = 23 channels, so 23 to 29 are removed.
    EXPECT_EQ(grid.Channels(), Range(0, 22));
    // The rows of removed channels stay as "-" placeholders with an empty gain.
    EXPECT_EQ(grid(23, 0).text, "-");
    EXPECT_EQ(grid(23, 1).text, "");
    EXPECT_EQ(grid(16, 2).text, "DIFFERENTIAL");
    // Rows 0 and 16 now show the same text, but only row 16 follows the device's configuration and
    // stays writable.
    EXPECT_FALSE(grid(16, 2).readOnly);
    EXPECT_EQ(grid(0, 2).text, "DIFFERENTIAL");
    EXPECT_TRUE(grid(0, 2).readOnly);

    // Back to single-ended: nothing to lose, no question.
    prompts.Clear();
    handler->SetInputConfig(16, std::string("SINGLE_ENDED"));
    EXPECT_TRUE(Messages().empty());
    // Row 16 was edited and row 22 follows, because the configuration belongs to the device and
    // not to the channel.
    EXPECT_EQ(grid(22, 2).text, "SINGLE_ENDED");
    // The same configuration in another case changes nothing.
    handler->SetInputConfig(16, std::string("single_ended"));
    EXPECT_EQ(handler->InputConfig(), "SINGLE_ENDED");

    handler->SaveRows();
    EXPECT_EQ(device->InputConfig.working, "SINGLE_ENDED");
    // Saving stores a type for each of the 16 thermocouples, although only two were stored before.
    // The position equals the channel number.
    EXPECT_EQ(device->TcList.channels.working, Range(0, 15));
    EXPECT_EQ(device->TcList.values.working[5], "T");
    EXPECT_EQ(device->TcList.values.working[3], "K");
}

TEST_F(TermBoardTest, InDmaModeOneThermocoupleTypeServesEveryChannel) {
    Device(3, {"TB7500_TC"});
    Dma();
    device->TcList.channels.working = {"4", "5"};
    device->TcList.values.working = {"T", "K"};
    SetList(Range(0, 19));
    auto handler = Attach(grid);
    // Channel 5 has K stored, but in DMA mode that entry gives way to the first one.
    EXPECT_EQ(grid(5, 3).text, "T"); // the first stored type, on every channel
    handler->SetTransducer(7, std::string("J"));
    for (int r = 0; r < 16; ++r)
        EXPECT_EQ(grid(r, 3).text, "J") << r;
    // Only the thermocouple rows take the new type; an ordinary input stays Voltage.
    EXPECT_EQ(grid(17, 3).text, "Voltage");
    handler->SaveRows();
    EXPECT_EQ(device->TcList.channels.working, Range(0, 15));
    EXPECT_EQ(device->TcList.values.working, Strings(16, "J"));
}

TEST_F(TermBoardTest, OutsideDmaModeEachThermocoupleKeepsItsType) {
    Device(3, {"TB7500_TC"});
    device->TcList.channels.working = {"4", "5"};
    device->TcList.values.working = {"T", "K"};
    SetList({"4", "5", "4"});
    auto handler = Attach(grid);
    EXPECT_EQ(grid(0, 3).text, "T");
    EXPECT_EQ(grid(1, 3).text, "K");
    // Row 1 is channel 5. Rows 0 and 2 both show channel 4 and keep T.
    handler->SetTransducer(1, std::string("J"));
    EXPECT_EQ(grid(1, 3).text, "J");
    EXPECT_EQ(grid(0, 3).text, "T");
    EXPECT_EQ(handler->TcType(0), "T"); // every channel starts with the first stored type
}

// This board has no thermocouple channels, so saving must leave the stored thermocouple list alone
// and not empty it.
TEST_F(TermBoardTest, OtherTerminalBoardsKeepTheirThermocoupleList) {
    Device(2, {"TB7500_16"});
    device->TcList.channels.working = {"4"};
    device->TcList.values.working = {"T"};
    SetList({"1", "9"});
    auto handler = Attach(grid);
    prompts.Reply(Answer::Yes);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    // Channel 9 lies above the 8 differential channels (0 to 7) and is removed.
    EXPECT_EQ(grid.Channels(), Strings{"1"});
    handler->SaveRows();
    EXPECT_EQ(device->TcList.channels.working, Strings{"4"});
    EXPECT_EQ(device->InputConfig.working, "DIFFERENTIAL");
    EXPECT_EQ(device->ChannelList.working, Strings{"1"});
}

// Any change made while the configuration is not "DIFFERENTIAL" asks first: with the board's
// two configurations that is the change to differential. A third configuration offered is
// guarded the same way, and then nothing is removed.
TEST_F(TermBoardTest, TheQuestionFollowsTheConfigurationThatIsLeft) {
    Labels(caps.InputConfigSel, {"SINGLE_ENDED", "DIFFERENTIAL", "PSEUDO_DIFFERENTIAL"});
    struct Case {
        const char* from;
        const char* to;
        bool asked;
    } cases[] = {
        {"SINGLE_ENDED", "DIFFERENTIAL", true},
        {"SINGLE_ENDED", "PSEUDO_DIFFERENTIAL", true},
        {"PSEUDO_DIFFERENTIAL", "DIFFERENTIAL", true},
        {"DIFFERENTIAL", "SINGLE_ENDED", false},
        {"DIFFERENTIAL", "PSEUDO_DIFFERENTIAL", false},
    };
    for (const Case& c : cases) {
        // Each change runs with both answers on a fresh device, grid and handler, so no run sees
        // the result of another.
        for (Answer answer : {Answer::No, Answer::Yes}) {
            Device(2, {"TB7500_16"});
            device->InputConfig.working = c.from;
            SetList({"1", "9"});
            MemoryGrid g;
            auto handler = Attach(g);
            const Strings before = g.Channels(); // differential drops 9 at load
            // Loading a differential device drops channel 9 and may report it. Clearing here
            // leaves only the messages of the change itself.
            prompts.Clear();
            prompts.Reply(answer);
            handler->SetInputConfig(0, std::string(c.to));
            EXPECT_EQ(Messages(), c.asked ? Strings{kRemoveMsg} : Strings{}) << c.from << c.to;
            // A change that asks nothing goes through whatever answer is queued.
            const bool changed = !c.asked || answer == Answer::Yes;
            EXPECT_EQ(handler->InputConfig(), changed ? c.to : c.from) << c.from << c.to;
            // Only the change to differential takes channels away. PSEUDO_DIFFERENTIAL keeps both
            // 1 and 9.
            const bool removed = changed && std::string(c.to) == "DIFFERENTIAL";
            EXPECT_EQ(g.Channels(), removed ? Strings{"1"} : before);
            EXPECT_EQ(g(0, 2).text, changed ? c.to : c.from);
            // In the two cases without a question the queued answer is still there; left in place,
            // it could answer the next run's question.
            prompts.answers.clear();
        }
    }
}

// Only channel 0 is valid here, in either configuration, so the change removes nothing and asks
// nothing.
TEST_F(TermBoardTest, WithoutAKnownTerminalBoardTheRowsShowTheNewConfiguration) {
    Device(2, {"NONE"});
    SetList({"0"});
    auto handler = Attach(grid);
    handler->SetInputConfig(0, std::string("DIFFERENTIAL"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(grid(0, 2).text, "DIFFERENTIAL");
}

// The channels of these boards are always 0 to 7, whatever terminal board or input configuration
// is stored.
class FixedEightTest : public ChannelRulesTest {};

TEST_F(FixedEightTest, CellsByFamily) {
    struct Case {
        int code;
        const char* config;
        const char* transducer; // null: the channel's thermocouple type, writable
    } cases[] = {
        {80, "DIFFERENTIAL", nullptr},
        {96, "DIFFERENTIAL", "Bridge"},
        {112, "DIFFERENTIAL", "RTD"},
        {128, "PSEUDO_DIFFERENTIAL", "Voltage"},
    };
    for (const Case& c : cases) {
        Device(c.code);
        // Channel 8 is the first one past the end: it is dropped while loading, with a single
        // message.
        SetList({"0", "7", "8"});
        MemoryGrid g;
        prompts.Clear();
        auto handler = Attach(g);
        EXPECT_EQ(handler->BuildValidChannels(), Range(0, 7)) << c.code;
        EXPECT_EQ(g.Channels(), (Strings{"0", "7"})) << c.code;
        EXPECT_EQ(Messages(), Strings{kInvalidMsg}) << c.code;
        EXPECT_EQ(g(1, 2).text, c.config) << c.code;
        EXPECT_TRUE(g(1, 2).readOnly) << c.code;
        // An untyped thermocouple shows the first type offered, the one the core library
        // gives it.
        EXPECT_EQ(g(1, 3).text, c.transducer ? c.transducer : "J") << c.code;
        // The transducer can be chosen only on the thermocouple board; the other three families
        // fix it.
        EXPECT_EQ(g(1, 3).readOnly, c.transducer != nullptr) << c.code;
    }
}

TEST_F(FixedEightTest, ThermocoupleBoardStoresEveryChannelsType) {
    Device(80);
    device->TcList.channels.working = {"6"};
    device->TcList.values.working = {"T"};
    // Channel 3 has no stored type and is listed twice; channel 6 is stored as T.
    SetList({"3", "6", "3"});
    auto handler = Attach(grid);
    EXPECT_EQ(grid(1, 3).text, "T");
    handler->SetTransducer(0, std::string("K"));
    EXPECT_EQ(grid(0, 3).text, "K");
    // Row 2 shows channel 3 as well and follows the change made in row 0.
    EXPECT_EQ(grid(2, 3).text, "K");
    EXPECT_EQ(grid(1, 3).text, "T");
    handler->SaveRows();
    EXPECT_EQ(device->TcList.channels.working, Range(0, 7));
    // Untyped channels are saved with the first type offered, J. The stored T does not spread to
    // them, unlike on the TB7500_TC board, where the first stored type fills the others.
    EXPECT_EQ(device->TcList.values.working, (Strings{"J", "J", "J", "K", "J", "J", "T", "J"}));
}

} // namespace
