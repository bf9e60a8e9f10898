// The dialogs of the utility are built once and run again and again. Each run shows the
// dialog for real and starts with the keyboard focus on its first field, also after the
// previous run of the same dialog ended with the focus on its last field.
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "settingsdialogrows.hpp"

using namespace vcfg;
using vcfgtest::Q;

namespace {

// A control of a dialog by the name tests know it by: the nearest widget up from widget
// (an editable combo's line edit, say) that has a name of its own.
QString NameOf(const QWidget* widget) {
    while (widget && widget->objectName().isEmpty())
        widget = widget->parentWidget();
    return widget ? widget->objectName() : QStringLiteral("(none)");
}

// What Tab stops at in dialog, in Tab order.
QList<QWidget*> TabStops(QWidget& dialog) {
    QList<QWidget*> stops;
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            w->window() == &dialog && !w->focusProxy())
            stops << w;
    return stops;
}

// The last field before the dialog's buttons; the last button when the first field is the
// only one.
QWidget* LastField(QWidget& dialog) {
    const QList<QWidget*> stops = TabStops(dialog);
    for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (!qobject_cast<QPushButton*>(*it) && *it != stops.front()) return *it;
    return stops.isEmpty() ? nullptr : stops.back();
}

} // namespace

class DialogFocusTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<vcfgtest::GuiEnv> env;

    // Where the focus stands as each of three runs begins; run runs the dialog, and each run
    // ends with OK after the focus was moved to the last field.
    QStringList FocusAtEachStart(const std::function<void()>& run) {
        QStringList focused;
        for (int i = 0; i < 3; ++i) {
            env->Then([&](CDataDialog& d) {
                d.show();
                QVERIFY(QTest::qWaitForWindowActive(&d));
                focused << NameOf(QApplication::focusWidget());
                QWidget* last = LastField(d);
                QVERIFY(last);
                last->setFocus(Qt::TabFocusReason);
                QCOMPARE(QApplication::focusWidget(), last);
                d.accept();
                d.hide();
            });
            run();
            if (!env->handlers.empty()) return {QStringLiteral("no dialog ran")};
        }
        return focused;
    }

  private slots:
    void init() { env = std::make_unique<vcfgtest::GuiEnv>(); }
    void cleanup() { env.reset(); }

    void everyRunStartsOnTheFirstField_data() { vcfgtest::AddSettingsDialogRows(); }

    void everyRunStartsOnTheFirstField() {
        QFETCH(vcfgtest::SettingEditorRun, edit);
        QFETCH(QString, first);
        const auto opened = vcfgtest::OpenFamilyRig(*env);
        QVERIFY(opened);
        CMainFrameModel& frame = *opened;
        QWidget parent;
        CInitSettingsDlg dlg(frame, &parent);

        QCOMPARE(FocusAtEachStart([&] { edit(frame, dlg); }), QStringList({first, first, first}));
    }

    // The Initialization Settings dialog itself begins on its tree.
    void theInitializationSettingsStartOnTheTree() {
        CMainFrameModel frame;
        QWidget parent;
        CInitSettingsDlg dlg(frame, &parent);
        const QString tree = QStringLiteral("tree1000");
        QCOMPARE(FocusAtEachStart([&] { dlg.DoModal(); }), QStringList({tree, tree, tree}));
    }
};

QTEST_MAIN(DialogFocusTest)
#include "dialogfocus_guitest.moc"
