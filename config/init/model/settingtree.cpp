/*
 * Turns a device into the ordered list of settings to show for it, and finds single settings by
 * key name. The table kItems holds the order, the device kinds and the display condition of the
 * items; BuildItems walks it, fetches each value from the device's working copies and keeps the
 * rows that pass. The public item functions only fix the device type and the kind for that
 * template. The name lookups turn the name into a key first and then search the device type's own
 * key table, so the two paths share the keys but not the display conditions.
 */
#include "settingtree.hpp"

#include <type_traits>

#include "devicekeyops.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// The most entries a formatted list spells out; both formatters below use it.
constexpr std::size_t kShownEntries = 8;

// When a builder adds an item.
enum class Show {
    // Added even when the value is "NotSupported", as long as the device has the setting.
    Always,
    UnlessNotSupported, // the working value is not "NotSupported" (exact)
    WithPanels,         // the device's capabilities offer at least one expansion panel
    UnlessArbOffset,    // not "NotSupported", and the capabilities' ArbDataOffset reads "NO"
};

using namespace kindbits;

// A key may have several rows when its condition differs by kind: MaxEndChan is always shown for
// AO, DI and DO, but for CT only when supported. Rows of one key must not share a kind, or that
// kind would list the item twice. Moving a row changes the order shown for all its kinds.
struct ItemRow {
    IniKey key;
    unsigned kinds; // the kinds whose builder adds the item
    Show show;
};

constexpr Show A = Show::Always;
constexpr Show U = Show::UnlessNotSupported;

// The setting items in the order the builders add them: every kind's order is this one, with
// the rows of its kind.
constexpr ItemRow kItems[] = {
    {IniKey::LdsString, kAll, A},
    {IniKey::ErrorLogging, AO | DI | DO | CT, U},
    {IniKey::ErrOnReinitRunning, kAll, U},
    {IniKey::ErrOnReleaseRunning, kAll, U},
    {IniKey::DataTransferMethod, kAll, A},
    {IniKey::CycleMode, kAll, A},
    {IniKey::CounterMode, CT, U},
    {IniKey::CounterRateUnits, CT, A},
    {IniKey::DmaChannel, kPorts, U},
    {IniKey::InterruptLevel, kPorts, U},
    {IniKey::MinStartChan, AO | DI | DO | CT, U},
    {IniKey::MaxEndChan, AO | DI | DO, A},
    {IniKey::MaxEndChan, CT, U},
    {IniKey::ChannelList, kPorts, A},
    {IniKey::ExpansionPanel, kPorts, Show::WithPanels},
    {IniKey::PanelFixedGainList, AO | DI | DO, A},
    {IniKey::SignalPath, kAnalog, U},
    {IniKey::InputConfig, DI, U},
    {IniKey::OutputConfig, AO | DO, U},
    {IniKey::DataCode, kAnalog, U},
    {IniKey::DataOffset, AI, Show::UnlessArbOffset},
    {IniKey::DataOffset, AO, U},
    {IniKey::InputSpan, kAnalog, U},
    {IniKey::DataRange, kAnalog, U},
    {IniKey::ClockOutput, kPorts, U},
    {IniKey::ClockMode, kPorts, U},
    {IniKey::ClockSource, kPorts, U},
    {IniKey::ClockSourceSignal, kPorts, U},
    {IniKey::ClockingRate, kPorts, U},
    {IniKey::ClockingRateUnits, kPorts, U},
    {IniKey::TrigOutput, kPorts, U},
    {IniKey::TrigMode, kPorts, U},
    {IniKey::TrigSource, kPorts, U},
    {IniKey::TrigSrcSignal, kPorts, U},
    {IniKey::TrigRateUnits, kPorts, U},
    {IniKey::TrigRate, kPorts, U},
    {IniKey::PostSampleCounts, kAnalog, U},
    {IniKey::ErrOnTriggerOverrun, kPorts, U},
    {IniKey::GateSource, kPorts, U},
    {IniKey::GateSrcLevel, kPorts, U},
    {IniKey::BurstMode, kAnalog, U},
    {IniKey::BurstRateUnits, kAnalog, U},
    {IniKey::BurstClkRate, kAnalog, U},
    {IniKey::BurstLength, kAnalog, U},
    {IniKey::FilterType, AI, U},
    {IniKey::FilterFreq, AI, U},
    {IniKey::HandShake, kPorts, U},
    {IniKey::PortResolution, kPorts, U},
    {IniKey::PortMask, kPorts, U},
    {IniKey::NumOfBuffers, kAll, U},
    {IniKey::BufferSize, kAll, U},
    {IniKey::AutoInitBuffers, kAll, U},
    {IniKey::PackedData, kAnalog, U},
    {IniKey::BufferNotificationMethod, kAll, U},
    {IniKey::ErrOnBuffOverrun, kAll, U},
};

