/*
 * Plots a buffer of samples as one curve for each selected channel, in a chart that sits in its
 * owner window or floats on its own. Prepare takes timing and gains from the source, loads the
 * owner's settings, then numbers, ranges and styles the curves. PlotBuffer relies on that
 * numbering to send a sample to its data set. A right click moves the chart out or back, and the
 * owner is hidden while it floats. Settings are saved only to the section they were loaded from.
 */
#include "plotpanel.hpp"

#include <QCloseEvent>
#include <QMenu>
#include <algorithm>

#include "kurvodefs.hpp"
#include "legenddlg.hpp"
#include "plotsource.hpp"
#include "profile.hpp"
#include "resizabledlg.hpp"
#include "strip.hpp"
#include "vornplat/numbers.h"

using kurvo::KurvoProfile;

namespace {

// The index is shared with titles_, specify_ and the strip's titles 0 to 2, so the order plot, x
// axis, y axis must hold in all of them.
constexpr const char* kTitleKeys[3] = {"PlotTitle", "XAxisTitle", "YAxisTitle"};
constexpr const char* kSpecifyKeys[3] = {"SpecifyPlotTitle", "SpecifyXAxisTitle",
                                         "SpecifyYAxisTitle"};

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

CPlotPanel::CPlotPanel(PlotSource* source, QWidget* parent) : QWidget(parent), source_(source) {
    setObjectName("CPlotPanel");
    kurvo::SetDefaultStyles(styles_);
    strip_ = new CStrip(this);
    connect(strip_, &CStrip::MouseUp, this, &CPlotPanel::OnChartMouseUp);
    hide();
}

CPlotPanel::~CPlotPanel() {
    delete legend_.data();
}

CLegendDlg* CPlotPanel::Legend() const {
    return legend_.data();
}

// Moves the panel without reloading settings or renumbering curves, unlike Prepare. Qt hides a
// widget when its parent changes, hence the show() at the end.
void CPlotPanel::AttachTo(CResizableDlg* owner, int placeholderId) {
    owner_ = owner;
    if (parentWidget() != owner->Client()) setParent(owner->Client());
    placeholder_ = owner->Control(placeholderId);
    Layout();
    show();
}

void CPlotPanel::Prepare(CResizableDlg* owner, int placeholderId) {
    owner_ = owner;
    entriesPerBuffer_ = source_->EntriesPerBuffer();
    highResolution_ = source_->HighResolution();
    samplePeriod_ = source_->SamplePeriod();
    // A board without a gain list divides by 1 at every gain.
    const std::vector<std::string> gains = source_->GainList();
    for (std::size_t g = 0; g < gains_.size(); ++g) {
        const int v = g < gains.size() ? int(vp::ParseLong32(gains[g].c_str())) : 1;
        // Gains serve as divisors, so zero, negative and missing entries become 1: a list of "1",
        // "10" gives 1, 10, then 1 for the rest.
        gains_[g] = v > 0 ? v : 1;
    }
    if (floating_) OnChartMouseUp(2, 0, 0, 0); // back into the owner first
    if (parentWidget() != owner->Client()) setParent(owner->Client());
    std::string section;
    const bool own = owner->GetSetupSection(&section);
    LoadSettings(section);
    // Stays empty when the owner reports no section, so that SaveToOwner has no loaded section to
    // match.
    preparedSection_ = own ? section : std::string();
    // Must follow LoadSettings, which changes the selection, and precede ApplyStyles, which uses
    // the set numbers.
    NumberPlottedChannels();
    SetXRange(entriesPerBuffer_);
    ApplyStyles();
    placeholder_ = owner->Control(placeholderId);
    Layout();
    show();
}

void CPlotPanel::Layout() {
    if (!strip_) return;
    // A floating panel keeps its own place on the screen; only the chart inside it is laid out
    // again.
    if (placeholder_ && !floating_) setGeometry(placeholder_->geometry());
    LayoutChart();
}

void CPlotPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChart();
}

