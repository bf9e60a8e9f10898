// The analog-input device's list keys: the channel list with its gains, the panel channels
// with their fixed gains, the per-channel values, and their writers.
#include "adcdevice.hpp"
#include "listkeys.hpp"

namespace vcfg {

namespace {

// The qualified call is needed: inside the unnamed namespace the plain name would find this
// one-argument function, which hides the one that takes two lists.
CStringList PairedEntries(const CChannelValueList& list) {
    return vcfg::PairedEntries(list.channels.committed, list.values.committed);
}

} // namespace

int CAdcLogicalDevice::ReadChannelList(const CAdcCaps* caps, const std::string& section,
                                       const std::string& file) {
    // MaxEndChan must have been read by now, as its committed value is the upper bound for the
    // channels.
    return ReadGainChannels(CSectionReader(file, section), CapsOrOwn(caps).GainSel,
                            CChannelBounds(MinStartChan, MaxEndChan.committed), false);
}

int CAdcLogicalDevice::ReadPanelFixedGainList(const CAdcCaps*, const std::string& section,
                                              const std::string& file) {
    // The same bounds as for the channel list, but no list of offered gains is passed along.
    return ReadPanelGains(CSectionReader(file, section),
                          CChannelBounds(MinStartChan, MaxEndChan.committed), false);
}

// Reads one per-channel list into two parallel lists, channels and values. Numbered keys are taken
// in turn until one is missing, so a gap in the numbering ends the list. An entry such as 5(2)
// yields channel 5, if that is within the bounds, and value 2.
int CAdcLogicalDevice::ReadChannelValueList(const char* name, CChannelValueList& list,
                                            const std::string& section, const std::string& file) {
    const CSectionReader r(file, section);
    const CChannelBounds bounds(MinStartChan, MaxEndChan.committed);
    // Only the committed lists are emptied; the working ones keep their contents until the Sync
    // calls at the end, which a malformed entry never reaches.
    list.channels.committed.clear();
    list.values.committed.clear();
    std::string text;
    for (int n = 0; r.GetList(ListKeyName(name, n).c_str(), &text); ++n) {
        for (const std::string& entry : SplitEntries(text, ",")) {
            const std::string& channel = bounds.Apply(entry, DecimalValue(entry));
            std::string_view rest;
            // Checked before either list grows, so that a malformed entry cannot leave a channel
            // without its value.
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

int CAdcLogicalDevice::WriteChannelList(CIniSection& out) const {
    CStringList entries;
    const CStringList& gains = GainList.committed;
    // Gains go with channels by position. Channels 0 and 1 with the single gain 2 give the entries
    // 0(2) and 1, a channel beyond the end of the gains being written bare.
    for (std::size_t i = 0; i < ChannelList.committed.size(); ++i)
        entries.push_back(i < gains.size() ? ChannelList.committed[i] + "(" + gains[i] + ")"
                                           : ChannelList.committed[i]);
    AddListKeys(out, "ChannelList", entries);
    return 1;
}

int CAdcLogicalDevice::WritePanelFixedGainList(CIniSection& out) const {
    // Like the other writers here, this takes the committed lists: a working value reaches the
    // file only after it has been committed.
    AddListKeys(out, "PanelFixedGainList",
                PairedEntries(PanelChannelList.committed, PanelGainList.committed));
    return 1;
}

int CAdcLogicalDevice::WriteChannelInputConfigList(CIniSection& out) const {
    AddListKeys(out, "ChannelInputConfigList", PairedEntries(ChannelInputConfigList));
    return 1;
}

int CAdcLogicalDevice::WriteChannelDataOffsetList(CIniSection& out) const {
    AddListKeys(out, "ChannelDataOffsetList", PairedEntries(ChannelDataOffsetList));
    return 1;
}

int CAdcLogicalDevice::WriteChannelTypeList(CIniSection& out) const {
    AddListKeys(out, "ChannelTypeList", PairedEntries(ChannelTypeList));
    return 1;
}

int CAdcLogicalDevice::WriteTcList(CIniSection& out) const {
    AddListKeys(out, "TcList", PairedEntries(TcList));
    return 1;
}

} // namespace vcfg