// The member is looked for at compile time, so device types whose capabilities have no ExpPanelSel
// still compile and offer no panels. A device without capabilities offers none either.
template <class D> bool OffersPanels(const D& d) {
    if constexpr (requires { d.m_pCaps->ExpPanelSel; })
        return d.m_pCaps && !d.m_pCaps->ExpPanelSel.empty();
    else
        return false;
}

// The value text of an item; false when the device has no such setting.
template <class D> bool ItemValue(const D& d, IniKey key, std::string* value) {
    // These keys hold lists, which need formatting into one text, so they are answered before the
    // general lookup. Device types without a ChannelList skip the whole block at compile time.
    if constexpr (requires { d.ChannelList; }) {
        switch (key) {
        // Only the ADC type pairs its channels with gains. The choice is made at compile time, so
        // the other types need no GainList.
        case IniKey::ChannelList:
            if constexpr (std::is_same_v<D, CAdcLogicalDevice>)
                *value = FormatChannelList(d.ChannelList.working, d.GainList.working);
            else
                *value = FormatStringList(d.ChannelList.working);
            return true;
        case IniKey::ExpansionPanel:
            *value = FormatStringList(d.ExpansionPanel.working);
            return true;
        case IniKey::PanelFixedGainList:
            *value = FormatStringList(d.PanelChannelList.working);
            return true;
        default:
            break;
        }
    }
    const std::string* text = WorkingKeyText<D>(d, D::Keys(), key);
    // False makes BuildItems skip the row, so a table row may name a key that some device type of
    // its kinds lacks.
    if (!text) return false;
    *value = *text;
    return true;
}

// Whether row's item stands for the value.
template <class D> bool Shown(const D& d, const ItemRow& row, const std::string& value) {
    const bool notSupported = value == kNotSupported;
    switch (row.show) {
    case Show::Always:
        return true;
    case Show::UnlessNotSupported:
        return !notSupported;
    case Show::WithPanels:
        return OffersPanels(d);
    case Show::UnlessArbOffset:
        // The member is tested at compile time because this template is built for every device
        // type, including any without ArbDataOffset. The capability text is compared without
        // regard to case, while "NotSupported" must match exactly.
        if constexpr (requires { d.ArbDataOffset; })
            return !notSupported && vp::AsciiIEquals(d.ArbDataOffset, "NO");
        return true;
    }
    // Every case above returns, so only a value outside the enumerators gets here.
    return false;
}

// The kind is passed separately because the device type does not settle it: CDioLogicalDevice
// serves both digital kinds.
template <class D> std::vector<CSettingItem> BuildItems(const D& d, DeviceKind kind) {
    std::vector<CSettingItem> items;
    for (const ItemRow& row : kItems) {
        std::string value;
        // The kind is tested first, so no value is fetched for rows of other kinds. The value must
        // be filled in before Shown runs, which judges by it.
        if (!(row.kinds & KindBit(kind)) || !ItemValue(d, row.key, &value)) continue;
        if (!Shown(d, row, value)) continue;
        const char* key = KeyName(row.key);
        items.push_back({key, TagOf(row.key), KeyText(key, value)});
    }
    return items;
}

} // namespace

std::string FormatChannelList(const CStringList& channels, const CStringList& gains) {
    std::string text;
    std::size_t taken = 0;
    for (; taken < channels.size() && taken < kShownEntries; ++taken) {
        text += channels[taken];
        // Gains are matched by position and may run out early: channels 0, 1, 2 with gains 1, 2
        // give "0(1),1(2),2".
        if (taken < gains.size()) text += "(" + gains[taken] + ")";
        text += ",";
    }
    // Each entry added a comma, so the last one is dropped. The test is needed because pop_back on
    // an empty string is undefined.
    if (!text.empty()) text.pop_back();
    if (taken == kShownEntries) text += "...";
    return text;
}

