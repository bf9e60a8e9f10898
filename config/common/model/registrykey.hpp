// Registry keys and string values over the platform's registry stand-in.
#pragma once

#include <cstdint>
#include <string>

#include "vornplat/registry.h"

namespace vcfg {

using RegRoot = vp::RegHive;
inline constexpr RegRoot HKEY_CURRENT_USER = vp::RegHive::CurrentUser;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = vp::RegHive::LocalMachine;

// An open registry key. Every operation records the registry's result code as the last error
// and returns true when it is 0.
class CRegistryKey {
  public:
    static constexpr std::uint32_t kErrWrongType = 1804;

    CRegistryKey() = default;
    virtual ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Opens an existing key.
    bool Open(RegRoot root, const std::string& subkey);
    // Opens the key, creating it (and any missing key above it) when needed.
    bool Create(RegRoot root, const std::string& subkey);
    // True also when nothing was open.
    bool Close();
    bool IsOpen() const { return m_bOpen; }

    // A REG_SZ value; any other type fails with kErrWrongType.
    bool QueryString(const std::string& name, std::string* text);
    // A REG_SZ value, its terminating zero counted.
    bool SetString(const std::string& name, const std::string& text);
    // A 4-byte REG_DWORD value.
    bool SetDword(const std::string& name, std::uint32_t value);

    std::uint32_t GetLastError() const { return m_lastError; }
    const std::string& GetPath() const { return m_path; }

  private:
    bool Record(std::uint32_t result) {
        m_lastError = result;
        return result == 0;
    }

    bool m_bOpen = false;
    RegRoot m_root = HKEY_CURRENT_USER;
    std::string m_path;
    std::uint32_t m_lastError = 0;
};

// One REG_SZ value of a key.
class CRegistryString : public CRegistryKey {
  public:
    // With load set, the value is read at once (default when it cannot be read). With
    // autoSave set, a changed value is saved by the destructor.
    CRegistryString(RegRoot root, std::string subkey, std::string name, const std::string& def,
                    bool load, bool autoSave);
    ~CRegistryString() override;

    // The value becomes def, then the stored value is read over it; true when read.
    bool Load(const std::string& def);
    // Creates the key when none is open, writes the value and clears the changed flag.
    bool Save();
    const std::string& GetValue() const { return m_value; }
    void SetValue(const std::string& value) {
        m_value = value;
        m_bChanged = true;
    }

  private:
    RegRoot m_root;
    std::string m_subkey;
    std::string m_name;
    std::string m_value;
    bool m_bChanged = false;
    bool m_bAutoSave = false;
};

} // namespace vcfg
