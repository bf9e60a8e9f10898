/*
 * Keeps integers and strings in the current user's registry, one key per section below kRootKey.
 * Reads give the caller's default when the section name is refused or the registry call fails, so
 * a missing value is no error; writes report failure as false.
 */
#include "profile.hpp"

#include <cstdint>

#include "vornplat/registry.h"

namespace kurvo {

namespace {

constexpr vp::RegHive kHive = vp::RegHive::CurrentUser;

// A section name comes from the program's own formats, but a backslash would open a deeper
// key; such a name is refused.
bool UsableSection(const std::string& section) {
    // An empty name would end the path right after the root key's backslash.
    return !section.empty() && section.find('\\') == std::string::npos;
}

} // namespace

std::string KurvoProfile::SectionKey(const std::string& section) {
    return std::string(kRootKey) + "\\" + section;
}

int KurvoProfile::GetInt(const std::string& section, const std::string& key, int def) {
    if (!UsableSection(section)) return def;
    std::uint32_t value = 0;
    if (vp::RegGetDword(kHive, SectionKey(section).c_str(), key.c_str(), &value) != 0) return def;
    // Undoes the cast in WriteInt: -1 is stored as 0xFFFFFFFF and comes back as -1.
    return static_cast<int>(value);
}

bool KurvoProfile::WriteInt(const std::string& section, const std::string& key, int value) {
    if (!UsableSection(section)) return false;
    const std::string path = SectionKey(section);
    // Done on each write, since the section's key may not exist yet.
    if (vp::RegCreateKey(kHive, path.c_str()) != 0) return false;
    return vp::RegSetDword(kHive, path.c_str(), key.c_str(), static_cast<std::uint32_t>(value)) ==
           0;
}

std::string KurvoProfile::GetString(const std::string& section, const std::string& key,
                                    const std::string& def) {
    if (!UsableSection(section)) return def;
    std::string text;
    // The default covers failed reads only; a stored empty text comes back empty.
    if (vp::RegGetString(kHive, SectionKey(section).c_str(), key.c_str(), &text) != 0) return def;
    return text;
}

bool KurvoProfile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value) {
    if (!UsableSection(section)) return false;
    const std::string path = SectionKey(section);
    if (vp::RegCreateKey(kHive, path.c_str()) != 0) return false;
    // Passed as a C string, so the text ends at its first null character.
    return vp::RegSetString(kHive, path.c_str(), key.c_str(), value.c_str()) == 0;
}

} // namespace kurvo
