// The keys of a [LogicalDevice<n>] section of the board initialization file: one list, in the
// order a section is written, from which the key constants and their names come. Code names a
// key by its constant (IniKey::ClockingRate), so a misspelt key does not compile. Which keys a
// kind of device holds, and how it reads them, is its key table (devicekeys.hpp).
#pragma once

#include <optional>
#include <string_view>

namespace vcfg {

// S(key): a key holding one text. L(key): a list written as key0, key1, ... by the device's
// list writer, left out while the list is empty.
#define VCFG_BOARD_INI_KEYS(S, L)                                                                  \
    S(BoardName)                                                                                   \
    S(BoardID)                                                                                     \
    S(DeviceType)                                                                                  \
    S(LdsString)                                                                                   \
    S(MinStartChan)                                                                                \
    S(MaxEndChan)                                                                                  \
    L(ChannelList)                                                                                 \
    L(ExpansionPanel)                                                                              \
    L(PanelFixedGainList)                                                                          \
    L(ChannelInputConfigList)                                                                      \
    L(ChannelDataOffsetList)                                                                       \
    L(ChannelTypeList)                                                                             \
    S(SignalPath)                                                                                  \
    S(InputConfig)                                                                                 \
    S(OutputConfig)                                                                                \
    S(DataTransferMethod)                                                                          \
    S(CycleMode)                                                                                   \
    S(CounterMode)                                                                                 \
    S(CounterRateUnits)                                                                            \
    S(DmaMode)                                                                                     \
    S(DmaChannel)                                                                                  \
    S(InterruptMode)                                                                               \
    S(InterruptLevel)                                                                              \
    S(ClockOutput)                                                                                 \
    S(ClockMode)                                                                                   \
    S(ClockSource)                                                                                 \
    S(ClockSourceSignal)                                                                           \
    S(ClockingRateUnits)                                                                           \
    S(ClockingRate)                                                                                \
    S(BurstMode)                                                                                   \
    S(BurstLength)                                                                                 \
    S(BurstClkRate)                                                                                \
    S(BurstRateUnits)                                                                              \
    S(TrigOutput)                                                                                  \
    S(TrigMode)                                                                                    \
    S(TrigSource)                                                                                  \
    S(TrigSrcSignal)                                                                               \
    S(TrigRate)                                                                                    \
    S(TrigRateUnits)                                                                               \
    S(PostSampleCounts)                                                                            \
    S(FilterType)                                                                                  \
    S(FilterFreq)                                                                                  \
    S(GateSource)                                                                                  \
    S(GateSrcLevel)                                                                                \
    S(DataCode)                                                                                    \
    S(DataOffset)                                                                                  \
    S(InputSpan)                                                                                   \
    S(DataRange)                                                                                   \
    L(TcList)                                                                                      \
    S(HandShake)                                                                                   \
    S(PortResolution)                                                                              \
    S(PortMask)                                                                                    \
    S(ErrOnReinitRunning)                                                                          \
    S(ErrorLogging)                                                                                \
    S(ErrOnBuffOverrun)                                                                            \
    S(ErrOnTriggerOverrun)                                                                         \
    S(ErrOnReleaseRunning)                                                                         \
    S(NumOfBuffers)                                                                                \
    S(BufferSize)                                                                                  \
    S(AutoInitBuffers)                                                                             \
    S(PackedData)                                                                                  \
    S(BufferNotificationMethod)

// Turns one list entry into an enumerator followed by a comma. The comma left after the last entry
// is allowed in an enum. A key entered twice in the list would define the same enumerator twice
// and stop the build.
#define VCFG_INI_KEY_ENUM(key) key,
// The same macro is passed for S and L, because the enum makes no difference between single texts
// and lists. No enumerator is given a value, so they count up from 0 in list order: BoardName is
// 0, BoardID 1, DeviceType 2 and so on. Inserting a key in the middle shifts the number of every
// later one, so the numbers hold only within one build and are no fit form for storing a key.
enum class IniKey { VCFG_BOARD_INI_KEYS(VCFG_INI_KEY_ENUM, VCFG_INI_KEY_ENUM) };
#undef VCFG_INI_KEY_ENUM

// Ties a constant to its spelling and its kind. The rows are filled by expanding the same list as
// the enum, which is what keeps the two in step. A row written by hand or moved would break the
// lookup by position in KeyName.
struct IniKeyRow {
    IniKey key;
    // Points to a string literal made from the key's own identifier, so it stays valid for the
    // whole run and nobody has to free it.
    const char* name;
    // True for the L entries. For those the name is only the stem of the keys in the file, to
    // which a number from 0 upwards is added: ChannelList becomes ChannelList0, ChannelList1 and
    // so on.
    bool list;
};

// The # operator makes the text from the identifier, so S(ClockingRate) gives
// {IniKey::ClockingRate, "ClockingRate", false}. Renaming an entry in the list thus also changes
// the key that is looked for in existing files.
#define VCFG_INI_KEY_TEXT(key) {IniKey::key, #key, false},
// Differs from the text row in the flag alone: L(TcList) gives {IniKey::TcList, "TcList", true}.
// Moving a key between S and L changes this flag but neither its number nor its name.
#define VCFG_INI_KEY_LIST(key) {IniKey::key, #key, true},
// Every key, in the order a section is written.
inline constexpr IniKeyRow kBoardIniKeys[] = {
    VCFG_BOARD_INI_KEYS(VCFG_INI_KEY_TEXT, VCFG_INI_KEY_LIST)};
#undef VCFG_INI_KEY_TEXT
#undef VCFG_INI_KEY_LIST

// The name of a key as the file spells it.
constexpr const char* KeyName(IniKey key) {
    // The enumerator's number serves directly as the row index, with no search. That holds because
    // enum and table expand one list in one order: MinStartChan is the fifth entry, has the value
    // 4 and finds its name in row 4. There is no range check, so the argument has to be a real
    // enumerator and not a number cast to IniKey.
    return kBoardIniKeys[static_cast<int>(key)].name;
}

// The key of a name (exact spelling); nullopt for a name that is none.
constexpr std::optional<IniKey> FindIniKey(std::string_view name) {
    // Compares whole names with regard to case, row by row, which is enough for a table of this
    // size. A numbered list key such as "ChannelList0" matches no row, so a caller holding one has
    // to strip the number first. Names are unique because the enumerators are, so the first hit is
    // the only one.
    for (const IniKeyRow& row : kBoardIniKeys)
        if (name == row.name) return row.key;
    // Reached for an empty name too, since every row has a text. The optional is needed because no
    // enumerator stands for "no key": value 0 is already BoardName.
    return std::nullopt;
}

} // namespace vcfg
