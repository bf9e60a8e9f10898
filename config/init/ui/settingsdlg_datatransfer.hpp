// Dialog 144, "Data Tranfer Configurations": two choices (combos 1007 and 1008), the data
// transfer method and the cycle mode. Its body also serves the Gate Selections dialog.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;

namespace vcfg {

class CDataTransferDlg : public CDataDialog, public CTwoChoiceData {
    Q_OBJECT

  public:
    explicit CDataTransferDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;

  protected:
    CDataTransferDlg(const QString& caption, const QString& firstLabel, const QString& secondLabel,
                     bool systemModal, QWidget* parent);

  private:
    QComboBox* m_first;
    QComboBox* m_second;
};

} // namespace vcfg
