// The user's choice of environment file and board, shared with the other running copies and
// remembered in the registry. The menu controller of the windows shows it in menus; this
// class keeps it and decides it.
#pragma once

#include <string>
#include <vector>

#include "prompts.hpp"
#include "sharedinfo.hpp"

namespace kurvo {

class BoardChoice {
  public:
    // Registry section and values of the selection.
    static constexpr const char* kSection = "Tolix";

    explicit BoardChoice(bool panels = false, const std::string& sharedName = SharedInfoName());
    // Frees this copy's board in the shared record.
    ~BoardChoice();
    BoardChoice(const BoardChoice&) = delete;
    BoardChoice& operator=(const BoardChoice&) = delete;

    // What restoring the previous choice found.
    struct Restored {
        bool haveFile = false;      // an environment file is chosen
        std::string unopenablePath; // the stored path that no longer opens ("" when none)
    };
    // The copy that created the shared record restores path and board from the registry (a
    // remembered board that a copy started alongside took meanwhile gives way to the first
    // free one); every other copy takes the shared path and the first board nobody uses.
    Restored OpenPreviousCon();

    // Reads the boards of the environment file (Board0, Board1, ... up to the first section
    // without a BoardName); when no board is chosen, the first free supported one is taken.
    void FillBoards();
    // Claims the board as this copy's in the shared record (the first free one instead when
    // another copy has it) and takes its model.
    void SelectBoard();
    void SaveSelection() const;

    // File > Open: true when other copies run (the choice is then refused).
    bool OpenRefused() const { return shared_.Copies() >= 2; }
    std::string RefusalText() const;
    // The chooser of File > Open, starting from the current path.
    FileChooser ConFileChooser() const;
    // Takes a chosen environment file: the first free board of it is selected and the choice
    // saved. False (nothing changes) for a path too long for the shared record.
    bool ChooseConFile(const std::string& path);
    // A Board item: that board, the panels reset, the choice saved. False (nothing changes)
    // when another copy has taken the board meanwhile.
    bool ChooseBoard(int board);
    // The Panel items (with panels only).
    void ChoosePanel1(int type);
    void ChoosePanel2(int type);

    // File > Summary.
    std::string SummaryText() const;

    // Whether the Board item of board n is grayed: another copy uses it.
    bool BoardGrayed(int n) const { return n != board_ && shared_.InUse(n); }
    // Board numbers that have a Board item, ascending.
    const std::vector<int>& ListedBoards() const { return listed_; }
    bool IsListed(int n) const;

    const std::string& EnvPath() const { return envPath_; }
    int Board() const { return board_; }
    const std::string& ModelName() const { return modelName_; }
    int ModelNumber() const { return modelNumber_; }
    bool IsHighResolution() const;
    // The four gain texts of the model; false (empty list) for an unsupported model.
    bool GetGainList(std::vector<std::string>* gains) const;
    int Panel1Type() const { return panel1Type_; }
    int Panel2Type() const { return panel2Type_; }
    bool Panels() const { return panels_; }
    void SetPanels(bool panels) { panels_ = panels; }
    const std::vector<std::string>& BoardNames() const { return boardNames_; }
    SharedBoardUse& Shared() { return shared_; }

    // Panel 2 is offered only on 7201..7204 behind a 64-channel or thermocouple panel 1.
    bool Panel2Offered() const;

  private:
    // The environment file the registry remembers, when it still opens and fits the shared
    // record; a remembered path that does not goes to unopenable.
    struct Remembered {
        std::string path;
        std::string unopenable;
    };
    static Remembered RememberedCon();

    // Takes board n as this copy's: its own already, or claimed in the shared record; the
    // board it marked before is let go. False when another copy has it.
    bool TakeBoard(int n);
    // The first listed board that can be taken, -1 when none.
    int TakeFirstFreeBoard();
    void ReleaseMarkedBoard();

    bool panels_;
    Remembered remembered_; // read before the shared record is opened: it may seed it
    SharedBoardUse shared_;
    std::string envPath_;
    int board_ = -1;
    std::string modelName_ = "None";
    int modelNumber_ = 0;
    int panel1Type_ = 0;
    int panel2Type_ = 0;
    int markedBoard_ = -1;
    std::vector<std::string> boardNames_;
    std::vector<int> listed_;
};

} // namespace kurvo
