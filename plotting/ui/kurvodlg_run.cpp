// The main window's acquisition: opening the device, the road of every buffer, Start and
// Stop, the log file and the spreadsheet.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

#include "boardmodels.hpp"
#include "kurvodefs.hpp"
#include "kurvodlg.hpp"
#include "mainbrdmenu.hpp"
#include "prompts.hpp"

using namespace kurvo;

namespace {

// The cast prints a negative value by its bits: with a 32-bit int, -1 gives ffffffff. Eight digits
// and the end mark fit well within the 16 characters.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", unsigned(value));
    return text;
}

// The wait cursor for the length of an opening, whichever way it ends.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    // Qt keeps override cursors on a stack. The flag lets an early call and the destructor both
    // run while taking off one cursor, so one set by other code is not removed.
    void Restore() {
        if (active_) QApplication::restoreOverrideCursor();
        active_ = false;
    }

  private:
    bool active_ = true;
};

} // namespace

// Closes whatever is open and opens the chosen board; the reason decides how much is reset.
// kReopenForceCycle keeps the settings, the panel and the plot windows, while the other reasons
// load the settings again, close the plot windows and prepare the panel anew.
void CKurvoDlg::OnOpenDevice(int reason) {
    if (!menu_) return;
    if (reason != kReopenInit && reason != kReopenForceCycle) {
        // Everything the user set for the board that was open, as when the window ends.
        SaveSettings();
        panel_.SaveToOwner();
        panel_.ForgetSection();
    }
    boardText_ = BoardText(menu_->Board(), menu_->ModelName());
    WaitCursor cursor;
    menu_->EnableSnapshot(false);
    if (acquisition_.Running()) StopAcquisition();
    acquisition_.Release();
    SetBoardNumber(menu_->Board());
    if (reason != kReopenForceCycle) {
        LoadSettings();
        SetStatusTitle("");
        plotWindows_.CloseAll();
    }
    if (menu_->Board() == -1) {
        DisableControls();
        setWindowTitle("No Board Selected");
        show();
        Message("No Available Board Found");
        return;
    }

    OpenRequest rq;
    rq.envPath = menu_->EnvPath();
    rq.board = menu_->Board();
    rq.modelNumber = menu_->ModelNumber();
    rq.window = WindowId();
    rq.forceContinuous = settings_.forceContinuousCycle;
    rq.mainStyles = &panel_.Styles();
    // The wait cursor is taken off before the question so that the user can answer it. The lambda
    // refers to the local cursor, so it may be called during Open but not kept for later.
    rq.askDemo = [this, &cursor] {
        cursor.Restore();
        show();
        return Message("An error has occurred initializing the board.\nDo you want to run Demo "
                       "Mode?",
                       Buttons::YesNo, Icon::Question) == Answer::Yes;
    };
    OpenFailure failure;
    if (!acquisition_.Open(rq, &failure)) {
        DisableControls();
        setWindowTitle(QString::fromStdString(failure.title));
        cursor.Restore();
        ReportTolixError(failure.code, failure.function);
        return;
    }
    // Whether demo mode is on is known once Open has returned, so the mark is added here, before
    // the text goes into the title.
    if (acquisition_.DemoMode()) boardText_ += "    DEMO MODE";
    SetStatusTitle(boardText_);
    if (reason != kReopenForceCycle) {
        panel_.Prepare(this, IDC_PLOT_PLACEHOLDER);
        NoOp();
        // Stopping a run above turns the snapshot on, but the newly opened board has not delivered
        // a buffer yet.
        menu_->EnableSnapshot(false);
    }
    cursor.Restore();
    EnableControls();
}

// An accepted buffer goes to the panel, the plot windows, the spreadsheet and the log, in that
// order. FinishBuffer comes after them and tells whether the run ends with this buffer. The error
// outcomes show r.value in hexadecimal and stop the run.
void CKurvoDlg::OnBufferDone(const BufferHeader* header) {
    const BufferResult r = acquisition_.TakeBuffer(header);
    switch (r.outcome) {
    case BufferOutcome::Ignored:
        return;
    case BufferOutcome::ErrorFlags:
        Message("Buffer error, Error Flags = " + Hex(r.value));
        StopAcquisition();
        return;
    case BufferOutcome::StatusFlags:
        Message("Buffer error, Status Flags = " + Hex(r.value));
        StopAcquisition();
        return;
    case BufferOutcome::ClearFailed:
        Message("TX_ClearBufferDoneFlag error = " + Hex(r.value));
        StopAcquisition();
        return;
    case BufferOutcome::Accepted:
        break;
    }
    panel_.PlotBuffer(acquisition_.Raw(), acquisition_.Volts());
    plotWindows_.PlotBuffer(acquisition_.Raw(), acquisition_.Volts());
    if (settings_.excelLogging) SendBufferToExcel();
    // Writing can succeed on a file that has been removed or renamed, so the name is checked as
    // well. After a failure logFile_ is null and the run goes on without a log.
    if (settings_.logging && logFile_ &&
        (!WriteLogBuffer(logFile_) || !kurvo::LogFileAtName(logFile_, logPath_)))
        HandleLogWriteFailure();
    if (acquisition_.FinishBuffer()) StopAcquisition();
}

