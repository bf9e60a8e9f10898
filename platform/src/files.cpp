/*
 * Copies, moves, edits, replaces, opens and deletes single files, and works out the folder where
 * bare names live. The public calls first turn a name into a full path through ResolvePath, so
 * that the lock, the check and the write agree on one file. Copy, move, update and replace hold a
 * FileLock on the destination until they return; CopyInto and ReplaceWithText take no lock
 * themselves and rely on that. New content goes through detail::ReplaceFile instead of being
 * written over the old bytes.
 */
#include "vornplat/files.h"

#include "filewrite.h"
#include "vornplat/handles.h"
#include "vornplat/module.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vp {

// An empty variable counts as unset. XDG_CONFIG_HOME wins over HOME, and the password entry's
// folder serves only without both. With XDG_CONFIG_HOME "/cfg//" the result is "/cfg/vorn".
std::string ConfigDir() {
    std::string out;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
        out = xdg;
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        out += "/vorn";
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        out = std::string(home) + "/.config/vorn";
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string WindowsDir() {
    const char* dir = std::getenv("VORN_WINDIR");
    if (!dir || !*dir) return ConfigDir();
    std::string out = dir;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Only a name without any slash is moved into WindowsDir(): "a.ini" goes there, while "./a.ini"
// stays relative to the current folder. Null and empty both give an empty path.
std::string ResolvePath(const char* name) {
    if (!name) return std::string();
    if (*name && !std::strchr(name, '/')) return WindowsDir() + "/" + name;
    return std::string(name);
}

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    std::string full = ResolvePath(path);
    // Opening needs read permission, so a file the user can't read counts as absent. O_NONBLOCK
    // keeps a pipe without a writer from holding the call.
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

namespace {

// Copies src (a full path) into dst (a full path) in one step: see FileCopy. The caller holds
// dst's lock.
bool CopyInto(const std::string& src, const std::string& dst, bool failIfExists) {
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        SetLastError(detail::ErrorOfErrno(errno));
        return false;
    }
    struct stat st {}, target {};
    // A folder opens for reading too, so the kind is checked on the descriptor before any byte is
    // copied.
    bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        SetLastError(std::uint32_t(kErrAccessDenied));
    } else if (::stat(dst.c_str(), &target) == 0 && target.st_dev == st.st_dev &&
               target.st_ino == st.st_ino) {
        // The same file by another spelling or through a link: the copy would replace the
        // data it is made of.
        SetLastError(std::uint32_t(kErrAccessDenied));
        ok = false;
    } else {
        detail::ReplaceOptions options;
        // Only the permission bits carry over, less the umask: a 0666 source under umask 022 gives
        // 0644. Set-user-id and similar bits are dropped.
        options.mode = int(detail::Umasked(st.st_mode & 0777));
        options.keepExisting = failIfExists;
        ok = detail::ReplaceFile(dst, [in](int out) { return detail::CopyFd(in, out); }, options);
    }
    ::close(in);
    return ok;
}

// Returns true when the names are refused, with the last error already set.
bool BadNames(const char* from, const char* to) {
    if (from && to && *from && *to) return false;
    SetLastError(kErrInvalidParameter);
    return true;
}

bool Fail(std::uint32_t error) {
    SetLastError(error);
    return false;
}

// Puts text at full (a full path) in one step; the caller holds full's lock.
bool ReplaceWithText(const std::string& full, std::string_view text, FileBackup backup) {
    detail::ReplaceOptions options;
    options.backup = backup;
    const bool ok = detail::ReplaceFile(
        full, [text](int fd) { return detail::WriteAll(fd, text.data(), text.size()); },
        options);
    // Runs after a failed replacement as well, and still under the caller's lock.
    detail::ProfileForget(full);
    return ok;
}

} // namespace

bool FileCopy(const char* from, const char* to, bool failIfExists) {
    if (BadNames(from, to)) return false;
    const std::string dst = ResolvePath(to);
    detail::FileLock lock(dst);
    if (!lock.Held()) return Fail(lock.Error());
    const bool ok = CopyInto(ResolvePath(from), dst, failIfExists);
    detail::ProfileForget(dst);
    return ok;
}

