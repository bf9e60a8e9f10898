// The plot panel: settings, scales, titles, plotting, the Plot menu, legend and floating.
#include <QAction>
#include <QDialog>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>
#include <cmath>

#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "legenddlg.hpp"
#include "plotpanel.hpp"
#include "profile.hpp"
#include "resizabledlg.hpp"
#include "selectchanneldlg.hpp"
#include "strip.hpp"

namespace {

using namespace kurvo;

// Drives a plot panel hosted in a resizable dialog, with a fake data source instead of hardware.
// Settings go through the profile: Prepare reads them from the section named by the owner's
// template, board and window number, and OnDestroy or SaveSettings writes them back, so a test
// stores its values before it calls Prepare. Menu commands enter through OnCmdMsg and chart clicks
// through OnChartMouseUp; the results are read from the strip's ranges, captions and points. The
// panel is declared after the source and the owner because it points to both and must be destroyed
// first.
class PlotPanelTest : public kt::KurvoTest {
  protected:
    // 141 is the template number that returns in the section names, and 500 x 300 the creation
    // size; the placeholder inside it marks where Prepare puts the panel.
    PlotPanelTest() : owner_(141, 500, 300), panel_(&source_) {
        auto* placeholder = new QWidget(owner_.Client());
        placeholder->setGeometry(5, 5, 490, 290);
        owner_.SetControl(IDC_WINDOW_PLACEHOLDER, placeholder);
        owner_.SetBoardNumber(0);
        owner_.SetWindowNumber(1);
        source_.entries = 6;
        // Channels 0 to 15 can be selected; a stored selection for a higher channel is dropped,
        // which the settings test relies on.
        for (int c = 0; c < 16; ++c)
            source_.main[std::size_t(c)].available = 1;
        bar_ = new QMenuBar(&owner_);
        panel_.AppendPlotMenu(bar_);
    }
    // Kept out of the constructor so that a test can first write profile entries or change the
    // source; calling it again takes up a changed source.
    void Prepare() { panel_.Prepare(&owner_, IDC_WINDOW_PLACEHOLDER); }
    // Template 141, board 0, window 1, as the constructor sets them. Change one of these and the
    // stored values are no longer found.
    const std::string kSection = "Setup-141-0-1";

