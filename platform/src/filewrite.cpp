// Files replaced in one step, their lock, and the temporary files of writers that died.
//
// A temporary file is named after the file it will replace and after its writer:
//   <name>.~<pid>-<start>.XXXXXX
// where start is the writer's start time (clock ticks since boot, from /proc), so that a
// process id used again by another program does not keep a dead writer's file alive. The next
// writer of the same name removes the files whose writer is gone.
#include "filewrite.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include "vornplat/handles.h"
#include "vornplat/module.h"

namespace vp {

namespace detail {

namespace {

constexpr const char* kTempMark = ".~";
constexpr int kLockAttempts = 1000;

// Field 22 of /proc/<pid>/stat, the process's start time; 0 when it cannot be read.
unsigned long long StartTimeOf(const std::string& statFile) {
    FILE* f = std::fopen(statFile.c_str(), "re");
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

// The pid and start time that name this process's temporary files (read at each write, so
// that the child of a fork names its own).
std::string ProcessTag() {
    return std::to_string(::getpid()) + "-" + std::to_string(StartTimeOf("/proc/self/stat"));
}

bool WriterAlive(long pid, unsigned long long start) {
    if (pid <= 0) return true; // not ours to judge
    if (start != 0) {
        // Gone when its /proc entry is, or when the id now belongs to a later process.
        std::string stat = "/proc/" + std::to_string(pid) + "/stat";
        if (::access(stat.c_str(), F_OK) != 0) return errno != ENOENT;
        unsigned long long now = StartTimeOf(stat);
        return now == 0 || now == start;
    }
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Parses "<pid>-<start>.XXXXXX"; false for any other text.
bool ParseTempTail(const char* tail, long* pid, unsigned long long* start) {
    char* end = nullptr;
    errno = 0;
    *pid = std::strtol(tail, &end, 10);
    if (end == tail || *end != '-' || errno) return false;
    const char* s = end + 1;
    *start = std::strtoull(s, &end, 10);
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

// Removes the temporary files of path whose writers are gone. Only regular files are removed,
// and only by name: a link found there is never followed.
void RemoveStaleTemps(const std::string& path) {
    const std::string dir = DirOf(path);
    const std::string prefix = BaseOf(path) + kTempMark;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* entry = ::readdir(d)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        long pid = 0;
        unsigned long long start = 0;
        if (!ParseTempTail(entry->d_name + prefix.size(), &pid, &start)) continue;
        if (WriterAlive(pid, start)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::closedir(d);
}

// A fresh temporary file for path, opened for writing (O_EXCL: nothing planted is followed).
int MakeTemp(const std::string& path, std::string* tmp) {
    *tmp = path + kTempMark + ProcessTag() + ".XXXXXX";
    return ::mkostemp(tmp->data(), O_CLOEXEC);
}

// A fresh name for a temporary file of path, with nothing at it.
bool MakeTempName(const std::string& path, std::string* tmp) {
    int fd = MakeTemp(path, tmp);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(tmp->c_str());
    return true;
}

} // namespace

bool WriteAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

namespace {

// Hands the file's content to take piece by piece, up to its end.
template <class Take> bool ReadPieces(int fd, Take take) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!take(buf, std::size_t(n))) return false;
    }
}

} // namespace

bool ReadWhole(int fd, std::string* out) {
    out->clear();
    return ReadPieces(fd, [out](const char* piece, std::size_t size) {
        out->append(piece, size);
        return true;
    });
}

bool CopyFd(int in, int out) {
    return ReadPieces(in, [out](const char* piece, std::size_t size) {
        return WriteAll(out, piece, size);
    });
}

namespace {

// What stands at a name that is to be replaced.
struct Standing {
    bool any = false;  // anything at all, a link that leads nowhere too
    bool file = false; // a regular file, or a link to one: st is its status
    struct stat st {};
};

// Looks at path; 0 when nothing stands there or the caller may replace it, else the error. The
// rename needs only the folder's write right, so the file's own is asked here. A link is
// replaced, never written through: what it leads to is not asked.
std::uint32_t RefusalOf(const std::string& path, Standing* standing) {
    struct stat named {};
    standing->any = ::lstat(path.c_str(), &named) == 0;
    if (!standing->any) return 0;
    standing->file = ::stat(path.c_str(), &standing->st) == 0 && S_ISREG(standing->st.st_mode);
    if (S_ISLNK(named.st_mode)) return 0;
    if (!S_ISREG(named.st_mode)) return std::uint32_t(kErrAccessDenied);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return ErrorOfErrno(errno);
    return 0;
}

// The file as it stands becomes path + ".bak": a second name for it when the file system
// allows (also for a file the caller cannot read), else a copy; either way put in place by a
// rename, so that the previous backup stays whole until then.
bool MakeBackup(const std::string& path, const struct stat& old) {
    const std::string backup = path + ".bak";
    Standing previous;
    if (RefusalOf(backup, &previous) != 0) return false;
    RemoveStaleTemps(backup);
    std::string tmp;
    if (MakeTempName(backup, &tmp)) {
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            const bool renamed = ::rename(tmp.c_str(), backup.c_str()) == 0;
            // A rename onto another name of the same file (a backup made by a writer killed
            // before its own rename) leaves both names: the temporary one goes here.
            ::unlink(tmp.c_str());
            return renamed;
        }
    }
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    ReplaceOptions options;
    options.mode = int(old.st_mode & 0777);
    bool ok = ReplaceFile(backup, [in](int out) { return CopyFd(in, out); }, options);
    ::close(in);
    return ok;
}

} // namespace

mode_t Umasked(mode_t mode) {
    // Read from /proc: setting the mask to read it would let another thread create a file
    // without it in the meantime.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return mode & ~mode_t(mask);
    }
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

std::uint32_t ErrorOfErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case EISDIR:
        return std::uint32_t(kErrAccessDenied);
    case ENOENT:
    case ENOTDIR:
        return kErrNotFound;
    case ENOSPC:
    case EDQUOT:
        return kErrDiskFull;
    case EEXIST:
        return kErrFileExists;
    default:
        return kErrWriteFault;
    }
}

