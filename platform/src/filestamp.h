// Inside the platform library: the stamp by which the parse caches of INI files and registry
// hives know a file unchanged since they read it, and when such a stamp may be trusted.
#pragma once

#include <ctime>
#include <sys/stat.h>

namespace vp::detail {

struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;

    static FileStamp Of(const struct stat& st) {
        return FileStamp{true, st.st_dev, st.st_ino, st.st_size,
                         (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
};

// The wall clock that file times are taken from, in nanoseconds.
inline long long WallClockNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// File times are coarser than the writes they record: a file changed twice within one tick
// keeps its time, and perhaps its size and inode. Like git's racy-entry rule, a parse is only
// trusted when the file's time already lay clearly in the past as it was read (readAtNs is
// taken before the read); a parse made while the time was recent is made again at the next
// read. A file that does not exist has no time to be racy about.
constexpr long long kRacyNs = 100'000'000; // 100 ms

inline bool Settled(const FileStamp& stamp, long long readAtNs) {
    return !stamp.exists || readAtNs - stamp.mtimeNs > kRacyNs;
}

} // namespace vp::detail