    kt::FakeSource source_;
    CResizableDlg owner_;
    CPlotPanel panel_;
    QMenuBar* bar_ = nullptr;
};

TEST_F(PlotPanelTest, PlotMenuItems) {
    const QList<QAction*> items = panel_.PlotMenu()->actions();
    ASSERT_EQ(items.size(), 10);
    const char* texts[] = {"&Channels...",
                           "Restore &Default Styles",
                           "C&aptions...",
                           "",
                           "&BiPolar Voltage Scale",
                           "&UniPolar Voltage Scale",
                           "&Temp Scale",
                           "&Raw Scale",
                           "",
                           "&Show Legend"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(items[i]->text(), texts[i]) << i;
    // The constructor appended the menu, but the gain texts depend on the source's gains, so they
    // stay empty until UpdateGainItems runs.
    EXPECT_EQ(panel_.MenuAction(ID_PLOT_BIPOLAR_FIRST)->text(), "") << "filled when a menu opens";
    Prepare();
    panel_.UpdateGainItems();
    EXPECT_EQ(panel_.MenuAction(34271)->text(), "Gain 100");
    EXPECT_EQ(panel_.MenuAction(34276)->text(), "Gain 1000");
    EXPECT_TRUE(items[4]->isChecked()) << "BiPolar marked";
}

TEST_F(PlotPanelTest, ScalesAndGains) {
    Prepare();
    // The axis keeps its full scale of 10.2 volts while the displayed range is divided by the
    // gain: 10.2 / 100 = 0.102 on both sides of zero.
    panel_.OnCmdMsg(34271); // BiPolar, gain 100
    EXPECT_EQ(panel_.GainDivisor(), 100);
    EXPECT_DOUBLE_EQ(panel_.Strip()->YAxisMax(), 10.2);
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMax(), 0.102);
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMin(), -0.102);
    EXPECT_EQ(panel_.Strip()->Caption(2), "Volts");
    // UniPolar still shows a little below zero: 0.2 volts divided by the gain of 10 gives -0.02.
    panel_.OnCmdMsg(34274); // UniPolar, gain 10
    EXPECT_EQ(panel_.Scale(), kScaleUniPolar);
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMin(), -0.02);
    EXPECT_TRUE(panel_.PlotMenu()->actions()[5]->isChecked());
    EXPECT_FALSE(panel_.PlotMenu()->actions()[4]->isChecked());

    panel_.OnCmdMsg(ID_PLOT_TEMP_SCALE);
    EXPECT_EQ(prompts.TakeTexts(),
              std::vector<std::string>{
                  "Temperature Scale not currenly supported.\nRaw Scale will be used"});
    EXPECT_EQ(panel_.Scale(), kScaleRaw) << "Temp always ends on Raw";
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMax(), 4095.0);
    EXPECT_EQ(panel_.Strip()->Caption(2), "Raw Data");
    // The raw full scale follows the source's resolution, 4095 for 12 bits and 65535 for 16. The
    // flag is set before Prepare runs again, and the scale command then applies the new limit.
    source_.highRes = true;
    Prepare();
    panel_.OnCmdMsg(ID_PLOT_RAW_SCALE);
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMax(), 65535.0);
    EXPECT_FALSE(panel_.OnCmdMsg(IDOK)) << "OK belongs to the owner";
    // One id below the first gain item, one above the last, and 0. An index worked out from such
    // an id would fall outside the gain table, so scale and divisor must stay as the Raw command
    // left them.
    for (int id : {ID_PLOT_BIPOLAR_FIRST - 1, ID_PLOT_UNIPOLAR_LAST + 1, 0})
        panel_.OnScaleGain(id); // not a gain item: nothing changes
    EXPECT_EQ(panel_.Scale(), kScaleRaw);
    EXPECT_EQ(panel_.GainDivisor(), 1);
}

TEST_F(PlotPanelTest, BoardWithoutGainsDividesByOne) {
    // Without a gain list all four gains become 1, so the division stays defined and the display
    // shows the full 10.2 volts.
    source_.gains.clear();
    Prepare();
    EXPECT_EQ(panel_.Gains(), (std::array<int, 4>{1, 1, 1, 1}));
    panel_.OnCmdMsg(34272);
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMax(), 10.2);
}

