// What every channel-list family inherits: the working copies taken at construction, loading
// the grid from the device's lists, saving it back, and the default cell rules.
#include "channellisthandler.hpp"

#include <algorithm>

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"
#include "configprompts.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Handlers are used one caller at a time on the user-interface thread, so a plain pointer
// serves; a handler clears it when it goes, so the grid's callback never meets a dead one.
CChannelListHandler* gCurrent = nullptr;

// The output is cleared first, so a missing list gives no labels rather than those of the last
// call; null entries are passed over.
void Labels(const CCapsList* list, CStringList& out) {
    out.clear();
    if (!list) return;
    for (const auto& entry : *list)
        if (entry) out.push_back(entry->m_label);
}

} // namespace

// The settings are copied from the device, so edits stay in the handler until SaveRows writes them
// back.
CChannelListHandler::CChannelListHandler(CAdcLogicalDevice& device)
    : m_device(device), m_strInputConfig(device.InputConfig.working),
      m_strDataOffset(device.DataOffset.working) {
    const CStringList& panels = device.ExpansionPanel.working;
    // Positions the device has no panel name for count as NONE.
    for (int i = 0; i < kPanelRows; ++i)
        m_panelTypes[i] = static_cast<std::size_t>(i) < panels.size() ? panels[i] : kNone;
    // Every channel starts with the default type, the first one offered, or an empty text when
    // none is. The stored types then replace it channel by channel.
    m_tcTypes.fill(ThermocoupleType(""));
    const CStringList& channels = device.TcList.channels.working;
    const CStringList& types = device.TcList.values.working;
    // Channels and types pair by index, and the longer list's surplus is ignored. A channel text
    // without a number gives -1, which SetTcType drops.
    for (std::size_t i = 0; i < channels.size() && i < types.size(); ++i)
        SetTcType(ChannelNumber(channels[i]), types[i]);
    // The newest handler takes over, even while an older one still exists.
    gCurrent = this;
}

CChannelListHandler::~CChannelListHandler() {
    // The check matters when a successor is built before this handler is destroyed: the successor
    // must stay current.
    if (gCurrent == this) gCurrent = nullptr;
}

CChannelListHandler* CChannelListHandler::Current() {
    return gCurrent;
}

std::string CChannelListHandler::PanelType(int i) const {
    return i >= 0 && i < kPanelRows ? m_panelTypes[i] : std::string();
}

std::string CChannelListHandler::TcType(int ch) const {
    return IsChannelIndex(ch) ? m_tcTypes[ch] : std::string();
}

void CChannelListHandler::SetTcType(int ch, const std::string& type) {
    // The text is first turned into an offered label, so the array holds only such labels or empty
    // texts.
    if (IsChannelIndex(ch)) m_tcTypes[ch] = ThermocoupleType(type);
}

// Settles the cases that need no new type and returns true: a plain channel is locked to Voltage,
// and a missing text shows the channel's stored type. False leaves the given text for the caller
// to handle. The grid is used unchecked, so one must be attached.
bool CChannelListHandler::TransducerKept(int row, bool thermocouple, const CCellText& text) {
    if (!thermocouple) {
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, kVoltage, true);
        return true;
    }
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, TcType(RowChannel(row)), false);
        return true;
    }
    return false;
}

std::string CChannelListHandler::ThermocoupleType(const std::string& text) const {
    const CCapsList* offered = m_device.m_pCaps ? &m_device.m_pCaps->TcSel : nullptr;
    // Without a usable first entry there is no default to fall back on, so the result is empty.
    if (!offered || offered->empty() || !offered->front()) return std::string();
    if (!text.empty() && !SameText(text, kUntypedTc)) {
        // Whole names are tried before parts of names, so that a type is not lost to an earlier
        // one that merely contains it. With "Type J" and "Type K" offered, a stored "k" matches no
        // whole name and the second pass finds "Type K".
        for (const auto& entry : *offered)
            if (entry && SameText(entry->m_label, text)) return entry->m_label;
        // The core library takes the first type whose name contains the stored one.
        const std::string wanted = vp::AsciiLowerCopy(text);
        for (const auto& entry : *offered)
            if (entry && vp::AsciiLowerCopy(entry->m_label).find(wanted) != std::string::npos)
                return entry->m_label;
    }
    // Empty, untyped and unknown texts all end at the first type offered.
    return offered->front()->m_label;
}