bool FileMove(const char* from, const char* to) {
    if (BadNames(from, to)) return false;
    const std::string src = ResolvePath(from), dst = ResolvePath(to);
    detail::FileLock lock(dst);
    if (!lock.Held()) return Fail(lock.Error());
    // A rename needs only the folder's right: the file's own is asked as every writer asks it.
    if (const std::uint32_t refusal = detail::RefusalOf(dst)) return Fail(refusal);
    if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    // Only a move between file systems falls through to copy and delete; any other rename error
    // ends the call.
    if (errno != EXDEV) return Fail(detail::ErrorOfErrno(errno));
    if (!CopyInto(src, dst, false)) return false;
    if (::unlink(src.c_str()) == 0) return true;
    // The copy is already in place here, so this failure leaves the file under both names.
    return Fail(detail::ErrorOfErrno(errno));
}

// The lock spans reading, editing and replacing, so two updates of one file can't overwrite each
// other's changes. The editor runs inside it and returns false to leave the file alone, which
// still counts as success.
bool FileUpdate(const char* path, const FileEditor& edit) {
    if (!path || !*path || !edit) return Fail(kErrInvalidParameter);
    const std::string full = ResolvePath(path);
    detail::EnsureWindowsDirFor(full);
    detail::FileLock lock(full);
    if (!lock.Held()) return Fail(lock.Error());
    std::string text;
    const std::uint32_t error = detail::ReadTextFile(full, &text);
    // A missing file is edited as empty text, with false as the editor's second argument. Other
    // read errors must stop here, or the edit of an empty text would replace content that merely
    // couldn't be read.
    if (error != 0 && error != kErrNotFound) return Fail(error);
    if (!edit(text, error == 0)) return true;
    return ReplaceWithText(full, text, FileBackup::None);
}

bool FileReplace(const char* path, std::string_view text, FileBackup backup) {
    if (!path || !*path) return Fail(kErrInvalidParameter);
    const std::string full = ResolvePath(path);
    detail::EnsureWindowsDirFor(full);
    detail::FileLock lock(full);
    if (!lock.Held()) return Fail(lock.Error());
    return ReplaceWithText(full, text, backup);
}

// Returns a descriptor the caller must close, or -1 with the last error. The lock is released on
// return, so the caller's own writes happen outside it.
int FileOpenFresh(const char* path) {
    if (!path || !*path) {
        SetLastError(kErrInvalidParameter);
        return -1;
    }
    const std::string full = ResolvePath(path);
    struct stat named {};
    // Devices and pipes are opened in place, since a replacement would put a regular file at their
    // name. lstat doesn't follow links, so a link to a device doesn't take this branch.
    if (::lstat(full.c_str(), &named) == 0 && (S_ISCHR(named.st_mode) || S_ISFIFO(named.st_mode))) {
        // Without waiting: a pipe nobody reads would hold the open until a reader comes.
        const int fd =
            ::open(full.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        struct stat opened {};
        // Device and inode must match what lstat saw. Clearing the flags then makes later writes
        // block normally. A pipe without a reader fails at the open with ENXIO, reported as
        // kErrWriteFault.
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && ::fcntl(fd, F_SETFL, 0) == 0)
            return fd;
        // Swapped for something else meanwhile: that is not written in place.
        SetLastError(fd < 0 ? detail::ErrorOfErrno(errno) : std::uint32_t(kErrAccessDenied));
        if (fd >= 0) ::close(fd);
        return -1;
    }
    detail::EnsureWindowsDirFor(full);
    detail::FileLock lock(full);
    if (!lock.Held()) {
        SetLastError(lock.Error());
        return -1;
    }
    // The temporary file's descriptor outlives its rename: after it, it writes the file at the
    // name.
    int kept = -1;
    const bool ok = detail::ReplaceFile(
        full,
        [&kept](int fd) {
            // Nothing is written, so the new file starts empty. The duplicate shares the open file
            // with fd and stays usable once fd is closed.
            kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            return kept >= 0;
        },
        detail::ReplaceOptions{});
    detail::ProfileForget(full);
    if (ok) return kept;
    // The replacement can still fail after the descriptor was duplicated, and then nobody else
    // would close it.
    if (kept >= 0) ::close(kept);
    return -1;
}

bool FileDelete(const char* path) {
    if (!path || !*path) return false;
    std::string full = ResolvePath(path);
    struct stat st {};
    // lstat makes a link count as itself: the link is removed and its target stays, even when that
    // is a folder.
    if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(full.c_str()) == 0;
}

} // namespace vp
