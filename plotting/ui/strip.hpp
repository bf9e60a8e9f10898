// The chart of the plot panels and the legend: data sets of X/Y points with per-set styles,
// three titles, a Y range and a plot area given as fractions of the chart's size. The
// operations are the chart control's properties and methods that Kurvo uses, on QCustomPlot.
#pragma once

#include <array>
#include <cstdint>
#include <qcustomplot.h>

class CStrip : public QCustomPlot {
    Q_OBJECT

  public:
    explicit CStrip(QWidget* parent = nullptr);

    // Edges of the plot area: fractions of the chart's height (top, bottom) and width.
    void SetPlotBottom(double v);
    void SetPlotTop(double v);
    void SetPlotLeft(double v);
    void SetPlotRight(double v);

    void SetNumSets(std::int16_t n);
    std::int16_t NumSets() const { return std::int16_t(graphCount()); }
    // The set that the style calls address.
    void SetCurrentSet(std::int16_t set);
    // Red in the low byte, then green, then blue.
    void SetColor(std::int32_t color);
    // 0 Solid, 1 Dash, 2 Dot, 3 DashDot, 4 DashDotDot; other values draw solid.
    void SetLineStyle(std::int32_t style);
    // 0 None, 1 Circle, 2 Rectangle, 3 Triangle, 4 Diamond.
    void SetSymbol(std::int32_t symbol);
    void SetLineWidth(std::int16_t width);
    // Symbol size: a fraction of the chart's width.
    void SetSymbolSize(double fraction);

    void SetXAxisOption(std::int16_t option) { xAxisOption_ = option; }
    void SetXMin(double v);
    void SetXMax(double v);
    void ScaleX(double a, double b);

    // The axis range of Y, and the part of it that is displayed.
    void SetYAxisMin(double v) { yAxisMin_ = v; }
    void SetYAxisMax(double v) { yAxisMax_ = v; }
    double YAxisMin() const { return yAxisMin_; }
    double YAxisMax() const { return yAxisMax_; }
    double GetYDisplayMin() const;
    double GetYDisplayMax() const;
    void SetYDisplayMin(double v);
    void SetYDisplayMax(double v);

    // Titles: 0 plot title, 1 X-axis title, 2 Y-axis title; positions are fractions.
    void SetCurrentTitle(std::int16_t title);
    void SetCaption(const QString& text);
    void SetTitleX(double fraction);
    void SetTitleY(double fraction);
    QString Caption(int title) const;

    void AddXY(std::int16_t set, double x, double y);
    void AddY(std::int16_t set, double y);
    void ClearData();
    // The control's own property pages; nothing here.
    void ShowProperties() {}

    // What a set holds and how it is drawn (for the windows' tests).
    int PointCount(int set) const;
    QPointF Point(int set, int index) const;
    std::int32_t SetColorOf(int set) const;
    std::int32_t SetLineStyleOf(int set) const;
    std::int32_t SetSymbolOf(int set) const;
    int SetLineWidthOf(int set) const;

  signals:
    // Standard mouse events: button 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl,
    // 4 Alt; x and y in pixels.
    void MouseDown(std::int16_t button, std::int16_t shift, int x, int y);
    void MouseUp(std::int16_t button, std::int16_t shift, int x, int y);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    struct SetStyle {
        std::int32_t color = 0;
        std::int32_t lineStyle = 0;
        std::int32_t symbol = 0;
        int lineWidth = 1;
        double symbolSize = 0.0;
    };
    void ApplyStyle(int set);
    void ApplyGeometry();
    void Changed();

    double plotLeft_ = 0.1, plotRight_ = 0.95, plotTop_ = 0.1, plotBottom_ = 0.9;
    std::int16_t currentSet_ = 0;
    std::int16_t currentTitle_ = 0;
    std::int16_t xAxisOption_ = 0;
    double yAxisMin_ = -10.0, yAxisMax_ = 10.0;
    std::vector<SetStyle> styles_;
    std::array<QCPItemText*, 3> titles_{};
    std::array<QPointF, 3> titlePos_{};
};
