/*
 * Edits a filter type chosen from a list and a typed filter frequency, both held as strings in
 * CFilterData. Load shows them, accept has the frequency checked against m_freqRule before
 * closing, and Store copies them back.
 */
#include "settingsdlg_filter.hpp"

#include <QComboBox>
#include <QLineEdit>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CFilterDlg::CFilterDlg(QWidget* parent)
    : CDataDialog(parent), m_filterType(NewChoiceCombo(this, 1007, true)),
      m_filterFreq(NewEdit(this, 1003)) {
    FinishDialog(this,
                 FormDialog(this, "Filter Selections",
                            {{"Filter Type", m_filterType}, {"Filter Frequency", m_filterFreq}}),
                 DialogFrame::CaptionSystemModal);
}

void CFilterDlg::Load() {
    FillChoiceCombo(m_filterType, m_pFilterTypeSel, m_strFilterType);
    LoadNumberEdit(m_filterFreq, m_strFilterFreq);
}

void CFilterDlg::accept() {
    if (!TakeNumbers({{m_filterFreq, "Filter Frequency", m_freqRule, m_strFilterFreq}})) return;
    CDataDialog::accept();
}

void CFilterDlg::Store() {
    TakeChoice(m_filterType, m_strFilterType);
    // A disabled edit leaves the stored frequency untouched.
    if (m_filterFreq->isEnabled()) m_strFilterFreq = m_filterFreq->text().toStdString();
}

} // namespace vcfg
