// The main window: construction, start-up, commands, messages and the per-board settings.
#include "kurvodlg.hpp"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "aboutdlg.hpp"
#include "commandmap.hpp"
#include "kurvodefs.hpp"
#include "legenddlg.hpp"
#include "mainbrdmenu.hpp"
#include "plotwindowdlg.hpp"
#include "qtprompts.hpp"
#include "strip.hpp"

using namespace kurvo;

namespace {

constexpr int kClientWidth = 620;
constexpr int kClientHeight = 420;
constexpr const char* kAboutText = "&About Kurvo..."; // string resource 101

// IDC_START serves both directions: the button changes its text, and OnStartStop looks at whether
// a run is on.
constexpr CommandRoute<CKurvoDlg> kCommands[] = {
    {IDC_START, &CKurvoDlg::OnStartStop},
    {IDC_PROPERTIES, &CKurvoDlg::OnProperties},
    {IDOK, &CKurvoDlg::OnOK},
    {IDCANCEL, &CKurvoDlg::OnCancel},
};

} // namespace

// Creates the controls but no menu: menu_ stays null until OnInitDialog, which is why many methods
// test it before use.
CKurvoDlg::CKurvoDlg(QWidget* parent)
    : CResizableDlg(IDD_KURVO_DIALOG, kClientWidth, kClientHeight, parent), panel_(this),
      plotWindows_(this, this) {
    setObjectName("CKurvoDlg");
    setWindowTitle("Kurvo");
    QWidget* c = Client();
    line_ = new QFrame(c);
    line_->setFrameShape(QFrame::HLine);
    line_->setGeometry(0, 0, kClientWidth, 1);
    placeholder_ = new QFrame(c);
    // The placeholder is 606 by 370 and ends at height 378, just above the buttons at 385. It
    // stays hidden and marks the area to which the plot panel is attached by id.
    placeholder_->setGeometry(7, 8, kClientWidth - 14, kClientHeight - 50);
    placeholder_->hide();
    startButton_ = new QPushButton("Start", c);
    startButton_->setGeometry(kClientWidth / 2 - 40, kClientHeight - 35, 80, 25);
    stopButton_ = new QPushButton("Stop", c);
    stopButton_->setGeometry(kClientWidth / 2 - 40, kClientHeight - 35, 80, 25);
    stopButton_->hide();
    propertiesButton_ = new QPushButton("P&roperties...", c);
    propertiesButton_->setGeometry(kClientWidth - 110, kClientHeight - 35, 100, 25);
    propertiesButton_->hide();
    banner_ = new QLabel("DATA IS BEING LOGGED", c);
    banner_->setGeometry(7, kClientHeight - 32, 250, 20);
    banner_->hide();
    SetControl(IDC_LINE, line_);
    SetControl(IDC_PLOT_PLACEHOLDER, placeholder_);
    SetControl(IDC_START, startButton_);
    SetControl(IDC_STOP, stopButton_);
    SetControl(IDC_PROPERTIES, propertiesButton_);
    SetControl(IDC_LOGGING_BANNER, banner_);
    AddAnchor(IDC_START, kAnchorMoveDown | kAnchorMoveRightHalf);
    AddAnchor(IDC_STOP, kAnchorMoveDown | kAnchorMoveRightHalf);
    AddAnchor(IDC_LOGGING_BANNER, kAnchorMoveDown);
    AddAnchor(IDOK, kAnchorMoveRight | kAnchorMoveDown);
    AddAnchor(IDC_LINE, kAnchorStretchRight | kAnchorMoveRight);
    AddAnchor(IDC_PLOT_PLACEHOLDER, kAnchorStretchRight | kAnchorStretchDown);
    settings_.customColors.fill(Rgb(255, 255, 255));
    panel_.SetIsMainPanel(true);
    // The buttons take the same road as menu items, so the menu and the panel see the id before
    // this window's own table does.
    connect(startButton_, &QPushButton::clicked, this, [this] { OnCmdMsg(IDC_START); });
    connect(propertiesButton_, &QPushButton::clicked, this, [this] { OnCmdMsg(IDC_PROPERTIES); });
    // The system menu's About item: a context menu of the window stands in for it.
    auto* about = new QAction(kAboutText, this);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(kSysCommandAbout); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// A window that DoModal did not take down is destroyed here, which also saves its settings. A run
// is stopped before the device is released, and CloseLogFile does nothing when StopAcquisition has
// already closed the log.
CKurvoDlg::~CKurvoDlg() {
    if (!Destroyed()) DestroyWindow();
    if (acquisition_.Running()) StopAcquisition();
    acquisition_.Release();
    CloseLogFile();
}

int CKurvoDlg::DoModal() {
    // The run ends when the window is done (OK, Cancel, Exit), not when it is hidden: it is
    // hidden while its chart floats, and the program must go on then.
    QEventLoop loop;
    // OnInitDialog can show messages, so the window may be done before the loop starts. A quit
    // sent to a loop that is not running is lost, and exec would then wait for an end that has
    // already come; the flag prevents that.
    bool finished = false;
    connect(this, &QDialog::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    setWindowModality(Qt::ApplicationModal);
    if (!initialised_) OnInitDialog();
    if (!finished) {
        show();
        loop.exec(QEventLoop::DialogExec);
    }
    DestroyWindow();
    return result();
}

bool CKurvoDlg::OnInitDialog() {
    initialised_ = true;
    menu_ = std::make_unique<CMainBrdMenu>(*this);
    // The previous file and board are restored inside this call, so EnvPath and Board can be asked
    // right after it.
    menu_->BuildMenu(this, false);
    QMenuBar* bar = MenuBar();
    connect(bar, &QMenuBar::triggered, this, [this](QAction* a) {
        // An action without data carries no command id, and toInt would turn it into command 0.
        if (a->data().isValid()) OnCmdMsg(a->data().toInt());
    });
    const QList<QAction*> tops = bar->actions();
    for (int p = 0; p < tops.size(); ++p)
        if (QMenu* m = tops[p]->menu())
            connect(m, &QMenu::aboutToShow, this, [this, m, p] { OnInitMenuPopup(m, p); });
    menu_->EnablePlotMenu(true);
    // Without an environment file there is nothing to open: the Data and Plot menus go off, the
    // board number becomes -1, and no reopen message is posted below.
    if (menu_->EnvPath().empty()) {
        menu_->EnableDataMenu(false);
        menu_->EnablePlotMenu(false);
        setWindowTitle("No Con File Selected");
        SetBoardNumber(-1);
    } else {
        SetBoardNumber(menu_->Board());
    }
    SetWindowNumber(0);
    CResizableDlg::OnInitDialog();
    panel_.AttachTo(this, IDC_PLOT_PLACEHOLDER);
    if (menu_->EnvPath().empty()) {
        show();
        Message("No Con File Selected");
    } else {
        // The opening is left to OnOpenDevice. kReopenInit tells it that no earlier board has
        // settings to save.
        PostToSelf(kWmReopen, kReopenInit, 0);
    }
    return true;
}

// The menu sees each id first but cannot keep it from the others. The panel comes next, and an id
// it refuses goes to kCommands. False therefore means that neither panel nor table took the id,
// though the menu may have acted on it.
bool CKurvoDlg::OnCmdMsg(int id) {
    if (menu_) menu_->OnCmdMsg(id); // its answer does not count
    return panel_.OnCmdMsg(id) || RouteCommand(*this, kCommands, id);
}

// For a reopen wParam holds the reason; for a finished buffer lParam holds the address of its
// header. Other messages are ignored.
void CKurvoDlg::OnMessage(const vp::Message& m) {
    if (m.message == kWmReopen)
        OnOpenDevice(int(m.wParam));
    else if (m.message == kWmBufferDone)
        OnBufferDone(reinterpret_cast<const BufferHeader*>(m.lParam));
}

void CKurvoDlg::OnSysCommand(int id) {
    // Ids that differ only in their low four bits count as one command, so 16 to 31 all open the
    // box.
    if (id >= 16 && id <= 31) {
        CKurvoAboutDlg about(this);
        RunModal(about);
    }
}

// The gain items are refreshed for whichever menu opens; the test for the Board menu is made
// inside OnInitBoardMenu.
void CKurvoDlg::OnInitMenuPopup(QMenu* popup, int position) {
    if (menu_) menu_->OnInitBoardMenu(popup, position);
    panel_.UpdateGainItems();
}

void CKurvoDlg::changeEvent(QEvent* event) {
    CResizableDlg::changeEvent(event);
    // The legend stays above the main window, without taking the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && panel_.Legend())
        panel_.Legend()->raise();
}

void CKurvoDlg::OnSize(int cx, int cy) {
    CResizableDlg::OnSize(cx, cy);
    panel_.Layout();
}

void CKurvoDlg::OnProperties() {
    panel_.Strip()->ShowProperties();
}

// Used when no board is available or the opening failed. File and Board are not touched, so the
// user can still choose another file or board.
void CKurvoDlg::DisableControls() {
    startButton_->setEnabled(false);
    if (menu_) {
        menu_->EnablePlotMenu(false);
        menu_->EnableDataMenu(false);
    }
}

void CKurvoDlg::EnableControls() {
    startButton_->setEnabled(true);
    if (menu_) {
        menu_->EnablePlotMenu(true);
        menu_->EnableDataMenu(true);
    }
}

void CKurvoDlg::SetStatusTitle(const std::string& text) {
    setWindowTitle(QString::fromStdString("Kurvo:  " + text));
}

// The window may be hidden while its chart floats, so it is shown before the message.
void CKurvoDlg::ReportTolixError(int code, const std::string& function) {
    show();
    Message("TOLIX Error " + std::to_string(code) + " from " + function);
}

// Cancel, Esc, the close box and the menu's Exit come here too, so they also give Accepted and
// exit code 0. The run stops before the device is released, and done() then emits finished, which
// ends the loop in DoModal.
void CKurvoDlg::OnOK() {
    StopAcquisition();
    acquisition_.Release();
    done(QDialog::Accepted);
}

void CKurvoDlg::OnCancel() {
    OnOK();
}

// QDialog's own reject would close the window without stopping the run.
void CKurvoDlg::reject() {
    OnCancel();
}

// The test makes a second call do nothing, as when the destructor follows DoModal. Settings are
// saved while the window still exists.
void CKurvoDlg::DestroyWindow() {
    if (Destroyed()) return;
    SaveSettings();
    CResizableDlg::DestroyWindow();
}

// The plot windows were given this object at construction, so they are closed before the panel and
// the window behind them go.
void CKurvoDlg::OnDestroy() {
    plotWindows_.CloseAll();
    panel_.OnDestroy();
    CResizableDlg::OnDestroy();
}

void CKurvoDlg::SaveSettings() {
    std::string section;
    if (!GetSetupSection(&section)) return;
    settings_.Save(section);
}

void CKurvoDlg::LoadSettings() {
    std::string section;
    // Unlike SaveSettings, loading goes on when no section is found, so that settings_ and the
    // menu marks are set in that case as well.
    GetSetupSection(&section);
    settings_.Load(section);
    if (menu_) {
        settings_.logging ? menu_->SetLogging() : menu_->ClearLogging();
        // Spreadsheet logging is not carried over: it is turned off at each load, while file
        // logging and the forced cycle follow the loaded settings.
        menu_->ClearExcelLogging();
        menu_->CheckForceCycle(settings_.forceContinuousCycle);
    }
}

bool CKurvoDlg::HighResolution() const {
    return menu_ && menu_->IsHighResolution();
}

std::vector<std::string> CKurvoDlg::GainList() const {
    std::vector<std::string> gains;
    if (menu_) menu_->GetGainList(&gains);
    return gains;
}

const ChannelStyles& CKurvoDlg::MainStyles() const {
    return panel_.Styles();
}

void CKurvoDlg::EnableSnapshot(bool enable) {
    if (menu_) menu_->EnableSnapshot(enable);
}

// boardText_ is the text OnOpenDevice built, so a plot window opened in demo mode carries the demo
// mark as well.
bool CKurvoDlg::OpenPlotWindow() {
    return plotWindows_.Open({BoardNumber(), QString::fromStdString(boardText_), windowIcon()});
}
