/*
 * Keeps a chart's layout, styles and titles as plain numbers and turns them into QCustomPlot
 * margins, pens and item positions. Fractions are stored as given and converted to pixels in
 * ApplyGeometry, which runs again on resize and calls ApplyStyle because symbol sizes depend on
 * the width too. SetNumSets has to come before styles or points, since calls for a set that does
 * not exist are ignored. Style and title calls act on a current set or title chosen beforehand.
 * Changes to the drawing end in Changed, which queues the redraw.
 */
#include "strip.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The unsigned conversion keeps the shifts free of sign bits, and the top byte is ignored. For
// example, 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorOf(std::int32_t c) {
    const auto v = std::uint32_t(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The chart's line styles and symbols by number; any other number draws the first.
constexpr Qt::PenStyle kPenStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                       Qt::DashDotDotLine};
constexpr QCPScatterStyle::ScatterShape kShapes[] = {
    QCPScatterStyle::ssNone, QCPScatterStyle::ssCircle, QCPScatterStyle::ssSquare,
    QCPScatterStyle::ssTriangle, QCPScatterStyle::ssDiamond};

// The sign test comes first because a negative n would turn into a huge index when converted to
// size_t.
template <class T, std::size_t N> T ByNumber(const T (&table)[N], std::int32_t n) {
    return n >= 0 && std::size_t(n) < N ? table[n] : table[0];
}

std::int16_t ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The bits add up: Shift with Alt gives 1 | 4 = 5.
std::int16_t ShiftOf(Qt::KeyboardModifiers m) {
    return std::int16_t(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
                        ((m & Qt::AltModifier) ? 4 : 0));
}

} // namespace

CStrip::CStrip(QWidget* parent) : QCustomPlot(parent) {
    setObjectName("CStrip");
    // With automatic margins on, QCustomPlot would compute its own and override those set in
    // ApplyGeometry.
    axisRect()->setAutoMargins(QCP::msNone);
    xAxis->setRange(0, 100);
    yAxis->setRange(yAxisMin_, yAxisMax_);
    titlePos_ = {QPointF(0.5, 0.05), QPointF(0.5, 0.97), QPointF(0.02, 0.5)};
    for (int t = 0; t < 3; ++t) {
        // The item registers itself with the plot, which owns and deletes it; titles_ only points
        // to it.
        auto* title = new QCPItemText(this);
        // Titles sit outside the axis rectangle, where clipping would hide them.
        title->setClipToAxisRect(false);
        title->position->setType(QCPItemPosition::ptViewportRatio);
        title->setPositionAlignment(Qt::AlignCenter);
        title->setText("");
        titles_[std::size_t(t)] = title;
    }
    titles_[2]->setRotation(-90);
    ApplyGeometry();
}

// Margins are distances from the widget's sides while the stored values are edge positions, so
// right and bottom use 1 minus the fraction. At width 800 the defaults 0.1 and 0.95 give a left
// margin of 80 and a right margin of 40 pixels.
void CStrip::ApplyGeometry() {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    // Limits the value before the cast, because converting a double beyond the range of int is
    // undefined.
    const auto px = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
    axisRect()->setMargins(QMargins(px(plotLeft_ * w), px(plotTop_ * h), px((1.0 - plotRight_) * w),
                                    px((1.0 - plotBottom_) * h)));
    for (int t = 0; t < 3; ++t)
        titles_[std::size_t(t)]->position->setCoords(titlePos_[std::size_t(t)]);
    for (int set = 0; set < graphCount(); ++set)
        ApplyStyle(set);
}

void CStrip::Changed() {
    // Queued, so a run of setter calls leads to one redraw when control returns to the event loop.
    replot(QCustomPlot::rpQueuedReplot);
}

void CStrip::SetPlotBottom(double v) {
    plotBottom_ = v, ApplyGeometry(), Changed();
}
void CStrip::SetPlotTop(double v) {
    plotTop_ = v, ApplyGeometry(), Changed();
}
void CStrip::SetPlotLeft(double v) {
    plotLeft_ = v, ApplyGeometry(), Changed();
}
void CStrip::SetPlotRight(double v) {
    plotRight_ = v, ApplyGeometry(), Changed();
}

// Sets are removed from the end, so the remaining ones keep their index, points and style. New
// sets start with the SetStyle defaults. styles_ must stay as long as the graph list: the style
// setters check only graphCount() before indexing it.
void CStrip::SetNumSets(std::int16_t n) {
    n = std::max<std::int16_t>(n, 0);
    while (graphCount() > n)
        removeGraph(graphCount() - 1);
    while (graphCount() < n)
        addGraph();
    styles_.resize(std::size_t(n));
    for (int set = 0; set < n; ++set)
        ApplyStyle(set);
    Changed();
}

void CStrip::SetCurrentSet(std::int16_t set) {
    currentSet_ = set;
}

void CStrip::ApplyStyle(int set) {
    if (set < 0 || set >= graphCount() || set >= int(styles_.size())) return;
    const SetStyle& s = styles_[std::size_t(set)];
    QPen pen(ColorOf(s.color));
    pen.setStyle(ByNumber(kPenStyles, s.lineStyle));
    pen.setWidth(std::max(s.lineWidth, 1));
    graph(set)->setPen(pen);
    // A fraction of 0.01 at width 800 gives 8 pixels; the default 0 is raised to 1.
    const double size = std::clamp(s.symbolSize * std::max(width(), 1), 1.0, 100.0);
    graph(set)->setScatterStyle(
        QCPScatterStyle(ByNumber(kShapes, s.symbol), ColorOf(s.color), size));
}

