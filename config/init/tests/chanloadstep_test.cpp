// The channel-list rules as a step of loading a board: a board of each family loads through
// the logical-device set, and its panel lists, MaxEndChan and per-channel lists agree with the
// panels stored in the board initialization file, also after a save and a second load.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "chantestutil.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"

namespace {

using namespace vcfg;
using vctest::Join;
using vctest::Range;
using vctest::Strings;

// One board: what its capabilities offer, what its section of the initialization file stores, and
// what the device must hold after loading. The expected fields are checked twice, after the first
// load and after the save and reload.
struct LoadCase {
    const char* name;
    const char* productId;
    const char* panelsOffered; // ExpPanelSel labels, comma separated
    int panelSlots;
    std::string section;       // keys of the device's section
    Strings panelChannels;     // expected working panel lists
    Strings panelGains;
    const char* maxEndChan;    // expected committed MaxEndChan
    Strings configChannels;    // expected committed ChannelInputConfigList
    Strings configValues;
    Strings tcChannels;        // expected committed TcList channels
};

// Builds the capabilities text for a case by swapping the stock panel block for the case's own.
// "MOD_A,MOD_B" with two slots becomes "ExpPanelSel0=MOD_A, 0, software", "ExpPanelSel1=MOD_B, 1,
// software" and "MaxNumExpPanels=2", each on its own line.
std::string CapsFor(const LoadCase& c) {
    vcinit::RigOptions rig;
    rig.productId = c.productId;
    std::string text = vcinit::RichCapsText(rig);
    std::string panels;
    std::string labels = c.panelsOffered;
    for (int n = 0; !labels.empty(); ++n) {
        const auto comma = labels.find(',');
        // For the last label comma is npos, so substr takes the whole rest and the line below
        // empties labels, which ends the loop.
        panels += "ExpPanelSel" + std::to_string(n) + "=" + labels.substr(0, comma) + ", " +
                  std::to_string(n) + ", software\n";
        labels = comma == std::string::npos ? "" : labels.substr(comma + 1);
    }
    // A case without panels gets no slot count either, so the stock block is removed without a
    // replacement.
    if (!panels.empty()) panels += "MaxNumExpPanels=" + std::to_string(c.panelSlots) + "\n";
    const std::string stock =
        "ExpPanelSel0=TB8, 8, software\nExpPanelSel1=TB16, 16, software\nMaxNumExpPanels=2\n";
    const auto at = text.find(stock);
    // The stock block must match the generated text character for character. If it is not found,
    // replace throws std::out_of_range, since npos is past the end of the text.
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, stock.size(), panels);
}

// The expected lists follow from adding up the panels. For the two connectors, the first brings
// channels 0 to 63 with gain 1, the second 64 to 79 with gain 200 and 80 to 127 with gain 1, hence
// a last channel of 127. Channels 64 to 79 are thermocouples: they appear in the thermocouple list
// and are left out of the input configurations, which leaves 64 + 48 = 112 entries. The last case
// has no channel family, so its stored MaxEndChan of 12 is kept.
const LoadCase kCases[] = {
    {"terminal board", "3", "TB7500_16,TB7500_TC", 1, "ExpansionPanel0=TB7500_TC\n",
     Range(0, 29), Join(Strings(16, "200"), Strings(14, "1")), "29", {}, {}, Range(0, 15)},
    {"adjustable panel", "16", "K6031HLEX,K6031TCEX", 1,
     "MaxEndChan=31\nExpansionPanel0=K6031TCEX\nPanelFixedGainList0=16(10),17(10)\n", Range(0, 31),
     Join(Strings(16, "1"), Strings(16, "10")), "31", {}, {}, {}},
    {"current loop panel", "33", "K6031CLEX", 1, "ExpansionPanel0=K6031CLEX\n", Range(0, 31),
     Join(Strings(16, "1"), Strings(16, "5")), "31", {}, {}, {}},
    {"thermocouple board", "80", "", 0, "", {}, {}, "7", {}, {}, Range(0, 7)},
    {"module carrier", "224", "MOD_A,MOD_B", 2,
     "ExpansionPanel0=MOD_A\nExpansionPanel1=MOD_B\nChannelTypeList0=0(TCi),1(BGi),9(CLi)\n",
     {"0", "1", "9"}, {"200", "250", "4"}, "15", {}, {}, {"0"}},
    {"panel chain", "512", "K6031HLEX,K6031TCEX,NONE", 3,
     "ExpansionPanel0=K6031HLEX\nExpansionPanel1=K6031TCEX\nPanelFixedGainList0=32(10)\n",
     Range(0, 47), Strings(48, "1"), "47", {"0", "32"}, {"SE", "DI"}, {}},
    {"panel chain, differential", "528", "K6031HLEX,K6031CLEX", 2,
     "ExpansionPanel0=K6031HLEX\nExpansionPanel1=K6031CLEX\nChannelInputConfigList0=0(DI)\n",
     // the current-loop panel carries its fixed gain, whatever the file had for it
     Range(0, 31), Join(Strings(16, "1"), Strings(16, "5")), "31", {"0", "16"}, {"DI", "DI"}, {}},
    {"two connectors", "7202", "QBX_TB7200_64,QBX_TB7200_TC", 2,
     "ExpansionPanel0=QBX_TB7200_64\nExpansionPanel1=QBX_TB7200_TC\n", Range(0, 127),
     Join(Join(Strings(64, "1"), Strings(16, "200")), Strings(48, "1")), "127",
     Join(Range(0, 63), Range(80, 127)), Strings(112, "SE"), Range(64, 79)},
    {"eight-channel connector", "7200", "", 0, "", Range(0, 7), Strings(8, "1"), "7",
     Range(0, 7), Strings(8, "SE"), {}},
    {"no family", "4096", "", 0, "MaxEndChan=12\n", {}, {}, "12", {}, {}, {}},
};

