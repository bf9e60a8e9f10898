// The application's start-up and the main frame's commands, menus and tool bar, with real
// files in a temporary folder and every message, chooser and modal dialog scripted.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "aboutdlg.hpp"
#include "commands.hpp"
#include "guitestutil.hpp"
#include "mainframe.hpp"
#include "recentfiles.hpp"
#include "resources.hpp"
#include "vornconfigapp.hpp"
#include "vornconfigdoc.hpp"
#include "vornplat/registry.h"

#include <filesystem>

using namespace vcfg;
using vcfgtest::BoardSection;
using vcfgtest::Q;

// Starts the real application object against a temporary folder and drives its main frame through
// command ids, then compares the frame's state, the recorded prompts and the files written. Each
// test function gets a new environment and one ready-made configuration file, and calls Start
// before it touches the frame. Chooser answers, message replies and dialog handlers have to be
// queued before the command that uses them, because OnCommand runs its prompts and modal dialogs
// to the end before it returns. Recent-file entries likewise have to exist before Start, which
// reads them.
class MainFrameTest : public QObject {
    Q_OBJECT

  private:
    // Has to outlive app, which works in its folder and through its prompts and modal hook. Being
    // declared first, it is also destroyed last if the members go down without cleanup.
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CVornConfigApp> app;
    std::string con;

    // Valid only after Start has created app; before that the pointer is null.
    CMainFrame& Frame() { return *app->m_pMainFrame; }
    // Starts the program with args; the start-up message, if any, is answered by the script.
    bool Start(const QStringList& args = {}) {
        // The new application is built before the assignment destroys the old one, so a test that
        // starts twice must reset app first or two would exist at once.
        app = std::make_unique<CVornConfigApp>();
        return app->InitInstance(args);
    }
    // Hidden actions are left out and a separator becomes "-", so one list comparison checks
    // texts, order and grouping together.
    static QStringList MenuTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (a->isVisible()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

  private slots:
    // Qt Test calls this before each test function, so no recent-file entry or saved file carries
    // over from one test to the next. The configuration has a single section, Board0, whose
    // capabilities file is written first because the section needs its path.
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        con = env->Con("rig.con", BoardSection(0, "0", env->Caps("abc.cap")));
    }
    void cleanup() {
        // The application goes first, while its folder, registry and prompts are still in place;
        // destroying env restores the previous modal hook, OS version and program folder.
        app.reset();
        env.reset();
    }

    void firstStartShowsItsMessageOnce() {
        QVERIFY(Start());
        // Comparing the whole list proves that the message came exactly once and that nothing else
        // was asked.
        QCOMPARE(env->prompts.Texts(), std::vector<std::string>{kMsgNoLastConfig});
        QVERIFY(env->prompts.shown[0].icon == Icon::Warning);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled"));
        QVERIFY(Frame().m_boards.empty());
        // The flag is 1 even though no file was read: an untitled, empty configuration counts as
        // loaded, and both settings commands are enabled for it.
        QCOMPARE(Frame().m_bConfigLoaded, 1);
        QVERIFY(Frame().Action(ID_SETTINGS_CONFIGURATION)->isEnabled());
        QVERIFY(Frame().Action(ID_SETTINGS_INITIALIZATION)->isEnabled());
        QVERIFY(Frame().isVisible());
        QVERIFY(app->m_pDocument && app->m_pView && app->m_pBoardConfigDlg && app->m_pBoardTree);
        QCOMPARE(app->m_osVersion.platform, 2);
    }

    void startUpLoadsTheLastConfiguration() {
        AddToRecentFileList(con);
        QVERIFY(Start());
        QVERIFY(env->prompts.shown.empty());
        QCOMPARE(Frame().windowTitle(), QStringLiteral("rig.con"));
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
    }

