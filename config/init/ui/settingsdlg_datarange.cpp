#include "settingsdlg_datarange.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CDataRangeDlg::CDataRangeDlg(QWidget* parent)
    : CDataDialog(parent), m_dataCode(NewChoiceCombo(this, 1007, true)),
      m_dataRange(NewChoiceCombo(this, 1008, true)),
      m_dataOffset(NewChoiceCombo(this, 1009, true)) {
    setWindowTitle(QStringLiteral("Input/Output Data Range Selections"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data Coding"), m_dataCode);
    form->addRow(QStringLiteral("Data Range"), m_dataRange);
    form->addRow(QStringLiteral("Data Offset"), m_dataOffset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
    SetDialogFrame(this, DialogFrame::CaptionOnly);
}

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
