// The main frame's menus, accelerators, tool bar and status bar, built from tables.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "commands.hpp"
#include "mainframe.hpp"
#include "recentfiles.hpp"
#include "resources.hpp"
#include "vornconfigapp.hpp"
#include "vornconfigdoc.hpp"

namespace vcfg {

namespace {

using Handler = void (*)(CMainFrame&);

// Leaves the whole save to the application's document if there is one; otherwise the frame's own
// Save runs and the frame is refreshed here.
void FileSave(CMainFrame& f) {
    if (CVornConfigApp* app = TheApp(); app && app->m_pDocument) {
        app->m_pDocument->OnFileSave();
    } else {
        f.Save();
        f.UpdateFrame();
    }
}

void FileSaveAs(CMainFrame& f) {
    if (CVornConfigApp* app = TheApp(); app && app->m_pDocument) {
        app->m_pDocument->OnFileSaveAs();
    } else {
        f.SaveAs();
        f.UpdateFrame();
    }
}

void About(CMainFrame&) {
    if (CVornConfigApp* app = TheApp()) app->OnAppAbout();
}

// Every command: its id and its handler. A command without a handler is shown disabled, as
// are the print commands, the pane switches of a frame without panes, and the help commands,
// which have no help file here.
struct CommandDef {
    int id;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    Handler handler;
};
// CreateMenus makes one action per row. The menu, accelerator and tool bar tables refer to these
// by id, so an id used there needs a row here; ID_FILE_MRU_FILE1 is the exception and is handled
// apart.
const CommandDef kCommands[] = {
    {ID_FILE_NEW, [](CMainFrame& f) { f.OnFileNew(); }},
    {ID_FILE_OPEN, [](CMainFrame& f) { f.OnFileOpen(); }},
    {ID_FILE_SAVE, FileSave},
    {ID_FILE_SAVE_AS, FileSaveAs},
    {ID_FILE_PRINT, nullptr},
    {ID_FILE_PRINT_PREVIEW, nullptr},
    {ID_FILE_PAGE_SETUP, nullptr},
    {ID_APP_EXIT, [](CMainFrame& f) { f.close(); }},
    {ID_SETTINGS_CONFIGURATION, [](CMainFrame& f) { f.OnSettingsConfiguration(); }},
    {ID_SETTINGS_INITIALIZATION, [](CMainFrame& f) { f.OnSettingsInitialization(); }},
    {ID_NO_OPERATION, [](CMainFrame& f) { f.OnNoOperation(); }},
    {ID_VIEW_TOOLBAR, nullptr}, // toggles, connected below
    {ID_VIEW_STATUS_BAR, nullptr},
    {ID_HELP_FINDER, nullptr},
    {ID_APP_ABOUT, About},
    {ID_HELP, nullptr},
    {ID_CONTEXT_HELP, nullptr},
    {ID_NEXT_PANE, nullptr},
    {ID_PREV_PANE, nullptr},
};

// Menu 128: the menu, the item's text ("" for a separator) and its command.
struct MenuItemDef {
    // Rows of one menu must stand together: CreateMenus starts a new menu whenever this text
    // differs from the row before.
    const char* menu;
    const char* text;
    int id;
};
const MenuItemDef kMenu[] = {
    {"&File", "&New\tCtrl+N", ID_FILE_NEW},
    {"&File", "&Open...\tCtrl+O", ID_FILE_OPEN},
    {"&File", "&Save\tCtrl+S", ID_FILE_SAVE},
    {"&File", "Save &As...", ID_FILE_SAVE_AS},
    {"&File", "", 0},
    {"&File", "&Print...\tCtrl+P", ID_FILE_PRINT},
    {"&File", "Print Pre&view", ID_FILE_PRINT_PREVIEW},
    {"&File", "P&rint Setup...", ID_FILE_PAGE_SETUP},
    {"&File", "", 0},
    {"&File", "Recent File", ID_FILE_MRU_FILE1},
    {"&File", "", 0},
    {"&File", "E&xit", ID_APP_EXIT},
    {"&Settings", "&Configuration\tCtrl+C", ID_SETTINGS_CONFIGURATION},
    {"&Settings", "&Initialization\tCtrl+I", ID_SETTINGS_INITIALIZATION},
    {"&View", "&Toolbar", ID_VIEW_TOOLBAR},
    {"&View", "&Status Bar", ID_VIEW_STATUS_BAR},
    {"&Help", "&Help Topics", ID_HELP_FINDER},
    {"&Help", "", 0},
    {"&Help", "&About VornConfig...", ID_APP_ABOUT},
};

// Accelerators 128.
struct AcceleratorDef {
    int id;
    QKeyCombination key;
};
// These keys do the work; the key names after the tab in the menu texts are only shown, so a
// change here needs the same change there.
const AcceleratorDef kAccelerators[] = {
    {ID_SETTINGS_CONFIGURATION, Qt::CTRL | Qt::Key_C},
    {ID_SETTINGS_INITIALIZATION, Qt::CTRL | Qt::Key_I},
    {ID_FILE_NEW, Qt::CTRL | Qt::Key_N},
    {ID_FILE_OPEN, Qt::CTRL | Qt::Key_O},
    {ID_FILE_PRINT, Qt::CTRL | Qt::Key_P},
    {ID_FILE_SAVE, Qt::CTRL | Qt::Key_S},
    {ID_NO_OPERATION, Qt::CTRL | Qt::Key_U},
    {ID_HELP, QKeyCombination(Qt::Key_F1)},
    {ID_CONTEXT_HELP, Qt::SHIFT | Qt::Key_F1},
    {ID_NEXT_PANE, QKeyCombination(Qt::Key_F6)},
    {ID_PREV_PANE, Qt::SHIFT | Qt::Key_F6},
};

// Tool bar 128 (0: a separator) with the buttons' images.
struct ToolButtonDef {
    int id;
    QStyle::StandardPixmap image;
};
const ToolButtonDef kToolBar[] = {
    {ID_FILE_NEW, QStyle::SP_FileIcon},
    {ID_FILE_OPEN, QStyle::SP_DialogOpenButton},
    {ID_FILE_SAVE, QStyle::SP_DialogSaveButton},
    {0, QStyle::SP_CustomBase},
    {ID_SETTINGS_CONFIGURATION, QStyle::SP_FileDialogDetailedView},
    {ID_SETTINGS_INITIALIZATION, QStyle::SP_FileDialogContentsView},
    {0, QStyle::SP_CustomBase},
    {ID_APP_ABOUT, QStyle::SP_MessageBoxInformation},
    {ID_CONTEXT_HELP, QStyle::SP_TitleBarContextHelpButton},
};

} // namespace

// Makes the action for one command and enters it in m_actions, where Action and OnCommand find it.
// An id without a row in kCommands gets a disabled action.
QAction* CMainFrame::MakeAction(int id, const QString& text) {
    auto* action = new QAction(text, this);
    action->setData(id);
    const CommandDef* command = nullptr;
    for (const CommandDef& c : kCommands)
        if (c.id == id) command = &c;
    // The program's own prompt and tip: "prompt\ntip". The print commands' ids carry messages
    // of the Board Configurations dialog in that table, which are no prompts of theirs.
    const QString resource =
        command && command->handler ? QString::fromUtf8(LoadString(id)) : QString();
    // A string "Opens a file\nOpen" gives the status tip "Opens a file" and the tool tip "Open".
    // Without a second part, the tool tip stays Qt's default, taken from the action's text.
    if (!resource.isEmpty()) {
        action->setStatusTip(resource.section(QLatin1Char('\n'), 0, 0));
        const QString tip = resource.section(QLatin1Char('\n'), 1, 1);
        if (!tip.isEmpty()) action->setToolTip(tip);
    }
    // The two view toggles stay enabled though they have no handler; CreateToolBar and
    // CreateStatusBar connect them.
    if (command && command->handler) {
        Handler handler = command->handler;
        connect(action, &QAction::triggered, this, [this, handler] { handler(*this); });
    } else if (id != ID_VIEW_TOOLBAR && id != ID_VIEW_STATUS_BAR) {
        action->setEnabled(false);
    }
    m_actions[id] = action;
    addAction(action); // accelerators work wherever the action stands
    return action;
}

// Makes the actions first, then places them in menus, then sets the shortcuts. It must run before
// CreateToolBar and CreateStatusBar, which use the result of Action without a null check.
void CMainFrame::CreateMenus() {
    std::map<int, QString> texts;
    for (const MenuItemDef& item : kMenu)
        if (item.id) texts[item.id] = QString::fromUtf8(item.text);
    // A command outside the menus, such as ID_NO_OPERATION, gets an empty text here and is reached
    // by its shortcut.
    for (const CommandDef& c : kCommands)
        MakeAction(c.id, texts[c.id]);

    QMenu* menu = nullptr;
    QString current;
    for (const MenuItemDef& item : kMenu) {
        if (current != QString::fromUtf8(item.menu)) {
            current = QString::fromUtf8(item.menu);
            menu = menuBar()->addMenu(current);
            if (current == QStringLiteral("&File")) m_fileMenu = menu;
        }
        if (!item.id) {
            menu->addSeparator();
        } else if (item.id == ID_FILE_MRU_FILE1) {
            // This item is no command: it shows, disabled, while the list is empty and marks where
            // RebuildRecentFiles inserts the entries.
            m_recentAnchor = menu->addAction(QString::fromUtf8(item.text));
            m_recentAnchor->setEnabled(false);
        } else {
            menu->addAction(Action(item.id));
        }
    }
    for (const AcceleratorDef& a : kAccelerators)
        Action(a.id)->setShortcut(QKeySequence(a.key));
    // The list is read again at each opening, as it may have changed since the last UpdateFrame.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentFiles);
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 15));
    for (const ToolButtonDef& button : kToolBar) {
        if (!button.id) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = Action(button.id);
        // The menu item uses the same action, so it shares the icon and the enabled state.
        action->setIcon(QApplication::style()->standardIcon(button.image));
        m_toolBar->addAction(action);
    }
    QAction* toggle = Action(ID_VIEW_TOOLBAR);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, m_toolBar, &QToolBar::setVisible);
    // The tool bar can also be hidden from the main window's context menu, and the check mark must
    // follow. The two connections do not loop, because toggled is emitted only on a change.
    connect(m_toolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->showMessage(QStringLiteral("Ready"));
    // The lock-key indicators; the keys' state cannot be read here, so they stay dim.
    for (const char* pane : {"CAP", "NUM", "SCRL"}) {
        auto* label = new QLabel(QString::fromUtf8(pane), bar);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
    }
    QAction* toggle = Action(ID_VIEW_STATUS_BAR);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    connect(toggle, &QAction::toggled, bar, &QStatusBar::setVisible);
}

// Replaces the numbered entries of the File menu with the current list. It runs again and again,
// so it first removes what the last run left in the menu and in m_actions.
void CMainFrame::RebuildRecentFiles() {
    // Both are null until CreateMenus has run.
    if (!m_fileMenu || !m_recentAnchor) return;
    for (QAction* action : m_recentActions) {
        // The id must go too: with a shorter list, OnCommand would otherwise find an action that
        // is about to be deleted.
        m_actions.erase(action->data().toInt());
        m_fileMenu->removeAction(action);
        action->deleteLater(); // it may be the action being triggered
    }
    m_recentActions.clear();
    std::vector<std::string> files = ReadRecentFileList();
    m_recentAnchor->setVisible(files.empty());
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // The third file has i = 2, the id 57618 and a text that starts with "&3".
        const int id = ID_FILE_MRU_FILE1 + i;
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
                                       QString::fromStdString(files[static_cast<std::size_t>(i)])),
                                   this);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, i] { OnRecentFile(i); });
        // Inserting each entry before the anchor keeps the order of the list.
        m_fileMenu->insertAction(m_recentAnchor, action);
        m_recentActions.push_back(action);
        m_actions[id] = action;
    }
}

} // namespace vcfg
