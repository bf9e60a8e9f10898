/*
 * Supplies the valid channels, the grid cells and the stored thermocouple list for boards whose
 * channels follow from one terminal board or are fixed at 0 to 7. On a terminal board one input
 * configuration is shared by the channels without thermocouples and selects the channel range, so
 * changing it can clear rows. The setters take either a new choice or no text, which shows the
 * value already held; a fixed cell gets its constant in both cases. Edited thermocouple types stay
 * in memory until SaveRows writes them to TcList.
 */
#include "chanfamilyfixed.hpp"

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"

namespace vcfg {

namespace {

// The terminal boards of codes 1 to 8: the last valid channel single-ended and differential,
// and the channels a change to differential removes.
struct TermBoard {
    const char* panel;
    int lastSingle;
    int lastDifferential;
    int removedLow;
    int removedHigh;
};

// A differential input uses two channels, so TB7500_16 drops from 0..15 to 0..7 and loses 8..15.
// On TB7500_TC the 16 thermocouple channels stay as they are and only 16..29 pair up: 14 channels
// become 7, which ends the range at 22.
constexpr TermBoard kTermBoards[] = {
    {"TB7500_16", 15, 7, 8, 15},
    {"TB7500_64", 63, 31, 32, 63},
    {"TB7500_TC", 29, 22, 23, 31},
};

constexpr int kTermBoardTcChannels = 16;

// Returns null for a panel not in the table, so callers must test the result before using it.
const TermBoard* FindTermBoard(const std::string& panel, bool anyCase) {
    for (const TermBoard& board : kTermBoards)
        if (anyCase ? SameText(panel, board.panel) : panel == board.panel) return &board;
    return nullptr;
}

// Rewrites the thermocouple list as channels first..last with their types. Without types
// offered (an empty type) the list stays empty: the core library would refuse any name.
void StoreTcList(CAdcLogicalDevice& device, const CChannelListHandler& handler, int first,
                 int last) {
    // Entry i of one list belongs to entry i of the other, so both are cleared together and a
    // skipped channel adds to neither.
    device.TcList.channels.working.clear();
    device.TcList.values.working.clear();
    for (int ch = first; ch <= last; ++ch) {
        if (handler.TcType(ch).empty()) continue;
        device.TcList.channels.working.push_back(std::to_string(ch));
        device.TcList.values.working.push_back(handler.TcType(ch));
    }
}

} // namespace

CTermBoardChannelHandler::CTermBoardChannelHandler(CAdcLogicalDevice& device)
    : CChannelListHandler(device) {
    // In DMA mode one thermocouple type serves every channel: the first one stored.
    const CStringList& types = device.TcList.values.working;
    // Filling every channel first also covers channels the stored list does not name. With
    // channels 0, 1 and types J, K all start from J, and outside DMA mode the loop below then sets
    // channel 1 from K.
    m_tcTypes.fill(ThermocoupleType(types.empty() ? std::string() : types.front()));
    if (IsDmaMode()) return;
    const CStringList& channels = device.TcList.channels.working;
    for (std::size_t i = 0; i < channels.size() && i < types.size(); ++i)
        SetTcType(ChannelNumber(channels[i]), types[i]);
}

int CTermBoardChannelHandler::IsThermocoupleChannel(int ch) const {
    return SameText(Panel(), "TB7500_TC") && ch >= 0 && ch < kTermBoardTcChannels ? 1 : 0;
}

const CStringList& CTermBoardChannelHandler::BuildValidChannels() {
    const TermBoard* board = FindTermBoard(Panel(), true);
    const bool differential = SameText(m_strInputConfig, kDifferential);
    // An unknown terminal board leaves only channel 0.
    SetValidRanges(0, board ? (differential ? board->lastDifferential : board->lastSingle) : 0);
    return m_validChannels;
}

void CTermBoardChannelHandler::SetInputConfig(int row, const CCellText& text) {
    if (!m_pGrid) return;
    // Tested before the text is looked at, so a choice made on a thermocouple row never reaches
    // the shared configuration.
    if (IsThermocoupleChannel(RowChannel(row))) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, kDifferential, true);
        return;
    }
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, m_strInputConfig, false);
        return;
    }
    // Choosing the current configuration again must not raise the question or clear rows.
    if (SameText(*text, m_strInputConfig)) return;
    // Null for an unknown board: the configuration then changes without a question and no row is
    // cleared.
    const TermBoard* board = FindTermBoard(Panel(), false);
    // The board offers two configurations, so leaving any but "DIFFERENTIAL" is the change to
    // it: the question guards every such change.
    if (m_strInputConfig != kDifferential && board &&
        !ConfirmRemoveRange(board->removedLow, board->removedHigh))
        return;
    m_strInputConfig = *text;
    const bool toDifferential = SameText(m_strInputConfig, kDifferential);
    // The configuration is shared, so every row is brought in line, not just the edited one. On a
    // TB7500_16 going differential, a row on channel 9 is cleared while a row on channel 3 shows
    // the new text.
    for (int r = 0; r < RowCount(); ++r) {
        const int ch = RowChannel(r);
        if (ch < 0 || IsThermocoupleChannel(ch)) continue;
        if (toDifferential && board && ch >= board->removedLow && ch <= board->removedHigh)
            ClearRow(r);
        else
            m_pGrid->SetCell(r, IChannelGrid::kInputConfig, m_strInputConfig, false);
    }
}

