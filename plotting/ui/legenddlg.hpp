// The legend of a plot panel: a small window that shows, for the first ten plotted channels,
// a label and a short sample line in the channel's style.
#pragma once

#include <QDialog>
#include <array>

class CPlotPanel;
class CStrip;
class QLabel;

class CLegendDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kLabels = 10;

    CLegendDlg(CPlotPanel* panel, int windowNumber);
    // Title, position by window number, contents.
    void OnInitDialog();
    // Shows the panel's current styles.
    void UpdateLegend();

    CStrip* Strip() const { return strip_; }
    QString LabelText(int k) const;

  protected:
    // Esc and the close box: the panel's Show Legend command closes it.
    void reject() override;

  private:
    int windowNumber_;
    CPlotPanel* panel_;
    CStrip* strip_ = nullptr;
    std::array<QLabel*, kLabels> labels_{};
};
