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
    m_burstRate->setText(ToQ(m_strBurstRate));
    m_burstLength->setText(ToQ(m_strBurstLength));
}

void CBurstDlg::Store() {
    TakeChoice(m_burstMode, m_strBurstMode);
    TakeChoice(m_rateUnits, m_strRateUnits);
    m_strBurstRate = m_burstRate->text().toStdString();
    m_strBurstLength = m_burstLength->text().toStdString();
}

} // namespace vcfg
