// The main window's run as the user drives it through the menus: a second copy without a free
// board, a demo run that ends with the device's buffers and is logged comma-separated with
// stamps, the Data menu's logging and snapshot commands with their messages, a Board item that
// keeps each board's settings, File > Summary and Exit; the chart floated by a right click,
// the logging mark, the log and snapshot files under faults (a full disk, planted links, files
// the user may not write), the panel's settings across Reload, board changes and failed
// openings, and demo mode's rate.
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "boardchoice.hpp"
#include "faultutil.h"
#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "kurvodlg.hpp"
#include "logparamsdlg.hpp"
#include "logwriter.hpp"
#include "mainbrdmenu.hpp"
#include "mainwindowtest.hpp"
#include "profile.hpp"
#include "strip.hpp"
#include "vornsim.h"

namespace {

using namespace kurvo;

class KurvoRunTest : public kt::MainWindowTest {
  protected:
    // Start, and wait for the single cycle to end by itself.
    void RunSingleCycle(CKurvoDlg& dlg) {
        dlg.OnCmdMsg(IDC_START);
        ASSERT_TRUE(dlg.Running());
        ASSERT_TRUE(kt::WaitFor([&] { return !dlg.Running(); }));
    }
};

// Another copy holds the only board: this one lists it, takes none and says so.
TEST_F(KurvoRunTest, SecondCopyFindsNoFreeBoard) {
    BoardChoice first;
    ASSERT_TRUE(first.OpenPreviousCon().haveFile);
    ASSERT_EQ(first.Board(), 0);
    auto dlg = Open("No Board Selected");
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"No Available Board Found"});
    EXPECT_EQ(dlg->Menu()->Board(), -1);
    EXPECT_FALSE(dlg->StartButton()->isEnabled());
    EXPECT_FALSE(MenuEnabled(*dlg, dlg->Menu()->DataPosition()));
    EXPECT_FALSE(MenuEnabled(*dlg, dlg->Menu()->PlotPosition()));
    EXPECT_EQ(dlg->Acquisition().Handle(), -1);
    dlg->OnCmdMsg(IDC_START);
    EXPECT_FALSE(dlg->Running());
    dlg->OnOK();
    dlg->DestroyWindow();
    EXPECT_TRUE(first.Shared().InUse(0)) << "the other copy keeps its board";
}

