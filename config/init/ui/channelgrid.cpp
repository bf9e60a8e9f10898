/*
 * Keeps a flat grid of text cells in a QTreeWidget and turns mouse and key input into edit
 * requests and row commands. Each row is a top-level item that also carries its cells' read-only
 * bits, and the painting and input code ask those bits before they show or open a cell. Clicks and
 * the arrow keys move m_nCurColumn, a position in the header's order that needs converting to a
 * column index before cell access. A click on the current cell, a double click, Enter or F2 emits
 * beginLabelEdit. The right-click commands insert or delete rows and hold the count to m_nMaxRows.
 */
#include "channelgrid.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <algorithm>


namespace vcfg {

namespace {

// The read-only bits of a row's cells (bit n: column n) live in the row's item data.
constexpr int kReadOnlyRole = Qt::UserRole;
const QColor kReadOnlyText(128, 128, 128);

// One runner serves all grids. While it is empty, OnRButtonDown shows the menu with exec.
CChannelGridCtrl::MenuRunner& Runner() {
    static CChannelGridCtrl::MenuRunner runner;
    return runner;
}

const QColor kGridLine(0xd4, 0xd4, 0xd4);

// c1 weighted by w against c2.
QColor Blend(const QColor& c1, const QColor& c2, double w) {
    // The weights add up to 1, so each component stays in the 0 to 1 range that fromRgbF requires.
    // With w = 0.7, a red of 1.0 against 0.2 gives 0.7 + 0.06 = 0.76.
    return QColor::fromRgbF(static_cast<float>(c1.redF() * w + c2.redF() * (1 - w)),
                            static_cast<float>(c1.greenF() * w + c2.greenF() * (1 - w)),
                            static_cast<float>(c1.blueF() * w + c2.blueF() * (1 - w)));
}

// Draws every cell with its grid lines, and the focused row's writable cell in the current
// column as the edit cursor. Each background gets its own text colour: a selected row's
// cells take the highlight's text colour, its read-only cells a paler one that still stands
// out from the highlight.
class CGridDelegate : public QStyledItemDelegate {
  public:
    explicit CGridDelegate(CChannelGridCtrl* grid) : QStyledItemDelegate(grid), m_pGrid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!m_pGrid->IsEditCursor(index.row(), index.column())) {
            QStyleOptionViewItem cell = option;
            initStyleOption(&cell, index);
            if ((cell.state & QStyle::State_Selected) &&
                m_pGrid->IsCellReadOnly(index.row(), index.column())) {
                // Only this cell's copy of the option changes, so the paler text does not leak
                // into its neighbours. The style picks the colour group by window state, hence
                // both groups.
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                    const QColor text = cell.palette.color(group, QPalette::HighlightedText);
                    const QColor ground = cell.palette.color(group, QPalette::Highlight);
                    cell.palette.setColor(group, QPalette::HighlightedText,
                                          Blend(text, ground, 0.7));
                }
            }
            const QWidget* widget = cell.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            painter->save();
            painter->setPen(kGridLine);
            // A one-pixel pen draws a rectangle one pixel wider and taller than its size. Taking
            // one off each keeps the line inside the cell.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        const QRect cell = option.rect;
        const QPalette& palette = option.palette;
        painter->fillRect(cell, palette.button());
        // Two spaces' width is kept free on both sides, so the elided text does not run into the
        // panel's edge drawn last.
        const int inset = 2 * option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
        const QRect textRect = cell.adjusted(inset, 0, -inset, 0);
        const QString text = option.fontMetrics.elidedText(index.data().toString(),
                                                           Qt::ElideRight, textRect.width());
        painter->setPen(palette.color(QPalette::ButtonText));
        painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine,
                          text);
        qDrawWinPanel(painter, cell, palette, false);
    }

    // Room for the grid lines around the text.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2, 2);
    }

  private:
    // Not owned: the grid is this delegate's parent and deletes it.
    CChannelGridCtrl* m_pGrid;
};

} // namespace

CChannelGridCtrl::CChannelGridCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    // Lets FitColumns shrink a column down to zero width.
    header()->setMinimumSectionSize(0);
    // A new QTreeWidget starts with one column; AddColumn counts on starting from none.
    setColumnCount(0);
    setItemDelegate(new CGridDelegate(this));
}

CChannelGridCtrl::~CChannelGridCtrl() {
    // An edit still open dies with the grid, unreported.
    if (m_pInPlaceCombo) {
        // Done here and not left to Qt: the combo is a child of the viewport, which the base class
        // destroys after this class's members are gone.
        m_pInPlaceCombo->DetachFromGrid();
        delete m_pInPlaceCombo.data();
    }
}

