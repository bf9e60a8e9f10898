/*
 * Shows a channel range in a check box and two combos and leaves the decisions to
 * CChannelRangeForm, which reaches the combos through two adapters. RunChannelRangeDlg works on a
 * copy of the caller's range and writes it back only after OK, so a cancelled dialog changes
 * nothing.
 */
#include "channelrangedlg.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "channellistcombo.hpp"

namespace vcfg {

// The form is built from m_range and the adapters, so these must stay declared before it: members
// are made in declaration order and destroyed in reverse.
CChannelRangeDlg::CChannelRangeDlg(QWidget* parent)
    : CDataDialog(parent), m_pSingle(new QCheckBox(QStringLiteral("Single Channel"), this)),
      m_pStart(new QComboBox(this)), m_pEnd(new QComboBox(this)),
      m_startAdapter(std::make_unique<CChannelComboAdapter>(m_pStart)),
      m_endAdapter(std::make_unique<CChannelComboAdapter>(m_pEnd)),
      m_form(std::make_unique<CChannelRangeForm>(m_range, *m_startAdapter, *m_endAdapter)) {
    setWindowTitle(QStringLiteral("Channel Range"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pSingle->setObjectName(QStringLiteral("SingleChannel"));
    m_pStart->setObjectName(QStringLiteral("StartingChannel"));
    m_pEnd->setObjectName(QStringLiteral("EndingChannel"));

    auto* form = new QFormLayout;
    form->addRow(m_pSingle);
    form->addRow(QStringLiteral("Starting Channel"), m_pStart);
    form->addRow(QStringLiteral("Ending Channel"), m_pEnd);
    auto* buttons = ButtonBox();
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(222, 159); // 148 x 98 dialog units

    // The signal is clicked, not toggled, so the setChecked call in Load does not reach the form
    // before InitDialog has run.
    connect(m_pSingle, &QCheckBox::clicked, this, &CChannelRangeDlg::OnSingleChannel);
}

// Defined here because unique_ptr needs the complete adapter type, which the header only declares.
CChannelRangeDlg::~CChannelRangeDlg() = default;

void CChannelRangeDlg::Load() {
    m_pSingle->setChecked(false);
    const bool single = m_form->InitDialog();
    m_pSingle->setEnabled(single);
    // setChecked sends no clicked signal, so for a mode other than 0 the form is told the box's
    // state by hand.
    if (m_range.mode != 0) OnSingleChannel();
}

void CChannelRangeDlg::OnSingleChannel() {
    m_form->OnSingleChannel(m_pSingle->isChecked());
}

void CChannelRangeDlg::Store() {
    m_form->OnOK(m_pSingle->isChecked());
}

bool RunChannelRangeDlg(CChannelRange& range) {
    CChannelRangeDlg dialog(QApplication::activeWindow());
    dialog.m_range = range;
    if (dialog.DoModal() != QDialog::Accepted) return false;
    range = dialog.m_range;
    return true;
}

} // namespace vcfg
