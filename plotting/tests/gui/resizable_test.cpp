// The resizable dialog base: anchored layout, smallest size, placement in the registry.
#include <QLabel>
#include <QScreen>

#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "profile.hpp"
#include "resizabledlg.hpp"

namespace {

using kurvo::KurvoProfile;

// Checks how a dialog lays out its controls, receives posted messages, and stores and restores its
// placement. OnInitDialog records the creation size as the minimum and restores what the profile
// holds; OnSize moves the anchored controls by the growth since the last size; DestroyWindow
// writes the placement back. The tests therefore set board and window number before OnInitDialog,
// since these choose the profile section. The last test calls the placement arithmetic directly,
// with fixed numbers instead of a real screen.
class ResizableTest : public kt::KurvoTest {};

TEST_F(ResizableTest, AnchorsFollowTheClientSize) {
    CResizableDlg dlg(102, 400, 300);
    struct Case {
        int id, flags;
        QRect start, after;
    };
    // The client grows by 41 x 21; halves are integer divisions.
    const Case cases[] = {
        {10,
         kurvo::kAnchorMoveDown | kurvo::kAnchorMoveRightHalf,
         {10, 10, 50, 20},
         {30, 31, 50, 20}},
        {11, kurvo::kAnchorStretchRight | kurvo::kAnchorMoveRight, {0, 0, 400, 1}, {0, 0, 441, 1}},
        {12,
         kurvo::kAnchorStretchRight | kurvo::kAnchorStretchDown,
         {5, 5, 100, 100},
         {5, 5, 141, 121}},
        {13,
         kurvo::kAnchorMoveRight | kurvo::kAnchorMoveDownHalf,
         {7, 7, 10, 10},
         {48, 17, 10, 10}},
        {14, 0, {1, 1, 10, 10}, {1, 1, 10, 10}},
    };
    for (const Case& c : cases) {
        auto* w = new QLabel(dlg.Client());
        w->setGeometry(c.start);
        dlg.SetControl(c.id, w);
        dlg.AddAnchor(c.id, c.flags);
    }
    dlg.AddAnchor(99, kurvo::kAnchorMoveDown); // no such control: passed over
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.Sized()) << "the first size only records";
    EXPECT_EQ(dlg.MinimumTrackSize(), QSize(400, 300));
    dlg.OnSize(441, 321);
    EXPECT_TRUE(dlg.Sized());
    for (const Case& c : cases)
        EXPECT_EQ(dlg.Control(c.id)->geometry(), c.after) << c.id;
    // The halves round toward zero: -41 / 2 is -20, which undoes the +20 of the growth. Rounding
    // down would give -21 and let the control drift by a pixel with each cycle.
    dlg.OnSize(400, 300); // back: a shrink of 41 moves by -20
    EXPECT_EQ(dlg.Control(10)->geometry(), QRect(10, 10, 50, 20));
}

TEST_F(ResizableTest, PlacementIsKeptPerTemplateBoardAndWindow) {
    {
        CResizableDlg dlg(141, 300, 200);
        dlg.SetBoardNumber(2);
        dlg.SetWindowNumber(3);
        dlg.OnInitDialog();
        dlg.move(40, 50);
        dlg.resize(333, 222);
        // This call stores the placement; the checks below read it from the profile after the
        // dialog is gone.
        dlg.DestroyWindow();
        EXPECT_EQ(dlg.MinimumTrackSize(), QSize(0, 0)) << "forgotten at destruction";
    }
    // Template 141, board 2 and window 3 make up the name, spelled exactly as the dialog builds
    // it.
    const std::string section = "WindowPostion-141-2-3";
    EXPECT_EQ(KurvoProfile::GetInt(section, "CX", 0), 333);
    EXPECT_EQ(KurvoProfile::GetInt(section, "CY", 0), 222);
    EXPECT_EQ(KurvoProfile::GetInt(section, "X", 0), 40);
    EXPECT_EQ(KurvoProfile::GetInt(section, "Y", 0), 50);
    EXPECT_EQ(KurvoProfile::GetInt(section, "Max", -1), 0);

    CResizableDlg again(141, 300, 200);
    again.SetBoardNumber(2);
    again.SetWindowNumber(3);
    again.OnInitDialog();
    EXPECT_EQ(again.size(), QSize(333, 222));
    EXPECT_EQ(again.pos(), QPoint(40, 50));

    // No board: the default section of the template; a stored CX of 0 keeps the template.
    KurvoProfile::WriteInt("WindowPostion-default102", "CX", 0);
    // A usable height alone does not count: with CX at 0 the stored 500 is ignored too and the
    // dialog keeps 300 x 200.
    KurvoProfile::WriteInt("WindowPostion-default102", "CY", 500);
    CResizableDlg none(102, 300, 200);
    none.SetBoardNumber(-1);
    EXPECT_EQ(none.GetPositionSection(), "WindowPostion-default102");
    std::string setup;
    // The result tells whether the section may be used; the string is filled even on failure, so a
    // caller has to look at the result.
    EXPECT_FALSE(none.GetSetupSection(&setup));
    EXPECT_EQ(setup, "ERROR");
    none.OnInitDialog();
    EXPECT_EQ(none.size(), QSize(300, 200));
}

