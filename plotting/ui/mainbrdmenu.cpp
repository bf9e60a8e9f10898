/*
 * Builds the main window's menus and carries out their commands, mostly by changing the settings
 * that the host lends by reference. A command id is tried against the route table here first and
 * goes to the base class when it is not handled. Menu positions come from a running count shared
 * with the base, so the build order decides them. Flags and tick marks are separate state, and the
 * methods that change a flag with a menu item also set its mark.
 */
#include "mainbrdmenu.hpp"

#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstdio>

#include "commandmap.hpp"
#include "kurvodefs.hpp"
#include "logparamsdlg.hpp"
#include "logwriter.hpp"
#include "mainmenuhost.hpp"
#include "prompts.hpp"
#include "qtprompts.hpp"
#include "resizabledlg.hpp"
#include "vornplat/files.h"
#include "vornplat/handles.h"

using namespace kurvo;

namespace {

// Shared by the log file and the snapshot: either command can replace an existing file, so the
// chooser is told to ask before overwriting.
FileChooser LogChooser(const std::string& initial) {
    FileChooser c;
    c.save = true;
    c.defaultExt = "txt";
    c.filter = kLogFileFilter;
    c.initialPath = initial;
    c.overwritePrompt = true;
    return c;
}

// A command needs a row here to be reached. The two spreadsheet commands and the new plot window
// have rows but get no item in BuildMenu.
constexpr CommandRoute<CMainBrdMenu> kCommands[] = {
    {ID_DATA_SNAPSHOT, &CMainBrdMenu::OnSnapshot},
    {ID_DATA_SELECT_LOG_FILE, &CMainBrdMenu::OnSelectLogFile},
    {ID_DATA_LOG_PARAMETERS, &CMainBrdMenu::OnLogParameters},
    {ID_DATA_ENABLE_LOGGING, &CMainBrdMenu::OnEnableLogging},
    {ID_DATA_SEND_TO_EXCEL, &CMainBrdMenu::OnSendToExcel},
    {ID_DATA_TOGGLE_EXCEL, &CMainBrdMenu::OnToggleExcel},
    {ID_NEW_PLOT_WINDOW, &CMainBrdMenu::OnNewPlotWindow},
    {ID_SETTINGS_FORCE_CYCLE, &CMainBrdMenu::OnForceContinuousCycle},
};

} // namespace

// The base runs first, because the menus below continue its bar and its count: if it has counted
// 2, Settings gets position 2, Plot 3 and Data 4.
void CMainBrdMenu::BuildMenu(CResizableDlg* owner, bool panels) {
    CBrdMenu::BuildMenu(owner, panels);
    QMenu* settings = bar_->addMenu("&Settings");
    AddItem(settings, "Force Continuous Cycle", ID_SETTINGS_FORCE_CYCLE, true);
    settingsPosition_ = managedMenus_++;
    // The host must append exactly one menu here, or the positions recorded from now on no longer
    // match the bar.
    main_.AppendPlotMenu(bar_);
    plotPosition_ = managedMenus_++;
    QMenu* data = bar_->addMenu("&Data");
    AddItem(data, "Select &Log File...", ID_DATA_SELECT_LOG_FILE);
    AddItem(data, "Log &Parameters...", ID_DATA_LOG_PARAMETERS);
    data->addSeparator();
    AddItem(data, "E&nable Logging To File", ID_DATA_ENABLE_LOGGING, true);
    data->addSeparator();
    AddItem(data, "SnapShot To &File...", ID_DATA_SNAPSHOT);
    dataPosition_ = managedMenus_++;
}

bool CMainBrdMenu::OnCmdMsg(int id) {
    return RouteCommand(*this, kCommands, id) || CBrdMenu::OnCmdMsg(id);
}

void CMainBrdMenu::EnablePlotMenu(bool enable) {
    if (QMenu* m = TopMenu(plotPosition_)) m->menuAction()->setEnabled(enable);
}

void CMainBrdMenu::EnableDataMenu(bool enable) {
    if (QMenu* m = TopMenu(dataPosition_)) m->menuAction()->setEnabled(enable);
}

void CMainBrdMenu::EnableSnapshot(bool enable) {
    // Kept apart from the item's state, because OnSnapshot and OnSendToExcel test the flag
    // themselves however the command arrives.
    snapshotEnabled_ = enable;
    if (QAction* a = Action(ID_DATA_SNAPSHOT)) a->setEnabled(enable);
}

void CMainBrdMenu::SetLogging() {
    main_.Settings().logging = true;
    if (QAction* a = Action(ID_DATA_ENABLE_LOGGING)) a->setChecked(true);
}