void CChannelListHandler::GetColumnHeaders(CStringList& titles) {
    titles = {"Channel", "  Gain  ", "Input Configuration", "Transducer Type"};
}

void CChannelListHandler::Attach(IChannelGrid* grid) {
    m_pGrid = grid;
    LoadRows(kGridRows);
}

int CChannelListHandler::AddChannelRow(int row, const std::string& channel, bool readOnly,
                                       const CCellText& gain) {
    // The grid reports the row it really used, and the cell rules work on that one. The channel
    // text goes in first because SetGain picks its options by the row's channel. A negative result
    // means no row was added, and no rule is run.
    const int added = m_pGrid->InsertRow(row, channel, readOnly);
    if (added < 0) return -1;
    SetGain(added, gain);
    SetInputConfig(added, std::nullopt);
    SetTransducer(added, std::nullopt);
    return added;
}

void CChannelListHandler::LoadRows(int count) {
    if (!m_pGrid) return;
    const CStringList& valid = BuildValidChannels();
    const CStringList validCopy = valid; // the cell rules may rebuild the list
    const CStringList& channels = m_device.ChannelList.working;
    const CStringList& gains = m_device.GainList.working;
    bool warned = false;
    int row = 0;
    // The row advances only for channels that are kept, while i stays on the stored entry so that
    // each channel keeps its own gain. Stored 0, 40, 2 with 40 invalid fills rows 0 and 1 with
    // channels 0 and 2.
    for (std::size_t i = 0; i < channels.size() && row < count; ++i) {
        if (std::find(validCopy.begin(), validCopy.end(), channels[i]) == validCopy.end()) {
            if (!warned) Message(kMsgInvalidChannels, Buttons::Ok, Icon::Warning);
            warned = true;
            continue;
        }
        // A gain list shorter than the channel list is filled up with "1".
        const std::string gain = i < gains.size() ? gains[i] : "1";
        const int added = AddChannelRow(row, channels[i], false, gain);
        if (added < 0) break;
        SetDataOffset(added, std::nullopt);
        row = added + 1;
    }
    // Placeholder rows bring the grid up to count. The break is needed because a grid that refuses
    // a row would keep this loop running for ever.
    while (RowCount() < count)
        if (m_pGrid->InsertRow(RowCount(), kPlaceholder, false) < 0) break;
}

void CChannelListHandler::EditRange() {}

void CChannelListHandler::SetChannel(int row, const std::string& text) {
    if (m_pGrid) m_pGrid->SetCell(row, IChannelGrid::kChannel, text, false);
}

void CChannelListHandler::SetGain(int row, const CCellText& text) {
    if (!m_pGrid) return;
    // The options can differ by channel in families that override GetGainOptions, so the row's
    // channel must already be set.
    const CStringList& options = GetGainOptions(RowChannel(row));
    const std::string gain = text ? *text : options.empty() ? std::string() : options.front();
    m_pGrid->SetCell(row, IChannelGrid::kGain, gain, options.size() < 2);
}

void CChannelListHandler::SetDataOffset(int row, const CCellText& text) {
    if (!m_pGrid) return;
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kDataOffset, m_strDataOffset, false);
        return;
    }
    for (int r = 0; r < RowCount(); ++r)
        if (IsChannelRow(r)) m_pGrid->SetCell(r, IChannelGrid::kDataOffset, *text, false);
}

const CStringList& CChannelListHandler::GetGainOptions(int) {
    Labels(m_device.m_pCaps ? &m_device.m_pCaps->GainSel : nullptr, m_gainOptions);
    // There is always at least one gain, so a cell without a text gets "1" and is locked as having
    // no choice. The other option lists have no such fallback and may be empty.
    if (m_gainOptions.empty()) m_gainOptions.push_back("1");
    return m_gainOptions;
}

const CStringList& CChannelListHandler::GetInputConfigOptions(int) {
    Labels(m_device.m_pCaps ? &m_device.m_pCaps->InputConfigSel : nullptr, m_inputConfigOptions);
    return m_inputConfigOptions;
}

