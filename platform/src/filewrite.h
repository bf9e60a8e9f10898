// Inside the platform library: writing a file so that it is at every moment either wholly the
// old or wholly the new one, and the lock that writers of one file take side by side.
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
// takes the next one.)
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
};

// Replaces the file at path (a full path) with what fill writes: a fresh temporary file beside
// it, written, flushed to disk and renamed over the name. A file the caller may not write is
// refused (kErrAccessDenied) and left alone; temporary files that writers of the same file left
// behind when they died are removed first. False with the last error set on failure; the file
// is then as it was. Callers that read the file before they replace it hold its FileLock.
bool ReplaceFile(const std::string& path, const FileFiller& fill, const ReplaceOptions& options);

// Writing all of a buffer; reading a file to its end, whole or into another; false with errno
// on failure.
bool WriteAll(int fd, const char* data, std::size_t size);
bool ReadWhole(int fd, std::string* out);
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
