// Dialog 137, "Error Control": the error settings of a logical device as three check boxes.
// "Log hardware errors?" (1001) is part of the dialog but never visible, so ErrorLogging
// comes back as it went in.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QCheckBox;

namespace vcfg {

class CErrorControlDlg : public CDataDialog, public CErrorControlData {
    Q_OBJECT

  public:
    explicit CErrorControlDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;

  private:
    QCheckBox* m_logErrors;
    QCheckBox* m_errOnReinit;
    QCheckBox* m_errOnRelease;
};

} // namespace vcfg
