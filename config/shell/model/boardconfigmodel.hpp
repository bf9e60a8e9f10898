// The working data of the Board Configurations dialog: copies of the main frame's boards and
// the environment's edited values, the edits of the board keys, Add Board and Delete Board,
// and the OK that makes them the configuration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mainframemodel.hpp"

namespace vcfg {

class CBoardConfigModel {
  public:
    explicit CBoardConfigModel(CMainFrameModel& frame) : m_frame(frame) {}
    virtual ~CBoardConfigModel() = default;
    CBoardConfigModel(const CBoardConfigModel&) = delete;
    CBoardConfigModel& operator=(const CBoardConfigModel&) = delete;

    // The start of a run: the environment's edited values from its committed ones, and a copy
    // of every board of the frame.
    void Begin();
    // OK: the edits become the frame's configuration and every logical device is loaded again.
    void Commit();
    // Cancel: the edits are dropped.
    void Cancel();

    CMainFrameModel& Frame() { return m_frame; }
    const std::vector<std::unique_ptr<CBoardNode>>& Boards() const { return m_boards; }
    int BoardCount() const { return m_nBoardCount; }

    // The BoardIniFile key: the chooser; true when a path was chosen (the edited value).
    bool EditBoardIniFile();

    // Add Board: the folder first offered to the capabilities chooser.
    std::string AddBoardFolder() const;
    // Add Board: the capabilities chooser, then the driver chooser; the new board, or null
    // when nothing was chosen or the capabilities do not load.
    CBoardNode* AddBoard();
    // Delete Board: removes and deletes the board and numbers the others 0, 1, 2 ... again.
    // False when board is not one of the working boards.
    bool DeleteBoard(const CBoardNode* board);

    enum class CapsEdit { Unchanged, Changed, Refused };
    // The BoardCapsFile key: the chooser; a file that does not load is refused with a
    // message and the board keeps its capabilities.
    CapsEdit EditCapsFile(CBoardNode& board);
    // The DeviceDrvPath key: the driver chooser; true when the value changed.
    bool EditDriverPath(CBoardNode& board);
    // The IoBaseAddr key: the addresses offered (lower-case hexadecimal without prefix) and
    // the text preselected; false for a Plug&Play board, which has no address to edit.
    bool AddressChoices(const CBoardNode& board, std::vector<std::string>* addresses,
                        std::string* preselected) const;
    // Stores "0x" and the hexadecimal digits of the address box (a typed "0x" is not doubled).
    void SetAddress(CBoardNode& board, const std::string& text);

  private:
    CMainFrameModel& m_frame;
    std::vector<std::unique_ptr<CBoardNode>> m_boards;
    int m_nBoardCount = 0;
    bool m_bDeletedBoard = false;
    // The BoardIDs under which the deleted boards' devices stand in the board initialization
    // file; they join the frame's released numbers at OK.
    std::vector<std::string> m_deletedIniBoardIDs;
};

} // namespace vcfg
