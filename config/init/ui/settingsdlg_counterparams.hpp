// Dialog 142, "Counter Parameters": the counter mode (1030) and the counter rate units
// (1031). Both show "n/a", disabled, until there is something to offer.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;

namespace vcfg {

class CCounterParamsDlg : public CDataDialog, public CCounterParamsData {
    Q_OBJECT

  public:
    explicit CCounterParamsDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;

  private:
    QComboBox* m_counterMode;
    QComboBox* m_rateUnits;
};

} // namespace vcfg
