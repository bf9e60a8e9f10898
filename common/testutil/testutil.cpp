/*
 * Gives tests resources that undo themselves: each class acquires in its constructor and restores
 * or releases in its destructor, so a test that leaves early still cleans up. File contents pass
 * through in binary mode, byte for byte.
 */
#include "testutil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace vt {

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/vorn-test-XXXXXX";
    if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
    path_ = base;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a file system error there instead of throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    std::string full = File(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << content;
    return full;
}

std::string TempDir::PaddedPath(const std::string& name, std::size_t length) const {
    std::string tail = "/" + name;
    std::string path = path_;
    // Each step adds two characters, and a single extra slash makes up an odd rest. With a folder
    // path of 10 characters, "a.ini" and length 21, two steps give 20 and the slash gives 21. A
    // length below that of the plain path returns the plain path.
    while (path.size() + tail.size() + 2 <= length)
        path += "/.";
    if (path.size() + tail.size() < length) path += "/";
    return path + tail;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, as setenv may invalidate the pointer from getenv. A variable that
    // was set but empty comes back empty, not unset.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

GuardedBlock::GuardedBlock(std::size_t bytes) {
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // One guard page plus the block rounded up to whole pages: 5000 bytes with 4096-byte pages
    // give 4096 + 8192 = 12288.
    length_ = page + (bytes + page - 1) / page * page;
    void* mapping =
        mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::runtime_error("no memory to map");
    mapping_ = static_cast<unsigned char*>(mapping);
    if (mprotect(mapping_, page, PROT_NONE) != 0) {
        // A constructor that throws gets no destructor call, so the mapping is released here.
        munmap(mapping_, length_);
        throw std::runtime_error("no guard page");
    }
    data_ = mapping_ + page;
}

GuardedBlock::~GuardedBlock() {
    munmap(mapping_, length_);
}

} // namespace vt
