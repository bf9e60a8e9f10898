/*
 * Builds sections in memory and puts them on disk in one of two ways. CIniSection gathers key and
 * value pairs, with AddListKeys spreading long lists over numbered keys. From there
 * WriteIniSection sets the keys one at a time in a file, while RenderIniFile makes the text of a
 * whole file and ReplaceIniFile swaps it in through a temporary file, keeping the former one as a
 * backup.
 */
#include "iniwriter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

void CIniSection::Add(const std::string& key, const std::string& value) {
    // A line break would end the line early and let the rest read as another key or section, so
    // such a pair is left out without notice.
    if (HasLineBreak(key) || HasLineBreak(value)) return;
    keys.emplace_back(key, value);
}

const std::string* CIniSection::Find(const std::string& key) const {
    // The pointer returned leads into keys, so a later Add can make it invalid.
    for (const auto& kv : keys)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

// Ten entries "0" to "9" become name0 with the first eight and name1 with "8,9". An empty list
// adds no key.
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
        // The 1 is for the comma. An entry that is too long by itself is not split but gets a key
        // of its own.
        if (count > 0 && value.size() + 1 + entry.size() > kListValueMax) flush();
        if (count > 0) value += ',';
        value += entry;
        if (++count == kEntriesPerKey) flush();
    }
    if (count > 0) flush();
}

CStringList PairedEntries(const CStringList& channels, const CStringList& values) {
    CStringList entries;
    // Stops at the shorter list, so a channel without a value is dropped.
    for (std::size_t i = 0; i < channels.size() && i < values.size(); ++i)
        entries.push_back(channels[i] + "(" + values[i] + ")");
    return entries;
}

int WriteIniSection(const std::string& file, const CIniSection& section) {
    if (file.empty() || section.name.empty()) return 0;
    for (const auto& [key, value] : section.keys)
        vp::ProfileWriteString(section.name.c_str(), key.c_str(), value.c_str(), file.c_str());
    return 1;
}

std::string RenderIniFile(const std::vector<CIniSection>& sections) {
    std::string text;
    for (const CIniSection& section : sections) {
        if (!text.empty()) text += '\n';
        text += '[' + section.name + "]\n";
        for (const auto& [key, value] : section.keys)
            text += key + '=' + value + '\n';
    }
    return text;
}

bool ReplaceIniFile(const std::string& file, const std::string& text) {
    if (file.empty()) return false;
    const std::string path = vp::ResolvePath(file.c_str());
    if (file.find('/') == std::string::npos) {
        std::error_code ignored;
        std::filesystem::create_directories(vp::WindowsDir(), ignored);
    }
    // The temporary file lies beside the target, since rename replaces a file in one step only
    // within a file system.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    // The mask can be read only by setting it, hence the two calls. mkstemp creates the file for
    // its owner alone, so a mask of 022 widens it to 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from what is done.
    for (std::size_t done = 0; done < text.size();) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    // Some write errors are reported only on closing, and they must be known before the old file
    // is moved.
    if (::close(fd) != 0) ok = false;
    // Whatever stands there becomes the backup, also a file that could not be read (whose
    // devices therefore came back as defaults): replaced without one, its settings were lost.
    struct stat st {};
    if (ok && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        const std::string backup = path + ".bak";
        vp::FileDelete(backup.c_str());
        vp::FileMove(path.c_str(), backup.c_str());
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    // After a successful rename the temporary name no longer exists, so it is removed only on
    // failure.
    if (!ok) ::unlink(tmp.c_str());
    // Readers of the file must not be served an earlier parse of it.
    vp::ProfileFlushCache();
    return ok;
}

} // namespace vcfg