// Demo mode with a single cycle of three buffers: the run ends after buffer 2, the 12-bit
// board's raw samples are masked, and the log set up through the Data menu is comma-separated
// with a stamp on every 100th entry counted from Start across the buffers.
TEST_F(KurvoRunTest, DemoRunEndsWithTheDeviceBuffersAndIsLogged) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "3");
    UseDemoMode("100000", "256");
    auto dlg = Open("Kurvo:  0 - Doz7201OD    DEMO MODE");
    prompts.TakeTexts();
    ASSERT_EQ(dlg->Acquisition().NumBuffers(), 3);
    ASSERT_FALSE(dlg->Acquisition().Continuous());

    const std::string log = dir().File("demo.csv");
    prompts.files.push_back(log);
    dlg->OnCmdMsg(ID_DATA_SELECT_LOG_FILE);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_TRUE(prompts.choosers[0].save);
    EXPECT_TRUE(prompts.choosers[0].overwritePrompt);
    EXPECT_EQ(prompts.choosers[0].defaultExt, "txt");
    EXPECT_EQ(prompts.choosers[0].filter, kLogFileFilter);
    EXPECT_EQ(dlg->Settings().logFileName, log);
    {
        kt::ScriptedDialogs dialogs([](QDialog& d) {
            auto& p = dynamic_cast<CLogParamsDlg&>(d);
            EXPECT_TRUE(p.FormattedButton()->isChecked());
            p.EnableBox()->click();
            p.IntervalEdit()->setText("100");
            p.CommaButton()->setChecked(true);
            p.accept();
            return p.result();
        });
        dlg->OnCmdMsg(ID_DATA_LOG_PARAMETERS);
    }
    EXPECT_EQ(dlg->Settings().logFileFormat, kLogCommaSeparated);
    EXPECT_TRUE(dlg->Settings().timeStamping);
    EXPECT_EQ(dlg->Settings().timeStampInterval, 100);
    dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
    ASSERT_TRUE(dlg->Settings().logging);

    RunSingleCycle(*dlg);
    EXPECT_TRUE(prompts.TakeTexts().empty());
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    ASSERT_EQ(entries, 256);
    EXPECT_EQ(dlg->Acquisition().SamplesLogged(), 3LL * entries) << "buffers 0, 1 and 2";
    EXPECT_EQ(dlg->Acquisition().Simulator(), nullptr);
    // The last buffer of the eight-channel list: entry 3 is channel 3 at word index 6.
    ASSERT_EQ(dlg->Acquisition().LastCount(), entries);
    EXPECT_EQ(dlg->Acquisition().Channels()[3], 3);
    EXPECT_EQ(dlg->Acquisition().Raw()[3], 6 * 55 - 1375 + 4096) << "masked to 12 bits";
    EXPECT_FLOAT_EQ(dlg->Acquisition().Volts()[3], (6 * 55 - 1375) * 0.005f);

    const std::vector<std::string> lines = Lines(vt::ReadFile(log));
    ASSERT_EQ(lines.size(), std::size_t(3 * entries)) << "no header in this layout";
    const double period = dlg->Acquisition().SamplePeriod();
    const auto stamp = [&](long long n) {
        return TimeStamp(n, period, dlg->Acquisition().StartSeconds(),
                         dlg->Acquisition().StartMillis());
    };
    EXPECT_EQ(lines[0], FormatFixed(0.0, 11, 6) + "," + stamp(0) + ",");
    EXPECT_EQ(lines[1], ",,") << "channel 1 is not plotted: its column and the tail";
    EXPECT_EQ(lines[8], FormatFixed(float(DemoSample(0, 16)) * 0.005f, 11, 6) + ",,");
    EXPECT_EQ(lines[100], "," + stamp(100) + ",");
    EXPECT_EQ(lines[300], "," + stamp(300) + ",") << "entry 44 of the second buffer";
    EXPECT_EQ(lines[301], ",,");
    EXPECT_EQ(lines[600],
              FormatFixed(float(DemoSample(0, 176)) * 0.005f, 11, 6) + "," + stamp(600) + ",")
        << "entry 88 of the third buffer";
    dlg->OnOK();
}

// The Data menu's logging switch and snapshot, with every message they can give.
TEST_F(KurvoRunTest, LoggingSwitchAndSnapshotMessages) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "2");
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    const std::string log = dir().File("old.txt");
    { std::ofstream(log) << "earlier run"; }
    dlg->Settings().logFileName = log;
    dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
    EXPECT_TRUE(dlg->Settings().logging);
    EXPECT_TRUE(dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING)->isChecked());
    EXPECT_EQ(vt::ReadFile(log), "") << "emptied when switched on";
    dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
    EXPECT_FALSE(dlg->Settings().logging);
    EXPECT_FALSE(dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING)->isChecked());

    dlg->Settings().timeStamping = true;
    dlg->Settings().timeStampInterval = 10;
    RunSingleCycle(*dlg);
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    ASSERT_TRUE(dlg->Menu()->SnapshotEnabled());
    const auto stamp = [&](long long n) {
        return TimeStamp(n, dlg->Acquisition().SamplePeriod(), dlg->Acquisition().StartSeconds(),
                         dlg->Acquisition().StartMillis());
    };

    // Cancelled: the snapshot name has taken the log file's, nothing is written.
    dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].initialPath, log);
    EXPECT_TRUE(prompts.choosers[0].save);
    EXPECT_TRUE(prompts.choosers[0].overwritePrompt);
    EXPECT_EQ(dlg->Settings().snapshotFileName, log);
    EXPECT_TRUE(prompts.TakeTexts().empty());

    prompts.files.push_back(dir().File("no/such/folder/snap.txt"));
    dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Cannot create file"});

    const std::string snap = dir().File("snap.txt");
    prompts.files.push_back(snap);
    dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
    EXPECT_EQ(prompts.choosers.back().initialPath, dir().File("no/such/folder/snap.txt"));
    const std::vector<std::string> lines = Lines(vt::ReadFile(snap));
    ASSERT_EQ(lines.size(), std::size_t(1 + entries));
    EXPECT_EQ(lines[0], "   Chan 0      Sample Time");
    EXPECT_EQ(lines[1].substr(11), stamp(0)) << "stamped from index 0 of the last run";
    EXPECT_EQ(lines[2], std::string(11, ' '));
    EXPECT_EQ(lines[11], std::string(11, ' ') + stamp(10));
    EXPECT_EQ(dlg->Acquisition().SamplesLogged(), 0);

    // A file that can be made but does not take the data (a full disk) is not a saved
    // snapshot, and the one saved before stays whole.
    const std::string disk = dir().File("disk");
    std::filesystem::create_directory(disk);
    const std::string full = disk + "/snap.txt";
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        const bool mounted = vt::MountSmallDisk(disk, 4096); // one page, which the old file takes
        { std::ofstream(full) << "earlier snapshot"; }
        if (!mounted) vt::LimitFileSize(64);
        prompts.files.push_back(full);
        dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
        std::string problems;
        if (prompts.TakeTexts() != std::vector<std::string>{"Error writing snapshot file\n" + full})
            problems += "not told\n";
        if (vt::ReadFile(full) != "earlier snapshot") problems += "the earlier snapshot was lost\n";
        return problems;
    }));

    // Nothing plotted: nothing to save, and no chooser.
    for (ChannelStyle& s : dlg->Panel().Styles())
        s.selected = 0;
    dlg->Panel().NumberPlottedChannels();
    const std::size_t choosers = prompts.choosers.size();
    dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"No data to save"});
    EXPECT_EQ(prompts.choosers.size(), choosers);
    dlg->OnOK();
}

