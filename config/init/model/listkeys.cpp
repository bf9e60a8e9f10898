/*
 * Fills and writes lists that are spread over numbered keys. The functions that fill a list
 * rebuild its committed side and call Sync once at the end, so that the working side follows; the
 * writing ones add keys to a section object in list order. ListKeyName names the panel keys in
 * both directions.
 */
#include "listkeys.hpp"

#include "vornplat/text.h"

namespace vcfg {

std::string ListKeyName(const char* name, int n) {
    return name + std::to_string(n);
}

CStringList SplitListEntries(const std::string& text) {
    return SplitEntries(vp::AsciiLowerCopy(text), " ,\t");
}

void ReadPanelSlots(const CSectionReader& reader, const CCapsList& expPanelSel,
                    const CCapsValue& maxNumExpPanels, CListPair& panels, int& slots) {
    if (expPanelSel.empty()) return;
    const int n = PanelSlots(maxNumExpPanels);
    panels.committed.clear();
    for (int i = 0; i < n; ++i) {
        const std::string key = ListKeyName("ExpansionPanel", i);
        std::string text;
        // The label check runs only when the key could be read; an unreadable key and an unknown
        // label both fall back to the first label.
        bool choice = reader.Get(key.c_str(), &text) && IsCapsChoice(expPanelSel, text) == 1;
        // A later position the section leaves empty stays so (written empty, read as missing
        // again): the core library gives it the code 0, which no label need stand for.
        if (i > 0 && reader.Missing(key.c_str()))
            panels.committed.emplace_back();
        else
            panels.committed.push_back(choice ? text : FirstLabel(expPanelSel));
    }
    panels.Sync();
    slots = n;
}

void SetDefaultPanelChannels(CListPair& channels, CListPair* gains) {
    channels.committed.clear();
    if (gains) gains->committed.clear();
    for (int i = 0; i < kDefaultPanelChannels; ++i) {
        channels.committed.push_back(std::to_string(i));
        if (gains) gains->committed.push_back("1");
    }
    channels.Sync();
    if (gains) gains->Sync();
}

void AddWholeEntries(CIniSection& out, const char* name, const CStringList& list, int count) {
    if (count <= 0) return;
    // The guard above must come first: a negative count cast to size_t would turn huge and select
    // the whole list. With 3 entries, a count of 5 gives 3.
    const std::size_t n = std::min(list.size(), static_cast<std::size_t>(count));
    AddListKeys(out, name, CStringList(list.begin(), list.begin() + static_cast<long>(n)));
}

void AddPanelKeys(CIniSection& out, const CStringList& panels) {
    int k = 0;
    for (const std::string& panel : panels)
        out.Add(ListKeyName("ExpansionPanel", k++), panel);
}

} // namespace vcfg
