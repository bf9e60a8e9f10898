// The in-place combo, and the grid's side of an in-place edit.
#include "channelgridcombo.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "channelgrid.hpp"

namespace vcfg {

CInPlaceCombo::CInPlaceCombo(CChannelGridCtrl* grid, int row, int column,
                             const QStringList& options, const QString& text)
    : QComboBox(grid->viewport()), m_pGrid(grid), m_nRow(row), m_nColumn(column),
      m_options(options), m_strText(text) {
    setObjectName(QStringLiteral("InPlaceCombo"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setFont(grid->font());
    addItems(m_options);
    int selected = 0;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].startsWith(m_strText, Qt::CaseInsensitive)) {
            selected = i;
            break;
        }
    setCurrentIndex(selected);
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) {
                if (m_pGrid) m_pGrid->OnEditupdateInPlaceCombo(this, typed);
            });
}

void CInPlaceCombo::Cancel() {
    m_bCancel = true;
    EndEdit();
}

void CInPlaceCombo::Accept() {
    EndEdit();
}

void CInPlaceCombo::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc belong to the combo: the dialog never sees them.
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        Cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Accept();
        return;
    default:
        QComboBox::keyPressEvent(event);
    }
}

void CInPlaceCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The combo's own list taking the focus is part of the edit.
    if (event->reason() == Qt::PopupFocusReason || (view() && view()->isVisible())) return;
    EndEdit();
}

void CInPlaceCombo::hidePopup() {
    QComboBox::hidePopup();
    // The list closes before it reports the choice: end the edit once the choice is in.
    if (!m_bEnded)
        QMetaObject::invokeMethod(
            this, [this] { Accept(); }, Qt::QueuedConnection);
}

void CInPlaceCombo::EndEdit() {
    if (m_bEnded) return;
    m_bEnded = true;
    const QString text = currentText();
    CChannelGridCtrl* grid = m_pGrid;
    hide();
    deleteLater();
    if (grid) {
        if (grid->isVisible()) grid->setFocus(Qt::OtherFocusReason);
        grid->EndInPlaceEdit(this, text, m_bCancel);
    }
}

// The grid's side of the in-place edit.

CInPlaceCombo* CChannelGridCtrl::ShowInPlaceCombo(int row, int column, const QStringList& options,
                                                  const QString& text) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (options.isEmpty() || !item || column < 0 || column >= columnCount()) return nullptr;
    scrollToItem(item);
    if (columnWidth(column) <= 9) return nullptr;
    if (m_pInPlaceCombo) m_pInPlaceCombo->Cancel();
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += columnWidth(c);
    QScrollBar* bar = horizontalScrollBar();
    if (offset - bar->value() < 0 || offset - bar->value() > viewport()->width())
        bar->setValue(offset);
    const QRect rowRect = visualItemRect(item);
    const int left = offset - bar->value() + 4;
    const int right = std::min(left + columnWidth(column) - 3, viewport()->width());
    auto* combo = new CInPlaceCombo(this, row, column, options, text);
    combo->setGeometry(left, rowRect.top(), std::max(10, right - left),
                       std::max(rowRect.height(), combo->sizeHint().height()));
    combo->setMaxVisibleItems(18);
    combo->view()->setMinimumWidth(columnWidth(column));
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    m_pInPlaceCombo = combo;
    return combo;
}

void CChannelGridCtrl::OnEditupdateInPlaceCombo(CInPlaceCombo* combo, const QString& typed) {
    if (!combo || typed.isEmpty()) return;
    QLineEdit* edit = combo->lineEdit();
    int caret = edit ? edit->cursorPosition() : int(typed.size());
    QString shown = typed;
    int match = -1;
    for (int i = 0; i < combo->count() && match < 0; ++i)
        if (combo->itemText(i).startsWith(typed, Qt::CaseInsensitive)) match = i;
    if (match < 0) {
        // Refuse the character just typed.
        if (caret > 0) {
            shown.remove(caret - 1, 1);
            --caret;
        }
        QApplication::beep();
        combo->showPopup();
    } else if (combo->view()) {
        combo->view()->setCurrentIndex(combo->model()->index(match, 0));
    }
    if (edit) {
        edit->setText(shown);
        edit->setCursorPosition(std::clamp(caret, 0, int(shown.size())));
    }
}

void CChannelGridCtrl::EndInPlaceEdit(CInPlaceCombo* combo, const QString& text,
                                      bool cancelled) {
    if (m_pInPlaceCombo == combo) m_pInPlaceCombo = nullptr;
    emit endLabelEdit(combo->Row(), combo->Column(), text, cancelled);
}

} // namespace vcfg
