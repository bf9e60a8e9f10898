// The Initialization Settings dialog on a configuration of real files: the tree of boards,
// devices and settings, the routing of a double-click to the device that owns the item, the
// nested settings dialogs played by the modal-dialog queue, OK and Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "inittestutil.hpp"
#include "vornconfigapp.hpp"

using namespace vcfg;
using vcfgtest::BoardSection;
using vcfgtest::Q;

// Each test writes a board configuration to disk, loads it through the frame model, and drives the
// settings dialog built on that model. Open() has to come first in a test, because init() makes
// only the environment and the device accessors read the frame. Nested dialogs are modal, so a
// test queues a script with ThenAs before the double-click or key that starts one, and modalRuns
// tells how many ran. Results are read from the tree items' text and from each device's working
// and committed values, which differ until the outer OK.
class InitSettingsDlgTest : public QObject {
    Q_OBJECT

  private:
    // The order matters: the dialog is built on the frame, and the frame on files kept by the
    // environment. Members are destroyed in reverse order of declaration, which matches what
    // cleanup() does by hand.
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CMainFrameModel> frame;
    std::unique_ptr<CInitSettingsDlg> dlg;

    // Two boards of the rich capabilities (ADC0, DAC0, DIN0, DOT0, CTR0 each).
    void Open(bool withBoards = true) {
        // The capabilities file is written first because its path goes into every board section.
        // Without boards it is still written, but nothing refers to it.
        const std::string caps = env->dir.Write("rig.cap", vcinit::RichCapsText());
        const std::string con = env->Con(
            "rig.con", withBoards ? BoardSection(0, "0", caps) + BoardSection(1, "1", caps) : "");
        frame = std::make_unique<CMainFrameModel>();
        QCOMPARE(frame->LoadConfiguration(con), 1);
        // The devices must be in the model before the dialog's Load(), which builds an item for
        // each device of a board and gives the device its handles.
        frame->LoadAllDevices();
        dlg = std::make_unique<CInitSettingsDlg>(*frame);
        dlg->Load();
    }
    // The index is a position in the model's list, unchecked. Each board brings one device of a
    // kind, so Adc(0) is Board0's and Adc(1) is Board1's.
    CAdcLogicalDevice& Adc(int i = 0) { return *frame->m_devices.m_adcDevices[std::size_t(i)]; }
    CDacLogicalDevice& Dac(int i = 0) { return *frame->m_devices.m_dacDevices[std::size_t(i)]; }
    CCtrLogicalDevice& Ctr(int i = 0) { return *frame->m_devices.m_ctrDevices[std::size_t(i)]; }

    // The cast checks nothing, so the handle must come from this dialog's tree and still be alive;
    // a null handle gives a null item.
    static QTreeWidgetItem* ItemOf(TreeItemHandle handle) {
        return static_cast<QTreeWidgetItem*>(handle);
    }
    // Looks the key up in the device's own handles, so the same key gives different items for
    // Adc(0) and Adc(1). Fetch the item again after a Load(), which makes new ones.
    template <class D> QTreeWidgetItem* SettingItem(D& device, const std::string& key) {
        return ItemOf(device.m_tree.Setting(key));
    }
    // Selects the item and double-clicks as the tree reports it.
    void DoubleClick(QTreeWidgetItem* item) {
        // A setting without an item fails here, before the null pointer reaches the tree.
        QVERIFY(item);
        // OnDblclkTree() takes no argument; the current item tells it what to edit, so it is set
        // first.
        dlg->Tree().setCurrentItem(item);
        dlg->OnDblclkTree();
    }
    // What a user's double-click sends: press, release, double-click, release.
    static void UserDoubleClick(QWidget* widget, const QPoint& pos) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
        const QPointF local(pos);
        const QPointF global(widget->mapToGlobal(pos));
        // Sent straight to the widget, so the double-click has been handled, nested dialog
        // included, before the final release goes out.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &dbl);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    }
    // Controls are found by object name: id 1007 is "combo1007". The result is null if the dialog
    // has no such combo.
    static QComboBox* Combo(const QWidget& dialog, int id) {
        return dialog.findChild<QComboBox*>(QStringLiteral("combo%1").arg(id));
    }

