// Dialog 158, "Output Configuration Seletions": one choice (combo 1007), with the body of the DMA
// Channel Selections dialog.
#pragma once

#include "settingsdlg_dmachannel.hpp"

namespace vcfg {

class COutputConfigDlg : public CDmaChannelDlg {
    Q_OBJECT

  public:
    explicit COutputConfigDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