// A Board item saves the settings of the board that was open under its section and loads
// those of the new board, whose opening then fails with the call named.
TEST_F(KurvoRunTest, BoardItemKeepsEachBoardsSettings) {
    SetSampleKey("Vorn-Kit.con", "Board1", "BoardName", "Rer7200UD");
    KurvoProfile::WriteString("Setup-102-1-0", "LogFileName", "second.txt");
    KurvoProfile::WriteInt("Setup-102-1-0", "TimeStampInterval", 7);
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    QAction* item = dlg->Menu()->Action(ID_BOARD_FIRST + 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "1 - Rer7200UD");
    dlg->Settings().logFileName = "first.txt";
    dlg->Settings().timeStampInterval = 33;

    dlg->OnCmdMsg(ID_BOARD_FIRST + 1);
    ASSERT_TRUE(kt::WaitFor([&] { return !prompts.shown.empty(); }));
    EXPECT_EQ(dlg->Menu()->Board(), 1);
    EXPECT_EQ(dlg->BoardNumber(), 1);
    EXPECT_TRUE(dlg->Menu()->Action(ID_BOARD_FIRST + 1)->isChecked());
    EXPECT_FALSE(dlg->Menu()->Action(ID_BOARD_FIRST)->isChecked());
    EXPECT_EQ(KurvoProfile::GetInt("Tolix", "BoardID", -1), 1);
    EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "LogFileName", ""), "first.txt");
    EXPECT_EQ(KurvoProfile::GetInt("Setup-102-0-0", "TimeStampInterval", 0), 33);
    EXPECT_EQ(dlg->Settings().logFileName, "second.txt");
    EXPECT_EQ(dlg->Settings().timeStampInterval, 7);
    const auto texts = prompts.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("TOLIX Error -", 0), 0u) << texts[0];
    EXPECT_FALSE(dlg->StartButton()->isEnabled());
    EXPECT_FALSE(MenuEnabled(*dlg, dlg->Menu()->DataPosition()));
    EXPECT_NE(dlg->windowTitle(), "Kurvo:  0 - Doz7201OD");
    dlg->OnOK();
}

TEST_F(KurvoRunTest, SummaryAndExit) {
    SetSampleKey("Vorn-Kit.con", "Board0", "BoardString", "lab bench");
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    dlg->OnCmdMsg(ID_FILE_SUMMARY);
    const auto texts = prompts.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string& s = texts[0];
    EXPECT_EQ(s.rfind("Con File = " + ConFile() + "\nCap File = ", 0), 0u) << s;
    EXPECT_NE(s.find("\nBoard = Doz7201OD\nBoard ID = 0\nBoard String = \"lab bench\"\n"),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("Panel 1"), std::string::npos) << "no panels in this program";
    ASSERT_GE(dlg->Acquisition().Handle(), 0);
    dlg->OnCmdMsg(ID_FILE_EXIT);
    EXPECT_EQ(dlg->Acquisition().Handle(), -1);
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
}

} // namespace

