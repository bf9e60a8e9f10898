// The Channel List dialog driven through its load, the grid's edit requests, the in-place
// combo, OK and Cancel, and the Channel Range dialog that a right-click opens in DMA mode.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "changuitestutil.hpp"
#include "channelgrid.hpp"
#include "channellistdlg.hpp"
#include "channellisthandler.hpp"
#include "channelrangedlg.hpp"
#include "guitestutil.hpp"

using namespace vcfg;
using Strings = std::vector<std::string>;

// Runs the Channel List dialog against a made-up ADC device, one board code per test, and checks
// the grid cells, the prompts and the device's working lists. QtTest calls init() and cleanup()
// around each test slot, so no state passes from one test to the next. A test calls Make() and
// then loads the dialog, by Load() or by DoModal(), before it edits, because loading creates the
// handler and the rows. Edits stay in the grid until accept() writes them to the device.
class ChannelListDlgTest : public QObject {
    Q_OBJECT

  private:
    // Declared in order of dependence: the device is made from caps and the dialog works on a raw
    // pointer to the device, so each must outlive the one after it.
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CAdcCaps> caps;
    std::unique_ptr<CAdcLogicalDevice> device;
    std::unique_ptr<CChannelListDlg> dlg;

    // Call this once in a test: assigning device frees the previous one while an earlier dialog
    // would still point to it. Panels, channels and gains are the device's lists as text, with
    // gains[i] belonging to channels[i].
    void Make(int code, Strings panels, Strings channels, Strings gains = {}) {
        device = vcchan::MakeDevice(*caps, code, std::move(panels), std::move(channels),
                                    std::move(gains));
        dlg = std::make_unique<CChannelListDlg>(device.get());
    }
    CChannelGridCtrl& Grid() { return dlg->Grid(); }
    std::string Cell(int row, int column) { return Grid().GetCellText(row, column); }
    // Commits text to a cell without opening the in-place combo. The dialog gets a pointer to a
    // local string, which is valid only during the call; a null pointer in its place means a
    // cancelled edit.
    void Edit(int row, int column, const char* text) {
        const QString t = QString::fromLatin1(text);
        dlg->OnEndLabelEdit(row, column, &t);
    }
    Strings Texts() { return env->prompts.Texts(); }

