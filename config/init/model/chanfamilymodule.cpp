/*
 * Keeps a transducer type for each channel of a board made up of four module positions with eight
 * channels each, and derives each channel's fixed gain from it. The constructor turns the codes in
 * ChannelTypeList into names, SetTransducer edits the names, and SaveRows turns them back into
 * codes. ApplyPanels builds the panel gain lists from the stored codes, not from the names, so an
 * edit reaches the gains only once SaveRows has run.
 */
#include "chanfamilymodule.hpp"

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"

namespace vcfg {

namespace {

// A transducer type, its code in ChannelTypeList and the fixed gain the code brings. The
// thermocouple entry has no name of its own: its channels carry their thermocouple type.
struct ModuleType {
    const char* name;
    const char* code;
    const char* gain;
};

constexpr const char* kTcCode = "TCi";

// Read in both directions: loading "BGi" gives "Bridge", and saving "Bridge" gives "BGi" with gain
// "250". Code that uses the name must first check it for null.
constexpr ModuleType kModuleTypes[] = {
    {nullptr, kTcCode, "200"},        {"Bridge", "BGi", "250"}, {"Voltage", "HLi", "1"},
    {"Current Loop", "CLi", "4"},     {"mVolt", "MVi", "100"},
};

const ModuleType* FindCode(const std::string& code) {
    for (const ModuleType& type : kModuleTypes)
        if (SameText(code, type.code)) return &type;
    return nullptr;
}

} // namespace

CModuleChannelHandler::CModuleChannelHandler(CAdcLogicalDevice& device)
    : CSingleEndedChannelHandler(device) {
    const CStringList& channels = device.ChannelTypeList.channels.working;
    const CStringList& codes = device.ChannelTypeList.values.working;
    for (std::size_t i = 0; i < channels.size() && i < codes.size(); ++i) {
        const int ch = ChannelNumber(channels[i]);
        const ModuleType* type = FindCode(codes[i]);
        // A skipped entry leaves the channel's type empty, which SetTransducer later replaces by
        // voltage when it shows the channel.
        if (ch < 0 || ch >= kModuleChannels || !type) continue;
        m_types[ch] = type->name ? type->name : TcType(ch);
        // Remembers that the type came from a thermocouple code, so SaveRows can write it back as
        // one even when the capabilities do not list its name.
        m_storedTc[ch] = !type->name;
    }
}

bool CModuleChannelHandler::ModuleAbsent(int module) const {
    return SameText(m_panelTypes[module], kNone);
}

std::string CModuleChannelHandler::ChannelType(int ch) const {
    return ch >= 0 && ch < kModuleChannels ? m_types[ch] : std::string();
}

int CModuleChannelHandler::IsTcType(const std::string& text) const {
    if (!m_device.m_pCaps) return 0;
    for (const auto& entry : m_device.m_pCaps->TcSel)
        if (entry && entry->m_label == text) return 1;
    return 0;
}

const CStringList& CModuleChannelHandler::BuildValidChannels() {
    // The first absent module ends the range, whatever follows it: with module 2 absent the
    // channels stop at 15 even if module 3 is present. The range never falls below 0..7.
    if (ModuleAbsent(0) || ModuleAbsent(1))
        SetValidRanges(0, 7);
    else if (ModuleAbsent(2))
        SetValidRanges(0, 15);
    else if (ModuleAbsent(3))
        SetValidRanges(0, 23);
    else
        SetValidRanges(0, 31);
    return m_validChannels;
}

const CStringList& CModuleChannelHandler::GetTransducerOptions(int channel) {
    CChannelListHandler::GetTransducerOptions(channel);
    // The thermocouple entry is skipped because it has no name; its types are not taken from this
    // table.
    for (const ModuleType& type : kModuleTypes)
        if (type.name) m_transducerOptions.push_back(type.name);
    return m_transducerOptions;
}

void CModuleChannelHandler::SetTransducer(int row, const CCellText& text) {
    if (!m_pGrid) return;
    const int ch = RowChannel(row);
    // Guards the array accesses below; such a row shows voltage and no stored type changes.
    if (ch < 0 || ch >= kModuleChannels) {
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, kVoltage, true);
        return;
    }
    if (text) {
        m_types[ch] = *text;
        // After an edit the type counts as a thermocouple only if the capabilities list it.
        m_storedTc[ch] = false;
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, *text, false);
        for (int r = 0; r < RowCount(); ++r)
            if (RowChannel(r) == ch) m_pGrid->SetCell(r, IChannelGrid::kTransducer, *text, false);
        return;
    }
    // Channel 17 lies on module 17 / 8 = 2. The type held for the channel is left untouched while
    // its module is absent.
    if (ModuleAbsent(ch / 8)) {
        m_pGrid->SetCell(row, IChannelGrid::kTransducer, kVoltage, true);
        return;
    }
    // The default is stored as well as shown, so SaveRows writes it; a channel whose type is still
    // empty is left out there.
    if (m_types[ch].empty()) m_types[ch] = kVoltage;
    m_pGrid->SetCell(row, IChannelGrid::kTransducer, m_types[ch], false);
}

void CModuleChannelHandler::SaveRows() {
    CChannelListHandler::SaveRows();
    CChannelValueList& tc = m_device.TcList;
    CChannelValueList& types = m_device.ChannelTypeList;
    tc.channels.working.clear();
    tc.values.working.clear();
    types.channels.working.clear();
    types.values.working.clear();
    // With module 1 present, module 2 alone extends the range to 23 and modules 2 and 3 together
    // to 31; without module 2 it ends at 15.
    const int last = ModuleAbsent(1)                      ? 7
                     : !ModuleAbsent(2) && !ModuleAbsent(3) ? 31
                     : !ModuleAbsent(2)                     ? 23
                                                            : 15;
    for (int ch = 0; ch <= last; ++ch) {
        const std::string& type = m_types[ch];
        if (type.empty()) continue;
        const std::string channel = std::to_string(ch);
        std::string code;
        if (IsTcType(type) || (m_storedTc[ch] && type == TcType(ch))) {
            tc.channels.working.push_back(channel);
            tc.values.working.push_back(type);
            code = kTcCode;
        } else {
            for (const ModuleType& entry : kModuleTypes)
                if (entry.name && SameText(type, entry.name)) code = entry.code;
        }
        types.channels.working.push_back(channel);
        types.values.working.push_back(code);
    }
    // Must come after the type lists are rewritten, since the gains are read from them. The
    // arguments are ignored, so empty ones will do.
    ApplyPanels({}, {});
}

void CModuleChannelHandler::ApplyPanels(CComboColumn, CComboColumn) {
    m_device.PanelChannelList.working.clear();
    m_device.PanelGainList.working.clear();
    m_device.m_nPanelGainCount = 0;
    const CStringList& channels = m_device.ChannelTypeList.channels.working;
    const CStringList& codes = m_device.ChannelTypeList.values.working;
    // Channel and gain are added together, so the two lists stay parallel. A code missing from the
    // table adds neither, and the count below covers only the entries kept.
    for (std::size_t i = 0; i < channels.size() && i < codes.size(); ++i)
        if (const ModuleType* type = FindCode(codes[i])) {
            m_device.PanelChannelList.working.push_back(channels[i]);
            m_device.PanelGainList.working.push_back(type->gain);
        }
    m_device.m_nPanelGainCount = static_cast<int>(m_device.PanelChannelList.working.size());
}

} // namespace vcfg
