// Fixtures of the channel-list rule tests: an in-memory grid and combos standing in for the
// widgets, capabilities built in memory, an analog-input device of a chosen product code,
// scripted message boxes and a scripted Channel Range dialog.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "adcdevice.hpp"
#include "capslisttestutil.hpp"
#include "channellisthandler.hpp"
#include "channelrange.hpp"
#include "configprompts.hpp"

namespace vctest {

// Keeps the cells in plain vectors so that a test can read what a handler wrote, including the
// read-only flag. Calls through the interface tolerate wrong indexes, whereas operator() does not.
class MemoryGrid : public vcfg::IChannelGrid {
  public:
    struct Cell {
        std::string text;
        bool readOnly = false;
    };

    explicit MemoryGrid(int columns = 4) : m_nColumns(columns) {}

    // A negative row is refused with -1, and a row past the end is appended. With two rows,
    // inserting at 300 puts the new row at index 2 and returns 2, so the caller must use the
    // result and not its own argument.
    int InsertRow(int row, const std::string& channel, bool readOnly) override {
        if (row < 0) return -1;
        const auto at = std::min<std::size_t>(static_cast<std::size_t>(row), rows.size());
        // The other columns of a new row start empty and editable until SetCell fills them.
        std::vector<Cell> cells(static_cast<std::size_t>(m_nColumns));
        cells[0] = {channel, readOnly};
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), cells);
        return static_cast<int>(at);
    }
    void SetCell(int row, int column, const std::string& text, bool readOnly) override {
        // A write to a cell that does not exist is ignored.
        if (Cell* cell = At(row, column)) *cell = {text, readOnly};
    }
    // Unlike SetCell, this keeps the read-only flag as it was.
    void SetCellText(int row, int column, const std::string& text) override {
        if (Cell* cell = At(row, column)) cell->text = text;
    }
    std::string GetCellText(int row, int column) const override {
        // The cast only allows the use of the non-const At; nothing is changed through the
        // pointer.
        const Cell* cell = const_cast<MemoryGrid*>(this)->At(row, column);
        return cell ? cell->text : std::string();
    }
    bool IsCellReadOnly(int row, int column) const override {
        const Cell* cell = const_cast<MemoryGrid*>(this)->At(row, column);
        // A cell that does not exist counts as editable, so a false result does not prove that the
        // cell is there.
        return cell && cell->readOnly;
    }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    int GetColumnCount() const override { return m_nColumns; }
    bool DeleteRow(int row) override {
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return false;
        // The rows below move up by one, so a caller deleting several rows by index should go from
        // the bottom up.
        rows.erase(rows.begin() + row);
        return true;
    }
    // The grid only stores the callback. A test that wants a right click has to call it through
    // the public member.
    void SetRightClickCallback(RightClickCallback cb) override { callback = cb; }

    // The channel texts of the rows that hold a channel, in order.
    std::vector<std::string> Channels() const {
        std::vector<std::string> out;
        // A row counts when its first character is a digit, so "-" and blank rows are skipped:
        // "0", "-", "5" gives {"0", "5"}.
        for (const auto& row : rows)
            if (!row[0].text.empty() && row[0].text[0] >= '0' && row[0].text[0] <= '9')
                out.push_back(row[0].text);
        return out;
    }
    // An index out of range throws std::out_of_range here, so a wrong row in a test shows up
    // instead of reading as empty text.
    const Cell& operator()(int row, int column) const {
        return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    // The first row showing channel ch, or -1.
    int RowOf(const std::string& ch) const {
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r][0].text == ch) return static_cast<int>(r);
        return -1;
    }

    // Every row must have m_nColumns cells, because At checks the column against that number and
    // not against the row itself.
    std::vector<std::vector<Cell>> rows;
    RightClickCallback callback = nullptr;

  private:
    // Returns null for a cell outside the grid. The pointer is good only until rows are inserted
    // or deleted.
    Cell* At(int row, int column) {
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows.size() ||
            column >= m_nColumns)
            return nullptr;
        return &rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    int m_nColumns;
};

class MemoryCombo : public vcfg::IChannelCombo {
  public:
    // The enabled state survives a reset, so code that refills a combo has to set it again where
    // it matters.
    void ResetContent() override {
        items.clear();
        selected = -1;
    }
    // Adding does not select anything: after a reset GetText stays empty until SetCurSel is
    // called.
    void AddString(const std::string& text) override { items.push_back(text); }
    int GetCount() const override { return static_cast<int>(items.size()); }
    std::string GetItemText(int index) const override {
        return index >= 0 && index < GetCount() ? items[static_cast<std::size_t>(index)] : "";
    }
    int GetCurSel() const override { return selected; }
    // An index out of range clears the selection instead of keeping the old one: with three items,
    // SetCurSel(3) leaves -1.
    void SetCurSel(int index) override { selected = index >= 0 && index < GetCount() ? index : -1; }
    std::string GetText() const override { return GetItemText(selected); }
    void Enable(bool enable) override { enabled = enable; }
    bool IsEnabled() const override { return enabled; }

    // Selects the item with text (must exist).
    void Choose(const std::string& text) {
        // The last of several equal items wins. A text that is missing leaves the selection alone,
        // and the check below then fails the test.
        for (int i = 0; i < GetCount(); ++i)
            if (items[static_cast<std::size_t>(i)] == text) selected = i;
        EXPECT_EQ(GetText(), text);
    }