TEST_F(PlotPanelTest, SettingsRoundTripAndAvailability) {
    // The flags are stored by channel number and separated by spaces. The last 1 is the 21st flag,
    // for channel 20, which the source does not offer.
    KurvoProfile::WriteString(kSection, "ChanShow", "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1");
    // Colours are stored as hexadecimal without a prefix, again by channel number: ff for channel
    // 0, 0 for channel 1, ff00 for channel 2.
    KurvoProfile::WriteString(kSection, "ChanColor", "ff 0 ff00");
    KurvoProfile::WriteInt(kSection, "Scale", 9); // out of range: BiPolar
    Prepare();
    EXPECT_EQ(panel_.Styles()[0].selected, 1);
    EXPECT_EQ(panel_.Styles()[20].selected, 0) << "not in the channel list";
    EXPECT_EQ(panel_.Styles()[2].color, 0xFF00u);
    EXPECT_EQ(panel_.Scale(), kScaleBiPolar);
    // Prepare shows the stored range as it stands, here the default of 10.0; the 10.2 of the scale
    // tests comes with a gain command.
    EXPECT_DOUBLE_EQ(panel_.Strip()->GetYDisplayMax(), 10.0) << "the stored range, default 10";
    EXPECT_EQ(panel_.PlottedChannels(), 1);
    EXPECT_EQ(panel_.Strip()->Caption(0), "Channel 0");
    EXPECT_EQ(panel_.Strip()->Caption(1), "1.000 msec/div");

    // Changed in memory alone, so the values reach the second panel below through SaveSettings and
    // the profile. The Specify flag goes with the typed title, which then replaces the caption
    // made from the channel.
    panel_.Styles()[5].selected = 1;
    panel_.Titles()[0] = "My plot";
    panel_.Specify()[0] = 1;
    panel_.OnCmdMsg(34270); // gain 10: displayed range +-1.02
    panel_.SaveSettings(kSection);
    EXPECT_EQ(KurvoProfile::GetString(kSection, "YDisplayMax", ""), "1.020000");
    // Twelve characters cover six channels, a digit and a space each: the old channel 0 and the
    // new channel 5.
    EXPECT_EQ(KurvoProfile::GetString(kSection, "ChanShow", "").substr(0, 12), "1 0 0 0 0 1 ");

    // A second panel on the same owner reads the same section, so it shows what was really stored.
    // The gain of 10 comes back as the range 10.2 / 10 = 1.02.
    CPlotPanel other(&source_);
    other.Prepare(&owner_, IDC_WINDOW_PLACEHOLDER);
    EXPECT_EQ(other.Styles()[5].selected, 1);
    EXPECT_EQ(other.PlottedChannels(), 2);
    EXPECT_EQ(other.Strip()->Caption(0), "My plot");
    EXPECT_DOUBLE_EQ(other.Strip()->GetYDisplayMax(), 1.02);
}

TEST_F(PlotPanelTest, PlotsEveryEntryOfAPlottedChannel) {
    // Channels 0 and 2 are plotted and become traces 0 and 1: traces are numbered in the order of
    // the plotted channels, not by channel number.
    KurvoProfile::WriteString(kSection, "ChanShow", "1 0 1");
    Prepare();
    // The channel of each buffer entry. Channel 0 owns entries 0 and 3, channel 2 owns entries 2
    // and 5; channels 1 and 200 are not plotted. A point's x is the entry's index, so the second
    // point of trace 0 is (3, 3.5).
    source_.channels = {0, 1, 2, 0, 200, 2};
    const std::uint16_t raw[6] = {10, 11, 0xFFFF, 13, 14, 15};
    const float volts[6] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    panel_.PlotBuffer(raw, volts);
    ASSERT_EQ(panel_.Strip()->PointCount(0), 2);
    ASSERT_EQ(panel_.Strip()->PointCount(1), 2);
    EXPECT_EQ(panel_.Strip()->Point(0, 1), QPointF(3, 3.5));
    EXPECT_EQ(panel_.Strip()->Point(1, 0), QPointF(2, 2.5));
    panel_.OnCmdMsg(ID_PLOT_RAW_SCALE);
    panel_.PlotBuffer(raw, volts);
    EXPECT_EQ(panel_.Strip()->Point(1, 0), QPointF(2, 65535)) << "raw read without sign";
    // A last buffer longer than the geometry of the opening is cut to it.
    source_.channels.assign(100, 0);
    // The list now names 100 entries while both arrays hold six. The count taken at Prepare is the
    // limit; going by the list would read past the arrays.
    panel_.PlotBuffer(raw, volts);
    EXPECT_EQ(panel_.Strip()->PointCount(0), 6) << "nothing beyond the opening's arrays is read";
}

