// Dialog 100, "About VornConfig".
#pragma once

#include "datadialog.hpp"

namespace vcfg {

class CAboutDlg : public CDataDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