    std::vector<std::string> items;
    int selected = -1;
    bool enabled = true;
};

// The Expansion Panels dialog's two columns of eight combos.
struct PanelCombos {
    // The pointers refer to this object's own arrays. A copy would keep pointing at the combos of
    // the original, so the struct should be used in place.
    PanelCombos() {
        for (std::size_t i = 0; i < 8; ++i) {
            panelPtrs[i] = &panels[i];
            gainPtrs[i] = &gains[i];
        }
    }
    vcfg::CComboColumn P() const { return panelPtrs; }
    vcfg::CComboColumn G() const { return gainPtrs; }

    std::array<MemoryCombo, 8> panels;
    std::array<MemoryCombo, 8> gains;
    std::array<vcfg::IChannelCombo*, 8> panelPtrs{};
    std::array<vcfg::IChannelCombo*, 8> gainPtrs{};
};

// Replaces the whole list, so a test can override the labels set by the fixture.
inline void Labels(vcfg::CCapsList& list, std::initializer_list<const char*> labels) {
    list = vcinit::CapsList(labels);
}

inline void Value(vcfg::CCapsValue& value, const char* text) {
    value = std::make_unique<vcfg::CCapsEntry>();
    value->m_kind = vcfg::CCapsEntry::kPlainValue;
    value->m_value = text;
}

using Strings = std::vector<std::string>;

// Numbers first..last as texts.
inline Strings Range(int first, int last) {
    Strings out;
    for (int n = first; n <= last; ++n)
        out.push_back(std::to_string(n));
    return out;
}
// The first list is taken by value, so the caller's own list is not extended.
inline Strings Join(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every rule test: capabilities with gains, configurations, thermocouple types and data
// offsets; a device made on demand; message boxes answered from a script.
class ChannelRulesTest : public ::testing::Test {
  protected:
    ChannelRulesTest() {
        Labels(caps.GainSel, {"1", "2", "5", "10"});
        Labels(caps.InputConfigSel, {"SINGLE_ENDED", "DIFFERENTIAL"});
        Labels(caps.TcSel, {"J", "K", "T"});
        Labels(caps.DataOffsetSel, {"BIPOLAR", "UNIPOLAR"});
        Value(caps.MinStartChan, "0");
        Value(caps.MaxEndChan, "15");
    }
    // The runner set by RangeAnswer captures this fixture. Left installed, it would write into a
    // destroyed object when a later test opens the dialog.
    ~ChannelRulesTest() override { vcfg::SetChannelRangeRunner(nullptr); }

    // The device of product code, with panels (its working ExpansionPanel list).
    vcfg::CAdcLogicalDevice& Device(int code, const Strings& panels = {}) {
        device = std::make_unique<vcfg::CAdcLogicalDevice>(&caps);
        device->m_nProductCode = code;
        device->ExpansionPanel.working = panels;
        device->m_nPanelSlots = 8;
        // Both lists are emptied so that a test starts from nothing, whatever the device holds
        // after construction.
        device->ChannelList.working.clear();
        device->GainList.working.clear();
        return *device;
    }
    // Sets the working lists only, with no check that they have the same length; some tests pass
    // fewer gains than channels on purpose.
    void SetList(const Strings& channels, const Strings& gains = {}) {
        device->ChannelList.working = channels;
        device->GainList.working = gains;
    }
    void Dma() { device->DataTransferMethod.working = "DMA"; }

    // A handler of the device attached to grid.
    std::unique_ptr<vcfg::CChannelListHandler> Attach(MemoryGrid& g) {
        auto handler = vcfg::CreateChannelListHandler(*device);
        EXPECT_TRUE(handler);
        if (handler) handler->Attach(&g);
        return handler;
    }
    // The next Channel Range dialog sees its input in rangeSeen and answers with start and
    // end (ok false: Cancel).
    void RangeAnswer(int start, int end, bool ok = true) {
        // The answer is copied into the runner and stays in force for every later dialog of the
        // test, until it is replaced.
        vcfg::SetChannelRangeRunner([=, this](vcfg::CChannelRange& range) {
            // The input is recorded before start and end are overwritten. They are written even
            // for Cancel, so a handler that ignores the result would be noticed by its wrong
            // range.
            rangeSeen = range;
            ++rangeRuns;
            range.start = start;
            range.end = end;
            return ok;
        });
    }
    std::vector<std::string> Messages() const { return prompts.Texts(); }

    // Declared before the device, which is given its address, so the capabilities are destroyed
    // after the device.
    vcfg::CAdcCaps caps;
    std::unique_ptr<vcfg::CAdcLogicalDevice> device;
    MemoryGrid grid;
    vcfg::CScriptedPrompts prompts;
    vcfg::CChannelRange rangeSeen{-2, -2, -2};
    int rangeRuns = 0;

  private:
    // Declared after prompts and so destroyed before the object it points to.
    vcfg::CPromptsScope m_scope{&prompts};
};

inline const char* const kInvalidMsg = "Invalid channel(s) removed from list";
inline const char* const kRemoveMsg = "This will remove some channels from the list.\n\nContinue?";

} // namespace vctest
