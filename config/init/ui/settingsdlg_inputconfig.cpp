/*
 * Supplies the input configuration caption and label to the one-combo body.
 */
#include "settingsdlg_inputconfig.hpp"

namespace vcfg {

CInputConfigDlg::CInputConfigDlg(QWidget* parent)
    : CDmaChannelDlg(QStringLiteral("Input Configuration Seletions"),
                     QStringLiteral("Input Configuration"), parent) {}

} // namespace vcfg
