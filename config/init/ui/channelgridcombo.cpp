// The in-place combo, and the grid's side of an in-place edit.
#include "channelgridcombo.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QValidator>

#include <algorithm>

#include "channelgrid.hpp"

namespace vcfg {

namespace {

// Keeps the combo's field to beginnings of its options: whatever else a key would make of
// it is refused before it shows.
class COptionPrefixValidator : public QValidator {
  public:
    explicit COptionPrefixValidator(CInPlaceCombo* combo) : QValidator(combo), m_pCombo(combo) {}

    State validate(QString& input, int&) const override {
        if (input.isEmpty()) return Intermediate;
        const QString option = m_pCombo->OptionFor(input);
        if (option.isEmpty()) {
            m_strRejected = input;
            return Invalid;
        }
        return option.compare(input, Qt::CaseInsensitive) == 0 ? Acceptable : Intermediate;
    }
    // The last text refused.
    const QString& Rejected() const { return m_strRejected; }

  private:
    CInPlaceCombo* m_pCombo;
    mutable QString m_strRejected;
};

} // namespace

CInPlaceCombo::CInPlaceCombo(CChannelGridCtrl* grid, int row, int column,
                             const QStringList& options, const QString& text)
    : QComboBox(grid->viewport()), m_pGrid(grid), m_nRow(row), m_nColumn(column),
      m_options(options), m_strText(text) {
    setObjectName(QStringLiteral("InPlaceCombo"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // the grid completes, to the first option in the list's order
    setFont(grid->font());
    addItems(m_options);
    int selected = 0;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].startsWith(m_strText, Qt::CaseInsensitive)) {
            selected = i;
            break;
        }
    setCurrentIndex(selected);
    auto* validator = new COptionPrefixValidator(this);
    setValidator(validator);
    lineEdit()->installEventFilter(this);
    // The field takes the text back only after this signal: the refusal shows once the key
    // has been handled.
    connect(lineEdit(), &QLineEdit::inputRejected, this, [this, validator] {
        const QString reason =
            QStringLiteral("No option begins with \"%1\".").arg(validator->Rejected());
        QMetaObject::invokeMethod(
            this, [this, reason] { Refuse(reason); }, Qt::QueuedConnection);
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        HideNote(); // this key was taken
        if (m_pGrid) m_pGrid->OnEditupdateInPlaceCombo(this, typed);
    });
}

QString CInPlaceCombo::OptionFor(const QString& text) const {
    if (text.isEmpty()) return {};
    for (const QString& option : m_options)
        if (option.compare(text, Qt::CaseInsensitive) == 0) return option;
    for (const QString& option : m_options)
        if (option.startsWith(text, Qt::CaseInsensitive)) return option;
    return {};
}

CInPlaceCombo::~CInPlaceCombo() {
    HideNote();
}

void CInPlaceCombo::Refuse(const QString& reason) {
    if (m_bEnded) return;
    m_strRefusal = reason;
    QApplication::beep();
    // The note stands above the cell, where the dropped list does not cover it, in the
    // dialog's window so that the grid's header does not hide it on the first row.
    QWidget* window = m_pGrid ? m_pGrid->window() : nullptr;
    if (window) {
        if (!m_pNote) {
            m_pNote = new QLabel(window);
            m_pNote->setObjectName(QStringLiteral("InPlaceComboNote"));
            m_pNote->setForegroundRole(QPalette::ToolTipText);
            m_pNote->setBackgroundRole(QPalette::ToolTipBase);
            m_pNote->setAutoFillBackground(true);
            m_pNote->setFrameShape(QFrame::Box);
            m_pNote->setMargin(2);
        }
        m_pNote->setText(reason);
        m_pNote->adjustSize();
        QPoint at = mapTo(window, QPoint(0, -m_pNote->height()));
        at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - m_pNote->width())));
        at.setY(std::max(0, at.y()));
        m_pNote->move(at);
        m_pNote->raise();
        m_pNote->show();
    }
    if (!view()->isVisible()) showPopup();
}

void CInPlaceCombo::HideNote() {
    if (m_pNote) m_pNote->deleteLater();
    m_pNote = nullptr;
}

void CInPlaceCombo::Cancel() {
    m_bCancel = true;
    EndEdit();
}

bool CInPlaceCombo::Accept() {
    const QString option = OptionFor(currentText());
    if (option.isEmpty()) {
        Refuse(currentText().isEmpty()
                   ? QStringLiteral("Choose one of the options in the list.")
                   : QStringLiteral("No option begins with \"%1\".").arg(currentText()));
        return false;
    }
    EndEdit();
    return true;
}

bool CInPlaceCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        m_bDeleting = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                      key->matches(QKeySequence::Cut) ||
                      key->matches(QKeySequence::DeleteStartOfWord) ||
                      key->matches(QKeySequence::DeleteEndOfWord);
    }
    return QComboBox::eventFilter(watched, event);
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
            this, [this] { EndEdit(); }, Qt::QueuedConnection);
}

void CInPlaceCombo::EndEdit() {
    if (m_bEnded) return;
    m_bEnded = true;
    // The option the field names or begins; a field that names none leaves the cell as it was.
    const QString text = OptionFor(currentText());
    if (text.isEmpty()) m_bCancel = true;
    CChannelGridCtrl* grid = m_pGrid;
    HideNote();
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
    combo->lineEdit()->selectAll(); // typing replaces the cell's value
    m_pInPlaceCombo = combo;
    return combo;
}

void CChannelGridCtrl::OnEditupdateInPlaceCombo(CInPlaceCombo* combo, const QString& typed) {
    if (!combo || typed.isEmpty()) return;
    // The field holds only beginnings of options (the rest was refused before it showed); an
    // option typed whole is preferred to a longer one it begins, as Enter would take it.
    const QString option = combo->OptionFor(typed);
    const int match = static_cast<int>(combo->Options().indexOf(option));
    if (option.isEmpty() || match < 0) return;
    if (combo->view()) combo->view()->setCurrentIndex(combo->model()->index(match, 0));
    // Typing at the end completes to the option, the completed part selected so that the
    // next key replaces it; deleting does not complete again.
    QLineEdit* edit = combo->lineEdit();
    if (!edit || combo->Deleting() || edit->cursorPosition() != typed.size()) return;
    const int typedLength = static_cast<int>(typed.size());
    edit->setText(option);
    edit->setSelection(static_cast<int>(option.size()),
                       typedLength - static_cast<int>(option.size()));
}

void CChannelGridCtrl::EndInPlaceEdit(CInPlaceCombo* combo, const QString& text,
                                      bool cancelled) {
    if (m_pInPlaceCombo == combo) m_pInPlaceCombo = nullptr;
    emit endLabelEdit(combo->Row(), combo->Column(), text, cancelled);
}

} // namespace vcfg
