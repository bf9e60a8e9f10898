// The main window end to end: a real acquisition through Tlxcore, the board driver and the
// board simulator, plotted and logged; demo mode; the menus' states; plot windows; the board
// menus of two copies on one shared record.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

#include "brdmenu.hpp"
#include "guitest.hpp"
#include "kurvodefs.hpp"
#include "kurvodlg.hpp"
#include "mainbrdmenu.hpp"
#include "mainwindowtest.hpp"
#include "plotwindowdlg.hpp"
#include "profile.hpp"
#include "strip.hpp"
#include "vornsim.h"

namespace {

using namespace kurvo;

// Fixture for tests that write keys of the sample files or the profile first and then open the
// window, because the opening reads them. Commands go in by menu id through OnCmdMsg; what they
// set off arrives later as events, so the tests wait with WaitFor, which pumps them. Messages to
// the user collect in prompts until TakeTexts takes them, and kept settings are read from the
// profile after the window or plot window has closed.
class KurvoDlgTest : public kt::MainWindowTest {};

// Expected samples are computed with the simulator's own functions from the record it holds, so
// they follow the board setup instead of being fixed numbers.
TEST_F(KurvoDlgTest, RunPlotsAndLogsEveryBuffer) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "4");
    const std::string log = dir().File("run log.txt"); // a blank is no problem: no shell
    // With the name and the switch already in the main window's section, the window opens with
    // logging on.
    KurvoProfile::WriteString("Setup-102-0-0", "LogFileName", log);
    KurvoProfile::WriteInt("Setup-102-0-0", "LogEnable", 1);
    auto dlg = Open();
    EXPECT_TRUE(dlg->Menu()->Action(ID_DATA_ENABLE_LOGGING)->isChecked());
    // No buffer has been taken yet, so there is nothing to snapshot; the end of the run enables
    // it.
    EXPECT_FALSE(dlg->Menu()->SnapshotEnabled());
    EXPECT_TRUE(dlg->StartButton()->isEnabled());
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    ASSERT_NE(dlg->PlotWindow(0), nullptr);
    EXPECT_EQ(dlg->PlotWindow(0)->windowTitle(), "Kurvo (1):  0 - Doz7201OD");
    CPlotPanel& second = dlg->PlotWindow(0)->Panel();
    EXPECT_EQ(second.PlottedChannels(), 0) << "a new plot window starts with no channel";
    second.Styles()[3].selected = 1;
    // The selection was changed directly in the styles, so the panel has to renumber its channels
    // before the run plots them.
    second.NumberPlottedChannels();

    dlg->OnCmdMsg(IDC_START);
    EXPECT_TRUE(dlg->Running());
    EXPECT_EQ(dlg->StartButton()->text(), "Stop");
    // isVisibleTo asks whether the banner would show if the window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(dlg->Banner()->isVisibleTo(dlg.get()));
    // File is locked during the run, while Plot stays usable.
    EXPECT_FALSE(MenuEnabled(*dlg, 0));
    EXPECT_TRUE(MenuEnabled(*dlg, dlg->Menu()->PlotPosition()));
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); })) << "a single cycle ends itself";
    EXPECT_EQ(dlg->StartButton()->text(), "Start");
    EXPECT_FALSE(dlg->Banner()->isVisibleTo(dlg.get()));
    EXPECT_TRUE(dlg->Menu()->SnapshotEnabled());
    EXPECT_TRUE(MenuEnabled(*dlg, 0));
    // The log is closed by the end of the run, so it can be read whole below.
    EXPECT_FALSE(dlg->LogFileOpen());
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    ASSERT_EQ(entries, 1024);
    // Every entry counts, also those of channels that are not plotted: 4 * 1024 = 4096.
    EXPECT_EQ(dlg->Acquisition().SamplesLogged(), 4LL * entries);

    // The last buffer: channel 0, the only one plotted, has every eighth entry.
    DrvAdcRecord record{};
    ASSERT_EQ(VornSimGetAdcRecord("vorndm32", &record), 1);
    CStrip* strip = dlg->Panel().Strip();
    ASSERT_EQ(strip->PointCount(0), entries / 8);
    // Entries are counted from the start of the run. Three buffers of 1024 come before the last
    // one, so this is entry 3080, the second sample of channel 0 in that buffer.
    const std::uint64_t g = 3ULL * std::uint64_t(entries) + 8;
    const vornsim::ScanEntry e = vornsim::EntryAt(record, 7201, g);
    const float volts = vornsim::ExpectedVolts(vornsim::ExpectedRaw(record, 7201, g), 7201, e.gain,
                                               e.panelGain, e.bipolar);
    // The x value is the index inside the buffer, 8, not the count from the start of the run.
    EXPECT_EQ(strip->Point(0, 1), QPointF(8, double(volts)));
    EXPECT_EQ(dlg->PlotWindow(0)->Panel().Strip()->PointCount(0), entries / 8);

    // The log: the header once, then one line per entry of all four buffers.
    const std::vector<std::string> lines = Lines(vt::ReadFile(log));
    // One header and 4096 entries make 4097 lines.
    ASSERT_EQ(lines.size(), std::size_t(1 + 4 * entries));
    EXPECT_EQ(lines[0], "   Chan 0      Sample Time");
    const vornsim::ScanEntry e0 = vornsim::EntryAt(record, 7201, 0);
    const float v0 = vornsim::ExpectedVolts(vornsim::ExpectedRaw(record, 7201, 0), 7201, e0.gain,
                                            e0.panelGain, e0.bipolar);
    EXPECT_EQ(lines[1], FormatFixed(v0, 11, 6));
    // An entry of an unplotted channel still gets its line, with 11 blanks where the value would
    // stand, so line n + 1 belongs to entry n.
    EXPECT_EQ(lines[2], std::string(11, ' ')) << "channel 1 is not plotted";

    // A snapshot of the last buffer, with its header again.
    prompts.files.push_back(dir().File("snap.txt"));
    // The name queued above answers the file chooser that this command opens, so it has to be
    // queued first.
    dlg->OnCmdMsg(ID_DATA_SNAPSHOT);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].initialPath, log) << "starts from the log file";
    const std::vector<std::string> snap = Lines(vt::ReadFile(dir().File("snap.txt")));
    ASSERT_EQ(snap.size(), std::size_t(1 + entries));
    EXPECT_EQ(snap[0], lines[0]);
    EXPECT_EQ(snap[9], FormatFixed(volts, 11, 6));

    // OnOK closes the device. The settings are looked up only after DestroyWindow.
    dlg->OnOK();
    EXPECT_EQ(dlg->Acquisition().Handle(), -1);
    dlg->DestroyWindow();
    EXPECT_EQ(KurvoProfile::GetString("Setup-102-0-0", "SnapshotFileName", ""),
              dir().File("snap.txt"));
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(KurvoProfile::GetInt("Setup-141-0-1", "Scale", -1), 0) << "the plot window's panel";
}

