// Dialog 130: the environment's user string.
#pragma once

#include "userstringdlg.hpp"

namespace vcfg {

class CEnvStringDlg : public CUserStringDlg {
    Q_OBJECT

  public:
    explicit CEnvStringDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
