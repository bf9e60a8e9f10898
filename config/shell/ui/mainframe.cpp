/*
 * Ties the commands to the configuration model that the frame inherits. Commands arrive through
 * actions kept by id, run a model operation or a modal dialog, and end in UpdateFrame, which
 * brings the caption, the Configuration command and the recent files up to date. The constructor
 * must create the menus before the tool bar and status bar, which look up the actions made there.
 */
#include "mainframe.hpp"

#include <QAction>
#include <QCloseEvent>

#include "commands.hpp"
#include "recentfiles.hpp"
#include "vornconfigapp.hpp"
#include "vornconfigdoc.hpp"
#include "vornconfigview.hpp"

namespace vcfg {

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_boardConfigDlg(*this, this), m_initSettingsDlg(*this, this) {
    setObjectName(QStringLiteral("CMainFrame"));
    if (CVornConfigApp* app = TheApp()) app->m_pMainFrame = this;
    setCentralWidget(new CVornConfigView(this));
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    resize(640, 420);
    UpdateFrame();
}

CMainFrame::~CMainFrame() {
    m_devices.RemoveAllDevices();
    FreeBoards();
    if (CVornConfigApp* app = TheApp(); app && app->m_pMainFrame == this)
        app->m_pMainFrame = nullptr;
}

QAction* CMainFrame::Action(int id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// True means that the action was triggered, not that its work succeeded.
bool CMainFrame::OnCommand(int id) {
    QAction* action = Action(id);
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
}

void CMainFrame::SetTitleText(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::UpdateFrame() {
    SetTitleText(CaptionText());
    if (QAction* configuration = Action(ID_SETTINGS_CONFIGURATION))
        configuration->setEnabled(m_bConfigLoaded != 0);
    RebuildRecentFiles();
}

void CMainFrame::OnFileNew() {
    // False means the user's changes still stand, so no new configuration is started.
    if (!SaveModified()) {
        UpdateFrame();
        return;
    }
    NewConfiguration();
    UpdateFrame();
}

void CMainFrame::OnFileOpen() {
    OpenConfiguration();
    UpdateFrame();
}

void CMainFrame::OnRecentFile(int index) {
    OpenRecentFile(index);
    UpdateFrame();
}

int CMainFrame::OnSettingsConfiguration() {
    int result = m_boardConfigDlg.DoModal();
    UpdateFrame();
    return result;
}

int CMainFrame::OnSettingsInitialization() {
    // The devices are loaded before the dialog opens on them.
    LoadAllDevices();
    int result = m_initSettingsDlg.DoModal();
    UpdateFrame();
    return result;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    CVornConfigApp* app = TheApp();
    // The document decides if there is one; otherwise the model's own prompt does.
    bool goOn = app && app->m_pDocument ? app->m_pDocument->SaveModified() : SaveModified();
    if (goOn)
        event->accept();
    else
        event->ignore();
}

} // namespace vcfg
