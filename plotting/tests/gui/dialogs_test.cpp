// The plot dialogs (Select Channel with its check list, Plot Style, Captions) and Logging
// Parameters, driven through their load and store.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

#include "captionsdlg.hpp"
#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "logparamsdlg.hpp"
#include "plotstyledlg.hpp"
#include "profile.hpp"
#include "selectchanneldlg.hpp"

namespace {

using namespace kurvo;

// Fixture for tests that set data, call OnInitDialog to load the controls, act on them, then call
// accept to store and read the data back. Select Channel and Plot Style get the styles and custom
// colors by address, so what a dialog stores shows up in these members, and they must outlive the
// dialog.
class DialogsTest : public kt::KurvoTest {
  protected:
    DialogsTest() {
        // Only channels 2, 5 and 9 can be ticked. Two of them, 2 and 5, start out selected, a
        // state the one-line list has to reduce when it loads.
        for (int c : {2, 5, 9})
            styles_[std::size_t(c)].available = 1;
        styles_[2].selected = 1;
        styles_[5].selected = 1;
    }
    ChannelStyles styles_{};
    CustomColors colors_{};
};

TEST_F(DialogsTest, SelectChannelTicksOneLine) {
    CSelectChannelDlg dlg;
    dlg.SetChannels(&styles_, &colors_);
    dlg.OnInitDialog();
    CChannelCheckList* list = dlg.List();
    // An ASSERT, because item() gives null for a row that does not exist and the next lines
    // dereference it.
    ASSERT_EQ(list->count(), 128);
    // The number is right-aligned in three places, so 5 gets two more blanks in front than 127
    // does.
    EXPECT_EQ(list->item(5)->text(), " Channel   5");
    EXPECT_EQ(list->item(127)->text(), " Channel 127");
    EXPECT_EQ(dlg.windowTitle(), "Select Channel");
    EXPECT_EQ(dlg.Group()->title(), "Select A Channel To Plot");
    EXPECT_FALSE(list->IsChecked(2)) << "of several selected only the highest stays";
    EXPECT_TRUE(list->IsChecked(5));
    EXPECT_FALSE(list->IsEnabled(3));
    list->CheckOnly(3); // disabled: nothing
    EXPECT_TRUE(list->IsChecked(5));
    // Nothing was clicked with effect, yet the store is a change: channel 2 was selected before
    // the dialog opened and is off afterwards.
    dlg.accept();
    EXPECT_TRUE(dlg.Changed());
    EXPECT_EQ(styles_[2].selected, 0);
    EXPECT_EQ(styles_[5].selected, 1);
    EXPECT_EQ(KurvoProfile::GetInt("WindowPostion-131-0-0", "CX", 0), dlg.width())
        << "its placement is the same for every board";
}

TEST_F(DialogsTest, ClicksFindTheirLine) {
    CSelectChannelDlg dlg;
    dlg.SetChannels(&styles_, &colors_);
    dlg.OnInitDialog();
    dlg.show();
    CChannelCheckList* list = dlg.List();
    list->scrollToItem(list->item(9));
    const QRect r = list->visualItemRect(list->item(9));
    // The two points are neighbors on either side of the limit. For a line at left 0 and 200 wide,
    // x = 180 still hits and x = 181 gives -1.
    const QPoint inside(r.left() + r.width() - 20, r.center().y());
    const QPoint margin(r.left() + r.width() - 19, r.center().y());
    EXPECT_EQ(list->HitLine(inside), 9) << "the border counts";
    EXPECT_EQ(list->HitLine(margin), -1) << "the last 20 pixels do not";
    // An item view takes its mouse events on the viewport, not on the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inside);
    EXPECT_TRUE(list->IsChecked(9));
    EXPECT_FALSE(list->IsChecked(5));

    // A right click on an enabled line ticks it and opens its Plot Style.
    int runs = 0;
    // The answer must be installed before the right click, since the click opens the modal dialog
    // and returns only once that is answered. The cast to a reference throws if any other dialog
    // comes up.
    kt::ScriptedDialogs answer([&](QDialog& d) {
        ++runs;
        auto& style = dynamic_cast<CPlotStyleDlg&>(d);
        EXPECT_EQ(style.windowTitle(), "Channel 5 Plot Style");
        style.StyleButton(3)->setChecked(true);
        style.Chooser()->setCurrentColor(QColor(1, 2, 3));
        style.SymbolBox()->setCurrentIndex(2);
        style.accept();
        return int(QDialog::Accepted);
    });
    list->scrollToItem(list->item(5));
    const QRect r5 = list->visualItemRect(list->item(5));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, r5.center());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(list->IsChecked(5));
    // The chosen style is already in the shared styles although Select Channel itself has not been
    // accepted.
    EXPECT_EQ(styles_[5].lineStyle, 3);
    EXPECT_EQ(styles_[5].color, Rgb(1, 2, 3));
    EXPECT_EQ(styles_[5].symbol, 2);
    list->scrollToItem(list->item(4));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(4)).center());
    EXPECT_EQ(runs, 1) << "a disabled line does nothing";
    EXPECT_TRUE(list->IsChecked(5));
}

