// Dialog 154, "Gate Selections": the gate source (1007) and the gate source level (1008),
// with the body of the Data Tranfer Configurations dialog.
#pragma once

#include "settingsdlg_datatransfer.hpp"

namespace vcfg {

class CGateDlg : public CDataTransferDlg {
    Q_OBJECT

  public:
    explicit CGateDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
