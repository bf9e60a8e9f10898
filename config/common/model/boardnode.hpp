// One [Board<n>] section of an environment file in memory: seven keys, each with its value
// and its tree text, the board's capabilities and the Board Configurations dialog's items.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "caps.hpp"
#include "configtext.hpp"

namespace vcfg {

class CLogicalDeviceSet;
struct CIniSection;

class CBoardNode {
  public:
    enum Key {
        kBoardString,
        kBoardID,
        kBoardName,
        kBoardCapsFile,
        kDeviceDrvPath,
        kDeviceSystemDrv,
        kIoBaseAddr,
        kKeyCount
    };
    static const char* KeyName(Key key);
    // The order of the keys in a written section and under a board's tree branch.
    static constexpr Key kSectionOrder[] = {kBoardID,       kBoardString,   kBoardName,
                                            kBoardCapsFile, kDeviceDrvPath, kDeviceSystemDrv,
                                            kIoBaseAddr};

    CBoardNode() = default;
    virtual ~CBoardNode() = default;
    // Copies every value, text, the changed flag, file and section names and the device-set
    // pointer; the read-only capabilities are shared. Tree items are not copied.
    CBoardNode(const CBoardNode& other) { *this = other; }
    CBoardNode& operator=(const CBoardNode& other);

    // 1 when the section was read (the board may be left without capabilities when the user
    // declined to locate them), 0 when file does not exist, -1 when the section has no
    // BoardID.
    int Read(const std::string& file, const std::string& section);
    // 0 without writing when the section or file name is empty, or when a write failed;
    // else 1 (the changed flag is cleared).
    int Write();
    // The section as Write writes it, added to out: 0 when the section or the file name is
    // empty (nothing added) or a value cannot stand in the file (it holds a line break; the
    // other keys are added), else 1.
    int Collect(CIniSection* out) const;

    // A different text (exact comparison) replaces the value, rebuilds its tree text and sets
    // the changed flag. Each returns the tree text.
    std::string SetBoardString(const std::string& t) { return SetValue(kBoardString, t); }
    std::string SetBoardID(const std::string& t) { return SetValue(kBoardID, t); }
    std::string SetBoardName(const std::string& t) { return SetValue(kBoardName, t); }
    std::string SetBoardCapsFile(const std::string& t) { return SetValue(kBoardCapsFile, t); }
    std::string SetDeviceDrvPath(const std::string& t) { return SetValue(kDeviceDrvPath, t); }
    std::string SetIoBaseAddr(const std::string& t) { return SetValue(kIoBaseAddr, t); }
    // Always stores the name and rebuilds its tree text; the changed flag only on a change.
    std::string SetDeviceSystemDrv(const std::string& t) { return SetValue(kDeviceSystemDrv, t); }
    std::string SetValue(Key key, const std::string& text);

    const std::string& GetBoardString() const { return m_value[kBoardString]; }
    const std::string& GetBoardID() const { return m_value[kBoardID]; }
    const std::string& GetBoardName() const { return m_value[kBoardName]; }
    const std::string& GetBoardCapsFile() const { return m_value[kBoardCapsFile]; }
    const std::string& GetDeviceDrvPath() const { return m_value[kDeviceDrvPath]; }
    const std::string& GetDeviceSystemDrv() const { return m_value[kDeviceSystemDrv]; }
    const std::string& GetIoBaseAddr() const { return m_value[kIoBaseAddr]; }
    const std::string& Value(Key key) const { return m_value[key]; }
    const std::string& Text(Key key) const { return m_text[key]; }
    const std::string& GetBoardStringText() const { return m_text[kBoardString]; }
    const std::string& GetBoardIDText() const { return m_text[kBoardID]; }
    const std::string& GetBoardNameText() const { return m_text[kBoardName]; }
    const std::string& GetBoardCapsFileText() const { return m_text[kBoardCapsFile]; }
    const std::string& GetDeviceDrvPathText() const { return m_text[kDeviceDrvPath]; }
    const std::string& GetDeviceSystemDrvText() const { return m_text[kDeviceSystemDrv]; }
    const std::string& GetIoBaseAddrText() const { return m_text[kIoBaseAddr]; }

    // The kernel driver name as written: a name ending in ".sys" (any case) loses it and
    // gains "Device" and the BoardID; any other name is kept.
    std::string WrittenDeviceSystemDrv() const;
    // "Board", the BoardID, " = " and the BoardName: the text of the board's tree branch.
    std::string BranchText() const;

    int SetFileName(const std::string& path) {
        m_fileName = path;
        return 1;
    }
    const std::string& GetFileName() const { return m_fileName; }
    void SetSectionName(const std::string& name) { m_sectionName = name; }
    const std::string& GetSectionName() const { return m_sectionName; }
    int IsChanged() const { return m_bChanged; }
    void SetChanged(int changed) { m_bChanged = changed; }

    // 1 for a board of the 7200 series (MfgProductId 7200 to 7204), which gets no service keys.
    int IsQbx72Board() const;

    // The capabilities (null when none could be loaded).
    CBoardCaps* GetCaps() const { return m_pCaps.get(); }
    // Reads new capabilities from path; on failure the board is left without any. 1 on success.
    int LoadCaps(const std::string& path);
    // Reads new capabilities from path and takes them only when they load; 1 on success,
    // 0 with the board's capabilities unchanged.
    int ReplaceCaps(const std::string& path);
    // The kernel driver name of the capabilities for the running system ("" without one).
    std::string CapsSystemDriver() const;
    // True when the capabilities choose the base address by Plug&Play.
    bool IsPlugAndPlay() const;

    // The BoardID under which this board's logical devices stand in the board initialization
    // file: the BoardID read from the environment file, "" for a board added since, the
    // current BoardID once the devices were saved. Boards are renumbered on load and on
    // deletion; this keeps their devices with them.
    const std::string& GetIniBoardID() const { return m_strIniBoardID; }
    void SetIniBoardID(const std::string& id) { m_strIniBoardID = id; }

    CLogicalDeviceSet* GetDeviceSet() const { return m_pDevices; }
    void SetDeviceSet(CLogicalDeviceSet* devices) { m_pDevices = devices; }

    // The Board Configurations dialog's items: the branch and one per key.
    TreeItemHandle m_hBoardItem = nullptr;
    std::array<TreeItemHandle, kKeyCount> m_hKeyItems{};

  private:
    void RebuildText(Key key);

    std::shared_ptr<CBoardCaps> m_pCaps;
    CLogicalDeviceSet* m_pDevices = nullptr;
    std::string m_fileName;
    std::string m_sectionName;
    int m_bChanged = 0;
    std::array<std::string, kKeyCount> m_value, m_text;
    std::string m_strIniBoardID;
};

} // namespace vcfg
