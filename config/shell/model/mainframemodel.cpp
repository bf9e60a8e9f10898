/*
 * Loads, replaces and clears the open configuration. LoadConfiguration reads the environment, then
 * the sections Board0, Board1 and so on until a read returns -1. It adds to the boards already
 * held and goes on from the current section counter, so the opening functions call
 * ClearConfiguration before it. Logical devices are loaded in a separate step, guarded by a flag,
 * and are removed before the boards they point to.
 */
#include "mainframemodel.hpp"

#include "choosers.hpp"
#include "configprompts.hpp"
#include "recentfiles.hpp"
#include "registrykey.hpp"
#include "resources.hpp"
#include "vorn/cfgtext.h"

namespace vcfg {

CMainFrameModel::~CMainFrameModel() {
    m_devices.RemoveAllDevices();
    FreeBoards();
}

int CMainFrameModel::LoadConfiguration(const std::string& path) {
    m_registeredDrivers.clear();
    m_releasedIniBoardIDs.clear();
    // Taken from the path held before this load, so the folder is set even when the read below
    // finds no file.
    if (m_strConfigPath.find('/') != std::string::npos)
        m_strConfigFolder = FolderOf(m_strConfigPath);
    if (m_environment.Read(path, "Environment") == 0) return 0;
    for (;;) {
        auto board = std::make_unique<CBoardNode>();
        // The counter runs on past boards that were let go, while kept boards are numbered by
        // their place in m_boards: when Board1 is dropped, the board from section Board2 becomes
        // Board1.
        std::string section = "Board" + std::to_string(m_nNextBoardSection);
        ++m_nNextBoardSection;
        int result = board->Read(path, section);
        if (result == 0) return 0;
        if (result == -1) break;
        if (!board->GetCaps()) { // the user let the board go, and its devices with it
            m_releasedIniBoardIDs.push_back(board->GetIniBoardID());
            continue;
        }
        // The kept boards are numbered 0, 1, 2 ... whatever their sections said; the
        // renumbering alone is no change of the user's.
        std::string k = std::to_string(m_boards.size());
        int changed = board->IsChanged();
        board->SetBoardID(k);
        board->SetChanged(changed);
        board->SetSectionName("Board" + k);
        // Registered under the board's number now, so that an unchanged save finds every
        // board in place; the number its device key stands under goes with it.
        m_registeredDrivers.push_back(
            {board->CapsSystemDriver(), k, board->IsQbx72Board() != 0, board->GetIniBoardID()});
        // Has to come last, since the pointer is empty after the move.
        m_boards.push_back(std::move(board));
    }
    m_strConfigPath = path;
    m_strConfigTitle = FileNameOf(path);
    m_strConfigFolder = FolderOf(path);
    m_bConfigLoaded = 1;
    return 1;
}

// Also restarts the section counter, so that the next load begins at Board0. The logical devices
// must be gone by now, as they point to the boards.
int CMainFrameModel::FreeBoards() {
    m_boards.clear();
    m_nNextBoardSection = 0;
    return 1;
}

// Compares the parsed numbers and not the texts, so two spellings of one number can match. Empty
// texts are left out on both sides and match nothing.
bool CMainFrameModel::IsReleasedIniBoardID(const std::string& id) const {
    if (id.empty()) return false;
    for (const std::string& released : m_releasedIniBoardIDs)
        if (!released.empty() && ParseDecimal(released) == ParseDecimal(id)) return true;
    return false;
}

bool CMainFrameModel::IsModified() const {
    if (m_environment.IsChanged() || m_bBoardsModified || m_bInitSettingsModified) return true;
    for (const auto& board : m_boards)
        if (board->IsChanged()) return true;
    return false;
}

// Keeps the path and title, which callers may have set just before. The registered drivers stay
// too, so after File New the next UpdateDriverRegistry can still find those of the old
// configuration; LoadConfiguration clears that list itself.
void CMainFrameModel::ClearConfiguration() {
    m_environment.Reset();
    m_devices.RemoveAllDevices();
    m_devices.NoOp();
    FreeBoards();
    m_releasedIniBoardIDs.clear();
    m_bBoardsModified = 0;
    m_bInitSettingsModified = 0;
    m_bDevicesLoaded = 0;
}

void CMainFrameModel::SetConfigPath(const std::string& path) {
    m_strConfigPath = path;
    m_strConfigTitle = FileNameOf(path);
    // A bare file name tells no folder, so the last known one stays.
    if (path.find('/') != std::string::npos) m_strConfigFolder = FolderOf(path);
}

void CMainFrameModel::NewConfiguration() {
    ClearConfiguration();
    m_strConfigPath.clear();
    m_strConfigTitle = "Untitled";
    m_nNextBoardSection = 0;
}

bool CMainFrameModel::OpenConfiguration() {
    // Nothing is cleared until a path is chosen, so cancelling the prompt or the chooser keeps the
    // current configuration open.
    if (!SaveModified()) return false;
    std::string path =
        Prompts().ChooseFile(OpenChooser("Choose VORN Board Configuration File", "VornCon (*con)",
                                         "*con", m_strConfigFolder, "con"));
    if (path.empty()) return false;
    SetConfigPath(path);
    ClearConfiguration();
    LoadConfiguration(path);
    AddToRecentFileList(path);
    return true;
}

bool CMainFrameModel::OpenDocument(const std::string& path) {
    if (!vorn::FileExists(path.c_str())) {
        Message(FormatMessage(kMsgCannotOpen, {path}), Buttons::Ok, Icon::Warning);
        return false;
    }
    SetConfigPath(path);
    m_strConfigFolder = FolderOf(path);
    ClearConfiguration();
    LoadConfiguration(path);
    return true;
}

bool CMainFrameModel::OpenRecentFile(int index) {
    std::vector<std::string> files = ReadRecentFileList();
    // Tested before the save prompt, so an index outside the list asks the user nothing.
    if (index < 0 || index >= static_cast<int>(files.size())) return false;
    if (!SaveModified()) return false;
    std::string path = files[static_cast<std::size_t>(index)];
    if (!OpenDocument(path)) {
        RemoveFromRecentFileList(index);
        return false;
    }
    AddToRecentFileList(path);
    return true;
}

bool CMainFrameModel::LoadLastConfiguration() {
    CRegistryString last(HKEY_CURRENT_USER, kRecentFileKey, "File1", "", true, false);
    // Loads without clearing first, so it needs a model that still holds no boards and whose
    // section counter is 0.
    if (LoadConfiguration(last.GetValue()) == 1) return true;
    Message(kMsgNoLastConfig, Buttons::Ok, Icon::Warning);
    return false;
}

int CMainFrameModel::LoadAllDevices() {
    // Keeps a second call from loading the devices of the boards again; ClearConfiguration and
    // ReloadAllDevices lower the flag.
    if (m_bDevicesLoaded) return 1;
    const std::string iniFile = m_environment.GetBoardIniFile();
    for (const auto& board : m_boards)
        m_devices.LoadBoardDevices(board.get(), iniFile);
    m_bDevicesLoaded = 1;
    return 1;
}

void CMainFrameModel::ReloadAllDevices() {
    m_devices.RemoveAllDevices();
    // Must fall before the call below, which would otherwise return at once and leave the set
    // empty.
    m_bDevicesLoaded = 0;
    LoadAllDevices();
}

std::string CMainFrameModel::CaptionText() const {
    return m_strConfigTitle.empty() ? std::string("Untitled") : m_strConfigTitle;
}

} // namespace vcfg