// A plot window on the Raw scale plots, for its own channel, the raw word of every entry of
// that channel (12 bits on this board) at the entry's index; the main window keeps volts. What
// the window chose is kept under its own board and window number.
TEST_F(KurvoDlgTest, PlotWindowPlotsRawSamplesOfItsChannel) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "2");
    auto dlg = Open();
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    // The index counts from 0 and the window number from 1, so index 1 is window 2, whose settings
    // section ends in 2.
    CPlotWindowDlg* window = dlg->PlotWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowNumber(), 2);
    CPlotPanel& panel = window->Panel();
    panel.Styles()[3].selected = 1;
    panel.NumberPlottedChannels();
    // Brings the chart in line with the styles changed above; the caption of channel 3 is read
    // from it below.
    panel.ApplyStyles();
    window->OnCmdMsg(ID_PLOT_RAW_SCALE);
    EXPECT_EQ(panel.Strip()->Caption(0), "Channel 3");
    EXPECT_EQ(panel.Strip()->Caption(2), "Raw Data");
    // The largest 12-bit value, 2^12 - 1.
    EXPECT_DOUBLE_EQ(panel.Strip()->GetYDisplayMax(), 4095.0);

    dlg->OnCmdMsg(IDC_START);
    ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); }));
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    EXPECT_EQ(panel.Strip()->xAxis->range().upper, double(entries));
    DrvAdcRecord record{};
    ASSERT_EQ(VornSimGetAdcRecord("vorndm32", &record), 1);
    std::vector<QPointF> expected;
    for (int i = 0; i < entries; ++i) {
        // The chart holds the last of the two buffers, so its entry i is entry entries + i of the
        // run.
        const std::uint64_t g = std::uint64_t(entries) + std::uint64_t(i); // the second buffer
        if (vornsim::EntryAt(record, 7201, g).channel != 3) continue;
        // The mask keeps the low 12 bits, giving 0 to 4095. The x value is the entry's index among
        // all channels, so neighboring points of channel 3 lie more than 1 apart.
        expected.emplace_back(i, double(vornsim::ExpectedRaw(record, 7201, g) & 0x0FFF));
    }
    // With nothing expected, the loop below would compare nothing and pass.
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(panel.Strip()->PointCount(0), int(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(panel.Strip()->Point(0, int(k)), expected[k]) << k;
    EXPECT_EQ(dlg->PlotWindow(0)->Panel().Strip()->PointCount(0), 0) << "window 1 plots nothing";
    EXPECT_EQ(dlg->Panel().Scale(), kScaleBiPolar) << "the main window keeps its own scale";

    dlg->DestroyWindow();
    EXPECT_EQ(KurvoProfile::GetInt("Setup-141-0-2", "Scale", -1), kScaleRaw);
    // ChanShow has a digit and a blank for each channel, so the first 8 characters cover channels
    // 0 to 3 and only 3 is on.
    EXPECT_EQ(KurvoProfile::GetString("Setup-141-0-2", "ChanShow", "").substr(0, 8), "0 0 0 1 ");
    EXPECT_EQ(KurvoProfile::GetString("Setup-141-0-2", "YDisplayMax", ""), "4095.000000");
    EXPECT_EQ(KurvoProfile::GetInt("Setup-141-0-1", "Scale", -1), kScaleBiPolar);
}

// A buffer that comes back with an error, or that cannot be handed back, stops the run with
// its message; the device stays open and the next Start runs again.
TEST_F(KurvoDlgTest, BufferErrorsStopTheRunWithTheirMessage) {
    struct Case {
        const char* name;
        // Sets up the failure in the simulator, before or after Start depending on the next field.
        std::function<void()> inject;
        bool afterStart;     // the start itself must not meet the failure
        const char* message; // its beginning
    };
    // The flags value comes back in hexadecimal in the message, as 2a.
    const auto errorFlags = [] { VornSimInjectBufferError("vorndm32", 0, 1, 0x2a); };
    // The first failure is repeated at the end to show that a run after a refused hand-back starts
    // and reports like the first one.
    const Case cases[] = {
        {"error flags", errorFlags, false, "Buffer error, Error Flags = 2a"},
        {"hand-back refused", [] { VornSimFailRequest("vorndm32", DrvIoAdcRearmBuffer, 31, 1); },
         true, "TX_ClearBufferDoneFlag error = fff"},
        {"error flags again", errorFlags, false, "Buffer error, Error Flags = 2a"},
    };
    auto dlg = Open();
    for (const Case& c : cases) {
        if (!c.afterStart) c.inject();
        dlg->OnCmdMsg(IDC_START);
        // Start succeeds in every case; the failure shows only when a buffer is handled.
        ASSERT_TRUE(dlg->Running()) << c.name;
        if (c.afterStart) c.inject();
        ASSERT_TRUE(kt::WaitFor([&] { return !dlg->Running(); })) << c.name;
        const auto texts = prompts.TakeTexts();
        // One failure gives one message, even if more buffers were already on their way.
        ASSERT_EQ(texts.size(), 1u) << c.name;
        // rfind from position 0 is a test for the beginning, since the rest of the text is left
        // open.
        EXPECT_EQ(texts[0].rfind(c.message, 0), 0u) << texts[0];
        EXPECT_EQ(dlg->StartButton()->text(), "Start") << c.name;
        EXPECT_TRUE(dlg->Menu()->SnapshotEnabled()) << c.name;
        // The same window and device serve all the cases, so the handle must survive each stop.
        EXPECT_GE(dlg->Acquisition().Handle(), 0) << c.name;
        QTest::qWait(20); // messages posted before the stop are not read
        EXPECT_TRUE(prompts.TakeTexts().empty()) << c.name;
    }
}

TEST_F(KurvoDlgTest, DemoModeWhenTheBoardCannotStart) {
    // The rate in hertz and the entries per buffer: 256 entries at 100000 per second fill a buffer
    // in 2.56 ms.
    UseDemoMode("100000", "256");
    auto dlg = Open("Kurvo:  0 - Doz7201OD    DEMO MODE");
    EXPECT_EQ(prompts.TakeTexts(),
              std::vector<std::string>{
                  "An error has occurred initializing the board.\nDo you want to run Demo Mode?"});
    dlg->OnCmdMsg(IDC_START);
    ASSERT_NE(dlg->Acquisition().Simulator(), nullptr);
    const int entries = dlg->Acquisition().EntriesPerBuffer();
    // Five buffers are 1280 entries. The run does not end by itself here, so the test stops it
    // below.
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->Acquisition().SamplesLogged() >= 5LL * entries; }));
    // The list has eight channels, so channel 0 gets 256 / 8 = 32 points.
    EXPECT_EQ(dlg->Panel().Strip()->PointCount(0), entries / 8);
    EXPECT_EQ(dlg->Panel().Strip()->Point(0, 0), QPointF(0, 0.0)) << "sin(0) on channel 0";
    dlg->OnCmdMsg(IDC_START); // Stop
    EXPECT_FALSE(dlg->Running());
    // The simulator object exists only while a demo run is going.
    EXPECT_EQ(dlg->Acquisition().Simulator(), nullptr);
    QTest::qWait(20); // a message still queued is not read
}

