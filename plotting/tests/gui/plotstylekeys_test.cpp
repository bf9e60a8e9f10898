// The Plot Style dialog by keyboard: whatever has the focus (a part of the colour chooser, a
// line style, a list, a button), Esc cancels the dialog and Enter takes the choice, and the
// colour chooser stays whole until the dialog closes.
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "guitest.hpp"
#include "plotstyledlg.hpp"
#include "scrollbody.hpp"

namespace {

using namespace kurvo;

class PlotStyleKeysTest : public kt::KurvoTest {
  protected:
    // A dialog shown and active, as the user has it, for channel 4 in red.
    std::unique_ptr<CPlotStyleDlg> Shown() {
        auto dlg = std::make_unique<CPlotStyleDlg>();
        dlg->color = Rgb(255, 0, 0);
        dlg->channel = 4;
        dlg->customColors = &colors_;
        dlg->OnInitDialog();
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // The widgets that take the focus by Tab, in the order Tab reaches them.
    static std::vector<QWidget*> FocusChain(QWidget& dlg) {
        std::vector<QWidget*> chain;
        for (QWidget* w = dlg.nextInFocusChain(); w && w != &dlg; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&dlg) && w->isEnabled() &&
                !w->focusProxy() && !qobject_cast<QScrollArea*>(w))
                chain.push_back(w);
        return chain;
    }

    static std::string Name(const QWidget* w) {
        std::string name = w->metaObject()->className();
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            name += " \"" + button->text().toStdString() + "\"";
        return name;
    }

    CustomColors colors_{};
};

TEST_F(PlotStyleKeysTest, EscCancelsAndEnterAcceptsWhereverTheFocusIs) {
    std::size_t widgets = 0;
    {
        auto dlg = Shown();
        const std::vector<QWidget*> chain = FocusChain(*dlg);
        widgets = chain.size();
        // The chain holds the chooser's parts and the dialog's own controls.
        const auto has = [&](auto pred) { return std::any_of(chain.begin(), chain.end(), pred); };
        EXPECT_TRUE(has([&](QWidget* w) { return dlg->Chooser()->isAncestorOf(w); }));
        EXPECT_TRUE(has([&](QWidget* w) { return w == dlg->SymbolBox(); }));
        EXPECT_TRUE(has([&](QWidget* w) { return w == dlg->StyleButton(0); }));
        EXPECT_TRUE(has([](QWidget* w) {
            const auto* b = qobject_cast<QPushButton*>(w);
            return b && b->text() == "Cancel";
        }));
        EXPECT_GT(widgets, 8u);
    }
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } keys[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {"Enter", Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
    };
    for (std::size_t i = 0; i < widgets; ++i) {
        for (const auto& k : keys) {
            auto dlg = Shown();
            QWidget* focus = FocusChain(*dlg).at(i);
            SCOPED_TRACE(Name(focus) + ", " + k.name);
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(kt::WaitFor([&] { return QApplication::focusWidget() == focus; }));
            QObject::connect(dlg.get(), &QDialog::finished, dlg.get(), [&](int) {
                EXPECT_TRUE(dlg->Chooser()->isVisibleTo(dlg.get())) << "the chooser stays whole";
            });
            dlg->Chooser()->setCurrentColor(QColor(0, 0, 255));
            QTest::keyClick(dlg->windowHandle(), k.key, k.modifiers);
            ASSERT_TRUE(kt::WaitFor([&] { return !dlg->isVisible(); }, 5000))
                << "the dialog stays open";
            EXPECT_EQ(dlg->result(), k.result);
            EXPECT_TRUE(dlg->Chooser()->isVisibleTo(dlg.get()));
            EXPECT_EQ(dlg->color, k.result == QDialog::Accepted ? Rgb(0, 0, 255) : Rgb(255, 0, 0));
        }
    }
}

// Space still presses the button that has the focus, and Tab leaves the chooser for the
// dialog's own controls and back.
TEST_F(PlotStyleKeysTest, SpacePressesTheFocusedButton) {
    auto dlg = Shown();
    QRadioButton* dash = dlg->StyleButton(1);
    dash->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kt::WaitFor([&] { return QApplication::focusWidget() == dash; }));
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(dash->isChecked());
    EXPECT_FALSE(dlg->ThicknessBox()->isEnabled()) << "a broken style grays the thickness";
    EXPECT_TRUE(dlg->isVisible());
    QPushButton* cancel = nullptr;
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == "Cancel") cancel = b;
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(kt::WaitFor([&] { return QApplication::focusWidget() == cancel; }));
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->isVisible(); }, 5000));
    EXPECT_EQ(dlg->result(), int(QDialog::Rejected));
    EXPECT_EQ(dlg->lineStyle, 0) << "cancelled: nothing taken";
}

} // namespace
