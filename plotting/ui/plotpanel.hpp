// One chart with the styles of the 128 channels, the Y scale, the three titles, the Plot menu
// and an optional legend. The main window holds one; every plot window holds another. All
// plot the same buffer; each keeps its own choice, styles, scale and titles per board and
// window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <string>

#include "channelstyle.hpp"

class CLegendDlg;
class CResizableDlg;
class CStrip;
class PlotSource;
class QAction;
class QMenu;
class QMenuBar;

class CPlotPanel : public QWidget {
    Q_OBJECT

  public:
    explicit CPlotPanel(PlotSource* source, QWidget* parent = nullptr);
    ~CPlotPanel() override;

    // Creates the panel over the placeholder of the owner and shows it.
    void AttachTo(CResizableDlg* owner, int placeholderId);
    // After every opening (main window) or at a plot window's start: takes the geometry of
    // the opening, loads the settings of the owner's Setup section, numbers, ranges, styles.
    void Prepare(CResizableDlg* owner, int placeholderId);
    // The panel over its placeholder, the chart over the panel, the plot area and titles.
    void Layout();

    // Plots the last buffer: raw samples and volts, one point per entry of a plotted channel.
    void PlotBuffer(const std::uint16_t* raw, const float* volts);

    void ApplyStyles();
    void NumberPlottedChannels();
    void SetXRange(int entries);
    void SetScale(int scale);
    void UpdateCaptions();
    void CheckScaleItem(int scale);
    // Appends "&Plot" to the menu bar.
    QMenu* AppendPlotMenu(QMenuBar* bar);
    void UpdateGainItems();
    void SaveSettings(const std::string& section);
    void LoadSettings(const std::string& section);
    void SetDefaultStyles();

    // The Plot menu's commands; false for an id the panel does not handle.
    bool OnCmdMsg(int id);
    void OnChannels();
    void SelectChannels();
    void OnRestoreDefaultStyles();
    void OnScaleGain(int id);
    void OnTempScale();
    void OnRawScale();
    void OnShowLegend();
    void OnCaptions();
    // Saves the settings to the owner's Setup section when it has one and they are that
    // section's: the panel was prepared from it.
    void SaveToOwner();
    // An opening of another device is under way: until the panel is prepared again its
    // settings are nobody's and are not saved (a failed opening keeps the stored ones).
    void ForgetSection() { preparedSection_.clear(); }
    // Saves the settings as SaveToOwner does.
    void OnDestroy();
    // A right click toggles the chart between its place and a window of its own.
    void OnChartMouseUp(std::int16_t button, std::int16_t shift, int x, int y);

    // State, for the owner and the tests.
    CStrip* Strip() const { return strip_; }
    QMenu* PlotMenu() const { return plotMenu_; }
    QAction* MenuAction(int id) const;
    kurvo::ChannelStyles& Styles() { return styles_; }
    const kurvo::ChannelStyles& Styles() const { return styles_; }
    int Scale() const { return scale_; }
    int GainDivisor() const { return gainDivisor_; }
    int PlottedChannels() const { return plottedChannels_; }
    int WindowNumber() const { return windowNumber_; }
    void SetWindowNumber(int n) { windowNumber_ = n; }
    bool Floating() const { return floating_; }
    CLegendDlg* Legend() const;
    const std::array<int, 4>& Gains() const { return gains_; }
    // Titles: 0 plot, 1 X axis, 2 Y axis.
    std::array<std::string, 3>& Titles() { return titles_; }
    std::array<int, 3>& Specify() { return specify_; }
    // The main window's panel grays the SnapShot item at a scale change.
    void SetIsMainPanel(bool main) { isMainPanel_ = main; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A floating chart has no way to close: its owner is hidden until the chart docks again.
    void closeEvent(QCloseEvent* event) override;

  private:
    // The chart over the whole panel, with the plot area and titles for its size.
    void LayoutChart();

    PlotSource* source_;
    CStrip* strip_ = nullptr;
    QMenu* plotMenu_ = nullptr;
    std::map<int, QAction*> actions_;
    int windowNumber_ = 0;
    QWidget* placeholder_ = nullptr;
    CResizableDlg* owner_ = nullptr;
    int entriesPerBuffer_ = 0;
    bool highResolution_ = false;
    double samplePeriod_ = 0.0;
    std::array<int, 4> gains_{1, 1, 1, 1};
    bool floating_ = false;
    QPoint ownerPlace_; // where the owner's frame stood when the chart floated
    QRect floatingRect_;
    QPointer<CLegendDlg> legend_;
    kurvo::ChannelStyles styles_{};
    int scale_ = kurvo::kScaleBiPolar;
    int gainDivisor_ = 1;
    int plottedChannels_ = 0;
    std::array<std::string, 3> titles_;
    std::array<int, 3> specify_{};
    bool isMainPanel_ = false;
    bool destroyed_ = false;
    std::string preparedSection_; // the Setup section the settings were loaded from
};
