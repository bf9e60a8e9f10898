// The plot windows' slots: a window opens in the first empty slot with the number of that slot,
// shows the board it was given, empties its slot when it closes itself (its close box), and
// every open window plots the buffer until all are closed.
#include <QIcon>
#include <QPixmap>

#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "plotwindowdlg.hpp"
#include "plotwindows.hpp"
#include "profile.hpp"
#include "resizabledlg.hpp"
#include "strip.hpp"

namespace {

using namespace kurvo;

// Opens, closes and feeds plot windows through their slots, with a fake source of four entries
// that alternate between channels 0 and 1. Open fills the lowest empty slot and returns null when
// none is left; slot k holds window number k + 1, and that number also names the window's stored
// settings. PlotBuffer passes one buffer to the open windows, each of which draws it with its own
// channels and scale. The slots use the source and the main window, so they are declared after
// both.
class PlotWindowsTest : public kt::KurvoTest {
  protected:
    PlotWindowsTest() : main_(IDD_KURVO_DIALOG, 300, 200), slots_(&source_, &main_) {
        source_.entries = 4;
        source_.channels = {0, 1, 0, 1};
        for (int c = 0; c < 2; ++c)
            source_.main[std::size_t(c)].available = 1;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        board_ = {2, "2 - Doz7201OD", QIcon(pixmap)};
    }
    // Closes what a test left open while the source and the parent window still exist; the members
    // are destroyed after this body.
    ~PlotWindowsTest() override { slots_.CloseAll(); }

    kt::FakeSource source_;
    CResizableDlg main_;
    PlotWindowSlots slots_;
    PlotWindowBoard board_;
};

TEST_F(PlotWindowsTest, AWindowTakesTheFirstEmptySlotAndShowsItsBoard) {
    for (int k = 0; k < kPlotWindows; ++k) {
        CPlotWindowDlg* w = slots_.Open(board_);
        ASSERT_NE(w, nullptr) << k;
        EXPECT_EQ(slots_.At(k), w);
        EXPECT_EQ(w->WindowNumber(), k + 1);
        EXPECT_EQ(w->BoardNumber(), 2);
        EXPECT_EQ(w->parentWidget(), &main_);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(slots_.Open(board_), nullptr) << "every slot is taken";
    CPlotWindowDlg* third = slots_.At(2);
    EXPECT_EQ(third->windowTitle(), "Kurvo (3):  2 - Doz7201OD");
    EXPECT_EQ(third->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    third->close(); // the close box
    EXPECT_EQ(slots_.At(2), nullptr) << "emptied as the window closes";
    // The slot is empty at once, but the window itself is deleted in the event loop, so third must
    // not be used any more.
    QTest::qWait(1); // the window is deleted
    CPlotWindowDlg* again = slots_.Open(board_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(slots_.At(2), again);
    EXPECT_EQ(again->WindowNumber(), 3);
    EXPECT_EQ(slots_.At(-1), nullptr);
    EXPECT_EQ(slots_.At(kPlotWindows), nullptr);
}

TEST_F(PlotWindowsTest, OpenWindowsPlotTheBufferUntilAllAreClosed) {
    CPlotWindowDlg* first = slots_.Open(board_);
    CPlotWindowDlg* second = slots_.Open(board_);
    ASSERT_TRUE(first && second);
    for (CPlotWindowDlg* w : {first, second}) {
        w->Panel().Styles()[1].selected = 1;
        // Selecting a channel directly in the styles does not give it a trace; this call renumbers
        // them. Channel 1 becomes trace 0.
        w->Panel().NumberPlottedChannels();
    }
    second->Panel().OnCmdMsg(ID_PLOT_RAW_SCALE);
    const std::uint16_t raw[4] = {10, 20, 30, 40};
    const float volts[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    slots_.PlotBuffer(raw, volts);
    // Channel 1 owns entries 1 and 3, so the second point has x = 3: 3.5 in the window on volts,
    // 40 in the one on raw data.
    for (CPlotWindowDlg* w : {first, second})
        ASSERT_EQ(w->Panel().Strip()->PointCount(0), 2) << "the entries of channel 1";
    EXPECT_EQ(first->Panel().Strip()->Point(0, 1), QPointF(3, 3.5));
    EXPECT_EQ(second->Panel().Strip()->Point(0, 1), QPointF(3, 40));

    slots_.CloseAll();
    EXPECT_EQ(slots_.At(0), nullptr);
    EXPECT_EQ(slots_.At(1), nullptr);
    EXPECT_EQ(KurvoProfile::GetInt("Setup-141-2-2", "Scale", -1), kScaleRaw)
        << "a closed window keeps its settings under its board and number";
    EXPECT_GT(KurvoProfile::GetInt("WindowPostion-141-2-1", "CX", 0), 0);
    slots_.PlotBuffer(raw, volts); // nothing left to plot in
}

} // namespace
