// Files replaced in one step: a temporary file beside the name, written, flushed and renamed
// over it (temporary files and lock files: tempfiles.cpp).
#include "filewrite.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "vornplat/handles.h"
#include "vornplat/module.h"

namespace vp::detail {

namespace {

// What stands at a name that is to be replaced.
struct Standing {
    bool any = false;     // anything at all, a link that leads nowhere too
    bool file = false;    // a regular file, or a link to one: st is its status
    bool regular = false; // a regular file itself, not a link
    struct stat st {};
};

// Looks at path; 0 when nothing stands there or the caller may replace it, else the error. The
// rename needs only the folder's write right, so the file's own is asked here. A link is
// replaced, never written through: what it leads to is not asked.
std::uint32_t LookAt(const std::string& path, Standing* standing) {
    struct stat named {};
    standing->any = ::lstat(path.c_str(), &named) == 0;
    if (!standing->any) return 0;
    standing->file = ::stat(path.c_str(), &standing->st) == 0 && S_ISREG(standing->st.st_mode);
    standing->regular = S_ISREG(named.st_mode);
    if (S_ISLNK(named.st_mode)) return 0;
    if (!standing->regular) return std::uint32_t(kErrAccessDenied);
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return ErrorOfErrno(errno);
    return 0;
}

// The new file keeps the owner and group of the file it stands for where this process may set
// them (root saving a user's file leaves it the user's); where it may not, the file stays the
// caller's, or takes only the group when the caller belongs to it.
void KeepOwner(int fd, const struct stat& owner) {
    struct stat made {};
    if (::fstat(fd, &made) != 0 || (made.st_uid == owner.st_uid && made.st_gid == owner.st_gid))
        return;
    if (::fchown(fd, owner.st_uid, owner.st_gid) != 0) (void)::fchown(fd, uid_t(-1), owner.st_gid);
}

// The file as it stands becomes path + ".bak": a second name for it when the file system
// allows (also for a file the caller cannot read), else a copy; either way put in place by a
// rename, so that the previous backup stays whole until then.
bool MakeBackup(const std::string& path, const struct stat& old) {
    const std::string backup = path + ".bak";
    if (RefusalOf(backup) != 0) return false;
    RemoveStaleTemps(backup);
    // The second name is a temporary file of the backup's while it exists: the lock on the
    // file keeps cleaners off it.
    const int held = LockedOpen(path);
    std::string tmp;
    const bool linked = LinkTemp(path, backup, &tmp);
    bool renamed = false;
    if (linked) {
        renamed = ::rename(tmp.c_str(), backup.c_str()) == 0;
        // A rename onto another name of the same file (a backup made by a writer killed
        // before its own rename) leaves both names: the temporary one goes here.
        ::unlink(tmp.c_str());
    }
    if (held >= 0) ::close(held);
    if (linked) return renamed;
    int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    ReplaceOptions options;
    options.mode = int(old.st_mode & 0777);
    options.owner = &old;
    bool ok = ReplaceFile(backup, [in](int out) { return CopyFd(in, out); }, options);
    ::close(in);
    return ok;
}

// Puts the finished temporary file at path; false with errno.
bool TakeName(const std::string& tmp, const std::string& path, bool keepExisting) {
    if (!keepExisting) return ::rename(tmp.c_str(), path.c_str()) == 0;
    // Takes the name only when nothing has taken it meanwhile (a link planted there too).
    if (::link(tmp.c_str(), path.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return true;
    }
    const int error = errno;
    struct stat there {};
    if (error != EEXIST && ::lstat(path.c_str(), &there) != 0)
        return ::rename(tmp.c_str(), path.c_str()) == 0; // a file system without links
    errno = error;
    return false;
}

} // namespace

std::uint32_t RefusalOf(const std::string& path) {
    Standing standing;
    return LookAt(path, &standing);
}

bool ReplaceFile(const std::string& path, const FileFiller& fill, const ReplaceOptions& options) {
    auto fail = [](std::uint32_t error) {
        SetLastError(error);
        return false;
    };
    Standing old;
    const std::uint32_t refusal = LookAt(path, &old);
    if (old.any && options.keepExisting) return fail(kErrFileExists);
    if (refusal != 0) return fail(refusal);
    RemoveStaleTemps(path);
    std::string tmp;
    // Locked from its making until it is closed, after it took the name or was removed.
    const int fd = MakeTemp(path, &tmp);
    if (fd < 0) return fail(ErrorOfErrno(errno));
    auto drop = [&](int error) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(ErrorOfErrno(error));
    };
    const struct stat* owner = options.owner ? options.owner : old.regular ? &old.st : nullptr;
    if (owner) KeepOwner(fd, *owner); // before the mode: a change of owner clears set-id bits
    const mode_t mode = options.mode >= 0 ? mode_t(options.mode)
                        : old.file        ? old.st.st_mode & 07777
                                          : Umasked(0666);
    // fsync reports every error of the writes, so closing afterwards has none to add.
    if (!(::fchmod(fd, mode) == 0 && fill(fd) && ::fsync(fd) == 0 &&
          (!options.written || ::fstat(fd, options.written) == 0)))
        return drop(errno);
    if (old.file && options.backup != FileBackup::None && !MakeBackup(path, old.st) &&
        options.backup == FileBackup::Required) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return fail(kErrBackupFailed);
    }
    if (!TakeName(tmp, path, options.keepExisting)) return drop(errno);
    ::close(fd);
    return true;
}

void EnsureWindowsDirFor(const std::string& path) {
    std::string dir = WindowsDir();
    if (path.compare(0, dir.size() + 1, dir + "/") != 0) return;
    // mkdir -p of the Windows directory itself.
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
    }
}

} // namespace vp::detail
