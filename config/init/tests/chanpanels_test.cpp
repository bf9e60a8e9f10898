// The expansion panels as every family sees them by default: the panel-type and fixed-gain
// combos of the Expansion Panels dialog and the panel channels the first panel brings.
#include <gtest/gtest.h>

#include "chantestutil.hpp"

namespace {

using namespace vcfg;
using namespace vctest;

// The capabilities offer six panel types, "NONE" among them. Types outside this list, such as
// "K6031BGEX", can still be stored on the device or put into a combo by hand.
class PanelCombosTest : public ChannelRulesTest {
  protected:
    PanelCombosTest() {
        Labels(caps.ExpPanelSel, {"NONE", "K6031HLEX", "K6031CLEX", "K6031TCEX", "K6031CSEX",
                                  "TB7500_TC"});
    }
    // A code-16 device with slots panel positions and the stored panels.
    std::unique_ptr<CChannelListHandler> Handler(int slots, const Strings& panels) {
        Device(16, panels);
        // Device() makes a new device with eight slots, so the number of slots has to be set after
        // that call and before the handler is made.
        device->m_nPanelSlots = slots;
        return CreateChannelListHandler(*device);
    }
    PanelCombos c;
};

// Two slots and one stored panel show the three states of a row. Row 0 has its panel, row 1 is
// enabled with "NONE" because a panel precedes it, and rows 2 to 7 lie beyond the slots and stay
// empty and disabled.
TEST_F(PanelCombosTest, FillShowsTheStoredPanelsWithinTheSlots) {
    auto handler = Handler(2, {"K6031HLEX"});
    handler->FillPanelCombos(c.P(), c.G(), 8);
    EXPECT_EQ(c.panels[0].GetText(), "K6031HLEX");
    EXPECT_TRUE(c.panels[0].IsEnabled());
    // Row 0 offers "NONE" only because the capabilities list it.
    EXPECT_EQ(c.panels[0].items, (Strings{"NONE", "K6031HLEX", "K6031CLEX", "K6031TCEX",
                                          "K6031CSEX", "TB7500_TC"}));
    EXPECT_EQ(c.panels[1].GetText(), "NONE");
    EXPECT_TRUE(c.panels[1].IsEnabled());
    // "NONE" must appear once, although the capabilities list it too.
    EXPECT_EQ(c.panels[1].items, (Strings{"NONE", "K6031HLEX", "K6031CLEX", "K6031TCEX",
                                          "K6031CSEX", "TB7500_TC"}));
    EXPECT_EQ(c.gains[0].items, Strings{"1"});
    // A single possible gain is shown but leaves nothing to choose, so the combo is disabled.
    EXPECT_FALSE(c.gains[0].IsEnabled());
    EXPECT_EQ(c.gains[1].GetText(), "n/a");
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_FALSE(c.panels[i].IsEnabled()) << i;
        EXPECT_FALSE(c.gains[i].IsEnabled()) << i;
        EXPECT_EQ(c.panels[i].GetCount(), 0) << i;
    }
    // A dialog reused for another run begins afresh.
    handler->FillPanelCombos(c.P(), c.G(), 8);
    // Six items and not twelve: filling has to clear the combos before adding to them.
    EXPECT_EQ(c.panels[1].GetCount(), 6);
}

// Panels are chained without gaps. Once row 0 is "NONE", row 1 shows "NONE" and is disabled even
// though "K6031CLEX" is stored for it.
TEST_F(PanelCombosTest, ARowAfterNoneIsDisabledAndUnknownTypesSelectTheFirstItem) {
    auto handler = Handler(3, {"NONE", "K6031CLEX", "BOGUS"});
    handler->FillPanelCombos(c.P(), c.G(), 8);
    EXPECT_EQ(c.panels[0].GetText(), "NONE");
    EXPECT_EQ(c.panels[1].GetText(), "NONE");
    EXPECT_FALSE(c.panels[1].IsEnabled());
    EXPECT_EQ(c.panels[2].GetText(), "NONE"); // "BOGUS" is not offered
}

