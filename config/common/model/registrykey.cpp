/*
 * Holds no system handle: an open key is a flag with a root and a path, which each read or write
 * hands to the registry functions again. CRegistryString builds on this, opening its key in Load
 * or creating it in Save, and the key then stays open for later calls.
 */
#include "registrykey.hpp"

namespace vcfg {

bool CRegistryKey::Open(RegRoot root, const std::string& subkey) {
    Close();
    // The former key is closed already, so a failed open leaves no key open.
    if (!Record(vp::RegOpenKey(root, subkey.c_str()))) return false;
    m_bOpen = true;
    m_root = root;
    m_path = subkey;
    return true;
}

bool CRegistryKey::Create(RegRoot root, const std::string& subkey) {
    Close();
    if (!Record(vp::RegCreateKey(root, subkey.c_str()))) return false;
    m_bOpen = true;
    m_root = root;
    m_path = subkey;
    return true;
}

bool CRegistryKey::Close() {
    m_bOpen = false;
    m_path.clear();
    return true;
}

bool CRegistryKey::QueryString(const std::string& name, std::string* text) {
    if (!m_bOpen) return Record(vp::kErrInvalidParameter);
    std::uint32_t type = vp::kRegNone, size = 0;
    // The null buffer asks for type and size only, so a value of another type is refused before
    // its text is read.
    if (!Record(vp::RegQueryValue(m_root, m_path.c_str(), name.c_str(), &type, nullptr, &size)))
        return false;
    if (type != vp::kRegSz) return Record(kErrWrongType);
    return Record(vp::RegGetString(m_root, m_path.c_str(), name.c_str(), text));
}

bool CRegistryKey::SetString(const std::string& name, const std::string& text) {
    if (!m_bOpen) return Record(vp::kErrInvalidParameter);
    return Record(vp::RegSetString(m_root, m_path.c_str(), name.c_str(), text.c_str()));
}

bool CRegistryKey::SetDword(const std::string& name, std::uint32_t value) {
    if (!m_bOpen) return Record(vp::kErrInvalidParameter);
    return Record(vp::RegSetDword(m_root, m_path.c_str(), name.c_str(), value));
}

CRegistryString::CRegistryString(RegRoot root, std::string subkey, std::string name,
                                 const std::string& def, bool load, bool autoSave)
    : m_root(root), m_subkey(std::move(subkey)), m_name(std::move(name)), m_value(def),
      m_bAutoSave(autoSave) {
    if (load) Load(def);
}

CRegistryString::~CRegistryString() {
    // Runs before the base destructor closes the key, so Save can still use an open one.
    if (m_bChanged && m_bAutoSave) Save();
}

bool CRegistryString::Load(const std::string& def) {
    // Set first, so both early returns below leave the default in place.
    m_value = def;
    if (!Open(m_root, m_subkey)) return false;
    std::string text;
    if (!QueryString(m_name, &text)) return false;
    m_value = text;
    return true;
}

bool CRegistryString::Save() {
    if (!IsOpen() && !Create(m_root, m_subkey)) return false;
    if (!SetString(m_name, m_value)) return false;
    // Cleared only after a successful write; after a failed one the destructor tries again when
    // autoSave is set.
    m_bChanged = false;
    return true;
}

} // namespace vcfg
