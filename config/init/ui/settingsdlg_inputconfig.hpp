// Dialog 147, "Input Configuration Seletions": one choice (combo 1007), with the body of the DMA
// Channel Selections dialog.
#pragma once

#include "settingsdlg_dmachannel.hpp"

namespace vcfg {

class CInputConfigDlg : public CDmaChannelDlg {
    Q_OBJECT

  public:
    explicit CInputConfigDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