class LoadStepTest : public vcinit::InitTest, public ::testing::WithParamInterface<LoadCase> {
  protected:
    std::string ini() const { return dir().File("board.ini"); }

    // MaxEndChan must agree in both its committed and its working value. The panel lists are
    // compared here through their working values only; the committed channels are checked
    // separately after the reload.
    void Expect(const CAdcLogicalDevice& d, const LoadCase& c) {
        EXPECT_EQ(d.PanelChannelList.working, c.panelChannels);
        EXPECT_EQ(d.PanelGainList.working, c.panelGains);
        EXPECT_EQ(d.MaxEndChan.committed, c.maxEndChan);
        EXPECT_EQ(d.MaxEndChan.working, c.maxEndChan);
        EXPECT_EQ(d.ChannelInputConfigList.channels.committed, c.configChannels);
        EXPECT_EQ(d.ChannelInputConfigList.values.committed, c.configValues);
        EXPECT_EQ(d.TcList.channels.committed, c.tcChannels);
    }
};

TEST_P(LoadStepTest, PanelsAndPerChannelListsAgreeAfterLoadingAndAfterASave) {
    const LoadCase& c = GetParam();
    const std::string caps = Write("rig.cap", CapsFor(c));
    // The section text of the case is appended to the device's header lines, so its keys belong to
    // [LogicalDevice0].
    Write("board.ini", "[LogicalDevice0]\nDeviceType=ADC0\nBoardID=0\n" + c.section);
    auto board = vcinit::MakeBoard(caps, "0", "0");
    CLogicalDeviceSet set;
    ASSERT_EQ(set.LoadBoardDevices(board.get(), ini()), 1);
    // Asserted rather than expected, because the next line takes the first device.
    ASSERT_EQ(set.m_adcDevices.size(), 1u);
    Expect(*set.m_adcDevices[0], c);

    // Committed and written, the device loads again to the same lists.
    set.CommitAll();
    ASSERT_EQ(set.SaveAll(ini()), 1);
    // A fresh set is used so that the second result comes from the written file and not from
    // devices still in memory.
    CLogicalDeviceSet again;
    again.LoadBoardDevices(board.get(), ini());
    Expect(*again.m_adcDevices[0], c);
    EXPECT_EQ(again.m_adcDevices[0]->PanelChannelList.committed, c.panelChannels);
}

INSTANTIATE_TEST_SUITE_P(Families, LoadStepTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoadCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, and the names must be unique. Blanks, commas and
                             // hyphens are dropped, so "panel chain, differential" becomes
                             // "panelchaindifferential".
                             std::string name;
                             // The cast below is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             for (char ch : std::string(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

} // namespace
