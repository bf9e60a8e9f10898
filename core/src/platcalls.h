// The only doors from the core library to the platform: private-profile reads, library
// loading and the Windows directory. Keeping them in one place keeps the rest of the library
// free of platform types and lets one reader of the code see every outside call.
#pragma once

#include <string>

namespace vp {
struct Module;
}

namespace tlx {

// The value of key in section of file into buffer (at most size - 1 characters); the number
// of characters, 0 when the key is absent or empty (then buffer holds def, or "").
int ReadProfile(const char* section, const char* key, const char* def, char* buffer, int size,
                const char* file);
// Loads a library; null with the system error number in *error on failure.
vp::Module* LoadLib(const char* path, int* error);
void UnloadLib(vp::Module* module);
void* LookupProc(vp::Module* module, const char* name);
// The Windows directory; empty when it cannot be obtained.
std::string GetWindowsDir();

} // namespace tlx
