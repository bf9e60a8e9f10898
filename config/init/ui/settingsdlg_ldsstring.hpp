// Dialog 136, "Board User String": a logical device's user string (LdsString).
#pragma once

#include "userstringdlg.hpp"

namespace vcfg {

class CLdsStringDlg : public CUserStringDlg {
    Q_OBJECT

  public:
    explicit CLdsStringDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