FileLock::FileLock(const std::string& path) : lockPath_(path + ".lock") {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        int fd = ::open(lockPath_.c_str(),
                        O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = ErrorOfErrno(errno);
            return;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            error_ = std::uint32_t(kErrAccessDenied);
            return;
        }
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = ErrorOfErrno(errno);
                ::close(fd);
                return;
            }
        }
        // The holder before may have removed the file this open found: then take the next.
        struct stat named {};
        if (::lstat(lockPath_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    error_ = kErrWriteFault;
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    ::unlink(lockPath_.c_str());
    ::close(fd_);
}

bool ReplaceFile(const std::string& path, const FileFiller& fill, const ReplaceOptions& options) {
    auto fail = [](std::uint32_t error) {
        SetLastError(error);
        return false;
    };
    Standing old;
    const std::uint32_t refusal = RefusalOf(path, &old);
    if (old.any && options.keepExisting) return fail(kErrFileExists);
    if (refusal != 0) return fail(refusal);
    RemoveStaleTemps(path);
    std::string tmp;
    int fd = MakeTemp(path, &tmp);
    if (fd < 0) return fail(ErrorOfErrno(errno));
    const mode_t mode = options.mode >= 0 ? mode_t(options.mode)
                        : old.file        ? old.st.st_mode & 07777
                                          : Umasked(0666);
    bool ok = ::fchmod(fd, mode) == 0 && fill(fd) && ::fsync(fd) == 0 &&
              (!options.written || ::fstat(fd, options.written) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(ErrorOfErrno(error));
    }
    if (old.file && options.backup != FileBackup::None && !MakeBackup(path, old.st) &&
        options.backup == FileBackup::Required) {
        ::unlink(tmp.c_str());
        return fail(kErrBackupFailed);
    }
    bool renamed = false;
    if (options.keepExisting) {
        // Takes the name only when nothing has taken it meanwhile (a link planted there too).
        ok = ::link(tmp.c_str(), path.c_str()) == 0;
        error = errno;
        struct stat there {};
        if (!ok && error != EEXIST && ::lstat(path.c_str(), &there) != 0) {
            ok = renamed = ::rename(tmp.c_str(), path.c_str()) == 0; // no links on this one
            error = errno;
        }
    } else {
        ok = renamed = ::rename(tmp.c_str(), path.c_str()) == 0;
        error = errno;
    }
    if (!renamed) ::unlink(tmp.c_str());
    return ok || fail(ErrorOfErrno(error));
}

void EnsureWindowsDirFor(const std::string& path) {
    std::string dir = WindowsDir();
    if (path.compare(0, dir.size() + 1, dir + "/") != 0) return;
    // mkdir -p of the Windows directory itself.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
    }
}

} // namespace detail

} // namespace vp