// The argument has no effect; whole rows are selected whatever the mode.
void CChannelGridCtrl::SetGridMode(int) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

int CChannelGridCtrl::AddColumn(int index, const QString& title) {
    const int count = columnCount();
    QStringList titles;
    for (int c = 0; c < count; ++c)
        titles << headerItem()->text(c);
    // An index out of range is clamped: 9 in a grid of two columns appends at 2. Only titles move
    // up; cell texts, read-only bits and widths stay at their old index, so columns belong in
    // before rows.
    titles.insert(std::clamp(index, 0, count), title);
    setColumnCount(count + 1);
    setHeaderLabels(titles);
    const int width = fontMetrics().horizontalAdvance(title) + 30;
    setColumnWidth(std::clamp(index, 0, count), width);
    return width;
}

void CChannelGridCtrl::ResetGrid() {
    // Cancelling comes first because it emits endLabelEdit with the cell's row and column, which
    // listeners can still look up until clear() runs.
    if (m_pInPlaceCombo) m_pInPlaceCombo->Cancel();
    clear();
    setColumnCount(0);
    m_nCurColumn = -1;
    // The right-click callback goes too and has to be set again after a reset; the maximum row
    // count stays.
    m_callback = nullptr;
}

void CChannelGridCtrl::FitColumns(int width, int height) {
    const int count = columnCount();
    if (count == 0) return;
    const QFontMetrics metrics = fontMetrics();
    int sum = 0;
    for (int c = 0; c < count; ++c)
        sum += metrics.horizontalAdvance(headerItem()->text(c)) + 1;
    if (sum <= 0) return;
    int total = 0;
    for (int c = 0; c < count; ++c) {
        const int title = metrics.horizontalAdvance(headerItem()->text(c));
        // Titles 40 and 60 pixels wide give a sum of 102. With width 318, 300 are shared out as
        // 117 and 176, rounded down, and the grid becomes 118 + 177 + 18 = 313 wide. A width below
        // 18 yields zero, not a negative column.
        const int w = std::max(0, title * (width - 18) / sum);
        setColumnWidth(c, w);
        total += w + 1;
    }
    resize(total + 18, std::max(0, height - 70));
}

int CChannelGridCtrl::InsertRow(int row, const std::string& channel, bool readOnly) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < std::max(1, columnCount()); ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    item->setText(0, QString::fromStdString(channel));
    // Bit 0 covers the channel cell alone; the row's other cells start writable.
    item->setData(0, kReadOnlyRole, readOnly ? 1u : 0u);
    item->setForeground(0, readOnly ? kReadOnlyText : palette().color(QPalette::Text));
    // A negative row inserts at the top and one past the end appends, so callers should use the
    // returned row. The maximum is not enforced here: the insert commands trim afterwards.
    const int at = std::clamp(row, 0, topLevelItemCount());
    insertTopLevelItem(at, item);
    return at;
}

unsigned CChannelGridCtrl::ReadOnlyBits(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kReadOnlyRole).toUInt() : 0u;
}

void CChannelGridCtrl::SetReadOnlyBit(int row, int column, bool readOnly) {
    QTreeWidgetItem* item = topLevelItem(row);
    // The bits fit one 32-bit value, and shifting by 32 or more would be undefined. Columns from
    // 32 on therefore stay writable, as IsCellReadOnly also reports.
    if (!item || column < 0 || column >= 32) return;
    unsigned bits = ReadOnlyBits(row);
    // Making column 2 read-only turns bits 1 into 5; making it writable again clears just that
    // bit.
    bits = readOnly ? bits | (1u << column) : bits & ~(1u << column);
    item->setData(0, kReadOnlyRole, bits);
    item->setForeground(column, readOnly ? kReadOnlyText : palette().color(QPalette::Text));
}

void CChannelGridCtrl::SetCell(int row, int column, const std::string& text, bool readOnly) {
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount()) return;
    SetCellText(row, column, text);
    SetReadOnlyBit(row, column, readOnly);
}

// Leaves the read-only bit and the text colour alone, unlike SetCell.
void CChannelGridCtrl::SetCellText(int row, int column, const std::string& text) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= columnCount()) return;
    item->setText(column, QString::fromStdString(text));
    item->setTextAlignment(column, Qt::AlignCenter);
}

std::string CChannelGridCtrl::GetCellText(int row, int column) const {
    QTreeWidgetItem* item = topLevelItem(row);
    // A missing cell reads the same as an empty one.
    if (!item || column < 0 || column >= columnCount()) return {};
    return item->text(column).toStdString();
}

