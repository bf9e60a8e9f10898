#include "settingsdlg_counterparams.hpp"

#include <QComboBox>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

namespace {

void ShowNotApplicable(QComboBox* combo) {
    combo->clear();
    combo->addItem(QStringLiteral("n/a"));
    combo->setCurrentIndex(0);
    combo->setEnabled(false);
}

} // namespace

CCounterParamsDlg::CCounterParamsDlg(QWidget* parent)
    : CDataDialog(parent), m_counterMode(NewChoiceCombo(this, 1030, true)),
      m_rateUnits(NewChoiceCombo(this, 1031, true)) {
    FinishDialog(this,
                 FormDialog(this, "Counter Parameters",
                            {{"Counter Mode", m_counterMode}, {"Counter Rate Units", m_rateUnits}}),
                 DialogFrame::CaptionSystemMenu);
}

void CCounterParamsDlg::Load() {
    ShowNotApplicable(m_counterMode);
    ShowNotApplicable(m_rateUnits);
    if (!m_pCounterModeSel) return;
    if (!m_pCounterModeSel->empty())
        FillChoiceCombo(m_counterMode, m_pCounterModeSel, m_strCounterMode);
    m_rateUnits->clear();
    m_rateUnits->setEnabled(true);
    AddComboItem(m_rateUnits, QStringLiteral("HERTZ"));
    AddComboItem(m_rateUnits, QStringLiteral("TICS"));
    SelectPrefix(m_rateUnits, m_strRateUnits);
}

// What an enabled combo shows; an enabled combo without a selection shows nothing and leaves
// its value as it was, rather than emptying it.
void CCounterParamsDlg::Store() {
    TakeChoice(m_counterMode, m_strCounterMode);
    TakeChoice(m_rateUnits, m_strRateUnits);
}

} // namespace vcfg
