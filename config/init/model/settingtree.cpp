#include "settingtree.hpp"

#include <span>
#include <type_traits>

#include "vornplat/text.h"

namespace vcfg {

namespace {

constexpr std::size_t kShownEntries = 8;

// When a builder adds an item.
enum class Show {
    Always,
    UnlessNotSupported, // the working value is not "NotSupported" (exact)
    WithPanels,         // the device's capabilities offer at least one expansion panel
    UnlessArbOffset,    // not "NotSupported", and the capabilities' ArbDataOffset reads "NO"
};

struct ItemRow {
    unsigned tag;
    Show show;
};

constexpr Show A = Show::Always;
constexpr Show U = Show::UnlessNotSupported;
constexpr Show P = Show::WithPanels;

constexpr ItemRow kAdcRows[] = {
    {kTagLdsString, A},
    {kTagErrOnReinitRunning, U},
    {kTagErrOnReleaseRunning, U},
    {kTagDataTransferMethod, A},
    {kTagCycleMode, A},
    {kTagDmaChannel, U},
    {kTagInterruptLevel, U},
    {kTagChannelList, A},
    {kTagExpansionPanel, P},
    {kTagSignalPath, U},
    {kTagDataCode, U},
    {kTagDataOffset, Show::UnlessArbOffset},
    {kTagInputSpan, U},
    {kTagDataRange, U},
    {kTagClockOutput, U},
    {kTagClockMode, U},
    {kTagClockSource, U},
    {kTagClockSourceSignal, U},
    {kTagClockingRate, U},
    {kTagClockingRateUnits, U},
    {kTagTrigOutput, U},
    {kTagTrigMode, U},
    {kTagTrigSource, U},
    {kTagTrigSrcSignal, U},
    {kTagTrigRateUnits, U},
    {kTagTrigRate, U},
    {kTagPostSampleCounts, U},
    {kTagErrOnTriggerOverrun, U},
    {kTagGateSource, U},
    {kTagGateSrcLevel, U},
    {kTagBurstMode, U},
    {kTagBurstRateUnits, U},
    {kTagBurstClkRate, U},
    {kTagBurstLength, U},
    {kTagFilterType, U},
    {kTagFilterFreq, U},
    {kTagHandShake, U},
    {kTagPortResolution, U},
    {kTagPortMask, U},
    {kTagNumOfBuffers, U},
    {kTagBufferSize, U},
    {kTagAutoInitBuffers, U},
    {kTagPackedData, U},
    {kTagBufferNotificationMethod, U},
    {kTagErrOnBuffOverrun, U},
};

constexpr ItemRow kDacRows[] = {
    {kTagLdsString, A},
    {kTagErrorLogging, U},
    {kTagErrOnReinitRunning, U},
    {kTagErrOnReleaseRunning, U},
    {kTagDataTransferMethod, A},
    {kTagCycleMode, A},
    {kTagDmaChannel, U},
    {kTagInterruptLevel, U},
    {kTagMinStartChan, U},
    {kTagMaxEndChan, A},
    {kTagChannelList, A},
    {kTagExpansionPanel, P},
    {kTagPanelFixedGainList, A},
    {kTagSignalPath, U},
    {kTagOutputConfig, U},
    {kTagDataCode, U},
    {kTagDataOffset, U},
    {kTagInputSpan, U},
    {kTagDataRange, U},
    {kTagClockOutput, U},
    {kTagClockMode, U},
    {kTagClockSource, U},
    {kTagClockSourceSignal, U},
    {kTagClockingRate, U},
    {kTagClockingRateUnits, U},
    {kTagTrigOutput, U},
    {kTagTrigMode, U},
    {kTagTrigSource, U},
    {kTagTrigSrcSignal, U},
    {kTagTrigRateUnits, U},
    {kTagTrigRate, U},
    {kTagPostSampleCounts, U},
    {kTagErrOnTriggerOverrun, U},
    {kTagGateSource, U},
    {kTagGateSrcLevel, U},
    {kTagBurstMode, U},
    {kTagBurstRateUnits, U},
    {kTagBurstClkRate, U},
    {kTagBurstLength, U},
    {kTagHandShake, U},
    {kTagPortResolution, U},
    {kTagPortMask, U},
    {kTagNumOfBuffers, U},
    {kTagBufferSize, U},
    {kTagAutoInitBuffers, U},
    {kTagPackedData, U},
    {kTagBufferNotificationMethod, U},
    {kTagErrOnBuffOverrun, U},
};

// The digital kinds differ only in their configuration item (the first row after the lists).
// clang-format off
#define VCFG_DIO_ROWS(configTag)                                                                   \
    {kTagLdsString, A}, {kTagErrorLogging, U}, {kTagErrOnReinitRunning, U},                        \
    {kTagErrOnReleaseRunning, U}, {kTagDataTransferMethod, A}, {kTagCycleMode, A},                 \
    {kTagDmaChannel, U}, {kTagInterruptLevel, U}, {kTagMinStartChan, U}, {kTagMaxEndChan, A},      \
    {kTagChannelList, A}, {kTagExpansionPanel, P}, {kTagPanelFixedGainList, A}, {configTag, U},    \
    {kTagClockOutput, U}, {kTagClockMode, U}, {kTagClockSource, U}, {kTagClockSourceSignal, U},    \
    {kTagClockingRate, U}, {kTagClockingRateUnits, U}, {kTagTrigOutput, U}, {kTagTrigMode, U},     \
    {kTagTrigSource, U}, {kTagTrigSrcSignal, U}, {kTagTrigRateUnits, U}, {kTagTrigRate, U},        \
    {kTagErrOnTriggerOverrun, U}, {kTagGateSource, U}, {kTagGateSrcLevel, U}, {kTagHandShake, U},  \
    {kTagPortResolution, U}, {kTagPortMask, U}, {kTagNumOfBuffers, U}, {kTagBufferSize, U},        \
    {kTagAutoInitBuffers, U}, {kTagBufferNotificationMethod, U}, {kTagErrOnBuffOverrun, U}
// clang-format on

constexpr ItemRow kDinRows[] = {VCFG_DIO_ROWS(kTagInputConfig)};
constexpr ItemRow kDotRows[] = {VCFG_DIO_ROWS(kTagOutputConfig)};
#undef VCFG_DIO_ROWS

constexpr ItemRow kCtrRows[] = {
    {kTagLdsString, A},          {kTagErrorLogging, U},
    {kTagErrOnReinitRunning, U}, {kTagErrOnReleaseRunning, U},
    {kTagDataTransferMethod, A}, {kTagCycleMode, A},
    {kTagCounterMode, U},        {kTagCounterRateUnits, A},
    {kTagMinStartChan, U},       {kTagMaxEndChan, U},
    {kTagNumOfBuffers, U},       {kTagBufferSize, U},
    {kTagAutoInitBuffers, U},    {kTagBufferNotificationMethod, U},
    {kTagErrOnBuffOverrun, U},
};

// The pair of key in device d (const or not); null when the class holds no such pair.
#define VCFG_FIND_PAIR(k)                                                                          \
    if (key == #k) return &d.k;

template <class D> auto* FindAdcPair(D& d, std::string_view key) {
    VCFG_ADC_PAIRS(VCFG_FIND_PAIR)
    if (key == "MaxEndChan") return &d.MaxEndChan;
    return static_cast<decltype(&d.LdsString)>(nullptr);
}
template <class D> auto* FindDacPair(D& d, std::string_view key) {
    VCFG_DAC_PAIRS(VCFG_FIND_PAIR)
    return static_cast<decltype(&d.LdsString)>(nullptr);
}
template <class D> auto* FindDioPair(D& d, std::string_view key) {
    VCFG_DIO_PAIRS(VCFG_FIND_PAIR)
    return static_cast<decltype(&d.LdsString)>(nullptr);
}
template <class D> auto* FindCtrPair(D& d, std::string_view key) {
    VCFG_CTR_PAIRS(VCFG_FIND_PAIR)
    return static_cast<decltype(&d.LdsString)>(nullptr);
}
#undef VCFG_FIND_PAIR

// MinStartChan, and MaxEndChan of the kinds that hold it once.
template <class D> const std::string* HeldOnce(const D& d, std::string_view key) {
    if (key == "MinStartChan") return &d.MinStartChan;
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(d.MaxEndChan)>, std::string>)
        if (key == "MaxEndChan") return &d.MaxEndChan;
    return nullptr;
}

template <class D> bool OffersPanels(const D& d) {
    if constexpr (requires { d.m_pCaps->ExpPanelSel; })
        return d.m_pCaps && !d.m_pCaps->ExpPanelSel.empty();
    else
        return false;
}

// The value text of an item; false when the device has no such setting.
template <class D> bool ItemValue(const D& d, std::string_view key, std::string* value) {
    if constexpr (requires { d.ChannelList; }) {
        if (key == "ChannelList") {
            if constexpr (std::is_same_v<D, CAdcLogicalDevice>)
                *value = FormatChannelList(d.ChannelList.working, d.GainList.working);
            else
                *value = FormatStringList(d.ChannelList.working);
            return true;
        }
        if (key == "ExpansionPanel") {
            *value = FormatStringList(d.ExpansionPanel.working);
            return true;
        }
        if (key == "PanelFixedGainList") {
            *value = FormatStringList(d.PanelChannelList.working);
            return true;
        }
    }
    const std::string* text = WorkingText(d, key);
    if (!text) return false;
    *value = *text;
    return true;
}

template <class D> std::vector<CSettingItem> BuildItems(const D& d, std::span<const ItemRow> rows) {
    std::vector<CSettingItem> items;
    for (const ItemRow& row : rows) {
        const std::string_view key = SettingKeyOf(row.tag);
        std::string value;
        if (!ItemValue(d, key, &value)) continue;
        const bool notSupported = value == kNotSupported;
        switch (row.show) {
        case Show::Always:
            break;
        case Show::UnlessNotSupported:
            if (notSupported) continue;
            break;
        case Show::WithPanels:
            if (!OffersPanels(d)) continue;
            break;
        case Show::UnlessArbOffset:
            if constexpr (requires { d.ArbDataOffset; })
                if (notSupported || !vp::AsciiIEquals(d.ArbDataOffset, "NO")) continue;
            break;
        }
        items.push_back({std::string(key), row.tag, KeyText(key, value)});
    }
    return items;
}

} // namespace

std::string FormatChannelList(const CStringList& channels, const CStringList& gains) {
    std::string text;
    std::size_t taken = 0;
    for (; taken < channels.size() && taken < kShownEntries; ++taken) {
        text += channels[taken];
        if (taken < gains.size()) text += "(" + gains[taken] + ")";
        text += ",";
    }
    if (!text.empty()) text.pop_back();
    if (taken == kShownEntries) text += "...";
    return text;
}

std::string FormatStringList(const CStringList& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == kShownEntries) return text + "...";
        text += list[i];
        if (i + 1 < list.size() && i + 1 < kShownEntries) text += ",";
    }
    return text;
}