void CTermBoardChannelHandler::SetTransducer(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    // The code below dereferences text, so it relies on this call returning true when there is
    // none.
    if (TransducerKept(row, IsThermocoupleChannel(ch) != 0, text)) return;
    if (IsDmaMode()) {
        for (int tc = 0; tc < kTermBoardTcChannels; ++tc)
            SetTcType(tc, *text);
    } else {
        SetTcType(ch, *text);
    }
    // In DMA mode one edit changes the type of all 16 channels, so every thermocouple row is shown
    // again.
    for (int r = 0; r < RowCount(); ++r) {
        const int rowChannel = RowChannel(r);
        if (IsThermocoupleChannel(rowChannel))
            m_pGrid->SetCell(r, IChannelGrid::kTransducer, TcType(rowChannel), false);
    }
}

void CTermBoardChannelHandler::SaveRows() {
    CChannelListHandler::SaveRows();
    if (Panel() == "TB7500_TC") StoreTcList(m_device, *this, 0, kTermBoardTcChannels - 1);
}

const CStringList& CFixedEightChannelHandler::BuildValidChannels() {
    SetValidRanges(0, 7);
    return m_validChannels;
}

void CFixedEightChannelHandler::SetInputConfig(int row, const CCellText&) {
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kInputConfig, m_pInputConfig, true);
}

void CFixedEightChannelHandler::SetTransducer(int row, const CCellText& text) {
    if (!m_pGrid) return;
    // A fixed transducer overrides any text; only a null one leads to the per-channel types below.
    if (m_pTransducer) {
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, m_pTransducer, true);
        return;
    }
    const int ch = RowChannel(row);
    if (TransducerKept(row, true, text)) return;
    SetTcType(ch, *text);
    // A channel can stand in several rows, and all of them must show its one type.
    for (int r = 0; r < RowCount(); ++r)
        if (RowChannel(r) == ch) m_pGrid->SetCell(r, IChannelGrid::kTransducer, *text, false);
}

CThermocoupleChannelHandler::CThermocoupleChannelHandler(CAdcLogicalDevice& device)
    : CFixedEightChannelHandler(device, kDifferential, nullptr) {}

void CThermocoupleChannelHandler::SaveRows() {
    CChannelListHandler::SaveRows();
    // The range must match the channels BuildValidChannels offers, 0 to 7.
    StoreTcList(m_device, *this, 0, 7);
}

CBridgeChannelHandler::CBridgeChannelHandler(CAdcLogicalDevice& device)
    : CFixedEightChannelHandler(device, kDifferential, "Bridge") {}

CRtdChannelHandler::CRtdChannelHandler(CAdcLogicalDevice& device)
    : CFixedEightChannelHandler(device, kDifferential, "RTD") {}

CPseudoDiffChannelHandler::CPseudoDiffChannelHandler(CAdcLogicalDevice& device)
    : CFixedEightChannelHandler(device, kPseudoDifferential, kVoltage) {}

} // namespace vcfg
