/*
 * Gives the shared user string dialog its caption for a board.
 */
#include "boardstringdlg.hpp"

namespace vcfg {

CBoardStringDlg::CBoardStringDlg(QWidget* parent)
    : CUserStringDlg(QStringLiteral("Board User String"), parent) {}

} // namespace vcfg
