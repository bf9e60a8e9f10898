// The Plot menu of a panel and its commands.
#include <QMenu>
#include <QMenuBar>

#include "captionsdlg.hpp"
#include "commandmap.hpp"
#include "kurvodefs.hpp"
#include "legenddlg.hpp"
#include "plotpanel.hpp"
#include "plotsource.hpp"
#include "qtprompts.hpp"
#include "selectchanneldlg.hpp"

using namespace kurvo;

namespace {

// The Plot menu, in order; a null text is a separator, a popup holds the ids first..last.
struct PlotItem {
    const char* text;
    int id;
    int last; // for a popup: its last item id
};
constexpr PlotItem kPlotMenu[] = {
    {"&Channels...", ID_PLOT_CHANNELS, 0},
    {"Restore &Default Styles", ID_PLOT_DEFAULT_STYLES, 0},
    {"C&aptions...", ID_PLOT_CAPTIONS, 0},
    {nullptr, 0, 0},
    {"&BiPolar Voltage Scale", ID_PLOT_BIPOLAR_FIRST, ID_PLOT_BIPOLAR_LAST},
    {"&UniPolar Voltage Scale", ID_PLOT_UNIPOLAR_FIRST, ID_PLOT_UNIPOLAR_LAST},
    {"&Temp Scale", ID_PLOT_TEMP_SCALE, 0},
    {"&Raw Scale", ID_PLOT_RAW_SCALE, 0},
    {nullptr, 0, 0},
    {"&Show Legend", ID_PLOT_SHOW_LEGEND, 0},
};

// The menu item that marks each scale: the popups stand for BiPolar and UniPolar.
constexpr int kScaleItems[4] = {ID_PLOT_BIPOLAR_FIRST, ID_PLOT_UNIPOLAR_FIRST, ID_PLOT_TEMP_SCALE,
                                ID_PLOT_RAW_SCALE};

// OK and Cancel are not the panel's: they go to its owner.
constexpr CommandRoute<CPlotPanel> kCommands[] = {
    {ID_PLOT_CHANNELS, &CPlotPanel::OnChannels},
    {ID_PLOT_DEFAULT_STYLES, &CPlotPanel::OnRestoreDefaultStyles},
    {ID_PLOT_TEMP_SCALE, &CPlotPanel::OnTempScale},
    {ID_PLOT_RAW_SCALE, &CPlotPanel::OnRawScale},
    {ID_PLOT_SHOW_LEGEND, &CPlotPanel::OnShowLegend},
    {ID_PLOT_CAPTIONS, &CPlotPanel::OnCaptions},
    {ID_PLOT_BIPOLAR_FIRST, ID_PLOT_UNIPOLAR_LAST, &CPlotPanel::OnScaleGain},
};

} // namespace

// Builds the menu from kPlotMenu and refills actions_, the map from id to action through which
// MenuAction, CheckScaleItem and UpdateGainItems reach the items.
QMenu* CPlotPanel::AppendPlotMenu(QMenuBar* bar) {
    plotMenu_ = bar->addMenu("&Plot");
    actions_.clear();
    for (const PlotItem& item : kPlotMenu) {
        if (!item.text) {
            plotMenu_->addSeparator();
        } else if (item.last) {
            QMenu* popup = plotMenu_->addMenu(item.text);
            popup->menuAction()->setCheckable(true);
            // The popup's own action and its first item would share one key, so the popup goes
            // under the negated id. It gets no data, so a handler that reads the id from the data
            // can pass it over.
            actions_[item.id * -1] = popup->menuAction(); // the popup itself, by -first id
            // The gain items start without text: UpdateGainItems writes it from gains_ whenever
            // the menu or the popup is about to show.
            for (int id = item.id; id <= item.last; ++id) {
                QAction* a = popup->addAction(QString());
                a->setData(id);
                actions_[id] = a;
            }
            connect(popup, &QMenu::aboutToShow, this, &CPlotPanel::UpdateGainItems);
        } else {
            QAction* a = plotMenu_->addAction(item.text);
            a->setData(item.id);
            a->setCheckable(item.id == ID_PLOT_TEMP_SCALE || item.id == ID_PLOT_RAW_SCALE ||
                            item.id == ID_PLOT_SHOW_LEGEND);
            actions_[item.id] = a;
        }
    }
    connect(plotMenu_, &QMenu::aboutToShow, this, &CPlotPanel::UpdateGainItems);
    CheckScaleItem(scale_);
    return plotMenu_;
}