// A row that does not exist counts as writable, so callers must check the row themselves.
bool CChannelGridCtrl::IsCellReadOnly(int row, int column) const {
    if (column < 0 || column >= 32) return false;
    return (ReadOnlyBits(row) >> column) & 1u;
}

bool CChannelGridCtrl::DeleteRow(int row) {
    if (row < 0 || row >= topLevelItemCount()) return false;
    // takeTopLevelItem hands over ownership, so the item has to be deleted here. The rows below
    // move up by one.
    delete takeTopLevelItem(row);
    return true;
}

int CChannelGridCtrl::GetColumnOrderIndex(int column) const {
    if (column < 0 || column >= columnCount()) return -1;
    return header()->visualIndex(column);
}

void CChannelGridCtrl::EnsureColumnVisible(int column) {
    if (column < 0 || column >= columnCount()) return;
    int left = 0;
    // Widths are added in the order shown, not by column index, to find the column's left edge.
    for (int v = 0; v < header()->visualIndex(column); ++v)
        left += columnWidth(header()->logicalIndex(v));
    QScrollBar* bar = horizontalScrollBar();
    const int shownLeft = left - bar->value();
    // Scrolls only if the column is cut off on either side, and then aims its left edge at the
    // viewport's. With left 300, scroll 150, width 100 and a viewport of 200, it would end at 250,
    // so the bar is set to 300.
    if (shownLeft < 0 || shownLeft + columnWidth(column) > viewport()->width())
        bar->setValue(left);
}

bool CChannelGridCtrl::IsEditCursor(int row, int column) const {
    QTreeWidgetItem* focused = currentItem();
    if (!focused || indexOfTopLevelItem(focused) != row || m_nCurColumn < 0) return false;
    // m_nCurColumn is a header position while the column given is an index, hence the conversion.
    return header()->logicalIndex(m_nCurColumn) == column && !IsCellReadOnly(row, column);
}

bool CChannelGridCtrl::HitTest(const QPoint& pos, int* row, int* column) const {
    QTreeWidgetItem* item = itemAt(pos);
    const int c = columnAt(pos.x());
    // On a miss the outputs are left untouched.
    if (!item || c < 0) return false;
    *row = indexOfTopLevelItem(item);
    *column = c;
    return true;
}

bool CChannelGridCtrl::OnChannelText(int row, const QPoint& pos) const {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    const QRect cell = visualItemRect(item).intersected(
        QRect(columnViewportPosition(0), visualItemRect(item).top(), columnWidth(0),
              visualItemRect(item).height()));
    const int textWidth = fontMetrics().horizontalAdvance(item->text(0));
    // Relies on the centred alignment given to cells. A 40-pixel text in a 100-pixel cell at 0
    // starts at 30, so x from 29 to 71 counts as a hit.
    const int left = cell.left() + (cell.width() - textWidth) / 2;
    return pos.x() >= left - 1 && pos.x() <= left + textWidth + 1;
}

// Opens no editor itself: the signal's receiver decides, and can call ShowInPlaceCombo.
void CChannelGridCtrl::BeginEdit(int row, int column) {
    emit beginLabelEdit(row, column, QString::fromStdString(GetCellText(row, column)));
}

void CChannelGridCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        OnRButtonDown(event);
    else if (event->button() == Qt::LeftButton)
        OnLButtonDown(event);
    else
        QTreeWidget::mousePressEvent(event);
}

void CChannelGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Lets OnLButtonDown begin the edit without the cell having been current before.
    m_bDoubleClick = true;
    OnLButtonDown(event);
}

void CChannelGridCtrl::OnLButtonDown(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    int row = -1, column = -1;
    // A click outside the cells stops here, so the current row and column stay as they are.
    if (!HitTest(pos, &row, &column)) return;
    const int previous = m_nCurColumn;
    m_nCurColumn = GetColumnOrderIndex(column);
    EnsureColumnVisible(column);
    // Must be read before the base class handles the press, which makes the clicked row current.
    const bool hadFocus = currentItem() == topLevelItem(row);
    QTreeWidget::mousePressEvent(event);
    // Qt does not know of m_nCurColumn, so moving within a row would not by itself redraw the old
    // and new cursor cells.
    viewport()->update();
    if (IsCellReadOnly(row, column)) return;
    // A single click first moves the cursor and edits only where it already stood. With row 3
    // current at position 0, a click on position 1 just moves there; the next click on it edits.
    if (!m_bDoubleClick && (!hadFocus || m_nCurColumn < 0 || m_nCurColumn != previous)) return;
    m_bDoubleClick = false;
    if (column == 0 && !OnChannelText(row, pos)) return;
    BeginEdit(row, column);
}

