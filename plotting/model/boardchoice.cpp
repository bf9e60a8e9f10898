/*
 * Keeps the environment file and board this copy uses, in step with the registry and with a record
 * shared among running copies. OpenPreviousCon restores or adopts a path, FillBoards lists the
 * supported boards of that file, and SelectBoard claims one and takes its model. Claims go through
 * TakeBoard, which keeps markedBoard_, the board held in the record, apart from board_, the board
 * chosen. A new file or board runs through the same steps and is then saved.
 */
#include "boardchoice.hpp"

#include <algorithm>

#include "boardmodels.hpp"
#include "profile.hpp"
#include "vornplat/files.h"
#include "vornplat/profile.h"

namespace kurvo {

namespace {

constexpr int kMaxBoards = 256;
constexpr int kNameBuffer = 256;

std::string ReadEnv(const std::string& section, const char* key, const char* def, int size,
                    const std::string& file) {
    std::vector<char> buffer(std::size_t(size), '\0');
    vp::ProfileGetString(section.c_str(), key, def, buffer.data(), size, file.c_str());
    return buffer.data();
}

std::string BoardSection(int n) {
    return "Board" + std::to_string(n);
}

} // namespace

// The class declares remembered_ before shared_, and that order, not the one written here, makes
// the path ready when the record is opened.
BoardChoice::BoardChoice(bool panels, const std::string& sharedName)
    : panels_(panels), remembered_(RememberedCon()), shared_(sharedName, remembered_.path) {}

BoardChoice::~BoardChoice() {
    ReleaseMarkedBoard();
}

BoardChoice::Remembered BoardChoice::RememberedCon() {
    Remembered remembered;
    remembered.path = KurvoProfile::GetString(kSection, "ConFile", "");
    // A path the shared record cannot hold is of no use to the copies that follow.
    if (!remembered.path.empty() &&
        (!vp::FileExists(remembered.path.c_str()) || remembered.path.size() >= kMaxPath))
        std::swap(remembered.path, remembered.unopenable);
    return remembered;
}

bool BoardChoice::IsListed(int n) const {
    return std::find(listed_.begin(), listed_.end(), n) != listed_.end();
}

bool BoardChoice::IsHighResolution() const {
    return IsHighResolutionModel(modelNumber_);
}

bool BoardChoice::GetGainList(std::vector<std::string>* gains) const {
    gains->clear();
    *gains = GainListOf(modelNumber_);
    return !gains->empty();
}

bool BoardChoice::Panel2Offered() const {
    return modelNumber_ >= 7201 && modelNumber_ <= 7204 && (panel1Type_ == 3 || panel1Type_ == 4);
}

BoardChoice::Restored BoardChoice::OpenPreviousCon() {
    Restored result;
    envPath_.clear();
    if (shared_.Created()) {
        // Copies started together all see several copies at once; the one that made the
        // record is the one that put the remembered path into it.
        result.unopenablePath = remembered_.unopenable;
        // Without a path no boards are read and none is claimed; haveFile stays false.
        if (remembered_.path.empty()) {
            board_ = -1;
            return result;
        }
        envPath_ = remembered_.path;
        shared_.SetPath(envPath_);
        board_ = KurvoProfile::GetInt(kSection, "BoardID", 0);
        FillBoards();
        // A stored board that has no item (gone from the file, not a supported model, or a
        // damaged number) gives way to the first listed board; -1 has already taken the first
        // free one.
        if (board_ != -1 && !IsListed(board_)) {
            board_ = listed_.empty() ? -1 : listed_.front();
            // The correction is stored at once; with no board listed 0 is written, the same value
            // as the default read above.
            KurvoProfile::WriteInt(kSection, "BoardID", board_ < 0 ? 0 : board_);
        }
        SelectBoard();
        if (panels_) {
            panel1Type_ = KurvoProfile::GetInt(kSection, "Panel1", 0);
            panel2Type_ = KurvoProfile::GetInt(kSection, "Panel2", 0);
        }
    } else {
        envPath_ = shared_.Path();
        // With -1, FillBoards claims the first free board; SelectBoard then finds it already
        // marked and only takes its model.
        board_ = -1;
        FillBoards();
        SelectBoard();
    }
    result.haveFile = !envPath_.empty();
    return result;
}

void BoardChoice::FillBoards() {
    listed_.clear();
    boardNames_.clear();
    for (int n = 0; n < kMaxBoards && !envPath_.empty(); ++n) {
        const std::string name = ReadEnv(BoardSection(n), "BoardName", "", kNameBuffer, envPath_);
        // The first gap ends the list: with Board0, Board1 and Board3 the last is not seen.
        // boardNames_ keeps unsupported names too, so that its index remains the board number;
        // listed_ may then be just {1}.
        if (name.empty()) break;
        boardNames_.push_back(name);
        if (FindBoardModel(name)) listed_.push_back(n);
    }
    if (listed_.empty())
        board_ = -1;
    else if (board_ == -1)
        board_ = TakeFirstFreeBoard();
}

bool BoardChoice::TakeBoard(int n) {
    // The new board is claimed before the old one is let go, so a refusal leaves this copy with
    // the board it had. A board already marked passes without a second claim.
    if (n != markedBoard_ && !shared_.Claim(n)) return false;
    if (n != markedBoard_) ReleaseMarkedBoard();
    markedBoard_ = n;
    return true;
}

// With boards 0 and 2 listed and 0 held by another copy, this returns 2. Success also frees the
// board marked before.
int BoardChoice::TakeFirstFreeBoard() {
    for (int n : listed_)
        if (TakeBoard(n)) return n;
    return -1;
}

void BoardChoice::ReleaseMarkedBoard() {
    if (markedBoard_ >= 0) shared_.SetInUse(markedBoard_, false);
    markedBoard_ = -1;
}

void BoardChoice::SelectBoard() {
    // Claimed, not just marked: two copies that chose one board at the same moment would
    // both have it otherwise.
    if (board_ >= 0 && !TakeBoard(board_)) board_ = TakeFirstFreeBoard();
    // With no board chosen none may stay marked, or other copies would go on seeing it as used.
    if (board_ < 0) ReleaseMarkedBoard();
    if (listed_.empty()) {
        modelNumber_ = 0;
        modelName_ = "None";
        return;
    }
    if (board_ >= 0) {
        modelName_ = board_ < int(boardNames_.size()) ? boardNames_[std::size_t(board_)] : "";
        modelNumber_ = ModelNumberOf(modelName_);
    }
}

// A board of -1 is written as it stands; at the next restore it makes FillBoards take the first
// free one.
void BoardChoice::SaveSelection() const {
    KurvoProfile::WriteString(kSection, "ConFile", envPath_);
    KurvoProfile::WriteInt(kSection, "BoardID", board_);
    if (panels_) {
        KurvoProfile::WriteInt(kSection, "Panel1", panel1Type_);
        KurvoProfile::WriteInt(kSection, "Panel2", panel2Type_);
    }
}

std::string BoardChoice::RefusalText() const {
    return "Other running program(s) are currently using TOLIX\nand have already selected a CON "
           "file.\n\nTo change the CON file, you must shutdown those programs.\n\nCurrent CON "
           "file =\n " +
           envPath_;
}

FileChooser BoardChoice::ConFileChooser() const {
    FileChooser c;
    c.title = "Select CON File";
    c.defaultExt = ".con";
    c.filter = "Con Files (*.con)|*.con|All Files (*.*)|*.*||";
    c.initialPath = envPath_;
    c.mustExist = true;
    c.readOnlyBox = true;
    return c;
}

bool BoardChoice::ChooseConFile(const std::string& path) {
    // SetPath comes before any change because it can refuse the path. Whether other copies are
    // running is not checked here; OpenRefused answers that.
    if (path.empty() || !shared_.SetPath(path)) return false;
    envPath_ = path;
    ReleaseMarkedBoard();
    board_ = -1;
    FillBoards();
    SelectBoard();
    panel1Type_ = 0;
    panel2Type_ = 0;
    SaveSelection();
    return true;
}

bool BoardChoice::ChooseBoard(int board) {
    if (!IsListed(board) || !TakeBoard(board)) return false;
    board_ = board;
    // TakeBoard has already claimed the board, so this only takes over its model.
    SelectBoard();
    panel1Type_ = 0;
    panel2Type_ = 0;
    SaveSelection();
    return true;
}

void BoardChoice::ChoosePanel1(int type) {
    panel1Type_ = type;
    // On a 7202, changing panel 1 from type 3 to 1 withdraws panel 2 and clears it; changing to 4
    // keeps it.
    if (!Panel2Offered()) panel2Type_ = 0;
    SaveSelection();
}

void BoardChoice::ChoosePanel2(int type) {
    panel2Type_ = type;
    SaveSelection();
}

// Reads the details from the file at each call. The text has three forms: no supported board,
// boards but none chosen, and full details.
std::string BoardChoice::SummaryText() const {
    const std::string ini = ReadEnv("Environment", "BoardIniFile", "None", kMaxPath, envPath_);
    if (listed_.empty()) return "Con File = " + envPath_ + "\n\nNo Qbx72xx Boards Found";
    if (board_ < 0)
        return "Con File = " + envPath_ + "\nIni File = " + ini + "\nBoard = No Board Selected";
    const std::string section = BoardSection(board_);
    const std::string caps = ReadEnv(section, "BoardCapsFile", "None", kMaxPath, envPath_);
    const std::string text = ReadEnv(section, "BoardString", "", kNameBuffer, envPath_);
    std::string s = "Con File = " + envPath_ + "\n";
    s += "Cap File = " + caps + "\n";
    s += "Ini File = " + ini + "\n";
    s += "Board = " + modelName_ + "\n";
    s += "Board ID = " + std::to_string(board_) + "\n";
    s += "Board String = \"" + text + "\"\n";
    if (panels_) {
        s += std::string("Panel 1 = ") + PanelTypeName(panel1Type_) + "\n";
        s += std::string("Panel 2 = ") + PanelTypeName(panel2Type_) + "\n";
    }
    return s;
}

} // namespace kurvo
