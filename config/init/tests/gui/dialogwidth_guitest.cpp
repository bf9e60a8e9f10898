// Every dialog of the utility, as it is shown, is wide enough for its title (which the window
// system would otherwise shorten, "Interrupt ... elections") and shows each of its texts
// whole within its bounds.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include "aboutdlg.hpp"
#include "autoloaddlg.hpp"
#include "boardconfigdlg.hpp"
#include "boardstringdlg.hpp"
#include "channelrangedlg.hpp"
#include "envstringdlg.hpp"
#include "ioaddressdlg.hpp"
#include "settingsdialogrows.hpp"
#include "titlefit.hpp"

using namespace vcfg;

namespace {

// The width w needs to show text whole: a push button its text within its frame (its size
// hint holds a minimum width of the style's besides), any other its size hint.
int NeededWidth(const QWidget* w, QString text) {
    if (!qobject_cast<const QPushButton*>(w)) return w->sizeHint().width();
    text.remove(QLatin1Char('&'));
    return w->fontMetrics().horizontalAdvance(text) +
           2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
}

// Why dialog d, shown, is too narrow for its title or cuts one of its texts; "" when not.
QString Narrowness(QDialog& d) {
    if (d.width() < TitleWidth(&d))
        return QStringLiteral("%1 wide for the title \"%2\", which needs %3")
            .arg(d.width())
            .arg(d.windowTitle())
            .arg(TitleWidth(&d));
    for (QWidget* w : d.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QAbstractButton*>(w);
        if ((!label && !button) || !w->isVisible() || w->window() != &d) continue;
        const QString text = label ? label->text() : button->text();
        if (text.isEmpty()) continue;
        const QRect inDialog(w->mapTo(&d, QPoint(0, 0)), w->size());
        if (w->width() < NeededWidth(w, text) || !d.rect().contains(inDialog))
            return QStringLiteral("\"%1\" cut: %2 wide of %3, at %4,%5 in %6 x %7")
                .arg(text)
                .arg(w->width())
                .arg(NeededWidth(w, text))
                .arg(inDialog.x())
                .arg(inDialog.y())
                .arg(d.width())
                .arg(d.height());
    }
    return {};
}

} // namespace

class DialogWidthTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<vcfgtest::GuiEnv> env;
    QStringList narrow;

    // The next dialog run is shown and looked at, then cancelled.
    void LookAtTheNextRun() {
        env->Then([this](CDataDialog& d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            if (const QString why = Narrowness(d); !why.isEmpty())
                narrow << d.windowTitle() + ": " + why;
            d.reject();
            d.hide();
        });
    }

  private slots:
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        narrow.clear();
    }
    void cleanup() { env.reset(); }

    void everySettingsDialogIsWideEnough_data() { vcfgtest::AddSettingsDialogRows(); }
    void everySettingsDialogIsWideEnough() {
        QFETCH(vcfgtest::SettingEditorRun, edit);
        const auto frame = vcfgtest::OpenFamilyRig(*env);
        QVERIFY(frame);
        QWidget parent;
        CInitSettingsDlg dlg(*frame, &parent);
        LookAtTheNextRun();
        edit(*frame, dlg);
        QCOMPARE(env->modalRuns, 1);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QLatin1Char('\n'))));
    }

    void theOtherDialogsAreWideEnough() {
        const auto frame = vcfgtest::OpenFamilyRig(*env);
        QVERIFY(frame);
        QWidget parent;
        CInitSettingsDlg init(*frame, &parent);
        CBoardConfigDlg boards(*frame, &parent);
        CEnvStringDlg envString(&parent);
        CBoardStringDlg boardString(&parent);
        CAutoLoadDlg autoLoad(&parent);
        CIoAddressDlg address(&parent);
        address.m_addressList = {"0x300", "0x310"};
        CAboutDlg about(&parent);
        CChannelRangeDlg range(&parent);
        range.m_range.end = 15;
        for (CDataDialog* d : std::initializer_list<CDataDialog*>{
                 &init, &boards, &envString, &boardString, &autoLoad, &address, &about, &range}) {
            LookAtTheNextRun();
            d->DoModal();
        }
        QCOMPARE(env->modalRuns, 8);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(DialogWidthTest)
#include "dialogwidth_guitest.moc"