  private slots:
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        caps = vcchan::MakeCaps();
    }
    void cleanup() {
        // Reverse order of creation: the dialog goes before the device it points to, and the
        // environment that records its prompts goes last.
        dlg.reset();
        device.reset();
        caps.reset();
        env.reset();
    }

    void loadingShowsTheRowsOfTheFamily() {
        // Channel 99 lies beyond the panel's channels 0 to 15, so loading drops it with its gain
        // and says so. Rows 0 and 1 keep their channels and row 2 becomes a "-" placeholder.
        Make(3, {"TB7500_16"}, {"0", "1", "99"}, {"2", "5", "1"});
        dlg->Load();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Channel List"));
        QCOMPARE(Texts(), Strings{"Invalid channel(s) removed from list"});
        QVERIFY(dlg->Handler());
        QCOMPARE(Grid().GetColumnCount(), 4);
        QCOMPARE(Grid().headerItem()->text(1), QStringLiteral("  Gain  "));
        QCOMPARE(Grid().GetRowCount(), 256);
        QCOMPARE(Grid().MaxRows(), 256);
        QCOMPARE(Cell(1, 0), std::string("1"));
        QCOMPARE(Cell(1, 1), std::string("5"));
        QCOMPARE(Cell(2, 0), std::string("-"));
        // Loading again (the dialog is reused) starts afresh.
        env->prompts.Clear();
        // A second load has to replace what the first one built; if it appended, there would be 8
        // columns or 512 rows.
        dlg->Load();
        QCOMPARE(Grid().GetColumnCount(), 4);
        QCOMPARE(Grid().GetRowCount(), 256);
    }

    void okStoresTheRowsAndCancelLeavesTheDevice() {
        Make(3, {"TB7500_16"}, {"0", "1"}, {"2", "5"});
        dlg->Load();
        Edit(0, 1, "10");
        QCOMPARE(Cell(0, 1), std::string("10"));
        QCOMPARE(device->GainList.working, (Strings{"2", "5"}));
        // Cancel also discards the handler, so the dialog must be loaded again before the next
        // edit.
        dlg->reject();
        QVERIFY(!dlg->Handler());
        QCOMPARE(device->GainList.working, (Strings{"2", "5"}));

        // The callback is queued first because DoModal() returns only after the dialog has closed.
        // The run starts from the device's values, so the discarded gain 10 of channel 0 is back
        // at 2.
        env->Then([this](CDataDialog&) {
            Edit(1, 1, "1");
            // Row 2 was a placeholder. Giving it channel 7 also fills in the default gain 1, which
            // is why the stored gains end as 2, 1, 1.
            Edit(2, 0, "7");
            dlg->accept();
        });
        QCOMPARE(dlg->DoModal(), int(QDialog::Accepted));
        QVERIFY(!dlg->Handler());
        QCOMPARE(device->ChannelList.working, (Strings{"0", "1", "7"}));
        QCOMPARE(device->GainList.working, (Strings{"2", "1", "1"}));
    }

    void aBoardWithoutRulesOnlyCloses() {
        // Code 4096 has no channel rules, so there is no handler. Beginning an edit and pressing
        // OK must both cope with that and leave the device's list as it is.
        Make(4096, {}, {"0"}, {"1"});
        dlg->Load();
        QCOMPARE(Texts(), Strings{"Board type not yet implemented, exit program!"});
        QVERIFY(!dlg->Handler());
        QCOMPARE(Grid().GetColumnCount(), 0);
        dlg->OnBeginLabelEdit(0, 1, QString());
        dlg->accept();
        QCOMPARE(device->ChannelList.working, Strings{"0"});
    }

    void aPlaceholderRowWantsItsChannelFirst() {
        Make(3, {"TB7500_16"}, {"0"});
        dlg->Load();
        dlg->OnBeginLabelEdit(5, 1, QString());
        QCOMPARE(Texts(), Strings{"Channel must be entered first"});
        QVERIFY(!Grid().InPlaceCombo());
        // The channel column is the one way into a placeholder row; its combo offers the panel's
        // 16 channels, 0 to 15.
        dlg->OnBeginLabelEdit(5, 0, QStringLiteral("-"));
        QVERIFY(Grid().InPlaceCombo());
        QCOMPARE(Grid().InPlaceCombo()->count(), 16);
        QCOMPARE(Grid().InPlaceCombo()->itemText(15), QStringLiteral("15"));
    }

    void aNewChannelResetsItsRow() {
        Make(3, {"TB7500_16"}, {"0"}, {"10"});
        dlg->Load();
        Edit(0, 2, "DIFFERENTIAL");
        QCOMPARE(Cell(0, 2), std::string("DIFFERENTIAL"));
        // The row's other settings belonged to channel 0, so they are not carried over to channel
        // 7: gain 10 falls back to 1.
        Edit(0, 0, "7");
        QCOMPARE(Cell(0, 0), std::string("7"));
        QCOMPARE(Cell(0, 1), std::string("1"));
        QCOMPARE(Cell(0, 3), std::string("Voltage"));
    }

    void onlyAnOfferedOptionIsTaken() {
        Make(3, {"TB7500_16"}, {"0"}, {"2"});
        dlg->Load();
        Edit(0, 1, "3");
        Edit(0, 0, "1"); // channel 1 exists
        // One past the last channel, 15, so the cell keeps the 1 entered just before.
        Edit(0, 0, "16");
        QCOMPARE(Cell(0, 0), std::string("1"));
        // Empty text counts as a commit and picks the first option, here gain 1, unlike the null
        // pointer further down.
        Edit(0, 1, "");
        QCOMPARE(Cell(0, 1), std::string("1"));
        // Options match without regard to case, and the cell takes the option's own spelling.
        Edit(0, 2, "differential");
        QCOMPARE(Cell(0, 2), std::string("DIFFERENTIAL"));
        dlg->OnEndLabelEdit(0, 1, nullptr); // cancelled
        QCOMPARE(Cell(0, 1), std::string("1"));
    }

    void theInPlaceComboAppliesOrCancels() {
        Make(3, {"TB7500_16"}, {"0"}, {"2"});
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->Load();
        dlg->OnBeginLabelEdit(0, 1, QStringLiteral("2"));
        QComboBox* combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("2"));
        combo->lineEdit()->clear(); // the empty text would otherwise mean the first option
        // QDialog closes on Escape by itself, so the combo has to consume the key; the dialog
        // still being visible proves that it did.
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(Cell(0, 1), std::string("2"));
        QVERIFY(dlg->isVisible());

        dlg->OnBeginLabelEdit(0, 1, QStringLiteral("2"));
        // Fetched anew, since ending an edit does away with its combo and the old pointer must not
        // be used.
        combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        combo->setCurrentIndex(3);
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(Cell(0, 1), std::string("10"));
        QVERIFY(dlg->isVisible());
    }

    // Keys as a user types them into the Input Configuration cell: a beginning completes to
    // the option and Enter applies it; a character that begins no option is refused where
    // the user sees it and the cell keeps its value.
    void typedBeginningsCompleteAndOthersAreRefused() {
        Make(3, {"TB7500_16"}, {"0"}, {"2"});
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->Load();
        QCOMPARE(Cell(0, 2), std::string("SINGLE_ENDED"));
        dlg->OnBeginLabelEdit(0, 2, QStringLiteral("SINGLE_ENDED"));
        CInPlaceCombo* combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        // The field opens with its text selected, so "d" replaces it. The completed part stays
        // selected, so that a further key would type over it.
        QTest::keyClicks(combo->lineEdit(), "d");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("DIFFERENTIAL"));
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("IFFERENTIAL"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(Cell(0, 2), std::string("DIFFERENTIAL"));
        QVERIFY(!Grid().InPlaceCombo());
        QVERIFY(dlg->isVisible());

        // Backspace takes the completion away and does not complete again; Enter applies the
        // first option that the rest begins.
        dlg->OnBeginLabelEdit(0, 2, QStringLiteral("DIFFERENTIAL"));
        combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        QTest::keyClicks(combo->lineEdit(), "s");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("SINGLE_ENDED"));
        // Removes just the selected "INGLE_ENDED"; completing again at this point would make it
        // impossible to delete anything.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("S"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(Cell(0, 2), std::string("SINGLE_ENDED"));

        // A character that begins no option never shows: the list drops down and the combo
        // says why; closing the list leaves the cell as it was.
        dlg->OnBeginLabelEdit(0, 2, QStringLiteral("SINGLE_ENDED"));
        combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        QTest::keyClicks(combo->lineEdit(), "x");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("SINGLE_ENDED"));
        // Polled with the event loop running, as the refusal need not be there when the key press
        // returns.
        QTRY_COMPARE(combo->Refusal(), QStringLiteral("No option begins with \"x\"."));
        QVERIFY(combo->view()->isVisible());
        auto* note = dlg->findChild<QLabel*>(QStringLiteral("InPlaceComboNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), combo->Refusal());
        // The note has to end above the combo's top edge, so that it does not hide the field it
        // speaks about.
        QVERIFY(note->geometry().bottom() < combo->mapTo(dlg.get(), QPoint(0, 0)).y());
        combo->hidePopup();
        QTRY_VERIFY(!Grid().InPlaceCombo());
        QCOMPARE(Cell(0, 2), std::string("SINGLE_ENDED"));

        // Enter on a field that names nothing is refused, and the edit goes on.
        dlg->OnBeginLabelEdit(0, 2, QStringLiteral("SINGLE_ENDED"));
        combo = Grid().InPlaceCombo();
        QVERIFY(combo);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete); // the selected text
        QCOMPARE(combo->lineEdit()->text(), QString());
        // An empty text handed to OnEndLabelEdit() would pick the first option, so the combo must
        // stop Enter here and keep the edit open.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(Grid().InPlaceCombo(), combo);
        QCOMPARE(combo->Refusal(), QStringLiteral("Choose one of the options in the list."));
        QVERIFY(combo->RefusalNote() && combo->RefusalNote()->isVisible());
        QCOMPARE(Cell(0, 2), std::string("SINGLE_ENDED"));
        combo->hidePopup();
        QTRY_VERIFY(!Grid().InPlaceCombo());
        QTRY_VERIFY(!dlg->findChild<QLabel*>(QStringLiteral("InPlaceComboNote")));
        QCOMPARE(Cell(0, 2), std::string("SINGLE_ENDED"));
    }

    void aRightClickInDmaModeChoosesTheListAsARange() {
        Make(16, {"NONE"}, {"0", "1", "2"}, {"5", "5", "5"});
        // Set before Load(), which lays out the grid by transfer mode: in DMA mode it has the
        // three listed channels and no placeholder rows.
        device->DataTransferMethod.working = "DMA";
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->Load();
        QCOMPARE(Grid().GetRowCount(), 3);
        // Queued before the click, because the right-click runs the range dialog modally and
        // mouseClick() returns only once it has closed.
        env->ThenAs<CChannelRangeDlg>([](CChannelRangeDlg& range) {
            QCOMPARE(range.windowTitle(), QStringLiteral("Channel Range"));
            QVERIFY(!range.SingleChannel().isEnabled());
            QVERIFY(!range.StartCombo().isEnabled());
            QCOMPARE(range.StartCombo().currentText(), QStringLiteral("0"));
            QCOMPARE(range.EndCombo().count(), 16);
            QCOMPARE(range.EndCombo().currentText(), QStringLiteral("15"));
            // Item 5 is channel 5, and the start is fixed at 0, so the range 0 to 5 gives six
            // rows; the added ones take gain 5 like the rest.
            range.EndCombo().setCurrentIndex(5);
            range.accept();
        });
        // visualRect() answers in viewport coordinates, so the click must be sent to the viewport
        // and not to the grid itself.
        const QRect cell = Grid().visualRect(Grid().model()->index(1, 1));
        QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, cell.center());
        QCOMPARE(env->modalRuns, 1);
        QCOMPARE(Grid().GetRowCount(), 6);
        QCOMPARE(Cell(5, 0), std::string("5"));
        QCOMPARE(Cell(5, 1), std::string("5"));
        QVERIFY(Grid().IsCellReadOnly(5, 0));
        dlg->accept();
        QCOMPARE(device->ChannelList.working, (Strings{"0", "1", "2", "3", "4", "5"}));
        QCOMPARE(device->GainList.working, Strings(6, "5"));
    }

    void theSwitchableBoardsChooseOneChannel() {
        Make(144, {}, {"0"}, {"1"});
        device->DataTransferMethod.working = "DMA";
        dlg->Load();
        env->ThenAs<CChannelRangeDlg>([](CChannelRangeDlg& range) {
            QVERIFY(range.SingleChannel().isEnabled());
            QVERIFY(!range.StartCombo().isEnabled());
            QCOMPARE(range.EndCombo().currentText(), QStringLiteral("15"));
            // Ticking the box turns the range into one channel: the start becomes selectable and
            // the end no longer applies.
            range.SingleChannel().click();
            QVERIFY(range.StartCombo().isEnabled());
            QCOMPARE(range.EndCombo().currentText(), QStringLiteral("n/a"));
            range.StartCombo().setCurrentIndex(5);
            range.accept();
        });
        // Called directly instead of through a right-click, so the dialog need not be shown.
        dlg->Handler()->EditRange();
        QCOMPARE(Grid().GetRowCount(), 1);
        QCOMPARE(Cell(0, 0), std::string("5"));
        // Cancel changes nothing.
        env->Then([](CDataDialog& range) { range.reject(); });
        dlg->Handler()->EditRange();
        QCOMPARE(Cell(0, 0), std::string("5"));
    }

    void twoConnectorBoardsShowTheDataOffset() {
        Make(7201, {"QBX_TB7200_16"}, {"0", "3"});
        dlg->Load();
        QCOMPARE(Grid().GetColumnCount(), 5);
        QCOMPARE(Grid().headerItem()->text(4), QStringLiteral("Data Offset  "));
        QCOMPARE(Cell(1, 4), std::string("BIPOLAR"));
        Edit(1, 4, "UNIPOLAR");
        dlg->accept();
        const auto& offsets = device->ChannelDataOffsetList;
        // Offsets are stored by channel number, not by row: row 1 holds channel 3, so its value
        // lands at index 3, shortened from "UNIPOLAR" to "UNI".
        QCOMPARE(offsets.values.working[3], std::string("UNI"));
        QCOMPARE(device->ChannelList.working, (Strings{"0", "3"}));
    }

    void resizingKeepsTheProportionsAndCentresTheButtons() {
        Make(3, {"TB7500_16"}, {"0"});
        dlg->Load();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->resize(700, 500);
        QTRY_COMPARE(dlg->width(), 700);
        // The buttons stand 10 pixels either side of the middle: 700 / 2 + 10 = 360 for Cancel,
        // while OK ends at 340. Both sit 40 above the bottom, 500 - 40 = 460.
        QCOMPARE(dlg->CancelButton().pos(), QPoint(360, 460));
        QCOMPARE(dlg->OkButton().pos(), QPoint(350 - dlg->OkButton().width() - 10, 460));
        const QFontMetrics metrics = Grid().fontMetrics();
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += metrics.horizontalAdvance(Grid().headerItem()->text(c)) + 1;
        for (int c = 0; c < 4; ++c) {
            const int title = metrics.horizontalAdvance(Grid().headerItem()->text(c));
            // Each column gets its title's share of 652 pixels. With a title 60 wide and a sum of
            // 240 that is 60 * 652 / 240 = 163. Multiplying before the integer division matters,
            // as 60 / 240 alone would be 0.
            QCOMPARE(Grid().columnWidth(c), title * (670 - 18) / sum);
        }
        QCOMPARE(Grid().height(), 430);
    }
};

QTEST_MAIN(ChannelListDlgTest)
#include "channellistdlg_guitest.moc"
