// The Expansion Panels dialog on analog-input devices of capabilities files written here: the
// channel-list rules fill the combos, OK asks before the panels change and rebuilds the
// device's panel and channel lists.
#include <QComboBox>
#include <QtTest>

#include "adcdevice.hpp"
#include "caps.hpp"
#include "guitestutil.hpp"
#include "inittestutil.hpp"
#include "settingsdlg_expansionpanels.hpp"
#include "settingsdlgguitestutil.hpp"

using namespace vcfg;
using namespace vcfgtest;

// The Expansion Panels dialog on analog-input devices of capabilities files written here.
class ExpansionPanelsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<vcfgtest::GuiEnv> env;
    CBoardCaps caps;
    std::unique_ptr<CAdcLogicalDevice> device;
    std::unique_ptr<CExpansionPanelsDlg> dlg;

    // A device of product code with the panels offered and the stored panel list.
    void MakeDevice(const std::string& productId, const std::string& panels, int panelSlots,
                    CStringList stored) {
        vcinit::RigOptions rig;
        rig.productId = productId;
        rig.adcExtra = panels + "MaxNumExpPanels=" + std::to_string(panelSlots) + "\n";
        // The rich section's own panel keys come after these and are ignored.
        QCOMPARE(caps.Read(env->dir.Write("rig.cap", vcinit::RichCapsText(rig))), 1);
        device = std::make_unique<CAdcLogicalDevice>(caps.m_adc[0].get());
        device->m_nProductCode = static_cast<int>(std::stol(productId));
        device->m_nPanelSlots = panelSlots;
        device->ExpansionPanel.committed = device->ExpansionPanel.working = stored;
        device->ChannelList.working = {"3", "4"};
        device->GainList.working = {"1", "1"};
        device->ChannelDataOffsetList.channels.working = {"3"};
        device->ChannelDataOffsetList.values.working = {"BIPOLAR"};
        device->ChannelInputConfigList.channels.working = {"3"};
        device->ChannelInputConfigList.values.working = {"SE"};
        dlg->m_pDevice = device.get();
    }

  private slots:
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        dlg = std::make_unique<CExpansionPanelsDlg>();
    }
    void cleanup() {
        dlg.reset();
        device.reset();
        env.reset();
    }

    void changingTheFirstPanelAsksFirst() {
        MakeDevice("1",
                   "ExpPanelSel0=TB7500_16, 1, software\nExpPanelSel1=TB7500_64, 2, software\n"
                   "ExpPanelSel2=TB7500_TC, 3, software\n",
                   1, {"TB7500_16"});
        dlg->Load();
        QCOMPARE(Items(dlg->PanelCombo(0)), (QStringList{"TB7500_16", "TB7500_64", "TB7500_TC"}));
        QCOMPARE(Shown(dlg->PanelCombo(0)), QStringLiteral("TB7500_16"));
        QVERIFY(!dlg->PanelCombo(1)->isEnabled());
        QCOMPARE(Shown(dlg->GainCombo(0)), QStringLiteral("1"));
        Choose(dlg->PanelCombo(0), QStringLiteral("TB7500_64"));
        dlg->OnPanelTypeChanged(0);

        env->prompts.Reply(Answer::Cancel);
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(env->prompts.Texts(),
                 std::vector<std::string>{
                     "Panels have changed.\nAll channel lists will be reset.\n\nContinue?"});
        QCOMPARE(env->prompts.shown[0].buttons, Buttons::OkCancel);
        QCOMPARE(env->prompts.shown[0].icon, Icon::Question);
        QCOMPARE(device->ExpansionPanel.working, CStringList{"TB7500_16"});
        QCOMPARE(device->ChannelList.working, (CStringList{"3", "4"}));

        dlg->Load();
        Choose(dlg->PanelCombo(0), QStringLiteral("TB7500_64"));
        dlg->OnPanelTypeChanged(0);
        env->prompts.Reply(Answer::Ok);
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(device->ExpansionPanel.working, CStringList{"TB7500_64"});
        QCOMPARE(device->ChannelList.working, CStringList{"0"});
        QCOMPARE(device->GainList.working, CStringList{"1"});
        QVERIFY(device->ChannelInputConfigList.channels.working.empty());
        QCOMPARE(device->ChannelDataOffsetList.values.working, CStringList{"BIPOLAR"});
        // The new panel's channels were applied to the device.
        QCOMPARE(device->PanelChannelList.working.size(), std::size_t(64));
        QCOMPARE(device->MaxEndChan.working, std::string("63"));
        QCOMPARE(device->ExpansionPanel.committed, CStringList{"TB7500_16"}); // working only
    }

    // A chain of panels with more channels than a device holds: OK names the count and keeps
    // the dialog open with its rows, so that a panel can be taken away.
    void tooManyChannelsKeepTheDialogOpen() {
        MakeDevice("512", "ExpPanelSel0=NONE, 0, software\nExpPanelSel1=K6031HLEX, 1, software\n",
                   8, {"NONE"});
        dlg->Load();
        for (int row = 0; row < 5; ++row) {
            Choose(dlg->PanelCombo(row), QStringLiteral("K6031HLEX"));
            dlg->OnPanelTypeChanged(row);
        }
        dlg->setResult(QDialog::Rejected);
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(env->prompts.Texts().size(), std::size_t(1));
        QCOMPARE(device->ExpansionPanel.working, CStringList{"NONE"});
        // The rules still answer the rows: the last panel goes, and OK takes the rest.
        Choose(dlg->PanelCombo(4), QStringLiteral("NONE"));
        dlg->OnPanelTypeChanged(4);
        QVERIFY(!dlg->PanelCombo(5)->isEnabled());
        env->prompts.Reply(Answer::Ok);
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(device->ExpansionPanel.working, CStringList(4, "K6031HLEX"));
    }

    void addingAPanelAsksNothing() {
        MakeDevice("16",
                   "ExpPanelSel0=K6031HLEX, 1, software\nExpPanelSel1=K6031CLEX, 2, software\n", 2,
                   {"K6031HLEX"});
        dlg->Load();
        QCOMPARE(Shown(dlg->PanelCombo(0)), QStringLiteral("K6031HLEX"));
        QCOMPARE(Shown(dlg->PanelCombo(1)), QStringLiteral("NONE"));
        QVERIFY(dlg->PanelCombo(1)->isEnabled());
        for (int row = 2; row < CExpansionPanelsDlg::kRows; ++row) {
            QVERIFY(!dlg->PanelCombo(row)->isEnabled());
            QVERIFY(!dlg->GainCombo(row)->isEnabled());
        }
        Choose(dlg->PanelCombo(1), QStringLiteral("K6031CLEX"));
        dlg->OnPanelTypeChanged(1);
        dlg->accept();
        QVERIFY(env->prompts.shown.empty());
        QCOMPARE(device->ExpansionPanel.working, (CStringList{"K6031HLEX", "K6031CLEX"}));
        QCOMPARE(device->ChannelList.working, (CStringList{"3", "4"}));
    }

    void everyRowNoneLeavesOneEntry() {
        MakeDevice("16", "ExpPanelSel0=NONE, 0, software\nExpPanelSel1=K6031HLEX, 1, software\n", 3,
                   {"K6031HLEX", "K6031HLEX", "K6031HLEX"});
        dlg->Load();
        Choose(dlg->PanelCombo(0), QStringLiteral("NONE"));
        dlg->OnPanelTypeChanged(0);
        for (int row = 1; row < 3; ++row) {
            QCOMPARE(Shown(dlg->PanelCombo(row)), QStringLiteral("NONE"));
            QVERIFY(!dlg->PanelCombo(row)->isEnabled());
            QCOMPARE(Shown(dlg->GainCombo(row)), QStringLiteral("n/a"));
        }
        env->prompts.Reply(Answer::Ok);
        dlg->accept();
        QCOMPARE(device->ExpansionPanel.working, CStringList{"NONE"});
    }

    // The dialog has eight rows; panels stored beyond them stay as they are, unless a row
    // shown ends the list earlier.
    void panelsBeyondTheRowsAreKept() {
        const CStringList ten(10, "K6031HLEX");
        MakeDevice("16",
                   "ExpPanelSel0=K6031HLEX, 1, software\nExpPanelSel1=K6031CLEX, 2, software\n", 10,
                   ten);
        dlg->Load();
        dlg->accept();
        QVERIFY(env->prompts.shown.empty());
        QCOMPARE(device->ExpansionPanel.working, ten);

        dlg->Load();
        Choose(dlg->PanelCombo(7), QStringLiteral("K6031CLEX"));
        dlg->OnPanelTypeChanged(7);
        env->prompts.Reply(Answer::Ok);
        dlg->accept();
        CStringList changed = ten;
        changed[7] = "K6031CLEX";
        QCOMPARE(device->ExpansionPanel.working, changed);

        dlg->Load();
        Choose(dlg->PanelCombo(5), QStringLiteral("NONE"));
        dlg->OnPanelTypeChanged(5);
        env->prompts.Reply(Answer::Ok);
        dlg->accept();
        QCOMPARE(device->ExpansionPanel.working, CStringList(5, "K6031HLEX"));
    }

    // Tab goes along each row, a panel's type and then its fixed gain, before the next row
    // and at last the buttons; Shift+Tab goes back the same way.
    void tabFollowsEachRow() {
        // Thermocouple panels, whose fixed gain can be chosen, in every row.
        MakeDevice("512", "ExpPanelSel0=K6031TCEX, 3, software\n", 8, CStringList(8, "K6031TCEX"));
        dlg->Load();
        QStringList expected;
        for (int row = 0; row < CExpansionPanelsDlg::kRows; ++row)
            for (QComboBox* combo : {dlg->PanelCombo(row), dlg->GainCombo(row)})
                if (combo->isEnabled()) expected << combo->objectName();
        QVERIFY2(expected.size() == 2 * CExpansionPanelsDlg::kRows, qPrintable(expected.join(' ')));
        expected << QStringLiteral("button1") << QStringLiteral("button2");

        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        dlg->PanelCombo(0)->setFocus(Qt::TabFocusReason);
        QStringList forward;
        for (int i = 0; i < expected.size(); ++i) {
            forward << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(forward, expected);
        QCOMPARE(QApplication::focusWidget(), dlg->PanelCombo(0)); // round to the first again
        QStringList backward;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            backward.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(backward, expected);
        dlg->reject();
    }

    void aBoardWithoutChannelListRulesIsLeftAlone() {
        MakeDevice("99", "ExpPanelSel0=TB7500_16, 1, software\n", 1, {"TB7500_16"});
        dlg->Load();
        for (int row = 0; row < CExpansionPanelsDlg::kRows; ++row) {
            QVERIFY(!dlg->PanelCombo(row)->isEnabled());
            QVERIFY(!dlg->GainCombo(row)->isEnabled());
        }
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(device->ExpansionPanel.working, CStringList{"TB7500_16"});
        QCOMPARE(device->ChannelList.working, (CStringList{"3", "4"}));
        QVERIFY(env->prompts.shown.empty());
        // Nor does the dialog fail without any device.
        dlg->m_pDevice = nullptr;
        dlg->Load();
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(ExpansionPanelsTest)
#include "settingsdlg_panels_guitest.moc"
