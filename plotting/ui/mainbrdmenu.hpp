// The main window's menu controller: the base's File and Board menus, then Settings, the main
// panel's Plot menu and Data, with the commands of logging, snapshots, the spreadsheet and
// the plot windows. It reaches the main window through MainMenuHost only.
#pragma once

#include "brdmenu.hpp"

class MainMenuHost;

class CMainBrdMenu : public CBrdMenu {
    Q_OBJECT

  public:
    explicit CMainBrdMenu(MainMenuHost& main, QObject* parent = nullptr)
        : CBrdMenu(parent), main_(main) {}

    void BuildMenu(CResizableDlg* owner, bool panels) override;
    bool OnCmdMsg(int id) override;

    void EnablePlotMenu(bool enable);
    void EnableDataMenu(bool enable);
    // The SnapShot item, and the command that sends the buffer to the spreadsheet.
    void EnableSnapshot(bool enable);
    bool SnapshotEnabled() const { return snapshotEnabled_; }
    void SetLogging();
    void ClearLogging();
    void SetExcelLogging();
    void ClearExcelLogging();
    // The Settings item's check mark follows the main window's flag.
    void CheckForceCycle(bool checked);

    void OnSnapshot();
    void OnSelectLogFile();
    void OnLogParameters();
    void OnEnableLogging();
    void OnSendToExcel();
    void OnToggleExcel();
    void OnNewPlotWindow();
    void OnForceContinuousCycle();

    int SettingsPosition() const { return settingsPosition_; }
    int PlotPosition() const { return plotPosition_; }
    int DataPosition() const { return dataPosition_; }

  private:
    MainMenuHost& main_;
    int settingsPosition_ = -1;
    int plotPosition_ = -1;
    int dataPosition_ = -1;
    bool snapshotEnabled_ = true;
};
