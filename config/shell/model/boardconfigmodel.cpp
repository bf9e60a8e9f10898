/*
 * Keeps a working copy of the boards while the configuration dialog runs, so edits reach the frame
 * only through Commit. Begin copies the frame's boards, the edit methods change the copies, and
 * Commit moves them into the frame or Cancel drops them. Environment edits follow the same path
 * inside the environment object. Board numbers run from 0 without gaps, while a separate
 * initialization-file number remembers where each board's devices still stand; numbers left by
 * deleted boards are kept so that new boards do not inherit their devices.
 */
#include "boardconfigmodel.hpp"

#include <algorithm>
#include <cstdio>

#include "choosers.hpp"
#include "configprompts.hpp"
#include "resources.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

constexpr const char* kNewBoardString = "User Defined String";
// Stands in the address field in place of a number, so it is tested before the field is treated as
// an address.
constexpr const char* kPlugAndPlay = "Plug&Play";
constexpr long long kFirstAddress = 0x100;
constexpr long long kLastAddress = 0x3F0;

} // namespace

void CBoardConfigModel::Begin() {
    m_frame.m_environment.RevertEdits();
    m_boards.clear();
    m_nBoardCount = 0;
    m_bDeletedBoard = false;
    m_deletedIniBoardIDs.clear();
    for (const auto& board : m_frame.m_boards) {
        m_boards.push_back(std::make_unique<CBoardNode>(*board));
        ++m_nBoardCount;
    }
}

void CBoardConfigModel::Commit() {
    m_frame.m_environment.CommitEdits();
    // The devices point to the frame's boards, so they go before the boards do.
    m_frame.m_devices.RemoveAllDevices();
    m_frame.m_bDevicesLoaded = 0;
    m_frame.FreeBoards();
    // Ownership moves to the frame and the working list ends empty, so Begin must run before the
    // next edits.
    for (auto& board : m_boards)
        m_frame.m_boards.push_back(std::move(board));
    m_boards.clear();
    // The count serves as the next free number because DeleteBoard closes gaps: boards 0, 1 and 2
    // give 3.
    m_frame.m_nNextBoardSection = m_nBoardCount;
    // A deletion counts as a change once it is accepted; Cancel brings the board back.
    if (m_bDeletedBoard) m_frame.m_bBoardsModified = 1;
    m_bDeletedBoard = false;
    // These are appended because numbers from earlier commits still count until a save has
    // rewritten the device file and cleared the list.
    m_frame.m_releasedIniBoardIDs.insert(m_frame.m_releasedIniBoardIDs.end(),
                                         m_deletedIniBoardIDs.begin(), m_deletedIniBoardIDs.end());
    m_deletedIniBoardIDs.clear();
    // Loading comes last, when the frame already holds the new environment values, boards and
    // released numbers.
    m_frame.LoadAllDevices();
}

void CBoardConfigModel::Cancel() {
    m_frame.m_environment.RevertEdits();
    m_boards.clear();
    m_nBoardCount = 0;
    m_bDeletedBoard = false;
    m_deletedIniBoardIDs.clear();
}

bool CBoardConfigModel::EditBoardIniFile() {
    std::string path = ChooseBoardIniFile(m_frame.m_environment.GetEditedBoardIniFile());
    if (path.empty()) return false;
    m_frame.m_environment.SetEditedBoardIniFile(path);
    return true;
}

std::string CBoardConfigModel::AddBoardFolder() const {
    std::string folder = ReadSettingsFolder(kCapDirectoryValue);
    if (!folder.empty()) return folder;
    return ProgramFolder() + (OsVersion().platform == 2 ? "/NTCAPS/" : "/9xCAPS/");
}

CBoardNode* CBoardConfigModel::AddBoard() {
    std::string path = ChooseCapsFile(AddBoardFolder());
    if (path.empty()) return nullptr;
    auto board = std::make_unique<CBoardNode>();
    board->SetBoardCapsFile(path);
    // A failed load returns before the count changes, so no number is used up.
    if (!board->LoadCaps(path)) return nullptr;

    // Taken before the count goes up: with boards 0 to 2 present, the new one is 3.
    const long long number = m_nBoardCount;
    const std::string n = std::to_string(number);
    board->SetSectionName("Board" + n);
    board->SetFileName(m_frame.m_strConfigPath);
    board->SetBoardString(kNewBoardString);
    ++m_nBoardCount;
    board->SetBoardID(n);
    board->SetBoardName(ValueOf(board->GetCaps()->ModelString));
    std::string dll = ChooseDriverDll("");
    board->SetDeviceDrvPath(dll == kUnknownDll ? dll : FolderWithSlash(dll));
    board->SetDeviceSystemDrv(board->CapsSystemDriver());
    board->SetIoBaseAddr(ValueOf(board->GetCaps()->DefaultIoAddress));
    // The board's number finds its devices in the board initialization file, unless that
    // number's devices belong to another board that was renumbered, or to one that left.
    // Numbers compare as the board initialization file's reader compares them.
    auto isN = [&](const std::string& id) { return !id.empty() && ParseDecimal(id) == number; };
    // Example: deleting board 0 of 0, 1 and 2 leaves boards 0 and 1 with initialization numbers 1
    // and 2. A new board is then number 2, which the second one still claims, so it gets an empty
    // number and DevicesFollowBoardNumbers reports false.
    bool claimed = std::any_of(m_boards.begin(), m_boards.end(),
                               [&](const auto& b) { return isN(b->GetIniBoardID()); }) ||
                   std::any_of(m_deletedIniBoardIDs.begin(), m_deletedIniBoardIDs.end(), isN) ||
                   m_frame.IsReleasedIniBoardID(n);
    board->SetIniBoardID(claimed ? std::string() : n);
    m_boards.push_back(std::move(board));
    // The pointer survives growth of the vector, since each board is allocated on its own, but not
    // DeleteBoard, Cancel or a later Begin.
    return m_boards.back().get();
}

