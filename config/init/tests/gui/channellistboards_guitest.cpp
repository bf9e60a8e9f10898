// The Channel List dialog opened from the Initialization Settings tree on the sample boards:
// what OK and Cancel leave in the device's lists, the grid at its limits, lists that are
// empty, full or hold odd texts, and a list built anew that reads back from the file.
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

#include "channelgrid.hpp"
#include "channellistdlg.hpp"
#include "channellisthandler.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "inittestutil.hpp"
#include "settingtree.hpp"
#include "vornconfigapp.hpp"

using namespace vcfg;
using vcfgtest::BoardSection;
using vcfgtest::Q;
using Strings = std::vector<std::string>;

namespace {

// What the dialog may change of a device.
struct Lists {
    // Snapshot fills these by position, and neighbours share a type, so a changed order would
    // still compile. The defaulted comparison covers each field, so a new one takes part as soon
    // as Snapshot supplies it.
    Strings channels, gains, panelChannels, panelGains, panels, configChans, configs,
        offsetChans, offsets, tcChans, tcTypes;
    std::string maxEnd, inputConfig, dataOffset;
    bool operator==(const Lists&) const = default;
};

// Copies the working values, which are what the dialog edits. The committed ones are checked only
// after a reload from the file.
Lists Snapshot(const CAdcLogicalDevice& d) {
    return {d.ChannelList.working,
            d.GainList.working,
            d.PanelChannelList.working,
            d.PanelGainList.working,
            d.ExpansionPanel.working,
            d.ChannelInputConfigList.channels.working,
            d.ChannelInputConfigList.values.working,
            d.ChannelDataOffsetList.channels.working,
            d.ChannelDataOffsetList.values.working,
            d.TcList.channels.working,
            d.TcList.values.working,
            d.MaxEndChan.working,
            d.InputConfig.working,
            d.DataOffset.working};
}

} // namespace

// Each test loads one sample board into a model, opens the settings dialog on it and runs the
// Channel List dialog through EditList. The function passed there plays the user and ends with
// accept() or reject(); afterwards the test reads the device's working lists, the text of the tree
// item and the messages collected in env->prompts.
class ChannelListBoardsTest : public QObject {
    Q_OBJECT

  private:
    // The dialog refers to the model, and the model was loaded from files in the directory of env.
    // Declared in this order, they are also destroyed from the dialog back to env.
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CMainFrameModel> frame;
    std::unique_ptr<CInitSettingsDlg> dlg;

    void Open(const char* sample) {
        // The sample's capabilities are copied into the test's own directory, and the board
        // section names that copy.
        const std::string caps = env->dir.Write(
            std::string(sample) + ".cap",
            vt::ReadFile(std::string(VORN_SAMPLES_DIR) + "/" + sample + ".cap"));
        frame = std::make_unique<CMainFrameModel>();
        QCOMPARE(frame->LoadConfiguration(env->Con("rig.con", BoardSection(0, "0", caps))), 1);
        frame->LoadAllDevices();
        dlg = std::make_unique<CInitSettingsDlg>(*frame);
        dlg->Load();
    }
    // QtTest calls init() and cleanup() only around a whole slot, while the tests loop over
    // several samples. Calling them here gives each sample a new environment with no messages left
    // from the one before.
    void Reopen(const char* sample) {
        cleanup();
        init();
        Open(sample);
    }
    // Fetched anew at each use, because Reopen destroys the model together with its devices. at()
    // throws if no device was loaded.
    CAdcLogicalDevice& Adc() { return *frame->m_devices.m_adcDevices.at(0); }
    QTreeWidgetItem* ChannelItem() {
        return static_cast<QTreeWidgetItem*>(Adc().m_tree.Setting("ChannelList"));
    }
    // Double-clicks the ChannelList item; play runs the Channel List dialog.
    void EditList(std::function<void(CChannelListDlg&)> play) {
        // The function has to be registered first, since OnDblclkTree returns only after the
        // dialog has been closed. It takes no item either, so the current item must be set before
        // the call.
        env->ThenAs<CChannelListDlg>(play);
        dlg->Tree().setCurrentItem(ChannelItem());
        dlg->OnDblclkTree();
    }
    // Calls the dialog's handler for the end of an edit directly, so no in-place combo has to be
    // opened. The pointer is to a local and holds only during the call.
    static void Edit(CChannelListDlg& d, int row, int column, const std::string& text) {
        const QString t = Q(text);
        d.OnEndLabelEdit(row, column, &t);
    }

