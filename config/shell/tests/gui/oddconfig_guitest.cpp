// The whole program on odd configurations, as a user meets them through the menus: no boards,
// boards offering few or no device kinds, every settings dialog confirmed without a change.
// Each run must leave the files it writes as a load and a plain save would.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

#include "boardconfigdlg.hpp"
#include "commands.hpp"
#include "guitestutil.hpp"
#include "initsettingsdlg.hpp"
#include "inittestutil.hpp"
#include "mainframe.hpp"
#include "recentfiles.hpp"
#include "resources.hpp"
#include "vornconfigapp.hpp"

using namespace vcfg;
using vcfgtest::BoardSection;
using vcfgtest::Q;

namespace {

// The digital devices' default panel channels 0 to 31 survive a load only within the
// devices' channel range.
std::string WideDigital(std::string text) {
    for (std::size_t at = 0; (at = text.find("MaxEndChan=7\n", at)) != std::string::npos;)
        text.replace(at, 12, "MaxEndChan=31");
    return text;
}

// Every item below item, depth first.
void Collect(QTreeWidgetItem* item, std::vector<QTreeWidgetItem*>* items) {
    items->push_back(item);
    for (int i = 0; i < item->childCount(); ++i)
        Collect(item->child(i), items);
}

// A capabilities file of a board that offers only the device kinds in kinds (the section
// names, such as "CTR0"); a kind without its section stands in the list all the same when
// listed in declaredOnly.
std::string SparseCapsText(const std::vector<std::string>& kinds,
                           const std::vector<std::string>& declaredOnly = {}) {
    std::string text = "[Caps]\nCapsVersionNumber=1.0\n[Board]\nManufacturer=Vorn\n"
                       "ModelString=Sparse1\nMfgProductId=7201\n"
                       "BaseAddressSelectMethod=Jumper\nDefaultIoAddress=0x300\nNumIoLocs=0\n";
    int n = 0;
    auto declare = [&](const std::string& name) {
        const std::string kind = name.substr(0, 3);
        const std::string prefix = kind == "ADC"   ? "Adc"
                                   : kind == "DAC" ? "Dac"
                                   : kind == "DIN" ? "Din"
                                   : kind == "DOT" ? "Dot"
                                                   : "Ctr";
        text += prefix + "SubSectionSupported0=" + name + ", " + std::to_string(n++) + ", fixed\n";
    };
    for (const std::string& name : kinds)
        declare(name);
    for (const std::string& name : declaredOnly)
        declare(name);
    text += "[Driver]\nDevDrvName=libqbx72drv.so\nDevSysDrvWNT5=\\\\.\\vorndm32\n";
    for (const std::string& name : kinds) {
        if (name == "ADC0") text += vcinit::RichAdcSection(name);
        if (name == "DAC0") text += vcinit::RichDacSection(name);
        if (name == "DIN0") text += vcinit::RichDioSection(name, "");
        if (name == "DOT0") text += vcinit::RichDioSection(name, "");
        if (name == "CTR0") text += vcinit::RichCtrSection(name);
    }
    return WideDigital(text);
}

} // namespace

class OddConfigTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<vcfgtest::GuiEnv> env;
    std::unique_ptr<CVornConfigApp> app;

    CMainFrame& Frame() { return *app->m_pMainFrame; }
    void Start(const std::string& con) {
        AddToRecentFileList(con);
        app = std::make_unique<CVornConfigApp>();
        QVERIFY(app->InitInstance({}));
    }
    std::string Con(const std::string& caps, int boards) {
        std::string sections;
        for (int b = 0; b < boards; ++b)
            sections += BoardSection(b, std::to_string(b), caps);
        return env->Con("rig.con", sections);
    }
    // A fresh test environment with one board of a sample's capabilities.
    std::string FreshSampleCon(const std::string& name) {
        cleanup();
        init();
        const std::string caps =
            env->dir.Write(name + ".cap", vt::ReadFile(vcinit::SamplePath(name + ".cap")));
        return Con(caps, 1);
    }
    // Settings > Initialization, double-clicking every item of the tree with every settings
    // dialog that opens confirmed as it stands, then OK.
    void ConfirmEverySetting() {
        int edited = 0;
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            std::vector<QTreeWidgetItem*> items;
            for (int i = 0; i < d.Tree().topLevelItemCount(); ++i)
                Collect(d.Tree().topLevelItem(i), &items);
            for (QTreeWidgetItem* item : items) {
                env->Then([&](CDataDialog& nested) {
                    ++edited;
                    // The Channel List dialog's OK stores its grid's rows as the per-channel
                    // lists, which is a change of its own.
                    if (qobject_cast<CChannelListDlg*>(&nested))
                        nested.reject();
                    else
                        nested.accept();
                });
                d.Tree().setCurrentItem(item);
                d.OnDblclkTree();
                env->handlers.clear(); // items without an editor run no dialog
            }
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        const CLogicalDeviceSet& set = Frame().m_devices;
        QVERIFY(edited > 0 || set.m_adcDevices.size() + set.m_dacDevices.size() +
                                      set.m_dinDevices.size() + set.m_dotDevices.size() +
                                      set.m_ctrDevices.size() ==
                                  0);
    }

    // Double-clicks every item of the tree and changes every settings dialog as far as it lets
    // itself: the last item of every choice, every box the other way, the last type in every
    // panel row (the question answered with OK). The Channel List dialog is cancelled.
    void ChangeEverySetting(CInitSettingsDlg& d) {
        std::vector<QTreeWidgetItem*> items;
        for (int i = 0; i < d.Tree().topLevelItemCount(); ++i)
            Collect(d.Tree().topLevelItem(i), &items);
        for (QTreeWidgetItem* item : items) {
            env->Then([&](CDataDialog& nested) {
                auto* panelDlg = qobject_cast<CExpansionPanelsDlg*>(&nested);
                if (qobject_cast<CChannelListDlg*>(&nested)) {
                    nested.reject();
                    return;
                }
                if (panelDlg) {
                    for (int row = 0; row < CExpansionPanelsDlg::kRows; ++row) {
                        QComboBox* combo = panelDlg->PanelCombo(row);
                        if (!combo->isEnabled() || combo->count() < 2) continue;
                        combo->setCurrentIndex(combo->count() - 1);
                        panelDlg->OnPanelTypeChanged(row);
                    }
                    env->prompts.Reply(Answer::Ok);
                    nested.accept();
                    return;
                }
                for (QComboBox* combo : nested.findChildren<QComboBox*>())
                    if (combo->isEnabled() && combo->count() > 1)
                        combo->setCurrentIndex(combo->count() - 1);
                for (QCheckBox* check : nested.findChildren<QCheckBox*>())
                    if (check->isEnabled()) check->setChecked(!check->isChecked());
                nested.accept();
            });
            d.Tree().setCurrentItem(item);
            d.OnDblclkTree();
            env->handlers.clear();
        }
    }

    // The texts of the Initialization Settings tree, cancelled at once. The channel lists are
    // left out: the analog output's list is written with its gains ("0" comes back as "0(1)").
    QStringList TreeTexts(bool channelLists = true) {
        QStringList texts;
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            std::vector<QTreeWidgetItem*> items;
            for (int i = 0; i < d.Tree().topLevelItemCount(); ++i)
                Collect(d.Tree().topLevelItem(i), &items);
            for (QTreeWidgetItem* item : items)
                if (channelLists || !item->text(0).startsWith(QStringLiteral("ChannelList = ")))
                    texts << item->text(0);
            d.reject();
        });
        Frame().OnCommand(ID_SETTINGS_INITIALIZATION);
        return texts;
    }

  private slots:
    void init() { env = std::make_unique<vcfgtest::GuiEnv>(); }
    void cleanup() {
        app.reset();
        env.reset();
    }

    // Saving after every settings dialog was confirmed unchanged writes what a save after a
    // plain OK writes.
    void confirmingEveryDialogChangesNothing() {
        const std::string caps = env->dir.Write("rig.cap", WideDigital(vcinit::RichCapsText()));
        const std::string con = Con(caps, 2);
        Start(con);
        env->Then([](CDataDialog& d) { d.accept(); });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        const std::string ini = env->dir.File("board.ini");
        const std::string before = vt::ReadFile(ini);
        const std::string conBefore = vt::ReadFile(con);
        QVERIFY(before.find("[LogicalDevice9]") != std::string::npos);

        ConfirmEverySetting();
        // The board dialog confirmed with every key's editor confirmed as well.
        env->ThenAs<CBoardConfigDlg>([&](CBoardConfigDlg& d) {
            std::vector<QTreeWidgetItem*> items;
            for (int i = 0; i < d.Tree().topLevelItemCount(); ++i)
                Collect(d.Tree().topLevelItem(i), &items);
            for (QTreeWidgetItem* item : items) {
                env->Then([](CDataDialog& nested) { nested.accept(); });
                d.Tree().setCurrentItem(item);
                d.OnDblclkTree();
                env->handlers.clear();
            }
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        QCOMPARE(Q(vt::ReadFile(ini)), Q(before));
        QCOMPARE(Q(vt::ReadFile(con)), Q(conBefore));
    }

    // The same with the boards of the samples, each alone, whose channel lists, panels and
    // settings come from their own families' rules.
    void confirmingEveryDialogChangesNothingOnTheSampleBoards() {
        for (const char* name : vcinit::kSampleModels) {
            const std::string con = FreshSampleCon(name);
            Start(con);
            QCOMPARE(Frame().m_boards.size(), std::size_t(1));
            env->Then([](CDataDialog& d) { d.accept(); });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            const std::string ini = env->dir.File("board.ini");
            const std::string before = vt::ReadFile(ini);
            QVERIFY2(before.find("[LogicalDevice0]") == 0, name);

            ConfirmEverySetting();
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            QVERIFY2(vt::ReadFile(ini) == before, name);
            // And once more from the file on disk.
            env->Then([](CDataDialog& d) { d.accept(); });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
            ConfirmEverySetting();
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            QVERIFY2(vt::ReadFile(ini) == before, name);
        }
    }

    // Every settings dialog changed as far as it lets itself: the tree after OK shows what a
    // save and a fresh load from the files show.
    void everyChangeSurvivesTheSaveAndTheLoad() {
        const std::string caps = env->dir.Write("rig.cap", WideDigital(vcinit::RichCapsText()));
        Start(Con(caps, 2));
        const QStringList initial = TreeTexts(false);
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            ChangeEverySetting(d);
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        const QStringList edited = TreeTexts(false);
        QCOMPARE(edited.size(), initial.size());
        int changes = 0;
        for (int i = 0; i < edited.size(); ++i)
            changes += edited[i] != initial[i];
        QVERIFY2(changes >= 40, qPrintable(QString::number(changes)));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        QCOMPARE(TreeTexts(false), edited);
        // The board dialog's OK loads every device again from the file just written.
        env->Then([](CDataDialog& d) { d.accept(); });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        QCOMPARE(TreeTexts(false), edited);
    }

    // The same with the boards of the samples, each alone.
    void everyChangeSurvivesOnTheSampleBoards() {
        for (const char* name : vcinit::kSampleModels) {
            Start(FreshSampleCon(name));
            const QStringList initial = TreeTexts(false);
            env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
                ChangeEverySetting(d);
                d.accept();
            });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
            const QStringList edited = TreeTexts(false);
            QVERIFY2(edited != initial, name);
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            env->Then([](CDataDialog& d) { d.accept(); });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
            const QStringList loaded = TreeTexts(false);
            for (int i = 0; i < std::min(loaded.size(), edited.size()); ++i)
                if (loaded[i] != edited[i])
                    qWarning("%s: %s | %s", name, qPrintable(edited[i]), qPrintable(loaded[i]));
            QVERIFY2(loaded == edited, name);
        }
    }

    // Cancel after changing every setting, panels and their channel lists included, shows
    // the settings as they were on the next opening, and marks nothing modified.
    void cancelRevertsEveryChange() {
        const std::string caps = env->dir.Write("rig.cap", WideDigital(vcinit::RichCapsText()));
        Start(Con(caps, 2));
        const QStringList initial = TreeTexts();
        QStringList changed;
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            ChangeEverySetting(d);
            std::vector<QTreeWidgetItem*> items;
            for (int i = 0; i < d.Tree().topLevelItemCount(); ++i)
                Collect(d.Tree().topLevelItem(i), &items);
            for (QTreeWidgetItem* item : items)
                changed << item->text(0);
            d.reject();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QVERIFY(changed.contains(QStringLiteral("ExpansionPanel = TB16,TB16")));
        QVERIFY(!initial.contains(QStringLiteral("ExpansionPanel = TB16,TB16")));
        QVERIFY(changed != initial);
        QCOMPARE(TreeTexts(), initial);
        QVERIFY(!Frame().IsModified());
    }

    // A configuration made from nothing through the menus: New, a board added, the board
    // initialization file chosen, the settings confirmed, Save As under a name without its
    // extension; opening the file again gives the same configuration.
    void aNewConfigurationMadeAndOpenedAgain() {
        Start(env->dir.File("none.con"));
        const std::string caps = env->dir.Write("rig.cap", WideDigital(vcinit::RichCapsText()));
        const std::string dll = env->dir.Write("drivers/libqbx72drv.so", "");
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        env->ThenAs<CBoardConfigDlg>([&](CBoardConfigDlg& d) {
            env->prompts.Choose(caps).Choose(dll);
            d.OnAddBoard();
            QCOMPARE(d.Tree().topLevelItemCount(), 2);
            QCOMPARE(d.Tree().topLevelItem(1)->text(0), QStringLiteral("Board0 = Rig100"));
            env->prompts.Choose(env->dir.File("made.ini"));
            d.Tree().setCurrentItem(d.Tree().topLevelItem(0)->child(1));
            d.OnDblclkTree();
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        env->Then([](CDataDialog& d) { d.accept(); });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        env->prompts.Clear();
        env->prompts.Choose(env->dir.File("made"));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        QVERIFY(env->prompts.shown.empty());
        QCOMPARE(Frame().windowTitle(), QStringLiteral("made.con"));
        QVERIFY(!Frame().IsModified());
        const std::string con = vt::ReadFile(env->dir.File("made.con"));
        const std::string ini = vt::ReadFile(env->dir.File("made.ini"));
        QVERIFY(con.find("BoardIniFile=" + env->dir.File("made.ini") + "\n") != std::string::npos);
        QVERIFY(con.find("[Board0]\nBoardID=0\nBoardString=User Defined String\n"
                         "BoardName=Rig100\nBoardCapsFile=" +
                         caps + "\nDeviceDrvPath=" + env->dir.File("drivers/")) !=
                std::string::npos);
        QVERIFY(ini.find("[LogicalDevice4]\nBoardName=Rig100\nBoardID=0\nDeviceType=CTR0\n") !=
                std::string::npos);

        const QStringList made = TreeTexts(false);
        env->prompts.Choose(env->dir.File("made.con"));
        QVERIFY(Frame().OnCommand(ID_FILE_OPEN));
        QVERIFY(env->prompts.shown.empty()); // nothing to save
        QCOMPARE(Frame().m_boards.size(), std::size_t(1));
        QCOMPARE(TreeTexts(false), made);
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        QCOMPARE(Q(vt::ReadFile(env->dir.File("made.con"))), Q(con));
        QCOMPARE(Q(vt::ReadFile(env->dir.File("made.ini"))), Q(ini));
    }

    // Boards that offer some device kinds only, none at all, or name a kind whose section is
    // missing: the dialogs show what there is and the save writes it.
    void boardsWithFewDeviceKinds() {
        const struct {
            std::vector<std::string> kinds;
            std::vector<std::string> declaredOnly;
        } cases[] = {
            {{}, {}},
            {{"CTR0"}, {}},
            {{"DIN0", "DOT0"}, {}},
            {{"DAC0"}, {"ADC0"}},
            {{}, {"ADC0", "CTR0"}},
        };
        for (const auto& c : cases) {
            cleanup();
            init();
            const std::string caps =
                env->dir.Write("sparse.cap", SparseCapsText(c.kinds, c.declaredOnly));
            const std::string con = Con(caps, 2);
            Start(con);
            QCOMPARE(Frame().m_boards.size(), std::size_t(2));
            ConfirmEverySetting();
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            const std::string ini = vt::ReadFile(env->dir.File("board.ini"));
            for (const std::string& kind : c.kinds)
                QVERIFY2(ini.find("DeviceType=" + kind) != std::string::npos, kind.c_str());
            // The board dialog's OK reloads the devices from the file just written.
            env->Then([](CDataDialog& d) { d.accept(); });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
            env->Then([](CDataDialog& d) { d.accept(); });
            QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
            QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
            QCOMPARE(Q(vt::ReadFile(env->dir.File("board.ini"))), Q(ini));
        }
    }

    // Each board's analog input named after its board through the settings dialog and saved;
    // deleting the middle board carries the last board's devices to its new number, in the
    // dialog at once after OK and in the file after the save.
    void devicesFollowTheirBoardThroughADeletion() {
        const std::string caps = env->dir.Write("rig.cap", WideDigital(vcinit::RichCapsText()));
        const std::string con = Con(caps, 3);
        Start(con);
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            for (int b = 0; b < 3; ++b) {
                auto& adc = *Frame().m_devices.m_adcDevices[std::size_t(b)];
                env->ThenAs<CLdsStringDlg>([b](CLdsStringDlg& s) {
                    s.Edit()->setText(QStringLiteral("analog input of board %1").arg(b));
                    s.accept();
                });
                d.Tree().setCurrentItem(
                    static_cast<QTreeWidgetItem*>(adc.m_tree.Setting("LdsString")));
                d.OnDblclkTree();
            }
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));

        env->ThenAs<CBoardConfigDlg>([](CBoardConfigDlg& d) {
            d.Tree().setCurrentItem(d.Tree().topLevelItem(2)); // Board1
            d.OnDeleteBoard();
            QCOMPARE(d.Tree().topLevelItem(2)->text(0), QStringLiteral("Board1 = Rig100"));
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        QString shown;
        env->ThenAs<CInitSettingsDlg>([&](CInitSettingsDlg& d) {
            QCOMPARE(d.Tree().topLevelItemCount(), 2);
            QTreeWidgetItem* adc = d.Tree().topLevelItem(1)->child(0);
            for (int i = 0; i < adc->childCount(); ++i)
                if (adc->child(i)->text(0).startsWith(QStringLiteral("LdsString")))
                    shown = adc->child(i)->text(0);
            d.reject();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QCOMPARE(shown, QStringLiteral("LdsString = analog input of board 2"));

        QVERIFY(Frame().OnCommand(ID_FILE_SAVE));
        const std::string ini = vt::ReadFile(env->dir.File("board.ini"));
        const std::size_t second = ini.find("BoardID=1\nDeviceType=ADC0\n");
        QVERIFY(second != std::string::npos);
        QCOMPARE(Q(ini.substr(second + 26, 40)).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("LdsString=analog input of board 2"));
        QVERIFY(ini.find("analog input of board 1") == std::string::npos);
        QVERIFY(ini.find("BoardID=2") == std::string::npos);
    }

    // No boards at all: both dialogs open and close, the save prompt follows their OK and
    // the file written holds the environment only.
    void aConfigurationWithoutBoards() {
        const std::string con = Con("", 0);
        Start(con);
        QVERIFY(Frame().m_boards.empty());
        env->ThenAs<CBoardConfigDlg>([](CBoardConfigDlg& d) {
            QCOMPARE(d.Tree().topLevelItemCount(), 1);
            d.Tree().setCurrentItem(d.Tree().topLevelItem(0));
            d.OnDeleteBoard(); // the environment branch is no board
            d.OnDblclkTree();
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_CONFIGURATION));
        env->ThenAs<CInitSettingsDlg>([](CInitSettingsDlg& d) {
            QCOMPARE(d.Tree().topLevelItemCount(), 0);
            d.OnDblclkTree();
            d.accept();
        });
        QVERIFY(Frame().OnCommand(ID_SETTINGS_INITIALIZATION));
        QVERIFY(Frame().IsModified());
        env->prompts.Clear();
        env->prompts.Reply(Answer::Yes);
        QVERIFY(Frame().OnCommand(ID_FILE_NEW));
        QCOMPARE(env->prompts.Texts(), std::vector<std::string>{LoadString(kIdsSaveModified)});
        QCOMPARE(Frame().windowTitle(), QStringLiteral("Untitled"));
        const std::string written = vt::ReadFile(con);
        QVERIFY(written.find("[Environment]") == 0);
        QVERIFY(written.find("[Board") == std::string::npos);
        QVERIFY(!Frame().IsModified());
    }
};

QTEST_MAIN(OddConfigTest)
#include "oddconfig_guitest.moc"