void CChannelGridCtrl::OnRButtonDown(QMouseEvent* event) {
    // The base class goes first, so the row is already selected when the callback or the menu
    // appears.
    QTreeWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    // A callback returning 0 has dealt with the click and suppresses the menu. It gets viewport
    // coordinates.
    if (m_callback && m_callback(pos.x(), pos.y()) == 0) return;
    int row = -1, column = -1;
    if (!HitTest(pos, &row, &column)) return;
    m_nHitRow = row;
    m_nHitColumn = column;
    QMenu* menu = CreateRowMenu(row, this);
    const QPoint global = viewport()->mapToGlobal(pos);
    QAction* chosen = Runner() ? Runner()(*menu, global) : menu->exec(global);
    // The action belongs to the menu, so its command is read before the menu is deleted. A
    // dismissed menu gives 0, which matches no command.
    const int command = chosen ? chosen->data().toInt() : 0;
    delete menu;
    if (command == kInsertBefore) OnInsertBefore(m_nHitRow);
    if (command == kInsertAfter) OnInsertAfter(m_nHitRow);
    if (command == kDeleteRow) OnDeleteRow(m_nHitRow);
}

QMenu* CChannelGridCtrl::CreateRowMenu(int row, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Insert Before"))->setData(int(kInsertBefore));
    QAction* after = menu->addAction(QStringLiteral("Insert After"));
    after->setData(int(kInsertAfter));
    // With 256 rows allowed, row 254 can still take a row after it, row 255 cannot.
    after->setEnabled(row < m_nMaxRows - 1);
    menu->addAction(QStringLiteral("Delete"))->setData(int(kDeleteRow));
    return menu;
}

// Returns the runner it replaces so that the caller can put it back; an empty one brings back the
// normal menu.
CChannelGridCtrl::MenuRunner CChannelGridCtrl::SetMenuRunner(MenuRunner runner) {
    MenuRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

// Rows go from the bottom, so inserting into a full grid loses the last row and its texts.
void CChannelGridCtrl::TrimToMaxRows() {
    while (topLevelItemCount() > m_nMaxRows)
        DeleteRow(m_nMaxRows);
}

void CChannelGridCtrl::OnInsertBefore(int row) {
    if (row < 0 || row >= topLevelItemCount()) return;
    InsertRow(row, "-", false);
    TrimToMaxRows();
}

void CChannelGridCtrl::OnInsertAfter(int row) {
    // Repeats the menu's limit for direct callers: after the last row allowed, the new row would
    // be the very one trimmed away.
    if (row < 0 || row > m_nMaxRows - 2 || row >= topLevelItemCount()) return;
    InsertRow(row + 1, "-", false);
    TrimToMaxRows();
}

void CChannelGridCtrl::OnDeleteRow(int row) {
    if (!DeleteRow(row)) return;
    // A blank row at the end makes up for the deleted one: 256 rows drop to 255, and the new one
    // goes in at 255.
    InsertRow(std::max(0, std::min(m_nMaxRows - 1, topLevelItemCount())), "-", false);
}

void CChannelGridCtrl::keyPressEvent(QKeyEvent* event) {
    const int last = columnCount() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (event->key() == Qt::Key_Left)
            m_nCurColumn = std::max(-1, m_nCurColumn - 1);
        else
            m_nCurColumn = std::min(last, m_nCurColumn + 1);
        if (m_nCurColumn >= 0) EnsureColumnVisible(header()->logicalIndex(m_nCurColumn));
        viewport()->update();
        event->accept();
        // Returning here keeps the base class from giving the arrows its own meaning. Up and Down
        // do reach it and change the row, while the current column stays.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (m_nCurColumn >= 0 && currentItem()) {
            const int row = indexOfTopLevelItem(currentItem());
            const int column = header()->logicalIndex(m_nCurColumn);
            if (!IsCellReadOnly(row, column)) BeginEdit(row, column);
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void CChannelGridCtrl::scrollContentsBy(int dx, int dy) {
    // Taking the focus ends a running in-place edit before its cell moves away.
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    // By now the combo has lost the focus, and its focusOutEvent may have emitted endLabelEdit
    // from within this scroll. ShowInPlaceCombo therefore does its scrolling before it creates the
    // new combo.
    QTreeWidget::scrollContentsBy(dx, dy);
}

} // namespace vcfg