  private slots:
    void init() { env = std::make_unique<vcfgtest::GuiEnv>(); }
    void cleanup() {
        // The dialog goes first because it holds a reference to the model. After a Reopen this
        // runs again at the end of the slot.
        dlg.reset();
        frame.reset();
        env.reset();
    }

    // Cancel after edits changes nothing; OK keeps the list; a full grid stays full.
    void cancelOkAndAFullGridOnEverySample() {
        for (const char* sample : vcinit::kSampleModels) {
            Reopen(sample);
            const Lists before = Snapshot(Adc());
            EditList([](CChannelListDlg& d) {
                CChannelGridCtrl& g = d.Grid();
                QCOMPARE(g.GetRowCount(), 256);
                QCOMPARE(g.GetColumnCount(), 5);
                // The inserted row becomes channel 1 with the last gain offered, and deleting row
                // 1 removes the former first row. The grid thus really differs from the device
                // when it is rejected.
                g.OnInsertBefore(0);
                Edit(d, 0, 0, "1");
                Edit(d, 0, 1, d.Handler()->GetGainOptions(1).back());
                g.OnDeleteRow(1);
                d.reject();
            });
            QVERIFY2(Snapshot(Adc()) == before, sample);

            // OK without an edit must give back the loaded lists, not a rewritten form of them.
            EditList([](CChannelListDlg& d) { d.accept(); });
            QVERIFY2(Adc().ChannelList.working == before.channels, sample);
            QVERIFY2(Adc().GainList.working == before.gains, sample);
            QVERIFY2(Adc().MaxEndChan.working == before.maxEnd, sample);
            QVERIFY2(Adc().ExpansionPanel.working == before.panels, sample);

            // Every row a channel: 256 entries, and the grid keeps 256 rows.
            EditList([](CChannelListDlg& d) {
                CChannelGridCtrl& g = d.Grid();
                const CStringList valid = d.Handler()->BuildValidChannels();
                // The valid channels are repeated until the grid is full: with 16 of them, row 16
                // would get the first again. Repeated channels are kept, as the 256 entries below
                // show.
                for (int r = 0; r < g.GetRowCount(); ++r)
                    Edit(d, r, 0, valid[std::size_t(r) % valid.size()]);
                // The menu is a child of the dialog but is deleted first, at the end of this
                // function, which takes it off the dialog's children.
                std::unique_ptr<QMenu> menu(g.CreateRowMenu(255, &d));
                QVERIFY(!menu->actions().at(1)->isEnabled());
                d.accept();
            });
            QCOMPARE(Adc().ChannelList.working.size(), std::size_t(256));
            // The text of a list this long is cut short in the tree.
            QVERIFY(ChannelItem()->text(0).endsWith(QStringLiteral("...")));
            EditList([](CChannelListDlg& d) {
                CChannelGridCtrl& g = d.Grid();
                // On a full grid the insertion pushes the channel in row 255 out for good.
                // Deleting the new row moves the other 255 back up and leaves a "-" at the end,
                // which is not stored.
                g.OnInsertBefore(0);
                QCOMPARE(g.GetRowCount(), 256);
                QCOMPARE(g.GetCellText(0, 0), std::string("-"));
                QVERIFY(g.GetCellText(255, 0) != "-"); // the last channel went
                g.OnDeleteRow(0);
                QCOMPARE(g.GetRowCount(), 256);
                QCOMPARE(g.GetCellText(255, 0), std::string("-"));
                d.accept();
            });
            QCOMPARE(Adc().ChannelList.working.size(), std::size_t(255));
            QCOMPARE(Adc().MaxEndChan.working, before.maxEnd);
            // No step for this sample may have raised a message.
            QCOMPARE(env->prompts.Texts(), Strings{});
        }
    }

