// The recent-file list: the last four configurations opened or saved, newest first, kept in
// the values File1 to File4 of the current user's "Recent File List" key.
#pragma once

#include <string>
#include <vector>

namespace vcfg {

constexpr int kRecentFileCount = 4;

// The non-empty entries, File1 first.
std::vector<std::string> ReadRecentFileList();
// Puts path first (an entry with the same path moves up) and writes the list back at once.
void AddToRecentFileList(const std::string& path);
// Removes the entry at index (0 for File1); the entries behind move up.
void RemoveFromRecentFileList(int index);

} // namespace vcfg
