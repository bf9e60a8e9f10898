// Every message box shows the icon of its kind: a warning for a missing key or a refused value,
// a question for a box that asks, an error for what ends the work. The boxes are met through
// the program's own code, and the real box shows the icon it is given.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "boardnode.hpp"
#include "configqtprompts.hpp"
#include "dacdevice.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "inittestutil.hpp"
#include "mainframemodel.hpp"
#include "settingsdlg_filter.hpp"
#include "settingtreetags.hpp"

using namespace vcfg;
using vcfgtest::GuiEnv;

namespace {

// Makes the program show one box, with env's files and prompts.
using Trigger = std::function<void(GuiEnv&)>;

// A board section read from an environment file holding section.
Trigger ReadBoard(std::function<std::string(GuiEnv&)> section) {
    return [section](GuiEnv& env) {
        CBoardNode board;
        board.Read(env.dir.Write("a.con", section(env)), "Board0");
    };
}

std::string CapsFile(GuiEnv& env) {
    return env.Caps("abc.cap");
}

} // namespace

Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Icon)

class MessageIconsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<GuiEnv> env;

  private slots:
    void init() { env = std::make_unique<GuiEnv>(); }
    void cleanup() { env.reset(); }

    void eachBoxHasTheIconOfItsKind_data() {
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<Icon>("icon");
        QTest::newRow("missing BoardCapsFile")
            << ReadBoard([](GuiEnv&) { return "[Board0]\nBoardID=0\nDeviceDrvPath=/x/\n"; })
            << Icon::Warning;
        QTest::newRow("missing DeviceDrvPath") << ReadBoard([](GuiEnv& e) {
            return "[Board0]\nBoardID=0\nBoardCapsFile=" + CapsFile(e) + "\nIoBaseAddr=0x300\n";
        }) << Icon::Warning;
        QTest::newRow("missing IoBaseAddr") << ReadBoard([](GuiEnv& e) {
            return "[Board0]\nBoardID=0\nBoardCapsFile=" + CapsFile(e) + "\nDeviceDrvPath=/x/\n";
        }) << Icon::Warning;
        QTest::newRow("capabilities file to locate") << ReadBoard([](GuiEnv& e) {
            return "[Board0]\nBoardID=0\nBoardCapsFile=" + e.dir.File("gone.cap") +
                   "\nDeviceDrvPath=/x/\nIoBaseAddr=0x300\n";
        }) << Icon::Question;
        QTest::newRow("no BoardIniFile to save into") << Trigger([](GuiEnv& e) {
            CMainFrameModel frame;
            frame.LoadConfiguration(e.dir.Write("a.con", "[Environment]\nEnvString=x\n"));
            frame.Save();
        }) << Icon::Warning;
        QTest::newRow("save the changes first") << Trigger([](GuiEnv& e) {
            CMainFrameModel frame;
            frame.LoadConfiguration(e.Con("a.con", ""));
            frame.m_environment.SetEnvString("Changed");
            frame.SaveModified();
        }) << Icon::Question;
        QTest::newRow("a channel number set by the utility") << Trigger([](GuiEnv& e) {
            CBoardCaps caps;
            caps.Read(e.dir.Write("rig.cap", vcinit::RichCapsText()));
            CDacLogicalDevice dac(caps.m_dac[0].get());
            CMainFrameModel frame;
            QWidget parent;
            CInitSettingsDlg dlg(frame, &parent);
            EditDacSetting(dac, kInitItemBase + kTagMinStartChan, dlg);
        }) << Icon::Warning;
        QTest::newRow("a refused number") << Trigger([](GuiEnv&) {
            CFilterDlg filter;
            filter.m_strFilterFreq = "10";
            filter.m_freqRule = {NumberForm::Real, "10", "100"};
            filter.Load();
            filter.findChild<QLineEdit*>(QStringLiteral("edit1003"))->setText("x");
            filter.accept();
        }) << Icon::Warning;
    }

    void eachBoxHasTheIconOfItsKind() {
        QFETCH(Trigger, trigger);
        QFETCH(Icon, icon);
        trigger(*env);
        QVERIFY(!env->prompts.shown.empty());
        QCOMPARE(int(env->prompts.shown[0].icon), int(icon));
        // What follows (the missing capabilities file asks to be located) has its icon too.
        for (const vorn::Shown& asked : env->prompts.shown)
            QVERIFY2(asked.icon != Icon::None, asked.text.c_str());
    }

    // The real box: the icon asked for, whatever the buttons.
    void theBoxShowsTheIcon_data() {
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<int>("shown");
        QTest::newRow("warning") << Icon::Warning << int(QMessageBox::Warning);
        QTest::newRow("error") << Icon::Error << int(QMessageBox::Critical);
        QTest::newRow("question") << Icon::Question << int(QMessageBox::Question);
        QTest::newRow("information") << Icon::Information << int(QMessageBox::Information);
    }

    void theBoxShowsTheIcon() {
        QFETCH(Icon, icon);
        QFETCH(int, shown);
        CQtPrompts prompts;
        int seen = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = box->icon();
            QVERIFY(!box->iconPixmap().isNull());
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(prompts.MessageBox("text", kAppTitle, Buttons::Ok, icon), Answer::Ok);
        QCOMPARE(seen, shown);
    }
};

QTEST_MAIN(MessageIconsTest)
#include "messageicons_guitest.moc"
