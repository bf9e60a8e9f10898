/*
 * Implements a one-combo and a two-combo body that take caption, labels and frame from a
 * CChoiceDialogText, plus the board user string dialog. In the choice bodies, Load fills the
 * combos from the inherited lists and strings, and Store takes the choices back.
 */
#include "settingsdlg_shared.hpp"

#include <QComboBox>

namespace vcfg {

COneChoiceDlg::COneChoiceDlg(const CChoiceDialogText& text, QWidget* parent)
    : CDataDialog(parent), m_choice(NewChoiceCombo(this, 1007, true)) {
    // text.second is not read here, so the texts of one-choice dialogs can leave it null.
    FinishDialog(this, FormDialog(this, text.caption, {{text.first, m_choice}}), text.frame);
}

void COneChoiceDlg::Load() {
    FillChoiceCombo(m_choice, m_pSel, m_strValue);
}

void COneChoiceDlg::Store() {
    TakeChoice(m_choice, m_strValue);
}

CTwoChoiceDlg::CTwoChoiceDlg(const CChoiceDialogText& text, QWidget* parent)
    : CDataDialog(parent), m_first(NewChoiceCombo(this, 1007, true)),
      m_second(NewChoiceCombo(this, 1008, true)) {
    // Both labels are used here, so the text must supply first and second.
    FinishDialog(this,
                 FormDialog(this, text.caption, {{text.first, m_first}, {text.second, m_second}}),
                 text.frame);
}

void CTwoChoiceDlg::Load() {
    FillChoiceCombo(m_first, m_pFirstSel, m_strFirst);
    FillChoiceCombo(m_second, m_pSecondSel, m_strSecond);
}

void CTwoChoiceDlg::Store() {
    TakeChoice(m_first, m_strFirst);
    TakeChoice(m_second, m_strSecond);
}

CLdsStringDlg::CLdsStringDlg(QWidget* parent)
    : CUserStringDlg(QStringLiteral("Board User String"), parent) {
    SetDialogFrame(this, DialogFrame::CaptionSystemModal);
}

} // namespace vcfg
