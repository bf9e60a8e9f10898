/*
 * Shows up to ten rows, each a text label beside a sample line, with all the lines drawn by one
 * chart strip. The constructor fixes geometry and axis ranges once; UpdateLegend then only refills
 * labels and data sets. Row and data set share the index k, which ties a label to its line.
 */
#include "legenddlg.hpp"

#include <QLabel>

#include "strip.hpp"

namespace {

constexpr int kRowHeight = 20;
constexpr int kLabelWidth = 80;
constexpr int kLineWidth = 60;
constexpr int kSamplePoints = 6;

} // namespace

CLegendDlg::CLegendDlg(int windowNumber, QWidget* parent)
    : QDialog(parent, Qt::Tool), windowNumber_(windowNumber) {
    setObjectName("CLegendDlg");
    const int height = kLabels * kRowHeight;
    setFixedSize(kLabelWidth + kLineWidth + 10, height + 10);
    for (int k = 0; k < kLabels; ++k) {
        labels_[std::size_t(k)] = new QLabel(this);
        labels_[std::size_t(k)]->setGeometry(5, 5 + k * kRowHeight, kLabelWidth, kRowHeight);
    }
    strip_ = new CStrip(this);
    strip_->setGeometry(5 + kLabelWidth, 5, kLineWidth, height);
    strip_->SetPlotLeft(0.0);
    strip_->SetPlotRight(1.0);
    strip_->SetPlotTop(0.0);
    strip_->SetPlotBottom(1.0);
    strip_->xAxis->setVisible(false);
    strip_->yAxis->setVisible(false);
    strip_->SetXMin(-0.5);
    strip_->SetXMax(kSamplePoints - 0.5);
    // One unit of y is one label row: -0.5 to 9.5 is 10 units over 200 pixels, 20 each, so a line
    // at a whole y runs level with the middle of its label.
    strip_->SetYDisplayMin(-0.5);
    strip_->SetYDisplayMax(kLabels - 0.5);
}

void CLegendDlg::OnInitDialog(const kurvo::ChannelStyles& styles, int plotted) {
    setWindowTitle(windowNumber_ <= 0 ? QString("Kurvo Legend")
                                      : QString("Kurvo Legend (%1)").arg(windowNumber_));
    move(windowNumber_ * 20 + 5, 5);
    UpdateLegend(styles, plotted);
}

void CLegendDlg::UpdateLegend(const kurvo::ChannelStyles& styles, int plotted) {
    strip_->ClearData();
    for (QLabel* label : labels_)
        label->clear();
    strip_->SetNumSets(std::int16_t(plotted));
    int k = 0;
    for (int c = 0; c < kurvo::kChannels && k < kLabels; ++c) {
        const ChannelStyle& s = styles[std::size_t(c)];
        // A skipped channel does not advance k: if only channels 2 and 5 are selected, they fill
        // rows 0 and 1.
        if (!s.selected) continue;
        labels_[std::size_t(k)]->setText(QString("Channel %1").arg(c));
        const auto set = std::int16_t(k);
        strip_->SetCurrentSet(set);
        strip_->SetColor(std::int32_t(s.color));
        strip_->SetLineWidth(std::int16_t(s.lineStyle != 0 ? 1 : s.thickness));
        strip_->SetLineStyle(s.lineStyle);
        strip_->SetSymbol(s.symbol);
        strip_->SetSymbolSize(0.05);
        // Equal y values make a flat line, counted down from 9 for row 0 to match the labels.
        for (int p = 0; p < kSamplePoints; ++p)
            strip_->AddY(set, double(kLabels - 1 - k));
        ++k;
    }
}

QString CLegendDlg::LabelText(int k) const {
    return (k >= 0 && k < kLabels) ? labels_[std::size_t(k)]->text() : QString();
}
