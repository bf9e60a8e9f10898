// Plot Style of one channel: the colour chooser with the channel's line style, thickness and
// symbol. The caller fills the members, runs it, and reads them back after OK.
#pragma once

#include <QDialog>
#include <array>

#include "channelstyle.hpp"
#include "kurvosettings.hpp"

class QColorDialog;
class QComboBox;
class QRadioButton;

class CPlotStyleDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CPlotStyleDlg(QWidget* parent = nullptr);

    kurvo::ColorRef color = 0;
    int thickness = 1; // 1..5
    int lineStyle = 0; // 0..4
    int symbol = 0;    // 0..4
    int channel = 0;
    kurvo::CustomColors* customColors = nullptr;

    // Fills the controls from the members.
    void OnInitDialog();
    void OnSolid();
    void OnBrokenStyle();
    void OnThicknessChanged(int index);

    QColorDialog* Chooser() const { return chooser_; }
    QComboBox* ThicknessBox() const { return thicknessBox_; }
    QComboBox* SymbolBox() const { return symbolBox_; }
    QRadioButton* StyleButton(int style) const { return styleButtons_[std::size_t(style)]; }

  public slots:
    void accept() override; // OK: the controls become the members

  private:
    QColorDialog* chooser_ = nullptr;
    QComboBox* thicknessBox_ = nullptr;
    QComboBox* symbolBox_ = nullptr;
    std::array<QRadioButton*, 5> styleButtons_{};
};
