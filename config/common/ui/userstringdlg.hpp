// A dialog that edits one user text of at most 80 characters (edit control 1003): the base of
// the environment's and the board's user string dialogs.
#pragma once

#include <string>

#include "datadialog.hpp"

class QLineEdit;

namespace vcfg {

class CUserStringDlg : public CDataDialog {
    Q_OBJECT

  public:
    static constexpr int kMaxChars = 80;

    CUserStringDlg(const QString& caption, QWidget* parent);
    void Load() override;
    void Store() override;
    // OK refuses a text longer than the limit, such as a longer stored value that was not
    // shortened, and the dialog stays open.
    void accept() override;

    QLineEdit* Edit() const { return m_edit; }

    std::string m_strText;

  private:
    QLineEdit* m_edit;
};

} // namespace vcfg
