// Dialog 153, "Trigger Selections": trigger output (1012), trigger mode (1007), trigger
// source (1008), trigger source signal (1009), trigger rate units (1010), the error on trigger
// overrun flag (1001), trigger rate (1003) and post-sample counts (1004).
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vcfg {

class CTriggerDlg : public CDataDialog, public CTriggerData {
    Q_OBJECT

  public:
    explicit CTriggerDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;
    // Refuses numbers the capabilities do not allow; the dialog then stays open.
    void accept() override;

  private:
    QComboBox* m_trigMode;
    QComboBox* m_trigSource;
    QComboBox* m_trigSrcSignal;
    QComboBox* m_rateUnits;
    QLineEdit* m_trigRate;
    QLineEdit* m_postSamples;
    QCheckBox* m_errOnOverrun;
    QComboBox* m_trigOutput;
};

} // namespace vcfg
