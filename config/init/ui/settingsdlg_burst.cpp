/*
 * Shows the inherited CBurstData strings in two combos and two number edits and writes them back.
 * Load fills the controls, accept has the two typed numbers checked, and Store copies the controls
 * into the same strings. The units on offer depend on the list of burst modes.
 */
#include "settingsdlg_burst.hpp"

#include <QComboBox>
#include <QLineEdit>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CBurstDlg::CBurstDlg(QWidget* parent)
    : CDataDialog(parent), m_burstMode(NewChoiceCombo(this, 1007, true)),
      m_rateUnits(NewChoiceCombo(this, 1008, true)), m_burstRate(NewEdit(this, 1003)),
      m_burstLength(NewEdit(this, 1004)) {
    FinishDialog(this,
                 FormDialog(this, "Burst Selections",
                            {{"Burst Mode", m_burstMode},
                             {"Burst Rate Units", m_rateUnits},
                             {"Burst Rate", m_burstRate},
                             {"Burst Length", m_burstLength}}),
                 DialogFrame::CaptionSystemModal);
}

void CBurstDlg::Load() {
    // Without modes to offer the combo stays empty but enabled.
    FillChoiceCombo(m_burstMode, m_pBurstModeSel, m_strBurstMode, true);
    // Starting empty and disabled drops the units of an earlier Load; the combo is enabled only if
    // AddRateUnits returns true for this mode list.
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
    // A disabled edit is skipped, so its string keeps the value it had before the dialog ran.
    if (m_burstRate->isEnabled()) m_strBurstRate = m_burstRate->text().toStdString();
    if (m_burstLength->isEnabled()) m_strBurstLength = m_burstLength->text().toStdString();
}

} // namespace vcfg
