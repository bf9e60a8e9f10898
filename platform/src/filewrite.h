// Inside the platform library: writing a file so that it is at every moment either wholly the
// old or wholly the new one, the lock that writers of one file take side by side, and reading
// a file whole without being led into a special file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "vornplat/files.h"

namespace vp::detail {

// An exclusive lock on the file at path, shared with every process that writes it: a lock
// file path + ".lock", opened without following links, locked, and removed again by its
// holder, so that no lock files stay behind. (A waiter that wakes on a removed lock file
// takes the next one.) A file at that name that holds data is somebody's file, not a lock:
// it is neither taken nor removed, and the lock is refused (kErrAccessDenied).
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Why the lock could not be taken (a system error number).
    std::uint32_t Error() const { return error_; }

  private:
    std::string lockPath_;
    int fd_ = -1;
    std::uint32_t error_ = 0;
};

// Temporary files: each is named after the file it will replace,
//   <name>.~<pid>-<start>.XXXXXX
// and its writer holds an exclusive lock on it from its making until it has taken the name
// or is gone. A temporary file that can be locked has no writer any more: its writer died
// (the system drops the dead's locks, in every pid namespace alike), and the next writer of
// the name removes it.

// A fresh temporary file for path, opened for writing and locked; -1 with errno.
int MakeTemp(const std::string& path, std::string* tmp);
// Removes the temporary files of path that no writer holds. Only regular files are removed,
// and only by name: a link found there is never followed.
void RemoveStaleTemps(const std::string& path);
// A second name *tmp, among the temporary names of tempOf, for the file at file (through a
// link); false with errno. The caller holds LockedOpen of the file while the name exists, so
// that no cleaner takes it meanwhile.
bool LinkTemp(const std::string& file, const std::string& tempOf, std::string* tmp);
// The file at path (through a link) opened for reading, else for writing (a file the caller
// may only write), and locked as a writer locks its temporary file unless somebody holds it
// locked already (which keeps cleaners off as well); -1 when it cannot be opened.
int LockedOpen(const std::string& path);

// Writes the new content into a file descriptor; false (errno set) when it could not.
using FileFiller = std::function<bool(int fd)>;

struct ReplaceOptions {
    // The new file's mode; -1: the mode of the file it replaces, else 0666 less the umask.
    int mode = -1;
    FileBackup backup = FileBackup::None;
    // Fails with kErrFileExists instead of replacing an existing file.
    bool keepExisting = false;
    // When not null, receives the status of the file as written.
    struct stat* written = nullptr;
    // The owner and group the new file takes where the process may set them; null: those
    // of the regular file it replaces (a new file, or one replacing a link, is the caller's).
    const struct stat* owner = nullptr;
};

// Replaces the file at path (a full path) with what fill writes: a fresh temporary file beside
// it, written, flushed to disk and renamed over the name. A file the caller may not write is
// refused (kErrAccessDenied) and left alone; temporary files that writers of the same file left
// behind when they died are removed first. False with the last error set on failure; the file
// is then as it was. Callers that read the file before they replace it hold its FileLock.
bool ReplaceFile(const std::string& path, const FileFiller& fill, const ReplaceOptions& options);

// Why the file at path may not be replaced (0 when it may, or when nothing stands there); see
// ReplaceFile.
std::uint32_t RefusalOf(const std::string& path);

// The largest file read whole: settings files are far smaller, and a file beyond it is not
// one of them.
constexpr off_t kMaxReadSize = off_t(64) << 20;

// Reads the regular file at path whole. 0 when read (*st, when not null, its status); else
// the platform's error: kErrNotFound when nothing is there, kErrAccessDenied for a file that
// cannot be read, for anything but a regular file (a pipe, a device: never waited on) and for
// a file larger than kMaxReadSize.
std::uint32_t ReadTextFile(const std::string& path, std::string* text, struct stat* st = nullptr);

// Writing all of a buffer; copying a file to its end into another; false with errno on
// failure.
bool WriteAll(int fd, const char* data, std::size_t size);
bool CopyFd(int in, int out);

// mode less the process's umask: the mode a file created with it gets.
mode_t Umasked(mode_t mode);

// Drops the profile reader's parse of the file (profile.cpp).
void ProfileForget(const std::string& path);

// Makes the Windows directory when path is a file of it (and the folder is missing).
void EnsureWindowsDirFor(const std::string& path);

// The platform's error number for an errno.
std::uint32_t ErrorOfErrno(int error);

} // namespace vp::detail