std::string FormatStringList(const CStringList& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Reached only when there is a ninth entry: "0" to "8" give "0,1,2,3,4,5,6,7...", while
        // exactly eight entries are shown without dots.
        if (i == kShownEntries) return text + "...";
        text += list[i];
        // The second test keeps a comma from standing before the dots.
        if (i + 1 < list.size() && i + 1 < kShownEntries) text += ",";
    }
    return text;
}

// The kind is not checked against the device type, so the caller must pass one that fits; it
// decides which rows are considered.
std::vector<CSettingItem> SettingItemsOf(const CAdcLogicalDevice& device, DeviceKind kind) {
    return BuildItems(device, kind);
}
std::vector<CSettingItem> SettingItemsOf(const CDacLogicalDevice& device, DeviceKind kind) {
    return BuildItems(device, kind);
}
std::vector<CSettingItem> SettingItemsOf(const CDioLogicalDevice& device, DeviceKind kind) {
    return BuildItems(device, kind);
}
std::vector<CSettingItem> SettingItemsOf(const CCtrLogicalDevice& device, DeviceKind kind) {
    return BuildItems(device, kind);
}

std::vector<CSettingItem> AdcSettingItems(const CAdcLogicalDevice& device) {
    return BuildItems(device, DeviceKind::Adc);
}
std::vector<CSettingItem> DacSettingItems(const CDacLogicalDevice& device) {
    return BuildItems(device, DeviceKind::Dac);
}
// Din and Dot items come from the same device type, so the kind alone makes the difference: the
// table gives InputConfig to DI and OutputConfig to DO.
std::vector<CSettingItem> DinSettingItems(const CDioLogicalDevice& device) {
    return BuildItems(device, DeviceKind::Din);
}
std::vector<CSettingItem> DotSettingItems(const CDioLogicalDevice& device) {
    return BuildItems(device, DeviceKind::Dot);
}
std::vector<CSettingItem> CtrSettingItems(const CCtrLogicalDevice& device) {
    return BuildItems(device, DeviceKind::Ctr);
}

namespace {

// The key of a name; nullopt for a name that is no key.
template <class D> CSettingPair* PairByName(D& d, std::string_view name) {
    // A name that is no key yields null here, before the device is looked at.
    const std::optional<IniKey> key = FindIniKey(name);
    return key ? KeyPair<D>(d, D::Keys(), *key) : nullptr;
}
template <class D> const std::string* TextByName(const D& d, std::string_view name) {
    const std::optional<IniKey> key = FindIniKey(name);
    return key ? WorkingKeyText<D>(d, D::Keys(), *key) : nullptr;
}

} // namespace

// Hands out the whole pair, with its committed copy as well as the working one. Callers must check
// for null before using it.
CSettingPair* WorkingPair(CAdcLogicalDevice& device, std::string_view key) {
    return PairByName(device, key);
}
CSettingPair* WorkingPair(CDacLogicalDevice& device, std::string_view key) {
    return PairByName(device, key);
}
CSettingPair* WorkingPair(CDioLogicalDevice& device, std::string_view key) {
    return PairByName(device, key);
}
CSettingPair* WorkingPair(CCtrLogicalDevice& device, std::string_view key) {
    return PairByName(device, key);
}

// Gives the working text alone, null for an unknown name. It does not pass through ItemValue, so
// the list formatting done there plays no part.
const std::string* WorkingText(const CAdcLogicalDevice& device, std::string_view key) {
    return TextByName(device, key);
}
const std::string* WorkingText(const CDacLogicalDevice& device, std::string_view key) {
    return TextByName(device, key);
}
const std::string* WorkingText(const CDioLogicalDevice& device, std::string_view key) {
    return TextByName(device, key);
}
const std::string* WorkingText(const CCtrLogicalDevice& device, std::string_view key) {
    return TextByName(device, key);
}

} // namespace vcfg
