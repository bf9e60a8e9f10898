// The analog-input device's list keys: the channel list with its gains, the panel channels
// with their fixed gains, the per-channel values, and their writers.
#include "adcdevice.hpp"
#include "sectionreader.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Items a channel or panel list may take over all its keys; a gain takes one of its own.
constexpr int kMaxListItems = 256;

const CAdcCaps& CapsOr(const CAdcCaps* caps, const CAdcCaps* own) {
    return caps ? *caps : *own;
}

std::string KeyName(const char* name, int n) {
    return name + std::to_string(n);
}

} // namespace

int CAdcLogicalDevice::ReadChannelList(const CAdcCaps* caps, const std::string& section,
                                       const std::string& file) {
    const CAdcCaps& c = CapsOr(caps, m_pCaps);
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan.committed);
    const bool gains = !c.GainSel.empty();
    int items = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        std::string text;
        if (!r.GetList(KeyName("ChannelList", n).c_str(), &text)) return n == 0 ? 0 : 1;
        const CStringList entries = SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
        if (entries.empty()) return -1;
        for (const std::string& entry : entries) {
            if (items >= kMaxListItems) break;
            const std::string& channel = bounds.Apply(entry, ConfigNumber(entry));
            if (first) {
                first = false;
                m_nChannelCount = 0;
                ChannelList.committed.clear();
                GainList.committed.clear();
            }
            ChannelList.committed.push_back(LeadingDigits(channel));
            ChannelList.Sync();
            ++items;
            ++m_nChannelCount;
            if (!gains) continue;
            std::string_view rest;
            if (!TextAfterBracket(entry, &rest) || rest.find(')') == std::string_view::npos)
                return -1;
            const std::string gain(TextBefore(rest, ")"));
            GainList.committed.push_back(
                IsCapsChoice(c.GainSel, gain) == 1 ? gain : FirstLabel(c.GainSel));
            GainList.Sync();
            ++items;
        }
    }
}

int CAdcLogicalDevice::ReadChannelValueList(const char* name, CChannelValueList& list,
                                            const std::string& section, const std::string& file) {
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan.committed);
    list.channels.committed.clear();
    list.values.committed.clear();
    std::string text;
    for (int n = 0; r.GetList(KeyName(name, n).c_str(), &text); ++n) {
        for (const std::string& entry : SplitEntries(text, ",")) {
            const std::string& channel = bounds.Apply(entry, DecimalValue(entry));
            std::string_view rest;
            if (!TextAfterBracket(entry, &rest)) return -1;
            list.channels.committed.push_back(LeadingDigits(channel));
            list.values.committed.emplace_back(TextBefore(rest, " \t)"));
        }
    }
    list.channels.Sync();
    list.values.Sync();
    return 1;
}

int CAdcLogicalDevice::ReadChannelInputConfigList(const CAdcCaps*, const std::string& section,
                                                  const std::string& file) {
    return ReadChannelValueList("ChannelInputConfigList", ChannelInputConfigList, section, file);
}

int CAdcLogicalDevice::ReadChannelDataOffsetList(const CAdcCaps*, const std::string& section,
                                                 const std::string& file) {
    return ReadChannelValueList("ChannelDataOffsetList", ChannelDataOffsetList, section, file);
}

int CAdcLogicalDevice::ReadChannelTypeList(const CAdcCaps*, const std::string& section,
                                           const std::string& file) {
    return ReadChannelValueList("ChannelTypeList", ChannelTypeList, section, file);
}

int CAdcLogicalDevice::ReadTcList(const CAdcCaps*, const std::string& section,
                                  const std::string& file) {
    return ReadChannelValueList("TcList", TcList, section, file);
}

int CAdcLogicalDevice::ReadPanelFixedGainList(const CAdcCaps*, const std::string& section,
                                              const std::string& file) {
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan.committed);
    int items = 0;
    bool first = true;
    for (int n = 0;; ++n) {
        std::string text;
        if (!r.GetList(KeyName("PanelFixedGainList", n).c_str(), &text)) return n == 0 ? 0 : 1;
        const CStringList entries = SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
        if (entries.empty()) return -1;
        for (const std::string& entry : entries) {
            if (items >= kMaxListItems) break;
            const std::string& channel = bounds.Apply(entry, ConfigNumber(entry));
            if (first) {
                first = false;
                m_nPanelGainCount = 0;
                PanelChannelList.committed.clear();
                PanelGainList.committed.clear();
            }
            PanelChannelList.committed.push_back(LeadingDigits(channel));
            PanelChannelList.Sync();
            std::string_view rest;
            if (!TextAfterBracket(entry, &rest)) return -1;
            const std::string gain(rest);
            PanelGainList.committed.push_back(ConfigNumber(gain) > 0 ? LeadingDigits(gain) : "1");
            PanelGainList.Sync();
            items += 2;
            ++m_nPanelGainCount;
        }
    }
}

int CAdcLogicalDevice::WriteChannelList(CIniSection& out) const {
    CStringList entries;
    const CStringList& gains = GainList.committed;
    for (std::size_t i = 0; i < ChannelList.committed.size(); ++i)
        entries.push_back(i < gains.size() ? ChannelList.committed[i] + "(" + gains[i] + ")"
                                           : ChannelList.committed[i]);
    vcfg::AddListKeys(out, "ChannelList", entries);
    return 1;
}

int CAdcLogicalDevice::WriteExpansionPanels(CIniSection& out) const {
    int k = 0;
    for (const std::string& panel : ExpansionPanel.committed)
        out.Add(KeyName("ExpansionPanel", k++), panel);
    return 1;
}

int CAdcLogicalDevice::WritePanelFixedGainList(CIniSection& out) const {
    vcfg::AddListKeys(out, "PanelFixedGainList",
                      PairedEntries(PanelChannelList.committed, PanelGainList.committed));
    return 1;
}

int CAdcLogicalDevice::WriteChannelInputConfigList(CIniSection& out) const {
    vcfg::AddListKeys(out, "ChannelInputConfigList",
                      PairedEntries(ChannelInputConfigList.channels.committed,
                                    ChannelInputConfigList.values.committed));
    return 1;
}

int CAdcLogicalDevice::WriteChannelDataOffsetList(CIniSection& out) const {
    vcfg::AddListKeys(out, "ChannelDataOffsetList",
                      PairedEntries(ChannelDataOffsetList.channels.committed,
                                    ChannelDataOffsetList.values.committed));
    return 1;
}

int CAdcLogicalDevice::WriteChannelTypeList(CIniSection& out) const {
    vcfg::AddListKeys(
        out, "ChannelTypeList",
        PairedEntries(ChannelTypeList.channels.committed, ChannelTypeList.values.committed));
    return 1;
}

int CAdcLogicalDevice::WriteTcList(CIniSection& out) const {
    vcfg::AddListKeys(out, "TcList",
                      PairedEntries(TcList.channels.committed, TcList.values.committed));
    return 1;
}

} // namespace vcfg