// The change must reach all rows below, not just the next one: rows 1 and 2 held panels of their
// own and are reset with the rest.
TEST_F(PanelCombosTest, SelectingNoneResetsTheRowsBelow) {
    auto handler = Handler(8, {"K6031HLEX", "K6031CLEX", "K6031TCEX"});
    handler->FillPanelCombos(c.P(), c.G(), 8);
    EXPECT_EQ(c.panels[2].GetText(), "K6031TCEX");
    c.panels[0].Choose("NONE");
    // Choosing an item in the test combo only moves its selection, so the handler has to be told
    // of the change, as the dialog would do.
    handler->OnPanelChanged(c.P(), c.G(), 0, 8);
    EXPECT_EQ(c.gains[0].GetText(), "n/a");
    for (std::size_t i = 1; i < 8; ++i) {
        EXPECT_EQ(c.panels[i].GetText(), "NONE") << i;
        EXPECT_FALSE(c.panels[i].IsEnabled()) << i;
        EXPECT_EQ(c.gains[i].GetText(), "n/a") << i;
        EXPECT_FALSE(c.gains[i].IsEnabled()) << i;
    }
    // Another type enables the next row within the slots.
    c.panels[0].Choose("K6031TCEX");
    handler->OnPanelChanged(c.P(), c.G(), 0, 8);
    EXPECT_TRUE(c.panels[1].IsEnabled());
    EXPECT_EQ(c.gains[0].items, (Strings{"1", "10", "100"}));
    EXPECT_TRUE(c.gains[0].IsEnabled());
    c.panels[7].Choose("K6031CLEX");
    // There is no ninth row to enable, so this call must end without reaching past the columns.
    handler->OnPanelChanged(c.P(), c.G(), 7, 8); // the last row has no next
}

// The panel type alone fixes the gains offered, and the combo is enabled only where there is more
// than one. Type names are case-sensitive: "k6031tcex" is unknown and gets an empty, disabled
// combo.
TEST_F(PanelCombosTest, FixedGainsByPanelType) {
    struct Case {
        const char* panel;
        Strings gains;
        bool enabled;
        const char* selected;
    } cases[] = {
        {"TB7500_16", {"1"}, false, "1"},
        {"TB7500_64", {"1"}, false, "1"},
        {"TB7500_TC", {"200"}, false, "200"},
        {"K6031HLEX", {"1"}, false, "1"},
        {"K6031CLEX", {"5"}, false, "5"},
        {"K6031TCEX", {"1", "10", "100"}, true, "10"},
        {"K6031CSEX", {"50", "100", "200", "500"}, true, "50"},
        {"K6031BGEX", {"100"}, false, "100"},
        {"K6131WRSX", {"1"}, false, "1"},
        {"K6131HCVX", {"1"}, false, "1"},
        {"NONE", {"n/a"}, false, "n/a"},
        {"QBX_TB7200_8", {"1"}, false, "1"},
        {"QBX_TB7200_64", {"1"}, false, "1"},
        {"QBX_TB7200_TC", {"200"}, false, "200"},
        {"k6031tcex", {}, false, ""},
        {"OTHER", {}, false, ""},
    };
    for (const Case& k : cases) {
        auto handler = Handler(1, {});
        // The stored gain of channel 16 preselects the adjustable panels' gain.
        device->PanelChannelList.working = {"0", "16"};
        // Channel 16 has gain "10". "K6031TCEX" offers 1, 10 and 100, so "10" is selected;
        // "K6031CSEX" starts at 50 and does not offer it, so its first gain is taken.
        device->PanelGainList.working = {"1", "10"};
        // New combos for each case keep the items of one panel type from showing up in the next.
        MemoryCombo panel, gain;
        panel.AddString(k.panel);
        panel.SetCurSel(0);
        IChannelCombo* p[] = {&panel};
        IChannelCombo* g[] = {&gain};
        handler->FillFixedGainCombo(p, g, 0);
        EXPECT_EQ(gain.items, k.gains) << k.panel;
        EXPECT_EQ(gain.IsEnabled(), k.enabled) << k.panel;
        EXPECT_EQ(gain.GetText(), k.selected) << k.panel;
    }
}

// The stored "1" is not among 50, 100, 200 and 500. Without the fallback the combo would be left
// with no selection.
TEST_F(PanelCombosTest, AStoredGainThatIsNotOfferedSelectsTheFirstGain) {
    auto handler = Handler(1, {});
    device->PanelChannelList.working = {"16"};
    device->PanelGainList.working = {"1"};
    c.panels[0].AddString("K6031CSEX");
    c.panels[0].SetCurSel(0);
    handler->FillFixedGainCombo(c.P(), c.G(), 0);
    EXPECT_EQ(c.gains[0].items, (Strings{"50", "100", "200", "500"}));
    EXPECT_EQ(c.gains[0].GetText(), "50");
    EXPECT_EQ(handler->GetPanelFixedGain(3), "1");
    device->PanelChannelList.working.clear();
    // With no panel channels stored there is no gain to look up, and "1" is the default.
    EXPECT_EQ(handler->GetPanelFixedGain(0), "1");
}

