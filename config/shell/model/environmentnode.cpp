/*
 * Keeps three settings as parallel arrays indexed by Key: the committed value, the edited value
 * and the tree text. Read fills them from a profile section or from defaults. SetEdited touches
 * only the edited side, which CommitEdits then takes over or RevertEdits throws away. Collect
 * hands out committed values alone, so pending edits are not part of a save. The changed flag
 * rises when a committed value really differs and falls on Read, Reset and a successful Write.
 */
#include "environmentnode.hpp"

#include "iniwriter.hpp"
#include "vorn/cfgtext.h"

namespace vcfg {

namespace {

// Indexed by CEnvironmentNode::Key, so the order must follow the enum.
constexpr const char* kKeyNames[] = {"EnvString", "BoardIniFile", "AutoLoad"};

// The defaults of the three keys in the three situations that give them.
struct Defaults {
    const char* envString;
    const char* boardIniFile;
    const char* autoLoad;
};
constexpr Defaults kMissingKey = {"User name for this environment.",
                                  "Unknown - TOLIX.ini or VORN-Kit.ini file path?", "NO"};
constexpr Defaults kMissingFile = {"User name for this environment.",
                                   "TOLIX.ini or VORN-Kit.ini file path?", "NO"};
constexpr Defaults kNewConfiguration = {"User name for this environment.",
                                        "UnKnown - TOLIX.ini or VORN-Kit.ini file path?", "NO"};

const char* DefaultOf(const Defaults& d, CEnvironmentNode::Key key) {
    switch (key) {
    case CEnvironmentNode::kEnvString:
        return d.envString;
    case CEnvironmentNode::kBoardIniFile:
        return d.boardIniFile;
    case CEnvironmentNode::kAutoLoad:
    case CEnvironmentNode::kKeyCount:
        break;
    }
    return d.autoLoad;
}

constexpr CEnvironmentNode::Key kKeys[] = {
    CEnvironmentNode::kEnvString, CEnvironmentNode::kBoardIniFile, CEnvironmentNode::kAutoLoad};

} // namespace

const char* CEnvironmentNode::KeyName(Key key) {
    return kKeyNames[key];
}

CEnvironmentNode::CEnvironmentNode() {
    Reset();
}

// Leaves the changed flag alone: Read clears it afterwards, SetCommitted sets it.
void CEnvironmentNode::SetAll(Key key, const std::string& text) {
    m_committed[key] = text;
    m_edited[key] = text;
    m_text[key] = KeyText(kKeyNames[key], text);
}

int CEnvironmentNode::Read(const std::string& file, const std::string& section) {
    m_fileName = file;
    m_sectionName = section;
    int result = 1;
    if (!vorn::FileExists(file.c_str())) {
        for (Key key : kKeys)
            SetAll(key, DefaultOf(kMissingFile, key));
        result = 0;
    } else {
        for (Key key : kKeys) {
            std::string value;
            // Decided key by key: a section that holds only AutoLoad keeps that value and gets
            // defaults for the other two.
            if (!ReadProfileKey(file, section, kKeyNames[key], &value))
                value = DefaultOf(kMissingKey, key);
            SetAll(key, value);
        }
    }
    m_bChanged = 0;
    return result;
}

int CEnvironmentNode::Collect(CIniSection* out) const {
    if (m_sectionName.empty() || m_fileName.empty()) return 0;
    out->name = m_sectionName;
    bool whole = true;
    // Add stands before the && so that it still runs for the later keys after one was refused.
    for (Key key : kKeys)
        whole = out->Add(kKeyNames[key], m_committed[key]) && whole;
    return whole ? 1 : 0;
}

int CEnvironmentNode::Write() {
    // After a failed write the changed flag stays as it was, so unsaved changes still count.
    if (!WriteCollectedSection(*this, m_fileName)) return 0;
    m_bChanged = 0;
    return 1;
}

int CEnvironmentNode::SetCommitted(Key key, const std::string& text) {
    if (text != m_committed[key]) {
        SetAll(key, text);
        m_bChanged = 1;
    }
    return 1;
}

std::string CEnvironmentNode::SetEdited(Key key, const std::string& text) {
    m_edited[key] = text;
    m_text[key] = KeyText(kKeyNames[key], text);
    return m_text[key];
}

// Edited values and tree texts are left empty here. RevertEdits has to run before CommitEdits on a
// reset node, or the empty edits would replace the defaults.
void CEnvironmentNode::Reset() {
    for (Key key : kKeys) {
        m_committed[key] = DefaultOf(kNewConfiguration, key);
        m_edited[key].clear();
        m_text[key].clear();
    }
    m_hEnvironmentItem = nullptr;
    m_hKeyItems.fill(nullptr);
    m_fileName.clear();
    m_sectionName = "Environment";
    m_bChanged = 0;
}

void CEnvironmentNode::RevertEdits() {
    for (Key key : kKeys)
        SetEdited(key, m_committed[key]);
}

void CEnvironmentNode::CommitEdits() {
    for (Key key : kKeys) {
        if (m_edited[key] != m_committed[key]) {
            m_committed[key] = m_edited[key];
            m_bChanged = 1;
        }
    }
}

} // namespace vcfg
