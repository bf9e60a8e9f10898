#include "settingsdlg_burst.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CBurstDlg::CBurstDlg(QWidget* parent)
    : CDataDialog(parent), m_burstMode(NewChoiceCombo(this, 1007, true)),
      m_rateUnits(NewChoiceCombo(this, 1008, true)), m_burstRate(NewEdit(this, 1003)),
      m_burstLength(NewEdit(this, 1004)) {
    setWindowTitle(QStringLiteral("Burst Selections"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Burst Mode"), m_burstMode);
    form->addRow(QStringLiteral("Burst Rate Units"), m_rateUnits);
    form->addRow(QStringLiteral("Burst Rate"), m_burstRate);
    form->addRow(QStringLiteral("Burst Length"), m_burstLength);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
    SetDialogFrame(this, DialogFrame::CaptionSystemModal);
}

void CBurstDlg::Load() {
    // Without modes to offer the combo stays empty but enabled.
    FillChoiceCombo(m_burstMode, m_pBurstModeSel, m_strBurstMode, true);
    m_rateUnits->clear();
    m_rateUnits->setEnabled(false);
    if (AddRateUnits(m_rateUnits, m_pBurstModeSel, m_strRateUnits)) m_rateUnits->setEnabled(true);
    DisableWhenNotSupported(m_rateUnits, m_strRateUnits);
    LoadNumberEdit(m_burstRate, m_strBurstRate);
    LoadNumberEdit(m_burstLength, m_strBurstLength);
}

void CBurstDlg::accept() {
    if (!TakeNumbers({RateEdit(m_burstRate, "Burst Rate", m_rateRule, m_strBurstRate, m_rateUnits,
                               m_strRateUnits),
                      {m_burstLength, "Burst Length", m_lengthRule, m_strBurstLength}}))
        return;
    CDataDialog::accept();
}

void CBurstDlg::Store() {
    TakeChoice(m_burstMode, m_strBurstMode);
    TakeChoice(m_rateUnits, m_strRateUnits);
    if (m_burstRate->isEnabled()) m_strBurstRate = m_burstRate->text().toStdString();
    if (m_burstLength->isEnabled()) m_strBurstLength = m_burstLength->text().toStdString();
}

} // namespace vcfg
