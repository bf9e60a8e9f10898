/*
 * Edits the panel type and fixed gain of eight panel positions, leaving the rules to a handler
 * created for the device. Load creates the handler and lets it fill both columns, and each panel
 * type the user picks goes back to it through OnPanelTypeChanged. accept applies the columns to
 * the device, and its result decides how the dialog ends. m_pDevice must be set before Load; the
 * handler lives from there until accept or reject closes the dialog.
 */
#include "settingsdlg_expansionpanels.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "adcdevice.hpp"
#include "channellisthandler.hpp"
#include "settingsdlgcontrols.hpp"

namespace vcfg {

namespace {

// Control ids of the rows: panel type and fixed gain.
constexpr int kPanelIds[CExpansionPanelsDlg::kRows] = {1007, 1008, 1009, 1010,
                                                       1012, 1013, 1014, 1015};
// The index is the row, and the ids do not simply count up: row 1 has gain 1032, row 3 has 1030.
constexpr int kGainIds[CExpansionPanelsDlg::kRows] = {1029, 1032, 1031, 1030,
                                                      1033, 1034, 1035, 1036};

// Expands to one adapter per index, in row order, so the array is filled without
// default-constructed adapters. ids must have at least as many entries as there are indices.
template <std::size_t... I>
std::array<CChannelComboAdapter, sizeof...(I)> MakeColumn(QWidget* parent, const int* ids,
                                                          std::index_sequence<I...>) {
    return {CChannelComboAdapter(NewChoiceCombo(parent, ids[I], false))...};
}

} // namespace

CExpansionPanelsDlg::CExpansionPanelsDlg(QWidget* parent)
    : CDataDialog(parent), m_panels(MakeColumn(this, kPanelIds, std::make_index_sequence<kRows>())),
      m_gains(MakeColumn(this, kGainIds, std::make_index_sequence<kRows>())) {
    setWindowTitle(QStringLiteral("Expansion Panels"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Panel Type"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Fixed Gain"), this), 0, 1);
    QWidget* previous = nullptr; // Tab goes along each row: a panel's type, then its gain
    for (int row = 0; row < kRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // The handler works on arrays of interface pointers; these point into the member arrays
        // and stay valid as long as the dialog.
        m_panelColumn[i] = &m_panels[i];
        m_gainColumn[i] = &m_gains[i];
        grid->addWidget(m_panels[i].Combo(), row + 1, 0);
        grid->addWidget(m_gains[i].Combo(), row + 1, 1);
        for (QWidget* combo : {m_panels[i].Combo(), m_gains[i].Combo()}) {
            if (previous) setTabOrder(previous, combo);
            previous = combo;
        }
        // Qt emits activated for user choices only, so combos changed by the handler do not call
        // back into it.
        connect(m_panels[i].Combo(), &QComboBox::activated, this,
                [this, row] { OnPanelTypeChanged(row); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    FinishDialog(this, layout, DialogFrame::Sizable);
}

// Defined here because destroying the unique_ptr needs the complete handler type, which the header
// only forward-declares.
CExpansionPanelsDlg::~CExpansionPanelsDlg() = default;

void CExpansionPanelsDlg::Load() {
    m_handler.reset();
    for (int row = 0; row < kRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        for (CChannelComboAdapter* combo : {&m_panels[i], &m_gains[i]}) {
            combo->ResetContent();
            combo->Enable(true);
        }
    }
    if (m_pDevice) m_handler = CreateChannelListHandler(*m_pDevice);
    if (!m_handler) {
        for (int row = 0; row < kRows; ++row) {
            m_panels[static_cast<std::size_t>(row)].Enable(false);
            m_gains[static_cast<std::size_t>(row)].Enable(false);
        }
        return;
    }
    m_handler->FillPanelCombos(m_panelColumn, m_gainColumn, kRows);
}

void CExpansionPanelsDlg::OnPanelTypeChanged(int row) {
    if (m_handler && row >= 0 && row < kRows)
        m_handler->OnPanelChanged(m_panelColumn, m_gainColumn, row, kRows);
}

// Dereferences m_pDevice unchecked; accept tests it first.
int CExpansionPanelsDlg::OnOK() {
    return ApplyExpansionPanels(*m_pDevice, m_panelColumn, m_gainColumn);
}

void CExpansionPanelsDlg::accept() {
    // A negative result returns with the handler kept, so the combos go on reacting. Zero ends
    // through reject, and a positive result goes on to the base accept.
    if (m_handler && m_pDevice) {
        const int applied = OnOK();
        if (applied < 0) return; // panels the device cannot hold: the dialog stays open
        if (applied == 0) {
            reject();
            return;
        }
    }
    m_handler.reset();
    CDataDialog::accept();
}

void CExpansionPanelsDlg::reject() {
    m_handler.reset();
    CDataDialog::reject();
}

} // namespace vcfg
