/*
 * Offers data coding, range and offset as three independent combos. Load fills each from its own
 * list and current string in CDataRangeData, and Store takes the choices back into those strings.
 * No number is typed here, so the accept of CDataDialog is used as it is.
 */
#include "settingsdlg_datarange.hpp"

#include <QComboBox>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CDataRangeDlg::CDataRangeDlg(QWidget* parent)
    : CDataDialog(parent), m_dataCode(NewChoiceCombo(this, 1007, true)),
      m_dataRange(NewChoiceCombo(this, 1008, true)),
      m_dataOffset(NewChoiceCombo(this, 1009, true)) {
    FinishDialog(this,
                 FormDialog(this, "Input/Output Data Range Selections",
                            {{"Data Coding", m_dataCode},
                             {"Data Range", m_dataRange},
                             {"Data Offset", m_dataOffset}}),
                 DialogFrame::CaptionOnly);
}

// Each selection list must be paired with its own string, here and in Store; the order of the
// three calls follows no dependency.
void CDataRangeDlg::Load() {
    FillChoiceCombo(m_dataOffset, m_pDataOffsetSel, m_strDataOffset);
    FillChoiceCombo(m_dataRange, m_pDataRangeSel, m_strDataRange);
    FillChoiceCombo(m_dataCode, m_pDataCodeSel, m_strDataCode);
}

void CDataRangeDlg::Store() {
    TakeChoice(m_dataOffset, m_strDataOffset);
    TakeChoice(m_dataRange, m_strDataRange);
    TakeChoice(m_dataCode, m_strDataCode);
}

} // namespace vcfg
