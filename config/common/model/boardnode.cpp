/*
 * Holds one board section in memory, from reading it out of the environment file to writing it
 * back. Read takes some values from the file and others from the board's capabilities, asking the
 * user when the capabilities file cannot be loaded. Changes go through SetValue, which keeps
 * value, tree text and changed flag in step. Collect turns the values into a section in
 * kSectionOrder, and the changed flag is cleared after a successful Write. The kernel driver name
 * is special: its written form depends on the BoardID as well.
 */
#include "boardnode.hpp"

#include "choosers.hpp"
#include "configprompts.hpp"
#include "iniwriter.hpp"
#include "resources.hpp"
#include "vorn/cfgtext.h"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Indexed by Key, so the entries must stand in the order of that enum, which differs from the
// written order in kSectionOrder.
constexpr const char* kKeyNames[] = {"BoardString",   "BoardID",       "BoardName",
                                     "BoardCapsFile", "DeviceDrvPath", "DeviceSystemDrv",
                                     "IoBaseAddr"};

constexpr const char* kDefaultBoardString = "User defined name for this board";
constexpr const char* kMissingCapsFile = "UnKnown.cap";
constexpr const char* kMissingDrvPath = "UnKnown.dll";
constexpr const char* kPlugAndPlay = "Plug&Play";
constexpr const char* kMissingIoBaseAddr = "UnKnown - Select an Address";

} // namespace

const char* CBoardNode::KeyName(Key key) {
    return kKeyNames[key];
}

// The copy constructor relies on this too, so a new member must be added here or copies will lack
// it. The device-set pointer is copied as it is: both nodes then refer to the same set.
CBoardNode& CBoardNode::operator=(const CBoardNode& other) {
    if (this == &other) return *this;
    m_value = other.m_value;
    m_text = other.m_text;
    m_pDevices = other.m_pDevices;
    m_bChanged = other.m_bChanged;
    m_fileName = other.m_fileName;
    m_sectionName = other.m_sectionName;
    m_strIniBoardID = other.m_strIniBoardID;
    // The capabilities are never changed once read, so the copy may share them; it then
    // keeps them even when the file has gone since.
    m_pCaps = other.m_pCaps;
    return *this;
}

std::string CBoardNode::WrittenDeviceSystemDrv() const {
    const std::string& name = m_value[kDeviceSystemDrv];
    if (!EndsWithNoCase(name, ".sys")) return name;
    // "abc.sys" on board 2 becomes "abcDevice2". The stored value keeps its ".sys", so the name
    // can be formed afresh when the BoardID changes.
    return name.substr(0, name.size() - 4) + "Device" + m_value[kBoardID];
}

std::string CBoardNode::BranchText() const {
    return "Board" + m_value[kBoardID] + " = " + m_value[kBoardName];
}

void CBoardNode::RebuildText(Key key) {
    m_text[key] =
        KeyText(kKeyNames[key], key == kDeviceSystemDrv ? WrittenDeviceSystemDrv() : m_value[key]);
}

std::string CBoardNode::SetValue(Key key, const std::string& text) {
    bool differs = text != m_value[key];
    if (differs) m_bChanged = 1;
    // The driver name is rebuilt even when it is unchanged, so its tree text exists after the
    // first call whatever the name.
    if (differs || key == kDeviceSystemDrv) {
        m_value[key] = text;
        RebuildText(key);
        // The written kernel driver name carries the BoardID.
        if (key == kBoardID && !m_text[kDeviceSystemDrv].empty()) RebuildText(kDeviceSystemDrv);
    }
    return m_text[key];
}

int CBoardNode::LoadCaps(const std::string& path) {
    // Read into a new object, never into the current one, which copies of this node may share.
    auto caps = std::make_shared<CBoardCaps>();
    if (caps->Read(path) != 1) {
        m_pCaps.reset();
        return 0;
    }
    m_pCaps = std::move(caps);
    return 1;
}

int CBoardNode::ReplaceCaps(const std::string& path) {
    auto caps = std::make_shared<CBoardCaps>();
    if (caps->Read(path) != 1) return 0;
    // Reached only after a successful read, so a failed one leaves the old capabilities in place,
    // unlike LoadCaps.
    m_pCaps = std::move(caps);
    return 1;
}

