// Dialog 143, "Buffer Configurations": the notification method, the number and size of the
// buffers, and the auto-initialise, buffer-overrun and packed-data flags.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgdata.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vcfg {

class CBufferConfigDlg : public CDataDialog, public CBufferConfigData {
    Q_OBJECT

  public:
    explicit CBufferConfigDlg(QWidget* parent = nullptr);

    void Load() override;
    void Store() override;
    // Refuses numbers the capabilities do not allow; the dialog then stays open.
    void accept() override;

  private:
    QComboBox* m_notifyMethod;
    QLineEdit* m_numOfBuffers;
    QLineEdit* m_bufferSize;
    QCheckBox* m_autoInit;
    QCheckBox* m_errOnOverrun;
    QCheckBox* m_packedData;
};

} // namespace vcfg
