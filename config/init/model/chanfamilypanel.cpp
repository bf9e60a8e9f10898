/*
 * Keeps the channel grid in step with each board's rules on input configuration, panel and data
 * transfer. Attach takes the grid and loads it, by CheckDmaChannelList in DMA mode and by the base
 * LoadRows otherwise. Later edits arrive through the cell setters or, from a right-click, through
 * CanEditCell and the range edits, which add or delete rows and let AddChannelRow fill each new
 * one. The valid channels depend on the handler's own input configuration, so they are built anew
 * whenever they are needed. The device's lists change only in SaveRows.
 */
#include "chanfamilypanel.hpp"

#include <algorithm>

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"
#include "channelrange.hpp"
#include "configprompts.hpp"
#include "logicaldeviceset.hpp"

namespace vcfg {

namespace {

constexpr int kFirstPanelChannel = 16;
constexpr int kLastPanelChannel = 31;

bool IsPanelChannel(int ch) {
    return ch >= kFirstPanelChannel && ch <= kLastPanelChannel;
}

// The last valid channel, or -1 when there is none.
int LastValid(const CStringList& valid) {
    // Ranges are added in ascending order, so the last entry is the highest channel: 0 to 7 with
    // 16 to 31 gives 31.
    return valid.empty() ? -1 : ChannelNumber(valid.back());
}

} // namespace

void CPanelChannelHandler::Attach(IChannelGrid* grid) {
    m_pGrid = grid;
    // The callback is static and gets no handler, so CanEditCell has to find one through
    // Current().
    if (grid) grid->SetRightClickCallback(&CPanelChannelHandler::CanEditCell);
    // A DMA list gets no placeholder rows, unlike one from LoadRows. EditRange relies on this when
    // it takes the row count as the length of the list.
    if (IsDmaMode())
        CheckDmaChannelList(*this);
    else
        LoadRows(kGridRows);
}

int CPanelChannelHandler::CanEditCell(int, int) {
    CChannelListHandler* handler = Current();
    // With no living current handler, or outside DMA mode, the click is left to the grid's menu.
    if (!handler || !handler->IsDmaMode()) return 1;
    handler->EditRange();
    return 0;
}

void CheckDmaChannelList(CPanelChannelHandler& handler) {
    IChannelGrid* grid = handler.m_pGrid;
    if (!grid) return;
    // A copy, because the returned reference is to a member that the next BuildValidChannels call
    // refills.
    const CStringList valid = handler.BuildValidChannels();
    const CStringList& channels = handler.m_device.ChannelList.working;
    const CStringList& gains = handler.m_device.GainList.working;
    const std::string reference = gains.empty() ? std::string("1") : gains.front();
    // An empty list is refused too, so it also ends as the single channel 0.
    bool acceptable = !channels.empty() && channels.size() <= CChannelListHandler::kGridRows;
    // Each channel must equal its position: 0, 1, 3 fails at index 2. Only leading digits count
    // here; the exact text is compared in the loop further down.
    for (std::size_t i = 0; acceptable && i < channels.size(); ++i)
        acceptable = ChannelNumber(channels[i]) == static_cast<int>(i);
    for (std::size_t i = 0; acceptable && i < gains.size(); ++i)
        acceptable = gains[i] == reference;
    if (!acceptable) {
        Message(kMsgDmaListInvalid, Buttons::Ok, Icon::Warning);
        // Without a gain text SetGain falls back to the first gain option.
        handler.AddChannelRow(0, "0", true, std::nullopt);
        return;
    }
    bool warned = false;
    int row = 0;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // The list is already known to count up from 0, so a board with fewer channels loses the
        // tail: 16 stored channels on a differential board without a panel leave 0 to 7.
        if (std::find(valid.begin(), valid.end(), channels[i]) == valid.end()) {
            if (!warned) Message(kMsgInvalidChannels, Buttons::Ok, Icon::Warning);
            warned = true;
            continue;
        }
        const std::string gain = i < gains.size() ? gains[i] : "1";
        const int added = handler.AddChannelRow(row, channels[i], true, gain);
        if (added < 0) break;
        row = added + 1;
    }
}

CCellText CPanelChannelHandler::ListGain() const {
    // RowCount() is also 0 when there is no grid, so the read below never meets a null pointer.
    if (RowCount() == 0) return std::nullopt;
    return m_pGrid->GetCellText(0, IChannelGrid::kGain);
}

