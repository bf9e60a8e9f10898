// The editors behind a double-click on a setting item of the Initialization Settings tree:
// which settings dialog a tag opens for each kind of device, what goes into the dialog (the
// device's working values and its capabilities' choice lists) and what comes back on OK (the
// working values and the texts of the items concerned). A setting whose working value is
// "NotSupported" is never changed; only the user string is written whatever it holds.
//
// The dialogs are reached through CSettingDialogs, which the Initialization Settings dialog
// implements with its settings dialogs and which tests implement with plain records.
#pragma once

#include <string>

#include "configtext.hpp"
#include "settingsdlgdata.hpp"
#include "settingtree.hpp"

namespace vcfg {

// The settings dialogs, and the message that answers for the channel range items.
enum class SettingEditor {
    None,
    LdsString,       // Board User String (136)
    ErrorControl,    // 137
    BufferConfig,    // 143
    DataTransfer,    // 144
    DmaChannel,      // 145
    InterruptLevel,  // 146
    InputConfig,     // 147
    OutputConfig,    // 158
    DataRange,       // 151
    Clock,           // 152
    Trigger,         // 153
    Gate,            // 154
    Burst,           // 155
    Filter,          // 156
    CounterParams,   // 142
    ChannelList,     // 138
    ExpansionPanels, // 157
    ChannelRangeNote // message 57612, no dialog
};

// The editor a tag opens on a device of kind (None: a double-click does nothing).
SettingEditor EditorOf(DeviceKind kind, unsigned tag);

class CSettingDialogs {
  public:
    virtual ~CSettingDialogs() = default;

    // The fields of each dialog, kept between runs; the editors load every field the
    // device's kind has before each run.
    virtual std::string& LdsStringText() = 0;
    virtual CErrorControlData& ErrorControl() = 0;
    virtual CBufferConfigData& BufferConfig() = 0;
    virtual CTwoChoiceData& DataTransfer() = 0;
    virtual COneChoiceData& DmaChannel() = 0;
    virtual COneChoiceData& InterruptLevel() = 0;
    virtual COneChoiceData& InputConfig() = 0;
    virtual COneChoiceData& OutputConfig() = 0;
    virtual CDataRangeData& DataRange() = 0;
    virtual CClockData& Clock() = 0;
    virtual CTriggerData& Trigger() = 0;
    virtual CTwoChoiceData& Gate() = 0;
    virtual CBurstData& Burst() = 0;
    virtual CFilterData& Filter() = 0;
    virtual CCounterParamsData& CounterParams() = 0;

    // Runs the dialog of editor (one of the field dialogs above) modally; 1 after OK.
    virtual int Run(SettingEditor editor) = 0;
    // The dialogs that edit the device's lists themselves; 1 after OK.
    virtual int RunChannelList(CAdcLogicalDevice& device) = 0;
    virtual int RunExpansionPanels(CAdcLogicalDevice& device) = 0;
    // A new text for a tree item of the device.
    virtual void SetItemText(TreeItemHandle item, const std::string& text) = 0;
};

// Serve a double-click on the item with itemData (0x80660c00 + tag) of a device of kind (the
// digital device serves both digital kinds); 1.
int EditSetting(CAdcLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs);
int EditSetting(CDacLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs);
int EditSetting(CDioLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs);
int EditSetting(CCtrLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs);
// The same for each kind.
int EditAdcSetting(CAdcLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs);
int EditDacSetting(CDacLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs);
int EditDinSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs);
int EditDotSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs);
int EditCtrSetting(CCtrLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs);

// The product code of a board: its capabilities' MfgProductId in the C number forms; 0
// without a board or capabilities.
int BoardProductCode(const CBoardNode* board);

// A check box's state for a truth value (checked for a value that reads as true), and the
// value a check box gives back.
int IsCheckedValue(const std::string& value);
const char* CheckedValue(int checked);

} // namespace vcfg