TEST_F(PlotPanelTest, LegendShowsTheFirstTenChannels) {
    std::string show;
    for (int c = 0; c < 12; ++c)
        show += "1 ";
    // Twelve channels are selected, two more than the legend has room for, so trace 10 of the
    // legend must stay empty.
    KurvoProfile::WriteString(kSection, "ChanShow", show);
    Prepare();
    panel_.SetWindowNumber(3);
    panel_.OnCmdMsg(ID_PLOT_SHOW_LEGEND);
    CLegendDlg* legend = panel_.Legend();
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(panel_.MenuAction(ID_PLOT_SHOW_LEGEND)->isChecked());
    EXPECT_EQ(legend->windowTitle(), "Kurvo Legend (3)");
    EXPECT_EQ(legend->pos(), QPoint(65, 5));
    EXPECT_EQ(legend->LabelText(9), "Channel 9");
    EXPECT_EQ(legend->Strip()->PointCount(9), 6);
    EXPECT_EQ(legend->Strip()->Point(9, 0).y(), 0.0);
    EXPECT_EQ(legend->Strip()->PointCount(10), 0) << "only ten are shown";
    // Its close box asks the panel to close it.
    legend->close();
    // Closing may finish through the event loop, so the test waits for the panel to drop its
    // pointer; legend must not be used from here on.
    ASSERT_TRUE(kt::WaitFor([&] { return panel_.Legend() == nullptr; }));
    EXPECT_FALSE(panel_.MenuAction(ID_PLOT_SHOW_LEGEND)->isChecked());
}

TEST_F(PlotPanelTest, RightClickFloatsAndDocksTheChart) {
    Prepare();
    // The owner is shown first, otherwise the checks that floating hides it and docking brings it
    // back would prove nothing.
    owner_.show();
    const QRect docked = panel_.geometry();
    panel_.OnChartMouseUp(1, 0, 5, 5); // the left button does nothing
    EXPECT_FALSE(panel_.Floating());
    // Button 2 is the right one. The first click makes the panel a window of its own, the second
    // returns it to the client area with its old geometry.
    panel_.OnChartMouseUp(2, 0, 5, 5);
    EXPECT_TRUE(panel_.Floating());
    EXPECT_TRUE(panel_.isWindow());
    EXPECT_FALSE(owner_.isVisible());
    panel_.OnChartMouseUp(2, 0, 5, 5);
    EXPECT_FALSE(panel_.Floating());
    EXPECT_EQ(panel_.parentWidget(), owner_.Client());
    EXPECT_EQ(panel_.geometry(), docked);
    EXPECT_TRUE(owner_.isVisible());
}

// The main window runs modally; a plot window belongs to it. The chart of the plot window,
// once floated, must still take the right click that docks it again, and its close box must
// not hide it for good (its window is hidden while it floats).
TEST_F(PlotPanelTest, FloatingChartOfAPlotWindowStaysReachable) {
    QDialog main;
    // An application-modal window blocks input to windows outside its own family, so the floated
    // panel stays usable just when it still belongs to the main window.
    main.setWindowModality(Qt::ApplicationModal);
    main.resize(200, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    CResizableDlg window(141, 500, 300, &main);
    // With a parent, a plain widget would be drawn inside it; this flag makes it a separate window
    // that the parent still owns.
    window.setWindowFlag(Qt::Window);
    auto* placeholder = new QWidget(window.Client());
    placeholder->setGeometry(5, 5, 490, 290);
    window.SetControl(IDC_WINDOW_PLACEHOLDER, placeholder);
    window.SetWindowNumber(2);
    CPlotPanel panel(&source_);
    panel.Prepare(&window, IDC_WINDOW_PLACEHOLDER);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    panel.OnChartMouseUp(2, 0, 5, 5);
    ASSERT_TRUE(panel.Floating());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(window.isVisible());
    // A right click that comes through the window system, as the user's does.
    QTest::mouseClick(panel.windowHandle(), Qt::RightButton, {}, QPoint(40, 40));
    // The click was sent to the native window handle and is therefore subject to modality, which a
    // direct call of OnChartMouseUp would bypass.
    ASSERT_TRUE(kt::WaitFor([&] { return !panel.Floating(); }, 2000))
        << "the modal main window must not block the floating chart";
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(panel.parentWidget(), window.Client());

    panel.OnChartMouseUp(2, 0, 5, 5);
    ASSERT_TRUE(panel.Floating());
    // close() returns false when the widget refuses the close event. The panel must then still be
    // visible and floating, so that a right click can dock it.
    EXPECT_FALSE(panel.close()) << "no way back once hidden: the close box is refused";
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.Floating());
    panel.OnChartMouseUp(2, 0, 5, 5);
    EXPECT_TRUE(window.isVisible());
    panel.OnDestroy();
}