namespace {

// An external pacer has no rate the driver can tell: the opening goes on with the rate of the
// device's clock record.
TEST_F(KurvoRunTest, ExternalClockTakesTheRateOfTheClockRecord) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ClockSource", "EXTERNAL_PACER");
    // The internal pacer would run at 3003 Hz.
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ClockingRate", "3000");
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    EXPECT_TRUE(prompts.TakeTexts().empty());
    EXPECT_FALSE(dlg->Acquisition().DemoMode());
    EXPECT_DOUBLE_EQ(dlg->Acquisition().SamplePeriod(), 1.0 / 3000.0);
    EXPECT_TRUE(dlg->StartButton()->isEnabled());
    dlg->OnOK();
}

// File > Open of the only copy: the chosen file is shared and remembered, the settings of the
// board that was open are saved, and the device is opened from the new file.
TEST_F(KurvoRunTest, FileOpenReopensFromTheChosenFile) {
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    const std::string other = dir().File("Other.con");
    std::filesystem::copy_file(ConFile(), other);
    dlg->Settings().logFileName = "kept.txt";
    prompts.files.push_back(other);
    dlg->OnCmdMsg(ID_FILE_OPEN);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    const FileChooser& c = prompts.choosers[0];
    EXPECT_EQ(c.title, "Select CON File");
    EXPECT_EQ(c.defaultExt, ".con");
    EXPECT_EQ(c.filter, "Con Files (*.con)|*.con|All Files (*.*)|*.*||");
    EXPECT_EQ(c.initialPath, ConFile());
    EXPECT_TRUE(c.mustExist);
    EXPECT_FALSE(c.save);
    ASSERT_TRUE(kt::WaitFor(
        [&] { return KurvoProfile::GetString("Setup-102-0-0", "LogFileName", "") == "kept.txt"; }));
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->Acquisition().Handle() >= 0; }));
    EXPECT_EQ(dlg->windowTitle(), "Kurvo:  0 - Doz7201OD");
    EXPECT_EQ(dlg->Menu()->EnvPath(), other);
    EXPECT_EQ(dlg->Menu()->Choice().Shared().Path(), other);
    EXPECT_EQ(KurvoProfile::GetString("Tolix", "ConFile", ""), other);
    EXPECT_TRUE(prompts.TakeTexts().empty());
    dlg->OnOK();
}

} // namespace

namespace {

// A right click on the main window's chart floats it and hides the window while the run goes
// on; a second one docks the chart with the window shown again. Only Exit ends the program.
TEST_F(KurvoRunTest, RightClickOnTheMainChartFloatsItWhileTheProgramGoesOn) {
    CKurvoDlg dlg;
    CPlotPanel& panel = dlg.Panel();
    int step = 0;
    long long samplesAtFloat = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (clock.elapsed() > 20000) { // a window that does not answer: give up
            dlg.done(QDialog::Rejected);
            return;
        }
        switch (step) {
        case 0:
            if (dlg.windowTitle() != "Kurvo:  0 - Doz7201OD" || !dlg.isVisible()) return;
            dlg.OnCmdMsg(IDC_START);
            QTest::mouseClick(panel.Strip(), Qt::RightButton, {}, QPoint(40, 40));
            EXPECT_TRUE(panel.Floating());
            EXPECT_TRUE(panel.isWindow());
            EXPECT_FALSE(dlg.isVisible());
            samplesAtFloat = dlg.Acquisition().SamplesLogged();
            step = 1;
            return;
        case 1:
            if (dlg.Acquisition().SamplesLogged() <= samplesAtFloat) return; // the run goes on
            ASSERT_TRUE(panel.windowHandle());
            QTest::mouseClick(panel.windowHandle(), Qt::RightButton, {}, QPoint(40, 40));
            step = 2;
            return;
        case 2:
            if (panel.Floating()) return;
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(panel.parentWidget(), dlg.Client());
            EXPECT_TRUE(dlg.Running());
            dlg.OnCmdMsg(IDC_START); // Stop
            dlg.OnCmdMsg(ID_FILE_EXIT);
            step = 3;
            return;
        default:
            return;
        }
    });
    driver.start(5);
    const int result = dlg.DoModal();
    driver.stop();
    EXPECT_EQ(step, 3) << "the program ended at step " << step;
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_TRUE(prompts.TakeTexts().empty());
}

