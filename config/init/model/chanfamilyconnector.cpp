#include "chanfamilyconnector.hpp"

#include <algorithm>

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"
#include "configprompts.hpp"

namespace vcfg {

namespace {

// The terminal boards of the two-connector boards: channels on the connector, and how many
// of them (the first ones) carry thermocouples with the fixed gain "200".
struct TerminalBoard {
    const char* name;
    int channels;
    int tcChannels;
    bool oddDifferentialRule; // an odd channel of a differential pair is not offered
};

constexpr TerminalBoard kTerminalBoards[] = {
    {"QBX_TB7200_8", 8, 0, false},
    {"QBX_TB7200_16", 16, 0, true},
    {"QBX_TB7200_64", 64, 0, true},
    {"QBX_TB7200_TC", 64, 16, true},
};

const TerminalBoard* FindBoard(const std::string& name) {
    for (const TerminalBoard& board : kTerminalBoards)
        if (name == board.name) return &board;
    return nullptr;
}

int Channels(const std::string& name) {
    const TerminalBoard* board = FindBoard(name);
    return board ? board->channels : 0;
}

std::string FirstLabelOr(const CAdcCaps* caps, CCapsList CAdcCaps::*list) {
    if (!caps || (caps->*list).empty() || !(caps->*list).front()) return {};
    return (caps->*list).front()->m_label;
}

// The label of list that text names (any case), or the list's first label for a text it does
// not offer, so that every channel holds a value the user can choose ("" without a list).
std::string OfferedLabel(const CAdcCaps* caps, CCapsList CAdcCaps::*list, const std::string& text) {
    if (caps)
        for (const auto& entry : caps->*list)
            if (entry && SameText(entry->m_label, text)) return entry->m_label;
    return FirstLabelOr(caps, list);
}

// What the file holds for a channel's value: the short code of a standard name, else the
// offered label itself (the core library takes any name its capabilities list); "" for a
// channel without a value, which is then left out.
template <std::size_t N>
std::string FileCode(const CNameCode (&table)[N], const std::string& value) {
    const std::string code = CodeOfName(table, value, "");
    return code.empty() ? value : code;
}

} // namespace

CConnectorChannelHandler::CConnectorChannelHandler(CAdcLogicalDevice& device)
    : CChannelListHandler(device) {
    m_inputConfigs.fill(FirstLabelOr(device.m_pCaps, &CAdcCaps::InputConfigSel));
    m_dataOffsets.fill(FirstLabelOr(device.m_pCaps, &CAdcCaps::DataOffsetSel));
    auto take = [&device](const CChannelValueList& list, auto& values, const auto& codes,
                          CCapsList CAdcCaps::*offered) {
        const CStringList& channels = list.channels.working;
        const CStringList& texts = list.values.working;
        for (std::size_t i = 0; i < channels.size() && i < texts.size(); ++i) {
            const int ch = ChannelNumber(channels[i]);
            if (IsChannelIndex(ch))
                values[ch] = OfferedLabel(device.m_pCaps, offered, NameOfCode(codes, texts[i]));
        }
    };
    take(device.ChannelDataOffsetList, m_dataOffsets, kDataOffsetCodes, &CAdcCaps::DataOffsetSel);
    take(device.ChannelInputConfigList, m_inputConfigs, kInputConfigCodes,
         &CAdcCaps::InputConfigSel);
    for (int even = 0; even < kChannels; even += 2)
        if (m_inputConfigs[even] == kDifferential || m_inputConfigs[even + 1] == kDifferential)
            m_inputConfigs[even] = m_inputConfigs[even + 1] = kDifferential;
}

CConnector8ChannelHandler::CConnector8ChannelHandler(CAdcLogicalDevice& device)
    : CConnectorChannelHandler(device) {
    m_panelTypes[0] = "QBX_TB7200_8";
}

std::string CConnectorChannelHandler::ChannelInputConfig(int ch) const {
    return IsChannelIndex(ch) ? m_inputConfigs[ch] : std::string();
}

std::string CConnectorChannelHandler::ChannelDataOffset(int ch) const {
    return IsChannelIndex(ch) ? m_dataOffsets[ch] : std::string();
}

int CConnectorChannelHandler::FirstChannel(int connector) const {
    int first = 0;
    for (int k = 0; k < connector && k < kPanelRows; ++k)
        first += Channels(m_panelTypes[k]);
    return first;
}

CStringList CConnectorChannelHandler::ConnectorTypes() const {
    const CStringList& stored = m_device.ExpansionPanel.working;
    if (!stored.empty()) return stored;
    return CStringList(m_panelTypes.begin(), m_panelTypes.begin() + kConnectors);
}

void CConnectorChannelHandler::GetColumnHeaders(CStringList& titles) {
    CChannelListHandler::GetColumnHeaders(titles);
    titles.push_back("Data Offset  ");
}

int CConnectorChannelHandler::IsThermocoupleChannel(int ch) const {
    for (int k = 0; k < kConnectors; ++k) {
        const TerminalBoard* board = FindBoard(m_panelTypes[k]);
        const int first = FirstChannel(k);
        if (board && ch >= first && ch < first + board->tcChannels) return 1;
    }
    return 0;
}

bool CConnectorChannelHandler::HasTerminalBoard() const {
    return FindBoard(m_panelTypes[0]) || FindBoard(m_panelTypes[1]);
}

void CConnectorChannelHandler::DeviceRange(int* first, int* last) const {
    *first = std::max(0, ChannelNumber(m_device.MinStartChan));
    const long long high = DecimalValue(m_device.MaxEndChan.working);
    *last = static_cast<int>(std::clamp<long long>(high, -1, kChannels - 1));
}

const CStringList& CConnectorChannelHandler::BuildValidChannels() {
    m_validChannels.clear();
    auto add = [this](int first, int last, int tcChannels, bool oddRule) {
        for (int ch = first; ch <= last && IsChannelIndex(ch); ++ch) {
            const bool thermocouple = ch < first + tcChannels;
            const bool pairedOdd = (ch & 1) && m_inputConfigs[ch] == kDifferential;
            if (thermocouple || !oddRule || !pairedOdd)
                m_validChannels.push_back(std::to_string(ch));
        }
    };
    if (!HasTerminalBoard()) {
        int first = 0, last = -1;
        DeviceRange(&first, &last);
        add(first, last, 0, true);
        return m_validChannels;
    }
    for (int k = 0; k < kConnectors; ++k) {
        const TerminalBoard* board = FindBoard(m_panelTypes[k]);
        if (!board) continue;
        const int first = FirstChannel(k);
        add(first, first + board->channels - 1, board->tcChannels, board->oddDifferentialRule);
    }
    return m_validChannels;
}

void CConnectorChannelHandler::ShowOnChannelRows(int ch, int column, const std::string& text) {
    for (int r = 0; r < RowCount(); ++r)
        if (RowChannel(r) == ch) m_pGrid->SetCell(r, column, text, false);
}

void CConnectorChannelHandler::SetInputConfig(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    if (!IsChannelIndex(ch)) return;
    if (IsThermocoupleChannel(ch)) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, kDifferential, true);
        return;
    }
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kInputConfig, m_inputConfigs[ch], false);
        return;
    }
    if (*text == m_inputConfigs[ch]) return;
    const int partner = ch ^ 1;
    if (*text != kDifferential) {
        m_inputConfigs[ch] = *text;
        ShowOnChannelRows(ch, IChannelGrid::kInputConfig, *text);
        if (m_inputConfigs[partner] == kDifferential) {
            m_inputConfigs[partner] = *text;
            ShowOnChannelRows(partner, IChannelGrid::kInputConfig, *text);
        }
        return;
    }
    const int odd = ch | 1;
    if (Message(FormatChannelMessage(kMsgDifferentialPair, odd), Buttons::OkCancel,
                Icon::Question) != Answer::Ok)
        return;
    m_inputConfigs[ch] = m_inputConfigs[partner] = kDifferential;
    for (int r = 0; r < RowCount(); ++r) {
        const int rowChannel = RowChannel(r);
        if (rowChannel == odd)
            ClearRow(r);
        else if (rowChannel == (ch & ~1))
            m_pGrid->SetCell(r, IChannelGrid::kInputConfig, kDifferential, false);
    }
}

