/*
 * Collects keys and values of an initialization file in memory and puts them on disk in one of two
 * ways. WriteIniKeys updates single keys of a file through the profile functions, while
 * RenderIniFile builds the whole text that ReplaceIniFile can then swap in.
 */
#include "iniwriter.hpp"

#include <cstring>

#include "vornplat/files.h"
#include "vornplat/profile.h"

namespace vcfg {

namespace {

constexpr std::size_t kEntriesPerKey = 8;
// The readers' 80-byte buffers hold 79 characters of a value.
constexpr std::size_t kListValueMax = 79;

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

} // namespace

bool CIniSection::Add(const std::string& key, const std::string& value) {
    // A line break would split the entry into further lines of the file, so such a pair is refused
    // and keys stays as it was.
    if (HasLineBreak(key) || HasLineBreak(value)) return false;
    keys.emplace_back(key, value);
    return true;
}

// Add does not look for duplicates; the first match wins. The pointer refers into keys, so do not
// hold it across an Add.
const std::string* CIniSection::Find(const std::string& key) const {
    for (const auto& kv : keys)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

// Ten short entries become two keys: name0 with the first eight and name1 with the last two. An
// empty list adds no key.
void AddListKeys(CIniSection& out, const char* name, const CStringList& entries) {
    int k = 0;
    std::string value;
    std::size_t count = 0;
    auto flush = [&] {
        out.Add(name + std::to_string(k++), value);
        value.clear();
        count = 0;
    };
    for (const std::string& entry : entries) {
        // The 1 is for the comma. An entry longer than the limit is not split but gets a key to
        // itself.
        if (count > 0 && value.size() + 1 + entry.size() > kListValueMax) flush();
        if (count > 0) value += ',';
        value += entry;
        if (++count == kEntriesPerKey) flush();
    }
    if (count > 0) flush();
}

CStringList PairedEntries(const CStringList& channels, const CStringList& values) {
    CStringList entries;
    // The shorter list sets the length. Channel "3" with value "10" gives "3(10)".
    for (std::size_t i = 0; i < channels.size() && i < values.size(); ++i)
        entries.push_back(channels[i] + "(" + values[i] + ")");
    return entries;
}

int WriteIniSection(const std::string& file, const CIniSection& section) {
    // A result of 1 means that writing was attempted; use WriteIniKeys where a failed write must
    // be noticed.
    if (file.empty() || section.name.empty()) return 0;
    WriteIniKeys(file, section);
    return 1;
}

bool WriteIniKeys(const std::string& file, const CIniSection& section) {
    bool written = !file.empty() && !section.name.empty();
    // The write stands left of && so that the remaining keys are still written after one fails.
    for (const auto& [key, value] : section.keys)
        written = vp::ProfileWriteString(section.name.c_str(), key.c_str(), value.c_str(),
                                         file.c_str()) &&
                  written;
    return written;
}

std::string RenderIniFile(const std::vector<CIniSection>& sections) {
    std::string text;
    for (const CIniSection& section : sections) {
        // Puts a blank line between sections but none before the first.
        if (!text.empty()) text += '\n';
        text += '[' + section.name + "]\n";
        for (const auto& [key, value] : section.keys)
            text += key + '=' + value + '\n';
    }
    return text;
}

bool ReplaceIniFile(const std::string& file, const std::string& text) {
    if (file.empty()) return false;
    // Whatever stands there becomes the backup, also a file that could not be read (whose
    // devices therefore came back as defaults): replaced without one, its settings were lost.
    return vp::FileReplace(file.c_str(), text, vp::FileBackup::IfPossible);
}

} // namespace vcfg