// The mark of "Enable Logging To File", chosen as the user does, always tells whether data is
// logged: also when the log file cannot be opened.
TEST_F(KurvoRunTest, LoggingMarkShowsTheLoggingState) {
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    QAction* item = dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING);
    ASSERT_NE(item, nullptr);
    const struct {
        std::string file;
        bool logging;
        const char* message;
    } steps[] = {
        {dir().File("no/such/folder/log.txt"), false, "Unable to open logging file"},
        {dir().path(), false, "Unable to open logging file"}, // a folder
        {dir().File("log.txt"), true, nullptr},
        {dir().File("log.txt"), false, nullptr}, // chosen again: off
        {dir().File("log.txt"), true, nullptr},
        {dir().File("no/such/folder/log.txt"), false, nullptr}, // switching off never fails
        {dir().File("no/such/folder/log.txt"), false, "Unable to open logging file"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.file);
        dlg->Settings().logFileName = s.file;
        item->trigger();
        EXPECT_EQ(dlg->Settings().logging, s.logging);
        EXPECT_EQ(item->isChecked(), s.logging) << "the mark";
        const auto texts = prompts.TakeTexts();
        if (s.message)
            EXPECT_EQ(texts, std::vector<std::string>{s.message});
        else
            EXPECT_TRUE(texts.empty());
    }
    dlg->OnOK();
}

// The names the Data menu writes (the log when logging is switched on and again at Start, and a
// snapshot): a link planted there is replaced by the new file, and what it leads to (a file, or
// nothing yet) is never written. The log takes its name at Start, so that it can be watched
// while it grows.
TEST_F(KurvoRunTest, LinksAtTheLogAndSnapshotNamesAreReplaced) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "2");
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    const std::string precious = dir().Write("precious", "precious\n");
    const std::string nowhere = dir().File("nowhere");
    const std::string log = dir().File("log.txt");
    const std::string snap = dir().File("snap.txt");
    dlg->Settings().logFileName = log;
    for (const std::string& target : {precious, nowhere}) {
        SCOPED_TRACE(target);
        const auto plant = [&](const std::string& name) {
            std::filesystem::remove(name);
            std::filesystem::create_symlink(target, name);
        };
        const auto replaced = [&](const std::string& name, const char* when) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name)))
                << name << " " << when;
            EXPECT_TRUE(vt::ReadFile(precious) == "precious\n")
                << "the target was written " << when;
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere))) << when;
        };

        plant(log);
        dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
        ASSERT_TRUE(dlg->Settings().logging);
        replaced(log, "when switched on");
        EXPECT_EQ(vt::ReadFile(log), "");

        plant(log);
        dlg->OnCmdMsg(IDC_START);
        ASSERT_TRUE(dlg->Running());
        replaced(log, "at Start");
        ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); }));
        replaced(log, "after the run");
        const int entries = dlg->Acquisition().EntriesPerBuffer();
        EXPECT_EQ(Lines(vt::ReadFile(log)).size(), std::size_t(1 + 2 * entries))
            << "header, 2 buffers";

        plant(snap);
        prompts.files.push_back(snap);
        dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
        replaced(snap, "by the snapshot");
        EXPECT_EQ(Lines(vt::ReadFile(snap)).size(), std::size_t(1 + entries));
        EXPECT_TRUE(prompts.TakeTexts().empty());
        dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING); // off, for the next round
    }
    dlg->OnOK();
}

