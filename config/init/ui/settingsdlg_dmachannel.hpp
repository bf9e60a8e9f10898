// Dialog 145, "DMA Channel Selections": one choice (combo 1007). Its body also serves the
// Interrupt Level, Input Configuration and Output Configuration dialogs.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QComboBox;

namespace vcfg {

class CDmaChannelDlg : public CDataDialog, public COneChoiceData {
    Q_OBJECT

  public:
    explicit CDmaChannelDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;

  protected:
    CDmaChannelDlg(const QString& caption, const QString& label, QWidget* parent);

  private:
    QComboBox* m_choice;
};

} // namespace vcfg
