// Saving the configuration: the save prompt, Save, Save As and the save procedure that
// rewrites the environment file, registers the kernel drivers and writes the board
// initialization file.
#include <filesystem>

#include "configprompts.hpp"
#include "iniwriter.hpp"
#include "mainframemodel.hpp"
#include "recentfiles.hpp"
#include "resources.hpp"
#include "vorn/cfgtext.h"
#include "vornplat/files.h"
#include "vornplat/handles.h"

namespace vcfg {

namespace {

// True when both names lead to one file: the same path by any spelling (relative names as the
// profile functions resolve them, "." and "..", symbolic links).
bool IsSameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ea, eb, e;
    const fs::path pa = fs::weakly_canonical(vp::ResolvePath(a.c_str()), ea);
    const fs::path pb = fs::weakly_canonical(vp::ResolvePath(b.c_str()), eb);
    if (ea || eb) return false;
    return pa == pb || (fs::equivalent(pa, pb, e) && !e);
}

} // namespace

bool CMainFrameModel::SaveModified() {
    if (!IsModified()) return true;
    switch (Message(LoadString(kIdsSaveModified), Buttons::YesNoCancel, Icon::Question)) {
    case Answer::Yes:
        // A save that did not happen (Save As cancelled, or failed) must not let the changes
        // be thrown away.
        return Save();
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool CMainFrameModel::Save() {
    if (m_strConfigPath.empty()) return SaveAs();
    return SaveConfiguration(false);
}

bool CMainFrameModel::SaveAs() {
    CFileChooser chooser;
    chooser.save = true;
    chooser.title = "Save VORN Board Configuration As...";
    chooser.filters = {{"VornCon File (*con)", "*con"}, {"All Files (*.*)", "*.*"}};
    chooser.initialFolder = m_strConfigFolder;
    chooser.fileName = m_strConfigPath;
    chooser.overwritePrompt = true;
    chooser.pathMustExist = true;
    std::string path = Prompts().ChooseFile(chooser);
    if (path.empty()) return false;
    SetConfigPath(path);
    if (!EndsWithNoCase(m_strConfigPath, ".con")) {
        m_strConfigPath += ".con";
        m_strConfigTitle += ".con";
    }
    // The questions of the save already stand under the new name.
    SetTitleText(m_strConfigTitle);
    return SaveConfiguration(true);
}

// True when the logical devices in the board initialization file stand under the numbers
// the boards carry now, so that the file may stay as it is.
bool CMainFrameModel::DevicesFollowBoardNumbers() const {
    for (const auto& board : m_boards)
        if (board->GetIniBoardID() != board->GetBoardID()) return false;
    return true;
}

// The environment file is built whole and replaces the previous one in one step, which
// becomes the backup, also in one step: a reader, a full disk or a killed save finds the old
// file or the new one, and the backup is always a whole file. Nothing is written when a section
// cannot be (then the last error is not kErrBackupFailed).
bool CMainFrameModel::WriteConfigurationFile(const std::string& path) {
    std::vector<CIniSection> sections(1);
    bool whole = m_environment.Collect(&sections.back()) == 1;
    for (const auto& board : m_boards) {
        sections.emplace_back();
        whole = board->Collect(&sections.back()) == 1 && whole;
    }
    if (!whole) {
        vp::SetLastError(vp::kErrInvalidParameter);
        return false;
    }
    if (!vp::FileReplace(path.c_str(), RenderIniFile(sections), vp::FileBackup::Required))
        return false;
    m_environment.SetChanged(0);
    for (const auto& board : m_boards)
        board->SetChanged(0);
    return true;
}

bool CMainFrameModel::SaveConfiguration(bool saveAs) {
    const std::string path = m_strConfigPath;
    if (!m_bDevicesLoaded) {
        const std::string& iniFile = m_environment.GetBoardIniFile();
        if (iniFile.empty()) {
            Message(LoadString(kIdsIniFileNeeded), Buttons::Ok, Icon::Warning);
        } else if (!vorn::FileExists(iniFile.c_str()) || !DevicesFollowBoardNumbers()) {
            // A missing file gets the default devices; a file written under other board
            // numbers is rewritten, so that every board keeps its own devices.
            LoadAllDevices();
        }
    }

    // The board initialization file is written whole, after a backup of its own: were it the
    // environment file itself, or were either file the other's backup, one would overwrite the
    // other (the environment's backup even when the devices are not written).
    const std::string& devicesFile = m_environment.GetBoardIniFile();
    const bool devicesOverwrite = m_bDevicesLoaded && (IsSameFile(devicesFile, path) ||
                                                       IsSameFile(devicesFile + ".bak", path));
    if (devicesOverwrite || IsSameFile(devicesFile, path + ".bak")) {
        Message(FormatMessage(kMsgIniIsConfig, {devicesFile}), Buttons::Ok, Icon::Warning);
        return false;
    }

    if (saveAs) {
        m_environment.SetFileName(path);
        for (const auto& board : m_boards)
            board->SetFileName(path);
    }
    const bool written = WriteConfigurationFile(path);
    if (!written && vp::LastError() == vp::kErrBackupFailed) {
        // Without a backup the file is not given up.
        Message(FormatMessage(kMsgNoBackup, {path}), Buttons::Ok, Icon::Warning);
        return false;
    }

    if (m_bDevicesLoaded) UpdateDriverRegistry();

    bool devicesSaved = true;
    if (m_bDevicesLoaded) {
        const std::string& iniFile = m_environment.GetBoardIniFile();
        // The texts that stand in BoardIniFile until a file is chosen end in '?', which no
        // file name of the boards' home platform may hold; such a text names no file to make.
        const bool namesAFile = iniFile.find_first_of("?*<>|\"") == std::string::npos;
        const int saved = namesAFile ? m_devices.SaveAll(iniFile) : 0;
        if (saved == 0) {
            Message(LoadString(kIdsIniFileNeeded), Buttons::Ok, Icon::Warning);
            devicesSaved = false;
        } else if (saved < 0) {
            // The file could not be written; the previous one is still in place.
            Message(FormatMessage(kMsgIniWriteFailed, {iniFile}), Buttons::Ok, Icon::Warning);
            devicesSaved = false;
        } else {
            for (const auto& board : m_boards)
                board->SetIniBoardID(board->GetBoardID());
            m_releasedIniBoardIDs.clear(); // their devices are no longer in the file
        }
    }

    // The device settings did not reach the board initialization file (or the file still
    // holds them under the numbers the boards had before): the save is still owed, and the
    // next save prompt must ask again.
    if (!devicesSaved) m_bInitSettingsModified = 1;

    if (!written) {
        Message(FormatMessage(kMsgWriteFailed, {path}), Buttons::Ok, Icon::Warning);
        return false;
    }
    AddToRecentFileList(path);
    m_bBoardsModified = 0;
    if (devicesSaved) m_bInitSettingsModified = 0;
    return devicesSaved;
}

} // namespace vcfg
