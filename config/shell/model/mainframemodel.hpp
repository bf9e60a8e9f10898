// The open configuration as the main frame keeps it: the environment node, the boards, the
// registered kernel drivers, the logical devices and the flags that drive the save prompt.
// The windowed main frame derives from this class; everything here runs without windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardnode.hpp"
#include "driverreg.hpp"
#include "environmentnode.hpp"
#include "initsettingssource.hpp"
#include "logicaldeviceset.hpp"

namespace vcfg {

class CMainFrameModel : public CInitSettingsSource {
  public:
    CMainFrameModel() = default;
    // Removes the logical devices before the boards they point to.
    ~CMainFrameModel() override;
    CMainFrameModel(const CMainFrameModel&) = delete;
    CMainFrameModel& operator=(const CMainFrameModel&) = delete;

    // Reads the environment file at path into the (cleared) model: 1 when read to its end,
    // 0 when it does not exist.
    int LoadConfiguration(const std::string& path);
    // Deletes every board; returns 1.
    int FreeBoards();

    // The save prompt's test: anything changed since the last load or save.
    bool IsModified() const;
    // The save prompt: asks only when modified; Yes saves. False when the user cancelled,
    // or answered Yes and nothing was saved.
    bool SaveModified();

    // File New after its prompt: an empty, untitled configuration.
    void NewConfiguration();
    // File Open: the save prompt, the open chooser, the load. True when a file was loaded.
    bool OpenConfiguration();
    // Opening a named file (command line, recent files): false, with a message, when the
    // file cannot be opened.
    bool OpenDocument(const std::string& path);
    // A recent file by its index in the list: the save prompt, then OpenDocument; a file that
    // cannot be opened leaves the list.
    bool OpenRecentFile(int index);

    // Save: under m_strConfigPath, or Save As while untitled. True when saved.
    bool Save();
    // Save As: the save chooser, then the save under the chosen path.
    bool SaveAs();

    // Start-up: loads the first entry of the recent-file list; the message when it fails.
    bool LoadLastConfiguration();

    // Loads the logical devices of every board once; 1.
    int LoadAllDevices();
    // Drops every logical device and loads them all again from the board initialization file.
    void ReloadAllDevices();

    // The kernel-driver registration of a save.
    void UpdateDriverRegistry();
    void RegisterBoardDriver(const CBoardNode& board);
    void UnregisterBoardDriver(const std::string& driver);

    // The caption: the configuration's title, "Untitled" while there is none.
    std::string CaptionText() const;
    // Shows title as the caption of the program's window; the windowed frame has one.
    virtual void SetTitleText(const std::string& title) { (void)title; }

    // What the Initialization Settings dialog works on.
    const std::vector<std::unique_ptr<CBoardNode>>& InitSettingsBoards() const override {
        return m_boards;
    }
    CLogicalDeviceSet& InitSettingsDevices() override { return m_devices; }
    void MarkInitSettingsModified() override { m_bInitSettingsModified = 1; }

    std::string m_strConfigPath;
    std::string m_strConfigTitle;
    std::string m_strConfigFolder;
    int m_bConfigLoaded = 0;
    CEnvironmentNode m_environment;
    std::vector<std::unique_ptr<CBoardNode>> m_boards;
    std::vector<CStringPair> m_registeredDrivers;
    CLogicalDeviceSet m_devices;
    int m_nNextBoardSection = 0;
    int m_bBoardsModified = 0;
    int m_bInitSettingsModified = 0;
    int m_bDevicesLoaded = 0;
    // The BoardID texts under which the board initialization file still holds the devices of
    // boards that left the configuration (dropped at load, deleted by the Board Configurations
    // dialog) until the next save rewrites it; a board added under such a number must not
    // take them.
    std::vector<std::string> m_releasedIniBoardIDs;
    // True when the board initialization file's devices stored under id belong to a board
    // that left the configuration.
    bool IsReleasedIniBoardID(const std::string& id) const;

  private:
    // Reset of the environment, no devices, no boards, the three flags cleared.
    void ClearConfiguration();
    // Path, title and folder from a chosen path.
    void SetConfigPath(const std::string& path);
    // The save procedure under m_strConfigPath.
    bool SaveConfiguration(bool saveAs);
    bool WriteConfigurationFile(const std::string& path);
    bool DevicesFollowBoardNumbers() const;
};

} // namespace vcfg