void CKurvoDlg::OnStartStop() {
    if (acquisition_.Running()) {
        StopAcquisition();
        return;
    }
    // A negative handle means that no device is open, so there is nothing to start.
    if (acquisition_.Handle() < 0) return;
    if (settings_.excelLogging && !StartExcel()) menu_->ClearExcelLogging();
    if (settings_.logging) {
        logFile_ = kurvo::OpenLogFile(settings_.logFileName);
        // The name is copied because the one in the settings may change during the run, while the
        // checks need the name this file was opened with.
        logPath_ = settings_.logFileName;
        if (!logFile_) {
            if (Message("Warning: Cannot open logging file\n\nContinue?", Buttons::OkCancel,
                        Icon::Warning) != Answer::Ok)
                return;
            // The user chose to go on, so logging is switched off and the run starts without a
            // file.
            menu_->ClearLogging();
        } else {
            banner_->show();
        }
    }
    // File and Board stay off during the run, so the board cannot be changed under it;
    // StopAcquisition turns them on again.
    menu_->DisableMenus();
    menu_->EnablePlotMenu(true);
    // The start time, which the log uses, is noted before the device can deliver a buffer.
    acquisition_.MarkStart();
    const int rc = acquisition_.StartDevice();
    if (rc < 0) {
        ReportTolixError(rc, "TX_StartDevice");
        // The banner, the menus and the log file are already set for a run, and this puts them
        // back although Running() is still false.
        StopAcquisition();
        return;
    }
    acquisition_.SetRunning(true);
    startButton_->setText("Stop");
}

// Also called when no run is on, as from OnOK, so its steps have to bear being repeated. The log's
// result is held back until the device is stopped and the spreadsheet given back, because
// reporting a failure opens a message.
void CKurvoDlg::StopAcquisition() {
    acquisition_.SetRunning(false);
    startButton_->setText("Start");
    if (menu_) {
        menu_->EnableSnapshot(true);
        menu_->EnableMenus();
    }
    banner_->hide();
    acquisition_.StopDevice();
    const bool logKept = CloseLogFile();
    excel_.GiveBack();
    if (!logKept) HandleLogWriteFailure();
}

bool CKurvoDlg::CloseLogFile() {
    if (!logFile_) return true;
    // Removed or renamed away since the last buffer: the run is lost as surely as on a full disk.
    const bool atName = kurvo::LogFileAtName(logFile_, logPath_);
    // The two results are taken separately: joined in one expression, a failed name check would
    // skip FinishLogFile and leave the file open. The name is checked first because it needs the
    // open file.
    const bool finished = kurvo::FinishLogFile(logFile_);
    logFile_ = nullptr;
    return atName && finished;
}

// A log that can no longer keep what is written (a full disk, a file removed or renamed under
// the run) is not left to lose data without a word.
void CKurvoDlg::HandleLogWriteFailure() {
    // The answer is ignored because a failure is already being reported; after StopAcquisition the
    // file is closed and this does nothing. Logging is off before the message appears.
    CloseLogFile();
    banner_->hide();
    if (menu_) menu_->ClearLogging();
    Message("Error writing logging file\n" + logPath_, Buttons::Ok, Icon::Warning);
}

bool CKurvoDlg::WriteLogBuffer(std::FILE* file) {
    const auto [layout, b] = LogInput();
    // The namespace has to be written out, since inside the class the plain name finds this method
    // and hides the free function.
    return kurvo::WriteLogBuffer(file, layout, b);
}

std::string CKurvoDlg::FormatSnapshot() {
    // LogInput passes this count on, so setting it to 0 formats the snapshot like the first buffer
    // of a log, however far the last run had got.
    acquisition_.SetSamplesLogged(0);
    return FormatLogBuffer();
}

std::string CKurvoDlg::FormatLogBuffer() {
    const auto [layout, b] = LogInput();
    return kurvo::FormatLogBuffer(layout, b);
}

// The channels and styles are pointers into acquisition_ and panel_, so the result is for use at
// once, before another buffer or opening changes them.
BufferEntries CKurvoDlg::LastBuffer() const {
    BufferEntries b;
    b.count = acquisition_.LastCount();
    b.channels = acquisition_.Channels();
    b.raw = acquisition_.Raw();
    b.volts = acquisition_.Volts();
    b.styles = &panel_.Styles();
    return b;
}

// Settings and scale are read at each call, so a change made during a run shows from the next
// buffer on.
std::pair<kurvo::LogLayout, kurvo::LogBuffer> CKurvoDlg::LogInput() {
    LogLayout layout;
    layout.format = settings_.logFileFormat;
    layout.timeStamping = settings_.timeStamping;
    layout.interval = settings_.timeStampInterval;
    layout.scale = panel_.Scale();
    LogBuffer b{LastBuffer()};
    b.samplesLogged = acquisition_.SamplesLogged();
    b.startSeconds = acquisition_.StartSeconds();
    b.startMillis = acquisition_.StartMillis();
    b.samplePeriod = acquisition_.SamplePeriod();
    return {layout, b};
}

int CKurvoDlg::StartExcel() {
    // The sheet text is built afresh because boardText_ may carry the demo mark.
    const std::string sheet =
        menu_ ? BoardText(menu_->Board(), menu_->ModelName()) : BoardText(-1, "");
    return excel_.Start(acquisition_.EntriesPerBuffer(), acquisition_.NumChannels(),
                        menu_ ? menu_->EnvPath() : "", sheet)
               ? 1
               : 0;
}

int CKurvoDlg::SendBufferToExcel() {
    ExcelBuffer b{LastBuffer()};
    b.scale = panel_.Scale();
    // Closed switches spreadsheet logging off, so later buffers no longer try. Failed leaves it
    // on, so the next buffer tries again.
    switch (excel_.Send(b)) {
    case ExcelLogger::SendResult::Sent:
        return 1;
    case ExcelLogger::SendResult::Closed:
        if (menu_) menu_->ClearExcelLogging();
        return 0;
    case ExcelLogger::SendResult::Failed:
        return 0;
    }
    return 0;
}
