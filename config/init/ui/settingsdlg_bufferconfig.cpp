/*
 * Edits the buffer settings that the caller has put into the dialog's text and flag fields. Load
 * copies the fields into the controls, accept has both numbers checked and stays open if that
 * fails, and Store copies the controls back.
 */
#include "settingsdlg_bufferconfig.hpp"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CBufferConfigDlg::CBufferConfigDlg(QWidget* parent)
    : CDataDialog(parent), m_notifyMethod(NewChoiceCombo(this, 1007, true)),
      m_numOfBuffers(NewEdit(this, 1003)), m_bufferSize(NewEdit(this, 1004)),
      m_autoInit(NewCheck(
          this, 1001, QStringLiteral("Auto Initialize the buffers on TX_StartDevice command?"))),
      m_errOnOverrun(
          NewCheck(this, 1002, QStringLiteral("Generate an error if a buffers overrun occurs?"))),
      m_packedData(NewCheck(this, 1020, QStringLiteral("Pack Data?"))) {
    m_packedData->setLayoutDirection(Qt::RightToLeft); // the text stands left of the box
    QBoxLayout* layout = FormDialog(this, "Buffer Configurations",
                                    {{"Buffer Notification Method", m_notifyMethod},
                                     {"Number of Buffers", m_numOfBuffers},
                                     {"Buffer Size", m_bufferSize}});
    layout->addWidget(m_autoInit);
    layout->addWidget(m_errOnOverrun);
    layout->addWidget(m_packedData, 0, Qt::AlignLeft);
    FinishDialog(this, layout, DialogFrame::CaptionSystemModal);
}

void CBufferConfigDlg::Load() {
    // Without methods to offer the combo stays empty but enabled.
    FillChoiceCombo(m_notifyMethod, m_pNotifySel, m_strNotifyMethod, true);
    LoadNumberEdit(m_numOfBuffers, m_strNumOfBuffers);
    LoadNumberEdit(m_bufferSize, m_strBufferSize);
    m_autoInit->setChecked(m_bAutoInit != 0);
    m_errOnOverrun->setChecked(m_bErrOnOverrun != 0);
    m_packedData->setChecked(m_bPackedData != 0);
    // Only the value 1 enables the box; with any other value it is greyed but still shows the
    // loaded state.
    m_packedData->setEnabled(m_bPackedOffered == 1);
}

void CBufferConfigDlg::accept() {
    // Both numbers go through one call, each with its own rule. Returning before the base class's
    // accept keeps the dialog open with the entries still in place.
    if (!TakeNumbers({{m_numOfBuffers, "Number of Buffers", m_numOfBuffersRule, m_strNumOfBuffers},
                      {m_bufferSize, "Buffer Size", m_bufferSizeRule, m_strBufferSize}}))
        return;
    CDataDialog::accept();
}

void CBufferConfigDlg::Store() {
    TakeChoice(m_notifyMethod, m_strNotifyMethod);
    // A disabled edit leaves its string as the caller set it; the same holds for the buffer size.
    if (m_numOfBuffers->isEnabled()) m_strNumOfBuffers = m_numOfBuffers->text().toStdString();
    if (m_bufferSize->isEnabled()) m_strBufferSize = m_bufferSize->text().toStdString();
    // Flags come back as exactly 0 or 1: a loaded 5 checks the box and is stored as 1.
    m_bAutoInit = m_autoInit->isChecked() ? 1 : 0;
    m_bErrOnOverrun = m_errOnOverrun->isChecked() ? 1 : 0;
    // Read even while the box is disabled. The user cannot change it then, so the loaded state
    // returns.
    m_bPackedData = m_packedData->isChecked() ? 1 : 0;
}

} // namespace vcfg
