// Dialog 136, "Board User String": a logical device's user string (LdsString).
#pragma once

#include "userstringdlg.hpp"

namespace vcfg {

class CLdsStringDlg : public CUserStringDlg {
    Q_OBJECT

  public:
    explicit CLdsStringDlg(QWidget* parent = nullptr);

    // OK refuses a text longer than the edit's limit, such as a longer stored value that was
    // not shortened, and the dialog stays open.
    void accept() override;
};

} // namespace vcfg