const CStringList& CChannelListHandler::GetTransducerOptions(int) {
    Labels(m_device.m_pCaps ? &m_device.m_pCaps->TcSel : nullptr, m_transducerOptions);
    return m_transducerOptions;
}

const CStringList& CChannelListHandler::GetDataOffsetOptions(int) {
    Labels(m_device.m_pCaps ? &m_device.m_pCaps->DataOffsetSel : nullptr, m_dataOffsetOptions);
    return m_dataOffsetOptions;
}

void CChannelListHandler::SaveRows() {
    if (!m_pGrid) return;
    m_device.InputConfig.working = m_strInputConfig;
    m_device.DataOffset.working = m_strDataOffset;
    // A list read without gains stays without them; but where the capabilities offer a gain
    // choice every entry must carry one (the readers of the file refuse an entry without), so
    // a list that had been emptied does not come back gainless.
    const bool keepGains = !m_device.GainList.working.empty() ||
                           (m_device.m_pCaps && !m_device.m_pCaps->GainSel.empty());
    CStringList& channels = m_device.ChannelList.working;
    CStringList& gains = m_device.GainList.working;
    // Cleared only after keepGains is known, since that looks at the old gain list.
    channels.clear();
    gains.clear();
    for (int r = 0; r < RowCount(); ++r) {
        // Rows without a channel are left out, so gaps in the grid do not reach the stored list.
        if (!IsChannelRow(r)) continue;
        channels.push_back(m_pGrid->GetCellText(r, IChannelGrid::kChannel));
        if (keepGains) gains.push_back(m_pGrid->GetCellText(r, IChannelGrid::kGain));
    }
    // Kept equal to the length of the saved list.
    m_device.m_nChannelCount = static_cast<int>(channels.size());
}

// Replaces the whole list. A first2 of -1 means there is no second range; 0, 7, 16, 31 gives 24
// channels. Negative starts are raised to 0, and a range stops at channel 255, the last one with
// per-channel values.
void CChannelListHandler::SetValidRanges(int first, int last, int first2, int last2) {
    m_validChannels.clear();
    auto add = [this](int from, int to) {
        for (int ch = std::max(from, 0); ch <= to && IsChannelIndex(ch); ++ch)
            m_validChannels.push_back(std::to_string(ch));
    };
    add(first, last);
    if (first2 != -1) add(first2, last2);
}

int CChannelListHandler::ConfirmRemoveRange(int low, int high) {
    for (int r = 0; r < RowCount(); ++r) {
        const int ch = RowChannel(r);
        // The first row inside the range settles it, so the question comes at most once. When no
        // row is affected the answer is 1 without asking.
        if (ch >= low && ch <= high)
            return Message(kMsgRemoveChannels, Buttons::YesNo, Icon::Question) == Answer::Yes ? 1
                                                                                              : 0;
    }
    return 1;
}

// Appends to the panel lists without clearing them, so calls for several panels add up. A count of
// 4 from channel 16 adds 16 to 19, all with the same gain.
void CChannelListHandler::AddPanelChannels(int count, int first, const std::string& gain) {
    for (int i = 0; i < count; ++i) {
        m_device.PanelChannelList.working.push_back(std::to_string(first + i));
        m_device.PanelGainList.working.push_back(gain);
    }
    // Taken from the whole list, so it includes what earlier calls added.
    m_device.m_nPanelGainCount = static_cast<int>(m_device.PanelChannelList.working.size());
}

int CChannelListHandler::RowChannel(int row) const {
    // Gives -1 for a placeholder or empty cell as well as for a missing grid.
    return m_pGrid ? ChannelNumber(m_pGrid->GetCellText(row, IChannelGrid::kChannel)) : -1;
}

int CChannelListHandler::RowCount() const {
    return m_pGrid ? m_pGrid->GetRowCount() : 0;
}

void CChannelListHandler::ClearRow(int row) {
    if (!m_pGrid) return;
    // The row itself stays, so the row numbers below it do not change.
    m_pGrid->SetCellText(row, IChannelGrid::kChannel, kPlaceholder);
    for (int column = IChannelGrid::kGain; column < m_pGrid->GetColumnCount(); ++column)
        m_pGrid->SetCellText(row, column, "");
}

bool CChannelListHandler::IsDmaMode() const {
    return SameText(m_device.DataTransferMethod.working, "DMA");
}

} // namespace vcfg
