// Dialog 132: a board's user string.
#pragma once

#include "userstringdlg.hpp"

namespace vcfg {

class CBoardStringDlg : public CUserStringDlg {
    Q_OBJECT

  public:
    explicit CBoardStringDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
