// Dialog 156, "Filter Selections": the filter type (1007) and the filter frequency (1003).
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;
class QLineEdit;

namespace vcfg {

class CFilterDlg : public CDataDialog, public CFilterData {
    Q_OBJECT

  public:
    explicit CFilterDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;
    // Refuses numbers the capabilities do not allow; the dialog then stays open.
    void accept() override;

  private:
    QComboBox* m_filterType;
    QLineEdit* m_filterFreq;
};

} // namespace vcfg
