// Dialog 135, "VORN Initialization Settings": every logical device of the open configuration
// as a tree of boards, their devices and the devices' settings ("key = value"). A double-click
// on a setting opens the settings dialog that edits it (or the Channel List dialog), which
// changes the device's working values and the item texts; OK commits every device and marks
// the initialization settings as modified, Cancel reverts every device.
//
// Which items a device gets and what each editor writes are the model's (settingtree.hpp,
// settingtreeeditors.hpp); this class inserts the items and runs the dialogs.
#pragma once

#include "channellistdlg.hpp"
#include "datadialog.hpp"
#include "initsettingssource.hpp"
#include "initsettingstree.hpp"
#include "settingsdlg_bufferconfig.hpp"
#include "settingsdlg_burst.hpp"
#include "settingsdlg_clock.hpp"
#include "settingsdlg_counterparams.hpp"
#include "settingsdlg_datarange.hpp"
#include "settingsdlg_errorcontrol.hpp"
#include "settingsdlg_expansionpanels.hpp"
#include "settingsdlg_filter.hpp"
#include "settingsdlg_shared.hpp"
#include "settingsdlg_trigger.hpp"
#include "settingtreeeditors.hpp"

class QPushButton;

namespace vcfg {

class CInitSettingsDlg : public CDataDialog, public CSettingDialogs {
    Q_OBJECT

  public:
    // The dialog of the boards and devices of source.
    explicit CInitSettingsDlg(CInitSettingsSource& source, QWidget* parent = nullptr);
    ~CInitSettingsDlg() override;

    // OnInitDialog: the image list and the whole tree from the devices' working values.
    void Load() override;
    // OK and Cancel (also Escape and the close box).
    void accept() override;
    void reject() override;

    // A double-click in the tree: edits the setting of the selected item.
    void OnDblclkTree();
    void EditSelectedSetting();
    // Help at a point of the screen: the item there gives the help context.
    void OnHelpInfo(const QPoint& globalPos);

    CInitSettingsTree& Tree() { return m_tree; }
    QPushButton& OkButton() const { return *m_okButton; }
    QPushButton& CancelButton() const { return *m_cancelButton; }

  private:
    CInitSettingsSource& m_source;
    CInitSettingsTree m_tree;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

  public:
    // The settings dialogs, built once and reused for every edit.
    CLdsStringDlg m_ldsStringDlg;
    CErrorControlDlg m_errorControlDlg;
    CBufferConfigDlg m_bufferConfigDlg;
    CDataTransferDlg m_dataTransferDlg;
    CCounterParamsDlg m_counterParamsDlg;
    CDmaChannelDlg m_dmaChannelDlg;
    CInterruptLevelDlg m_interruptLevelDlg;
    CExpansionPanelsDlg m_expansionPanelsDlg;
    CChannelListDlg m_channelListDlg;
    CInputConfigDlg m_inputConfigDlg;
    COutputConfigDlg m_outputConfigDlg;
    CDataRangeDlg m_dataRangeDlg;
    CClockDlg m_clockDlg;
    CTriggerDlg m_triggerDlg;
    CGateDlg m_gateDlg;
    CBurstDlg m_burstDlg;
    CFilterDlg m_filterDlg;

  private:
    // CSettingDialogs: the fields and runs of the dialogs above.
    std::string& LdsStringText() override { return m_ldsStringDlg.m_strText; }
    CErrorControlData& ErrorControl() override { return m_errorControlDlg; }
    CBufferConfigData& BufferConfig() override { return m_bufferConfigDlg; }
    CTwoChoiceData& DataTransfer() override { return m_dataTransferDlg; }
    COneChoiceData& DmaChannel() override { return m_dmaChannelDlg; }
    COneChoiceData& InterruptLevel() override { return m_interruptLevelDlg; }
    COneChoiceData& InputConfig() override { return m_inputConfigDlg; }
    COneChoiceData& OutputConfig() override { return m_outputConfigDlg; }
    CDataRangeData& DataRange() override { return m_dataRangeDlg; }
    CClockData& Clock() override { return m_clockDlg; }
    CTriggerData& Trigger() override { return m_triggerDlg; }
    CTwoChoiceData& Gate() override { return m_gateDlg; }
    CBurstData& Burst() override { return m_burstDlg; }
    CFilterData& Filter() override { return m_filterDlg; }
    CCounterParamsData& CounterParams() override { return m_counterParamsDlg; }
    int Run(SettingEditor editor) override;
    int RunChannelList(CAdcLogicalDevice& device) override;
    int RunExpansionPanels(CAdcLogicalDevice& device) override;
    void SetItemText(TreeItemHandle item, const std::string& text) override;

    // Inserts the device's node under root when the device belongs to board; false when not.
    template <class D>
    bool AddDeviceNode(D& device, const CBoardNode& board, QTreeWidgetItem* root);
    // Inserts the setting items under the device's node.
    template <class D> void AddItems(D& device, const std::vector<CSettingItem>& items);
    // Drops the tree and every device's handles of its items.
    void ForgetItems();
};

} // namespace vcfg
