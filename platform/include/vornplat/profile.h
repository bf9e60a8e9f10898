// Private-profile (INI) files.
//
// Section and key names match without regard to ASCII case; the first matching section and,
// within it, the first matching key win. Keys and values lose leading and trailing blanks and
// tabs, and one pair of matching enclosing quotes (" or ') is removed from a value. A line whose
// first non-blank character is ';' is a comment. LF and CRLF line ends both read. An empty
// value reads as absent. A bare file name is looked up in the Windows directory.
//
// Reads are served from a per-process parse cache; a file is parsed again when its inode,
// size or modification time changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vornplat/export.h"

namespace vp {

// Copies the value of key in section into buf (at most size - 1 characters, terminated) and
// returns the number of characters copied. When the file, section or key is missing, the
// value is empty, or a name is null or empty, def (null reads as "") is copied instead.
VORN_PLAT_API int ProfileGetString(const char* section, const char* key, const char* def,
                                   char* buf, int size, const char* file);

// The value as a std::string; def when absent (see ProfileGetString).
VORN_PLAT_API std::string ProfileGet(const char* section, const char* key, const char* def,
                                     const char* file);

// True when the section exists in the file (even without keys).
VORN_PLAT_API bool ProfileHasSection(const char* section, const char* file);

// Names of the sections in file order, and the key/value pairs of one section in file order
// (keys as written, first occurrence of each key only).
VORN_PLAT_API std::vector<std::string> ProfileSectionNames(const char* file);
VORN_PLAT_API std::vector<std::pair<std::string, std::string>> ProfileSectionValues(
    const char* section, const char* file);

// Writes key = value into section, creating the file and the section (at the end) when
// needed; an existing key is replaced in place, a new one is appended at the end of its
// section. A null value deletes the key; a null key deletes the whole section. Names or
// values holding CR or LF, a key holding '=' or starting with '[' or ';', and a section name
// holding ']' are refused (false) and nothing is written. The file is replaced atomically.
VORN_PLAT_API bool ProfileWriteString(const char* section, const char* key, const char* value,
                                      const char* file);

// Drops every cached parse (tests use it; writes through ProfileWriteString keep the cache
// consistent on their own).
VORN_PLAT_API void ProfileFlushCache();

} // namespace vp
