// Every board family the channel-list rules know, and one they do not, as a user meets it: a
// configuration of one board opened in the utility, saved with its defaults or with every
// setting changed in the settings dialogs (the Channel List and Expansion Panels dialogs
// included), loaded in the core library with every logical device allocating, and then opened,
// confirmed and saved again without a change, which must leave both files as they were.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "chanhandlertext.hpp"
#include "channelgrid.hpp"
#include "channellistdlg.hpp"
#include "channellisthandler.hpp"
#include "familyrig.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "mainframemodel.hpp"
#include "settingtree.hpp"
#include "settingtreeeditors.hpp"
#include "tlxcore.h"
#include "userstringdlg.hpp"
#include "vornplat/profile.h"

using namespace vcfg;
using vcfgtest::Q;

namespace {

const char* const kDevices[] = {"ADC0", "DAC0", "DIN0", "DOT0", "CTR0"};

// A number a rule takes: its maximum, else its minimum, else 7.
QString NumberFor(const CNumberRule& rule) {
    return Q(!rule.max.empty() ? rule.max : !rule.min.empty() ? rule.min : "7");
}

QString Shown(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
}

void TypeNumber(QDialog& dlg, int id, const CNumberRule& rule) {
    QLineEdit* edit = dlg.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    if (edit && edit->isEnabled()) edit->setText(NumberFor(rule));
}

QComboBox* UnitsCombo(QDialog& dlg, int id) {
    return dlg.findChild<QComboBox*>(QStringLiteral("combo%1").arg(id));
}

} // namespace

class FamilySweepTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<vcfgtest::GuiEnv> env;
    int refused = 0;
    int code = 0; // the product code of the board on test

    std::string File(const char* name) const { return env->dir.File(name); }

    // The configuration of one board of rig; its environment file. The rigs offer settings of
    // boards outside the 7200 series, which the 7200-series driver does not serve: their
    // board driver is one that takes every call, so that what the core library itself checks
    // at initialisation decides.
    std::string WriteRig(const vcinit::FamilyRig& rig) {
        std::string text = vcinit::FamilyCapsText(rig);
        const std::string driver = "DevDrvName=libqbx72drv.so";
        text.replace(text.find(driver), driver.size(), "DevDrvName=libfakedrv_full.so");
        const std::string caps = env->dir.Write("rig.cap", text);
        return env->dir.Write(
            "rig.con", "[Environment]\nEnvString=Family rig\nBoardIniFile=" + File("board.ini") +
                           "\nAutoLoad=NO\n[Board0]\n"
                           "BoardID=0\nBoardCapsFile=" +
                           caps + "\nDeviceDrvPath=./\n" +
                           (rig.plugAndPlay ? "" : "IoBaseAddr=0x300\n"));
    }

    // The user of every settings dialog: the next item of every choice, every box unticked, a
    // number each edit takes; in the Channel List dialog one more channel and another option
    // in every cell that can be changed; in the Expansion Panels dialog the last type
    // of every row with the last gain it offers (the question answered with OK).
    void ChangeEverything(CDataDialog& dlg) {
        if (auto* panels = qobject_cast<CExpansionPanelsDlg*>(&dlg)) {
            for (int row = 0; row < CExpansionPanelsDlg::kRows; ++row) {
                QComboBox* combo = panels->PanelCombo(row);
                if (!combo->isEnabled() || combo->count() == 0) continue;
                // Each family and row another type; the first row never "NONE".
                int pick = (row + code) % combo->count();
                if (row == 0 && combo->itemText(pick) == QStringLiteral("NONE"))
                    pick = (pick + 1) % combo->count();
                combo->setCurrentIndex(pick);
                panels->OnPanelTypeChanged(row);
                QComboBox* gain = panels->GainCombo(row);
                if (gain->isEnabled() && gain->count() > 0)
                    gain->setCurrentIndex(gain->count() - 1);
            }
            // Panels that give the device more channels than it can hold are refused: the
            // last one goes until they fit.
            for (int last = CExpansionPanelsDlg::kRows - 1;; --last) {
                env->prompts.Reply(Answer::Ok);
                dlg.setResult(QDialog::Rejected);
                dlg.accept();
                env->prompts.answers.clear();
                if (dlg.result() == QDialog::Accepted || last < 1) break;
                QComboBox* combo = panels->PanelCombo(last);
                if (!combo->isEnabled() || combo->currentIndex() <= 0) continue;
                combo->setCurrentIndex(0); // "NONE"
                panels->OnPanelTypeChanged(last);
            }
            return;
        }
        if (auto* list = qobject_cast<CChannelListDlg*>(&dlg)) {
            ChangeChannelList(*list);
            dlg.accept();
            return;
        }
        if (auto* user = qobject_cast<CUserStringDlg*>(&dlg)) {
            user->findChild<QLineEdit*>(QStringLiteral("edit1003"))
                ->setText(QStringLiteral("Edited by the family sweep"));
            dlg.accept();
            return;
        }
        for (QComboBox* combo : dlg.findChildren<QComboBox*>())
            if (combo->isEnabled() && combo->count() > 1)
                combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        for (QCheckBox* check : dlg.findChildren<QCheckBox*>())
            if (check->isEnabled() && !check->isHidden()) check->setChecked(false);
        if (auto* clock = qobject_cast<CClockDlg*>(&dlg))
            TypeNumber(dlg, 1003,
                       InUnits(clock->m_rateRule, Shown(UnitsCombo(dlg, 1010)).toStdString()));
        if (auto* trigger = qobject_cast<CTriggerDlg*>(&dlg)) {
            TypeNumber(dlg, 1003,
                       InUnits(trigger->m_rateRule, Shown(UnitsCombo(dlg, 1010)).toStdString()));
            TypeNumber(dlg, 1004, trigger->m_postSamplesRule);
        }
        if (auto* burst = qobject_cast<CBurstDlg*>(&dlg)) {
            TypeNumber(dlg, 1003,
                       InUnits(burst->m_rateRule, Shown(UnitsCombo(dlg, 1008)).toStdString()));
            TypeNumber(dlg, 1004, burst->m_lengthRule);
        }
        if (auto* filter = qobject_cast<CFilterDlg*>(&dlg))
            TypeNumber(dlg, 1003, filter->m_freqRule);
        if (auto* buffers = qobject_cast<CBufferConfigDlg*>(&dlg)) {
            TypeNumber(dlg, 1003, buffers->m_numOfBuffersRule);
            TypeNumber(dlg, 1004, buffers->m_bufferSizeRule);
        }
        dlg.setResult(QDialog::Rejected);
        dlg.accept();
        if (dlg.result() != QDialog::Accepted) ++refused; // a number the dialog would not take
    }

    void ChangeChannelList(CChannelListDlg& dlg) {
        CChannelListHandler* handler = dlg.Handler();
        if (!handler) return; // "Board type not yet implemented": nothing to change
        IChannelGrid& grid = dlg.Grid();
        const CStringList valid = handler->BuildValidChannels();
        for (int row = 0; row < grid.GetRowCount() && !valid.empty(); ++row)
            if (grid.GetCellText(row, IChannelGrid::kChannel) == "-" &&
                !grid.IsCellReadOnly(row, IChannelGrid::kChannel)) {
                const QString channel = Q(valid.back());
                dlg.OnEndLabelEdit(row, IChannelGrid::kChannel, &channel);
                break;
            }
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            const int ch = ChannelNumber(grid.GetCellText(row, IChannelGrid::kChannel));
            if (ch < 0) continue;
            for (int column = IChannelGrid::kGain; column < grid.GetColumnCount(); ++column) {
                if (grid.IsCellReadOnly(row, column)) continue;
                const CStringList& options =
                    column == IChannelGrid::kGain          ? handler->GetGainOptions(ch)
                    : column == IChannelGrid::kInputConfig ? handler->GetInputConfigOptions(ch)
                    : column == IChannelGrid::kTransducer  ? handler->GetTransducerOptions(ch)
                                                           : handler->GetDataOffsetOptions(ch);
                if (options.empty()) continue;
                const QString option = Q(options[std::size_t(row + 1) % options.size()]);
                dlg.OnEndLabelEdit(row, column, &option);
            }
        }
    }

    // Double-clicks every setting item of every device, twice over, so that the channel
    // lists are changed also after the panels changed; then OK.
    void EditEverySetting(CMainFrameModel& frame) {
        QWidget parent;
        CInitSettingsDlg dlg(frame, &parent);
        env->prompts.Clear();
        CLogicalDeviceSet& set = frame.m_devices;
        env->handlers.clear();
        for (int pass = 0; pass < 2; ++pass) {
            auto each = [&](auto& devices, auto items, auto edit) {
                for (auto& device : devices)
                    for (const CSettingItem& item : items(*device)) {
                        env->Then([this](CDataDialog& d) { ChangeEverything(d); });
                        edit(*device, item.ItemData(), dlg);
                        env->handlers.clear(); // items without an editor run no dialog
                    }
            };
            each(set.m_adcDevices, AdcSettingItems, EditAdcSetting);
            each(set.m_dacDevices, DacSettingItems, EditDacSetting);
            each(set.m_dinDevices, DinSettingItems, EditDinSetting);
            each(set.m_dotDevices, DotSettingItems, EditDotSetting);
            each(set.m_ctrDevices, CtrSettingItems, EditCtrSetting);
        }
    }

    // OK in the Initialization Settings dialog and Save.
    static void OkAndSave(CMainFrameModel& frame) {
        frame.m_devices.CommitAll();
        frame.m_bInitSettingsModified = 1;
        QVERIFY(frame.Save());
        vp::ProfileFlushCache();
    }

    // The saved environment in the core library: every device allocates and initialises.
    void LoadInCore(const std::string& con) {
        TX_ReleaseEnvironment();
        QCOMPARE(TX_LoadEnvironment(con.c_str()), 1);
        for (const char* name : kDevices) {
            const int handle = TX_AllocateDevice(name, 0);
            QVERIFY2(handle >= 0, qPrintable(Failure(name, "allocated", handle)));
            const int initialised = TX_InitDevice(handle);
            QVERIFY2(initialised == 1, qPrintable(Failure(name, "initialised", initialised)));
        }
        TX_ReleaseEnvironment();
    }

    QString Failure(const char* device, const char* step, int result) const {
        return QStringLiteral("%1 not %2: %3\n%4")
            .arg(device, step)
            .arg(result)
            .arg(Q(vt::ReadFile(File("board.ini"))));
    }

  private slots:
    void init() {
        env = std::make_unique<vcfgtest::GuiEnv>();
        refused = 0;
    }
    void cleanup() {
        TX_ReleaseEnvironment();
        env.reset();
    }

    void savedFilesLoadInTheCoreAndSurviveAnUnchangedSave_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("edited");
        const std::vector<vcinit::FamilyRig> rigs = vcinit::EveryFamily();
        for (std::size_t i = 0; i < rigs.size(); ++i)
            for (bool edited : {false, true}) {
                const QString name = QStringLiteral("%1 %2, %3")
                                         .arg(rigs[i].code)
                                         .arg(QString::fromUtf8(rigs[i].name))
                                         .arg(edited ? "edited" : "defaults");
                QTest::newRow(qPrintable(name)) << static_cast<int>(i) << edited;
            }
    }

    void savedFilesLoadInTheCoreAndSurviveAnUnchangedSave() {
        QFETCH(int, index);
        QFETCH(bool, edited);
        const vcinit::FamilyRig rig = vcinit::EveryFamily()[static_cast<std::size_t>(index)];
        code = rig.code;
        const std::string con = WriteRig(rig);
        {
            CMainFrameModel frame;
            QCOMPARE(frame.LoadConfiguration(con), 1);
            QCOMPARE(frame.m_boards.size(), std::size_t(1));
            frame.LoadAllDevices();
            QCOMPARE(frame.m_devices.DeviceCount(), 5);
            if (edited) {
                EditEverySetting(frame);
                QCOMPARE(refused, 0);
            }
            OkAndSave(frame);
        }
        const std::string ini = vt::ReadFile(File("board.ini"));
        const std::string saved = vt::ReadFile(con);
        LoadInCore(con);

        // Opened again, confirmed without a change and saved: the same files, and no
        // question about boards to remove.
        env->prompts.Clear();
        CMainFrameModel again;
        QCOMPARE(again.LoadConfiguration(con), 1);
        again.LoadAllDevices();
        OkAndSave(again);
        QCOMPARE(env->prompts.Texts(), std::vector<std::string>{});
        QCOMPARE(Q(vt::ReadFile(File("board.ini"))), Q(ini));
        QCOMPARE(Q(vt::ReadFile(con)), Q(saved));
        LoadInCore(con);
    }
};

QTEST_MAIN(FamilySweepTest)
#include "familysweep_guitest.moc"
