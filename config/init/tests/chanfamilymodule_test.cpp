// The module carrier (code 224): channel types per channel, their codes and fixed gains.
#include <gtest/gtest.h>

#include "chanfamilymodule.hpp"
#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// These tests cover a carrier whose modules bring eight channels each and whose channels each have
// a type of their own. The handler reads the types from short codes in the device's type list and
// keeps a thermocouple's kind in a separate list. SaveRows turns the types back into codes, and
// the type also fixes the gain stored with the channel. ApplyPanels writes the same gains without
// a grid.
class ModuleTest : public ChannelRulesTest {
  protected:
    // The cast throws std::bad_cast if the factory chose another family, which fails the test at
    // once.
    CModuleChannelHandler& Module(const std::unique_ptr<CChannelListHandler>& handler) {
        return dynamic_cast<CModuleChannelHandler&>(*handler);
    }
};

// Modules count up to the first NONE, in either case: three modules give 3 * 8 = 24 channels, 0 to
// 23. With NONE in the first slot the channels 0 to 7 are still offered, and slots that are not
// listed count as absent.
TEST_F(ModuleTest, ValidChannelsFollowTheModulesPresent) {
    struct Case {
        Strings modules;
        int last;
    } cases[] = {
        {{"NONE", "A"}, 7},         {{"A", "none"}, 7},           {{"A", "B", "NONE"}, 15},
        {{"A", "B", "C", "NONE"}, 23}, {{"A", "B", "C", "D"}, 31}, {{"A", "B"}, 15},
    };
    for (const Case& c : cases) {
        Device(224, c.modules);
        EXPECT_EQ(CreateChannelListHandler(*device)->BuildValidChannels(), Range(0, c.last));
    }
}

TEST_F(ModuleTest, TypesAreReadFromTheirCodes) {
    Device(224, {"A", "B", "C", "D"});
    device->TcList.channels.working = {"0"};
    device->TcList.values.working = {"K"};
    // Besides the known codes there are an unknown one (ZZ), a channel beyond the 32 possible (40)
    // and one that is no number. None of them may disturb the others.
    device->ChannelTypeList.channels.working = {"0", "1", "2", "3", "4", "5", "40", "x"};
    device->ChannelTypeList.values.working = {"tci", "BGI", "HLi", "CLi", "MVi", "ZZ", "HLi",
                                              "HLi"};
    auto handler = CreateChannelListHandler(*device);
    // A thermocouple is reported by its kind, here K from the thermocouple list, and an unknown
    // code gives an empty type.
    const Strings expected = {"K", "Bridge", "Voltage", "Current Loop", "mVolt", ""};
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(Module(handler).ChannelType(ch), expected[std::size_t(ch)]) << ch;
    EXPECT_EQ(Module(handler).ChannelType(40), "");
    EXPECT_EQ(handler->GetTransducerOptions(0),
              (Strings{"J", "K", "T", "Bridge", "Voltage", "Current Loop", "mVolt"}));
}

TEST_F(ModuleTest, SavingWritesTypesCodesAndFixedGains) {
    Device(224, {"X", "Y", "NONE"});
    // Two modules are present, so channel 9 is the second channel of the second module.
    SetList({"0", "1", "9"});
    auto handler = Attach(grid);
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 15));
    // An untyped channel of a present module starts as Voltage.
    EXPECT_EQ(grid(0, 3).text, "Voltage");
    EXPECT_FALSE(grid(0, 3).readOnly);
    handler->SetTransducer(1, std::string("J"));
    handler->SetTransducer(2, std::string("Bridge"));
    // A channel of an absent module shows Voltage, read-only.
    handler->SetChannel(3, "17");
    handler->SetTransducer(3, std::nullopt);
    EXPECT_EQ(grid(3, 3).text, "Voltage");
    EXPECT_TRUE(grid(3, 3).readOnly);

    handler->SaveRows();
    EXPECT_EQ(device->ChannelTypeList.channels.working, (Strings{"0", "1", "9"}));
    EXPECT_EQ(device->ChannelTypeList.values.working, (Strings{"HLi", "TCi", "BGi"}));
    // Only the channel typed as a thermocouple enters this list.
    EXPECT_EQ(device->TcList.channels.working, Strings{"1"});
    EXPECT_EQ(device->TcList.values.working, Strings{"J"});
    EXPECT_EQ(device->PanelChannelList.working, (Strings{"0", "1", "9"}));
    // The gain follows from the type: 1 for Voltage, 200 for a thermocouple, 250 for Bridge.
    EXPECT_EQ(device->PanelGainList.working, (Strings{"1", "200", "250"}));
    // Channel 17 stays in the channel list, although it has neither a type nor a gain stored.
    EXPECT_EQ(device->ChannelList.working, (Strings{"0", "1", "9", "17"}));
}

TEST_F(ModuleTest, AnAbsentFirstModuleStillSavesTypesUpToChannelFifteen) {
    Device(224, {"NONE", "Y"});
    device->ChannelTypeList.channels.working = {"3", "12", "20"};
    device->ChannelTypeList.values.working = {"MVi", "CLi", "BGi"};
    auto handler = CreateChannelListHandler(*device);
    // The grid is offered fewer channels than saving covers: channel 12 is not valid here, yet it
    // keeps its type below, while 20 is dropped.
    EXPECT_EQ(handler->BuildValidChannels(), Range(0, 7));
    handler->SaveRows();
    EXPECT_EQ(device->ChannelTypeList.channels.working, (Strings{"3", "12"}));
    EXPECT_EQ(device->ChannelTypeList.values.working, (Strings{"MVi", "CLi"}));
    EXPECT_EQ(device->PanelGainList.working, (Strings{"100", "4"}));
}

TEST_F(ModuleTest, AStoredThermocoupleStaysOneWithoutItsType) {
    // The board initialization file keeps the code TCi, not the thermocouple type.
    Device(224, {"A", "B"});
    device->ChannelTypeList.channels.working = {"2"};
    device->ChannelTypeList.values.working = {"TCi"};
    auto handler = CreateChannelListHandler(*device);
    handler->ApplyPanels({}, {});
    handler->SaveRows();
    EXPECT_EQ(device->ChannelTypeList.values.working, Strings{"TCi"});
    // The channel is entered in the thermocouple list although no kind was stored for it.
    EXPECT_EQ(device->TcList.channels.working, Strings{"2"});
    EXPECT_EQ(device->PanelGainList.working, Strings{"200"});
}

TEST_F(ModuleTest, ApplyPanelsGivesEachTypedChannelItsGain) {
    Device(224, {"A", "B"});
    device->MaxEndChan.working = "15";
    device->ChannelTypeList.channels.working = {"0", "1", "2", "3", "4", "5"};
    // Channel 5 has an empty code, so it has no type and gets no gain.
    device->ChannelTypeList.values.working = {"TCi", "bgi", "HLi", "CLi", "MVi", ""};
    // The handler lives only for this statement; its results stay in the device.
    CreateChannelListHandler(*device)->ApplyPanels({}, {});
    EXPECT_EQ(device->PanelChannelList.working, Range(0, 4));
    EXPECT_EQ(device->PanelGainList.working, (Strings{"200", "250", "1", "4", "100"}));
    // The end channel follows the two modules, not the last typed channel, which is 4.
    EXPECT_EQ(device->MaxEndChan.working, "15");
}

} // namespace
