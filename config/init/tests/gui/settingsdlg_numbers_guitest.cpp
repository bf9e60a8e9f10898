// The number edits of the settings dialogs: OK takes only numbers the core library reads,
// within the capabilities' limits, and names the limits of a refused one with the dialog kept
// open; the controls of what the capabilities do not offer are disabled.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "inittestutil.hpp"
#include "logicaldeviceset.hpp"
#include "settingsdlgguitestutil.hpp"
#include "settingtree.hpp"
#include "settingtreeeditors.hpp"
#include "vornplat/profile.h"

using namespace vcfg;
using namespace vcfgtest;

namespace {

// Drives the settings dialogs with typed numbers and checks both what the user is told and which
// strings the dialog or device ends up with. The dialogs are either filled by hand, with fields
// and rules set before Load() puts them into the controls, or opened by the editors on devices
// loaded from a capabilities file. OkWith() carries the refusal checks: it types a text, presses
// OK and returns the message shown. Controls are found by numeric id. An edit keeps its text from
// one OkWith() to the next, so the order of the steps within a test matters.
CNumberRule Rule(NumberForm form, const char* min, const char* max) {
    return {form, min, max};
}

// OK with text in the edit: the message shown (none when taken), the dialog still open after
// a refusal.
std::string OkWith(CDataDialog& dlg, QLineEdit* edit, const QString& text, GuiEnv& env) {
    // Earlier refusals leave their messages in env, so they are dropped first; otherwise a text
    // that is taken would seem to be refused.
    env.prompts.Clear();
    edit->setText(text);
    // The same dialog is tried many times and may still hold Accepted from the last round.
    // Starting from Rejected means that Accepted afterwards can only come from this accept().
    dlg.setResult(QDialog::Rejected);
    dlg.accept();
    const std::vector<std::string> shown = env.prompts.Texts();
    if (shown.empty()) {
        // Texts in parentheses stand for outcomes that fit neither case. They match no expected
        // message, so the caller's QCOMPARE fails and prints what happened.
        if (dlg.result() != QDialog::Accepted) return "(neither taken nor refused)";
        return {};
    }
    if (dlg.result() != QDialog::Rejected) return "(refused but closed)";
    // The refused edit should have the focus, but this is checked only while some widget of the
    // application has it. A dialog that was never shown has no focus widget, and then the check is
    // passed over.
    if (!edit->hasFocus() && QApplication::focusWidget()) return "(focus elsewhere)";
    return shown.front();
}

} // namespace

class SettingsDlgNumbersTest : public QObject {
    Q_OBJECT

  private:
    // Qt Test runs init() before and cleanup() after each test function, so prompts and files in
    // the environment's directory never carry over to the next one.
    std::unique_ptr<GuiEnv> env;

  private slots:
    void init() { env = std::make_unique<GuiEnv>(); }
    void cleanup() { env.reset(); }

