/*
 * Moves the trigger settings between the inherited data strings and the dialog's controls. Load
 * fills the combos from the capability lists and decides which controls are enabled. That enabled
 * state then steers the way back: accept skips disabled edits, and Store leaves their strings
 * alone. Store copies the edit texts unchecked, so it relies on the number check in accept having
 * passed first.
 */
#include "settingsdlg_trigger.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CTriggerDlg::CTriggerDlg(QWidget* parent)
    : CDataDialog(parent), m_trigMode(NewChoiceCombo(this, 1007, true)),
      m_trigSource(NewChoiceCombo(this, 1008, true)),
      m_trigSrcSignal(NewChoiceCombo(this, 1009, true)),
      m_rateUnits(NewChoiceCombo(this, 1010, true)), m_trigRate(NewEdit(this, 1003)),
      m_postSamples(NewEdit(this, 1004)),
      m_errOnOverrun(
          NewCheck(this, 1001, QStringLiteral("Generate an error if\nthe trigger overuns?"))),
      m_trigOutput(NewChoiceCombo(this, 1012, true, true)) {
    // FormDialog runs first, as an argument, so the layout is there when FinishDialog appends the
    // buttons and fixes the size.
    FinishDialog(this,
                 FormDialog(this, "Trigger Selections",
                            {{"Trigger Mode", m_trigMode},
                             {"Trigger Source", m_trigSource},
                             {"Trigger Source Signal", m_trigSrcSignal},
                             {"Trigger Rate Units", m_rateUnits},
                             {"Trigger Rate", m_trigRate},
                             {"Post Sample Counts", m_postSamples},
                             {nullptr, m_errOnOverrun},
                             {"Trigger Output", m_trigOutput}}),
                 DialogFrame::CaptionOnly);
}

void CTriggerDlg::Load() {
    FillChoiceCombo(m_trigOutput, m_pTrigOutputSel, m_strTrigOutput);
    FillChoiceCombo(m_trigMode, m_pTrigModeSel, m_strTrigMode);
    FillChoiceCombo(m_trigSrcSignal, m_pTrigSrcSignalSel, m_strTrigSrcSignal);

    // AddRateUnits only appends, so without this a second Load would list the units twice.
    m_rateUnits->clear();
    const bool sources = m_pTrigSrcSel && !m_pTrigSrcSel->empty();
    if (sources) {
        FillChoiceCombo(m_trigSource, m_pTrigSrcSel, m_strTrigSource);
        // A source list with neither "Internal" nor "MMtimer" yields no units, and the combo then
        // stays empty and disabled.
        m_rateUnits->setEnabled(false);
        if (AddRateUnits(m_rateUnits, m_pTrigSrcSel, m_strRateUnits)) m_rateUnits->setEnabled(true);
    } else {
        m_trigSource->clear();
        m_trigSource->setEnabled(false);
        m_rateUnits->setEnabled(false);
    }
    // What the capabilities do not offer (no trigger rate limits, no post-sample counts) is
    // disabled, so that nothing is typed there that would not be kept.
    DisableWhenNotSupported(m_rateUnits, m_strRateUnits);
    LoadNumberEdit(m_trigRate, m_strTrigRate, sources);
    LoadNumberEdit(m_postSamples, m_strPostSamples, sources && m_bPostSamplesOffered == 1);
    m_errOnOverrun->setChecked(m_bErrOnOverrun != 0);
}

void CTriggerDlg::accept() {
    // RateEdit compares the chosen units with m_strRateUnits, so that string must keep the loaded
    // units until this check is done. Going from HERTZ to TICS thus checks even an untouched rate
    // again.
    if (!TakeNumbers({RateEdit(m_trigRate, "Trigger Rate", m_rateRule, m_strTrigRate, m_rateUnits,
                               m_strRateUnits),
                      {m_postSamples, "Post Sample Counts", m_postSamplesRule, m_strPostSamples}}))
        return;
    CDataDialog::accept();
}

void CTriggerDlg::Store() {
    TakeChoice(m_trigOutput, m_strTrigOutput);
    TakeChoice(m_trigMode, m_strTrigMode);
    TakeChoice(m_trigSource, m_strTrigSource);
    TakeChoice(m_trigSrcSignal, m_strTrigSrcSignal);
    TakeChoice(m_rateUnits, m_strRateUnits);
    // Disabled edits give nothing back (no trigger sources, or no post-sample count).
    if (m_trigRate->isEnabled()) m_strTrigRate = m_trigRate->text().toStdString();
    if (m_postSamples->isEnabled()) m_strPostSamples = m_postSamples->text().toStdString();
    m_bErrOnOverrun = m_errOnOverrun->isChecked() ? 1 : 0;
}

} // namespace vcfg
