/*
 * Supplies the output configuration caption and label to the one-combo body.
 */
#include "settingsdlg_outputconfig.hpp"

namespace vcfg {

COutputConfigDlg::COutputConfigDlg(QWidget* parent)
    : CDmaChannelDlg(QStringLiteral("Output Configuration Seletions"),
                     QStringLiteral("Output Configuration"), parent) {}

} // namespace vcfg