    // An empty list and a list of odd texts: no crash, one message for the dropped entries.
    void emptyAndOddLists() {
        for (const char* sample : {"Rer7200UD", "Zid7203UZ"}) {
            Reopen(sample);
            Adc().ChannelList.working.clear();
            Adc().GainList.working.clear();
            EditList([](CChannelListDlg& d) {
                QCOMPARE(d.Grid().GetCellText(0, 0), std::string("-"));
                // A gain cannot be edited in a row without a channel: a message appears and no
                // combo opens.
                d.OnBeginLabelEdit(0, 1, QString());
                QVERIFY(!d.Grid().InPlaceCombo());
                d.accept();
            });
            QCOMPARE(env->prompts.Texts(), Strings{"Channel must be entered first"});
            QVERIFY(Adc().ChannelList.working.empty());
            QCOMPARE(ChannelItem()->text(0), QStringLiteral("ChannelList = "));

            // Without this, the message from the empty list would be compared again below.
            env->prompts.Clear();
            // Only the two entries "2" survive. "05" and " 3" are dropped although they could be
            // read as numbers, and the repeated "2" stays. The six dropped entries give one
            // message, not six.
            Adc().ChannelList.working = {"05", " 3", "", "abc", "2", "-1", "99999999999999", "2"};
            // The gains are fewer than the channels and partly no numbers, which must not disturb
            // the reading of the channels.
            Adc().GainList.working = {"x", "", "1"};
            EditList([](CChannelListDlg& d) {
                QCOMPARE(d.Grid().GetCellText(0, 0), std::string("2"));
                QCOMPARE(d.Grid().GetCellText(1, 0), std::string("2"));
                QCOMPARE(d.Grid().GetCellText(2, 0), std::string("-"));
                d.accept();
            });
            QCOMPARE(env->prompts.Texts(), Strings{"Invalid channel(s) removed from list"});
            QCOMPARE(Adc().ChannelList.working, (Strings{"2", "2"}));
        }
    }

    // Every channel deleted, then a channel added with a chosen gain: the gain is stored where
    // the board offers gains, and the file written reads back with it.
    void aListBuiltAnewKeepsItsGains() {
        struct Case {
            const char* sample;
            const char* gain; // null: the board offers no gain choice
        };
        for (const Case c : {Case{"Ruv7202ER", "100"}, Case{"Rer7200UD", nullptr}}) {
            Reopen(c.sample);
            EditList([](CChannelListDlg& d) {
                // Each deletion of row 0 moves the rest up and adds a "-" at the bottom, so 256 of
                // them clear the grid whatever number of channels it held.
                for (int r = 0; r < 256; ++r)
                    d.Grid().OnDeleteRow(0);
                d.accept();
            });
            QVERIFY(Adc().ChannelList.working.empty());
            EditList([&c](CChannelListDlg& d) {
                // The channel goes in before the gain, the order a user has to follow as well.
                Edit(d, 0, 0, "3");
                if (c.gain) Edit(d, 0, 1, c.gain);
                d.accept();
            });
            // Without a gain choice the gain list must stay empty and not be filled with a
            // default.
            const Strings gains = c.gain ? Strings{c.gain} : Strings{};
            QCOMPARE(Adc().ChannelList.working, Strings{"3"});
            QCOMPARE(Adc().GainList.working, gains);
            QCOMPARE(ChannelItem()->text(0),
                     Q("ChannelList = " + FormatChannelList({"3"}, gains)));
            dlg->accept();
            const std::string ini = env->dir.File("board.ini");
            QCOMPARE(frame->m_devices.SaveAll(ini), 1);
            // The committed lists checked below come from this reload, so they show that the
            // channel and its gain went through the file.
            frame->ReloadAllDevices();
            QCOMPARE(Adc().ChannelList.committed, Strings{"3"});
            QCOMPARE(Adc().GainList.committed, gains);
        }
    }
};

QTEST_MAIN(ChannelListBoardsTest)
#include "channellistboards_guitest.moc"
