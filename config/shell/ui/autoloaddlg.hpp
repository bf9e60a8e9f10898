// Dialog 131: whether the environment is loaded automatically (check box 1001).
#pragma once

#include "datadialog.hpp"

class QCheckBox;

namespace vcfg {

class CAutoLoadDlg : public CDataDialog {
    Q_OBJECT

  public:
    explicit CAutoLoadDlg(QWidget* parent = nullptr);
    void Load() override;
    void Store() override;

    QCheckBox* CheckBox() const { return m_check; }

    int m_bAutoLoad = 0;

  private:
    QCheckBox* m_check;
};

} // namespace vcfg