    void everyNumberEditTakesOnlyNumbersWithinTheLimits() {
        // The clock, trigger and burst dialogs below keep a pointer to this list. It is declared
        // ahead of them and so is destroyed after them.
        const CCapsList internal = List({"Internal", "EXTERNAL"});
        CClockDlg clock;
        clock.m_pClockSourceSel = &internal;
        clock.m_strClockSource = "Internal";
        clock.m_strRateUnits = "HERTZ";
        clock.m_strClockingRate = "100";
        clock.m_rateRule = Rule(NumberForm::Real, "1", "100000");
        clock.Load();
        const char* const kClock = "Clock Rate must be a number from 1 to 100000, written with a "
                                   "point before any decimals.";
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "abc", *env), std::string(kClock));
        // A refused OK leaves the field at its old value; only an accepted one writes it.
        QCOMPARE(clock.m_strClockingRate, std::string("100"));
        // A decimal comma is refused although 2500.5 lies within 1 to 100000, while 200000 in the
        // next step is well formed and fails on the upper limit.
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "2500,5", *env), std::string(kClock));
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "200000", *env), std::string(kClock));
        // The leading blank is accepted but not stored: the field becomes "2500.5".
        QCOMPARE(OkWith(clock, Edit(clock, 1003), " 2500.5", *env), std::string());
        QCOMPARE(clock.m_strClockingRate, std::string("2500.5"));
        // In tics the rate is a whole number, and the core library checks no limits there.
        clock.Load();
        Choose(Combo(clock, 1010), QStringLiteral("TICS"));
        // 2500.5 was taken in hertz just above; in tics the fraction alone makes it wrong, and the
        // message names no limits.
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "2500.5", *env),
                 std::string("Clock Rate must be a whole number."));
        // 500000 is five times the hertz maximum and passes in tics. It becomes the stored rate
        // that the next step starts from.
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "500000", *env), std::string());
        QCOMPARE(clock.m_strRateUnits, std::string("TICS"));
        // Back to hertz with the rate left as it was: the rate is checked again.
        clock.Load();
        Choose(Combo(clock, 1010), QStringLiteral("HERTZ"));
        // The text equals the stored rate, yet it is refused: a change of units alone is enough to
        // have an untouched rate checked against 1 to 100000.
        QCOMPARE(OkWith(clock, Edit(clock, 1003), "500000", *env), std::string(kClock));

        CTriggerDlg trigger;
        trigger.m_pTrigSrcSel = &internal;
        trigger.m_strTrigSource = "Internal";
        trigger.m_strRateUnits = "HERTZ";
        trigger.m_strTrigRate = "1";
        trigger.m_strPostSamples = "1";
        trigger.m_rateRule = Rule(NumberForm::Real, "1", "500");
        trigger.m_postSamplesRule = Rule(NumberForm::Whole, "1", "1000");
        trigger.Load();
        QCOMPARE(OkWith(trigger, Edit(trigger, 1003), "501", *env),
                 std::string("Trigger Rate must be a number from 1 to 500, written with a point "
                             "before any decimals."));
        // The refused 501 is still in the edit. It has to go back to a valid rate, or the next OK
        // would have two wrong numbers and the message might be about the rate.
        Edit(trigger, 1003)->setText(QStringLiteral("1"));
        QCOMPARE(OkWith(trigger, Edit(trigger, 1004), "12.5", *env),
                 std::string("Post Sample Counts must be a whole number from 1 to 1000."));
        // Whole numbers may be hexadecimal: 0x40 is 64, within 1 to 1000. The field keeps the text
        // as typed and is not rewritten in decimal.
        QCOMPARE(OkWith(trigger, Edit(trigger, 1004), "0x40", *env), std::string());
        QCOMPARE(trigger.m_strPostSamples, std::string("0x40"));

        CBurstDlg burst;
        burst.m_pBurstModeSel = &internal;
        burst.m_strRateUnits = "HERTZ";
        burst.m_strBurstRate = "10";
        burst.m_strBurstLength = "1";
        burst.m_rateRule = Rule(NumberForm::Real, "10", "1000");
        burst.m_lengthRule = Rule(NumberForm::Whole, "1", "64");
        burst.Load();
        QCOMPARE(OkWith(burst, Edit(burst, 1004), "65", *env),
                 std::string("Burst Length must be a whole number from 1 to 64."));
        // 64 is the upper limit itself and counts as valid, which leaves the rate as the one
        // number to be refused next.
        Edit(burst, 1004)->setText(QStringLiteral("64"));
        QCOMPARE(OkWith(burst, Edit(burst, 1003), "9.5", *env),
                 std::string("Burst Rate must be a number from 10 to 1000, written with a point "
                             "before any decimals."));

        CFilterDlg filter;
        filter.m_strFilterFreq = "10";
        filter.m_freqRule = Rule(NumberForm::Real, "10", "10000");
        filter.Load();
        // Exponents are read before the limits are applied: 1.5e5 is 150000 and above 10000, while
        // 1.5e3 below is 1500, passes and is stored in the form typed.
        QCOMPARE(OkWith(filter, Edit(filter, 1003), "1.5e5", *env),
                 std::string("Filter Frequency must be a number from 10 to 10000, written with a "
                             "point before any decimals."));
        QCOMPARE(OkWith(filter, Edit(filter, 1003), "1.5e3", *env), std::string());
        QCOMPARE(filter.m_strFilterFreq, std::string("1.5e3"));

        CBufferConfigDlg buffers;
        buffers.m_strNumOfBuffers = "2";
        buffers.m_strBufferSize = "10"; // below the limit, as the defaults give it
        buffers.m_numOfBuffersRule = Rule(NumberForm::Whole, "2", "64");
        // This rule has a minimum only. The message therefore says "at least 256" instead of
        // giving a range, and 1000000 is taken below.
        buffers.m_bufferSizeRule = Rule(NumberForm::Whole, "256", "");
        buffers.Load();
        // What the user did not touch is taken as it is.
        QCOMPARE(OkWith(buffers, Edit(buffers, 1003), "64", *env), std::string());
        // The stored 10 passed in the step before because nobody had edited it. 100 is nearer the
        // limit but is a change, so it is checked and refused.
        QCOMPARE(OkWith(buffers, Edit(buffers, 1004), "100", *env),
                 std::string("Buffer Size must be a whole number of at least 256."));
        QCOMPARE(OkWith(buffers, Edit(buffers, 1004), "1000000", *env), std::string());
        QCOMPARE(buffers.m_strBufferSize, std::string("1000000"));
    }

    // The limits come from the device's capabilities through the editors: Clock Rate "abc"
    // on the rich board's analog input is refused and never reaches the device.
    void theEditorsGiveTheCapabilitiesLimits() {
        const std::string caps = env->dir.Write("rig.cap", vcinit::RichCapsText());
        auto board = vcinit::MakeBoard(caps, "0", "0");
        CLogicalDeviceSet set;
        set.LoadBoardDevices(board.get(), env->dir.File("board.ini"));
        QWidget parent;
        CMainFrameModel frame;
        CInitSettingsDlg dlg(frame, &parent);
        CAdcLogicalDevice& adc = *set.m_adcDevices.front();
        std::string shown;
        // The handler must be in place before EditAdcSetting() opens the dialog. It fills shown
        // while that call runs, which the comparison after the call relies on.
        env->ThenAs<CClockDlg>([&](CClockDlg& clock) {
            shown = OkWith(clock, Edit(clock, 1003), "abc", *env);
            // The refusal keeps the dialog open, so the handler has to close it itself; reject()
            // does so without passing anything on to the device.
            clock.reject();
        });
        EditAdcSetting(adc, kInitItemBase + kTagClockingRate, dlg);
        QCOMPARE(shown, std::string("Clock Rate must be a number from 1 to 100000, written with "
                                    "a point before any decimals."));
        QCOMPARE(adc.ClockingRate.working, std::string("100"));
        env->ThenAs<CBufferConfigDlg>([&](CBufferConfigDlg& buffers) {
            shown = OkWith(buffers, Edit(buffers, 1003), "65", *env);
            buffers.reject();
        });
        EditAdcSetting(adc, kInitItemBase + kTagNumOfBuffers, dlg);
        // The limits are MinBuffers=2 and MaxBuffers=64 of the rich analog-input section, so 65 is
        // the first value too high.
        QCOMPARE(shown, std::string("Number of Buffers must be a whole number from 2 to 64."));
    }

    // The Buffer Configurations dialog of the sample board (MinBufferSize 256): OK with the
    // values left as they are passes, for the defaults of a new configuration (a size the
    // board takes) and for a size below the limit that a file holds; a changed size is checked.
    void anUnchangedBufferConfigurationPasses() {
        const std::string caps =
            env->dir.Write("Doz7201OD.cap", vt::ReadFile(vcinit::SamplePath("Doz7201OD.cap")));
        auto board = vcinit::MakeBoard(caps, "0", "0");
        QWidget parent;
        CMainFrameModel frame;
        CInitSettingsDlg dlg(frame, &parent);
        for (const char* file : {"", "[LogicalDevice0]\nBoardID=0\nDeviceType=DAC0\n"
                                     "NumOfBuffers=2\nBufferSize=10\n"}) {
            env->dir.Write("board.ini", file);
            // Both passes write the same board.ini, so the profile cache is emptied to keep the
            // second from being answered with the first one's contents.
            vp::ProfileFlushCache();
            CLogicalDeviceSet set;
            set.LoadBoardDevices(board.get(), env->dir.File("board.ini"));
            CDacLogicalDevice& dac = *set.m_dacDevices.front();
            // The empty file of the first pass gives the default size 256; the second pass reads
            // 10 from its file, below the board's minimum.
            const std::string size = *file ? "10" : "256";
            QCOMPARE(dac.BufferSize.working, size);
            env->prompts.Clear();
            // Starts false so that the test also fails if the handler never runs.
            bool accepted = false;
            env->ThenAs<CBufferConfigDlg>([&](CBufferConfigDlg& buffers) {
                QCOMPARE(Edit(buffers, 1004)->text(), Q(size));
                buffers.accept();
                accepted = buffers.result() == QDialog::Accepted;
            });
            EditDacSetting(dac, kInitItemBase + kTagBufferSize, dlg);
            QVERIFY(accepted);
            QCOMPARE(env->prompts.Texts(), std::vector<std::string>{});
            QCOMPARE(dac.BufferSize.working, size);

            std::string shown;
            env->ThenAs<CBufferConfigDlg>([&](CBufferConfigDlg& buffers) {
                // 11 differs from both starting sizes, 256 and 10, so in each pass it counts as a
                // change and is checked.
                shown = OkWith(buffers, Edit(buffers, 1004), "11", *env);
                buffers.reject();
            });
            EditDacSetting(dac, kInitItemBase + kTagBufferSize, dlg);
            QCOMPARE(shown, std::string("Buffer Size must be a whole number from 256 to 1048576."));
        }
    }

    // A trigger without rate limits or post-sample counts in the capabilities: their controls
    // are disabled and show nothing; the units offer nothing to choose.
    void triggerControlsTheCapabilitiesDoNotOffer() {
        CTriggerDlg dlg;
        const CCapsList sources = List({"Internal", "EXTERNAL"});
        dlg.m_pTrigSrcSel = &sources;
        dlg.m_strTrigSource = "Internal";
        // The value "NotSupported" in a field is what marks a setting as not offered; no rule is
        // set for these numbers.
        dlg.m_strRateUnits = "NotSupported";
        dlg.m_strTrigRate = "NotSupported";
        dlg.m_strPostSamples = "NotSupported";
        dlg.Load();
        QVERIFY(Combo(dlg, 1008)->isEnabled());
        QVERIFY(!Combo(dlg, 1010)->isEnabled());
        QCOMPARE(Combo(dlg, 1010)->count(), 0);
        QVERIFY(!Edit(dlg, 1003)->isEnabled());
        QCOMPARE(Edit(dlg, 1003)->text(), QString());
        QVERIFY(!Edit(dlg, 1004)->isEnabled());
        QCOMPARE(Edit(dlg, 1004)->text(), QString());
        // OK must pass although "NotSupported" is no number, and the fields must keep that word
        // instead of taking over the empty text of the disabled edits.
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_strTrigRate, std::string("NotSupported"));
        QCOMPARE(dlg.m_strRateUnits, std::string("NotSupported"));

        // The same for the rates and numbers of the other dialogs.
        CClockDlg clock;
        clock.m_pClockSourceSel = &sources;
        clock.m_strRateUnits = "NotSupported";
        clock.m_strClockingRate = "NotSupported";
        clock.Load();
        QVERIFY(!Combo(clock, 1010)->isEnabled());
        QVERIFY(!Edit(clock, 1003)->isEnabled());
        CBurstDlg burst;
        burst.m_pBurstModeSel = &sources;
        burst.m_strRateUnits = "NotSupported";
        burst.m_strBurstRate = "NotSupported";
        burst.m_strBurstLength = "NotSupported";
        burst.Load();
        QVERIFY(!Combo(burst, 1008)->isEnabled());
        QVERIFY(!Edit(burst, 1003)->isEnabled());
        QVERIFY(!Edit(burst, 1004)->isEnabled());
        CFilterDlg filter;
        filter.m_strFilterFreq = "NotSupported";
        filter.Load();
        QVERIFY(!Edit(filter, 1003)->isEnabled());
        CBufferConfigDlg buffers;
        buffers.m_strNumOfBuffers = "NotSupported";
        buffers.m_strBufferSize = "NotSupported";
        buffers.Load();
        QVERIFY(!Edit(buffers, 1003)->isEnabled());
        QVERIFY(!Edit(buffers, 1004)->isEnabled());
        buffers.accept();
        QCOMPARE(buffers.m_strBufferSize, std::string("NotSupported"));
    }
};

// QTEST_MAIN supplies a main() with the QApplication that widgets need. The .moc include after it
// is required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(SettingsDlgNumbersTest)
#include "settingsdlg_numbers_guitest.moc"
