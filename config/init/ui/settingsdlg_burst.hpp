// Dialog 155, "Burst Selections": burst mode (1007), burst rate units (1008), burst rate
// (1003) and burst length (1004). The units are offered only for an "Internal" or "MMtimer"
// burst mode.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;
class QLineEdit;

namespace vcfg {

class CBurstDlg : public CDataDialog, public CBurstData {
    Q_OBJECT

  public:
    explicit CBurstDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;
    // Refuses numbers the capabilities do not allow; the dialog then stays open.
    void accept() override;

  private:
    QComboBox* m_burstMode;
    QComboBox* m_rateUnits;
    QLineEdit* m_burstRate;
    QLineEdit* m_burstLength;
};

} // namespace vcfg
