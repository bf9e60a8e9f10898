// The program's settings in the registry: the current user's key Software\VORN\Kurvo, one
// subkey per section, integers as DWORD values and texts as string values.
#pragma once

#include <string>

namespace kurvo {

class KurvoProfile {
  public:
    // The key under the current user's hive that holds every section.
    static constexpr const char* kRootKey = "Software\\VORN\\Kurvo";

    // An integer value; def when the value is missing or not a DWORD.
    static int GetInt(const std::string& section, const std::string& key, int def);
    static bool WriteInt(const std::string& section, const std::string& key, int value);
    // A text value; def when the value is missing or not a text.
    static std::string GetString(const std::string& section, const std::string& key,
                                 const std::string& def);
    static bool WriteString(const std::string& section, const std::string& key,
                            const std::string& value);

    // The full key path of a section.
    static std::string SectionKey(const std::string& section);
};

} // namespace kurvo
