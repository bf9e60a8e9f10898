// The settings dialogs driven through their load, their controls and OK: what each combo
// offers and selects, which controls are enabled, and what comes back. The choice lists are
// made here.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "caps.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "settingsdlgguitestutil.hpp"

using namespace vcfg;
using namespace vcfgtest;

// Each test gives a dialog its choice lists by pointer and its present values as strings or flags,
// calls Load() to fill the controls, changes some of them, and closes with accept() or reject().
// The same members are then read back. Load() can be repeated on one dialog, and many tests do so
// to show that nothing of the previous run remains. A combo that is disabled or has no selection
// leaves its member as it was. The lists are locals that must stay alive while the dialog uses
// them.
class SettingsDlgTest : public QObject {
    Q_OBJECT

  private:
    // Records the prompts shown when a dialog refuses its input. It is renewed for every test, so
    // Texts() holds only that test's own messages.
    std::unique_ptr<vcfgtest::GuiEnv> env;

  private slots:
    void init() { env = std::make_unique<vcfgtest::GuiEnv>(); }
    void cleanup() { env.reset(); }

    void captionsAndControls() {
        QWidget parent;
        CMainFrameModel frame;
        // The nested dialogs are members of this one, so an empty frame with no configuration is
        // enough to look at their captions and controls.
        CInitSettingsDlg dlg(frame, &parent);
        // Captions are compared letter for letter, and the numbers are ids of combos that must
        // exist. An empty list means that no combo is looked for, not that the dialog has none.
        const struct {
            QDialog* dialog;
            const char* caption;
            std::vector<int> combos;
        } cases[] = {
            {&dlg.m_ldsStringDlg, "Board User String", {}},
            {&dlg.m_errorControlDlg, "Error Control", {}},
            {&dlg.m_bufferConfigDlg, "Buffer Configurations", {1007}},
            {&dlg.m_dataTransferDlg, "Data Tranfer Configurations", {1007, 1008}},
            {&dlg.m_dmaChannelDlg, "DMA Channel Selections", {1007}},
            {&dlg.m_interruptLevelDlg, "Interrupt Level Selections", {1007}},
            {&dlg.m_inputConfigDlg, "Input Configuration Seletions", {1007}},
            {&dlg.m_outputConfigDlg, "Output Configuration Seletions", {1007}},
            {&dlg.m_dataRangeDlg, "Input/Output Data Range Selections", {1007, 1008, 1009}},
            {&dlg.m_clockDlg, "Clock Selections", {1007, 1008, 1009, 1010, 1012}},
            {&dlg.m_triggerDlg, "Trigger Selections", {1007, 1008, 1009, 1010, 1012}},
            {&dlg.m_gateDlg, "Gate Selections", {1007, 1008}},
            {&dlg.m_burstDlg, "Burst Selections", {1007, 1008}},
            {&dlg.m_filterDlg, "Filter Selections", {1007}},
            {&dlg.m_expansionPanelsDlg,
             "Expansion Panels",
             {1007, 1008, 1009, 1010, 1012, 1013, 1014, 1015, 1029, 1030, 1031, 1032, 1033, 1034,
              1035, 1036}},
            {&dlg.m_counterParamsDlg, "Counter Parameters", {1030, 1031}},
        };
        for (const auto& c : cases) {
            QCOMPARE(c.dialog->windowTitle(), QString::fromUtf8(c.caption));
            // Checks only that the control exists; the caption is the failure message, to tell
            // which dialog lacks it.
            for (int id : c.combos)
                QVERIFY2(Combo(*c.dialog, id), c.caption);
            if (c.dialog == &dlg.m_ldsStringDlg) continue; // the shell's user string dialog
            QVERIFY(c.dialog->findChild<QPushButton*>(QStringLiteral("button1")));
            QVERIFY(c.dialog->findChild<QPushButton*>(QStringLiteral("button2")));
        }
        // The loop skipped this dialog's buttons, so its one text field is checked here instead.
        QVERIFY(Edit(dlg.m_ldsStringDlg, 1003));
        // The line break is part of the label.
        QCOMPARE(Check(dlg.m_triggerDlg, 1001)->text(),
                 QStringLiteral("Generate an error if\nthe trigger overuns?"));
        QCOMPARE(Check(dlg.m_bufferConfigDlg, 1020)->text(), QStringLiteral("Pack Data?"));
        // Only the Counter Parameters dialog has a system menu.
        QVERIFY(dlg.m_counterParamsDlg.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        // The clock dialog stands for the ones without a system menu; the others are not checked
        // here.
        QVERIFY(!dlg.m_clockDlg.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    }

    // Every choice combo: the labels in alphabetical order, the first label that begins with
    // the value (any case) selected; no labels disable the combo and keep the value.
    void choiceCombos() {
        // Three combos in one dialog cover the three cases: a value that matches, a value that is
        // not offered, and no choices at all.
        CDataRangeDlg dlg;
        const CCapsList codes = List({"TWOS", "BINARY", "Bcd"});
        const CCapsList ranges = List({"RANGE_LOW", "RANGE_HIGH"});
        const CCapsList none;
        dlg.m_pDataCodeSel = &codes;
        dlg.m_pDataRangeSel = &ranges;
        dlg.m_pDataOffsetSel = &none;
        // Both "Bcd" and "BINARY" begin with this when case is ignored. The first in sorted order
        // wins, so "Bcd" is selected.
        dlg.m_strDataCode = "b";
        dlg.m_strDataRange = "RANGE_MID";
        dlg.m_strDataOffset = "BIPOLAR";
        dlg.Load();
        // Sorting ignores case: "Bcd" comes before "BINARY" because c precedes i. A plain
        // character comparison would put "BINARY" first, since capitals sort before small letters.
        QCOMPARE(Items(Combo(dlg, 1007)), (QStringList{"Bcd", "BINARY", "TWOS"}));
        QCOMPARE(Shown(Combo(dlg, 1007)), QStringLiteral("Bcd"));
        QCOMPARE(Shown(Combo(dlg, 1008)), QString()); // not among the labels
        QVERIFY(Combo(dlg, 1008)->isEnabled());
        QVERIFY(!Combo(dlg, 1009)->isEnabled());
        QCOMPARE(Combo(dlg, 1009)->count(), 0);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The full label comes back in place of the prefix "b". The other two values survive
        // because one combo has no selection and the other is disabled.
        QCOMPARE(dlg.m_strDataCode, std::string("Bcd"));
        QCOMPARE(dlg.m_strDataRange, std::string("RANGE_MID"));
        QCOMPARE(dlg.m_strDataOffset, std::string("BIPOLAR"));

        // Reused for another device: everything is loaded afresh.
        dlg.m_pDataOffsetSel = &ranges;
        // Matching ignores case, so this selects "RANGE_HIGH" in the combo that was disabled a
        // moment ago.
        dlg.m_strDataOffset = "range_high";
        dlg.Load();
        QVERIFY(Combo(dlg, 1009)->isEnabled());
        QCOMPARE(Shown(Combo(dlg, 1009)), QStringLiteral("RANGE_HIGH"));
        // Changed in the control only; the member is written on OK, which is why reject() leaves
        // "RANGE_MID".
        Choose(Combo(dlg, 1008), QStringLiteral("RANGE_LOW"));
        dlg.reject();
        QCOMPARE(dlg.m_strDataRange, std::string("RANGE_MID")); // Cancel takes nothing
    }

    void clockUnitsFollowTheSources() {
        CClockDlg dlg;
        const CCapsList outputs = List({"DISABLED", "ENABLED"});
        const CCapsList modes = List({"CONTINUOUS"});
        // Mixed case on purpose: the units depend on these names being recognised in any case.
        const CCapsList internal = List({"Internal", "EXTERNAL", "mmtimer"});
        // "INTERNAL_PACER" starts with the name that brings units but does not count, so the whole
        // name has to match.
        const CCapsList pacers = List({"INTERNAL_PACER", "EXTERNAL_PACER"});
        const CCapsList none;
        dlg.m_pClockOutputSel = &outputs;
        dlg.m_pClockModeSel = &modes;
        dlg.m_pClockSourceSel = &internal;
        dlg.m_pClockSourceSignalSel = &none;
        dlg.m_strClockOutput = "DISABLED";
        dlg.m_strClockMode = "CONTINUOUS";
        // The selected source is external, yet all three units are offered below: what matters is
        // what the list contains, not what is selected.
        dlg.m_strClockSource = "EXTERNAL";
        dlg.m_strRateUnits = "TICS";
        dlg.m_strClockingRate = "250";
        // A code outside the 7200 series, so the units follow the sources.
        dlg.m_nProductCode = 16;
        dlg.Load();
        QCOMPARE(Items(Combo(dlg, 1010)), (QStringList{"HERTZ", "MSECONDS", "TICS"}));
        QCOMPARE(Shown(Combo(dlg, 1010)), QStringLiteral("TICS"));
        QCOMPARE(Shown(Combo(dlg, 1008)), QStringLiteral("EXTERNAL"));
        QCOMPARE(Edit(dlg, 1003)->text(), QStringLiteral("250"));
        // An empty list of source signals disables only its own combo.
        QVERIFY(!Combo(dlg, 1009)->isEnabled());
        Choose(Combo(dlg, 1010), QStringLiteral("MSECONDS"));
        Edit(dlg, 1003)->setText(QStringLiteral("40"));
        // The clock output combo takes only its selected item, never typed text.
        Choose(Combo(dlg, 1012), QStringLiteral("ENABLED"));
        Combo(dlg, 1012)->setEditText(QStringLiteral("typed"));
        dlg.accept();
        QCOMPARE(dlg.m_strRateUnits, std::string("MSECONDS"));
        QCOMPARE(dlg.m_strClockingRate, std::string("40"));
        QCOMPARE(dlg.m_strClockOutput, std::string("ENABLED"));

        // Sources without "Internal" or "MMtimer": no units, the combo enabled; the units
        // stay as they were.
        dlg.m_pClockSourceSel = &pacers;
        dlg.m_strRateUnits = "HERTZ";
        dlg.Load();
        // Empty but enabled, unlike the trigger dialog, which disables its units combo in this
        // case.
        QVERIFY(Combo(dlg, 1010)->isEnabled());
        QCOMPARE(Combo(dlg, 1010)->count(), 0);
        dlg.accept();
        QCOMPARE(dlg.m_strRateUnits, std::string("HERTZ"));

        // The 7200 series counts in hertz only, whatever the sources offer.
        dlg.m_pClockSourceSel = &internal;
        dlg.m_strRateUnits = "TICS";
        // Takes precedence over the sources, which are again the ones that gave three units.
        dlg.m_nProductCode = 7202;
        dlg.Load();
        QCOMPARE(Items(Combo(dlg, 1010)), QStringList{"HERTZ"});
        QCOMPARE(Shown(Combo(dlg, 1010)), QStringLiteral("HERTZ"));
        QVERIFY(!Combo(dlg, 1010)->isEnabled());
        dlg.accept();
        // The combo shows "HERTZ" but is disabled, so OK does not read it and the stored "TICS"
        // stays.
        QCOMPARE(dlg.m_strRateUnits, std::string("TICS"));

        // No clock sources: source, units and rate disabled, and none of them comes back.
        dlg.m_pClockSourceSel = &none;
        dlg.m_nProductCode = 16;
        dlg.m_strClockSource = "EXTERNAL";
        dlg.Load();
        QVERIFY(!Combo(dlg, 1008)->isEnabled());
        QVERIFY(!Combo(dlg, 1010)->isEnabled());
        QVERIFY(!Edit(dlg, 1003)->isEnabled());
        dlg.accept();
        QCOMPARE(dlg.m_strClockSource, std::string("EXTERNAL"));
        // "40" is what the first OK stored; the disabled field has not changed it.
        QCOMPARE(dlg.m_strClockingRate, std::string("40"));
    }

    void triggerWithAndWithoutSources() {
        CTriggerDlg dlg;
        const CCapsList modes = List({"NONE", "START"});
        const CCapsList sources = List({"SOFTWARE", "INTERNAL"});
        const CCapsList none;
        dlg.m_pTrigOutputSel = &none;
        dlg.m_pTrigModeSel = &modes;
        dlg.m_pTrigSrcSel = &sources;
        dlg.m_pTrigSrcSignalSel = &none;
        dlg.m_strTrigMode = "START";
        dlg.m_strTrigSource = "SOFTWARE";
        // Selects "HERTZ" whatever the case, and OK stores the label's spelling.
        dlg.m_strRateUnits = "hertz";
        dlg.m_strTrigRate = "5";
        dlg.m_strPostSamples = "100";
        dlg.m_bErrOnOverrun = 1;
        dlg.Load();
        // "INTERNAL" among the sources brings these two units, though "SOFTWARE" is the one
        // selected. There is no "MSECONDS" here, as there was for the clock.
        QCOMPARE(Items(Combo(dlg, 1010)), (QStringList{"HERTZ", "TICS"}));
        QVERIFY(Combo(dlg, 1010)->isEnabled());
        QCOMPARE(Shown(Combo(dlg, 1010)), QStringLiteral("HERTZ"));
        QCOMPARE(Edit(dlg, 1004)->text(), QStringLiteral("100"));
        QVERIFY(Check(dlg, 1001)->isChecked());
        Edit(dlg, 1004)->setText(QStringLiteral("64"));
        Check(dlg, 1001)->setChecked(false);
        dlg.accept();
        QCOMPARE(dlg.m_strPostSamples, std::string("64"));
        QCOMPARE(dlg.m_strRateUnits, std::string("HERTZ"));
        // The box was loaded checked from 1, so the 0 shows that clearing it is carried back.
        QCOMPARE(dlg.m_bErrOnOverrun, 0);

        // Sources, but none "Internal": the units combo is disabled.
        const CCapsList external = List({"SOFTWARE", "EXTERNAL_TTL"});
        dlg.m_pTrigSrcSel = &external;
        dlg.Load();
        // Disabled and also emptied: the units from the previous Load() must not remain.
        QVERIFY(!Combo(dlg, 1010)->isEnabled());
        QCOMPARE(Combo(dlg, 1010)->count(), 0);

        // No sources: source, units, rate and post-sample counts are all disabled.
        dlg.m_pTrigSrcSel = &none;
        dlg.Load();
        for (QWidget* w : std::initializer_list<QWidget*>{Combo(dlg, 1008), Combo(dlg, 1010),
                                                          Edit(dlg, 1003), Edit(dlg, 1004)})
            QVERIFY(!w->isEnabled());
        // The mode combo depends on its own list, which still has entries, and not on the sources.
        // The output combo is disabled because its list is empty.
        QVERIFY(Combo(dlg, 1007)->isEnabled());
        QVERIFY(!Combo(dlg, 1012)->isEnabled());

        // A kind without post-sample counts.
        dlg.m_pTrigSrcSel = &sources;
        // The sources are offered again first, so this flag is the only reason left for the
        // post-sample field to be disabled. The rate field beside it stays enabled.
        dlg.m_bPostSamplesOffered = 0;
        dlg.m_strPostSamples = "";
        dlg.Load();
        QVERIFY(Edit(dlg, 1003)->isEnabled());
        QVERIFY(!Edit(dlg, 1004)->isEnabled());
    }

    void burstUnitsStartAfreshOnEveryRun() {
        CBurstDlg dlg;
        // "INTERNAL" among the modes is what brings the burst units; the second list has none.
        const CCapsList internal = List({"OFF", "INTERNAL"});
        const CCapsList plain = List({"OFF", "ON"});
        dlg.m_pBurstModeSel = &internal;
        dlg.m_strBurstMode = "INTERNAL";
        dlg.m_strRateUnits = "TICS";
        dlg.Load();
        QVERIFY(Combo(dlg, 1008)->isEnabled());
        QCOMPARE(Shown(Combo(dlg, 1008)), QStringLiteral("TICS"));
        dlg.m_pBurstModeSel = &plain;
        dlg.Load();
        // The same dialog had "TICS" selected one run earlier, so this shows that both the items
        // and the enabled state are reset.
        QVERIFY(!Combo(dlg, 1008)->isEnabled());
        QCOMPARE(Combo(dlg, 1008)->count(), 0);
        // Only the units depend on an internal mode; both text fields stay open for input.
        QVERIFY(Edit(dlg, 1003)->isEnabled());
        QVERIFY(Edit(dlg, 1004)->isEnabled());
        // Without modes the mode combo is empty but enabled.
        const CCapsList none;
        dlg.m_pBurstModeSel = &none;
        dlg.Load();
        // An exception to the rule for choice combos, where an empty list disables the combo.
        QVERIFY(Combo(dlg, 1007)->isEnabled());
        QCOMPARE(Combo(dlg, 1007)->count(), 0);
        dlg.accept();
        // Nothing is selected in the empty combo, so the mode of the first run is kept.
        QCOMPARE(dlg.m_strBurstMode, std::string("INTERNAL"));
    }

    void counterParameters() {
        CCounterParamsDlg dlg;
        const CCapsList none;
        // An empty list and a null pointer are different cases here: with the empty list the mode
        // shows "n/a" but the units can still be chosen, while the null pointer at the end
        // disables the units too.
        dlg.m_pCounterModeSel = &none;
        dlg.m_strCounterMode = "NotSupported";
        dlg.m_strRateUnits = "tics";
        dlg.Load();
        QCOMPARE(Items(Combo(dlg, 1030)), QStringList{"n/a"});
        QVERIFY(!Combo(dlg, 1030)->isEnabled());
        QCOMPARE(Items(Combo(dlg, 1031)), (QStringList{"HERTZ", "TICS"}));
        QCOMPARE(Shown(Combo(dlg, 1031)), QStringLiteral("TICS"));
        dlg.accept();
        // The "n/a" shown in the combo is a placeholder and must not end up in the setting.
        QCOMPARE(dlg.m_strCounterMode, std::string("NotSupported"));
        QCOMPARE(dlg.m_strRateUnits, std::string("TICS"));

        const CCapsList modes = List({"NON_ACCUMULATING", "ACCUMULATING"});
        dlg.m_pCounterModeSel = &modes;
        // Matches neither label, so the combo is enabled without a selection.
        dlg.m_strCounterMode = "something else";
        dlg.Load();
        QVERIFY(Combo(dlg, 1030)->isEnabled());
        QCOMPARE(Items(Combo(dlg, 1030)), (QStringList{"ACCUMULATING", "NON_ACCUMULATING"}));
        dlg.accept(); // no selection: the mode is not emptied
        QCOMPARE(dlg.m_strCounterMode, std::string("something else"));

        dlg.m_pCounterModeSel = nullptr;
        dlg.Load();
        QVERIFY(!Combo(dlg, 1031)->isEnabled());
        // Here the units combo itself shows the placeholder.
        QCOMPARE(Shown(Combo(dlg, 1031)), QStringLiteral("n/a"));
    }

    void bufferAndErrorBoxes() {
        CBufferConfigDlg buffers;
        const CCapsList none;
        buffers.m_pNotifySel = &none;
        buffers.m_strNotifyMethod = "POST_MESSAGE";
        buffers.m_strNumOfBuffers = "4";
        buffers.m_strBufferSize = "1024";
        buffers.m_bAutoInit = 1;
        buffers.m_bPackedData = 1;
        // Says that the device offers no packed data although the stored value is 1. The box is
        // disabled but still shows the check, so the stored state stays visible.
        buffers.m_bPackedOffered = 0;
        buffers.Load();
        // No notification methods, and still enabled, unlike the combos of the data range dialog.
        QVERIFY(Combo(buffers, 1007)->isEnabled());
        QVERIFY(!Check(buffers, 1020)->isEnabled());
        QVERIFY(Check(buffers, 1020)->isChecked());
        QVERIFY(Check(buffers, 1001)->isChecked());
        QVERIFY(!Check(buffers, 1002)->isChecked());
        // Not a number, so OK has to refuse it.
        Edit(buffers, 1003)->setText(QStringLiteral("abc"));
        Check(buffers, 1002)->setChecked(true);
        // Sets a known result first; accept() would replace it with Accepted, so finding Rejected
        // afterwards proves that the dialog did not close.
        buffers.setResult(QDialog::Rejected);
        buffers.accept();
        QCOMPARE(buffers.result(), int(QDialog::Rejected)); // refused: the dialog stays open
        QCOMPARE(env->prompts.Texts(),
                 std::vector<std::string>{"Number of Buffers must be a whole number."});
        // A refused OK stores nothing of the bad entry.
        QCOMPARE(buffers.m_strNumOfBuffers, std::string("4"));
        Edit(buffers, 1003)->setText(QStringLiteral("6"));
        buffers.accept();
        QCOMPARE(buffers.result(), int(QDialog::Accepted));
        QCOMPARE(buffers.m_strNumOfBuffers, std::string("6"));
        QCOMPARE(buffers.m_strNotifyMethod, std::string("POST_MESSAGE"));
        // Comes from box 1002, which was checked before the refused OK and kept its state until
        // the good one.
        QCOMPARE(buffers.m_bErrOnOverrun, 1);
        buffers.m_bPackedOffered = 1;
        buffers.Load();
        QVERIFY(Check(buffers, 1020)->isEnabled());

        CErrorControlDlg errors;
        errors.m_bLogErrors = 1;
        errors.m_bErrOnReinit = 0;
        errors.m_bErrOnRelease = 1;
        errors.Load();
        // isHidden() and not isVisible(), because the dialog is never shown and all its children
        // would count as not visible.
        QVERIFY(Check(errors, 1001)->isHidden());
        Check(errors, 1002)->setChecked(true);
        errors.accept();
        // The box that the user never sees still brings its value through unchanged.
        QCOMPARE(errors.m_bLogErrors, 1);
        QCOMPARE(errors.m_bErrOnReinit, 1);
        QCOMPARE(errors.m_bErrOnRelease, 1);
    }

    void userStringOfAtMost80Characters() {
        CLdsStringDlg dlg;
        // Ten characters over the limit. The limit applies on OK and not on loading, so the text
        // is neither cut nor rejected until then.
        dlg.m_strText = std::string(90, 'x'); // a longer stored value is shown whole
        dlg.Load();
        QCOMPARE(Edit(dlg, 1003)->text().size(), 90);
        dlg.setResult(QDialog::Rejected);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Rejected)); // refused: the dialog stays open
        QCOMPARE(env->prompts.Texts(),
                 std::vector<std::string>{"Please enter no more than 80 characters."});
        // The long value stays stored as it was; refusing does not shorten it.
        QCOMPARE(dlg.m_strText, std::string(90, 'x'));
        // Exactly the limit, which must pass.
        Edit(dlg, 1003)->setText(QString(80, QLatin1Char('y')));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strText, std::string(80, 'y'));
    }

    void oneAndTwoChoices() {
        CInterruptLevelDlg irq;
        const CCapsList levels = List({"IRQ5", "IRQ10", "IRQ11"});
        irq.m_pSel = &levels;
        // Not itself a choice, but a prefix of two of them.
        irq.m_strValue = "IRQ1";
        irq.Load();
        // Sorted as text and not by number: "IRQ10" comes before "IRQ5" because 1 precedes 5. That
        // is also why "IRQ1" selects "IRQ10".
        QCOMPARE(Items(Combo(irq, 1007)), (QStringList{"IRQ10", "IRQ11", "IRQ5"}));
        QCOMPARE(Shown(Combo(irq, 1007)), QStringLiteral("IRQ10")); // the first that begins so
        Choose(Combo(irq, 1007), QStringLiteral("IRQ5"));
        irq.accept();
        QCOMPARE(irq.m_strValue, std::string("IRQ5"));

        CGateDlg gate;
        const CCapsList sources = List({"NONE", "EXTERNAL"});
        gate.m_pFirstSel = &sources;
        // A null list works like an empty one for the second choice: the combo is disabled and
        // "HIGH" is kept.
        gate.m_pSecondSel = nullptr;
        gate.m_strFirst = "external";
        gate.m_strSecond = "HIGH";
        gate.Load();
        QCOMPARE(Shown(Combo(gate, 1007)), QStringLiteral("EXTERNAL"));
        QVERIFY(!Combo(gate, 1008)->isEnabled());
        gate.accept();
        // Stored with the label's capitals, although "external" was loaded.
        QCOMPARE(gate.m_strFirst, std::string("EXTERNAL"));
        QCOMPARE(gate.m_strSecond, std::string("HIGH"));

        CFilterDlg filter;
        const CCapsList types = List({"LOWPASS"});
        filter.m_pFilterTypeSel = &types;
        filter.m_strFilterType = "LOWPASS";
        filter.m_strFilterFreq = "100";
        filter.Load();
        // A fraction is accepted and stored as typed, in contrast to the number of buffers, which
        // must be whole.
        Edit(filter, 1003)->setText(QStringLiteral("250.5"));
        filter.accept();
        QCOMPARE(filter.m_strFilterFreq, std::string("250.5"));
    }
};

// Supplies main() with a QApplication, which must exist before the tests create their widgets.
QTEST_MAIN(SettingsDlgTest)
#include "settingsdlg_guitest.moc"