// The environment file names boards the machine does not have: the library refuses the whole
// environment, and every opening, also of the board that exists, ends in its error with the
// controls disabled.
TEST_F(KurvoDlgTest, BoardsTheMachineDoesNotHave) {
    const struct {
        const char* name;
        const char* caps;
    } missing[] = {{"Zar7204AV", "Zar7204AV.cap"}, {"Rer7200UD", "no-such.cap"}};
    // Sections Board1 and Board2 are added beside the existing Board0, which stays as it was.
    for (int n = 1; n <= 2; ++n) {
        const std::string section = "Board" + std::to_string(n);
        SetSampleKey("Vorn-Kit.con", section, "BoardID", std::to_string(n));
        SetSampleKey("Vorn-Kit.con", section, "BoardName", missing[n - 1].name);
        SetSampleKey("Vorn-Kit.con", section, "BoardCapsFile", missing[n - 1].caps);
        SetSampleKey("Vorn-Kit.con", section, "DeviceDrvPath", "./");
        SetSampleKey("Vorn-Kit.con", section, "DeviceSystemDrv", "\\\\.\\vorndm32");
    }
    // The board that exists comes last: it fails with the same message, so the refusal concerns
    // the environment and not the chosen board.
    for (const int board : {1, 2, 0}) {
        // The window takes its board from this remembered number, so it is written before the
        // dialog is built.
        KurvoProfile::WriteInt("Tolix", "BoardID", board);
        CKurvoDlg dlg;
        dlg.OnInitDialog();
        // The opening finishes after OnInitDialog has returned, so the title has to be waited for.
        ASSERT_TRUE(kt::WaitFor([&] { return dlg.windowTitle().toStdString() == "ERROR"; }))
            << board << ": " << dlg.windowTitle().toStdString();
        EXPECT_EQ(prompts.TakeTexts(),
                  std::vector<std::string>{"TOLIX Error -2000 from TX_LoadEnvironment"})
            << board;
        EXPECT_FALSE(dlg.StartButton()->isEnabled()) << board;
        // The command does not pass through the disabled button, so the window itself has to
        // refuse it.
        dlg.OnCmdMsg(IDC_START);
        EXPECT_FALSE(dlg.Running()) << board;
        dlg.OnOK();
    }
}