// Space on an enabled line does what a click does: it becomes the only ticked line, and Space
// on the ticked line leaves it ticked. Return then takes the choice.
TEST_F(DialogsTest, SpaceTicksLikeAClick) {
    const struct {
        const char* name;
        int start; // the current line
        std::vector<Qt::Key> keys;
        int ticked;
    } cases[] = {
        {"on the ticked line", 5, {Qt::Key_Space}, 5},
        {"twice on the ticked line", 5, {Qt::Key_Space, Qt::Key_Space}, 5},
        {"on another line", 2, {Qt::Key_Space}, 2},
        {"on one, then another", 2, {Qt::Key_Space, Qt::Key_Down, Qt::Key_Space}, 5},
        {"up and down over disabled lines",
         9,
         {Qt::Key_Up, Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Up},
         9},
        {"a line without a channel", 3, {Qt::Key_Space}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy for each case, because accepting the dialog writes the choice into it and the
        // next case must again begin with 2 and 5 selected.
        ChannelStyles styles = styles_;
        CSelectChannelDlg dlg;
        dlg.SetChannels(&styles, &colors_);
        dlg.OnInitDialog();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        CChannelCheckList* list = dlg.List();
        list->setFocus();
        list->setCurrentRow(c.start);
        for (Qt::Key key : c.keys)
            QTest::keyClick(list, key);
        // Going over every line proves that exactly one is ticked, not merely that the expected
        // one is.
        for (int line = 0; line < list->count(); ++line)
            EXPECT_EQ(list->IsChecked(line), line == c.ticked) << line;
        // Return is sent to the list, which has the focus, and still has to accept the dialog.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        for (int ch = 0; ch < kChannels; ++ch)
            EXPECT_EQ(styles[std::size_t(ch)].selected, ch == c.ticked ? 1 : 0) << ch;
    }
}

// The hint beside the list shows whole in the font of the day: each line as large as its
// text, beside the list's group and inside the window, also when the window is widened.
TEST_F(DialogsTest, SelectChannelHintShowsWhole) {
    CSelectChannelDlg dlg;
    dlg.SetChannels(&styles_, &colors_);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Compared character for character, the blank at the end of the first text included.
    const char* texts[] = {"Richt click to select ", "channel's plotting", "style"};
    for (const int wider : {0, 150}) {
        SCOPED_TRACE(wider);
        if (wider) {
            const QSize before = dlg.size();
            dlg.resize(before.width() + wider, before.height());
            // The window system may apply a resize later, so the layout is looked at only once the
            // new width has arrived.
            ASSERT_TRUE(kt::WaitFor([&] { return dlg.width() == before.width() + wider; }));
        }
        for (int h = 0; h < 3; ++h) {
            // The three hint labels have consecutive ids. The cast gives null for a control that
            // is not a label.
            const auto* label = qobject_cast<QLabel*>(dlg.Control(IDC_HINT1 + h));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), texts[h]);
            // sizeHint follows the font in use, so the test needs no fixed pixel sizes.
            EXPECT_GE(label->width(), label->sizeHint().width()) << texts[h];
            EXPECT_GE(label->height(), label->sizeHint().height()) << texts[h];
            EXPECT_TRUE(dlg.Client()->rect().contains(label->geometry())) << texts[h];
            EXPECT_GT(label->x(), dlg.Group()->geometry().right()) << texts[h];
        }
    }
    for (int id : {int(IDOK), int(IDCANCEL)})
        EXPECT_TRUE(dlg.Client()->rect().contains(dlg.Control(id)->geometry())) << id;
}

// Select Channel kept larger on another screen opens with its whole frame on this one, OK and
// Cancel inside the window at their distance from its bottom.
TEST_F(DialogsTest, SelectChannelKeptOnALargerScreenOpensWhole) {
    // The placement has to be in the profile before the dialog loads. It would reach to x = 1500
    // and y = 1200.
    KurvoProfile::WriteInt("WindowPostion-131-0-0", "CX", 1200);
    KurvoProfile::WriteInt("WindowPostion-131-0-0", "CY", 1000);
    KurvoProfile::WriteInt("WindowPostion-131-0-0", "X", 300);
    KurvoProfile::WriteInt("WindowPostion-131-0-0", "Y", 200);
    CSelectChannelDlg dlg;
    dlg.SetChannels(&styles_, &colors_);
    dlg.OnInitDialog();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QRect area = dlg.screen()->availableGeometry();
    // Until the window manager has added its frame, both geometries are equal and the check would
    // pass without counting the title bar.
    ASSERT_TRUE(kt::WaitFor([&] {
        return dlg.frameGeometry() != dlg.geometry() && area.contains(dlg.frameGeometry());
    }));
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        const QRect button = dlg.Control(id)->geometry();
        EXPECT_TRUE(dlg.Client()->rect().contains(button)) << id;
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. The gap below
        // each button must be 10 pixels.
        EXPECT_EQ(dlg.Client()->height() - button.bottom() - 1, 330 - 297 - 23) << id;
    }
}