void CMainBrdMenu::ClearLogging() {
    main_.Settings().logging = false;
    if (QAction* a = Action(ID_DATA_ENABLE_LOGGING)) a->setChecked(false);
}

// Spreadsheet logging has no menu item: only the flag changes.
void CMainBrdMenu::SetExcelLogging() {
    main_.Settings().excelLogging = true;
}

void CMainBrdMenu::ClearExcelLogging() {
    main_.Settings().excelLogging = false;
}

void CMainBrdMenu::CheckForceCycle(bool checked) {
    if (QAction* a = Action(ID_SETTINGS_FORCE_CYCLE)) a->setChecked(checked);
}

void CMainBrdMenu::OnSelectLogFile() {
    MainSettings& s = main_.Settings();
    const std::string path = ThePrompts().ChooseFile(LogChooser(s.logFileName));
    if (!path.empty()) s.logFileName = path;
}

void CMainBrdMenu::OnLogParameters() {
    MainSettings& s = main_.Settings();
    CLogParamsDlg dlg(owner_);
    dlg.interval = s.timeStampInterval;
    dlg.timeStamping = s.timeStamping;
    dlg.formattedText = s.logFileFormat == kLogFormattedText;
    dlg.commaSeparated = s.logFileFormat == kLogCommaSeparated;
    dlg.OnInitDialog();
    // The dialog worked on copies, so leaving here keeps the settings untouched.
    if (RunModal(dlg) != QDialog::Accepted) return;
    s.timeStampInterval = std::max(dlg.interval, kMinStampInterval);
    s.timeStamping = dlg.timeStamping != 0;
    // With neither button chosen, the stored format stays as it was.
    if (dlg.formattedText)
        s.logFileFormat = kLogFormattedText;
    else if (dlg.commaSeparated)
        s.logFileFormat = kLogCommaSeparated;
}

void CMainBrdMenu::OnEnableLogging() {
    if (main_.Settings().logging) {
        ClearLogging();
        return;
    }
    // Opened as the user named it, never through a shell; it is emptied now.
    std::FILE* f = OpenLogFile(main_.Settings().logFileName);
    if (!f) {
        // The item ticks itself when it is chosen: its mark must not say that data is logged.
        ClearLogging();
        Message("Unable to open logging file");
        return;
    }
    // The file is not kept for writing: this trial only shows that the name can be opened, before
    // the flag is raised.
    FinishLogFile(f);
    SetLogging();
}

void CMainBrdMenu::OnSnapshot() {
    if (!snapshotEnabled_) return;
    if (main_.PlottedChannels() == 0) {
        Message("No data to save");
        return;
    }
    MainSettings& s = main_.Settings();
    // The first snapshot proposes the log file's name. It is stored before the chooser opens, so
    // it stays even if no file is chosen.
    if (s.snapshotFileName.empty()) s.snapshotFileName = s.logFileName;
    const std::string path = ThePrompts().ChooseFile(LogChooser(s.snapshotFileName));
    if (path.empty()) return;
    s.snapshotFileName = path;
    // Written whole, then put in place: a failed write keeps the file that was there.
    if (vp::FileReplace(UserFilePath(path).c_str(), main_.FormatSnapshot(), vp::FileBackup::None))
        return;
    // Read before a message is shown, since later calls may replace the error.
    const std::uint32_t error = vp::LastError();
    // A file that could be made but did not take the data (a full disk) is told apart.
    if (error == vp::kErrDiskFull || error == vp::kErrWriteFault)
        Message("Error writing snapshot file\n" + path, Buttons::Ok, Icon::Warning);
    else
        Message("Cannot create file");
}

void CMainBrdMenu::OnSendToExcel() {
    if (!snapshotEnabled_) return;
    // StartExcel returns 0 when the spreadsheet cannot start, and then no buffer is sent.
    if (main_.StartExcel()) main_.SendBufferToExcel();
}

void CMainBrdMenu::OnToggleExcel() {
    main_.Settings().excelLogging ? ClearExcelLogging() : SetExcelLogging();
}

void CMainBrdMenu::OnNewPlotWindow() {
    if (!main_.OpenPlotWindow()) Message("Not more windows available");
}

void CMainBrdMenu::OnForceContinuousCycle() {
    bool& force = main_.Settings().forceContinuousCycle;
    // The reference changes the host's setting directly. The mark is then set from the flag, and
    // the reopen is posted last, when the new value is in place.
    force = !force;
    CheckForceCycle(force);
    PostReopen(kReopenForceCycle);
}
