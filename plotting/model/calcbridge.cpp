/*
 * Locates the soffice program, judges whether it could open windows here, and loads the bridge
 * library that talks to it. CreateCalcApplication joins these steps: it reads the options from the
 * environment, turns away a missing program or display with a result code, and only then asks
 * CalcBridge for the function table that makes the application object. That table is the only
 * shared state. A mutex guards it and it is kept after the first success, whereas a failure is not
 * remembered, so a later call tries again.
 */
#include "calcbridge.hpp"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "vornplat/module.h"

namespace kurvo {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A program name searched in PATH as a shell would; a name with a slash is taken as it is.
std::string Which(const std::string& name) {
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
    const std::string path = Env("PATH");
    std::size_t start = 0;
    // The test is <= so that a trailing colon or an empty PATH still yields one last empty entry,
    // read as the current directory: "/bin:" gives "/bin" and then ".".
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return "";
}

bool Set(const char* name) {
    return !Env(name).empty();
}

// The libraries of the office's window toolkits (X11, GTK, Qt, KDE) begin so.
constexpr const char* kToolkitPrefix = "libvclplug_";

} // namespace

bool CalcCanShowWindows(const std::string& program) {
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
    if (Env("SAL_USE_VCLPLUGIN") == "svp") return false; // drawing without a screen
    char real[PATH_MAX];
    // Links are resolved first, because the folder to examine is that of the real program and not
    // of a link in PATH. A path that cannot be resolved tells nothing, so the answer is yes.
    if (program.empty() || !::realpath(program.c_str(), real)) return true;
    std::string dir = real;
    dir.erase(dir.rfind('/'));
    if (!IsExecutableFile(dir + "/soffice.bin")) return true; // not an office's own folder
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return true;
    bool toolkit = false;
    while (const dirent* entry = ::readdir(folder))
        toolkit = toolkit || std::string(entry->d_name).rfind(kToolkitPrefix, 0) == 0;
    ::closedir(folder);
    return toolkit;
}

std::string FindCalcProgram() {
    const std::string chosen = Env("VORN_CALC_PROGRAM");
    // A program chosen by the user but not found gives an empty result; the usual names are not
    // tried in its place.
    if (!chosen.empty()) return Which(chosen);
    for (const char* name : {"soffice", "libreoffice", "/usr/lib/libreoffice/program/soffice"}) {
        std::string found = Which(name);
        if (!found.empty()) return found;
    }
    return "";
}

CalcOptions CalcOptionsFromEnvironment() {
    CalcOptions o;
    o.program = FindCalcProgram();
    const std::string headless = Env("VORN_CALC_HEADLESS");
    o.headless = !headless.empty() && headless != "0";
    o.profile = Env("VORN_CALC_PROFILE");
    return o;
}

const CalcBridgeApi* CalcBridge(std::string* why) {
    static std::mutex mutex;
    static const CalcBridgeApi* api = nullptr;
    std::lock_guard lock(mutex);
    if (api) return api;
    // The library beside the program's own (where ModuleLoad looks for a bare name too),
    // spelled out in full because a failure names it.
    const std::string path = std::string(vp::PlatformDir()) + "/" + kCalcBridgeLibrary;
    int error = 0;
    vp::Module* module = vp::ModuleLoad(path.c_str(), &error);
    if (!module) {
        if (why) {
            struct stat st {};
            // The loader's text is fetched only for this error and may be null; the message then
            // falls back to the error number.
            const char* detail = error == vp::kErrModuleNotFound ? ::dlerror() : nullptr;
            if (::stat(path.c_str(), &st) != 0)
                *why = path + " is not there (built without the LibreOffice SDK?)";
            else
                *why = path + ": " +
                       (detail ? detail : "cannot be loaded (error " + std::to_string(error) + ")");
        }
        return nullptr;
    }
    auto entry = reinterpret_cast<CalcBridgeEntry>(vp::ModuleSymbol(module, kCalcBridgeEntry));
    api = entry ? entry(kCalcBridgeVersion) : nullptr;
    // A missing entry symbol and a refused version end alike: the module is unloaded and api stays
    // null.
    if (!api) {
        if (why) *why = path + ": not a spreadsheet bridge of this version";
        vp::ModuleUnload(module);
    }
    // A loaded bridge stays: the objects it made hold code of it.
    return api;
}

HResult CreateCalcApplication(DispatchPtr* application) {
    application->reset();
    const CalcOptions options = CalcOptionsFromEnvironment();
    if (options.program.empty()) return kCoEClassString;
    // Tested before the bridge is loaded, so without a display the caller gets this code even
    // where the library is absent too.
    if (!options.headless && !CalcCanShowWindows(options.program)) return kCoEServerExecFailure;
    const CalcBridgeApi* api = CalcBridge();
    if (!api) return kCoEClassString;
    return api->createApplication(options, application);
}

} // namespace kurvo
