#include "vornplat/module.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "vornplat/files.h"

namespace vp {

namespace {

std::string DirOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Why a file that exists is no library for us: 193 unless it is an ELF object of this
// machine's class and architecture.
bool IsLoadableElf(const char* path) {
    // Non-blocking: a pipe put in the library's place meanwhile is not waited on.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    unsigned char ident[64] = {};
    ssize_t n = ::read(fd, ident, sizeof ident);
    ::close(fd);
    if (n < 20 || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
    if (ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) return false;
    std::uint16_t machine;
    std::memcpy(&machine, ident + 18, sizeof machine);
#if defined(__x86_64__)
    return machine == EM_X86_64;
#elif defined(__aarch64__)
    return machine == EM_AARCH64;
#else
    return true;
#endif
}

} // namespace

const char* PlatformDir() {
    static std::string dir;
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        // Made absolute once: libraries found relative to it must not follow the working
        // directory when the program changes it.
        char* real = nullptr;
        if (dladdr(reinterpret_cast<void*>(&PlatformDir), &info) && info.dli_fname)
            real = ::realpath(info.dli_fname, nullptr);
        dir = DirOf(real ? real : (info.dli_fname ? info.dli_fname : "."));
        std::free(real);
    });
    return dir.c_str();
}

Module* ModuleLoad(const char* path, int* error) {
    int dummy = 0;
    if (!error) error = &dummy;
    *error = 0;
    if (!path || !*path) {
        *error = kErrModuleNotFound;
        return nullptr;
    }
    // A relative path names a file beside the installed libraries, never one of the Windows
    // directory (where the user's data lives) or of the working directory: a library found
    // there would run with the rights of every program that opens the environment.
    std::string found = path[0] == '/' ? std::string(path) : std::string(PlatformDir()) + "/" + path;
    struct stat st {};
    if (::stat(found.c_str(), &st) != 0) {
        *error = errno == EACCES ? kErrAccessDenied : kErrModuleNotFound;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = kErrAccessDenied;
        return nullptr;
    }
    if (::access(found.c_str(), R_OK) != 0) {
        *error = kErrAccessDenied;
        return nullptr;
    }
    if (!IsLoadableElf(found.c_str())) {
        *error = kErrBadExeFormat;
        return nullptr;
    }
    void* handle = ::dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The file is a library of this machine, so what is missing is a dependency or a
        // symbol it needs.
        *error = kErrModuleNotFound;
        return nullptr;
    }
    return reinterpret_cast<Module*>(handle);
}

void* ModuleSymbol(Module* module, const char* name) {
    if (!module || !name) return nullptr;
    return ::dlsym(reinterpret_cast<void*>(module), name);
}

bool ModuleUnload(Module* module) {
    if (!module) return false;
    return ::dlclose(reinterpret_cast<void*>(module)) == 0;
}

} // namespace vp