// The second stored panel is "K6031CLEX" in each case and adds nothing: "TB7500_16" still ends at
// channel 15. The K6031 types that bring channels give 0 to 15 gain 1 and 16 to 31 the gain of the
// panel.
TEST_F(PanelCombosTest, ApplyPanelsByTheFirstPanel) {
    struct Case {
        const char* panel;
        Strings channels;
        Strings gains;
        const char* maxEndChan;
    };
    const Case cases[] = {
        {"TB7500_16", Range(0, 15), Strings(16, "1"), "15"},
        {"TB7500_64", Range(0, 63), Strings(64, "1"), "63"},
        {"TB7500_TC", Range(0, 29), Join(Strings(16, "200"), Strings(14, "1")), "29"},
        {"K6031HLEX", Range(0, 31), Strings(32, "1"), "31"},
        {"K6031CLEX", Range(0, 31), Join(Strings(16, "1"), Strings(16, "5")), "31"},
        {"K6031TCEX", Range(0, 31), Join(Strings(16, "1"), Strings(16, "100")), "31"},
        {"K6031BGEX", {}, {}, "15"},
        {"tb7500_16", {}, {}, "15"},
    };
    for (const Case& k : cases) {
        auto handler = Handler(1, {k.panel, "K6031CLEX"});
        // Old values are put in first. Channel "99" with gain "7" must be gone after each case,
        // also for the two types that bring no channels, while MaxEndChan then keeps its "15".
        device->MaxEndChan.working = "15";
        device->PanelChannelList.working = {"99"};
        device->PanelGainList.working = {"7"};
        c.gains[0].ResetContent();
        // The chosen "100" counts only for a panel with adjustable gain, here "K6031TCEX".
        // "K6031CLEX" keeps 5 and "K6031HLEX" keeps 1 whatever the combo shows.
        c.gains[0].AddString("100");
        c.gains[0].SetCurSel(0);
        handler->ApplyPanels(c.P(), c.G());
        EXPECT_EQ(device->PanelChannelList.working, k.channels) << k.panel;
        EXPECT_EQ(device->PanelGainList.working, k.gains) << k.panel;
        EXPECT_EQ(device->MaxEndChan.working, k.maxEndChan) << k.panel;
    }
}

// Without the dialog the gain comes from the device's own panel lists. "10" and "100" are offered
// by the panel and kept; "7" is not offered, and a missing entry gives nothing to keep, so both
// become "1".
TEST_F(PanelCombosTest, ApplyPanelsWithoutCombosKeepsAnOfferedStoredGain) {
    struct Case {
        const char* stored;
        const char* kept;
    } cases[] = {{"10", "10"}, {"100", "100"}, {"7", "1"}, {nullptr, "1"}};
    for (const Case& k : cases) {
        auto handler = Handler(1, {"K6031TCEX"});
        if (k.stored) {
            device->PanelChannelList.working = {"16"};
            device->PanelGainList.working = {k.stored};
        }
        // The same call reads the stored gain and rebuilds the lists that hold it, so it must read
        // channel 16 before overwriting them.
        handler->ApplyPanels({}, {});
        // Asserted because the checks below index elements 16 and 31.
        ASSERT_EQ(device->PanelGainList.working.size(), 32u);
        EXPECT_EQ(device->PanelGainList.working[0], "1");
        EXPECT_EQ(device->PanelGainList.working[16], k.kept);
        EXPECT_EQ(device->PanelGainList.working[31], k.kept);
        EXPECT_EQ(handler->GetPanelFixedGain(0), k.kept);
    }
}

// No first panel means no panel channels, so old entries are removed. MaxEndChan stays at "12", as
// there is no panel to derive it from.
TEST_F(PanelCombosTest, ApplyPanelsWithoutPanelsEmptiesThePanelLists) {
    auto handler = Handler(1, {});
    device->MaxEndChan.working = "12";
    device->PanelChannelList.working = {"0"};
    device->PanelGainList.working = {"1"};
    handler->ApplyPanels({}, {});
    EXPECT_TRUE(device->PanelChannelList.working.empty());
    EXPECT_TRUE(device->PanelGainList.working.empty());
    EXPECT_EQ(device->MaxEndChan.working, "12");
}

TEST_F(PanelCombosTest, CountsBeyondTheCombosGivenAreSafe) {
    auto handler = Handler(8, {"K6031HLEX"});
    // The columns are shorter than the count of 8 passed below, differ in length, and one entry is
    // null. The handler must go by what each column really holds.
    IChannelCombo* p[] = {&c.panels[0], nullptr};
    IChannelCombo* g[] = {&c.gains[0]};
    handler->FillPanelCombos(p, g, 8);
    handler->OnPanelChanged(p, g, 0, 8);
    // Row 5 is in neither column, and row 3 below is not either; such calls change nothing.
    handler->OnPanelChanged(p, g, 5, 8);
    handler->FillFixedGainCombo(p, g, 3);
    // With no gain column the panel is still applied: 32 channels come from "K6031HLEX".
    handler->ApplyPanels(p, {});
    EXPECT_EQ(c.panels[0].GetText(), "K6031HLEX");
    EXPECT_EQ(device->PanelChannelList.working.size(), 32u);
}

} // namespace
