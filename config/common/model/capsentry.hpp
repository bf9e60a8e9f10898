// One value of a capabilities file as the configuration utility holds it: a plain value, or one
// element (label and code) of a selection list.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vcfg {

class CCapsEntry {
  public:
    enum Kind { kNotRead = -1, kListElement = 1, kPlainValue = 2 };
    static constexpr int kAbsent = -2;

    virtual ~CCapsEntry() = default;

    // Reads key of section from path as kind: 1 when the key has a non-empty value, kAbsent
    // otherwise (a list element then stays unchanged).
    int Read(const std::string& path, const std::string& section, const std::string& key,
             int kind);

    std::string m_section;
    std::string m_key;
    int m_kind = kNotRead;
    std::string m_label; // list elements: the text before the first comma, trimmed
    int m_code = -1;     // list elements: the number between the first and second comma
    std::string m_value; // plain values: the text as read
};

// A plain key: null when the key is absent and has no default.
using CCapsValue = std::unique_ptr<CCapsEntry>;
// A selection list <Key>0, <Key>1, ... up to the first absent or empty key.
using CCapsList = std::vector<std::unique_ptr<CCapsEntry>>;

// Reads a selection list of section into list (emptied first).
void ReadCapsList(CCapsList& list, const std::string& path, const std::string& section,
                  const std::string& key);
// Reads a plain key; when absent, def (if not null) becomes its value, else the entry is null.
void ReadCapsValue(CCapsValue& value, const std::string& path, const std::string& section,
                   const std::string& key, const char* def);

// The value of an entry, or "" for a null entry.
inline const std::string& ValueOf(const CCapsValue& v) {
    static const std::string empty;
    return v ? v->m_value : empty;
}

} // namespace vcfg
