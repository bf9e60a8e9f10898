// Kurvo's main window: it opens the analog input of the chosen board, takes every finished
// buffer (copy, conversion, hand-back), plots it in its panel and the plot windows, logs it to
// a file and to the spreadsheet, runs demo mode, and keeps the per-board settings.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "acquisition.hpp"
#include "excellogger.hpp"
#include "kurvosettings.hpp"
#include "logwriter.hpp"
#include "mainmenuhost.hpp"
#include "plotpanel.hpp"
#include "plotsource.hpp"
#include "plotwindows.hpp"
#include "resizabledlg.hpp"

class CMainBrdMenu;
class CPlotWindowDlg;
class QFrame;
class QLabel;
class QPushButton;

class CKurvoDlg : public CResizableDlg, public PlotSource, public MainMenuHost {
    Q_OBJECT

  public:
    explicit CKurvoDlg(QWidget* parent = nullptr);
    ~CKurvoDlg() override;

    // Runs the window modally (OnInitDialog first), then ends its life.
    int DoModal();
    bool OnInitDialog() override;
    bool OnCmdMsg(int id) override;
    void OnOpenDevice(int reason);
    void OnBufferDone(const BufferHeader* header);
    void OnStartStop();
    void StopAcquisition();
    void DisableControls();
    void EnableControls();
    void SetStatusTitle(const std::string& text);
    void ReportTolixError(int code, const std::string& function);
    void OnOK();
    void OnCancel();
    void DestroyWindow() override;
    void OnDestroy() override;
    void SaveSettings();
    void LoadSettings();
    void NoOp() {}
    void OnSysCommand(int id);
    void OnInitMenuPopup(QMenu* popup, int position);
    void OnProperties();
    void OnSize(int cx, int cy) override;
    // Appends the last buffer to an open file in the current layout, and flushes it.
    bool WriteLogBuffer(std::FILE* file);
    // The last buffer in the current layout, as WriteLogBuffer writes it.
    std::string FormatLogBuffer();
    // The spreadsheet (automation): prepares it for this opening; writes the last buffer.
    int StartExcel() override;
    int SendBufferToExcel() override;

    // PlotSource
    int EntriesPerBuffer() const override { return acquisition_.EntriesPerBuffer(); }
    bool HighResolution() const override;
    double SamplePeriod() const override { return acquisition_.SamplePeriod(); }
    std::vector<std::string> GainList() const override;
    int LastCount() const override { return acquisition_.LastCount(); }
    const std::uint16_t* ChannelNumbers() const override { return acquisition_.Channels(); }
    const kurvo::ChannelStyles& MainStyles() const override;
    kurvo::CustomColors& CustomColors() override { return settings_.customColors; }
    void EnableSnapshot(bool enable) override;

    // MainMenuHost
    kurvo::MainSettings& Settings() override { return settings_; }
    void AppendPlotMenu(QMenuBar* bar) override { panel_.AppendPlotMenu(bar); }
    int PlottedChannels() const override { return panel_.PlottedChannels(); }
    std::string FormatSnapshot() override;
    bool OpenPlotWindow() override;

    // State, for the tests.
    CPlotPanel& Panel() { return panel_; }
    CMainBrdMenu* Menu() const { return menu_.get(); }
    kurvo::KurvoAcquisition& Acquisition() { return acquisition_; }
    bool Running() const { return acquisition_.Running(); }
    QPushButton* StartButton() const { return startButton_; }
    QLabel* Banner() const { return banner_; }
    // The plot window of slot k (window number k + 1), or null.
    CPlotWindowDlg* PlotWindow(int slot) const { return plotWindows_.At(slot); }
    kurvo::ExcelLogger& Excel() { return excel_; }
    bool LogFileOpen() const { return logFile_ != nullptr; }

  protected:
    void OnMessage(const vp::Message& message) override;
    void changeEvent(QEvent* event) override;
    void reject() override; // Esc and the close box

  private:
    // The last buffer's entries and the main panel's channel records.
    kurvo::BufferEntries LastBuffer() const;
    std::pair<kurvo::LogLayout, kurvo::LogBuffer> LogInput();
    // Closes the log of a run; false when it did not keep all that was written.
    bool CloseLogFile();
    void HandleLogWriteFailure();

    QLabel* banner_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* propertiesButton_ = nullptr;
    QFrame* line_ = nullptr;
    QFrame* placeholder_ = nullptr;
    CPlotPanel panel_;
    kurvo::KurvoAcquisition acquisition_;
    kurvo::MainSettings settings_;
    std::FILE* logFile_ = nullptr;
    std::string logPath_; // the name the open log was made at
    std::unique_ptr<CMainBrdMenu> menu_;
    PlotWindowSlots plotWindows_;
    std::string boardText_;
    kurvo::ExcelLogger excel_;
    bool initialised_ = false;
};
