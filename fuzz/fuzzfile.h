// The fuzz targets hand their input to the readers as a real file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "vornplat/profile.h"

namespace fuzzfile {

// A folder of this process, made once and removed at exit.
inline const std::string& Folder() {
    struct Owned {
        std::string path = "/tmp/vorn-fuzz-XXXXXX";
        Owned() {
            if (!mkdtemp(path.data())) std::abort();
        }
        ~Owned() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Owned folder;
    return folder.path;
}

// Writes text as the file `name` of the folder and returns its path. The file's time is set
// into the past and the parse cache dropped, so that each input is parsed once and then served
// from the cache, as a file that does not change.
inline std::string Write(const std::string& name, const std::string& text) {
    std::string path = Folder() + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) std::abort();
        done += std::size_t(n);
    }
    ::close(fd);
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    vp::ProfileFlushCache();
    return path;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzfile
