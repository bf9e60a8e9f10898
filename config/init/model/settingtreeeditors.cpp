/*
 * Serves a double-click on a setting item by letting the user edit the device's working values in
 * a dialog. The EditSetting overloads lead into one template, EditKindSetting, which takes the tag
 * out of the item data and asks EditorOf which editor the kind allows. The channel range items get
 * a message and the two list editors work on the device themselves. The other editors go through
 * RunFieldDialog and RunFields, which load a record from the device, run the dialog and, after OK,
 * write back through Put. Put changes a working value and its tree item together, so the two stay
 * in step.
 */
#include "settingtreeeditors.hpp"

#include <span>
#include <string_view>

#include "boardnode.hpp"
#include "configprompts.hpp"
#include "devicekeyops.hpp"
#include "resources.hpp"
#include "vorn/cfgtext.h"

namespace vcfg {

namespace {

using namespace kindbits;

// One line of the editor table. A tag may have one row only, because EditorOf stops at the first
// row with that tag.
struct EditorRow {
    unsigned tag;
    SettingEditor editor;
    // Kind bits joined with |; a kind whose bit is absent gets no editor for the tag.
    unsigned kinds;
};

using E = SettingEditor;

// Which tag opens which editor on which kinds. The ClockOutput items of every kind open the
// Clock Selections dialog, which edits them; the panel items of the analog-output and digital
// kinds have no editor, since the Expansion Panels dialog works on analog-input devices only.
constexpr EditorRow kEditors[] = {
    {kTagLdsString, E::LdsString, kAll},
    {kTagErrOnReinitRunning, E::ErrorControl, kAll},
    {kTagErrOnReleaseRunning, E::ErrorControl, kAll},
    {kTagErrorLogging, E::ErrorControl, kAll},
    {kTagErrOnBuffOverrun, E::BufferConfig, kAll},
    {kTagNumOfBuffers, E::BufferConfig, kAll},
    {kTagBufferSize, E::BufferConfig, kAll},
    {kTagAutoInitBuffers, E::BufferConfig, kAll},
    {kTagBufferNotificationMethod, E::BufferConfig, kAll},
    {kTagPackedData, E::BufferConfig, kAnalog},
    {kTagErrOnTriggerOverrun, E::Trigger, kPorts},
    {kTagTrigMode, E::Trigger, kPorts},
    {kTagTrigSource, E::Trigger, kPorts},
    {kTagTrigSrcSignal, E::Trigger, kPorts},
    {kTagTrigRateUnits, E::Trigger, kPorts},
    {kTagTrigRate, E::Trigger, kPorts},
    {kTagPostSampleCounts, E::Trigger, kPorts},
    {kTagTrigOutput, E::Trigger, kPorts},
    {kTagDataTransferMethod, E::DataTransfer, kAll},
    {kTagCycleMode, E::DataTransfer, kAll},
    {kTagDmaChannel, E::DmaChannel, kPorts},
    {kTagInterruptLevel, E::InterruptLevel, kPorts},
    {kTagMinStartChan, E::ChannelRangeNote, AO | DI | DO | CT},
    {kTagMaxEndChan, E::ChannelRangeNote, AO | DI | DO | CT},
    {kTagChannelList, E::ChannelList, AI},
    {kTagExpansionPanel, E::ExpansionPanels, AI},
    {kTagPanelFixedGainList, E::ExpansionPanels, AI},
    {kTagInputConfig, E::InputConfig, DI},
    {kTagOutputConfig, E::OutputConfig, AO | DO},
    {kTagDataCode, E::DataRange, kAnalog},
    {kTagDataOffset, E::DataRange, kAnalog},
    {kTagDataRange, E::DataRange, kAnalog},
    {kTagClockMode, E::Clock, kPorts},
    {kTagClockSource, E::Clock, kPorts},
    {kTagClockSourceSignal, E::Clock, kPorts},
    {kTagClockingRateUnits, E::Clock, kPorts},
    {kTagClockingRate, E::Clock, kPorts},
    {kTagClockOutput, E::Clock, kPorts},
    {kTagGateSource, E::Gate, kPorts},
    {kTagGateSrcLevel, E::Gate, kPorts},
    {kTagBurstMode, E::Burst, kAnalog},
    {kTagBurstRateUnits, E::Burst, kAnalog},
    {kTagBurstClkRate, E::Burst, kAnalog},
    {kTagBurstLength, E::Burst, kAnalog},
    {kTagFilterType, E::Filter, AI},
    {kTagFilterFreq, E::Filter, AI},
    {kTagCounterMode, E::CounterParams, CT},
    {kTagCounterRateUnits, E::CounterParams, CT},
};

// The working value of key ("" for a setting the device lacks).
template <class D> std::string Get(const D& d, IniKey key) {
    // An absent setting and one with an empty value look the same to the caller.
    const std::string* text = WorkingKeyText<D>(d, D::Keys(), key);
    return text ? *text : std::string();
}

// Writes value into the working value of key, unless that is "NotSupported" (the user string
// is written whatever it holds), and shows it in the setting's item when there is one.
template <class D>
void Put(D& d, IniKey key, const std::string& value, CSettingDialogs& dialogs,
         bool always = false) {
    // The old value must be tested before it is overwritten. A check box on a "NotSupported"
    // setting still yields "YES" or "NO" on OK, and this test keeps either from replacing the
    // marker.
    CSettingPair* pair = KeyPair<D>(d, D::Keys(), key);
    if (!pair || (!always && pair->working == kNotSupported)) return;
    pair->working = value;
    // The value is stored even when the tree has no item for the key; only the new text is skipped
    // then.
    if (TreeItemHandle item = d.m_tree.Setting(KeyName(key)))
        dialogs.SetItemText(item, KeyText(KeyName(key), value));
}

// Takes the code from the device class if it has an m_nProductCode member, else from the board.
// The choice is made at compile time, so the class without the member still compiles.
template <class D> int ProductCodeOf(const D& d) {
    if constexpr (requires { d.m_nProductCode; })
        return d.m_nProductCode;
    else
        return BoardProductCode(d.m_pBoard);
}

// The numbers a field of key takes: the form of kind, within the limits the device's key
// table gives the key (none for a key the device lacks).
template <class D> CNumberRule RuleOf(const D& d, IniKey key, FieldKind kind) {
    // The table holds lo and hi as pointers to capability members, so they are resolved against
    // this device's m_pCaps. A missing key or an unset limit gives a null pointer, which stands
    // for no limit on that side.
    const auto* k = FindKey(D::Keys(), key);
    const CCapsValue* lo = k && k->lo ? &(d.m_pCaps->*k->lo) : nullptr;
    const CCapsValue* hi = k && k->hi ? &(d.m_pCaps->*k->hi) : nullptr;
    // Each kind other than Hertz and Whole ends in BufferRule, so call this for the three number
    // kinds only, as LoadField does.
    return kind == FieldKind::Hertz   ? HertzRule(lo, hi)
           : kind == FieldKind::Whole ? WholeRule(lo, hi)
                                      : BufferRule(lo, hi);
}

// Loads one field of v from the device.
template <class D, class Data> void LoadField(const D& d, Data& v, const FieldSpec<Data>& f) {
    // The field's members (sel, text, flag, rule) are pointers into Data, so one routine fills the
    // record of any dialog. The key lookup is shared by the choice list and the two input kinds
    // that need the pair.
    const auto* k = FindKey(D::Keys(), f.key);
    const CSettingPair* pair = k && k->pair ? &(d.*k->pair) : nullptr;
    switch (f.kind) {
    case FieldKind::Choice:
        // The list is pointed to inside the device's capabilities, or is null when the key has
        // none; the current text is loaded either way.
        v.*f.sel = k && k->list ? &(d.m_pCaps->*k->list) : nullptr;
        v.*f.text = Get(d, f.key);
        return;
    case FieldKind::Check:
        v.*f.flag = IsCheckedValue(Get(d, f.key));
        return;
    case FieldKind::Text:
        v.*f.text = Get(d, f.key);
        return;
    case FieldKind::Hertz:
    case FieldKind::Whole:
    case FieldKind::Buffer:
        v.*f.text = Get(d, f.key);
        v.*f.rule = RuleOf(d, f.key, f.kind);
        return;
    case FieldKind::HeldInput:
        // Asks only whether the device class holds the setting as a pair, whatever its value.
        v.*f.flag = pair != nullptr;
        return;
    case FieldKind::OfferedInput:
        // Stricter than HeldInput: a pair whose working value is "NotSupported" gives 0 here but 1
        // there.
        v.*f.flag = pair && !IsNotSupported(pair->working);
        return;
    case FieldKind::ProductInput:
        // The flag carries a product code here, not just 0 or 1.
        v.*f.flag = ProductCodeOf(d);
        return;
    }
}

// Loads every field of the dialog of editor e, runs it and writes the fields back on OK.
template <class D, class Data>
void RunFields(D& d, SettingEditor e, Data& v, std::span<const FieldSpec<Data>> fields,
               CSettingDialogs& dlg) {
    // The records are kept between runs and may still hold another device's values or cancelled
    // edits, so every field is loaded before the dialog opens.
    for (const FieldSpec<Data>& f : fields)
        LoadField(d, v, f);
    // Leaving here keeps the device and the tree as they were; only the record holds what the user
    // typed.
    if (dlg.Run(e) != 1) return;
    for (const FieldSpec<Data>& f : fields) {
        // A box goes back as "YES" or "NO", so a stored "1" loads as checked and becomes "YES"
        // after an OK.
        if (f.kind == FieldKind::Check) Put(d, f.key, CheckedValue(v.*f.flag), dlg);
        // Fields whose row names a text member go back as text. A row that is neither a check box
        // nor names a text only informs the dialog and is not written.
        if (f.text) Put(d, f.key, v.*f.text, dlg);
    }
}

// Loads, runs and writes back the field dialog of editor e.
template <class D> void RunFieldDialog(D& d, SettingEditor e, CSettingDialogs& dlg) {
    // Pairs each editor with its record and its field table. The template arguments are spelled
    // out because Data cannot be deduced from an array passed where a span is expected.
    switch (e) {
    case E::LdsString:
        // Has no field table, since its write must pass true to Put: the user string is replaced
        // even when it reads "NotSupported".
        dlg.LdsStringText() = d.LdsString.working;
        if (dlg.Run(e) == 1) Put(d, IniKey::LdsString, dlg.LdsStringText(), dlg, true);
        return;
    case E::ErrorControl:
        return RunFields<D, CErrorControlData>(d, e, dlg.ErrorControl(), kErrorControlFields, dlg);
    case E::BufferConfig:
        return RunFields<D, CBufferConfigData>(d, e, dlg.BufferConfig(), kBufferConfigFields, dlg);
    case E::DataTransfer:
        // Data transfer and gate share one record type; the two keys given to kTwoChoiceFields
        // tell which settings the choices stand for.
        return RunFields<D, CTwoChoiceData>(
            d, e, dlg.DataTransfer(),
            kTwoChoiceFields<IniKey::DataTransferMethod, IniKey::CycleMode>, dlg);
    case E::Gate:
        return RunFields<D, CTwoChoiceData>(
            d, e, dlg.Gate(), kTwoChoiceFields<IniKey::GateSource, IniKey::GateSrcLevel>, dlg);
    case E::DmaChannel:
        return RunFields<D, COneChoiceData>(d, e, dlg.DmaChannel(),
                                            kOneChoiceFields<IniKey::DmaChannel>, dlg);
    case E::InterruptLevel:
        return RunFields<D, COneChoiceData>(d, e, dlg.InterruptLevel(),
                                            kOneChoiceFields<IniKey::InterruptLevel>, dlg);
    case E::InputConfig:
        return RunFields<D, COneChoiceData>(d, e, dlg.InputConfig(),
                                            kOneChoiceFields<IniKey::InputConfig>, dlg);
    case E::OutputConfig:
        return RunFields<D, COneChoiceData>(d, e, dlg.OutputConfig(),
                                            kOneChoiceFields<IniKey::OutputConfig>, dlg);
    case E::DataRange:
        return RunFields<D, CDataRangeData>(d, e, dlg.DataRange(), kDataRangeFields, dlg);
    case E::Clock:
        return RunFields<D, CClockData>(d, e, dlg.Clock(), kClockFields, dlg);
    case E::Trigger:
        return RunFields<D, CTriggerData>(d, e, dlg.Trigger(), kTriggerFields, dlg);
    case E::Burst:
        return RunFields<D, CBurstData>(d, e, dlg.Burst(), kBurstFields, dlg);
    case E::Filter:
        return RunFields<D, CFilterData>(d, e, dlg.Filter(), kFilterFields, dlg);
    case E::CounterParams:
        return RunFields<D, CCounterParamsData>(d, e, dlg.CounterParams(), kCounterParamsFields,
                                                dlg);
    // Reached by no editor that EditKindSetting sends here, as it handles the note, the lists and
    // None itself.
    default:
        return;
    }
}

template <class D>
int EditKindSetting(D& d, DeviceKind kind, unsigned itemData, CSettingDialogs& dialogs) {
    // For example 0x80660c16 less the base is 0x16, the ChannelList tag. The device node leaves 1
    // and the board root 0, which have no row and so give None.
    const SettingEditor editor = EditorOf(kind, itemData - kInitItemBase);
    switch (editor) {
    case E::None:
        break;
    case E::ChannelRangeNote:
        Message(LoadString(57612), Buttons::Ok, Icon::Warning);
        break;
    case E::ChannelList:
    case E::ExpansionPanels:
        // The list dialogs accept only an analog-input device, so this branch must be dropped at
        // compile time for the other classes. The table offers both editors on AI alone.
        if constexpr (std::is_same_v<D, CAdcLogicalDevice>) {
            if (editor == E::ChannelList) {
                // The dialog has already changed the device's lists when it returns 1, so only the
                // item text is left to refresh, with the gains beside the channels.
                if (dialogs.RunChannelList(d) != 1) break;
                const char* key = KeyName(IniKey::ChannelList);
                if (TreeItemHandle item = d.m_tree.Setting(key))
                    dialogs.SetItemText(item, KeyText(key, FormatChannelList(d.ChannelList.working,
                                                                             d.GainList.working)));
            } else {
                // After an OK that leaves the panel list empty, the item keeps its earlier text.
                if (dialogs.RunExpansionPanels(d) != 1 || d.ExpansionPanel.working.empty()) break;
                const char* key = KeyName(IniKey::ExpansionPanel);
                if (TreeItemHandle item = d.m_tree.Setting(key))
                    dialogs.SetItemText(item,
                                        KeyText(key, FormatStringList(d.ExpansionPanel.working)));
            }
        }
        break;
    default:
        RunFieldDialog(d, editor, dialogs);
        break;
    }
    // The result is 1 after a cancel and for an item without an editor too, so it does not tell
    // whether anything changed.
    return 1;
}

} // namespace

// The first row with the tag decides. InputConfig on a counter device finds its row, lacks the DI
// bit and gives None without looking further.
SettingEditor EditorOf(DeviceKind kind, unsigned tag) {
    for (const EditorRow& row : kEditors)
        if (row.tag == tag) return (row.kinds & KindBit(kind)) ? row.editor : E::None;
    return E::None;
}

int EditSetting(CAdcLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs) {
    return EditKindSetting(device, kind, itemData, dialogs);
}
int EditSetting(CDacLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs) {
    return EditKindSetting(device, kind, itemData, dialogs);
}
// The class alone cannot tell input from output here, so kind decides: InputConfig opens for DI
// only, and OutputConfig for DO but not DI.
int EditSetting(CDioLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs) {
    return EditKindSetting(device, kind, itemData, dialogs);
}
int EditSetting(CCtrLogicalDevice& device, DeviceKind kind, unsigned itemData,
                CSettingDialogs& dialogs) {
    return EditKindSetting(device, kind, itemData, dialogs);
}

// This and the four functions below fix the kind that belongs to the device, so a caller cannot
// pair a class with the wrong one.
int EditAdcSetting(CAdcLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Adc, itemData, dialogs);
}
int EditDacSetting(CDacLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Dac, itemData, dialogs);
}
int EditDinSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Din, itemData, dialogs);
}
int EditDotSetting(CDioLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Dot, itemData, dialogs);
}
int EditCtrSetting(CCtrLogicalDevice& device, unsigned itemData, CSettingDialogs& dialogs) {
    return EditSetting(device, DeviceKind::Ctr, itemData, dialogs);
}

int BoardProductCode(const CBoardNode* board) {
    // A null board also leaves caps null, so the one test below covers both cases.
    const CBoardCaps* caps = board ? board->GetCaps() : nullptr;
    return caps ? static_cast<int>(ParseUnsignedAuto(ValueOf(caps->MfgProductId))) : 0;
}

// Any truth value that reads as true checks the box, so that a stored "ENABLED" or "1" is not
// turned into "NO" by an OK that changed nothing.
int IsCheckedValue(const std::string& value) {
    // Only a result of exactly 1 checks the box; every other result leaves it clear.
    return vorn::ParseBool(value.c_str()) == 1 ? 1 : 0;
}

// Any non-zero state counts as checked. The result is a string literal, so the caller never frees
// it.
const char* CheckedValue(int checked) {
    return checked ? "YES" : "NO";
}

} // namespace vcfg
