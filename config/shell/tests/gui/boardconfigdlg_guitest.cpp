// The Board Configurations dialog driven through its load, its tree and its buttons, with
// the edit dialogs played by the modal-dialog queue and the messages and choosers scripted.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

#include "boardconfigdlg.hpp"
#include "commands.hpp"
#include "configqtprompts.hpp"
#include "guitestutil.hpp"
#include "ioaddressdlg.hpp"
#include "resources.hpp"
#include "settingsdlg_shared.hpp"
#include "vornconfigapp.hpp"

using namespace vcfg;
using vcfgtest::BoardSection;
using vcfgtest::CapsSpec;
using vcfgtest::Q;

// Runs the dialog against a real frame model with three boards. Each test loads the dialog, picks
// tree items by their item data, and calls the handlers or sends keys and mouse events. Since edit
// dialogs and choosers block, their answers are queued before the action that opens them. Edits
// show in the tree at once but reach the frame only on OK, so many tests compare the two sides
// before and after accept or reject.
class BoardConfigDlgTest : public QObject {
    Q_OBJECT

  private:
    // The dialog holds a reference to the frame, and both work inside the environment, so cleanup
    // releases them in the reverse of this order.
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CMainFrameModel> frame;
    std::unique_ptr<CBoardConfigDlg> dlg;
    std::string abc, pnp;

    // Item 0 is the environment, so the board at position n is top-level item n + 1.
    QTreeWidgetItem* Top(int i) { return dlg->Tree().topLevelItem(i); }
    static unsigned Data(QTreeWidgetItem* item) { return CBoardConfigTree::ItemData(item); }
    // Double-clicks the child of top-level item top whose item data is data.
    void DoubleClick(int top, unsigned data) {
        QTreeWidgetItem* branch = Top(top);
        for (int i = 0; i < branch->childCount(); ++i)
            if (Data(branch->child(i)) == data) {
                // The handler works on the current item, so that has to be set first. Calling it
                // directly needs no visible window; the real mouse path has its own test at the
                // end.
                dlg->Tree().setCurrentItem(branch->child(i));
                dlg->OnDblclkTree();
                return;
            }
        // QFAIL records the failure and leaves this helper only, so the calling test goes on to
        // its next line.
        QFAIL("no such item");
    }
    // An item that is not there gives a null string, so comparing it with an expected text fails
    // instead of crashing.
    QString ChildText(int top, unsigned data) {
        QTreeWidgetItem* branch = Top(top);
        for (int i = 0; i < branch->childCount(); ++i)
            if (Data(branch->child(i)) == data) return branch->child(i)->text(0);
        return {};
    }