TEST_F(ResizableTest, PostedMessagesArriveOnTheUiThread) {
    // Records the messages instead of handling them. The list needs no lock as long as messages
    // are delivered on the thread that runs the test.
    struct Dlg : CResizableDlg {
        Dlg() : CResizableDlg(102, 10, 10) {}
        std::vector<vp::Message> got;
        void OnMessage(const vp::Message& m) override { got.push_back(m); }
    } dlg;
    std::thread poster([&] { vp::PostMessage(dlg.WindowId(), 0x465, 3, 42); });
    // Once the thread has ended the message has been posted, but it is delivered while WaitFor
    // processes events.
    poster.join();
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg.got.empty(); }));
    EXPECT_EQ(dlg.got[0].message, 0x465u);
    EXPECT_EQ(dlg.got[0].wParam, 3);
    EXPECT_EQ(dlg.got[0].lParam, 42);
}

TEST_F(ResizableTest, MaximisedWindowKeepsItsNormalPlace) {
    {
        CResizableDlg dlg(141, 300, 200);
        // No board is set here, and the section checked below shows that the number is then 0.
        dlg.SetWindowNumber(4);
        dlg.OnInitDialog();
        dlg.move(40, 50);
        dlg.resize(333, 222);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const QRect normal = dlg.geometry();
        dlg.showMaximized();
        // Both conditions are needed: the state can change before the geometry does, and saving in
        // between would not test a window that really fills the screen.
        ASSERT_TRUE(kt::WaitFor([&] { return dlg.isMaximized() && dlg.geometry() != normal; }));
        dlg.DestroyWindow();
    }
    const std::string section = "WindowPostion-141-0-4";
    EXPECT_EQ(KurvoProfile::GetInt(section, "CX", 0), 333);
    EXPECT_EQ(KurvoProfile::GetInt(section, "CY", 0), 222);
    EXPECT_EQ(KurvoProfile::GetInt(section, "X", 0), 40) << "the normal rectangle's left";
    EXPECT_EQ(KurvoProfile::GetInt(section, "Y", 0), 50) << "the normal rectangle's top";
}

// A window left maximised or full screen, where the frame loses its borders, comes back at
// its normal place, every time: its frame does not creep.
TEST_F(ResizableTest, WindowLeftAwayReturnsExactlyWhereItWas) {
    const struct {
        const char* name;
        Qt::WindowState state;
    } cases[] = {{"maximised", Qt::WindowMaximized}, {"full screen", Qt::WindowFullScreen}};
    const std::string section = "WindowPostion-141-0-6";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each state starts from the same known placement, so the second case does not depend on
        // what the first one stored.
        KurvoProfile::WriteInt(section, "CX", 333);
        KurvoProfile::WriteInt(section, "CY", 222);
        KurvoProfile::WriteInt(section, "X", 40);
        KurvoProfile::WriteInt(section, "Y", 50);
        // Each run restores what the run before it stored. An error of one border or title bar
        // could look harmless once, but would add up and show from the second run on.
        for (int run = 0; run < 3; ++run) {
            CResizableDlg dlg(141, 300, 200);
            dlg.SetWindowNumber(6);
            dlg.OnInitDialog();
            dlg.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
            ASSERT_TRUE(kt::WaitFor([&] { return dlg.frameGeometry() != dlg.geometry(); }))
                << "the platform puts a frame around the window";
            // X and Y are the corner of the frame, while CX and CY are the size without the frame;
            // mixing the two would shift the window by its borders.
            const QRect normal = dlg.frameGeometry();
            EXPECT_EQ(normal.topLeft(), QPoint(40, 50)) << "run " << run;
            EXPECT_EQ(dlg.size(), QSize(333, 222)) << "run " << run;
            dlg.setWindowState(c.state);
            // Waits until the window has really left its normal place, so that DestroyWindow saves
            // from the maximised or full screen state.
            ASSERT_TRUE(kt::WaitFor([&] { return dlg.frameGeometry() != normal; }));
            dlg.DestroyWindow();
            EXPECT_EQ(KurvoProfile::GetInt(section, "X", 0), 40) << "run " << run;
            EXPECT_EQ(KurvoProfile::GetInt(section, "Y", 0), 50) << "run " << run;
            EXPECT_EQ(KurvoProfile::GetInt(section, "CX", 0), 333) << "run " << run;
            EXPECT_EQ(KurvoProfile::GetInt(section, "CY", 0), 222) << "run " << run;
        }
    }
}

