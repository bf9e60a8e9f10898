// Where each logical device's section lies in the board initialization file.
//
// The sections are searched as LogicalDevice0, 1, ... up to the first without DeviceType;
// the first whose DeviceType is the device name (case counts) and whose BoardID is the board's
// is the device's, and a matching one with a BoardID that is negative, missing or 256 ends the
// search. Done key by key for every allocation, that walk would make allocating n devices cost
// n * n reads; the walk is done once per version of the file instead and kept as an index of
// sections by device name. A file is trusted as unchanged by the same rule as the profile
// reader's cache: same inode, size and modification time, and that time well in the past.
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <vector>

#include "inivalues.h"
#include "platcalls.h"
#include "vorn/cfgtext.h"
#include "vornplat/files.h"

namespace tlx {

namespace {

constexpr int kMaxSections = 1024;
constexpr long long kRacyNs = 100'000'000; // times closer to now than this prove nothing

struct Candidate {
    int section;
    int boardId; // as converted, the invalid marker when missing
};

struct Index {
    std::string path;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = -1;
    bool settled = false; // the file's time was clearly in the past when it was indexed
    std::unordered_map<std::string, std::vector<Candidate>> byName;
};

Index gIndex;

long long NowNs() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

void Build(Index& index, const char* file) {
    index.byName.clear();
    for (int n = 0; n < kMaxSections; ++n) {
        char section[32], type[kNameLen], id[kNameLen];
        std::snprintf(section, sizeof section, "LogicalDevice%d", n);
        if (!ReadIniValue(section, "DeviceType", file, type)) break;
        int boardId =
            ReadIniValue(section, "BoardID", file, id) ? vorn::ParseInt(id) : vorn::kCoreInvalidInt;
        index.byName[type].push_back({n, boardId});
    }
}

// The index of file, rebuilt when the file may have changed.
const Index& IndexOf(const char* file) {
    std::string path = file[0] ? vp::ResolvePath(file) : std::string();
    struct stat st {};
    bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
    long long mtimeNs = exists ? st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec : -1;
    bool same = exists && gIndex.settled && gIndex.path == path && gIndex.dev == st.st_dev &&
                gIndex.ino == st.st_ino && gIndex.size == st.st_size && gIndex.mtimeNs == mtimeNs;
    if (!same) {
        gIndex.settled = exists && NowNs() - mtimeNs > kRacyNs;
        gIndex.path = path;
        gIndex.dev = exists ? st.st_dev : 0;
        gIndex.ino = exists ? st.st_ino : 0;
        gIndex.size = exists ? st.st_size : -1;
        gIndex.mtimeNs = mtimeNs;
        if (exists)
            Build(gIndex, file);
        else
            gIndex.byName.clear();
    }
    return gIndex;
}

} // namespace

int FindDeviceSection(const char* file, const char* name, int boardId) {
    if (!file || !name) return -1;
    const Index& index = IndexOf(file);
    auto it = index.byName.find(name);
    if (it == index.byName.end()) return -1;
    for (const Candidate& c : it->second) {
        if (c.boardId < 0 || c.boardId == kMaxBoards) return TXE_INI_BAD_BOARD_ID;
        if (c.boardId == boardId) return c.section;
    }
    return -1;
}

} // namespace tlx
