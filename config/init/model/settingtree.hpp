// What the Initialization Settings tree shows of a logical device: the setting items of each
// kind of device in their order, each with its tag and its text "key = value", and the two
// formatters that turn lists into item texts. The dialog inserts the items; everything about
// which items a device gets lives here, without any window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "adcdevice.hpp"
#include "ctrdevice.hpp"
#include "dacdevice.hpp"
#include "devicevalues.hpp"
#include "diodevice.hpp"
#include "settingtreetags.hpp"

namespace vcfg {

// The item text of an analog-input channel list: at most the first 8 channels, each with its
// gain in parentheses while the gain list has one at that position, joined by ",", and "..."
// once 8 entries were taken (also when there are exactly 8).
std::string FormatChannelList(const CStringList& channels, const CStringList& gains);
// The item text of any other list: up to 8 entries joined by ","; a longer list gives its
// first 8 entries followed directly by "...".
std::string FormatStringList(const CStringList& list);

// One setting item of a device.
struct CSettingItem {
    std::string key;
    unsigned tag = 0;
    std::string text; // key + " = " + value

    unsigned ItemData() const { return kInitItemBase + tag; }
};

// The setting items of a device of kind (the digital device serves both digital kinds).
std::vector<CSettingItem> SettingItemsOf(const CAdcLogicalDevice& device, DeviceKind kind);
std::vector<CSettingItem> SettingItemsOf(const CDacLogicalDevice& device, DeviceKind kind);
std::vector<CSettingItem> SettingItemsOf(const CDioLogicalDevice& device, DeviceKind kind);
std::vector<CSettingItem> SettingItemsOf(const CCtrLogicalDevice& device, DeviceKind kind);

// The setting items of a device, in the order its builder adds them.
std::vector<CSettingItem> AdcSettingItems(const CAdcLogicalDevice& device);
std::vector<CSettingItem> DacSettingItems(const CDacLogicalDevice& device);
std::vector<CSettingItem> DinSettingItems(const CDioLogicalDevice& device);
std::vector<CSettingItem> DotSettingItems(const CDioLogicalDevice& device);
std::vector<CSettingItem> CtrSettingItems(const CCtrLogicalDevice& device);

// The working pair of a setting that the device holds twice (null for a key the class does
// not hold as a pair).
CSettingPair* WorkingPair(CAdcLogicalDevice& device, std::string_view key);
CSettingPair* WorkingPair(CDacLogicalDevice& device, std::string_view key);
CSettingPair* WorkingPair(CDioLogicalDevice& device, std::string_view key);
CSettingPair* WorkingPair(CCtrLogicalDevice& device, std::string_view key);

// The text an item shows for a single value: the working value of a pair, or a value held
// once (MinStartChan, MaxEndChan); null for a key the class lacks.
const std::string* WorkingText(const CAdcLogicalDevice& device, std::string_view key);
const std::string* WorkingText(const CDacLogicalDevice& device, std::string_view key);
const std::string* WorkingText(const CDioLogicalDevice& device, std::string_view key);
const std::string* WorkingText(const CCtrLogicalDevice& device, std::string_view key);

} // namespace vcfg
