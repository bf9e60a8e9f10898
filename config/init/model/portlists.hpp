// List rules that the analog-output and the digital devices share: their channel and panel
// entries are kept whole, as read, and their expansion panels fill every panel position.
#pragma once

#include <string>

#include "devicevalues.hpp"
#include "iniwriter.hpp"
#include "sectionreader.hpp"

namespace vcfg {

namespace portlists {

// The items a list may take over all its keys.
inline constexpr int kMaxListItems = 256;
// The panel channels a device offering expansion panels starts with.
inline constexpr int kDefaultPanelChannels = 32;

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

} // namespace portlists

} // namespace vcfg
