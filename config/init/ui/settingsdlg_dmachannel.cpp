/*
 * Provides a body with one labelled combo, which derived dialogs reuse by passing another caption
 * and label. Load and Store move the single COneChoiceData value between its string and the combo.
 */
#include "settingsdlg_dmachannel.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CDmaChannelDlg::CDmaChannelDlg(QWidget* parent)
    : CDmaChannelDlg(QStringLiteral("DMA Channel Selections"), QStringLiteral("DMA Channel"),
                     parent) {}

// Does the building for the public constructor and for derived dialogs, which all get the same
// system-modal frame.
CDmaChannelDlg::CDmaChannelDlg(const QString& caption, const QString& label, QWidget* parent)
    : CDataDialog(parent), m_choice(NewChoiceCombo(this, 1007, true)) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    form->addRow(label, m_choice);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddOkCancel(this, layout);
    SetDialogFrame(this, DialogFrame::CaptionSystemModal);
}

void CDmaChannelDlg::Load() {
    FillChoiceCombo(m_choice, m_pSel, m_strValue);
}

void CDmaChannelDlg::Store() {
    TakeChoice(m_choice, m_strValue);
}

} // namespace vcfg
