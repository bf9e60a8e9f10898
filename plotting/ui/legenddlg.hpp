// The legend of a plot panel: a small window that shows, for the first ten plotted channels,
// a label and a short sample line in the channel's style. The panel hands it the styles to
// show; it asks the panel to close it.
#pragma once

#include <QDialog>
#include <array>

#include "channelstyle.hpp"

class CStrip;
class QLabel;

class CLegendDlg : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kLabels = 10;

    // The legend of window windowNumber (0 for the main window), over parent.
    CLegendDlg(int windowNumber, QWidget* parent);
    // Title, position by window number, contents.
    void OnInitDialog(const kurvo::ChannelStyles& styles, int plotted);
    // Shows the styles of the selected channels, of which plotted are numbered as sets.
    void UpdateLegend(const kurvo::ChannelStyles& styles, int plotted);

    CStrip* Strip() const { return strip_; }
    QString LabelText(int k) const;

  signals:
    // Esc and the close box: the panel's Show Legend command closes it.
    void CloseRequested();

  protected:
    void reject() override { emit CloseRequested(); }

  private:
    int windowNumber_;
    CStrip* strip_ = nullptr;
    std::array<QLabel*, kLabels> labels_{};
};
