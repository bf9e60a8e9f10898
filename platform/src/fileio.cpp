// Reading and writing whole files through descriptors, and the platform's error numbers of
// file calls.
#include "filewrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "vornplat/handles.h"
#include "vornplat/module.h"

namespace vp::detail {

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

bool ReadableKind(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size <= kMaxReadSize;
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

std::uint32_t ReadTextFile(const std::string& path, std::string* text, struct stat* st) {
    text->clear();
    // Looked at before it is opened: opening a device may do something by itself.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) return ErrorOfErrno(errno);
    if (!ReadableKind(named)) return std::uint32_t(kErrAccessDenied);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ErrorOfErrno(errno);
    struct stat opened {};
    std::uint32_t error = 0;
    if (::fstat(fd, &opened) != 0) {
        error = ErrorOfErrno(errno);
    } else if (!ReadableKind(opened)) {
        error = std::uint32_t(kErrAccessDenied); // swapped for something else meanwhile
    } else if (!ReadPieces(fd, [text](const char* piece, std::size_t size) {
                   if (off_t(text->size() + size) > kMaxReadSize) {
                       errno = EFBIG; // grown past the limit while being read
                       return false;
                   }
                   text->append(piece, size);
                   return true;
               })) {
        error = errno == EFBIG ? std::uint32_t(kErrAccessDenied) : ErrorOfErrno(errno);
    }
    ::close(fd);
    if (error != 0)
        text->clear();
    else if (st)
        *st = opened;
    return error;
}

bool CopyFd(int in, int out) {
    return ReadPieces(in, [out](const char* piece, std::size_t size) {
        return WriteAll(out, piece, size);
    });
}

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

} // namespace vp::detail
