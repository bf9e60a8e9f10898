// Dynamic libraries.
#pragma once

#include "vornplat/export.h"

namespace vp {

struct Module;

// System error numbers of a failed load, as the original platform reported them.
constexpr int kErrFileNotFound = 2;
constexpr int kErrAccessDenied = 5;
constexpr int kErrModuleNotFound = 126;
constexpr int kErrProcNotFound = 127;
constexpr int kErrBadExeFormat = 193;

// Loads a shared library. An absolute path is used as it is; a relative one (a bare name or
// one like "./libx.so") names a file relative to the folder of libvornplatform.so (the
// installed libraries), and nowhere else. On failure returns null and stores the system error in *error: 126 file or dependency
// missing, 5 access denied, 193 not a library for this machine.
VORN_PLAT_API Module* ModuleLoad(const char* path, int* error);
// Address of an exported symbol, or null.
VORN_PLAT_API void* ModuleSymbol(Module* module, const char* name);
// Unloads; true on success. A null module gives false.
VORN_PLAT_API bool ModuleUnload(Module* module);
// The folder that holds libvornplatform.so (no trailing slash).
VORN_PLAT_API const char* PlatformDir();

} // namespace vp
