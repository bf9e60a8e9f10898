// Dialog 151, "Input/Output Data Range Selections": data coding (1007), data range (1008) and
// data offset (1009).
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;

namespace vcfg {

class CDataRangeDlg : public CDataDialog, public CDataRangeData {
    Q_OBJECT

  public:
    explicit CDataRangeDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;

  private:
    QComboBox* m_dataCode;
    QComboBox* m_dataRange;
    QComboBox* m_dataOffset;
};

} // namespace vcfg