// The style calls address the current set; a current set without a data set is ignored.
#define KURVO_STRIP_STYLE(call, field, value)                                                      \
    void CStrip::call {                                                                            \
        if (currentSet_ < 0 || currentSet_ >= graphCount()) return;                                \
        styles_[std::size_t(currentSet_)].field = value;                                           \
        ApplyStyle(currentSet_);                                                                   \
        Changed();                                                                                 \
    }
// The value is stored as given and limited only when drawn, so the reading methods below return an
// unknown style number or a zero width unchanged.
KURVO_STRIP_STYLE(SetColor(std::int32_t color), color, color)
KURVO_STRIP_STYLE(SetLineStyle(std::int32_t style), lineStyle, style)
KURVO_STRIP_STYLE(SetSymbol(std::int32_t symbol), symbol, symbol)
KURVO_STRIP_STYLE(SetLineWidth(std::int16_t width), lineWidth, width)
KURVO_STRIP_STYLE(SetSymbolSize(double fraction), symbolSize, fraction)
#undef KURVO_STRIP_STYLE

void CStrip::SetXMin(double v) {
    xAxis->setRangeLower(v), Changed();
}
void CStrip::SetXMax(double v) {
    xAxis->setRangeUpper(v), Changed();
}
// The ends may come in either order: ScaleX(10, 2) shows 2 to 10.
void CStrip::ScaleX(double a, double b) {
    xAxis->setRange(std::min(a, b), std::max(a, b)), Changed();
}

// The displayed range lives in the axis itself. yAxisMin_ and yAxisMax_ supply it once, in the
// constructor; changing them later does not move the view.
double CStrip::GetYDisplayMin() const {
    return yAxis->range().lower;
}
double CStrip::GetYDisplayMax() const {
    return yAxis->range().upper;
}
// A displayed end that is not a finite number (a damaged stored setting) is not taken: the
// axis could not be drawn and the next save would store it again.
void CStrip::SetYDisplayMin(double v) {
    if (!std::isfinite(v)) return;
    yAxis->setRangeLower(v), Changed();
}
void CStrip::SetYDisplayMax(double v) {
    if (!std::isfinite(v)) return;
    yAxis->setRangeUpper(v), Changed();
}

void CStrip::SetCurrentTitle(std::int16_t title) {
    currentTitle_ = title;
}

void CStrip::SetCaption(const QString& text) {
    if (currentTitle_ < 0 || currentTitle_ > 2) return;
    titles_[std::size_t(currentTitle_)]->setText(text);
    Changed();
}

QString CStrip::Caption(int title) const {
    return (title >= 0 && title <= 2) ? titles_[std::size_t(title)]->text() : QString();
}

void CStrip::SetTitleX(double fraction) {
    if (currentTitle_ < 0 || currentTitle_ > 2) return;
    // Only the stored fraction changes here; ApplyGeometry passes it on to the title item.
    titlePos_[std::size_t(currentTitle_)].setX(fraction);
    ApplyGeometry();
    Changed();
}

void CStrip::SetTitleY(double fraction) {
    if (currentTitle_ < 0 || currentTitle_ > 2) return;
    titlePos_[std::size_t(currentTitle_)].setY(fraction);
    ApplyGeometry();
    Changed();
}

void CStrip::AddXY(std::int16_t set, double x, double y) {
    if (set < 0 || set >= graphCount()) return;
    graph(set)->addData(x, y);
    Changed();
}

// The current point count serves as X, so an empty set gets 0, 1, 2 and so on. Points added
// through AddXY count too, and ClearData starts the numbering again at 0.
void CStrip::AddY(std::int16_t set, double y) {
    if (set < 0 || set >= graphCount()) return;
    graph(set)->addData(double(graph(set)->dataCount()), y);
    Changed();
}

void CStrip::ClearData() {
    for (int set = 0; set < graphCount(); ++set)
        graph(set)->data()->clear();
    Changed();
}

int CStrip::PointCount(int set) const {
    return (set >= 0 && set < graphCount()) ? graph(set)->dataCount() : 0;
}

// The index follows ascending X, not the order of adding, because the graph keeps its data sorted
// by key: after X values 3 and 1, index 0 is the point at 1. An unknown set has a count of 0 and
// so fails the same check; the result is then (0, 0), just like a real point at the origin.
QPointF CStrip::Point(int set, int index) const {
    if (index < 0 || index >= PointCount(set)) return {};
    auto it = graph(set)->data()->at(index);
    return {it->key, it->value};
}

std::int32_t CStrip::SetColorOf(int set) const {
    return set >= 0 && set < int(styles_.size()) ? styles_[std::size_t(set)].color : 0;
}
std::int32_t CStrip::SetLineStyleOf(int set) const {
    return set >= 0 && set < int(styles_.size()) ? styles_[std::size_t(set)].lineStyle : 0;
}
std::int32_t CStrip::SetSymbolOf(int set) const {
    return set >= 0 && set < int(styles_.size()) ? styles_[std::size_t(set)].symbol : 0;
}
// An unknown set gives 0, whereas a new set has width 1.
int CStrip::SetLineWidthOf(int set) const {
    return set >= 0 && set < int(styles_.size()) ? styles_[std::size_t(set)].lineWidth : 0;
}

void CStrip::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    ApplyGeometry();
}

// The base class runs first so that its own mouse handling keeps working. Positions are relative
// to the widget, with fractions of a pixel cut off.
void CStrip::mousePressEvent(QMouseEvent* event) {
    QCustomPlot::mousePressEvent(event);
    emit MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()),
                   int(event->position().x()), int(event->position().y()));
}

void CStrip::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    emit MouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers()), int(event->position().x()),
                 int(event->position().y()));
}
