// The main frame: the menus, accelerators, tool bar and status bar with their commands, and
// the open configuration (the model it derives from) with its two big dialogs.
#pragma once

#include <QMainWindow>

#include <map>

#include "boardconfigdlg.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"

class QAction;
class QMenu;
class QToolBar;

namespace vcfg {

class CMainFrame : public QMainWindow, public CMainFrameModel {
    Q_OBJECT

  public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Runs a command by its id as its menu item, accelerator or tool-bar button would; false
    // when the id is unknown or the command is disabled.
    bool OnCommand(int id);
    QAction* Action(int id) const;
    QToolBar* ToolBar() const { return m_toolBar; }

    // The caption, the commands' states and the recent-file items after a change.
    void UpdateFrame();
    void SetTitleText(const std::string& title) override;

    void OnFileNew();
    void OnFileOpen();
    int OnSettingsConfiguration();
    int OnSettingsInitialization();
    void OnNoOperation() {}
    void OnRecentFile(int index);

    CBoardConfigDlg m_boardConfigDlg;
    CInitSettingsDlg m_initSettingsDlg;

  protected:
    // Exit and the close box: the save prompt may keep the program open.
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    QAction* MakeAction(int id, const QString& text);
    void RebuildRecentFiles();

    std::map<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QList<QAction*> m_recentActions;
    QToolBar* m_toolBar = nullptr;
};

} // namespace vcfg
