/*
 * Implements what several device kinds share: the identity texts, the default channel list, and
 * reading and writing channel and panel lists. The two gain readers hand ReadListEntries a
 * callback that handles one entry at a time and appends to two parallel lists, calling Sync after
 * each append. The old content goes only when the first entry arrives, so a section without the
 * list keeps what the device held before.
 */
#include "logicaldevice.hpp"

#include <climits>

#include "boardnode.hpp"
#include "listkeys.hpp"

namespace vcfg {

// The name is copied here, so a board renamed later shows up in the device only after another
// SetBoard.
void CLogicalDevice::SetBoard(CBoardNode* board) {
    m_pBoard = board;
    m_strBoardName = board ? board->GetBoardName() : std::string();
}

const std::string* CLogicalDevice::IdentityText(IniKey key) const {
    switch (key) {
    case IniKey::BoardName:
        return &m_strBoardName;
    case IniKey::BoardID:
        return &BoardID;
    case IniKey::DeviceType:
        return &DeviceType;
    default:
        return nullptr;
    }
}

int CPortLogicalDevice::WriteExpansionPanels(CIniSection& out) const {
    AddPanelKeys(out, ExpansionPanel.committed);
    return 1;
}

int CPortLogicalDevice::WritePanelFixedGainList(CIniSection& out) const {
    // INT_MAX lifts the limit, so the length of the list decides and not m_nPanelGainCount.
    AddWholeEntries(out, "PanelFixedGainList", PanelChannelList.committed, INT_MAX);
    return 1;
}

void CPortLogicalDevice::DefaultChannelList(const CCapsValue& minStartChan, CListPair* gains,
                                            const CCapsList* gainSel) {
    // Without a MinStartChan the lists stay untouched, whereas ResetChannelList would clear them.
    if (minStartChan) ResetChannelList(minStartChan, gains, gainSel);
}

void CPortLogicalDevice::ResetChannelList(const CCapsValue& minStartChan, CListPair* gains,
                                          const CCapsList* gainSel) {
    m_nChannelCount = 1;
    ChannelList.committed.clear();
    if (minStartChan) ChannelList.committed.push_back(minStartChan->m_value);
    ChannelList.Sync();
    if (!gains) return;
    gains->committed.clear();
    if (gainSel && !gainSel->empty()) gains->committed.push_back(FirstLabel(*gainSel));
    gains->Sync();
}

int CAnalogLogicalDevice::ReadGainChannels(const CSectionReader& reader, const CCapsList& gainSel,
                                           const CChannelBounds& bounds, bool whole) {
    bool first = true;
    return ReadListEntries(reader, "ChannelList", true, [&](const std::string& entry) {
        const std::string& channel = bounds.Apply(entry, ConfigNumber(entry));
        StartOnFirstEntry(first, m_nChannelCount, ChannelList, GainList);
        ChannelList.committed.push_back(whole ? channel : LeadingDigits(channel));
        ChannelList.Sync();
        ++m_nChannelCount;
        // The returned number counts towards kMaxListItems: 256 channels fit without gains, but
        // 128 with them, since each entry then takes two.
        if (gainSel.empty()) return 1;
        std::string_view rest;
        if (!TextAfterBracket(entry, &rest) || rest.find(')') == std::string_view::npos) return -1;
        const std::string gain(TextBefore(rest, ")"));
        // An unknown gain is replaced and not rejected, which keeps GainList in step with
        // ChannelList.
        GainList.committed.push_back(IsCapsChoice(gainSel, gain) == 1 ? gain : FirstLabel(gainSel));
        GainList.Sync();
        return 2;
    });
}

int CAnalogLogicalDevice::ReadPanelGains(const CSectionReader& reader, const CChannelBounds& bounds,
                                         bool whole) {
    bool first = true;
    return ReadListEntries(reader, "PanelFixedGainList", true, [&](const std::string& entry) {
        const std::string& channel = bounds.Apply(entry, ConfigNumber(entry));
        StartOnFirstEntry(first, m_nPanelGainCount, PanelChannelList, PanelGainList);
        PanelChannelList.committed.push_back(whole ? channel : LeadingDigits(channel));
        PanelChannelList.Sync();
        std::string_view rest;
        // Only the opening bracket is required here, while ReadGainChannels also insists on the
        // closing one. After -1 the entries taken so far remain in the lists.
        if (!TextAfterBracket(entry, &rest)) return -1;
        const std::string gain(whole ? TextBefore(rest, " \t)") : rest);
        PanelGainList.committed.push_back(
            ConfigNumber(gain) > 0 ? (whole ? gain : LeadingDigits(gain)) : "1");
        PanelGainList.Sync();
        ++m_nPanelGainCount;
        return 2;
    });
}

} // namespace vcfg