TEST_F(KurvoDlgTest, RefusedDemoLeavesTheControlsDisabled) {
    SetSampleKey("Vorn-Kit.con", "Board0", "DeviceDrvPath", "./missing/");
    auto dlg = Open("ERROR");
    const auto texts = prompts.TakeTexts();
    ASSERT_EQ(texts.size(), 2u);
    // Only the beginning of the error number is fixed, so the name of the failing call is searched
    // for separately.
    EXPECT_EQ(texts[1].rfind("TOLIX Error -100", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find(" from TX_InitDevice"), std::string::npos);
    EXPECT_FALSE(dlg->StartButton()->isEnabled());
    EXPECT_FALSE(MenuEnabled(*dlg, dlg->Menu()->DataPosition()));
    dlg->OnCmdMsg(IDC_START);
    EXPECT_FALSE(dlg->Running());
}

TEST_F(KurvoDlgTest, NoEnvironmentFile) {
    KurvoProfile::WriteString("Tolix", "ConFile", "");
    CKurvoDlg dlg;
    dlg.OnInitDialog();
    // Checked at once, without pumping events: this outcome is already settled when OnInitDialog
    // returns.
    EXPECT_EQ(dlg.windowTitle(), "No Con File Selected");
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"No Con File Selected"});
    EXPECT_FALSE(MenuEnabled(dlg, dlg.Menu()->DataPosition()));
    EXPECT_FALSE(MenuEnabled(dlg, dlg.Menu()->PlotPosition()));
    EXPECT_FALSE(MenuEnabled(dlg, 1)) << "Board";
    // -1 stands for no board.
    EXPECT_EQ(dlg.BoardNumber(), -1);
    // The File menu keeps its way to choose a file and its way out. Separators count as actions
    // too, so positions matter here.
    const QList<QAction*> file = dlg.Menu()->TopMenu(0)->actions();
    EXPECT_EQ(file[0]->text(), "&Open...");
    EXPECT_EQ(file[5]->text(), "E&xit");
}