void CConnectorChannelHandler::SetTransducer(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    if (TransducerKept(row, IsThermocoupleChannel(ch) != 0, text)) return;
    SetTcType(ch, *text);
    ShowOnChannelRows(ch, IChannelGrid::kTransducer, *text);
}

void CConnectorChannelHandler::SetDataOffset(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    if (!IsChannelIndex(ch)) return;
    if (!text) {
        m_pGrid->SetCell(row, IChannelGrid::kDataOffset, m_dataOffsets[ch], false);
        return;
    }
    m_dataOffsets[ch] = *text;
    ShowOnChannelRows(ch, IChannelGrid::kDataOffset, *text);
}

void CConnectorChannelHandler::StoreChannelLists(int first, int last, bool append) {
    CChannelValueList& configs = m_device.ChannelInputConfigList;
    CChannelValueList& offsets = m_device.ChannelDataOffsetList;
    if (!append) {
        configs.channels.working.clear();
        configs.values.working.clear();
        offsets.channels.working.clear();
        offsets.values.working.clear();
    }
    for (int ch = std::max(first, 0); ch <= last && IsChannelIndex(ch); ++ch) {
        const std::string channel = std::to_string(ch);
        const std::string config = FileCode(kInputConfigCodes, m_inputConfigs[ch]);
        if (!config.empty()) {
            configs.channels.working.push_back(channel);
            configs.values.working.push_back(config);
        }
        if ((ch & 1) && m_inputConfigs[ch] == kDifferential) continue;
        const std::string offset = FileCode(kDataOffsetCodes, m_dataOffsets[ch]);
        if (offset.empty()) continue;
        offsets.channels.working.push_back(channel);
        offsets.values.working.push_back(offset);
    }
}