QAction* CPlotPanel::MenuAction(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Marks the item of the given scale and clears the other three. A scale outside 0..3 leaves all
// four clear, and before a menu exists nothing happens, since MenuAction returns null.
void CPlotPanel::CheckScaleItem(int scale) {
    for (int s = 0; s < 4; ++s) {
        const int id = kScaleItems[s];
        QAction* a =
            MenuAction(id == ID_PLOT_BIPOLAR_FIRST || id == ID_PLOT_UNIPOLAR_FIRST ? -id : id);
        if (a) a->setChecked(s == scale);
    }
}

// The ids run through both popups, and the remainder by 4 maps them onto the four gains: offsets 1
// and 5 from the first id both give gains_[1].
void CPlotPanel::UpdateGainItems() {
    for (int id = ID_PLOT_BIPOLAR_FIRST; id <= ID_PLOT_UNIPOLAR_LAST; ++id)
        if (QAction* a = MenuAction(id))
            a->setText(
                QString("Gain %1").arg(gains_[std::size_t((id - ID_PLOT_BIPOLAR_FIRST) % 4)]));
}

bool CPlotPanel::OnCmdMsg(int id) {
    return RouteCommand(*this, kCommands, id);
}

void CPlotPanel::OnChannels() {
    SelectChannels();
}

// The dialog gets a pointer to styles_ and its result code is not looked at: the channels are
// renumbered if it reports a change, and the styles are applied either way.
void CPlotPanel::SelectChannels() {
    CSelectChannelDlg dlg(this);
    dlg.SetChannels(&styles_, &source_->CustomColors());
    dlg.OnInitDialog();
    RunModal(dlg);
    if (dlg.Changed()) NumberPlottedChannels();
    ApplyStyles();
}

void CPlotPanel::OnRestoreDefaultStyles() {
    SetDefaultStyles();
    NumberPlottedChannels();
    ApplyStyles();
}

void CPlotPanel::OnScaleGain(int id) {
    // Keeps the index below in bounds: an id one below the first would give -1 % 4 = -1, which as
    // std::size_t is a huge index.
    if (!InRange(id, ID_PLOT_BIPOLAR_FIRST, ID_PLOT_UNIPOLAR_LAST)) return; // no gain item
    gainDivisor_ = gains_[std::size_t((id - ID_PLOT_BIPOLAR_FIRST) % 4)];
    SetScale(id <= ID_PLOT_BIPOLAR_LAST ? kScaleBiPolar : kScaleUniPolar);
}

void CPlotPanel::OnTempScale() {
    Message("Temperature Scale not currenly supported.\nRaw Scale will be used");
    gainDivisor_ = 1;
    SetScale(kScaleRaw);
}

// The divisor goes back to 1 so that a gain picked earlier for a voltage scale is not carried into
// the raw scale.
void CPlotPanel::OnRawScale() {
    gainDivisor_ = 1;
    SetScale(kScaleRaw);
}

// Toggles on whether legend_ exists, not on the item's check mark, which is set to match; so one
// command serves both the menu and the legend's close request. As a QPointer, legend_ also reads
// null once the legend is deleted with its parent window.
void CPlotPanel::OnShowLegend() {
    QAction* item = MenuAction(ID_PLOT_SHOW_LEGEND);
    if (!legend_) {
        if (item) item->setChecked(true);
        legend_ = new CLegendDlg(windowNumber_, window());
        // Closed by the command, once the legend's own event is over.
        connect(
            legend_, &CLegendDlg::CloseRequested, this, [this] { OnCmdMsg(ID_PLOT_SHOW_LEGEND); },
            Qt::QueuedConnection);
        legend_->OnInitDialog(styles_, plottedChannels_);
        legend_->show();
    } else {
        if (item) item->setChecked(false);
        legend_->hide();
        legend_->deleteLater();
        legend_ = nullptr;
    }
}

void CPlotPanel::OnCaptions() {
    CCaptionsDlg dlg(this);
    dlg.plotTitle = titles_[0];
    dlg.xAxisTitle = titles_[1];
    dlg.yAxisTitle = titles_[2];
    dlg.specifyPlot = specify_[0];
    dlg.specifyX = specify_[1];
    dlg.specifyY = specify_[2];
    dlg.OnInitDialog();
    // Titles and flags were copied into the dialog, so leaving here on anything but OK keeps the
    // panel's own values.
    if (RunModal(dlg) != QDialog::Accepted) return;
    titles_ = {dlg.plotTitle, dlg.xAxisTitle, dlg.yAxisTitle};
    specify_ = {dlg.specifyPlot, dlg.specifyX, dlg.specifyY};
    UpdateCaptions();
}
