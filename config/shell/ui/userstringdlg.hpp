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

    QLineEdit* Edit() const { return m_edit; }

    std::string m_strText;

  private:
    QLineEdit* m_edit;
};

} // namespace vcfg
