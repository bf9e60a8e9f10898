#include "vornconfigapp.hpp"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>

#include "aboutdlg.hpp"
#include "choosers.hpp"
#include "mainframe.hpp"
#include "recentfiles.hpp"
#include "vorn/screenhold.hpp"
#include "vornconfigdoc.hpp"

namespace vcfg {

namespace {

CVornConfigApp* g_app = nullptr;

// The dialogs are built once and shown again and again: a hidden one comes back in its own
// last frame. The floating tool bar, a tool window, places itself.
constexpr vorn::ScreenHoldRules kScreenHold{.tools = false,
                                            .drawers = true,
                                            .hiddenFrame = vorn::HiddenFrame::Own,
                                            .corner = vorn::FrameCorner::ClientLessFrame};

} // namespace

CVornConfigApp* TheApp() {
    return g_app;
}

void KeepWindowsOnScreen() {
    vorn::KeepWindowsOnScreen(kScreenHold);
}

CVornConfigApp::CVornConfigApp() : m_previousHooks(SetAppHooks(this)) {
    g_app = this;
}

CVornConfigApp::~CVornConfigApp() {
    m_frame.reset();
    m_document.reset();
    if (g_app == this) g_app = nullptr;
    if (AppHooks() == this) SetAppHooks(m_previousHooks);
}

bool CVornConfigApp::InitInstance(const QStringList& args) {
    KeepWindowsOnScreen();
    // Settings live under HKEY_CURRENT_USER\Software\VORN\VornConfig; the recent-file list
    // keeps four entries there.
    if (ProgramFolder().empty())
        SetProgramFolder(QCoreApplication::applicationDirPath().toStdString());

    m_document = std::make_unique<CVornConfigDoc>();
    m_frame = std::make_unique<CMainFrame>();

    // A file named on the command line is opened; the last configuration is then not loaded
    // over it, which would append its boards to the ones just read.
    bool opened = false;
    if (!args.isEmpty()) {
        // A relative name is meant from the current folder when the file stands there; a bare
        // name that does not is looked up in the Windows directory.
        QFileInfo named(args.constFirst());
        std::string path =
            (named.isRelative() && named.exists() ? named.absoluteFilePath() : args.constFirst())
                .toStdString();
        if (!m_document->OnOpenDocument(path)) return false;
        AddToRecentFileList(path);
        opened = true;
    } else {
        m_document->OnNewDocument();
    }

    m_frame->show();
    m_osVersion = OsVersion();

    if (!opened) m_frame->LoadLastConfiguration();
    m_frame->m_bConfigLoaded = 1;
    m_frame->UpdateFrame();
    return true;
}

void CVornConfigApp::OnAppAbout() {
    CAboutDlg about(m_pMainFrame);
    about.DoModal();
}

void CVornConfigApp::WindowOfNote(AppWindow which, QWidget* window, bool made) {
    auto keep = [&](auto*& kept, auto* shown) {
        if (made)
            kept = shown;
        else if (kept == shown)
            kept = nullptr;
    };
    if (which == AppWindow::InitSettingsTree)
        keep(m_pInitTree, window);
    else
        keep(m_pInitSettingsDlg, static_cast<QDialog*>(window));
}

void CVornConfigApp::WinHelp(unsigned context, int command) {
    m_nLastHelpContext = context;
    m_nLastHelpCommand = command;
}

} // namespace vcfg
