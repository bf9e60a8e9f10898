/*
 * Gives the shared user string dialog its caption for the environment.
 */
#include "envstringdlg.hpp"

namespace vcfg {

CEnvStringDlg::CEnvStringDlg(QWidget* parent)
    : CUserStringDlg(QStringLiteral("Environment User String"), parent) {}

} // namespace vcfg
