// The item data of the Initialization Settings tree. Every item's data is also its help
// context: 0x80660c00 for a board root, 0x80660c01 for a logical-device node, and 0x80660c00
// plus the setting's tag for a setting item. Byte 1 (0x0c) sets these items apart from the
// Board Configurations tree's (0x806601xx, 0x806602xx).
#pragma once

#include <string_view>

#include "inikeys.hpp"

namespace vcfg {

// The low byte is zero, so adding a tag just fills that byte: ClockMode, 0x29, gives 0x80660c29. A
// tag must therefore stay within 0xff; a larger one would carry into byte 1, and IsInitItemData
// would no longer recognise the item.
inline constexpr unsigned kInitItemBase = 0x80660c00u;
// The board root is the base with tag 0, so no setting may use 0 as its tag.
inline constexpr unsigned kInitItemBoard = kInitItemBase;
// Tag 1 is taken by the device node, so it must stay out of the setting list as well.
inline constexpr unsigned kInitItemDevice = kInitItemBase + 1u;
// Selects byte 1, the part that tells the trees apart.
inline constexpr unsigned kInitItemKindMask = 0x0000ff00u;
// What byte 1 must hold, already in its place, so the masked value is compared without a shift.
inline constexpr unsigned kInitItemKind = 0x00000c00u;
// Gives the tag back from item data of this tree: 0x80660c5b yields 0x5b, the same as subtracting
// the base.
inline constexpr unsigned kInitItemTagMask = 0x000000ffu;

// X(key, tag): the setting items and their tags. PortMask gets a tag of its own (0x4a): the
// tag of InputConfig, which it used to share, would let a double-click on the port mask of an
// analog-input device edit its input configuration instead.
#define VCFG_SETTING_TAGS(X)                                                                       \
    X(LdsString, 0x03)                                                                             \
    X(ErrOnReinitRunning, 0x04)                                                                    \
    X(ErrOnBuffOverrun, 0x05)                                                                      \
    X(ErrOnTriggerOverrun, 0x06)                                                                   \
    X(ErrOnReleaseRunning, 0x07)                                                                   \
    X(DataTransferMethod, 0x08)                                                                    \
    X(CycleMode, 0x09)                                                                             \
    X(DmaChannel, 0x11)                                                                            \
    X(InterruptLevel, 0x13)                                                                        \
    X(MinStartChan, 0x14)                                                                          \
    X(MaxEndChan, 0x15)                                                                            \
    X(ChannelList, 0x16)                                                                           \
    X(ExpansionPanel, 0x18)                                                                        \
    X(PanelFixedGainList, 0x19)                                                                    \
    X(SignalPath, 0x21)                                                                            \
    X(InputConfig, 0x22)                                                                           \
    X(DataCode, 0x25)                                                                              \
    X(DataOffset, 0x26)                                                                            \
    X(InputSpan, 0x27)                                                                             \
    X(DataRange, 0x28)                                                                             \
    X(ClockMode, 0x29)                                                                             \
    X(ClockSource, 0x30)                                                                           \
    X(ClockSourceSignal, 0x31)                                                                     \
    X(ClockingRateUnits, 0x32)                                                                     \
    X(ClockingRate, 0x33)                                                                          \
    X(TrigMode, 0x34)                                                                              \
    X(TrigSource, 0x35)                                                                            \
    X(TrigSrcSignal, 0x36)                                                                         \
    X(TrigRateUnits, 0x37)                                                                         \
    X(TrigRate, 0x38)                                                                              \
    X(PostSampleCounts, 0x39)                                                                      \
    X(GateSource, 0x40)                                                                            \
    X(GateSrcLevel, 0x41)                                                                          \
    X(BurstMode, 0x42)                                                                             \
    X(BurstRateUnits, 0x43)                                                                        \
    X(BurstClkRate, 0x44)                                                                          \
    X(BurstLength, 0x45)                                                                           \
    X(FilterType, 0x46)                                                                            \
    X(FilterFreq, 0x47)                                                                            \
    X(HandShake, 0x48)                                                                             \
    X(PortResolution, 0x49)                                                                        \
    X(PortMask, 0x4a)                                                                              \
    X(NumOfBuffers, 0x50)                                                                          \
    X(BufferSize, 0x51)                                                                            \
    X(AutoInitBuffers, 0x52)                                                                       \
    X(BufferNotificationMethod, 0x53)                                                              \
    X(ErrorLogging, 0x54)                                                                          \
    X(OutputConfig, 0x56)                                                                          \
    X(CounterMode, 0x57)                                                                           \
    X(CounterRateUnits, 0x58)                                                                      \
    X(ClockOutput, 0x59)                                                                           \
    X(TrigOutput, 0x5a)                                                                            \
    X(PackedData, 0x5b)

// Pastes the key onto kTag, so X(PortMask, 0x4a) becomes kTagPortMask = 0x4a.
#define VCFG_SETTING_TAG_ENUM(key, tag) kTag##key = tag,
// The enum is unscoped and based on unsigned, so its names can be used directly as the plain
// unsigned tags of item data and table rows. Each value is written out, so reordering the list
// changes no tag. Two entries with the same tag would still compile, so a new one has to be
// checked against the list by hand.
enum SettingTag : unsigned { VCFG_SETTING_TAGS(VCFG_SETTING_TAG_ENUM) };
#undef VCFG_SETTING_TAG_ENUM

// Ties together the three forms of a setting: its name as text, its tag and its IniKey. The
// lookups below go from one form to another.
struct SettingTagRow {
    // Points to a string literal, so views made from it stay valid for the whole run.
    const char* key;
    unsigned tag;
    IniKey iniKey;
};

// Builds the text with #key and the enumerator from the same word. A list entry whose name is not
// an IniKey enumerator therefore fails to compile.
#define VCFG_SETTING_TAG_ROW(key, tag) {#key, tag, IniKey::key},
// Comes from the same list as the enum, so an added setting appears in both. The rows keep the
// order of the list, and a lookup returns the first match, so keys and tags must stay unique.
inline constexpr SettingTagRow kSettingTags[] = {VCFG_SETTING_TAGS(VCFG_SETTING_TAG_ROW)};
#undef VCFG_SETTING_TAG_ROW

// The key of a tag ("" for a tag no setting has), and the tag of a key (0 for none).
constexpr std::string_view SettingKeyOf(unsigned tag) {
    // A plain scan that also works at compile time; 0x29 gives "ClockMode".
    for (const SettingTagRow& row : kSettingTags)
        if (row.tag == tag) return row.key;
    // Tags 0 and 1 of the board root and the device node end here too, as does any gap in the
    // numbering.
    return {};
}
// The comparison is by content, since key is a string_view, and it is exact, so a different letter
// case finds nothing.
constexpr unsigned SettingTagOf(std::string_view key) {
    for (const SettingTagRow& row : kSettingTags)
        if (row.key == key) return row.tag;
    // 0 can mean "none" because no setting has that tag. Test for it before adding the base, since
    // the base plus 0 is the item data of a board root.
    return 0;
}

// The tag of a key (0 for none).
constexpr unsigned TagOf(IniKey key) {
    // Finds the same row as SettingTagOf would for the key's name, but compares enumerators
    // instead of text.
    for (const SettingTagRow& row : kSettingTags)
        if (row.iniKey == key) return row.tag;
    // Reached for an IniKey that is not in the setting list; the same care with 0 applies.
    return 0;
}

// True for the item data of any item of this tree.
constexpr bool IsInitItemData(unsigned itemData) {
    // Looks at byte 1 alone: 0x80660c29 masks to 0x0c00 and passes, while 0x80660229 masks to
    // 0x0200 and fails. Board and device nodes pass too, and so does a tag that no setting has, so
    // a true result does not promise a setting item.
    return (itemData & kInitItemKindMask) == kInitItemKind;
}

} // namespace vcfg
