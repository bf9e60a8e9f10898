/*
 * Gives the user string dialog a board caption and a system-modal frame.
 */
#include "settingsdlg_ldsstring.hpp"

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CLdsStringDlg::CLdsStringDlg(QWidget* parent)
    : CUserStringDlg(QStringLiteral("Board User String"), parent) {
    SetDialogFrame(this, DialogFrame::CaptionSystemModal);
}

} // namespace vcfg
