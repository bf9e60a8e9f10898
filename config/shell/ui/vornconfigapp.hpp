// The application object: start-up, the About command, the help call, and the pointers by
// which the program's classes reach the frame, the document and the dialogs.
#pragma once

#include <QStringList>

#include <memory>

#include "apphooks.hpp"
#include "caps.hpp"

class QDialog;
class QWidget;

namespace vcfg {

class CMainFrame;
class CVornConfigDoc;
class CVornConfigView;
class CBoardConfigTree;
class CBoardConfigDlg;

class CVornConfigApp : public CAppHooks {
  public:
    CVornConfigApp();
    ~CVornConfigApp() override;
    CVornConfigApp(const CVornConfigApp&) = delete;
    CVornConfigApp& operator=(const CVornConfigApp&) = delete;

    // Builds the document and the main frame, opens a file named by args (the command line
    // without the program), shows the frame and, unless a file was opened, loads the last
    // configuration used. False when the named file cannot be opened.
    bool InitInstance(const QStringList& args);

    void OnAppAbout();
    // The application's help. There is no help file here: the call is only recorded.
    void WinHelp(unsigned context, int command) override;
    // The windows of note of the initialization settings, kept as the other pointers below.
    void WindowOfNote(AppWindow which, QWidget* window, bool made) override;

    CMainFrame* m_pMainFrame = nullptr;
    CVornConfigDoc* m_pDocument = nullptr;
    CVornConfigView* m_pView = nullptr;
    CBoardConfigTree* m_pBoardTree = nullptr;
    CBoardConfigDlg* m_pBoardConfigDlg = nullptr;
    QWidget* m_pInitTree = nullptr;
    QDialog* m_pInitSettingsDlg = nullptr;
    COsVersion m_osVersion;

    unsigned m_nLastHelpContext = 0;
    int m_nLastHelpCommand = 0;

  private:
    CAppHooks* m_previousHooks;
    std::unique_ptr<CVornConfigDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};

// The one application object (null before it is made and after it is gone).
CVornConfigApp* TheApp();

// Holds every window of the program on its screen, frame included, as it is shown; installed
// once, at start-up.
void KeepWindowsOnScreen();

} // namespace vcfg
