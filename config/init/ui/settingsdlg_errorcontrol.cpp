/*
 * Maps three integer-style flags of CErrorControlData to check boxes and back. Load checks a box
 * for a nonzero flag, and Store writes exactly 1 or 0.
 */
#include "settingsdlg_errorcontrol.hpp"

#include <QBoxLayout>
#include <QCheckBox>

#include "settingsdlgcontrols.hpp"

namespace vcfg {

CErrorControlDlg::CErrorControlDlg(QWidget* parent)
    : CDataDialog(parent),
      m_logErrors(NewCheck(this, 1001, QStringLiteral("Log hardware errors?"))),
      m_errOnReinit(NewCheck(
          this, 1002,
          QStringLiteral(
              "Generate an error if the device is Initialized while it's currently running?"))),
      m_errOnRelease(NewCheck(
          this, 1020,
          QStringLiteral(
              "Generate an error if the device is released while it's currently running?"))) {
    // Qt keeps an explicitly hidden child hidden when its dialog is shown. The box still takes
    // part in Load and Store, which carries its flag through.
    m_logErrors->setVisible(false);
    // The row list is empty because each check box carries its own text and needs no form label.
    QBoxLayout* layout = FormDialog(this, "Error Control", {});
    layout->addWidget(m_logErrors);
    layout->addWidget(m_errOnReinit);
    layout->addWidget(m_errOnRelease);
    FinishDialog(this, layout, DialogFrame::CaptionSystemModal);
}

void CErrorControlDlg::Load() {
    m_logErrors->setChecked(m_bLogErrors != 0);
    m_errOnReinit->setChecked(m_bErrOnReinit != 0);
    m_errOnRelease->setChecked(m_bErrOnRelease != 0);
}

void CErrorControlDlg::Store() {
    m_bLogErrors = m_logErrors->isChecked() ? 1 : 0;
    m_bErrOnReinit = m_errOnReinit->isChecked() ? 1 : 0;
    m_bErrOnRelease = m_errOnRelease->isChecked() ? 1 : 0;
}

} // namespace vcfg