// A log or snapshot file the user may not write is refused as one that cannot be made, and
// stays as it was, although its folder would let it be replaced.
TEST_F(KurvoRunTest, FilesTheUserMayNotWriteAreRefused) {
    const std::optional<vt::User> user = vt::OrdinaryUser();
    if (!user) GTEST_SKIP() << "no ordinary user to run as";
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    RunSingleCycle(*dlg); // a buffer for the snapshot
    const std::string folder = dir().File("theirs");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), user->uid, user->gid), 0);
    ::chmod(dir().path().c_str(), 0755);
    const std::string file = folder + "/kept.txt";
    { std::ofstream(file) << "kept"; }
    ASSERT_EQ(::chown(file.c_str(), user->uid, user->gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    dlg->Settings().logFileName = file;
    VT_CHILD_RESULT(vt::InChild([&]() -> std::string {
        if (!vt::BecomeUser(*user)) return "skip: the ordinary user's rights cannot be taken";
        std::string problems;
        const auto check = [&](const std::string& what, const std::string& message) {
            const std::vector<std::string> texts = prompts.TakeTexts();
            if (texts != std::vector<std::string>{message})
                problems += what + ": told " + (texts.empty() ? "nothing" : texts.back()) + "\n";
            if (vt::ReadFile(file) != "kept") problems += what + ": the file changed\n";
            if (dlg->Running()) problems += what + ": running\n";
        };
        dlg->OnCmdMsg(ID_DATA_ENABLE_LOGGING);
        check("switched on", "Unable to open logging file");
        if (dlg->Settings().logging) problems += "logging is on\n";
        dlg->Menu()->SetLogging();
        prompts.answers.push_back(Answer::Cancel);
        dlg->OnCmdMsg(IDC_START);
        check("Start", "Warning: Cannot open logging file\n\nContinue?");
        prompts.files.push_back(file);
        dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
        check("snapshot", "Cannot create file");
        return problems;
    }));
    EXPECT_EQ(vt::ReadFile(file), "kept");
    dlg->OnOK();
}

// What the user set in the main window's panel (captions, styles, scale, channel) is written
// back before a Reload or a change of board, as when the program ends, and comes back.
TEST_F(KurvoRunTest, PanelSettingsSurviveReloadAndBoardChange) {
    SetSampleKey("Vorn-Kit.con", "Board1", "BoardName", "Rer7200UD"); // cannot be opened
    auto dlg = Open("Kurvo:  0 - Doz7201OD");
    const auto set = [&] {
        CPlotPanel& p = dlg->Panel();
        for (ChannelStyle& s : p.Styles())
            s.selected = 0;
        p.Styles()[3].selected = 1;
        p.Styles()[3].color = Rgb(1, 2, 3);
        p.Styles()[3].lineStyle = 2;
        p.NumberPlottedChannels();
        p.ApplyStyles();
        p.Titles()[0] = "My plot";
        p.Specify()[0] = 1;
        dlg->OnCmdMsg(ID_PLOT_RAW_SCALE);
    };
    const auto check = [&](const char* when) {
        CPlotPanel& p = dlg->Panel();
        EXPECT_EQ(p.Scale(), kScaleRaw) << when;
        EXPECT_EQ(p.PlottedChannels(), 1) << when;
        EXPECT_EQ(p.Styles()[3].selected, 1) << when;
        EXPECT_EQ(p.Styles()[3].color, Rgb(1, 2, 3)) << when;
        EXPECT_EQ(p.Styles()[3].lineStyle, 2) << when;
        EXPECT_EQ(p.Strip()->Caption(0), "My plot") << when;
        EXPECT_EQ(p.Strip()->Caption(2), "Raw Data") << when;
    };

    set();
    dlg->OnCmdMsg(ID_FILE_RELOAD);
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->Acquisition().Handle() >= 0; }));
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->windowTitle() == "Kurvo:  0 - Doz7201OD"; }));
    check("after Reload");

    // Another board (whose opening fails here), then back.
    dlg->OnCmdMsg(ID_BOARD_FIRST + 1);
    ASSERT_TRUE(kt::WaitFor([&] { return !prompts.shown.empty(); }));
    prompts.TakeTexts();
    EXPECT_EQ(KurvoProfile::GetInt("Setup-102-0-0", "Scale", -1), kScaleRaw);
    EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "PlotTitle", ""), "My plot");
    EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "ChanShow", "").substr(0, 8), "0 0 0 1 ");
    dlg->OnCmdMsg(ID_BOARD_FIRST);
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->windowTitle() == "Kurvo:  0 - Doz7201OD"; }));
    check("back on board 0");
    EXPECT_TRUE(prompts.TakeTexts().empty());
    dlg->OnOK();
}

