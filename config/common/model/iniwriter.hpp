// Writing the board initialization file: a device's section as ordered key/value pairs, list
// keys, and the whole file written at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "configtext.hpp"

namespace vcfg {

// One [LogicalDevice<n>] section in the making.
struct CIniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;

    // Adds key = value. A text holding a line break cannot stand in an INI file; the profile
    // writer refuses it, and so it is left out here too (false).
    bool Add(const std::string& key, const std::string& value);
    // The value of key, or null when the section does not hold it (tests, look-ups).
    const std::string* Find(const std::string& key) const;
};

// A list as the keys name0, name1, ...: entries joined by ",", at most eight a key. A key also
// ends before an entry that would take its value past 79 characters, because both readers of
// the file read a list key into an 80-byte buffer and would cut the entry apart.
void AddListKeys(CIniSection& out, const char* name, const CStringList& entries);

// Entries "channel(value)" pairing the n-th channel with the n-th value, up to the end of the
// shorter list.
CStringList PairedEntries(const CStringList& channels, const CStringList& values);

// Writes the section into file key by key through the profile writer; 0 when the file or the
// section name is empty, else 1 (the writes' results are not looked at).
int WriteIniSection(const std::string& file, const CIniSection& section);
// The same; true when every key was written.
bool WriteIniKeys(const std::string& file, const CIniSection& section);

// Writes the section a node collects (its Collect) into file key by key: 0 when the node has no
// section or file name, or when a key could not be written, else 1.
template <class Node> int WriteCollectedSection(const Node& node, const std::string& file) {
    CIniSection section;
    const bool whole = node.Collect(&section) == 1;
    if (section.name.empty()) return 0;
    return WriteIniKeys(file, section) && whole ? 1 : 0;
}

// The text of a file holding the sections in order, as the profile writer builds it key by
// key: "[name]", one "key=value" line per key, an empty line between sections.
std::string RenderIniFile(const std::vector<CIniSection>& sections);

// Replaces file (a bare name lives in the Windows directory) with text in one step. The text
// is written to a temporary file first; only then does an existing file become file + ".bak"
// (in one step too; a failure of it is not reported), and the new file takes the name. So a
// failed write leaves the previous file as it was, a reader finds the old file or the new one,
// and no key of the previous file survives in the new one. False when the new file could not
// be written.
bool ReplaceIniFile(const std::string& file, const std::string& text);

} // namespace vcfg
