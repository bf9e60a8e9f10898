// Lock files of writers, and the temporary files that writers lock while they write them.
//
// A temporary file's name carries its writer's pid and start time (clock ticks since boot), for
// whoever looks into the folder; whether its writer is alive is never judged by them. A
// process id says nothing across pid namespaces (a container or sandbox sharing the folder)
// nor where /proc hides other users' processes: the lock on the file itself does.
#include "filewrite.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include "vornplat/handles.h"
#include "vornplat/module.h"

namespace vp::detail {

namespace {

constexpr const char* kTempMark = ".~";
constexpr int kLockAttempts = 1000;
constexpr int kTempAttempts = 100;
constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Field 22 of /proc/self/stat, this process's start time; 0 when it cannot be read.
unsigned long long StartTime() {
    FILE* f = std::fopen("/proc/self/stat", "re");
    if (!f) return 0;
    char buf[1024];
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    // The command name in parentheses may hold blanks and parentheses of its own.
    const char* p = std::strrchr(buf, ')');
    if (!p) return 0;
    unsigned long long start = 0;
    // Fields 3 to 21 stand between the name and the start time.
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                           "%*d %*d %llu",
                    &start) != 1)
        return 0;
    return start;
}

// "<pid>-<start>" of this process (read at each write, so that the child of a fork names its
// own).
std::string ProcessTag() {
    return std::to_string(::getpid()) + "-" + std::to_string(StartTime());
}

// Six letters and digits, as mkostemp puts at the end of a name.
std::string RandomSuffix() {
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string suffix;
    for (unsigned char b : bytes)
        suffix += kNameChars[b % (sizeof kNameChars - 1)];
    return suffix;
}

// True for "<pid>-<start>.XXXXXX", the tail of a temporary file's name.
bool IsTempTail(const char* tail) {
    char* end = nullptr;
    errno = 0;
    std::strtol(tail, &end, 10);
    if (end == tail || *end != '-' || errno) return false;
    const char* s = end + 1;
    std::strtoull(s, &end, 10);
    if (end == s || *end != '.' || errno) return false;
    const char* suffix = end + 1;
    if (std::strlen(suffix) != 6) return false;
    for (const char* c = suffix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name (in the folder dir) still names the file whose status is open.
bool StillNamed(int dir, const char* name, const struct stat& open) {
    struct stat named {};
    return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, open);
}

// Whether name (in the folder dir) still names the file open as fd.
bool StillNamed(int dir, const char* name, int fd) {
    struct stat open {};
    return ::fstat(fd, &open) == 0 && StillNamed(dir, name, open);
}

bool LockWaiting(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

// A file opened only to be locked: for reading, else for writing (a file of mode 0200), never
// waiting on a special file.
int OpenToLock(int dir, const char* name, int flags) {
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dir, name, O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = ::openat(dir, name, O_WRONLY | flags);
    return fd;
}

} // namespace

FileLock::FileLock(const std::string& path) : lockPath_(path + ".lock") {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = ::open(lockPath_.c_str(),
                        O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = ErrorOfErrno(errno);
            return;
        }
        // A lock file is empty: one with data in it is a file of the user's that happens to
        // have this name.
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_size != 0) {
            ::close(fd);
            error_ = std::uint32_t(kErrAccessDenied);
            return;
        }
        if (!LockWaiting(fd)) {
            error_ = ErrorOfErrno(errno);
            ::close(fd);
            return;
        }
        // The holder before may have removed the file this open found: then take the next.
        if (StillNamed(AT_FDCWD, lockPath_.c_str(), held)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    error_ = kErrWriteFault;
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    // Removed only while it is still this lock's empty file: data written into it meanwhile
    // made it somebody's file.
    struct stat held {};
    if (::fstat(fd_, &held) == 0 && held.st_size == 0 &&
        StillNamed(AT_FDCWD, lockPath_.c_str(), held))
        ::unlink(lockPath_.c_str());
    ::close(fd_);
}

int MakeTemp(const std::string& path, std::string* tmp) {
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        *tmp = path + kTempMark + ProcessTag() + ".XXXXXX";
        // O_EXCL: nothing planted at the name is followed.
        int fd = ::mkostemp(tmp->data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (!LockWaiting(fd)) {
            const int error = errno;
            ::unlink(tmp->c_str());
            ::close(fd);
            errno = error;
            return -1;
        }
        // A cleaner may have locked and removed it between its making and its locking.
        if (StillNamed(AT_FDCWD, tmp->c_str(), fd)) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool LinkTemp(const std::string& file, const std::string& tempOf, std::string* tmp) {
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        *tmp = tempOf + kTempMark + ProcessTag() + "." + RandomSuffix();
        if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, tmp->c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

int LockedOpen(const std::string& path) {
    const int fd = OpenToLock(AT_FDCWD, path.c_str(), 0);
    if (fd >= 0) (void)::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

void RemoveStaleTemps(const std::string& path) {
    const std::string dir = DirOf(path);
    const std::string prefix = BaseOf(path) + kTempMark;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dirFd = ::dirfd(d);
    while (const dirent* entry = ::readdir(d)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 ||
            !IsTempTail(name + prefix.size()))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int fd = OpenToLock(dirFd, name, O_NOFOLLOW);
        if (fd < 0) continue;
        // A writer holds its file locked as long as it writes it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(dirFd, name, fd))
            ::unlinkat(dirFd, name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

} // namespace vp::detail
