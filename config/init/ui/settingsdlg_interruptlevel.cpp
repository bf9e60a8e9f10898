/*
 * Supplies the interrupt level caption and label to the one-combo body.
 */
#include "settingsdlg_interruptlevel.hpp"

namespace vcfg {

CInterruptLevelDlg::CInterruptLevelDlg(QWidget* parent)
    : CDmaChannelDlg(QStringLiteral("Interrupt Level Selections"),
                     QStringLiteral("Interrupt Level"), parent) {}

} // namespace vcfg