std::string CBoardNode::CapsSystemDriver() const {
    return m_pCaps ? ValueOf(m_pCaps->DeviceSystemDrv) : std::string();
}

bool CBoardNode::IsPlugAndPlay() const {
    return m_pCaps && vp::AsciiIEquals(ValueOf(m_pCaps->BaseAddressSelectMethod), kPlugAndPlay);
}

int CBoardNode::IsQbx72Board() const {
    if (!m_pCaps) return 0;
    unsigned long id = ParseUnsignedAuto(ValueOf(m_pCaps->MfgProductId));
    return id >= 7200 && id <= 7204 ? 1 : 0;
}

int CBoardNode::Read(const std::string& file, const std::string& section) {
    if (!vorn::FileExists(file.c_str())) return 0;
    m_sectionName = section;
    std::string text;
    if (!ReadProfileKey(file, section, "BoardID", &text)) return -1;
    // Set before the driver name, whose tree text is built further down with this BoardID.
    SetBoardID(text);
    m_strIniBoardID = text;

    std::string path;
    if (!ReadProfileKey(file, section, "BoardCapsFile", &path)) {
        Message(kMsgNoBoardCapsFile, Buttons::Ok, Icon::Warning);
        SetBoardCapsFile(kMissingCapsFile);
    }
    bool located = false;
    // Repeats until the capabilities load or the user answers anything but Yes. Choosing no file
    // keeps the old path, and the question comes again.
    while (!LoadCaps(path)) {
        if (Message(FormatMessage(kMsgLocateCapsFile, {path, section}), Buttons::YesNo,
                    Icon::Question) != Answer::Yes)
            break;
        std::string chosen = ChooseCapsFile(path);
        if (!chosen.empty()) path = chosen;
        located = true;
    }

    // Without capabilities the remaining keys are not read and keep the values they had.
    if (m_pCaps) {
        SetBoardCapsFile(path);
        SetBoardString(ReadProfileKey(file, section, "BoardString", &text) ? text
                                                                           : kDefaultBoardString);
        // The name comes from the capabilities, as does the kernel driver name below; a BoardName
        // in the file is not consulted.
        SetBoardName(ValueOf(m_pCaps->ModelString));
        if (!ReadProfileKey(file, section, "DeviceDrvPath", &text)) {
            text = kMissingDrvPath;
            Message(kMsgNoDeviceDrvPath, Buttons::Ok, Icon::Warning);
        }
        SetDeviceDrvPath(text);
        SetDeviceSystemDrv(CapsSystemDriver());
        if (!ReadProfileKey(file, section, "IoBaseAddr", &text)) {
            // A Plug&Play board needs no address in the file, so its absence is filled in without
            // a warning.
            if (IsPlugAndPlay()) {
                text = kPlugAndPlay;
            } else {
                text = kMissingIoBaseAddr;
                Message(kMsgNoIoBaseAddr, Buttons::Ok, Icon::Warning);
            }
        }
        SetIoBaseAddr(text);
    }
    m_fileName = file;
    // Overrides the flag the setters above raised: a board just read counts as unchanged, even
    // with defaults filled in. It counts as changed once the user agreed to locate the
    // capabilities file.
    m_bChanged = located ? 1 : 0;
    return 1;
}

int CBoardNode::Collect(CIniSection* out) const {
    if (m_sectionName.empty() || m_fileName.empty()) return 0;
    out->name = m_sectionName;
    // A Plug&Play board has no address of its own to write.
    bool skipAddress = m_pCaps ? IsPlugAndPlay() : m_value[kIoBaseAddr] == kPlugAndPlay;
    bool whole = true;
    for (Key key : kSectionOrder) {
        if (key == kIoBaseAddr && skipAddress) continue;
        const std::string value = key == kDeviceSystemDrv ? WrittenDeviceSystemDrv() : m_value[key];
        // Add stands on the left of && so that it runs for every key, even after an earlier one
        // has failed.
        whole = out->Add(kKeyNames[key], value) && whole;
    }
    return whole ? 1 : 0;
}

int CBoardNode::Write() {
    // A failed write returns before the flag is cleared, so the board still counts as changed.
    if (!WriteCollectedSection(*this, m_fileName)) return 0;
    m_bChanged = 0;
    return 1;
}

} // namespace vcfg
