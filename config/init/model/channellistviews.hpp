// What the channel-list rules see of the controls they drive: the channel grid of the Channel
// List dialog and the combos of the Expansion Panels dialog. The Qt widgets implement these,
// and so do the tests in memory, so that every rule can be checked without a window.
#pragma once

#include <span>
#include <string>

namespace vcfg {

// The grid: rows of text cells, each cell with a read-only bit. Every operation tolerates a
// row or column that does not exist (it does nothing, or answers "" / false / -1), so that a
// rule of a family with four columns may address the fifth column of the two-connector boards.
class IChannelGrid {
  public:
    enum Column { kChannel = 0, kGain = 1, kInputConfig = 2, kTransducer = 3, kDataOffset = 4 };

    // The grid's callback before a right-click menu: the click's x and y; 0 refuses the menu.
    using RightClickCallback = int (*)(int x, int y);

    virtual ~IChannelGrid() = default;

    // Inserts a row before row (row >= the row count appends) whose channel cell holds channel
    // and is read-only when readOnly is set; its other cells are empty and writable. The
    // index of the new row, or -1 when none was inserted.
    virtual int InsertRow(int row, const std::string& channel, bool readOnly) = 0;
    // The cell's text and its read-only bit.
    virtual void SetCell(int row, int column, const std::string& text, bool readOnly) = 0;
    // The cell's text only; its read-only bit stays.
    virtual void SetCellText(int row, int column, const std::string& text) = 0;
    virtual std::string GetCellText(int row, int column) const = 0;
    virtual bool IsCellReadOnly(int row, int column) const = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // Removes the row; false when there is no such row.
    virtual bool DeleteRow(int row) = 0;
    // Installs the right-click callback (null: none).
    virtual void SetRightClickCallback(RightClickCallback callback) = 0;
};

// A drop-down list of the Expansion Panels dialog: a panel-type or a fixed-gain combo.
class IChannelCombo {
  public:
    virtual ~IChannelCombo() = default;

    // No items and no selection.
    virtual void ResetContent() = 0;
    virtual void AddString(const std::string& text) = 0;
    virtual int GetCount() const = 0;
    // The item's text, "" for an index out of range.
    virtual std::string GetItemText(int index) const = 0;
    // The selected index, -1 for none.
    virtual int GetCurSel() const = 0;
    // Selects index; an index out of range (such as -1) clears the selection.
    virtual void SetCurSel(int index) = 0;
    // What the combo shows: the selected item's text, "" without a selection.
    virtual std::string GetText() const = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
};

// The combos of one column of the Expansion Panels dialog, in row order. An empty span stands
// for "no combos" (the loader of the board initialization file); a null entry for a row the
// dialog does not have.
using CComboColumn = std::span<IChannelCombo* const>;

} // namespace vcfg
