// Dialog 146, "Interrupt Level Selections": one choice (combo 1007), with the body of the DMA
// Channel Selections dialog.
#pragma once

#include "settingsdlg_dmachannel.hpp"

namespace vcfg {

class CInterruptLevelDlg : public CDmaChannelDlg {
    Q_OBJECT

  public:
    explicit CInterruptLevelDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