// An opening that fails leaves the board's stored channel choice (and the rest of the
// panel's settings) as they were, so the next opening that succeeds shows them.
TEST_F(KurvoRunTest, FailedOpeningKeepsTheStoredChannelChoice) {
    struct Case {
        const char* name;
        const char* key; // of Board0 in the environment file, and the value that fails
        const char* bad;
        const char* good;
    };
    const Case cases[] = {
        {"environment refused", "BoardCapsFile", "missing.cap", "Doz7201OD.cap"},
        {"board refused, no demo", "DeviceDrvPath", "./missing/", "./"},
    };
    std::string show(2 * kChannels, ' ');
    for (int c = 0; c < kChannels; ++c)
        show[std::size_t(2 * c)] = c == 5 ? '1' : '0';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KurvoProfile::WriteString("Setup-102-0-0", "ChanShow", show);
        KurvoProfile::WriteInt("Setup-102-0-0", "Scale", kScaleRaw);
        SetSampleKey("Vorn-Kit.con", "Board0", c.key, c.bad);
        {
            auto failed = Open("ERROR");
            EXPECT_FALSE(failed->StartButton()->isEnabled());
            const std::size_t shown = prompts.shown.size();
            failed->OnCmdMsg(ID_FILE_RELOAD); // and once more
            ASSERT_TRUE(kt::WaitFor([&] { return prompts.shown.size() > shown; }));
            failed->OnOK();
            failed->DestroyWindow();
        }
        prompts.TakeTexts();
        EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "ChanShow", ""), show);
        EXPECT_EQ(KurvoProfile::GetInt("Setup-102-0-0", "Scale", -1), kScaleRaw);

        SetSampleKey("Vorn-Kit.con", "Board0", c.key, c.good);
        auto dlg = Open("Kurvo:  0 - Doz7201OD");
        EXPECT_EQ(dlg->Panel().Strip()->Caption(0), "Channel 5");
        EXPECT_EQ(dlg->Panel().Scale(), kScaleRaw);
        EXPECT_TRUE(prompts.TakeTexts().empty());

        // A Reload that fails after a good opening keeps what was shown.
        SetSampleKey("Vorn-Kit.con", "Board0", c.key, c.bad);
        dlg->OnCmdMsg(ID_FILE_RELOAD);
        ASSERT_TRUE(kt::WaitFor([&] { return dlg->windowTitle() == "ERROR"; }));
        dlg->OnOK();
        dlg->DestroyWindow();
        EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "ChanShow", ""), show);
        SetSampleKey("Vorn-Kit.con", "Board0", c.key, c.good);
        prompts.TakeTexts();
    }
}

// Demo mode delivers its buffers at the device's rate, timed from the start of the run: a
// window that takes a while over every buffer (but less than a buffer period) gets as many
// entries per second as the rate, and the logged sample times keep to the wall clock.
TEST_F(KurvoRunTest, DemoModeKeepsTheRateWhenTheWindowKeepsUp) {
    UseDemoMode("2000", "200");
    auto dlg = Open("Kurvo:  0 - Doz7201OD    DEMO MODE");
    prompts.TakeTexts();
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    ASSERT_EQ(entries, 200);
    const double period = entries * dlg->Acquisition().SamplePeriod(); // 0.1 s
    ASSERT_DOUBLE_EQ(period, 0.1);

    constexpr int kBuffers = 20;
    const auto start = std::chrono::steady_clock::now();
    dlg->OnCmdMsg(IDC_START);
    ASSERT_TRUE(dlg->Running());
    // The window is busy for 80 ms before it looks at its messages each time.
    while (dlg->Acquisition().SamplesLogged() < 1LL * kBuffers * entries) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        QTest::qSleep(80);
        QCoreApplication::processEvents();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dlg->OnCmdMsg(IDC_START); // Stop
    const double logged =
        double(dlg->Acquisition().SamplesLogged()) * dlg->Acquisition().SamplePeriod();
    // Buffer k comes k periods after the start: never sooner, and with a window that keeps up
    // not much later (a generator that waited a period after every buffer the window took
    // would need 1.6 periods a buffer here, 32 in all; the bound leaves a loaded machine room).
    EXPECT_GE(elapsed, (kBuffers - 1) * period);
    EXPECT_LE(elapsed, (kBuffers + 6) * period) << "entries per second below the rate";
    EXPECT_LE(logged, elapsed + period) << "sample times ahead of the wall clock";
    dlg->OnOK();
}

} // namespace
