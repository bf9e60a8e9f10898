// Dialog 152, "Clock Selections": clock output (1012), clock mode (1007), clock source
// (1008), clock source signal (1009), clock rate units (1010) and clock rate (1003).
//
// The units follow the clock sources: "HERTZ" and "TICS" when a source is "Internal",
// "MSECONDS" when one is "MMtimer"; the boards of the 7200 series count in hertz only.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;
class QLineEdit;

namespace vcfg {

class CClockDlg : public CDataDialog, public CClockData {
    Q_OBJECT

  public:
    explicit CClockDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;
    // Refuses a rate the capabilities do not allow; the dialog then stays open.
    void accept() override;

  private:
    QComboBox* m_clockMode;
    QComboBox* m_clockSource;
    QComboBox* m_clockSourceSignal;
    QComboBox* m_rateUnits;
    QLineEdit* m_clockingRate;
    QComboBox* m_clockOutput;
};

} // namespace vcfg
