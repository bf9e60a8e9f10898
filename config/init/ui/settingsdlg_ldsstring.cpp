#include "settingsdlg_ldsstring.hpp"

#include <QLineEdit>

#include "prompts.hpp"
#include "settingsdlgcontrols.hpp"

namespace vcfg {

CLdsStringDlg::CLdsStringDlg(QWidget* parent)
    : CUserStringDlg(QStringLiteral("Board User String"), parent) {
    SetDialogFrame(this, DialogFrame::CaptionSystemModal);
}

void CLdsStringDlg::accept() {
    if (Edit()->text().size() > kMaxChars) {
        Message("Please enter no more than " + std::to_string(kMaxChars) + " characters.",
                MsgButtons::Ok, MsgIcon::Exclamation);
        Edit()->setFocus();
        return;
    }
    CUserStringDlg::accept();
}

} // namespace vcfg
