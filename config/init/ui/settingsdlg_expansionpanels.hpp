// Dialog 157, "Expansion Panels": the expansion panels (or terminal boards) of an
// analog-input device, one row per panel position with its panel type and fixed gain. The
// channel-list rules of the device's board family fill the combos and react to changes; OK
// rebuilds the device's panel list, resets its channel lists when the panels changed (after
// asking), and applies the panels to the device's working values.
//
// A device whose board family has no channel-list rules shows every combo disabled, and OK
// leaves it unchanged.
#pragma once

#include <array>
#include <memory>

#include "channellistcombo.hpp"
#include "datadialog.hpp"

class QComboBox;

namespace vcfg {

class CAdcLogicalDevice;
class CChannelListHandler;

class CExpansionPanelsDlg : public CDataDialog {
    Q_OBJECT

  public:
    static constexpr int kRows = 8;

    explicit CExpansionPanelsDlg(QWidget* parent = nullptr);
    ~CExpansionPanelsDlg() override;

    // The dialog's initialisation: the handler of the device's family fills the combos.
    void Load() override;
    // OK; a question answered with Cancel ends the dialog as Cancel does, and panels that
    // would give the device more channels than it can hold keep it open.
    void accept() override;
    void reject() override;

    // The selection of row's panel-type combo changed.
    void OnPanelTypeChanged(int row);

    QComboBox* PanelCombo(int row) const { return m_panels[static_cast<std::size_t>(row)].Combo(); }
    QComboBox* GainCombo(int row) const { return m_gains[static_cast<std::size_t>(row)].Combo(); }

    // The device to edit, set by the caller before each run (not owned).
    CAdcLogicalDevice* m_pDevice = nullptr;

  private:
    // Steps of OK: ApplyExpansionPanels' result.
    int OnOK();

    std::array<CChannelComboAdapter, kRows> m_panels;
    std::array<CChannelComboAdapter, kRows> m_gains;
    std::array<IChannelCombo*, kRows> m_panelColumn{};
    std::array<IChannelCombo*, kRows> m_gainColumn{};
    std::unique_ptr<CChannelListHandler> m_handler;
};

} // namespace vcfg
