// The menu controller: builds the main window's menu bar at run time, shows the choice of
// environment file and board (kept by BoardChoice) in the File, Board and Panel menus, and
// hands every change of choice to the owner as the reopen message with its reason.
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boardchoice.hpp"

class CResizableDlg;
class QAction;
class QMenu;
class QMenuBar;

class CBrdMenu : public QObject {
    Q_OBJECT

  public:
    explicit CBrdMenu(QObject* parent = nullptr);
    ~CBrdMenu() override;

    // Builds File and Board (and with panels Panel 1 and Panel 2), sets the menu bar on the
    // owner and restores the previous choice.
    virtual void BuildMenu(CResizableDlg* owner, bool panels);
    void EnableMenus();
    void DisableMenus();
    // A popup opens: the Board menu (position 1) grays the boards other copies use.
    void OnInitBoardMenu(QMenu* popup, int position);
    bool GetGainList(std::vector<std::string>* gains) const { return choice_->GetGainList(gains); }
    bool IsHighResolution() const { return choice_->IsHighResolution(); }

    // The menu controller's commands; false for an id it does not handle.
    virtual bool OnCmdMsg(int id);
    void OnFileOpen();
    void OnSummary();
    void OnReload();
    void OnExit();
    void OnBoard(int id);
    void OnPanel1(int id);
    void OnPanel2(int id);

    // 1 when an environment file is chosen (the previous one, or the shared one).
    int OpenPreviousCon();
    void FillBoardMenu();
    void SelectBoard();
    void UpdatePanel1Menu();
    void UpdatePanel2Menu();

    kurvo::BoardChoice& Choice() { return *choice_; }
    const std::string& EnvPath() const { return choice_->EnvPath(); }
    int Board() const { return choice_->Board(); }
    const std::string& ModelName() const { return choice_->ModelName(); }
    int ModelNumber() const { return choice_->ModelNumber(); }
    QMenuBar* Bar() const { return bar_; }
    QMenu* TopMenu(int position) const;
    QAction* Action(int id) const;
    int ManagedMenus() const { return managedMenus_; }

  protected:
    void PostReopen(int reason);
    QAction* AddItem(QMenu* menu, const QString& text, int id, bool checkable = false);
    void RadioCheck(int first, int last, int id);

    std::unique_ptr<kurvo::BoardChoice> choice_;
    int managedMenus_ = 0;
    CResizableDlg* owner_ = nullptr;
    QMenuBar* bar_ = nullptr;
    QMenu* file_ = nullptr;
    QMenu* board_ = nullptr;
    QMenu* panel1_ = nullptr;
    QMenu* panel2_ = nullptr;
    std::map<int, QAction*> actions_;
};