TEST_F(KurvoDlgTest, SpreadsheetCannotStartWithoutCalc) {
    // Points the spreadsheet program at a path inside the test's own folder. It is declared before
    // the window, so it lasts until the window is gone.
    const vt::ScopedEnv noCalc("VORN_CALC_PROGRAM", dir().File("no-soffice"));
    auto dlg = Open();
    dlg->Menu()->OnCmdMsg(ID_DATA_TOGGLE_EXCEL);
    EXPECT_TRUE(dlg->Settings().excelLogging);
    dlg->OnCmdMsg(IDC_START);
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Cannot start Excel"});
    EXPECT_FALSE(dlg->Settings().excelLogging) << "switched off at Start";
    // The missing spreadsheet costs only that kind of logging; the run itself goes on.
    EXPECT_TRUE(dlg->Running());
    // The same command stops the run, so the window is not destroyed in the middle of it.
    dlg->OnCmdMsg(IDC_START);
}

TEST_F(KurvoDlgTest, SixteenPlotWindowsAtMost) {
    auto dlg = Open();
    // Fills places 0 to 15, so the next request is the seventeenth and is refused with a message.
    for (int k = 0; k < 16; ++k)
        dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    EXPECT_EQ(prompts.TakeTexts(), std::vector<std::string>{"Not more windows available"});
    CPlotWindowDlg* third = dlg->PlotWindow(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->WindowNumber(), 3);
    // Closing a window in the middle frees its place at once, while the windows after it keep
    // their numbers.
    third->OnCancel();
    EXPECT_EQ(dlg->PlotWindow(2), nullptr);
    // Lets the closed window's pending events run before its place is taken again.
    QTest::qWait(1);
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    ASSERT_NE(dlg->PlotWindow(2), nullptr);
    // The new window takes the free place and its number 3; numbers do not run on past 16.
    EXPECT_EQ(dlg->PlotWindow(2)->WindowNumber(), 3);
    // A reopen closes them all.
    dlg->OnCmdMsg(ID_FILE_RELOAD);
    // The reload does its work from the event loop, so the windows are still there when the
    // command returns.
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->PlotWindow(0) == nullptr; }));
}

