// The registry stand-in: typed values under keys, in the hives of the current user and of the
// machine.
//
// Each hive is one file in RegistryDir() ("HKEY_CURRENT_USER.hive", "HKEY_LOCAL_MACHINE.hive"),
// rewritten whole through a temporary file and a rename at every change, under a lock file so
// that programs running side by side do not lose each other's changes. Reads come from a cache
// that is read again when the file changes. Every call is thread-safe.
//
// Keys are paths of names joined by backslashes ("Software\\VORN\\Kurvo"); an empty or null
// path is the hive's root. Key and value names are matched without regard to ASCII case and
// keep the case they were created with; the empty (or null) value name is the key's default
// value. Calls return 0 or a system error number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vornplat/export.h"
#include "vornplat/handles.h"

namespace vp {

enum class RegHive : std::uint32_t { CurrentUser = 0, LocalMachine = 1 };

// Value types (the original platform's numbers); any other number is kept as given.
constexpr std::uint32_t kRegNone = 0;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;
constexpr std::uint32_t kRegQword = 11;

// Errors besides kErrNotFound (2, key or value missing) and kErrInvalidParameter (87, a bad
// path, name or size):
constexpr std::uint32_t kErrRegAccessDenied = 5; // deleting the root, or a key with subkeys
constexpr std::uint32_t kErrMoreData = 234;      // the caller's buffer is too small
constexpr std::uint32_t kErrRegIoFailed = 1016;  // the hive file could not be written
constexpr std::uint32_t kErrInvalidDatatype = 1804; // a typed read of a value of another type

// Limits: a key name 255 characters, a value name 16383, data 1 MiB, 512 levels of keys.
constexpr std::size_t kRegMaxKeyName = 255;
constexpr std::size_t kRegMaxValueName = 16383;
constexpr std::uint32_t kRegMaxData = 1u << 20;
constexpr std::size_t kRegMaxDepth = 512;

// Creates the key and every missing key above it; 0 also when it exists.
VORN_PLAT_API std::uint32_t RegCreateKey(RegHive hive, const char* path);
// 0 when the key exists, kErrNotFound otherwise.
VORN_PLAT_API std::uint32_t RegOpenKey(RegHive hive, const char* path);
// Deletes the key with its values; a key with subkeys only withSubkeys (then the whole tree).
VORN_PLAT_API std::uint32_t RegDeleteKey(RegHive hive, const char* path, bool withSubkeys);

// Sets a value of an existing key (kErrNotFound when the key is missing).
VORN_PLAT_API std::uint32_t RegSetValue(RegHive hive, const char* path, const char* name,
                                        std::uint32_t type, const void* data, std::uint32_t size);
// Reads a value: *type (optional) and, with data, up to *size bytes. *size (required) becomes
// the value's size; a buffer too small gives kErrMoreData and nothing copied; null data only
// asks for the size and type.
VORN_PLAT_API std::uint32_t RegQueryValue(RegHive hive, const char* path, const char* name,
                                          std::uint32_t* type, void* data, std::uint32_t* size);
VORN_PLAT_API std::uint32_t RegDeleteValue(RegHive hive, const char* path, const char* name);

// The subkeys of a key, in ASCII-case-insensitive name order.
VORN_PLAT_API std::uint32_t RegEnumSubkeys(RegHive hive, const char* path,
                                           std::vector<std::string>* names);
struct RegValueInfo {
    std::string name;
    std::uint32_t type = kRegNone;
    std::uint32_t size = 0;
};
// The values of a key, in the order they were first set.
VORN_PLAT_API std::uint32_t RegEnumValues(RegHive hive, const char* path,
                                          std::vector<RegValueInfo>* values);

// A text as kRegSz, its terminating zero counted.
VORN_PLAT_API std::uint32_t RegSetString(RegHive hive, const char* path, const char* name,
                                         const char* text);
// A kRegSz or kRegExpandSz value up to its first zero; kErrInvalidDatatype for other types.
VORN_PLAT_API std::uint32_t RegGetString(RegHive hive, const char* path, const char* name,
                                         std::string* text);
VORN_PLAT_API std::uint32_t RegSetDword(RegHive hive, const char* path, const char* name,
                                        std::uint32_t value);
// A kRegDword value of 4 bytes; kErrInvalidDatatype for anything else.
VORN_PLAT_API std::uint32_t RegGetDword(RegHive hive, const char* path, const char* name,
                                        std::uint32_t* value);
// Any value's bytes, whatever its type (*type optional).
VORN_PLAT_API std::uint32_t RegGetBytes(RegHive hive, const char* path, const char* name,
                                        std::vector<std::uint8_t>* bytes,
                                        std::uint32_t* type = nullptr);

// The folder of the hive files: $VORN_REGISTRY, else ConfigDir() + "/registry".
VORN_PLAT_API std::string RegistryDir();
// Forgets every hive read so far; the next call reads the files again.
VORN_PLAT_API void RegFlushCache();

} // namespace vp