void CPanelChannelHandler::EditRange() {
    if (!m_pGrid) return;
    const int last = LastValid(BuildValidChannels());
    if (last < 0) return;
    CChannelRange range{-1, last, 0};
    if (!RunChannelRange(range)) return;
    // Only the end is taken from the dialog, since this list keeps starting at 0. Row and channel
    // numbers are therefore the same: with 16 rows an end of 7 deletes rows 15 down to 8, and with
    // 8 rows an end of 15 adds channels 8 to 15.
    const int end = std::clamp(range.end, 0, last);
    const int rows = RowCount();
    if (end < rows - 1) {
        // From the bottom up, so that no deletion moves a row still to be deleted.
        for (int r = rows - 1; r > end; --r)
            m_pGrid->DeleteRow(r);
    } else {
        // New rows join the list with the gain it already has.
        const CCellText gain = ListGain();
        for (int r = rows; r <= end; ++r)
            if (AddChannelRow(r, std::to_string(r), true, gain) < 0) break;
    }
}

void CPanelChannelHandler::EditRangeRebuild(int start, int mode) {
    if (!m_pGrid) return;
    const int last = LastValid(BuildValidChannels());
    if (last < 0) return;
    CChannelRange range{start, last, mode};
    if (!RunChannelRange(range)) return;
    const int first = std::clamp(range.start, 0, last);
    const int end = std::clamp(range.end, 0, last);
    // Must be read before the rows are deleted, as it comes from row 0. An empty list gives none,
    // and the new rows then take the first gain option.
    const CCellText gain = ListGain();
    for (int r = RowCount() - 1; r >= 0; --r)
        m_pGrid->DeleteRow(r);
    int row = 0;
    // Rows count from 0 whatever the first channel is: channels 2 to 5 fill rows 0 to 3.
    for (int ch = first; ch <= end; ++ch, ++row)
        if (AddChannelRow(row, std::to_string(ch), true, gain) < 0) break;
}

void CPanelChannelHandler::SetGain(int row, const CCellText& text) {
    if (!IsDmaMode() || !m_pGrid) {
        CChannelListHandler::SetGain(row, text);
        return;
    }
    // One gain serves the whole list.
    const CStringList& options = GetGainOptions(RowChannel(row));
    const std::string gain = text ? *text : options.empty() ? std::string() : options.front();
    // With fewer than two options there is nothing to choose, so the cells are locked.
    const bool readOnly = options.size() < 2;
    // AddChannelRow comes through here as well, so each added row rewrites the gain of the rows
    // already there. That is why the range edits pass on the list's present gain instead of none.
    for (int r = 0; r < RowCount(); ++r)
        m_pGrid->SetCell(r, IChannelGrid::kGain, gain, readOnly);
}

void CPanelChannelHandler::SaveRows() {
    // The base must save first: it writes InputConfig.working, which the default range below is
    // worked out from.
    CChannelListHandler::SaveRows();
    if (!m_pGrid) return;
    const CDefaultAdcRange range =
        DefaultAdcRange(m_device.m_nProductCode, m_device.InputConfig.working,
                        m_device.ExpansionPanel.working, m_device.m_nPanelSlots);
    // Where no default range applies, or it names no end channel, the stored value stays.
    if (range.applies && !range.maxEndChan.empty()) m_device.MaxEndChan.working = range.maxEndChan;
}

int CPanelChannelHandler::IsDifferential() {
    return SameText(m_strInputConfig, kDifferential) ? 1 : 0;
}

const CStringList& CPanelChannelHandler::BuildValidChannels() {
    const bool differential = IsDifferential() != 0;
    if (SameText(Panel(), kNone))
        SetValidRanges(0, differential ? 7 : 15);
    else if (differential && !IsDmaMode())
        SetValidRanges(0, 7, kFirstPanelChannel, kLastPanelChannel);
    else
        SetValidRanges(0, kLastPanelChannel);
    return m_validChannels;
}

int CPanelChannelHandler::IsJumperSelectedPanelChannel(int ch) const {
    return SameText(Panel(), "K6031TCEX") && IsPanelChannel(ch) ? 1 : 0;
}

int CPanelChannelHandler::IsCurrentLoopPanelChannel(int ch) const {
    return SameText(Panel(), "K6031CLEX") && IsPanelChannel(ch) ? 1 : 0;
}

