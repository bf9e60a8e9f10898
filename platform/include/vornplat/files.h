// Files and the Windows directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "vornplat/export.h"

namespace vp {

// The last error after a file call failed, besides kErrNotFound (2) and kErrAccessDenied (5: a
// file the caller may not write, a folder, or a link planted where a lock file belongs).
constexpr std::uint32_t kErrWriteFault = 29;
constexpr std::uint32_t kErrFileExists = 80;
constexpr std::uint32_t kErrDiskFull = 112;
constexpr std::uint32_t kErrBackupFailed = 1177; // FileReplace could not keep the old file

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
// Every file call that writes replaces its file in one step: the content goes into a fresh
// temporary file beside it, is flushed to disk, and the temporary file is renamed over the
// name. A reader sees the old file or the new one, never a part; a failed or killed write
// leaves the old file, and a link planted at the name is replaced, never written through.
// A file the caller may not write is refused with kErrAccessDenied and left as it is.

// The writers of one file take its lock (the one FileReplace names) while they write it; the
// temporary file a writer makes is locked as long as it writes it, and only a temporary file
// whose writer is gone (killed, in whatever pid namespace) is removed by the next writer.
// Owner and group of a replaced file stay where the process may keep them (root saving a
// user's file). A file at the lock file's name that holds data is the user's: it is never
// removed, and the write is refused with kErrAccessDenied.
//
// Files are read only when they are regular files of at most 64 MiB; anything else (a pipe,
// a device, a link to one) is never waited on and is refused as a file that cannot be read
// (kErrAccessDenied).

// Copies a file; with failIfExists an existing destination is kept and false returned. A
// file is never copied onto itself.
VORN_PLAT_API bool FileCopy(const char* from, const char* to, bool failIfExists);
// Moves (renames) a file, across file systems when needed (then as a copy and a delete). A
// destination the caller may not write is refused on one file system as across two.
VORN_PLAT_API bool FileMove(const char* from, const char* to);
VORN_PLAT_API bool FileDelete(const char* path);

// What FileReplace does with the file it replaces.
enum class FileBackup {
    None,
    IfPossible, // keeps it as path + ".bak" when it can; the file is replaced either way
    Required,   // keeps it as path + ".bak", or fails with kErrBackupFailed and changes nothing
};

// Replaces the file (a bare name lives in the Windows directory, which is made when missing)
// with text, under the lock that the profile writer takes for the file, so that it does not
// interleave with key writes of other programs. A ".bak" it keeps is the previous file, put in
// place in one step as well. A new file gets the mode 0666 less the umask, a replaced one keeps
// its mode. False with the last error set when the file could not be written.
VORN_PLAT_API bool FileReplace(const char* path, std::string_view text, FileBackup backup);

// Changes a file under its lock (see FileReplace): edit gets the file's text (empty, with
// exists false, when there is no file) and returns whether to write what it made of it; the
// file is then replaced in one step. Nothing is written when the file cannot be read. False
// with the last error when the file could not be read or written.
using FileEditor = std::function<bool(std::string& text, bool exists)>;
VORN_PLAT_API bool FileUpdate(const char* path, const FileEditor& edit);

// Opens a file that is written piece by piece and may be read while it grows (a log): a fresh
// empty file takes the name in one step at once, as FileReplace puts its file in place and with
// its refusals, and the descriptor returned writes it; the caller flushes it (fsync) and closes
// it. A device or a pipe standing at the name has no content to replace: it is opened for
// writing as it is, a pipe only while somebody reads it (the open never waits for a reader).
// -1 with the last error set when the file could not be made.
VORN_PLAT_API int FileOpenFresh(const char* path);

} // namespace vp
