/*
 * Provides a body of two labelled combos whose meaning comes from the texts given to the
 * constructor. Load and Store work on the neutral first and second values of CTwoChoiceData, so a
 * derived dialog needs to supply only its texts and frame.
 */
#include "settingsdlg_datatransfer.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CDataTransferDlg::CDataTransferDlg(QWidget* parent)
    : CDataTransferDlg(QStringLiteral("Data Tranfer Configurations"),
                       QStringLiteral("Data Tranfer Method"), QStringLiteral("Cycle Mode"), false,
                       parent) {}

// Does the building for the public constructor and for derived dialogs; systemModal affects the
// frame alone.
CDataTransferDlg::CDataTransferDlg(const QString& caption, const QString& firstLabel,
                                   const QString& secondLabel, bool systemModal, QWidget* parent)
    : CDataDialog(parent), m_first(NewChoiceCombo(this, 1007, true)),
      m_second(NewChoiceCombo(this, 1008, true)) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    form->addRow(firstLabel, m_first);
    form->addRow(secondLabel, m_second);
    // Constructed with the dialog as parent, this layout becomes the dialog's own, and addLayout
    // then takes ownership of the form.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
    SetDialogFrame(this, systemModal ? DialogFrame::CaptionSystemModal : DialogFrame::CaptionOnly);
}

void CDataTransferDlg::Load() {
    FillChoiceCombo(m_first, m_pFirstSel, m_strFirst);
    FillChoiceCombo(m_second, m_pSecondSel, m_strSecond);
}

void CDataTransferDlg::Store() {
    TakeChoice(m_first, m_strFirst);
    TakeChoice(m_second, m_strSecond);
}

} // namespace vcfg