bool CBoardConfigModel::DeleteBoard(const CBoardNode* board) {
    auto it = std::find_if(m_boards.begin(), m_boards.end(),
                           [&](const auto& b) { return b.get() == board; });
    if (it == m_boards.end()) return false;
    // The number must be read before erase destroys the board, after which the caller's pointer is
    // dangling too.
    if (!(*it)->GetIniBoardID().empty()) m_deletedIniBoardIDs.push_back((*it)->GetIniBoardID());
    m_boards.erase(it);
    m_bDeletedBoard = true;
    int k = 0;
    // The initialization-file numbers are deliberately left alone, as the devices stay under the
    // old ones until a save.
    for (auto& b : m_boards) {
        const std::string id = std::to_string(k++);
        b->SetBoardID(id);
        b->SetDeviceSystemDrv(b->GetDeviceSystemDrv());
        b->SetSectionName("Board" + id);
    }
    m_nBoardCount = static_cast<int>(m_boards.size());
    return true;
}

CBoardConfigModel::CapsEdit CBoardConfigModel::EditCapsFile(CBoardNode& board) {
    std::string path = ChooseCapsFile(board.GetBoardCapsFile());
    if (path.empty() || path == board.GetBoardCapsFile()) return CapsEdit::Unchanged;
    // Read before ReplaceCaps, so that a switch between Plug&Play and a fixed address can be
    // noticed. Without such a switch the user's address is kept.
    const bool wasPlugAndPlay = board.GetIoBaseAddr() == kPlugAndPlay;
    if (!board.ReplaceCaps(path)) {
        // A board without capabilities could be neither saved nor registered.
        Message(FormatMessage(kMsgCapsNotLoaded, {path}), Buttons::Ok, Icon::Warning);
        return CapsEdit::Refused;
    }
    board.SetBoardCapsFile(path);
    board.SetBoardName(ValueOf(board.GetCaps()->ModelString));
    board.SetDeviceSystemDrv(board.CapsSystemDriver());
    // An address that the new model cannot use would stay in the file with no item to edit.
    if (board.IsPlugAndPlay() != wasPlugAndPlay)
        board.SetIoBaseAddr(ValueOf(board.GetCaps()->DefaultIoAddress));
    return CapsEdit::Changed;
}

bool CBoardConfigModel::EditDriverPath(CBoardNode& board) {
    const std::string value = board.GetDeviceDrvPath();
    const std::string dllName = board.GetCaps() ? ValueOf(board.GetCaps()->DevDrvName) : "";
    // A stored folder ends in a slash, so appending the driver name gives a full path to start
    // from.
    std::string result = ChooseDriverDll(value == kUnknownDll ? dllName : value + dllName);
    if (result.empty()) return false;
    if (result == kUnknownDll) {
        // The unknown marker is taken only when no path is set; it does not displace a folder
        // already chosen.
        if (!value.empty()) return false;
        board.SetDeviceDrvPath(kUnknownDll);
        return true;
    }
    std::string folder = FolderWithSlash(result);
    if (folder == value) return false;
    board.SetDeviceDrvPath(folder);
    return true;
}

bool CBoardConfigModel::AddressChoices(const CBoardNode& board, std::vector<std::string>* addresses,
                                       std::string* preselected) const {
    const std::string& value = board.GetIoBaseAddr();
    if (value == kPlugAndPlay) return false;
    long long step = 2;
    if (board.GetCaps()) {
        std::optional<long long> locations = ParseCNumber(ValueOf(board.GetCaps()->NumIoLocs));
        // A step below 1 would keep the address loop from ending, so such a count leaves the
        // default of 2. A count of 16 offers 100, 110 and so on up to 3f0.
        if (locations && *locations >= 1) step = *locations;
    }
    // The last three characters drop the prefix, so "0x300" preselects "300", in the form of the
    // offered items.
    std::string source = value;
    if (source.empty() && board.GetCaps()) source = ValueOf(board.GetCaps()->DefaultIoAddress);
    *preselected = source.size() > 3 ? source.substr(source.size() - 3) : source;
    addresses->clear();
    for (long long address = kFirstAddress; address <= kLastAddress; address += step) {
        char text[16];
        std::snprintf(text, sizeof text, "%llx", address);
        addresses->push_back(text);
    }
    return true;
}

void CBoardConfigModel::SetAddress(CBoardNode& board, const std::string& text) {
    // The box asks for hexadecimal digits; a typed prefix would otherwise be doubled.
    std::string digits(vp::TrimBlanks(text));
    // A typed " 0X2C0 " is trimmed, loses its prefix and is stored as "0x2C0".
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    board.SetIoBaseAddr("0x" + digits);
}

} // namespace vcfg
