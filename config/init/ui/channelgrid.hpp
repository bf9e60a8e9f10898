// The channel grid: a report-style list whose cells are text with a read-only bit. It knows
// nothing of channels. A cell is edited in an in-place combo laid over it; the grid asks its
// owner to begin an edit (beginLabelEdit) and reports the edit's end (endLabelEdit), and the
// owner's channel-list rules decide what the cells show. A right-click offers to insert or
// delete rows, keeping the grid at its maximum row count.
#pragma once

#include <QPointer>
#include <QTreeWidget>

#include <functional>

#include "channelgridcombo.hpp"
#include "channellistviews.hpp"

class QMenu;

namespace vcfg {

class CChannelGridCtrl : public QTreeWidget, public IChannelGrid {
    Q_OBJECT

  public:
    // The pop-up menu's commands.
    enum Command { kInsertBefore = 1034, kInsertAfter = 1035, kDeleteRow = 1036 };

    explicit CChannelGridCtrl(QWidget* parent = nullptr);
    ~CChannelGridCtrl() override;

    // IChannelGrid
    int InsertRow(int row, const std::string& channel, bool readOnly) override;
    void SetCell(int row, int column, const std::string& text, bool readOnly) override;
    void SetCellText(int row, int column, const std::string& text) override;
    std::string GetCellText(int row, int column) const override;
    bool IsCellReadOnly(int row, int column) const override;
    int GetRowCount() const override { return topLevelItemCount(); }
    int GetColumnCount() const override { return columnCount(); }
    bool DeleteRow(int row) override;
    void SetRightClickCallback(RightClickCallback callback) override { m_callback = callback; }

    // Report view without label editing, rows selected whole.
    void SetGridMode(int mode);
    // Appends a centred column at index; returns its width (the title's width + 30).
    int AddColumn(int index, const QString& title);
    // Every column and row gone.
    void ResetGrid();
    // Shares width among the columns in the proportions of their titles; the grid takes
    // the columns' width and height - 70.
    void FitColumns(int width, int height);
    // Opens the in-place combo over a cell with options, preselecting the option that begins
    // with text; null when the options are empty, the cell does not exist or is too narrow.
    CInPlaceCombo* ShowInPlaceCombo(int row, int column, const QStringList& options,
                                     const QString& text);
    // Scrolls horizontally so that the column is in view.
    void EnsureColumnVisible(int column);
    // The column's position in the header's order, or -1.
    int GetColumnOrderIndex(int column) const;

    void SetMaxRows(int rows) { m_nMaxRows = rows; }
    int MaxRows() const { return m_nMaxRows; }
    // The column of the framed cell and of keyboard editing (-1: none).
    int CurrentColumn() const { return m_nCurColumn; }
    // The open in-place combo, or null.
    CInPlaceCombo* InPlaceCombo() const { return m_pInPlaceCombo.data(); }
    // True for the cell drawn as the edit cursor: the focused row's writable cell in the
    // current column.
    bool IsEditCursor(int row, int column) const;

    // The right-click menu for row; "Insert After" is greyed on the last row allowed.
    QMenu* CreateRowMenu(int row, QWidget* parent);
    // The menu's commands on row.
    void OnInsertBefore(int row);
    void OnInsertAfter(int row);
    void OnDeleteRow(int row);
    // Runs the right-click menu (the program shows it; tests may choose for it).
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    static MenuRunner SetMenuRunner(MenuRunner runner);

    // The in-place combo's report when its edit ends (cancelled: Esc was pressed).
    void EndInPlaceEdit(CInPlaceCombo* combo, const QString& text, bool cancelled);
    // The in-place combo's typed text (always the beginning of an option: the combo refuses
    // anything else): the list follows it, and typing at the end completes it to the option.
    void OnEditupdateInPlaceCombo(CInPlaceCombo* combo, const QString& typed);

  signals:
    void beginLabelEdit(int row, int column, const QString& text);
    void endLabelEdit(int row, int column, const QString& text, bool cancelled);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    void OnLButtonDown(QMouseEvent* event);
    void OnRButtonDown(QMouseEvent* event);
    // The cell under a point (false outside every cell).
    bool HitTest(const QPoint& pos, int* row, int* column) const;
    // True when pos lies on the text of row's channel cell.
    bool OnChannelText(int row, const QPoint& pos) const;
    unsigned ReadOnlyBits(int row) const;
    void SetReadOnlyBit(int row, int column, bool readOnly);
    void BeginEdit(int row, int column);
    void TrimToMaxRows();

    int m_nCurColumn = -1;
    int m_nHitRow = -1;
    int m_nHitColumn = -1;
    QPointer<CInPlaceCombo> m_pInPlaceCombo;
    int m_nMaxRows = 256;
    bool m_bDoubleClick = false;
    RightClickCallback m_callback = nullptr;
};

} // namespace vcfg
