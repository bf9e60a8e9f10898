// The fuzz targets hand their input to the readers as a real file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "vornplat/profile.h"

namespace fuzzfile {

// A folder of this process, made once and removed at exit; in memory where the machine has a
// tmpfs, since every write flushes its file to disk.
inline const std::string& Folder() {
    struct Owned {
        std::string path = "/dev/shm/vorn-fuzz-XXXXXX";
        Owned() {
            if (!mkdtemp(path.data())) {
                path = "/tmp/vorn-fuzz-XXXXXX";
                if (!mkdtemp(path.data())) std::abort();
            }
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

// The input as several files: the parts between lines "%%" (missing parts are empty).
inline std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size, std::size_t n) {
    std::vector<std::string> parts(n);
    std::string text = Text(data, size);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t cut = i + 1 < n ? text.find("\n%%\n") : std::string::npos;
        parts[i] = text.substr(0, cut);
        if (cut == std::string::npos) break;
        text.erase(0, cut + 4);
    }
    return parts;
}

// Copies a file of the samples into the folder under its own name.
inline void CopySample(const std::string& samples, const std::string& name) {
    std::ifstream in(samples + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Write(name, text.str());
}

} // namespace fuzzfile