TEST_F(KurvoDlgTest, ForceContinuousCycleReopensWithTheSameSetup) {
    // The file asks for a single cycle, so a continuous run can only come from the setting forced
    // below.
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    auto dlg = Open();
    EXPECT_FALSE(dlg->Acquisition().Continuous());
    dlg->OnCmdMsg(ID_SETTINGS_FORCE_CYCLE);
    // The command reopens the device later, and only that opening takes up the forced cycle.
    ASSERT_TRUE(kt::WaitFor([&] { return dlg->Acquisition().Continuous(); }));
    EXPECT_TRUE(dlg->Menu()->Action(ID_SETTINGS_FORCE_CYCLE)->isChecked());
    EXPECT_EQ(dlg->windowTitle(), "Kurvo:  0 - Doz7201OD");
    dlg->DestroyWindow();
    EXPECT_EQ(KurvoProfile::GetInt("Setup-102-0-0", "ForceContCycle", 0), 1);
}

TEST_F(KurvoDlgTest, SecondCopyFindsTheBoardInUse) {
    // This window takes board 0 and stays open throughout, so the menu built below finds the board
    // in use.
    auto dlg = Open();
    // A second copy on the same shared record: it gets no board and may not change the file.
    CResizableDlg owner(102, 300, 200);
    CBrdMenu second;
    second.BuildMenu(&owner, false);
    // The second menu still learns the file from the shared record; it is only the board that it
    // does not get.
    EXPECT_EQ(second.EnvPath(), ConFile());
    EXPECT_EQ(second.Board(), -1);
    QMenu* board = second.TopMenu(1);
    // The popup is never really opened, so the call that refreshes its items by current use is
    // made by hand.
    second.OnInitBoardMenu(board, 1);
    EXPECT_FALSE(second.Action(ID_BOARD_FIRST)->isEnabled());
    EXPECT_EQ(second.Action(ID_BOARD_FIRST)->text(), "0 - Doz7201OD");
    // The same refresh in the copy that holds the board leaves the item enabled.
    dlg->OnInitMenuPopup(dlg->Menu()->TopMenu(1), 1);
    EXPECT_TRUE(dlg->Menu()->Action(ID_BOARD_FIRST)->isEnabled()) << "its own board";
    second.OnCmdMsg(ID_FILE_OPEN);
    const auto texts = prompts.TakeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Other running program(s) are currently using TOLIX", 0), 0u);
    // The refusal comes before the file chooser, so none was opened.
    EXPECT_TRUE(prompts.choosers.empty());
}

// A plot window opened again comes back as it was closed: its placement and panel settings
// are kept per board and window, and the menu bar is counted once.
TEST_F(KurvoDlgTest, ReopenedWindowKeepsItsSizeAndSettings) {
    auto dlg = Open();
    dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
    CPlotWindowDlg* first = dlg->PlotWindow(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->MenuBar(), nullptr);
    // The whole size includes the menu bar and the client size does not, so comparing both later
    // shows which part changed.
    const QSize opened = first->size();
    const QSize client = first->Client()->size();
    first->Panel().OnCmdMsg(ID_PLOT_RAW_SCALE);
    // Closing the plot window writes its panel settings and placement, which are read back below.
    first->OnCancel();
    QTest::qWait(1);
    EXPECT_EQ(KurvoProfile::GetInt("Setup-141-0-1", "Scale", -1), kScaleRaw);
    EXPECT_EQ(KurvoProfile::GetInt("WindowPostion-141-0-1", "CY", 0), opened.height());

    // The first round restores what a new window saved, the second what a restored window saved. A
    // menu bar added once more at each opening would make the window grow from round to round.
    for (int again = 0; again < 2; ++again) {
        dlg->Menu()->OnCmdMsg(ID_NEW_PLOT_WINDOW);
        CPlotWindowDlg* w = dlg->PlotWindow(0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->size(), opened) << "the menu bar is counted once, open " << again;
        EXPECT_EQ(w->Client()->size(), client);
        EXPECT_EQ(w->Panel().Scale(), kScaleRaw);
        w->OnCancel();
        QTest::qWait(1);
    }
}

} // namespace