std::vector<CSettingItem> AdcSettingItems(const CAdcLogicalDevice& device) {
    return BuildItems(device, kAdcRows);
}
std::vector<CSettingItem> DacSettingItems(const CDacLogicalDevice& device) {
    return BuildItems(device, kDacRows);
}
std::vector<CSettingItem> DinSettingItems(const CDioLogicalDevice& device) {
    return BuildItems(device, kDinRows);
}
std::vector<CSettingItem> DotSettingItems(const CDioLogicalDevice& device) {
    return BuildItems(device, kDotRows);
}
std::vector<CSettingItem> CtrSettingItems(const CCtrLogicalDevice& device) {
    return BuildItems(device, kCtrRows);
}

CSettingPair* WorkingPair(CAdcLogicalDevice& device, std::string_view key) {
    return FindAdcPair(device, key);
}
CSettingPair* WorkingPair(CDacLogicalDevice& device, std::string_view key) {
    return FindDacPair(device, key);
}
CSettingPair* WorkingPair(CDioLogicalDevice& device, std::string_view key) {
    return FindDioPair(device, key);
}
CSettingPair* WorkingPair(CCtrLogicalDevice& device, std::string_view key) {
    return FindCtrPair(device, key);
}

const std::string* WorkingText(const CAdcLogicalDevice& device, std::string_view key) {
    if (const CSettingPair* pair = FindAdcPair(device, key)) return &pair->working;
    return HeldOnce(device, key);
}
const std::string* WorkingText(const CDacLogicalDevice& device, std::string_view key) {
    if (const CSettingPair* pair = FindDacPair(device, key)) return &pair->working;
    return HeldOnce(device, key);
}
const std::string* WorkingText(const CDioLogicalDevice& device, std::string_view key) {
    if (const CSettingPair* pair = FindDioPair(device, key)) return &pair->working;
    return HeldOnce(device, key);
}
const std::string* WorkingText(const CCtrLogicalDevice& device, std::string_view key) {
    if (const CSettingPair* pair = FindCtrPair(device, key)) return &pair->working;
    return HeldOnce(device, key);
}

} // namespace vcfg
