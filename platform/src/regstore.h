// Inside the platform library: the registry's tree of keys and values, and its hive file text.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vp::detail {

struct RegValue {
    std::string name; // as first set
    std::uint32_t type = 0;
    std::string data; // raw bytes
};

struct RegKey {
    std::string name; // as created
    std::vector<RegValue> values; // in the order first set
    std::map<std::string, std::unique_ptr<RegKey>> subkeys; // by lower-case name

    RegKey* Child(std::string_view wanted) const;
    // The child, created with name's case when missing.
    RegKey* ChildOrNew(std::string_view wanted);
    RegValue* Value(std::string_view wanted);
    const RegValue* Value(std::string_view wanted) const;
};

// Splits a key path into names. False for a path the registry cannot hold: an empty name
// between two backslashes, a name over the limit, too many levels. Backslashes at either end
// are ignored.
bool SplitKeyPath(const char* path, std::vector<std::string_view>* names);

// The text of a hive file, and back. Parsing skips lines it cannot read, so a damaged or
// hand-edited file loses only those lines.
std::string FormatHive(const RegKey& root);
std::unique_ptr<RegKey> ParseHive(std::string_view text);

} // namespace vp::detail
