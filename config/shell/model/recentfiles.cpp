/*
 * Keeps the recent-file list as numbered string values in the registry and changes it by rewriting
 * the whole list. Each edit reads the stored values into a vector, alters the vector and hands it
 * to WriteList, so no copy is held between calls. Reading skips blank or missing values, so a gap
 * closes at the next write.
 */
#include "recentfiles.hpp"

#include <algorithm>

#include "choosers.hpp"
#include "registrykey.hpp"

namespace vcfg {

namespace {

std::string ValueName(int index) {
    return "File" + std::to_string(index + 1);
}

void WriteList(const std::vector<std::string>& files) {
    CRegistryKey key;
    if (!key.Create(HKEY_CURRENT_USER, kRecentFileKey)) return;
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Slots past the end are deleted, or a shortened list would keep its old last path: three
        // files left means File4 goes.
        if (i < static_cast<int>(files.size()))
            key.SetString(ValueName(i), files[static_cast<std::size_t>(i)]);
        else
            vp::RegDeleteValue(HKEY_CURRENT_USER, kRecentFileKey, ValueName(i).c_str());
    }
}

} // namespace

std::vector<std::string> ReadRecentFileList() {
    std::vector<std::string> files;
    CRegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, kRecentFileKey)) return files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string path;
        if (key.QueryString(ValueName(i), &path) && !path.empty()) files.push_back(path);
    }
    return files;
}

void AddToRecentFileList(const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> files = ReadRecentFileList();
    // Erased before the insert, so reopening a listed file does not push the oldest one out.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > static_cast<std::size_t>(kRecentFileCount))
        files.resize(static_cast<std::size_t>(kRecentFileCount));
    WriteList(files);
}

void RemoveFromRecentFileList(int index) {
    std::vector<std::string> files = ReadRecentFileList();
    if (index < 0 || index >= static_cast<int>(files.size())) return;
    files.erase(files.begin() + index);
    WriteList(files);
}

} // namespace vcfg
