#include "platcalls.h"

#include "vornplat/files.h"
#include "vornplat/module.h"
#include "vornplat/profile.h"

namespace tlx {

int ReadProfile(const char* section, const char* key, const char* def, char* buffer, int size,
                const char* file) {
    return vp::ProfileGetString(section, key, def, buffer, size, file);
}

vp::Module* LoadLib(const char* path, int* error) {
    return vp::ModuleLoad(path, error);
}

void UnloadLib(vp::Module* module) {
    if (module) vp::ModuleUnload(module);
}

void* LookupProc(vp::Module* module, const char* name) {
    return module ? vp::ModuleSymbol(module, name) : nullptr;
}

std::string GetWindowsDir() {
    return vp::WindowsDir();
}

} // namespace tlx
