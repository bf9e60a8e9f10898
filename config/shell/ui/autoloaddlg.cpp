/*
 * Builds a dialog around one check box and carries its state to and from m_bAutoLoad, which the
 * caller sets before showing the dialog and reads after it is accepted.
 */
#include "autoloaddlg.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vcfg {

CAutoLoadDlg::CAutoLoadDlg(QWidget* parent)
    : CDataDialog(parent),
      m_check(new QCheckBox(QStringLiteral("Automatically load the Environment?"), this)) {
    setWindowTitle(QStringLiteral("Environment AutoLoad "));
    m_check->setObjectName(QStringLiteral("check1001"));
    auto* note = new QLabel(QStringLiteral("This box must be checked when the environment is "
                                           "used through\nthe Vorn-Kit instrument interface."),
                            this);
    auto* buttons = ButtonBox();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_check);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Any nonzero value ticks the box.
void CAutoLoadDlg::Load() {
    m_check->setChecked(m_bAutoLoad != 0);
}

// Writes back exactly 1 or 0, so a loaded 5 comes back as 1 when the box is left alone.
void CAutoLoadDlg::Store() {
    m_bAutoLoad = m_check->isChecked() ? 1 : 0;
}

} // namespace vcfg
