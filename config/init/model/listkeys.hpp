// The list keys of a section (a list written as name0, name1, ...): walking their entries, and
// the list rules that the analog-output and digital devices share, whose channel and panel
// entries are kept whole, as read, and whose expansion panels fill every panel position.
#pragma once

#include <string>

#include "devicevalues.hpp"
#include "iniwriter.hpp"
#include "sectionreader.hpp"

namespace vcfg {

// The items a channel or panel list may take over all its keys.
inline constexpr int kMaxListItems = 256;
// The panel channels an analog-output or digital device offering expansion panels starts with.
inline constexpr int kDefaultPanelChannels = 32;

// The key name followed by n in decimal.
std::string ListKeyName(const char* name, int n);

// A list key's text in lower case, split at blanks, commas and tabs.
CStringList SplitListEntries(const std::string& text);

// Walks the keys name0, name1, ... of a list up to the first that is missing (or empty): each
// key's text in lower case, split at blanks, commas and tabs. take(entry) for each entry while
// fewer than kMaxListItems items were taken; it answers how many items the entry took, or -1
// for a malformed entry, which ends the walk. 0 when name0 is missing, -1 at a malformed entry
// or (when emptyFails) a key without entries, else 1.
template <class Take>
int ReadListEntries(const CSectionReader& reader, const char* name, bool emptyFails, Take take) {
    int items = 0;
    for (int n = 0;; ++n) {
        std::string text;
        if (!reader.GetList(ListKeyName(name, n).c_str(), &text)) return n == 0 ? 0 : 1;
        const CStringList entries = SplitListEntries(text);
        if (entries.empty() && emptyFails) return -1;
        for (const std::string& entry : entries) {
            if (items >= kMaxListItems) break;
            const int took = take(entry);
            if (took < 0) return -1;
            items += took;
        }
    }
}

// A list reader's first entry replaces what the lists held: at it, count and the committed
// lists become empty and first is cleared; at any later entry nothing changes.
template <class... Lists> void StartOnFirstEntry(bool& first, int& count, Lists&... lists) {
    if (!first) return;
    first = false;
    count = 0;
    (lists.committed.clear(), ...);
}

// The expansion panels: one entry per panel position (MaxNumExpPanels of them), the key's
// text when it is a choice of expPanelSel, else the list's first label; a position after the
// first that a section (one that is there) lacks stays empty. Only when the list has an entry;
// slots becomes the number of positions.
void ReadPanelSlots(const CSectionReader& reader, const CCapsList& expPanelSel,
                    const CCapsValue& maxNumExpPanels, CListPair& panels, int& slots);

// The panel channels "0" to "31" (with the gain "1" each when gains is given) as the whole
// panel list, committed and working.
void SetDefaultPanelChannels(CListPair& channels, CListPair* gains);

// The first count entries of list (all of them when count is larger) as list keys; entries
// are written as held, without gains.
void AddWholeEntries(CIniSection& out, const char* name, const CStringList& list, int count);

// Every expansion panel as a key of its own: ExpansionPanel0, ExpansionPanel1, ...
void AddPanelKeys(CIniSection& out, const CStringList& panels);

} // namespace vcfg