    // The recent list names other.con while the command line names rig.con, so the path and title
    // show which one was loaded. A single board shows that the second file was not added on top of
    // the first.
    void commandLineOpenIsNotFollowedByTheLastConfiguration() {
        std::string other = env->Con("other.con", BoardSection(0, "0", env->Caps("o.cap")));
        AddToRecentFileList(other);
        QVERIFY(Start({Q(con)}));
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
        QCOMPARE(Frame().m_strConfigPath, con);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("rig.con"));
        // Opening from the command line also moves the file to the front of the recent list, ahead
        // of other.con.
        QCOMPARE(ReadRecentFileList().front(), con);
        QVERIFY(env->prompts.shown.empty());
        app.reset();
        env->prompts.Clear();
        // A named file that does not exist makes InitInstance return false after one message.
        QVERIFY(!Start({Q(env->dir.File("none.con"))}));
        QCOMPARE(env->prompts.shown.size(), std::size_t(1));
    }

    void menusAcceleratorsAndToolBar() {
        QVERIFY(Start());
        QList<QMenu*> menus;
        for (QAction* a : Frame().menuBar()->actions())
            menus << a->menu();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->title(), QStringLiteral("&File"));
        QCOMPARE(MenuTexts(menus[0]),
                 (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...",
                              "-", "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                              "Recent File", "-", "E&xit"}));
        QCOMPARE(MenuTexts(menus[1]),
                 (QStringList{"&Configuration\tCtrl+C", "&Initialization\tCtrl+I"}));
        QCOMPARE(MenuTexts(menus[2]), (QStringList{"&Toolbar", "&Status Bar"}));
        QCOMPARE(MenuTexts(menus[3]), (QStringList{"&Help Topics", "-", "&About VornConfig..."}));
        for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PAGE_SETUP}) {
            QVERIFY(!Frame().Action(id)->isEnabled());
            QVERIFY(Frame().Action(id)->statusTip().isEmpty()); // no message as a prompt
        }
        // The index counts separators: four file commands, a separator, three print commands and
        // another separator take 0 to 8, which leaves 9 for the recent-file entry.
        QVERIFY(!menus[0]->actions()[9]->isEnabled()); // no recent files yet

        // Some of these commands, such as ID_NO_OPERATION and the two pane commands, appear in no
        // menu, yet Action must still return an action that carries their shortcut.
        const struct {
            int id;
            const char* key;
        } keys[] = {{ID_SETTINGS_CONFIGURATION, "Ctrl+C"},
                    {ID_SETTINGS_INITIALIZATION, "Ctrl+I"},
                    {ID_FILE_NEW, "Ctrl+N"},
                    {ID_FILE_OPEN, "Ctrl+O"},
                    {ID_FILE_PRINT, "Ctrl+P"},
                    {ID_FILE_SAVE, "Ctrl+S"},
                    {ID_NO_OPERATION, "Ctrl+U"},
                    {ID_HELP, "F1"},
                    {ID_CONTEXT_HELP, "Shift+F1"},
                    {ID_NEXT_PANE, "F6"},
                    {ID_PREV_PANE, "Shift+F6"}};
        for (const auto& k : keys)
            QCOMPARE(Frame().Action(k.id)->shortcut(), QKeySequence(QString::fromUtf8(k.key)));

        // Each button's action carries its command id as data, and a separator is recorded as 0.
        // The expected ids are written as plain numbers, so renumbering a command constant would
        // fail here.
        QList<int> buttons;
        for (QAction* a : Frame().ToolBar()->actions())
            buttons << (a->isSeparator() ? 0 : a->data().toInt());
        QCOMPARE(buttons, (QList<int>{57600, 57601, 57603, 0, 32772, 32782, 0, 57664, 57669}));
        QCOMPARE(Frame().Action(ID_FILE_NEW)->toolTip(), QStringLiteral("New"));
        QCOMPARE(Frame().Action(ID_FILE_NEW)->statusTip(),
                 QStringLiteral("Create a new configuration"));
        QCOMPARE(Frame().Action(ID_SETTINGS_CONFIGURATION)->statusTip(),
                 QStringLiteral("Display the board configuration dialog."));

        Frame().OnCommand(ID_VIEW_TOOLBAR);
        QVERIFY(Frame().ToolBar()->isHidden());
        // OnCommand's result tells whether the command was handled: the no-operation command
        // counts as handled, the disabled print command does not.
        QVERIFY(Frame().OnCommand(ID_NO_OPERATION));
        QVERIFY(!Frame().OnCommand(ID_FILE_PRINT));
    }

    void newAsksFirstAndCancelKeepsTheConfiguration() {
        AddToRecentFileList(con);
        QVERIFY(Start());
        // This edit is what makes New ask. It survives the Cancel, so the second New asks again
        // and takes the No.
        Frame().m_environment.SetEnvString("Unsaved");
        env->prompts.Reply(Answer::Cancel);
        // True even though the user cancelled: the result means that the command was handled, not
        // that a new configuration was made. The board count and title show the outcome.
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("rig.con"));
        env->prompts.Reply(Answer::No);
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        QVERIFY(Frame().m_boards.empty());
        QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled"));
        // Answering No must drop the edit without writing it to the file.
        QVERIFY(vt::ReadFile(con).find("Unsaved") == std::string::npos);
    }

    void saveOnAnUntitledConfigurationRunsSaveAs() {
        QVERIFY(Start());
        env->prompts.Clear();
        // The name is given without an extension; the title and the file on disk show that the
        // save adds ".con".
        env->prompts.Choose(env->dir.File("fresh"));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        QCOMPARE(env->prompts.choosers.size(), std::size_t(1));
        QVERIFY(env->prompts.choosers[0].save);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("fresh.con"));
        QVERIFY(vt::ReadFile(env->dir.File("fresh.con")).find("[Environment]") == 0);
        // The recent-file list shows the file.
        Frame().UpdateFrame();
        QAction* recent = Frame().Action(ID_FILE_MRU_FILE1);
        QVERIFY(recent);
        // The entry is the mnemonic number followed by the full path, not just the file name.
        QCOMPARE(recent->text(), Q("&1 " + env->dir.File("fresh.con")));
    }

    // The caption shows the new name while the save's questions are on screen.
    void saveAsShowsTheNewNameBeforeTheSavesQuestions() {
        // Notes the window title at the moment of each message, then passes the call to the base
        // class so that scripted answers still work. A check after the command could not tell when
        // the title changed.
        struct CaptionAtEachQuestion : CScriptedPrompts {
            QWidget* window = nullptr;
            QStringList captions;
            Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                              Icon icon) override {
                captions << window->windowTitle();
                return CScriptedPrompts::MessageBox(text, caption, buttons, icon);
            }
        } prompts;
        // Starts under env's prompts, which take the start-up message. The local prompts are
        // installed afterwards and so record only what the save asks; window must be set by then,
        // since MessageBox dereferences it.
        QVERIFY(Start());
        prompts.window = &Frame();
        CPromptsScope scope(&prompts);
        prompts.Choose(env->dir.File("fresh"));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE_AS));
        // The board initialization file is still unnamed: the save says so.
        QCOMPARE(prompts.Texts(), std::vector<std::string>{LoadString(kIdsIniFileNeeded)});
        QCOMPARE(prompts.captions, QStringList{QStringLiteral("fresh.con")});
        QCOMPARE(Frame().windowTitle(), QStringLiteral("fresh.con"));
    }

    void openAndRecentFileCommands() {
        QVERIFY(Start());
        env->prompts.Clear();
        env->prompts.Choose(con);
        QVERIFY(Frame().OnCommand(ID_FILE_OPEN));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("rig.con"));
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
        // No reply is queued, because a configuration that was just opened has no changes to ask
        // about.
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        QVERIFY(Frame().m_boards.empty());
        // The earlier open put rig.con first in the recent list, so this command loads it again.
        QVERIFY(Frame().OnCommand(ID_FILE_MRU_FILE1));
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
        QCOMPARE(Frame().m_strConfigPath, con);
    }

    void settingsConfigurationRunsTheBoardDialog() {
        AddToRecentFileList(con);
        QVERIFY(Start());
        // The handler runs inside OnCommand below. A failed QVERIFY or QCOMPARE in it marks the
        // test as failed but returns only from the handler, so the command still carries on.
        env->ThenAs<CBoardConfigDlg>([this](CBoardConfigDlg& d) {
            QCOMPARE(d.Tree().topLevelItemCount(), 2);
            // Queued inside the handler, just before OnAddBoard uses the two chooser answers in
            // this order.
            env->prompts.Choose(env->dir.File("abc.cap")).Choose("");
            d.OnAddBoard();
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        QCOMPARE(Frame().m_boards.size(), std::size_t(2));
        QCOMPARE(Frame().m_bDevicesLoaded, 1);
        QVERIFY(Frame().IsModified());
        // Saving now registers the kernel drivers of both boards.
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        // A result of 0 means that the key could be opened, so the save must have created it.
        QCOMPARE(vp::RegOpenKey(vp::RegHive::LocalMachine,
                                "SYSTEM\\CurrentControlSet\\Services\\abc\\Devices\\abcDevice\\1"),
                 0u);
        QVERIFY(vt::ReadFile(con).find("[Board1]") != std::string::npos);
    }

    void settingsInitializationRunsItsStandIn() {
        AddToRecentFileList(con);
        QVERIFY(Start());
        env->Then([](CDataDialog& d) {
            auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("tree1000"));
            QVERIFY(tree);
            QCOMPARE(tree->topLevelItemCount(), 1);
            QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Board0 = Abc100"));
            QCOMPARE(d.windowTitle(), QStringLiteral("VORN Initialization Settings"));
            d.reject();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QCOMPARE(Frame().m_bDevicesLoaded, 1);
        QCOMPARE(Frame().m_bInitSettingsModified, 0);
        // Accepting is enough to set the modified flag, even with nothing edited; the rejected run
        // above left it at 0.
        env->Then([](CDataDialog& d) { d.accept(); });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QCOMPARE(Frame().m_bInitSettingsModified, 1);
        QVERIFY(Frame().IsModified());
    }

    void closeAsksWhenModified() {
        AddToRecentFileList(con);
        QVERIFY(Start());
        QVERIFY(Frame().close()); // nothing changed: no question
        QVERIFY(env->prompts.shown.empty());
        // The successful close hid the window, so it is shown again before the refused close is
        // checked.
        Frame().show();
        // Sets the flag directly, which is enough to make close ask without going through a
        // dialog.
        Frame().m_bBoardsModified = 1;
        env->prompts.Reply(Answer::Cancel);
        QVERIFY(!Frame().close());
        QVERIFY(Frame().isVisible());
        env->prompts.Reply(Answer::Yes);
        QVERIFY(Frame().close());
        // Saving over an existing file leaves a backup beside it, here rig.con.bak, which proves
        // that the Yes really saved.
        QVERIFY(std::filesystem::exists(con + ".bak"));
    }

    // Exit, Yes, and a save that could not write the device settings (the board
    // initialization file is still unnamed): the program stays open, still modified, and the
    // next Exit asks again.
    void exitAfterAYesWhoseSaveDidNotCompleteAsksAgain() {
        QVERIFY(Start());
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        Frame().m_environment.SetEnvString("Unsaved");
        env->prompts.Clear();
        // Yes answers the save question; the path answers the chooser that follows because the
        // configuration is untitled.
        env->prompts.Reply(Answer::Yes).Choose(env->dir.File("fresh.con"));
        // The result is true although the program stays open, so visibility is what tells whether
        // the exit went through.
        QVERIFY(Frame().OnCommand(ID_APP_EXIT));
        QVERIFY(Frame().isVisible());
        QCOMPARE(env->prompts.Texts(), (std::vector<std::string>{LoadString(kIdsSaveModified),
                                                                 LoadString(kIdsIniFileNeeded)}));
        // The configuration file is written even though the save did not complete, so its
        // existence alone does not mean that the changes are all stored. The modified flag stays
        // set for that reason.
        QVERIFY(std::filesystem::exists(env->dir.File("fresh.con")));
        QVERIFY(Frame().IsModified());

        env->prompts.Clear();
        env->prompts.Reply(Answer::Cancel);
        QVERIFY(Frame().OnCommand(ID_APP_EXIT));
        QVERIFY(Frame().isVisible());
        QCOMPARE(env->prompts.Texts(), std::vector<std::string>{LoadString(kIdsSaveModified)});
        env->prompts.Reply(Answer::No);
        QVERIFY(Frame().OnCommand(ID_APP_EXIT));
        QVERIFY(!Frame().isVisible());
    }

    void aboutRunsItsDialog() {
        QVERIFY(Start());
        env->ThenAs<CAboutDlg>([](CAboutDlg& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("About VornConfig"));
            auto* version = d.findChild<QLabel*>(QStringLiteral("version"));
            QVERIFY(version);
            QCOMPARE(version->text(), QStringLiteral("VornConfig Version 1.0"));
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_APP_ABOUT));
        // Proves that the handler ran; without a dialog, its checks would be skipped unnoticed.
        QCOMPARE(env->modalRuns, 1);
    }
};

// Supplies a main that creates the QApplication and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(MainFrameTest)
#include "mainframe_guitest.moc"