void CPlotPanel::closeEvent(QCloseEvent* event) {
    // The owner is hidden while the chart floats, so closing the chart would leave neither on the
    // screen to click.
    if (floating_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void CPlotPanel::LayoutChart() {
    strip_->setGeometry(rect());
    // The strip takes fractions of its size, while the margins are meant in pixels: at a width of
    // 400 the left edge is 80 / 400 = 0.2 and the right 1 - 20 / 400 = 0.95. The minimum of 1
    // prevents a division by zero.
    const double w = std::max(strip_->width(), 1), h = std::max(strip_->height(), 1);
    strip_->SetPlotLeft(80.0 / w);
    strip_->SetPlotTop(35.0 / h);
    strip_->SetPlotRight(1.0 - 20.0 / w);
    strip_->SetPlotBottom(1.0 - 50.0 / h);
    strip_->SetCurrentTitle(0);
    strip_->SetTitleY(15.0 / h);
    strip_->SetCurrentTitle(1);
    strip_->SetTitleY(1.0 - 15.0 / h);
    strip_->SetCurrentTitle(2);
    strip_->SetTitleX(7.0 / w);
    // Symbol size is a fraction of the width too, so it is set again at each layout to stay 8
    // pixels.
    for (std::int16_t set = 0; set < plottedChannels_; ++set) {
        strip_->SetCurrentSet(set);
        strip_->SetSymbolSize(8.0 / w);
    }
}

void CPlotPanel::PlotBuffer(const std::uint16_t* raw, const float* volts) {
    strip_->ClearData();
    const std::uint16_t* channels = source_->ChannelNumbers();
    const int count = std::min(source_->LastCount(), source_->EntriesPerBuffer());
    // The strip is already cleared, so missing data leave an empty chart, not the previous curves.
    if (!channels || !raw || !volts) return;
    const bool showVolts = kurvo::ScaleShowsVolts(scale_);
    for (int i = 0; i < count; ++i) {
        const int c = channels[i];
        if (c >= kurvo::kChannels) continue; // no record for it: never shown
        const ChannelStyle& s = styles_[std::size_t(c)];
        if (!s.selected || s.setNumber < 0 || s.setNumber >= plottedChannels_) continue;
        const double y = showVolts ? double(volts[i]) : double(raw[i]);
        // x is the place in the whole buffer, not a count within the channel: if channels 0 and 1
        // alternate, channel 1 gets x = 1, 3, 5.
        strip_->AddXY(std::int16_t(s.setNumber), double(i), y);
    }
}

// Needed after any change of selection: PlotBuffer and LayoutChart take plottedChannels_ as the
// limit for set numbers.
void CPlotPanel::NumberPlottedChannels() {
    plottedChannels_ = kurvo::NumberPlottedChannels(styles_);
    strip_->SetNumSets(std::int16_t(plottedChannels_));
}

// The axis counts buffer entries, the same unit as the x values that PlotBuffer adds.
void CPlotPanel::SetXRange(int entries) {
    strip_->ScaleX(entries, 0);
    strip_->SetXMin(0);
    strip_->SetXMax(entries);
    strip_->ScaleX(entries, 0);
    strip_->SetXAxisOption(1);
    UpdateCaptions();
}

void CPlotPanel::ApplyStyles() {
    const double w = std::max(strip_->width(), 1);
    for (const ChannelStyle& s : styles_) {
        // Without a set number there is no curve to style, and a negative set would reach the
        // strip.
        if (!s.selected || s.setNumber < 0) continue;
        strip_->SetCurrentSet(std::int16_t(s.setNumber));
        strip_->SetColor(std::int32_t(s.color));
        strip_->SetLineWidth(std::int16_t(s.lineStyle != 0 ? 1 : s.thickness));
        strip_->SetLineStyle(s.lineStyle);
        strip_->SetSymbol(s.symbol);
        strip_->SetSymbolSize(8.0 / w);
    }
    UpdateCaptions();
    if (legend_) legend_->UpdateLegend(styles_, plottedChannels_);
}

void CPlotPanel::SetScale(int scale) {
    // Made valid first, because it indexes kScales below.
    scale = kurvo::ValidScale(scale);
    if (isMainPanel_) source_->EnableSnapshot(false);
    CheckScaleItem(scale);
    scale_ = scale;
    UpdateCaptions();
    const kurvo::ScaleInfo& info = kurvo::kScales[scale];
    const double max =
        (scale == kurvo::kScaleRaw && highResolution_) ? info.axisMaxHighRes : info.axisMax;
    const double divisor = gainDivisor_ > 0 ? gainDivisor_ : 1;
    strip_->SetYAxisMax(max);
    // The axis limits keep the full range while the display shrinks with the gain: a maximum of 10
    // with a divisor of 10 shows up to 1.
    strip_->SetYDisplayMax(max / divisor);
    strip_->SetYAxisMin(info.axisMin);
    strip_->SetYDisplayMin(info.axisMin / divisor);
}

// Default captions depend on the styles, the sample period and the scale, so the methods that
// apply these call it again. A title marked as specified replaces its default.
void CPlotPanel::UpdateCaptions() {
    const std::string texts[3] = {
        specify_[0] ? titles_[0] : kurvo::DefaultPlotTitle(styles_),
        specify_[1] ? titles_[1] : kurvo::DefaultXTitle(samplePeriod_),
        specify_[2] ? titles_[2] : kurvo::DefaultYTitle(scale_),
    };
    for (std::int16_t t = 0; t < 3; ++t) {
        strip_->SetCurrentTitle(t);
        strip_->SetCaption(Q(texts[t]));
    }
}

void CPlotPanel::SetDefaultStyles() {
    kurvo::SetDefaultStyles(styles_);
}

void CPlotPanel::LoadSettings(const std::string& section) {
    for (int t = 0; t < 3; ++t) {
        titles_[std::size_t(t)] = KurvoProfile::GetString(section, kTitleKeys[t], "");
        specify_[std::size_t(t)] = KurvoProfile::GetInt(section, kSpecifyKeys[t], 0) != 0;
    }
    SetScale(KurvoProfile::GetInt(section, "Scale", 0));
    kurvo::ChannelLists lists;
    lists.color = KurvoProfile::GetString(section, "ChanColor", "");
    lists.thick = KurvoProfile::GetString(section, "ChanThick", "");
    lists.symbol = KurvoProfile::GetString(section, "ChanSymbol", "");
    lists.style = KurvoProfile::GetString(section, "ChanStyle", "");
    lists.show = KurvoProfile::GetString(section, "ChanShow", "");
    kurvo::ApplyChannelLists(lists, styles_);
    const kurvo::ChannelStyles& main = source_->MainStyles();
    for (std::size_t c = 0; c < styles_.size(); ++c) {
        styles_[c].available = main[c].available;
        // A saved list may show a channel that the main styles do not offer now; it is deselected
        // here. The caller must number the channels afterwards.
        if (!styles_[c].available) styles_[c].selected = 0;
    }
    const std::string max = KurvoProfile::GetString(section, "YDisplayMax", "10.0");
    const std::string min = KurvoProfile::GetString(section, "YDisplayMin", "-10.0");
    // The saved display limits come last, because SetScale above also sets them and would
    // overwrite them.
    strip_->SetYDisplayMax(vp::ParseDouble(max.c_str()));
    strip_->SetYDisplayMin(vp::ParseDouble(min.c_str()));
}

void CPlotPanel::SaveSettings(const std::string& section) {
    KurvoProfile::WriteInt(section, "Scale", scale_);
    const kurvo::ChannelLists lists = kurvo::ChannelListsOf(styles_);
    KurvoProfile::WriteString(section, "ChanColor", lists.color);
    KurvoProfile::WriteString(section, "ChanThick", lists.thick);
    KurvoProfile::WriteString(section, "ChanSymbol", lists.symbol);
    KurvoProfile::WriteString(section, "ChanStyle", lists.style);
    KurvoProfile::WriteString(section, "ChanShow", lists.show);
    KurvoProfile::WriteString(section, "YDisplayMax",
                              kurvo::FormatFixed(strip_->GetYDisplayMax(), 0, 6));
    KurvoProfile::WriteString(section, "YDisplayMin",
                              kurvo::FormatFixed(strip_->GetYDisplayMin(), 0, 6));
    for (int t = 0; t < 3; ++t) {
        // Titles are saved even when their flag is off, so the text is kept for later use.
        KurvoProfile::WriteString(section, kTitleKeys[t], titles_[std::size_t(t)]);
        KurvoProfile::WriteInt(section, kSpecifyKeys[t], specify_[std::size_t(t)]);
    }
}

void CPlotPanel::SaveToOwner() {
    std::string section;
    // If the owner has moved to another section since Prepare, nothing is written, so one
    // section's settings do not end up in another.
    if (owner_ && owner_->GetSetupSection(&section) && section == preparedSection_)
        SaveSettings(section);
}

void CPlotPanel::OnDestroy() {
    // A repeated call does nothing, so the settings are saved once.
    if (destroyed_) return;
    destroyed_ = true;
    SaveToOwner();
    delete legend_.data();
}

void CPlotPanel::OnChartMouseUp(std::int16_t button, std::int16_t, int, int) {
    raise();
    if (button != 2 || !owner_) return;
    if (!floating_) {
        // Taken before setParent, while the panel's position still maps to its place on the
        // screen.
        const QRect screen(mapToGlobal(QPoint(0, 0)), size());
        // Still owned by its window: a top-level window of its own would be blocked by the
        // main window's modal run, and no right click could bring the chart back.
        setParent(owner_, Qt::Tool | Qt::WindowStaysOnTopHint);
        setGeometry(screen);
        show();
        ownerPlace_ = owner_->pos();
        owner_->hide();
        floating_ = true;
    } else {
        setParent(owner_->Client(), Qt::Widget);
        // Cleared before Layout, which ignores the placeholder while the panel floats.
        floating_ = false;
        Layout();
        show();
        // Shown again, a framed window is placed anew by the window manager, which can move
        // it by its frame each time: it returns to where it stood.
        owner_->show();
        owner_->move(ownerPlace_);
    }
}
