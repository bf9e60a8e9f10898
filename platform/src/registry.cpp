// The registry stand-in's calls, its cache and its hive files.
#include "vornplat/registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>

#include "filestamp.h"
#include "filewrite.h"
#include "regstore.h"
#include "vornplat/files.h"
#include "vornplat/handles.h"
#include "vornplat/text.h"

namespace vp {

namespace {

using detail::RegKey;
using detail::RegValue;

// Indexed by the numeric value of RegHive, so the order here decides which file a hive lives in.
constexpr const char* kHiveFiles[] = {"HKEY_CURRENT_USER.hive", "HKEY_LOCAL_MACHINE.hive"};
using detail::FileStamp;

// Owns the tree: a RegKey pointer from Load is good only while the cache mutex is held and the
// entry is neither reloaded nor erased.
struct CachedHive {
    FileStamp stamp;
    bool settled = false; // see detail::Settled
    std::unique_ptr<RegKey> root;
};

struct Cache {
    std::mutex mutex; // guards the hives and serialises this process's writers
    std::unordered_map<std::string, CachedHive> hives; // by file path
};

// Allocated once and not freed, so registry calls made from static destructors at exit still find
// a live cache.
Cache& TheCache() {
    static Cache* cache = new Cache;
    return *cache;
}

// Gives an empty path for a value outside the table, which Read and Modify report as
// kErrInvalidParameter. The unsigned cast lets one comparison catch negative values too.
std::string HivePath(RegHive hive) {
    auto index = static_cast<std::uint32_t>(hive);
    if (index >= std::size(kHiveFiles)) return {};
    return RegistryDir() + "/" + kHiveFiles[index];
}

// The tree of a hive file (cache mutex held); null when the file exists but cannot be read.
RegKey* Load(const std::string& path, bool useCache) {
    CachedHive& entry = TheCache().hives[path];
    struct stat st {};
    FileStamp stamp;
    if (::stat(path.c_str(), &st) == 0) stamp = FileStamp::Of(st);
    if (useCache && entry.root && entry.settled && entry.stamp == stamp)
        return entry.root.get();
    const long long readAtNs = detail::WallClockNs();
    // When the stamp says there is no file, text stays empty and ParseHive returns a bare root: a
    // missing hive reads as an empty one, not as an error.
    std::string text;
    if (stamp.exists) {
        // Only a regular file of bounded size is a hive: a pipe would hold every call of the
        // registry for ever, a link to an endless device would fill the memory.
        if (detail::ReadTextFile(path, &text, &st) != 0) {
            // Dropping the old tree keeps a later cached call from serving it, since Load reuses
            // an entry only when it has a root.
            entry.root.reset();
            return nullptr;
        }
        stamp = FileStamp::Of(st);
    }
    entry.stamp = stamp;
    entry.settled = detail::Settled(stamp, readAtNs);
    // Frees the previous tree of this file, and with it any pointer an earlier Load returned for
    // the path.
    entry.root = detail::ParseHive(text);
    return entry.root.get();
}

// Creates each level in turn, starting at 1 to skip a leading '/': "/a/b" tries "/a" at pos 2 and
// "/a/b" at pos 4. Levels that exist are left as they are.
bool MakeDirs(const std::string& dir) {
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes text to path in one step (see ReplaceFile); the new file's stamp. The hives hold
// the user's settings: they stay private whatever the umask.
bool WriteHive(const std::string& path, const std::string& text, FileStamp* stamp) {
    struct stat st {};
    detail::ReplaceOptions options;
    options.mode = 0600;
    options.written = &st;
    if (!detail::ReplaceFile(
            path, [&text](int fd) { return detail::WriteAll(fd, text.data(), text.size()); },
            options))
        return false;
    *stamp = FileStamp::Of(st);
    return true;
}

// Runs change on the hive's current tree and writes the result, all under this process's
// mutex and the hive's lock file. change returns 0 or an error, and leaves the tree as it
// was when it fails; it sets *changed when there is anything to write.
template <class Change> std::uint32_t Modify(RegHive hive, Change change) {
    std::string path = HivePath(hive);
    if (path.empty()) return kErrInvalidParameter;
    std::string dir = path.substr(0, path.rfind('/'));
    Cache& cache = TheCache();
    // Taken before the file lock and held until the result is written. Any other path that needs
    // both must take them in this order, or two threads could block each other.
    std::lock_guard lock(cache.mutex);
    if (!MakeDirs(dir)) return kErrRegIoFailed;
    detail::FileLock fileLock(path);
    if (!fileLock.Held())
        return fileLock.Error() == kErrRegAccessDenied ? kErrRegAccessDenied : kErrRegIoFailed;
    std::uint32_t result = kErrRegIoFailed;
    // Read afresh: another program may have written a moment ago.
    if (RegKey* root = Load(path, false)) {
        // Stays false when there is nothing to do, and then the file is not written: creating a
        // key that exists succeeds without touching the disk.
        bool changed = false;
        result = change(*root, &changed);
        if (result == kErrSuccess && changed) {
            FileStamp stamp;
            if (WriteHive(path, detail::FormatHive(*root), &stamp)) {
                // The cached tree already holds the change, but with settled false the next Read
                // parses the file again.
                CachedHive& written = cache.hives[path];
                written.stamp = stamp;
                written.settled = false; // its time is now: see detail::Settled
            } else {
                // A hive the user may not write is refused as such; nothing was changed.
                result = LastError() == kErrRegAccessDenied ? kErrRegAccessDenied
                                                             : kErrRegIoFailed;
                cache.hives.erase(path); // the tree holds what the file does not
            }
        }
    }
    return result;
}

// Runs look on the key of path (read-only), or reports why there is none.
template <class Look> std::uint32_t Read(RegHive hive, const char* path, Look look) {
    std::vector<std::string_view> names;
    std::string file = HivePath(hive);
    if (file.empty() || !detail::SplitKeyPath(path, &names)) return kErrInvalidParameter;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    const RegKey* key = Load(file, true);
    if (!key) return kErrRegIoFailed;
    // An empty path gives no names, so look then gets the hive's root.
    for (std::string_view name : names)
        if (!(key = key->Child(name))) return kErrNotFound;
    // look runs with the cache mutex held, so it must not call a registry function itself: the
    // mutex is not recursive.
    return look(*key);
}

// Creates nothing on the way; null at the first missing name. That is why values can be set only
// in keys that already exist.
RegKey* Walk(RegKey& root, const std::vector<std::string_view>& names) {
    RegKey* key = &root;
    for (std::string_view name : names)
        if (!(key = key->Child(name))) return nullptr;
    return key;
}

bool NameOk(const char* name) { return !name || std::strlen(name) <= kRegMaxValueName; }

// Null and "" both mean the key's default value, which is stored under an empty name.
const RegValue* FindValue(const RegKey& key, const char* name) {
    return key.Value(name ? name : "");
}

} // namespace

// A VORN_REGISTRY that is unset or empty falls back to the directory under ConfigDir(). Trailing
// slashes go because HivePath adds its own; a lone "/" is kept.
std::string RegistryDir() {
    const char* dir = std::getenv("VORN_REGISTRY");
    std::string out = dir && *dir ? std::string(dir) : ConfigDir() + "/registry";
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Read and Modify hold the same mutex for as long as they use a tree, so none is freed under them.
void RegFlushCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.hives.clear();
}

// Creates missing parents as well, in one write: for A\B\C with only A present, B and C are added.
// A child that exists keeps its spelling.
std::uint32_t RegCreateKey(RegHive hive, const char* path) {
    std::vector<std::string_view> names;
    if (!detail::SplitKeyPath(path, &names)) return kErrInvalidParameter;
    return Modify(hive, [&](RegKey& root, bool* changed) {
        RegKey* key = &root;
        for (std::string_view name : names) {
            if (RegKey* child = key->Child(name)) {
                key = child;
            } else {
                key = key->ChildOrNew(name);
                *changed = true;
            }
        }
        return kErrSuccess;
    });
}

// Hands out no handle: success only means that the key exists at this moment.
std::uint32_t RegOpenKey(RegHive hive, const char* path) {
    return Read(hive, path, [](const RegKey&) { return kErrSuccess; });
}

std::uint32_t RegDeleteKey(RegHive hive, const char* path, bool withSubkeys) {
    std::vector<std::string_view> names;
    if (!detail::SplitKeyPath(path, &names)) return kErrInvalidParameter;
    if (names.empty()) return kErrRegAccessDenied; // a hive's root stays
    // The view points into path, not into names, so it outlives the pop_back.
    std::string_view last = names.back();
    names.pop_back();
    return Modify(hive, [&](RegKey& root, bool* changed) {
        RegKey* parent = Walk(root, names);
        RegKey* key = parent ? parent->Child(last) : nullptr;
        if (!key) return kErrNotFound;
        // Checked before the erase, because Modify relies on a failed change leaving the tree as
        // it was.
        if (!key->subkeys.empty() && !withSubkeys) return kErrRegAccessDenied;
        // subkeys is keyed by lower-case name. The erase frees the key and all below it, so key
        // must not be used afterwards.
        parent->subkeys.erase(AsciiLowerCopy(last));
        *changed = true;
        return kErrSuccess;
    });
}

std::uint32_t RegSetValue(RegHive hive, const char* path, const char* name, std::uint32_t type,
                          const void* data, std::uint32_t size) {
    std::vector<std::string_view> names;
    if (!detail::SplitKeyPath(path, &names) || !NameOk(name) || size > kRegMaxData ||
        (size > 0 && !data))
        return kErrInvalidParameter;
    std::string bytes = size ? std::string(static_cast<const char*>(data), size) : std::string();
    std::string valueName = name ? name : "";
    return Modify(hive, [&](RegKey& root, bool* changed) {
        RegKey* key = Walk(root, names);
        if (!key) return kErrNotFound;
        RegValue* value = key->Value(valueName);
        // A new value takes the caller's spelling of the name; an existing one keeps its own and
        // only type and data are replaced.
        if (!value) {
            key->values.push_back(RegValue{valueName, type, {}});
            value = &key->values.back();
        }
        value->type = type;
        value->data = std::move(bytes);
        *changed = true;
        return kErrSuccess;
    });
}

// On entry *size is the room in data, on return the value's length. With data null the call just
// reports the length. An 8-byte value and *size 4 copy nothing, set *size to 8 and return
// kErrMoreData; type is filled in that case too.
std::uint32_t RegQueryValue(RegHive hive, const char* path, const char* name,
                            std::uint32_t* type, void* data, std::uint32_t* size) {
    if (!size || !NameOk(name)) return kErrInvalidParameter;
    return Read(hive, path, [&](const RegKey& key) {
        const RegValue* value = FindValue(key, name);
        if (!value) return kErrNotFound;
        auto needed = std::uint32_t(value->data.size());
        if (type) *type = value->type;
        if (data && *size < needed) {
            *size = needed;
            return kErrMoreData;
        }
        if (data && needed) std::memcpy(data, value->data.data(), needed);
        *size = needed;
        return kErrSuccess;
    });
}

std::uint32_t RegDeleteValue(RegHive hive, const char* path, const char* name) {
    std::vector<std::string_view> names;
    if (!detail::SplitKeyPath(path, &names) || !NameOk(name)) return kErrInvalidParameter;
    return Modify(hive, [&](RegKey& root, bool* changed) {
        RegKey* key = Walk(root, names);
        if (!key) return kErrNotFound;
        const RegValue* value = key->Value(name ? name : "");
        if (!value) return kErrNotFound;
        // value points into the vector, so its distance from data() is its position. The other
        // values keep their order.
        key->values.erase(key->values.begin() + (value - key->values.data()));
        *changed = true;
        return kErrSuccess;
    });
}

// Gives the names as first written, not the lower-case map keys. The list is cleared before the
// read, so it is empty after a failure.
std::uint32_t RegEnumSubkeys(RegHive hive, const char* path, std::vector<std::string>* names) {
    if (!names) return kErrInvalidParameter;
    names->clear();
    return Read(hive, path, [&](const RegKey& key) {
        for (const auto& [lower, child] : key.subkeys) names->push_back(child->name);
        return kErrSuccess;
    });
}

// Reports names, types and data lengths only, in the order the key stores them.
std::uint32_t RegEnumValues(RegHive hive, const char* path, std::vector<RegValueInfo>* values) {
    if (!values) return kErrInvalidParameter;
    values->clear();
    return Read(hive, path, [&](const RegKey& key) {
        for (const RegValue& v : key.values)
            values->push_back(RegValueInfo{v.name, v.type, std::uint32_t(v.data.size())});
        return kErrSuccess;
    });
}

std::uint32_t RegSetString(RegHive hive, const char* path, const char* name, const char* text) {
    if (!text) text = "";
    // The terminating NUL is stored as part of the data: "ab" takes 3 bytes and a null text 1. The
    // limit is checked before the cast to 32 bits could cut the length.
    std::size_t length = std::strlen(text) + 1;
    if (length > kRegMaxData) return kErrInvalidParameter;
    return RegSetValue(hive, path, name, kRegSz, text, std::uint32_t(length));
}

// Takes both string types and returns the text up to the first NUL, or all of it when there is
// none. *text is left alone on failure.
std::uint32_t RegGetString(RegHive hive, const char* path, const char* name, std::string* text) {
    if (!text || !NameOk(name)) return kErrInvalidParameter;
    return Read(hive, path, [&](const RegKey& key) {
        const RegValue* value = FindValue(key, name);
        if (!value) return kErrNotFound;
        if (value->type != kRegSz && value->type != kRegExpandSz) return kErrInvalidDatatype;
        *text = value->data.substr(0, value->data.find('\0'));
        return kErrSuccess;
    });
}

std::uint32_t RegSetDword(RegHive hive, const char* path, const char* name, std::uint32_t value) {
    return RegSetValue(hive, path, name, kRegDword, &value, 4);
}

std::uint32_t RegGetDword(RegHive hive, const char* path, const char* name,
                          std::uint32_t* out) {
    if (!out || !NameOk(name)) return kErrInvalidParameter;
    return Read(hive, path, [&](const RegKey& key) {
        const RegValue* value = FindValue(key, name);
        if (!value) return kErrNotFound;
        // RegSetValue does not tie a type to a size, so both are tested before four bytes are
        // copied.
        if (value->type != kRegDword || value->data.size() != 4) return kErrInvalidDatatype;
        std::memcpy(out, value->data.data(), 4);
        return kErrSuccess;
    });
}

// Accepts a value of any type, embedded NULs included; the outputs are changed only when the value
// is found.
std::uint32_t RegGetBytes(RegHive hive, const char* path, const char* name,
                          std::vector<std::uint8_t>* bytes, std::uint32_t* type) {
    if (!bytes || !NameOk(name)) return kErrInvalidParameter;
    return Read(hive, path, [&](const RegKey& key) {
        const RegValue* value = FindValue(key, name);
        if (!value) return kErrNotFound;
        bytes->assign(value->data.begin(), value->data.end());
        if (type) *type = value->type;
        return kErrSuccess;
    });
}

} // namespace vp
