// The channel grid on its own: cells with read-only bits, clicks and keys that begin an edit,
// the in-place combo, and the right-click menu that keeps the grid at its maximum row count.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include "channelgrid.hpp"

using namespace vcfg;

// Drives a shown CChannelGridCtrl with synthetic mouse and key events and checks the cell texts,
// read-only bits, row count and edit signals that follow. QtTest runs init() before and cleanup()
// after each test slot, so a test starts on a new grid of 256 rows and 4 columns: rows 0 to 3 hold
// the channels "0" to "3", the others "-". Edits are watched from outside through QSignalSpy on
// beginLabelEdit and endLabelEdit. The menu runner and the refusal counter are static and outlive
// a grid, so they are reset around each test.
class ChannelGridTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<CChannelGridCtrl> grid;
    static int s_refuse;

    // A static function has no test object to count in, so the calls go to s_refuse. The 0 it
    // returns is what keeps the menu from being shown.
    static int Refuse(int, int) {
        ++s_refuse;
        return 0;
    }
    // The point is in viewport coordinates, which is why Click sends its events to the viewport
    // and not to the grid. A row scrolled out of view would give a point outside it, so the tests
    // click only in the first four rows.
    QPoint Center(int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid->viewport(), button, {}, Center(row, column));
    }

  private slots:
    void init() {
        grid = std::make_unique<CChannelGridCtrl>();
        grid->SetGridMode(0);
        // GetColumnCount() is read again for each title, so the columns are appended as 0, 1, 2
        // and 3.
        for (const char* title : {"Channel", "  Gain  ", "Input Configuration", "Transducer Type"})
            grid->AddColumn(grid->GetColumnCount(), QString::fromLatin1(title));
        // 256 rows fill the grid to its maximum, so an insertion in the menu tests has to push a
        // row out at the bottom. "-" marks a row without a channel.
        for (int r = 0; r < 256; ++r)
            grid->InsertRow(r, r < 4 ? std::to_string(r) : "-", false);
        // The last argument is the read-only bit: the gain can be edited, the input configuration
        // cannot. Column 3 stays empty until a test fills it.
        for (int r = 0; r < 4; ++r) {
            grid->SetCell(r, 1, "1", false);
            grid->SetCell(r, 2, "DIFFERENTIAL", true);
        }
        grid->resize(600, 400);
        grid->show();
        grid->activateWindow();
        // Focus and activation come from the window system with a delay. Without the wait, the
        // first click or key could arrive before the grid is active.
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        s_refuse = 0;
    }
    void cleanup() {
        // A runner set by a test may capture that test's locals by reference, so it must not
        // survive into the next one. Here it is removed even when a check has ended the test
        // early.
        CChannelGridCtrl::SetMenuRunner(nullptr);
        grid.reset();
    }

    void cellsKeepTheirReadOnlyBits() {
        QCOMPARE(grid->GetRowCount(), 256);
        QCOMPARE(grid->GetColumnCount(), 4);
        QVERIFY(grid->IsCellReadOnly(0, 2));
        QVERIFY(!grid->IsCellReadOnly(0, 1));
        // SetCellText replaces the text alone and leaves the read-only bit, whereas SetCell below
        // sets both.
        grid->SetCellText(0, 2, "SINGLE_ENDED");
        QVERIFY(grid->IsCellReadOnly(0, 2));
        QCOMPARE(grid->GetCellText(0, 2), std::string("SINGLE_ENDED"));
        grid->SetCell(0, 2, "X", false);
        QVERIFY(!grid->IsCellReadOnly(0, 2));
        // Cells that do not exist are ignored.
        grid->SetCell(0, 4, "offset", true);
        // The valid rows are 0 to 255 and the valid columns 0 to 3, so column 4 and row 256 are
        // the first ones outside.
        grid->SetCell(300, 0, "x", true);
        QCOMPARE(grid->GetCellText(0, 4), std::string());
        QCOMPARE(grid->GetCellText(-1, 0), std::string());
        QVERIFY(!grid->DeleteRow(256));
        // The cell was made writable above, so its text is black again; a read-only cell is drawn
        // in mid grey.
        QCOMPARE(grid->topLevelItem(0)->foreground(2).color(), QColor(0, 0, 0));
        grid->SetCell(1, 3, "Voltage", true);
        QCOMPARE(grid->topLevelItem(1)->foreground(3).color(), QColor(128, 128, 128));
    }

    // Every cell of the grid as drawn shows its text: enough of its pixels stand out from the
    // cell's own background, whatever that background is (normal, selected row, edit cursor,
    // read-only, window active or not).
    void everyCellKeepsItsTextReadable() {
        // A failed QVERIFY2 returns from this lambda only, so the states after it are still drawn
        // and checked.
        const auto checkCells = [this](const char* state) {
            const QImage image = grid->viewport()->grab().toImage();
            for (int row : {0, 1})
                for (int column = 0; column < 4; ++column) {
                    // The margin of 3 pixels keeps lines drawn along the cell's edge from being
                    // counted as text.
                    const QRect inner =
                        grid->visualRect(grid->model()->index(row, column)).adjusted(3, 3, -3, -3);
                    std::map<QRgb, int> counts;
                    for (int y = inner.top(); y <= inner.bottom(); ++y)
                        for (int x = inner.left(); x <= inner.right(); ++x)
                            ++counts[image.pixel(x, y)];
                    // The most frequent colour counts as the background, so no palette colour has
                    // to be known here. On a tie the lowest colour value wins, because the map is
                    // walked in order and only a larger count replaces it.
                    QRgb ground = 0;
                    int most = 0;
                    for (const auto& [rgb, n] : counts)
                        if (n > most) {
                            most = n;
                            ground = rgb;
                        }
                    // A pixel is ink when its grey value is at least 60 from the background's.
                    // Text of grey 128 on white (255) is 127 away and counts; on a background of
                    // grey 180 it would be only 52 away and the cell would fail.
                    int ink = 0;
                    for (int y = inner.top(); y <= inner.bottom(); ++y)
                        for (int x = inner.left(); x <= inner.right(); ++x)
                            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) >= 60) ++ink;
                    QVERIFY2(ink >= 6, qPrintable(QStringLiteral("%1: cell %2,%3 shows no text")
                                                      .arg(QLatin1String(state))
                                                      .arg(row)
                                                      .arg(column)));
                }
        };
        // Column 3 is empty after init(), and an empty cell would have no ink to find.
        grid->SetCell(1, 3, "Voltage", true);
        grid->SetCell(0, 3, "Voltage", true);
        checkCells("nothing selected");
        Click(1, 1); // row 1 selected and focused; its gain cell is the edit cursor
        QVERIFY(grid->IsEditCursor(1, 1));
        checkCells("row selected");
        QTest::keyClick(grid.get(), Qt::Key_Left); // no edit cursor on the selected row
        checkCells("row selected without cursor");
        // A second window takes the activation, so the grid is drawn as inactive while its row
        // stays selected.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        checkCells("window inactive");
    }

    void menuCommandsKeepTheRowCount() {
        // The new "-" takes row 0, "0" moves to row 1 and the last row drops out. Deleting row 1
        // then removes "0", brings "1" up to row 1 and adds a "-" at row 255.
        grid->OnInsertBefore(0);
        QCOMPARE(grid->GetRowCount(), 256);
        QCOMPARE(grid->GetCellText(0, 0), std::string("-"));
        QCOMPARE(grid->GetCellText(1, 0), std::string("0"));
        grid->OnDeleteRow(1);
        QCOMPARE(grid->GetRowCount(), 256);
        QCOMPARE(grid->GetCellText(1, 0), std::string("1"));
        QCOMPARE(grid->GetCellText(255, 0), std::string("-"));
        grid->OnInsertAfter(1);
        QCOMPARE(grid->GetCellText(2, 0), std::string("-"));
        QCOMPARE(grid->GetRowCount(), 256);
        grid->OnInsertAfter(255); // the last row allowed: nothing
        QCOMPARE(grid->GetRowCount(), 256);

        // The menu has no parent, so the unique_ptr is its only owner. Nothing may be inserted
        // after row 255, the last one allowed, while row 254 still has a place below it.
        std::unique_ptr<QMenu> menu(grid->CreateRowMenu(255, nullptr));
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Insert Before"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Insert After"));
        QVERIFY(!actions[1]->isEnabled());
        QCOMPARE(actions[2]->text(), QStringLiteral("Delete"));
        std::unique_ptr<QMenu> other(grid->CreateRowMenu(254, nullptr));
        QVERIFY(other->actions()[1]->isEnabled());
    }

    void rightClickRunsTheMenuUnlessTheCallbackRefuses() {
        int shown = 0;
        // The runner stands in for showing the menu, which would wait for a user, and the action
        // it returns is treated as the chosen one. Index 2 relies on the order of actions checked
        // in the test above.
        CChannelGridCtrl::SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            ++shown;
            return menu.actions()[2]; // Delete
        });
        Click(2, 1, Qt::RightButton);
        QCOMPARE(shown, 1);
        // Row 2 held "2"; with it deleted, "3" moves up.
        QCOMPARE(grid->GetCellText(2, 0), std::string("3"));
        QCOMPARE(grid->GetRowCount(), 256);

        grid->SetRightClickCallback(&ChannelGridTest::Refuse);
        Click(1, 1, Qt::RightButton);
        QCOMPARE(s_refuse, 1);
        QCOMPARE(shown, 1);
    }

    void aSecondClickOnTheFocusedRowBeginsTheEdit() {
        QSignalSpy begin(grid.get(), &CChannelGridCtrl::beginLabelEdit);
        Click(1, 1);
        QCOMPARE(begin.count(), 0); // the row was not focused: only selected
        QCOMPARE(grid->CurrentColumn(), 1);
        QVERIFY(grid->IsEditCursor(1, 1));
        Click(1, 1);
        QCOMPARE(begin.count(), 1);
        QCOMPARE(begin[0][0].toInt(), 1);
        QCOMPARE(begin[0][1].toInt(), 1);
        QCOMPARE(begin[0][2].toString(), QStringLiteral("1"));
        // A click in another column of the focused row only moves the current column.
        Click(1, 3);
        // The count stays at 1 although the row has the focus: the clicked column must already be
        // the current one.
        QCOMPARE(begin.count(), 1);
        // A read-only cell never begins an edit, nor does Enter or F2 on it.
        Click(1, 2);
        // The first click makes column 2 current; the second would begin an edit if the cell were
        // writable.
        Click(1, 2);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QCOMPARE(begin.count(), 1);
        // F2 on a writable cell does.
        QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(grid->CurrentColumn(), 1);
        QTest::keyClick(grid.get(), Qt::Key_F2);
        QCOMPARE(begin.count(), 2);
    }

    void aDoubleClickBeginsAtOnce() {
        QSignalSpy begin(grid.get(), &CChannelGridCtrl::beginLabelEdit);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, Center(3, 1));
        // mouseDClick sends an ordinary click before the double click, so more than one signal is
        // allowed and the last one is examined.
        QVERIFY(begin.count() >= 1);
        QCOMPARE(begin.last()[0].toInt(), 3);
    }

    void arrowsMoveTheCurrentColumn() {
        Click(0, 0);
        QCOMPARE(grid->CurrentColumn(), 0);
        QTest::keyClick(grid.get(), Qt::Key_Left);
        // -1 means that no column is current; a further Left stays there.
        QCOMPARE(grid->CurrentColumn(), -1);
        QVERIFY(!grid->IsEditCursor(0, 0));
        QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(grid->CurrentColumn(), -1);
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->CurrentColumn(), 0);
        // Six steps from column 0 are more than the grid has columns, so the last one, 3, must
        // hold.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->CurrentColumn(), 3);
    }

    void theInPlaceComboAcceptsOnlyBeginningsOfItsOptions() {
        QSignalSpy end(grid.get(), &CChannelGridCtrl::endLabelEdit);
        // No combo is made without options, for a column that does not exist, or for a column as
        // narrow as 9 pixels.
        QVERIFY(!grid->ShowInPlaceCombo(0, 1, {}, "1"));
        QVERIFY(!grid->ShowInPlaceCombo(0, 7, {"1"}, "1"));
        grid->setColumnWidth(3, 9);
        QVERIFY(!grid->ShowInPlaceCombo(0, 3, {"1"}, "1"));

        CInPlaceCombo* combo = grid->ShowInPlaceCombo(0, 1, {"1", "2", "5", "10"}, "5");
        QVERIFY(combo);
        QCOMPARE(grid->InPlaceCombo(), combo);
        QCOMPARE(combo->currentText(), QStringLiteral("5"));
        combo->lineEdit()->clear();
        // "1" begins both "1" and "10", and "10" is still the beginning of an option, so both keys
        // are accepted.
        QTest::keyClicks(combo, "1");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("1"));
        QTest::keyClicks(combo, "0");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("10"));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(end.count(), 1);
        // The signal carries the row, the column, the text and whether the edit was cancelled.
        QCOMPARE(end[0][0].toInt(), 0);
        QCOMPARE(end[0][1].toInt(), 1);
        QCOMPARE(end[0][2].toString(), QStringLiteral("10"));
        QCOMPARE(end[0][3].toBool(), false);

        // A character that no option continues is refused and the list drops down; closing
        // the list ends the edit with what is left.
        combo = grid->ShowInPlaceCombo(0, 1, {"1", "2", "5", "10"}, "1");
        QVERIFY(combo);
        combo->lineEdit()->setText(QStringLiteral("1"));
        // The cursor goes to the end with nothing selected, so "x" would make "1x" and not replace
        // the "1".
        combo->lineEdit()->end(false);
        QTest::keyClicks(combo, "x");
        QCOMPARE(combo->lineEdit()->text(), QStringLiteral("1"));
        QTRY_VERIFY(combo->view()->isVisible());
        combo->hidePopup();
        QTRY_COMPARE(end.count(), 2);
        QCOMPARE(end[1][2].toString(), QStringLiteral("1"));
        // Lets pending events run before the grid is asked whether the combo is gone.
        QTest::qWait(20);
        QVERIFY(!grid->InPlaceCombo());
    }

    void escCancelsTheEdit() {
        QSignalSpy end(grid.get(), &CChannelGridCtrl::endLabelEdit);
        CInPlaceCombo* combo = grid->ShowInPlaceCombo(2, 1, {"1", "2"}, "2");
        QVERIFY(combo);
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(end.count(), 1);
        QCOMPARE(end[0][3].toBool(), true);
        QVERIFY(grid->isVisible()); // the key never reached the window
    }

    void losingTheFocusEndsTheEdit() {
        QSignalSpy end(grid.get(), &CChannelGridCtrl::endLabelEdit);
        CInPlaceCombo* combo = grid->ShowInPlaceCombo(2, 1, {"1", "2"}, "2");
        QVERIFY(combo);
        // The combo must have the focus before it can lose it to the grid.
        QTRY_VERIFY(combo->hasFocus());
        grid->setFocus();
        QTRY_COMPARE(end.count(), 1);
        QCOMPARE(end[0][2].toString(), QStringLiteral("2"));
        QCOMPARE(end[0][3].toBool(), false);
    }
};

int ChannelGridTest::s_refuse = 0;

// Q_OBJECT is used in a .cpp file, so its moc output is included below the class.
QTEST_MAIN(ChannelGridTest)
#include "channelgrid_guitest.moc"