TEST_F(PlotPanelTest, DestroySavesToTheOwnersSection) {
    Prepare();
    panel_.OnCmdMsg(ID_PLOT_RAW_SCALE);
    panel_.OnDestroy();
    EXPECT_EQ(KurvoProfile::GetInt(kSection, "Scale", -1), kScaleRaw);
    // With board -1 the owner has no section and reports the name "ERROR" instead; the last check
    // makes sure that this name is not used to store anything.
    owner_.SetBoardNumber(-1); // no Setup section: nothing is written
    CPlotPanel other(&source_);
    other.Prepare(&owner_, IDC_WINDOW_PLACEHOLDER);
    other.OnDestroy();
    EXPECT_EQ(KurvoProfile::GetInt("ERROR", "Scale", -1), -1);
}

TEST_F(PlotPanelTest, ChannelsCommandOpensTheFilledSelectChannel) {
    KurvoProfile::WriteString(kSection, "ChanShow", "0 0 0 1");
    Prepare();
    // Counts the dialogs: if none opened, the checks inside the handler would not run and the test
    // could pass without them.
    int runs = 0;
    kt::ScriptedDialogs answer([&](QDialog& d) {
        ++runs;
        // A cast to a reference throws if another kind of dialog opens, so the wrong dialog cannot
        // pass as this one.
        auto& dlg = dynamic_cast<CSelectChannelDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Select Channel");
        EXPECT_EQ(dlg.List()->count(), 128);
        EXPECT_TRUE(dlg.List()->IsChecked(3)) << "the plotted channel is ticked";
        dlg.List()->CheckOnly(7);
        dlg.accept();
        return int(QDialog::Accepted);
    });
    panel_.OnCmdMsg(ID_PLOT_CHANNELS);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(panel_.Styles()[3].selected, 0);
    EXPECT_EQ(panel_.Styles()[7].selected, 1);
    EXPECT_EQ(panel_.PlottedChannels(), 1);
    EXPECT_EQ(panel_.Strip()->Caption(0), "Channel 7");
}

TEST_F(PlotPanelTest, OnlyScalesAndLegendCarryAMark) {
    Prepare();
    // Cancels any dialog that a command opens, so trigger() returns without a user.
    kt::ScriptedDialogs answer([](QDialog&) { return int(QDialog::Rejected); });
    for (int id : {int(ID_PLOT_CHANNELS), int(ID_PLOT_DEFAULT_STYLES), int(ID_PLOT_CAPTIONS)}) {
        QAction* item = panel_.MenuAction(id);
        ASSERT_NE(item, nullptr) << id;
        // trigger() toggles an action that is checkable, so an item made checkable by mistake
        // would show its mark here.
        item->trigger();
        EXPECT_FALSE(item->isChecked()) << id;
    }
}

TEST_F(PlotPanelTest, StoredDisplayRangeOutOfReachIsRefused) {
    // 1e999 is beyond the largest double, about 1.8e308, and would be read as infinity. The
    // immediate replot makes the axis work with whatever range was accepted.
    KurvoProfile::WriteString(kSection, "YDisplayMax", "1e999");
    KurvoProfile::WriteString(kSection, "YDisplayMin", "-1e999");
    Prepare();
    owner_.show();
    panel_.Strip()->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_TRUE(std::isfinite(panel_.Strip()->GetYDisplayMax()));
    EXPECT_TRUE(std::isfinite(panel_.Strip()->GetYDisplayMin()));
}

} // namespace