void CPanelChannelHandler::SetInputConfig(int row, const CCellText& text) {
    if (!m_pGrid) return;
    // Panel channels have a fixed text and never alter the board's own setting, whatever text is
    // passed.
    if (IsPanelChannel(RowChannel(row))) {
        const char* shown = SameText(Panel(), "K6031HLEX") ? "Jumper Selected" : kDifferential;
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, shown, true);
        return;
    }
    // No text means the row is being filled: it shows the present setting and no other row is
    // touched.
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, m_strInputConfig, false);
        return;
    }
    if (SameText(*text, m_strInputConfig)) return;
    // Asked before anything is stored, so a refusal leaves the setting and all rows as they were.
    if (*text == kDifferential && !ConfirmRemoveRange(8, 15)) return;
    // Has to be stored before the valid channels are built, since IsDifferential reads it.
    m_strInputConfig = *text;
    const bool differential = IsDifferential() != 0;
    const bool dma = IsDmaMode();
    // In DMA mode a list stays 0, 1, 2 ...: channels 8 to 15 stay where a panel's channels
    // follow them (taking the gains of the channels they pair with), and go where the board
    // has no more than its 8 differential inputs, as the question said.
    const CStringList valid = BuildValidChannels();
    // Bottom up, because DeleteRow shifts the rows below the deleted one.
    for (int r = RowCount() - 1; r >= 0; --r) {
        const int ch = RowChannel(r);
        // Skips placeholder rows, whose channel reads as -1, and the panel's channels.
        if (ch < 0 || ch > 15) continue;
        m_pGrid->SetCell(r, IChannelGrid::kInputConfig, m_strInputConfig, false);
        if (!differential || ch < 8) continue;
        // Outside DMA mode the row stays as a placeholder, so the rows below keep their places.
        if (!dma)
            ClearRow(r);
        else if (std::find(valid.begin(), valid.end(), std::to_string(ch)) == valid.end())
            m_pGrid->DeleteRow(r);
        else if (r >= 8)
            m_pGrid->SetCellText(r, IChannelGrid::kGain,
                                 m_pGrid->GetCellText(r - 8, IChannelGrid::kGain));
    }
}

void CPanelChannelHandler::SetTransducer(int row, const CCellText&) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    const char* shown = IsJumperSelectedPanelChannel(ch) ? "Jumper Selected"
                        : IsCurrentLoopPanelChannel(ch)  ? "Current Loop"
                                                         : kVoltage;
    // The text follows from panel and channel alone, so the argument is ignored and the cell
    // locked. On a K6031TCEX channel 20 shows "Jumper Selected" and channel 5 "Voltage".
    m_pGrid->SetCell(row, IChannelGrid::kTransducer, shown, true);
}

CNoPanelChannelHandler::CNoPanelChannelHandler(CAdcLogicalDevice& device)
    : CPanelChannelHandler(device) {
    // The base constructor has just copied the device's panel names; this replaces the first in
    // the handler only, and the device keeps its own.
    m_panelTypes[0] = kNone;
}

void CSwitchableChannelHandler::EditRange() {
    EditRangeRebuild(0, 1);
}

void CSwitchableChannelHandler::SetTransducer(int row, const CCellText&) {
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kTransducer, kVoltage, true);
}

const CStringList& CSwitchableChannelHandler::BuildValidChannels() {
    // Neither panel nor DMA mode matters here. The inherited SetInputConfig thus finds channels 8
    // to 15 invalid after a change to differential and deletes their rows in DMA mode.
    SetValidRanges(0, IsDifferential() ? 7 : 15);
    return m_validChannels;
}

void CDiffChannelHandler::SetInputConfig(int row, const CCellText&) {
    // Only the cell is written, not m_strInputConfig, so IsDifferential is overridden to give a
    // fixed answer instead of reading it.
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kInputConfig, kDifferential, true);
}

const CStringList& CDiffChannelHandler::BuildValidChannels() {
    SetValidRanges(0, 7);
    return m_validChannels;
}

void CSingleEndedChannelHandler::EditRange() {
    EditRangeRebuild(0, 0);
}

void CSingleEndedChannelHandler::SetInputConfig(int row, const CCellText&) {
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kInputConfig, kSingleEnded, true);
}

void CSingleEndedChannelHandler::SetTransducer(int row, const CCellText&) {
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kTransducer, kVoltage, true);
}

const CStringList& CSingleEndedChannelHandler::BuildValidChannels() {
    SetValidRanges(0, 7);
    return m_validChannels;
}

} // namespace vcfg