// A placement kept on a larger screen, or a damaged one, is held so that the whole frame lies
// in the screen's available area: as large as it fits, moved in as far as needed.
TEST_F(ResizableTest, RestoredFrameIsHeldWithinTheAvailableArea) {
    const struct {
        const char* name;
        int x, y, cx, cy;
        bool fits; // the stored size fits the area with its frame: only the place moves
    } cases[] = {
        {"larger screen", 700, 500, 1200, 900, false},
        {"damaged", 30, 40, 2000000000, 2000000000, false},
        {"off the bottom right", 2000, 1500, 333, 222, true},
        {"off the top left", -500, -400, 333, 222, true},
    };
    const std::string section = "WindowPostion-141-0-5";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KurvoProfile::WriteInt(section, "CX", c.cx);
        KurvoProfile::WriteInt(section, "CY", c.cy);
        KurvoProfile::WriteInt(section, "X", c.x);
        KurvoProfile::WriteInt(section, "Y", c.y);
        CResizableDlg dlg(141, 300, 200);
        dlg.SetWindowNumber(5);
        dlg.OnInitDialog();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        ASSERT_NE(dlg.screen(), nullptr);
        const QRect area = dlg.screen()->availableGeometry();
        // The size of the frame is known only after the platform has put it around the shown
        // window, so the final place may come later than the first exposure.
        ASSERT_TRUE(kt::WaitFor([&] {
            return dlg.frameGeometry() != dlg.geometry() && area.contains(dlg.frameGeometry());
        })) << "frame "
            << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " "
            << dlg.frameGeometry().width() << "x" << dlg.frameGeometry().height();
        if (c.fits)
            EXPECT_EQ(dlg.size(), QSize(c.cx, c.cy));
        else
            EXPECT_EQ(dlg.frameGeometry(), area) << "as large as the area takes";
        dlg.DestroyWindow();
        // The size really in use is written back, so a value such as 2000000000 does not survive
        // in the profile.
        EXPECT_EQ(KurvoProfile::GetInt(section, "CX", 0), dlg.width()) << "stored again sound";
    }

    // Below the creation size (here negative): the creation size.
    KurvoProfile::WriteInt(section, "CX", -50);
    KurvoProfile::WriteInt(section, "CY", 10);
    CResizableDlg small(141, 300, 200);
    small.SetWindowNumber(5);
    small.OnInitDialog();
    EXPECT_EQ(small.size(), QSize(300, 200));
}

// Uses no fixture, because the function works on plain numbers. The place is the frame's corner;
// the size and the result's size leave the frame out.
TEST(HoldFrameInArea, PlaceAndSize) {
    const QRect area(0, 30, 800, 570); // a panel holds the top 30 pixels
    const QMargins frame(1, 20, 1, 5);
    const QSize minimum(300, 200);
    struct Case {
        const char* name;
        QPoint place;
        QSize size;
        QRect held;
    };
    // The frame adds 1 + 1 to the width and 20 + 5 to the height. 400 x 300 thus takes 402 x 325,
    // and the area ends at 800 and 600, so the farthest corner is (398, 275). The largest size
    // that fits is 798 x 545. In the last case place plus size exceeds a 32-bit int, yet the
    // result must be the same as for any window that is too large.
    const Case cases[] = {
        {"fits", {100, 100}, {400, 300}, {100, 100, 400, 300}},
        {"off the bottom", {100, 400}, {400, 300}, {100, 600 - 325, 400, 300}},
        {"off the right", {700, 100}, {400, 300}, {800 - 402, 100, 400, 300}},
        {"above the area", {100, 0}, {400, 300}, {100, 30, 400, 300}},
        {"left of the screen", {-50, 100}, {400, 300}, {0, 100, 400, 300}},
        {"larger than the area", {10, 40}, {1200, 900}, {0, 30, 798, 545}},
        {"below the minimum", {100, 100}, {10, 10}, {100, 100, 300, 200}},
        {"far out", {2000000000, -2000000000}, {2000000000, 2000000000}, {0, 30, 798, 545}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vorn::HoldFrameInArea(c.place, c.size, minimum, frame, area), c.held) << c.name;
    // A window whose minimum does not fit keeps its title bar in the top-left corner.
    EXPECT_EQ(vorn::HoldFrameInArea({300, 300}, {900, 700}, {900, 700}, frame, area),
              QRect(0, 30, 900, 700));
}

} // namespace