  private slots:
    // Runs before every test, so counts of modal runs and recorded prompts start afresh.
    void init() { env = std::make_unique<vcfgtest::GuiEnv>(); }
    void cleanup() {
        // The dialog goes before the frame it works on, and the environment with the files goes
        // last.
        dlg.reset();
        frame.reset();
        env.reset();
    }

    void treeOfBoardsDevicesAndSettings() {
        Open();
        CInitSettingsTree& tree = dlg->Tree();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("VORN Initialization Settings"));
        QCOMPARE(tree.objectName(), QStringLiteral("tree1000"));
        QVERIFY(tree.HasImageList());
        QCOMPARE(tree.topLevelItemCount(), 2);
        for (int b = 0; b < 2; ++b) {
            QTreeWidgetItem* root = tree.topLevelItem(b);
            QCOMPARE(root->text(0), QStringLiteral("Board%1 = Rig100").arg(b));
            QCOMPARE(CInitSettingsTree::ItemData(root), 0x80660c00u);
            // Boards start collapsed; mouseDoubleClicks relies on this when it expects the first
            // double-click to expand one.
            QVERIFY(!root->isExpanded());
            QStringList devices;
            for (int i = 0; i < root->childCount(); ++i) {
                devices << root->child(i)->text(0);
                // Boards share one item value and devices another, whatever their index. The
                // device value is also the help context that helpForTheItemUnderThePointer
                // expects.
                QCOMPARE(CInitSettingsTree::ItemData(root->child(i)), 0x80660c01u);
            }
            // Other tests count on this order when they take child(1) as DAC0 and child(4) as
            // CTR0.
            QCOMPARE(devices, (QStringList{"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"}));
        }
        // The devices know their items, and the items are the builders' in order.
        CAdcLogicalDevice& adc = Adc(1);
        QCOMPARE(ItemOf(adc.m_tree.hBoard), tree.topLevelItem(1));
        QTreeWidgetItem* node = ItemOf(adc.m_tree.hDevice);
        QCOMPARE(node, tree.topLevelItem(1)->child(0));
        // The expected rows come from the same builder the devices use, so a new setting needs no
        // change here. Text, item value and the handle stored under the key are compared row by
        // row.
        const auto items = AdcSettingItems(adc);
        QCOMPARE(node->childCount(), int(items.size()));
        for (int i = 0; i < node->childCount(); ++i) {
            QCOMPARE(node->child(i)->text(0), Q(items[std::size_t(i)].text));
            QCOMPARE(CInitSettingsTree::ItemData(node->child(i)), items[std::size_t(i)].ItemData());
            QCOMPARE(SettingItem(adc, items[std::size_t(i)].key), node->child(i));
        }
        QCOMPARE(SettingItem(Ctr(), "CounterRateUnits")->text(0),
                 QStringLiteral("CounterRateUnits = HERTZ"));
    }

    void editingThenOkCommitsEveryDevice() {
        Open();
        QCOMPARE(frame->m_bInitSettingsModified, 0);
        // Queued before the double-click, because the clock dialog runs and closes inside that
        // call.
        env->ThenAs<CClockDlg>([](CClockDlg& d) {
            QCOMPARE(d.m_nProductCode, 7201);
            // findText() gives -1 for a missing entry, and setting that index would quietly clear
            // the selection.
            const int burst = Combo(d, 1007)->findText(QStringLiteral("BURST"));
            QVERIFY(burst >= 0);
            Combo(d, 1007)->setCurrentIndex(burst);
            d.accept();
        });
        DoubleClick(SettingItem(Adc(1), "ClockingRate"));
        QCOMPARE(env->modalRuns, 1);
        // The double-click was on ClockingRate, yet ClockMode changed: one dialog edits several
        // settings, so the items of all of them have to be refreshed.
        QCOMPARE(SettingItem(Adc(1), "ClockMode")->text(0), QStringLiteral("ClockMode = BURST"));
        QCOMPARE(Adc(1).ClockMode.working, std::string("BURST"));
        // OK in the nested dialog reaches only the working value; the committed one waits for OK
        // in the outer dialog.
        QCOMPARE(Adc(1).ClockMode.committed, std::string("CONTINUOUS"));
        QCOMPARE(Adc(0).ClockMode.working, std::string("CONTINUOUS")); // the other board's

        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Adc(1).ClockMode.committed, std::string("BURST"));
        QCOMPARE(frame->m_bInitSettingsModified, 1);
        // Closing empties the tree and drops its images, so the device handles must be cleared
        // too.
        QVERIFY(!dlg->Tree().HasImageList());
        QCOMPARE(Adc(1).m_tree.hDevice, nullptr); // no handle outlives the tree
        QCOMPARE(dlg->Tree().topLevelItemCount(), 0);
    }

    void cancelThrowsTheEditsAway() {
        Open();
        env->ThenAs<CLdsStringDlg>([](CLdsStringDlg& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edit1003"))->setText(QStringLiteral("Mine"));
            d.accept();
        });
        DoubleClick(SettingItem(Dac(0), "LdsString"));
        // The nested OK has already changed the working value and the item, so Cancel has
        // something to undo.
        QCOMPARE(SettingItem(Dac(0), "LdsString")->text(0), QStringLiteral("LdsString = Mine"));
        dlg->reject();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(frame->m_bInitSettingsModified, 0);
        // Cancel puts the working value back, not just the display.
        QCOMPARE(Dac(0).LdsString.working, std::string("User defined name for this board"));
        // The closed dialog can be loaded again, and the rebuilt tree shows the restored value.
        dlg->Load();
        QCOMPARE(SettingItem(Dac(0), "LdsString")->text(0),
                 QStringLiteral("LdsString = User defined name for this board"));
        // An OK without any edit still marks the settings as modified.
        dlg->accept();
        QCOMPARE(frame->m_bInitSettingsModified, 1);
    }

    void anEnvironmentWithoutBoards() {
        // A configuration with no board sections still loads, as Open() checks, and gives an empty
        // tree. OK then marks the settings as modified although there is nothing to edit.
        Open(false);
        QCOMPARE(dlg->Tree().topLevelItemCount(), 0);
        dlg->accept();
        QCOMPARE(frame->m_bInitSettingsModified, 1);
    }

    void onlyASettingItemOpensAnEditor() {
        Open();
        QTreeWidgetItem* root = dlg->Tree().topLevelItem(0);
        // No script is queued in this test, since none of these items may start a dialog: first a
        // board, then the device DAC0, then a setting without an editor.
        DoubleClick(root);
        DoubleClick(root->child(1));
        DoubleClick(SettingItem(Adc(0), "HandShake")); // no editor
        QCOMPARE(env->modalRuns, 0);
        QVERIFY(env->prompts.shown.empty());

        // MinStartChan and MaxEndChan only explain themselves.
        DoubleClick(SettingItem(Ctr(0), "MaxEndChan"));
        DoubleClick(SettingItem(Dac(0), "MinStartChan"));
        QCOMPARE(env->modalRuns, 0);
        // One prompt for each of the two items; the text is compared for the first.
        QCOMPARE(env->prompts.shown.size(), std::size_t(2));
        QCOMPARE(env->prompts.shown[0].text,
                 std::string("The minimum and maximum channel number settings are\n"
                             "automatically configured by this utility."));
    }

    // Real double-clicks: on a node it expands (no editor runs); on an empty part of the tree
    // the selected setting is edited.
    void mouseDoubleClicks() {
        Open();
        // Tall enough to leave an empty strip below the rows once CTR0 is expanded, which the
        // second half of the test clicks on.
        dlg->resize(560, 900);
        dlg->show();
        // Item rectangles are useful as mouse positions only after the window is shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        CInitSettingsTree& tree = dlg->Tree();
        QTreeWidgetItem* root = tree.topLevelItem(0);
        UserDoubleClick(tree.viewport(), tree.visualItemRect(root).center());
        QVERIFY(root->isExpanded());
        QCOMPARE(env->modalRuns, 0);

        QTreeWidgetItem* node = root->child(4); // CTR0
        tree.setCurrentItem(node);
        node->setExpanded(true);
        QTreeWidgetItem* lds = SettingItem(Ctr(0), "LdsString");
        tree.setCurrentItem(lds);
        // A cancelled dialog counts as a run too, so modalRuns still becomes 1.
        env->ThenAs<CLdsStringDlg>([](CLdsStringDlg& d) { d.reject(); });
        const QPoint empty(5, tree.viewport()->height() - 3);
        // Guards the setup: if rows reached down to this point, the click would hit an item and
        // test something else.
        QVERIFY(!tree.itemAt(empty));
        UserDoubleClick(tree.viewport(), empty);
        QCOMPARE(env->modalRuns, 1);
        dlg->reject();
    }

    // F2 and Enter on a selected setting open its editor; Enter on a device or a board is the
    // dialog's OK. Long settings scroll sideways and show whole as tool tips.
    void settingsEditFromTheKeyboard() {
        Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        CInitSettingsTree& tree = dlg->Tree();
        tree.setFocus();
        tree.expandAll();
        tree.setCurrentItem(SettingItem(Adc(0), "LdsString"));
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
            // A script serves one run, so each key queues its own.
            env->ThenAs<CLdsStringDlg>([](CLdsStringDlg& d) {
                d.Edit()->setText(QStringLiteral("Keyed"));
                d.accept();
            });
            QTest::keyClick(&tree, key);
        }
        QCOMPARE(env->modalRuns, 2);
        QCOMPARE(SettingItem(Adc(0), "LdsString")->text(0), QStringLiteral("LdsString = Keyed"));
        // Enter on a setting must stop at the tree; if it went on to the dialog, OK would have
        // closed it.
        QVERIFY(dlg->isVisible());

        QTreeWidgetItem* list = SettingItem(Adc(0), "ChannelList");
        dlg->resize(300, 300);
        // The column is resized as events are processed, so the check retries until the new width
        // is in place.
        QTRY_VERIFY(tree.columnWidth(0) >= tree.header()->sectionSizeHint(0));
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
        // Scrolled into view first, because an item outside the viewport has no usable position
        // for the tool tip event.
        tree.scrollToItem(list);
        const QPoint at = tree.visualItemRect(list).center();
        QHelpEvent help(QEvent::ToolTip, at, tree.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(tree.viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), list->text(0));
        QToolTip::hideText();

        tree.setCurrentItem(ItemOf(Adc(0).m_tree.hDevice));
        QTest::keyClick(&tree, Qt::Key_F2);
        // F2 on a device opens nothing, so the count stays at 2 from the two keys above.
        QCOMPARE(env->modalRuns, 2);
        QTest::keyClick(&tree, Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Adc(0).LdsString.committed, std::string("Keyed"));
    }

    void aDeviceOfNoBoardIsNotShownButCommitted() {
        Open();
        // All three read as the number 1, but the board's id is "1": ids are matched as text,
        // without trimming or conversion. The ADC gets no item, and DAC0 moves up to first child.
        for (const char* id : {"01", " 1", "1 "}) {
            Adc(1).BoardID = id;
            dlg->Load();
            QCOMPARE(Adc(1).m_tree.hDevice, nullptr);
            QCOMPARE(dlg->Tree().topLevelItem(1)->child(0)->text(0), QStringLiteral("DAC0"));
        }
        // With no item to double-click, the edit is written straight into the working value. OK
        // commits it all the same, because it goes through the devices and not the tree.
        Adc(1).LdsString.working = "hidden edit";
        dlg->accept();
        QCOMPARE(Adc(1).LdsString.committed, std::string("hidden edit"));
    }

    void eachBoardsDeviceEditsItself() {
        Open();
        env->ThenAs<CErrorControlDlg>([](CErrorControlDlg& d) {
            d.findChild<QCheckBox*>(QStringLiteral("check1020"))->setChecked(false);
            d.accept();
        });
        DoubleClick(SettingItem(Adc(1), "ErrOnReleaseRunning"));
        QCOMPARE(Adc(1).ErrOnReleaseRunning.working, std::string("NO"));
        // The other board has a setting of the same key, which must keep its value and its text.
        QCOMPARE(Adc(0).ErrOnReleaseRunning.working, std::string("YES"));
        QCOMPARE(SettingItem(Adc(1), "ErrOnReleaseRunning")->text(0),
                 QStringLiteral("ErrOnReleaseRunning = NO"));
        QCOMPARE(SettingItem(Adc(0), "ErrOnReleaseRunning")->text(0),
                 QStringLiteral("ErrOnReleaseRunning = YES"));
    }

    void theListDialogsOfTheAnalogInput() {
        Open();
        env->ThenAs<CChannelListDlg>([this](CChannelListDlg& d) {
            QCOMPARE(d.Device(), &Adc(0));
            QVERIFY(d.Handler());
            const QString five = QStringLiteral("5");
            // The label edit goes directly to the handler, with no typing in the list. The string
            // has to live only until the call returns.
            d.OnEndLabelEdit(1, 0, &five);
            d.accept();
        });
        DoubleClick(SettingItem(Adc(0), "ChannelList"));
        QCOMPARE(env->modalRuns, 1);
        QVERIFY(std::find(Adc(0).ChannelList.working.begin(), Adc(0).ChannelList.working.end(),
                          "5") != Adc(0).ChannelList.working.end());
        // The item shows channels and gains together, so the expected text is formatted from both
        // working lists.
        QCOMPARE(SettingItem(Adc(0), "ChannelList")->text(0),
                 Q("ChannelList = " +
                   FormatChannelList(Adc(0).ChannelList.working, Adc(0).GainList.working)));

        // A copy, so that it can be compared after the dialog is cancelled.
        const auto panels = Adc(0).ExpansionPanel.working;
        env->ThenAs<CExpansionPanelsDlg>([this](CExpansionPanelsDlg& d) {
            QCOMPARE(d.m_pDevice, &Adc(0));
            d.reject();
        });
        DoubleClick(SettingItem(Adc(0), "ExpansionPanel"));
        QCOMPARE(env->modalRuns, 2);
        QCOMPARE(Adc(0).ExpansionPanel.working, panels);
        // The analog output's panels have no editor.
        DoubleClick(SettingItem(Dac(0), "ExpansionPanel"));
        DoubleClick(SettingItem(Dac(0), "PanelFixedGainList"));
        // Still 2, the runs for ChannelList and the analog input's panels.
        QCOMPARE(env->modalRuns, 2);
    }

    void helpForTheItemUnderThePointer() {
        CVornConfigApp app;
        Open();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        CInitSettingsTree& tree = dlg->Tree();
        tree.topLevelItem(0)->setExpanded(true);
        const QRect rect = tree.visualItemRect(tree.topLevelItem(0)->child(0));
        dlg->OnHelpInfo(tree.viewport()->mapToGlobal(rect.center()));
        QCOMPARE(app.m_nLastHelpContext, 0x80660c01u);
        // Cleared so that the value left by the first request cannot pass for an answer to the
        // second.
        app.m_nLastHelpContext = 0;
        // Far below the few rows shown, so no item is under the pointer and the context stays 0.
        dlg->OnHelpInfo(tree.viewport()->mapToGlobal(QPoint(5, 2000)));
        QCOMPARE(app.m_nLastHelpContext, 0u);
        QCOMPARE(app.m_pInitSettingsDlg, static_cast<QDialog*>(dlg.get()));
        QCOMPARE(app.m_pInitTree, static_cast<QWidget*>(&tree));
        // The app is a local and ends with this test, while the dialog lives until cleanup(); it
        // is closed while the app still exists.
        dlg->reject();
    }
};

QTEST_MAIN(InitSettingsDlgTest)
#include "initsettingsdlg_guitest.moc"