// The dialog's public fields are its data: OnInitDialog loads the controls from them and accept
// writes them back.
TEST_F(DialogsTest, PlotStyleLoadAndStore) {
    CPlotStyleDlg dlg;
    dlg.color = Rgb(10, 20, 30);
    dlg.thickness = 4;
    dlg.lineStyle = 7; // a default style above 4
    dlg.symbol = 1;
    dlg.channel = 12;
    // QColorDialog keeps its custom colors for the whole program, so the load can be checked
    // through the static call below.
    colors_[3] = Rgb(9, 8, 7);
    dlg.customColors = &colors_;
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.StyleButton(0)->isChecked()) << "shown as Solid";
    EXPECT_TRUE(dlg.ThicknessBox()->isEnabled());
    EXPECT_EQ(dlg.ThicknessBox()->currentText(), "4");
    EXPECT_EQ(dlg.SymbolBox()->currentText(), "Circle");
    EXPECT_EQ(dlg.StyleButton(4)->text(), "DashDotDor");
    EXPECT_EQ(QColorDialog::customColor(3), QColor(9, 8, 7));

    dlg.StyleButton(2)->click(); // a broken style: thickness grayed at "1"
    EXPECT_FALSE(dlg.ThicknessBox()->isEnabled());
    EXPECT_EQ(dlg.ThicknessBox()->currentText(), "1");
    EXPECT_EQ(dlg.thickness, 4) << "the stored thickness stays";
    dlg.StyleButton(0)->click();
    // Back on Solid the box shows the stored 4 again, not the "1" it displayed while grayed.
    EXPECT_EQ(dlg.ThicknessBox()->currentText(), "4");
    // The argument is an index into the box, which begins at thickness 1, so index 1 is stored as
    // 2.
    dlg.OnThicknessChanged(1);
    dlg.accept();
    EXPECT_EQ(dlg.lineStyle, 0);
    EXPECT_EQ(dlg.thickness, 2);
    EXPECT_EQ(dlg.color, Rgb(10, 20, 30));
    EXPECT_EQ(dlg.symbol, 1);
}

TEST_F(DialogsTest, CaptionsFollowTheirBoxes) {
    CCaptionsDlg dlg;
    dlg.plotTitle = "P";
    dlg.yAxisTitle = "Y";
    dlg.specifyY = 1;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.Edit(0)->isEnabled());
    EXPECT_TRUE(dlg.Edit(2)->isEnabled());
    // The text is loaded even when its box is off and the edit is grayed.
    EXPECT_EQ(dlg.Edit(0)->text(), "P");
    dlg.Specify(0)->click();
    EXPECT_TRUE(dlg.Edit(0)->isEnabled());
    dlg.Edit(0)->setText("New");
    dlg.accept();
    EXPECT_EQ(dlg.plotTitle, "New");
    EXPECT_EQ(dlg.specifyPlot, 1);
    EXPECT_EQ(dlg.yAxisTitle, "Y");
}

TEST_F(DialogsTest, LogParametersCheckTheInterval) {
    CLogParamsDlg dlg;
    dlg.interval = 25;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.IntervalEdit()->isEnabled()) << "no time stamps";
    EXPECT_TRUE(dlg.FormattedButton()->isChecked());
    dlg.EnableBox()->click();
    EXPECT_TRUE(dlg.IntervalEdit()->isEnabled());
    // One below the range, one above it, one that is no number, and nothing at all.
    for (const char* bad : {"0", "1000001", "x", ""}) {
        dlg.IntervalEdit()->setText(bad);
        dlg.accept();
        // A refused accept does not finish the dialog, so the result keeps its initial 0.
        EXPECT_EQ(dlg.result(), 0) << bad;
    }
    EXPECT_EQ(prompts.TakeTexts()[0], "Please enter an integer between 1 and 1000000.");
    // The upper limit itself is accepted.
    dlg.IntervalEdit()->setText("1000000");
    dlg.CommaButton()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.interval, 1000000);
    EXPECT_EQ(dlg.timeStamping, 1);
    EXPECT_EQ(dlg.commaSeparated, 1);
    EXPECT_EQ(dlg.formattedText, 0);
}

} // namespace
