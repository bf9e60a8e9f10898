/*
 * Supplies the gate texts and a system-modal frame to the two-combo body.
 */
#include "settingsdlg_gate.hpp"

namespace vcfg {

CGateDlg::CGateDlg(QWidget* parent)
    : CDataTransferDlg(QStringLiteral("Gate Selections"), QStringLiteral("Gate Source"),
                       QStringLiteral("Gate Source Level"), true, parent) {}

} // namespace vcfg
