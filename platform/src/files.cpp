#include "vornplat/files.h"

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

std::string ResolvePath(const char* name) {
    if (!name) return std::string();
    if (*name && !std::strchr(name, '/')) return WindowsDir() + "/" + name;
    return std::string(name);
}

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    std::string full = ResolvePath(path);
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool FileCopy(const char* from, const char* to, bool failIfExists) {
    if (!from || !to || !*from || !*to) return false;
    std::string src = ResolvePath(from), dst = ResolvePath(to);
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // Emptied only once it is known not to be the source itself (another spelling of the
    // same path, or a link to it): truncating that would destroy the data to be copied.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    int out = ::open(dst.c_str(), flags, st.st_mode & 0777);
    struct stat target {};
    if (out >= 0 && (::fstat(out, &target) != 0 ||
                     (target.st_dev == st.st_dev && target.st_ino == st.st_ino) ||
                     ::ftruncate(out, 0) != 0)) {
        ::close(out);
        out = -1;
    }
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    return ok;
}

bool FileMove(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return false;
    std::string src = ResolvePath(from), dst = ResolvePath(to);
    if (::rename(src.c_str(), dst.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    if (!FileCopy(src.c_str(), dst.c_str(), false)) return false;
    return ::unlink(src.c_str()) == 0;
}

bool FileDelete(const char* path) {
    if (!path || !*path) return false;
    std::string full = ResolvePath(path);
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(full.c_str()) == 0;
}

} // namespace vp