void CConnectorChannelHandler::SaveRows() {
    CChannelListHandler::SaveRows();
    const bool boards = HasTerminalBoard();
    // Without a terminal board nothing is known of the connectors: only the channels edited
    // in the grid are stored, over the device's own range.
    if (!boards && !m_pGrid) return;
    // Where the capabilities take a value per channel, the per-channel lists take the place of
    // the device-wide value; elsewhere the core library reads the device-wide value as one
    // choice, which must stay one it offers. A value the board does not offer at all stays
    // marked so.
    auto perChannel = [](CSettingPair& value, const std::string& arbitrary) {
        // As the device's committed text decides: anything but "NO" is per channel.
        if (!IsNotSupported(value.working) && !SameText(arbitrary, "NO")) value.working = "n/a";
    };
    perChannel(m_device.InputConfig, m_device.ArbInputConfig);
    perChannel(m_device.DataOffset, m_device.ArbDataOffset);
    if (!boards) {
        int first = 0, last = -1;
        DeviceRange(&first, &last);
        StoreChannelLists(first, last, false);
        return;
    }

    CChannelValueList& tc = m_device.TcList;
    tc.channels.working.clear();
    tc.values.working.clear();
    for (int k = 0; k < kConnectors; ++k) {
        const TerminalBoard* board = FindBoard(m_panelTypes[k]);
        if (!board) continue;
        const int first = FirstChannel(k);
        for (int ch = first; ch < first + board->tcChannels && IsChannelIndex(ch); ++ch) {
            if (TcType(ch).empty()) continue; // no types offered
            tc.channels.working.push_back(std::to_string(ch));
            tc.values.working.push_back(TcType(ch));
        }
    }

    StoreChannelLists(0, -1, false);
    for (int k = 0; k < kConnectors; ++k) {
        const TerminalBoard* board = FindBoard(m_panelTypes[k]);
        if (!board) break; // a connector without a known board ends the lists
        const int first = FirstChannel(k);
        StoreChannelLists(first + board->tcChannels, first + board->channels - 1, true);
    }
}

void CConnectorChannelHandler::ApplyPanels(CComboColumn, CComboColumn) {
    m_device.PanelChannelList.working.clear();
    m_device.PanelGainList.working.clear();
    m_device.m_nPanelGainCount = 0;
    const CStringList types = ConnectorTypes();
    int next = 0;
    for (std::size_t k = 0; k < types.size() && k < kPanelRows; ++k) {
        m_panelTypes[k] = types[k];
        const TerminalBoard* board = FindBoard(types[k]);
        if (!board) continue;
        AddPanelChannels(board->tcChannels, next, "200");
        AddPanelChannels(board->channels - board->tcChannels, next + board->tcChannels, "1");
        next += board->channels;
    }
    // Without a known terminal board the device keeps the range it was given.
    if (next > 0) m_device.MaxEndChan.working = std::to_string(next - 1);
}

} // namespace vcfg