  private slots:
    // Qt Test calls init before and cleanup after each test function, so no edit carries over from
    // one test to the next.
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        abc = env->Caps("abc.cap");
        pnp = env->Caps("pnp.cap",
                        CapsSpec{.model = "Pnp9", .systemDriver = "p.sys", .plugAndPlay = true});
        frame = std::make_unique<CMainFrameModel>();
        // Boards 0 and 2 use the abc capabilities and board 1 the Plug&Play ones. In the tests
        // below, top-level items 1 and 3 therefore have an address item and item 2 has none.
        std::string con = env->Con("rig.con", BoardSection(0, "0", abc) +
                                                  BoardSection(1, "1", pnp, "DeviceDrvPath=/x/\n") +
                                                  BoardSection(2, "2", abc));
        QCOMPARE(frame->LoadConfiguration(con), 1);
        dlg = std::make_unique<CBoardConfigDlg>(*frame);
        dlg->Load();
    }
    void cleanup() {
        dlg.reset();
        frame.reset();
        env.reset();
    }

    void treeShowsTheEnvironmentAndEveryBoard() {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("VORN Board Configurations"));
        QCOMPARE(dlg->Tree().topLevelItemCount(), 4);
        QTreeWidgetItem* environment = Top(0);
        QCOMPARE(environment->text(0), QStringLiteral("Environment"));
        // The data value names the kind of item, not the board: 0x806601xx belongs to the
        // environment and 0x806602xx to a board, with 00 at the end for the branch. Every board
        // uses the same values, so a test also has to say which top-level item it means.
        QCOMPARE(Data(environment), 0x80660100u);
        QVERIFY(environment->isExpanded());
        QCOMPARE(environment->childCount(), 3);
        QCOMPARE(environment->child(0)->text(0), QStringLiteral("EnvString = Test rig"));
        QCOMPARE(Data(environment->child(2)), 0x80660103u);
        QCOMPARE(environment->child(2)->text(0), QStringLiteral("AutoLoad = YES"));
        QCOMPARE(dlg->Tree().currentItem(), environment->child(0));

        QTreeWidgetItem* board0 = Top(1);
        QCOMPARE(board0->text(0), QStringLiteral("Board0 = Abc100"));
        QCOMPARE(Data(board0), 0x80660200u);
        QVERIFY(!board0->isExpanded());
        // The order in the tree is not the order of the numbers: the BoardID item, 202, comes
        // before the BoardString item, 201.
        const unsigned order[] = {0x80660202u, 0x80660201u, 0x80660203u, 0x80660204u,
                                  0x80660205u, 0x80660206u, 0x80660207u};
        QCOMPARE(board0->childCount(), 7);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Data(board0->child(i)), order[i]);
        QCOMPARE(board0->child(0)->text(0), QStringLiteral("BoardID = 0"));
        QCOMPARE(board0->child(5)->text(0), QStringLiteral("DeviceSystemDrv = abcDevice0"));
        QCOMPARE(board0->child(6)->text(0), QStringLiteral("IoBaseAddr = 0x300"));
        QCOMPARE(Top(2)->text(0), QStringLiteral("Board1 = Pnp9"));
        QCOMPARE(Top(2)->childCount(), 6); // a Plug&Play board has no address item
        QVERIFY(dlg->Tree().HasImageList());
        QVERIFY(!board0->icon(0).isNull());
    }

    void environmentKeysAreEditedAndCommittedByOk() {
        // Queued before the double click, because the edit dialog runs modally inside it and the
        // queue plays the user meanwhile.
        env->ThenAs<CEnvStringDlg>([](CEnvStringDlg& d) {
            QCOMPARE(d.Edit()->text(), QStringLiteral("Test rig"));
            QCOMPARE(d.windowTitle(), QStringLiteral("Environment User String"));
            d.Edit()->setText(QStringLiteral("Bench"));
            d.accept();
        });
        DoubleClick(0, 0x80660101u);
        QCOMPARE(ChildText(0, 0x80660101u), QStringLiteral("EnvString = Bench"));

        env->ThenAs<CAutoLoadDlg>([](CAutoLoadDlg& d) {
            QVERIFY(d.CheckBox()->isChecked());
            d.CheckBox()->setChecked(false);
            d.accept();
        });
        DoubleClick(0, 0x80660103u);
        QCOMPARE(ChildText(0, 0x80660103u), QStringLiteral("AutoLoad = NO"));

        // The initialization file is picked with a chooser rather than an edit dialog, so the
        // answer goes to the prompts and not to the dialog queue.
        env->prompts.Choose(env->dir.File("other.ini"));
        DoubleClick(0, 0x80660102u);
        QCOMPARE(ChildText(0, 0x80660102u), Q("BoardIniFile = " + env->dir.File("other.ini")));

        // A cancelled edit changes nothing.
        env->Then([](CDataDialog& d) { d.reject(); });
        DoubleClick(0, 0x80660101u);
        QCOMPARE(ChildText(0, 0x80660101u), QStringLiteral("EnvString = Bench"));

        // After three edits that the tree already shows, the frame still has its old value. Only
        // accept below carries them over.
        QCOMPARE(frame->m_environment.GetEnvString(), std::string("Test rig"));
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(frame->m_environment.GetEnvString(), std::string("Bench"));
        QCOMPARE(frame->m_environment.GetAutoLoad(), std::string("NO"));
        QCOMPARE(frame->m_environment.GetBoardIniFile(), env->dir.File("other.ini"));
        QVERIFY(frame->IsModified());
        // The tree gives up its image list when the dialog closes.
        QVERIFY(!dlg->Tree().HasImageList());
        // OK leaves the devices marked as loaded, whereas the cancel test below finds this flag
        // still at 0.
        QCOMPARE(frame->m_bDevicesLoaded, 1);
    }

    // A user string longer than 80 characters, as a file may hold, is refused on OK until it
    // is shortened; the dialog stays open meanwhile.
    void longUserStringsAreRefused() {
        const std::string longText(90, 'x');
        // Set directly in the frame, past the dialog's limit, as a loaded file could do. Load then
        // has to run again to bring the text into the tree.
        frame->m_environment.SetEnvString(longText);
        frame->m_boards[0]->SetBoardString(longText);
        dlg->Load();
        // The environment's string and the board's string go through the same steps, as both
        // dialogs derive from CUserStringDlg.
        for (unsigned item : {0x80660101u, 0x80660201u}) {
            env->prompts.Clear();
            env->Then([&](CDataDialog& dialog) {
                auto& d = static_cast<CUserStringDlg&>(dialog);
                // The long text is shown in full and not cut to 80, so the user can choose what to
                // shorten.
                QCOMPARE(d.Edit()->text(), Q(longText));
                d.accept();
                // Rejected is also the result of a dialog that has not ended yet, so this says
                // that accept did not go through.
                QCOMPARE(d.result(), int(QDialog::Rejected));
                QCOMPARE(env->prompts.Texts(),
                         std::vector<std::string>{"Please enter no more than 80 characters."});
                QVERIFY(env->prompts.shown[0].icon == Icon::Warning);
                // Exactly 80 characters pass, so the limit itself is allowed.
                d.Edit()->setText(QString(80, QLatin1Char('y')));
                d.accept();
                QCOMPARE(d.result(), int(QDialog::Accepted));
            });
            DoubleClick(item == 0x80660101u ? 0 : 1, item);
        }
        QCOMPARE(ChildText(0, 0x80660101u), Q("EnvString = " + std::string(80, 'y')));
        QCOMPARE(ChildText(1, 0x80660201u), Q("BoardString = " + std::string(80, 'y')));
    }

    // A user string of the full 80 characters shows whole in its dialog.
    void userStringDialogsShowTheWholeLimit() {
        const QString text = QStringLiteral(
            "Rack 4, slot 2: amplifier board of the vibration rig in hall B (spare, checked).");
        QCOMPARE(text.size(), 80);
        CLdsStringDlg deviceString; // a logical device's, of the same kind
        for (CUserStringDlg* d : std::initializer_list<CUserStringDlg*>{
                 &dlg->m_envStringDlg, &dlg->m_boardStringDlg, &deviceString}) {
            // Load carries m_strText into the edit field, so the text has to be set first.
            d->m_strText = text.toStdString();
            d->Load();
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QLineEdit* edit = d->Edit();
            // The margin of 4 pixels leaves some room beside the text. On a failure both widths
            // are printed, as they depend on the font in use.
            QVERIFY2(edit->width() > edit->fontMetrics().horizontalAdvance(text) + 4,
                     qPrintable(QStringLiteral("%1 pixels for %2")
                                    .arg(edit->width())
                                    .arg(edit->fontMetrics().horizontalAdvance(text))));
            d->reject();
        }
    }

    // A value longer than the tree is wide scrolls sideways instead of being cut, and the
    // item under the pointer shows its whole text as a tool tip.
    void longValuesScrollSidewaysAndShowAsToolTips() {
        // W is among the widest letters, so 80 of them are sure to be wider than the 400 pixels of
        // the window.
        const std::string text(80, 'W');
        frame->m_boards[0]->SetBoardString(text);
        dlg->Load();
        dlg->resize(400, 300);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTreeWidget& tree = dlg->Tree();
        // An item in a closed branch has no rectangle on the screen, and the tool tip below needs
        // one.
        Top(1)->setExpanded(true);
        // Looks the item up through the boards of the dialog's working copy, not through those of
        // the frame, as the tree belongs to that copy.
        QTreeWidgetItem* item =
            CBoardConfigDlg::ItemOf(*dlg->Work().Boards()[0], CBoardNode::kBoardString);
        QVERIFY(item);
        QCOMPARE(item->text(0), Q("BoardString = " + text));
        // The column takes its new width only once events have run, so the check is repeated until
        // it holds. The plain checks after it rely on that.
        QTRY_VERIFY(tree.columnWidth(0) >= tree.header()->sectionSizeHint(0));
        QVERIFY(tree.columnWidth(0) > tree.viewport()->width());
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);

        const QPoint at = tree.visualItemRect(item).center();
        // The event goes to the viewport, where an item view handles tool tips, and the position
        // is given in the viewport's coordinates.
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree.viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), item->text(0));
        // The tool tip is shared by the whole program, so it is hidden before another test can
        // meet it.
        QToolTip::hideText();
        dlg->reject();
    }

    // F2 and Enter on a selected key open its editor; Enter on a branch is the dialog's OK.
    void keysEditFromTheKeyboard() {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTreeWidget& tree = dlg->Tree();
        tree.setFocus();
        tree.setCurrentItem(Top(0)->child(0)); // EnvString
        // Both Enter keys are covered, since Qt reports the one on the number pad as Key_Enter and
        // the main one as Key_Return.
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter}) {
            env->ThenAs<CEnvStringDlg>([](CEnvStringDlg& d) {
                d.Edit()->setText(QStringLiteral("Keyed"));
                d.accept();
            });
            QTest::keyClick(&tree, key);
        }
        // Three keys, three editors: no key was ignored and none opened the editor twice.
        QCOMPARE(env->modalRuns, 3);
        QCOMPARE(ChildText(0, 0x80660101u), QStringLiteral("EnvString = Keyed"));
        // Enter was used up by the item. Had it gone on to the dialog's default button, the dialog
        // would be closed by now.
        QVERIFY(dlg->isVisible());

        tree.setCurrentItem(Top(1)); // a board branch: nothing to edit
        QTest::keyClick(&tree, Qt::Key_F2);
        QCOMPARE(env->modalRuns, 3);
        QVERIFY(dlg->isVisible());
        // The same key as before, now on a branch: with nothing to edit it acts as OK, and the
        // edit made above reaches the frame.
        QTest::keyClick(&tree, Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(frame->m_environment.GetEnvString(), std::string("Keyed"));
    }

    void cancelDropsEveryEdit() {
        env->ThenAs<CBoardStringDlg>([](CBoardStringDlg& d) {
            d.Edit()->setText(QStringLiteral("Renamed"));
            d.accept();
        });
        DoubleClick(1, 0x80660201u);
        QCOMPARE(ChildText(1, 0x80660201u), QStringLiteral("BoardString = Renamed"));
        dlg->Tree().setCurrentItem(Top(2));
        // Deletes the Plug&Play board in the working copy only; the frame still has its three
        // boards after reject.
        dlg->OnDeleteBoard();
        dlg->reject();
        QCOMPARE(frame->m_boards.size(), std::size_t(3));
        QCOMPARE(frame->m_boards[0]->GetBoardString(), std::string("Board of section 0"));
        QVERIFY(!frame->IsModified());
        QCOMPARE(frame->m_bDevicesLoaded, 0);
        // The next run starts again from the frame's boards.
        dlg->Load();
        QCOMPARE(dlg->Tree().topLevelItemCount(), 4);
    }

    void readOnlyKeysExplainThemselves() {
        // These values follow from other data, so a double click explains that in a message
        // instead of opening an editor.
        const struct {
            unsigned item;
            int message;
        } cases[] = {{0x80660202u, kIdsBoardIdAuto},
                     {0x80660203u, kIdsBoardNameAuto},
                     {0x80660206u, kIdsSystemDrvAuto}};
        for (const auto& c : cases) {
            env->prompts.Clear();
            DoubleClick(1, c.item);
            QCOMPARE(env->prompts.shown.size(), std::size_t(1));
            QCOMPARE(env->prompts.shown[0].text, std::string(LoadString(c.message)));
            QVERIFY(env->prompts.shown[0].buttons == Buttons::Ok);
            QVERIFY(env->prompts.shown[0].icon == Icon::Warning); // a refused edit
        }
        // Branches have nothing to edit.
        env->prompts.Clear();
        // The environment and the three boards: double-clicking a branch shows no message and
        // opens no dialog.
        for (int top = 0; top < 4; ++top) {
            dlg->Tree().setCurrentItem(Top(top));
            dlg->OnDblclkTree();
        }
        QVERIFY(env->prompts.shown.empty());
        QCOMPARE(env->modalRuns, 0);
    }

    void capabilitiesAndDriverEdits() {
        std::string other =
            env->Caps("other.cap", CapsSpec{.model = "Other7", .systemDriver = "o.SYS"});
        env->prompts.Choose(other);
        // Top-level item 3 is board 2. A new capabilities file changes several items at once: the
        // branch text, the board name, the file itself and the device name, where "o.SYS" and
        // number 2 give "oDevice2".
        DoubleClick(3, 0x80660204u);
        QCOMPARE(Top(3)->text(0), QStringLiteral("Board2 = Other7"));
        QCOMPARE(ChildText(3, 0x80660203u), QStringLiteral("BoardName = Other7"));
        QCOMPARE(ChildText(3, 0x80660204u), Q("BoardCapsFile = " + other));
        QCOMPARE(ChildText(3, 0x80660206u), QStringLiteral("DeviceSystemDrv = oDevice2"));

        // A Plug&Play model: the address item goes.
        env->prompts.Choose(pnp);
        DoubleClick(3, 0x80660204u);
        QCOMPARE(Top(3)->childCount(), 6);
        // Going back to a board with an address brings the item back with 0x300.
        env->prompts.Choose(abc);
        DoubleClick(3, 0x80660204u);
        QCOMPARE(ChildText(3, 0x80660207u), QStringLiteral("IoBaseAddr = 0x300"));

        env->prompts.Choose("/usr/lib/vorn/libabc.so");
        DoubleClick(1, 0x80660205u);
        // A whole library path is chosen, but only its folder is kept, with the slash at the end.
        QCOMPARE(ChildText(1, 0x80660205u), QStringLiteral("DeviceDrvPath = /usr/lib/vorn/"));
        // The chooser was opened on a full path with a proposed library name, not just on a
        // folder.
        QCOMPARE(env->prompts.choosers.back().initialFolder, std::string("/opt/vorn/libabc.so"));
    }

    void addressDialogOffersTheListAndTakesTypedText() {
        env->ThenAs<CIoAddressDlg>([](CIoAddressDlg& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Board ISA Address"));
            // 0x3f0 less 0x100 is 752, which makes 94 steps of 8, plus the first entry gives 95.
            QCOMPARE(d.Combo()->count(), 95); // 100 to 3f0 in steps of 8
            QCOMPARE(d.Combo()->itemText(1), QStringLiteral("108"));
            QCOMPARE(d.Combo()->currentText(), QStringLiteral("300"));
            // 2a4 is no multiple of 8 and so not in the list, which shows that typed text is taken
            // too. The dialog works without the "0x" and the tree item has it added.
            d.Combo()->setEditText(QStringLiteral("2a4"));
            d.accept();
        });
        DoubleClick(1, 0x80660207u);
        QCOMPARE(ChildText(1, 0x80660207u), QStringLiteral("IoBaseAddr = 0x2a4"));
        // The list is emptied once the dialog is done, so it cannot pile up over several runs.
        QVERIFY(dlg->m_ioAddressDlg.m_addressList.empty());
    }

    void addressDialogSelectsTheEqualEntryInAnyCase() {
        CIoAddressDlg d;
        d.m_addressList = {"100", "2a0", "300"};
        // "2A0" differs from the entry "2a0" only in case and still selects it, at index 1.
        d.m_strAddress = "2A0";
        d.Load();
        QCOMPARE(d.Combo()->currentIndex(), 1);
        // With a list there, an address that is not in it selects nothing and leaves the field
        // empty rather than showing the odd text.
        d.m_strAddress = "ess";
        d.Load();
        QCOMPARE(d.Combo()->currentIndex(), -1);
        QCOMPARE(d.Combo()->currentText(), QString());
        // Without a list there is nothing to match against, and the address is shown as it is.
        d.m_addressList.clear();
        d.m_strAddress = "123";
        d.Load();
        QCOMPARE(d.Combo()->currentText(), QStringLiteral("123"));
    }

    void addAndDeleteBoards() {
        // The answers are used in this order: first the capabilities file, then the driver
        // library, of which again only the folder is kept.
        env->prompts.Choose(abc).Choose(env->dir.File("drv/libabc.so"));
        dlg->OnAddBoard();
        QCOMPARE(dlg->Tree().topLevelItemCount(), 5);
        QCOMPARE(Top(4)->text(0), QStringLiteral("Board3 = Abc100"));
        QCOMPARE(ChildText(4, 0x80660205u), Q("DeviceDrvPath = " + env->dir.File("drv/")));

        // Delete Board needs a board branch.
        dlg->Tree().setCurrentItem(Top(1)->child(0));
        dlg->OnDeleteBoard();
        QCOMPARE(dlg->Tree().topLevelItemCount(), 5);

        dlg->Tree().setCurrentItem(Top(2));
        dlg->OnDeleteBoard();
        QCOMPARE(dlg->Tree().topLevelItemCount(), 4);
        // With board 1 gone, the boards after it move up by one: the former board 2 is now Board1,
        // with BoardID 1 and abcDevice1, and the added board becomes Board2.
        QCOMPARE(Top(2)->text(0), QStringLiteral("Board1 = Abc100"));
        QCOMPARE(ChildText(2, 0x80660202u), QStringLiteral("BoardID = 1"));
        QCOMPARE(ChildText(2, 0x80660206u), QStringLiteral("DeviceSystemDrv = abcDevice1"));
        QCOMPARE(Top(3)->text(0), QStringLiteral("Board2 = Abc100"));
        // All of this happened in the working copy; the frame is marked as changed only by accept
        // below.
        QCOMPARE(frame->m_bBoardsModified, 0);

        dlg->accept();
        QCOMPARE(frame->m_boards.size(), std::size_t(3));
        QCOMPARE(frame->m_boards[2]->GetSectionName(), std::string("Board2"));
        // Three boards are left, as sections 0 to 2, so 3 is the next number to give out.
        QCOMPARE(frame->m_nNextBoardSection, 3);
        QCOMPARE(frame->m_bBoardsModified, 1);
        // The frame's boards must not keep pointers to tree items, since those go away with the
        // tree.
        QVERIFY(frame->m_boards[0]->m_hBoardItem == nullptr);
    }

    void helpUsesTheItemUnderThePointer() {
        // The application object records the last help request, so it has to exist before
        // OnHelpInfo is called.
        CVornConfigApp app;
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        Top(1)->setExpanded(true);
        // Child 3 is the capabilities file, 0x80660204, by the item order checked in the first
        // test.
        QTreeWidgetItem* caps = Top(1)->child(3);
        QRect rect = dlg->Tree().visualItemRect(caps);
        // OnHelpInfo takes a position on the screen, so the item's rectangle is converted from the
        // viewport's coordinates.
        dlg->OnHelpInfo(dlg->Tree().viewport()->mapToGlobal(rect.center()));
        QCOMPARE(app.m_nLastHelpContext, 0x80660204u);
        QCOMPARE(app.m_nLastHelpCommand, HELP_CONTEXT);
        app.m_nLastHelpContext = 0;
        // A point far below the items hits none, and the context reset to 0 just before has to
        // stay that way.
        dlg->OnHelpInfo(dlg->Tree().viewport()->mapToGlobal(QPoint(5, 2000)));
        QCOMPARE(app.m_nLastHelpContext, 0u);
        dlg->hide();
    }

    // The real chooser of a board's driver library, in a folder with driver libraries and
    // other files: the libraries are offered first, every file under All Files.
    void driverChooserOffersTheLibrariesOfThisSystem() {
        const std::string folder = env->dir.File("drivers");
        std::filesystem::create_directory(folder);
        for (const char* name : {"libqbx72drv.so", "libabc.so", "notes.txt", "README"})
            env->dir.Write(std::string("drivers/") + name, "x");
        CQtPrompts real;
        // Puts the real prompts in place of the scripted ones for this test only; the scope object
        // ends with the function.
        CPromptsScope scope(&real);
        QStringList filters, shown, shownAll;
        // ChooseDriverDll blocks until the chooser closes. The timer fires inside the chooser's
        // own event loop and works it from there.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            // Whatever fails below, the chooser closes.
            const std::unique_ptr<QDialog, void (*)(QDialog*)> closer(
                chooser, [](QDialog* d) {
                    if (d->isVisible()) d->done(QDialog::Rejected);
                });
            filters = chooser->nameFilters();
            // This is the name that Qt's own file dialog gives its list view; a native dialog of
            // the platform would have no such child.
            auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(list);
            const auto names = [list] {
                QStringList n;
                // Counts the rows below the view's root, which is the folder on display, so the
                // names are those the user sees with the filter applied.
                for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
                    n << list->model()->index(r, 0, list->rootIndex()).data().toString();
                n.sort();
                return n;
            };
            // The file model reads the folder in the background, so the count is awaited. Two of
            // the four files match "lib*.so".
            QTRY_COMPARE(names().size(), 2);
            shown = names();
            chooser->selectNameFilter(filters.value(1));
            QTRY_COMPARE(names().size(), 4);
            shownAll = names();
            // Goes back to the library filter before accepting, so that the proposed file is
            // confirmed under the filter it was offered with.
            chooser->selectNameFilter(filters.value(0));
            // accept is protected in QFileDialog but public in QDialog, hence the cast. As it is
            // virtual, the file dialog's own version still runs.
            static_cast<QDialog*>(chooser)->accept();
        });
        // Returns only after the function above has closed the chooser, so the lists it filled are
        // ready for the checks below.
        const std::string chosen = ChooseDriverDll(folder + "/libqbx72drv.so");
        QCOMPARE(filters, (QStringList{"Device Driver Library (lib*.so)", "All Files (*)"}));
        QCOMPARE(shown, (QStringList{"libabc.so", "libqbx72drv.so"}));
        QCOMPARE(shownAll, (QStringList{"README", "libabc.so", "libqbx72drv.so", "notes.txt"}));
        QCOMPARE(Q(chosen), Q(folder + "/libqbx72drv.so")); // the proposal
    }

    void mouseDoubleClickEditsTheItem() {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // The child has a place on the screen only while its branch is open, and the mouse
        // position is taken from that place.
        Top(1)->setExpanded(true);
        QTreeWidgetItem* id = Top(1)->child(0);
        QPoint at = dlg->Tree().visualItemRect(id).center();
        QTest::mouseClick(dlg->Tree().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dlg->Tree().viewport(), Qt::LeftButton, {}, at);
        // Exactly one message: the double click reached the handler once, and the single click
        // before it did not trigger an edit.
        QCOMPARE(env->prompts.Texts(), std::vector<std::string>{LoadString(kIdsBoardIdAuto)});
        dlg->hide();
    }
};

QTEST_MAIN(BoardConfigDlgTest)
#include "boardconfigdlg_guitest.moc"
