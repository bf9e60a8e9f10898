// Windows on a screen that is small for them: a 1280 by 1024 screen at a scale factor of 2
// leaves 640 by 512 for the program's windows, frames included.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "boardconfigdlg.hpp"
#include "guitestutil.hpp"
#include "mainframe.hpp"
#include "vorn/screenhold.hpp"
#include "vornconfigapp.hpp"

using namespace vcfg;
using vcfgtest::BoardSection;

namespace {

// The geometry (frame excluded) that a window of geometry client and frame margins frame
// takes so that its frame lies within available: its frame's corner is its own less the frame,
// as the program takes it.
QRect FitWindowRect(const QRect& client, const QMargins& frame, const QRect& available,
                    const QSize& minimum) {
    const QPoint offset(frame.left(), frame.top());
    return vorn::HoldFrameInArea(client.topLeft() - offset, client.size(), minimum, frame,
                                 available)
        .translated(offset);
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private:
    // The window's frame and every button inside the screen's free area.
    static void VerifyWhollyOnScreen(QWidget& window) {
        const QRect available = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
                                .arg(window.windowTitle())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(available.width())
                                .arg(available.height())));
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(available.contains(shown), qPrintable(button->text()));
            QVERIFY2(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)),
                                                  button->size())),
                     qPrintable(button->text()));
        }
    }

  private slots:
    void theScreenIsSmall() {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 512));
    }

    void fitWindowRect() {
        const QRect screen(0, 0, 640, 512);
        const QMargins frame(2, 20, 2, 2);
        const struct {
            QRect client;
            QSize minimum;
            QRect fitted;
        } cases[] = {
            {{100, 100, 300, 200}, {0, 0}, {100, 100, 300, 200}},  // fits: unchanged
            {{-30, 50, 700, 320}, {0, 0}, {2, 50, 636, 320}},      // too wide
            {{400, 100, 300, 200}, {0, 0}, {338, 100, 300, 200}},  // out on the right
            {{100, 400, 300, 200}, {0, 0}, {100, 310, 300, 200}},  // out at the bottom
            {{-50, -10, 300, 200}, {0, 0}, {2, 20, 300, 200}},     // out left and top
            {{10, 10, 300, 900}, {0, 0}, {10, 20, 300, 490}},      // too high
            {{300, 300, 100, 100}, {800, 600}, {2, 20, 800, 600}}, // even the minimum is too
                                                                   // big: the caption shows
        };
        for (const auto& c : cases)
            QCOMPARE(FitWindowRect(c.client, frame, screen, c.minimum), c.fitted);
    }

    // The Board Configurations dialog asks for 700 pixels and the main window for 640: both
    // open wholly on the screen with every button in view.
    void theProgramsWindowsOpenOnTheScreen() {
        vcfgtest::GuiEnv env;
        const std::string con =
            env.Con("rig.con", BoardSection(0, "0", env.Caps("abc.cap")));
        CVornConfigApp app;
        QVERIFY(app.InitInstance({QString::fromStdString(con)}));
        CMainFrame& frame = *app.m_pMainFrame;
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        VerifyWhollyOnScreen(frame);

        CBoardConfigDlg& dialog = frame.m_boardConfigDlg;
        dialog.Load();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(20); // the check once framed
        VerifyWhollyOnScreen(dialog);
        for (const char* name : {"button1", "button2", "button3", "button6"})
            QVERIFY(dialog.findChild<QPushButton*>(QString::fromLatin1(name))->isVisible());
        dialog.reject();
    }

    // A dialog the program does not place opens centred over its owner, as dialogs do.
    void aDialogOpensOverItsOwner() {
        KeepWindowsOnScreen();
        QWidget owner;
        owner.setGeometry(200, 150, 400, 300);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QDialog dialog(&owner);
        dialog.resize(200, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(20); // the check once framed
        const QPoint offset = dialog.geometry().center() - owner.geometry().center();
        QVERIFY2(offset.manhattanLength() <= 40,
                 qPrintable(QStringLiteral("dialog at %1,%2")
                                .arg(dialog.geometry().x())
                                .arg(dialog.geometry().y())));
        VerifyWhollyOnScreen(dialog);
        dialog.reject();
    }

    // Any dialog, also one the program does not build itself.
    void aDialogThatOpensOutsideIsMovedIn() {
        KeepWindowsOnScreen();
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Off to the side"));
        dialog.setGeometry(500, 400, 400, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        VerifyWhollyOnScreen(dialog);
    }
};

// A screen of 1280 by 1024 pixels at a scale factor of 2, set before the application starts.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 1280, "height": 1024,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screenfit_guitest.moc"
