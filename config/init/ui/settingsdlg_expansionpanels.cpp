#include "settingsdlg_expansionpanels.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "adcdevice.hpp"
#include "channellisthandler.hpp"
#include "prompts.hpp"
#include "settingsdlgcontrols.hpp"

namespace vcfg {

namespace {

// Control ids of the rows: panel type and fixed gain.
constexpr int kPanelIds[CExpansionPanelsDlg::kRows] = {1007, 1008, 1009, 1010,
                                                       1012, 1013, 1014, 1015};
constexpr int kGainIds[CExpansionPanelsDlg::kRows] = {1029, 1032, 1031, 1030,
                                                      1033, 1034, 1035, 1036};

constexpr const char* kPanelsChanged =
    "Panels have changed.\nAll channel lists will be reset.\n\nContinue?";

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
    for (int row = 0; row < kRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        m_panelColumn[i] = &m_panels[i];
        m_gainColumn[i] = &m_gains[i];
        grid->addWidget(m_panels[i].Combo(), row + 1, 0);
        grid->addWidget(m_gains[i].Combo(), row + 1, 1);
        connect(m_panels[i].Combo(), &QComboBox::activated, this,
                [this, row] { OnPanelTypeChanged(row); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddOkCancel(this, layout);
    SetDialogFrame(this, DialogFrame::Sizable);
}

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

bool CExpansionPanelsDlg::OnOK() {
    CAdcLogicalDevice& d = *m_pDevice;
    // Only the first rows can be shown; panels stored beyond them stay as they are.
    const int panelSlots = std::clamp(d.m_nPanelSlots, 0, kRows);
    const CStringList& stored = d.ExpansionPanel.working;

    bool changed = false;
    for (int row = 0; row < panelSlots && static_cast<std::size_t>(row) < stored.size(); ++row)
        if (stored[static_cast<std::size_t>(row)] !=
            m_panels[static_cast<std::size_t>(row)].GetText()) {
            changed = true;
            break;
        }
    if (changed) {
        if (Message(kPanelsChanged, MsgButtons::OkCancel) != kIdOk) return false;
        d.ChannelList.working = {"0"};
        d.GainList.working = {"1"};
        d.ChannelInputConfigList.channels.working.clear();
        d.ChannelInputConfigList.values.working.clear();
        d.ChannelTypeList.channels.working.clear();
        d.ChannelTypeList.values.working.clear();
    }

    CStringList panels;
    bool ended = false;
    for (int row = 0; row < panelSlots && !ended; ++row) {
        const std::string type = m_panels[static_cast<std::size_t>(row)].GetText();
        ended = type == "NONE" && row >= 1;
        if (!ended) panels.push_back(type);
    }
    if (!ended && static_cast<int>(panels.size()) == kRows)
        for (std::size_t i = kRows; i < stored.size() && static_cast<int>(i) < d.m_nPanelSlots; ++i)
            panels.push_back(stored[i]);
    d.ExpansionPanel.working = std::move(panels);

    // The rules read the panel list when they are made, so a fresh handler applies it.
    m_handler.reset();
    std::unique_ptr<CChannelListHandler> apply = CreateChannelListHandler(d);
    if (apply) {
        apply->ApplyPanels(m_panelColumn, m_gainColumn);
        apply->SaveRows();
    }
    return true;
}

void CExpansionPanelsDlg::accept() {
    if (m_handler && m_pDevice && !OnOK()) {
        reject();
        return;
    }
    m_handler.reset();
    CDataDialog::accept();
}

void CExpansionPanelsDlg::reject() {
    m_handler.reset();
    CDataDialog::reject();
}

} // namespace vcfg
