// Files and the Windows directory.
#pragma once

#include <string>

#include "vornplat/export.h"

namespace vp {

// The project's folder of the user's configuration: $XDG_CONFIG_HOME/vorn, else
// ~/.config/vorn. No trailing slash.
VORN_PLAT_API std::string ConfigDir();

// The folder that stands in for the Windows directory: $VORN_WINDIR, else
// ConfigDir(). No trailing slash.
VORN_PLAT_API std::string WindowsDir();

// A bare file name (no '/') names a file in the Windows directory; any other path is kept.
VORN_PLAT_API std::string ResolvePath(const char* name);

// True for a regular file (not a folder) that can be opened for reading.
VORN_PLAT_API bool FileExists(const char* path);
// Copies a file; with failIfExists an existing destination is kept and false returned.
VORN_PLAT_API bool FileCopy(const char* from, const char* to, bool failIfExists);
// Moves (renames) a file, across file systems when needed.
VORN_PLAT_API bool FileMove(const char* from, const char* to);
VORN_PLAT_API bool FileDelete(const char* path);

} // namespace vp
