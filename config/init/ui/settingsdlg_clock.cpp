/*
 * Edits the clock settings held in CClockData through five combos and one rate edit. Load fills
 * them from the capability lists, and the source list also decides which rate units are offered
 * and whether the rate can be edited. The product code can then override the units. accept has the
 * rate checked against its rule and units before closing, and Store writes the controls back.
 */
#include "settingsdlg_clock.hpp"

#include <QComboBox>
#include <QLineEdit>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

namespace {

// Both ends belong to the range: 7200 and 7204 are hertz-only, 7205 is not.
constexpr int kFirstHertzOnlyProduct = 7200;
constexpr int kLastHertzOnlyProduct = 7204;

} // namespace

CClockDlg::CClockDlg(QWidget* parent)
    : CDataDialog(parent), m_clockMode(NewChoiceCombo(this, 1007, true)),
      m_clockSource(NewChoiceCombo(this, 1008, true)),
      m_clockSourceSignal(NewChoiceCombo(this, 1009, true)),
      m_rateUnits(NewChoiceCombo(this, 1010, true)), m_clockingRate(NewEdit(this, 1003)),
      m_clockOutput(NewChoiceCombo(this, 1012, true, true)) {
    FinishDialog(this,
                 FormDialog(this, "Clock Selections",
                            {{"Clock Mode", m_clockMode},
                             {"Clock Source", m_clockSource},
                             {"Clock Source Signal", m_clockSourceSignal},
                             {"Clock Rate Units", m_rateUnits},
                             {"Clock Rate", m_clockingRate},
                             {"Clock Output", m_clockOutput}}),
                 DialogFrame::CaptionSystemModal);
}

void CClockDlg::Load() {
    FillChoiceCombo(m_clockOutput, m_pClockOutputSel, m_strClockOutput);
    FillChoiceCombo(m_clockMode, m_pClockModeSel, m_strClockMode);

    m_rateUnits->clear();
    // An earlier Load may have left the units disabled, so they are enabled again before the
    // sources are looked at.
    m_rateUnits->setEnabled(true);
    LoadNumberEdit(m_clockingRate, m_strClockingRate);
    // A null list and an empty one are treated alike: source, units and rate are all disabled. The
    // rate was loaded just before, so this disabling has the last word.
    if (m_pClockSourceSel && !m_pClockSourceSel->empty()) {
        FillChoiceCombo(m_clockSource, m_pClockSourceSel, m_strClockSource);
        AddRateUnits(m_rateUnits, m_pClockSourceSel, m_strRateUnits);
    } else {
        m_clockSource->clear();
        m_clockSource->setEnabled(false);
        m_rateUnits->setEnabled(false);
        m_clockingRate->setEnabled(false);
    }

    FillChoiceCombo(m_clockSourceSignal, m_pClockSourceSignalSel, m_strClockSourceSignal);

    // This has to follow AddRateUnits, because it throws away the units the sources gave. Product
    // 7202, for example, ends with HERTZ as its one unit, selected and locked, even when a source
    // is "MMtimer".
    if (m_nProductCode >= kFirstHertzOnlyProduct && m_nProductCode <= kLastHertzOnlyProduct) {
        m_rateUnits->clear();
        AddComboItem(m_rateUnits, QStringLiteral("HERTZ"));
        m_rateUnits->setCurrentIndex(0);
        m_rateUnits->setEnabled(false);
    }
    DisableWhenNotSupported(m_rateUnits, m_strRateUnits);
}

void CClockDlg::accept() {
    if (!TakeNumbers({RateEdit(m_clockingRate, "Clock Rate", m_rateRule, m_strClockingRate,
                               m_rateUnits, m_strRateUnits)}))
        return;
    CDataDialog::accept();
}

void CClockDlg::Store() {
    TakeChoice(m_clockOutput, m_strClockOutput);
    TakeChoice(m_clockMode, m_strClockMode);
    TakeChoice(m_clockSource, m_strClockSource);
    TakeChoice(m_clockSourceSignal, m_strClockSourceSignal);
    TakeChoice(m_rateUnits, m_strRateUnits);
    // A disabled rate edit (no clock sources) gives nothing back, so that the rate is not
    // replaced by whatever the edit holds.
    if (m_clockingRate->isEnabled()) m_strClockingRate = m_clockingRate->text().toStdString();
}

} // namespace vcfg
