// The per-channel lists of an analog-input device: thermocouple types, input configurations
// and data offsets, each one (channel, code) pair per channel, indexed by the channel.
//
// The pairs fill at most the 256 ints of a list, so channels 0..127: a channel outside that
// is refused with the list's own range code even when MinStartChan or MaxEndChan allow it,
// and the list of a device with more channels covers its first 128.
#include <cstring>
#include <string>

#include "iniscan.h"

namespace tlx {

namespace {

using ini::ForEachListKey;
using ini::TokenScanner;

constexpr int kMaxPairChannel = kListInts / 2 - 1; // 127

// A whole name equal to shortName is replaced by name before the capabilities' list is searched. A
// row with a null shortName ends the table, so even a table without abbreviations needs one.
struct Abbrev {
    const char* shortName;
    const char* name;
};
// An unexpanded "se" would also be found inside "pseudo_differential", because the search accepts
// a part of an entry's name.
constexpr Abbrev kInputConfigAbbrevs[] = {
    {"di", "differential"}, {"pd", "pseudo_differential"}, {"se", "single_ended"}, {}};
constexpr Abbrev kDataOffsetAbbrevs[] = {{"bip", "bipolar"}, {"uni", "unipolar"}, {}};
constexpr Abbrev kNoAbbrevs[] = {{}};

// What sets one list apart, so that ReadPairs and DefaultPairs can serve all three. The member
// pointers pick the fields; of the codes, empty is for a value without an entry, brackets for a
// channel without a readable name after it, and noEntry for a name the capabilities lack.
struct PairList {
    const char* key;
    IntList AdcState::*list;
    int AdcState::*differs;
    SelEntry* AdcCaps::*sel;
    const Abbrev* abbrevs;
    int empty, below, above, brackets, noEntry, tooMany;
};

// The values go by position, in the order of PairList's fields. The six codes at the end are plain
// ints, so two swapped ones would compile and report the wrong error.
constexpr PairList kTcList = {
    "TcList",        &AdcState::TcList,   &AdcState::TcTypesDiffer, &AdcCaps::TcSel,
    kNoAbbrevs,      TXE_TC_LIST_EMPTY,   TXE_TC_CHANNEL_BELOW,     TXE_TC_CHANNEL_ABOVE,
    TXE_TC_BRACKETS, TXE_TC_TYPE_UNKNOWN, TXE_TC_LIST_TOO_LONG};
constexpr PairList kInputConfigList = {"ChannelInputConfigList",
                                       &AdcState::ChannelInputConfigList,
                                       &AdcState::InputConfigsDiffer,
                                       &AdcCaps::InputConfigSel,
                                       kInputConfigAbbrevs,
                                       TXE_INI_INPUT_CONFIG,
                                       TXE_INPUT_CONFIG_CHANNEL_BELOW,
                                       TXE_INPUT_CONFIG_CHANNEL_ABOVE,
                                       TXE_INPUT_CONFIG_BRACKETS,
                                       TXE_INPUT_CONFIG_UNKNOWN,
                                       TXE_INPUT_CONFIG_LIST_TOO_LONG};
constexpr PairList kDataOffsetList = {"ChannelDataOffsetList",
                                      &AdcState::ChannelDataOffsetList,
                                      &AdcState::DataOffsetsDiffer,
                                      &AdcCaps::DataOffsetSel,
                                      kDataOffsetAbbrevs,
                                      TXE_INI_DATA_OFFSET,
                                      TXE_DATA_OFFSET_CHANNEL_BELOW,
                                      TXE_DATA_OFFSET_CHANNEL_ABOVE,
                                      TXE_DATA_OFFSET_BRACKETS,
                                      TXE_DATA_OFFSET_UNKNOWN,
                                      TXE_DATA_OFFSET_LIST_TOO_LONG};

// One pair per channel 0..last with the given code; count ints in use.
void FillPairs(IntList& list, int last, int code, int count) {
    // With the cut at 127 the last write goes to values[255], the end of the list. A negative last
    // writes no pair.
    if (last > kMaxPairChannel) last = kMaxPairChannel;
    for (int c = 0; c <= last; ++c) {
        list.values[2 * c] = c;
        list.values[2 * c + 1] = code;
    }
    // The count is the caller's and need not match the pairs written: DefaultPairs fills 128 pairs
    // and passes 0.
    list.count = count;
}

int Differs(const IntList& list) {
    return list.count >= 2 ? AnyDiffers(list.values, 1, 2, list.count) : 0;
}

// Gives each covered channel the first code, then overwrites the codes of the channels the file
// names, so a channel left out keeps the default. The settings below turn a result of 0 into 1.
int ReadPairs(LogicalDeviceRecord* rec, const PairList& spec, const char* section,
              const char* file) {
    if (!rec) return TXE_NULL_DEVICE;
    if (!section) return TXE_INI_NO_SECTION_NAME;
    if (!file) return TXE_INI_NO_FILE_NAME;
    AdcState* s = AdcStateOf(rec);
    const auto* caps = static_cast<const AdcCaps*>(rec->Caps);
    if (!s || !caps) return kErrNoKind;
    const SelEntry* sel = caps->*spec.sel;
    IntList& list = s->*spec.list;
    int last = s->MaxEndChan < kMaxPairChannel ? s->MaxEndChan : kMaxPairChannel;
    // With MaxEndChan 15, last is 15 and 32 ints count; with 200, last is 127 and 256 count; a
    // negative one gives an empty list.
    FillPairs(list, last, FirstCode(sel, 0), last >= 0 ? 2 * (last + 1) : 0);
    s->*spec.differs = 0;
    // Runs on across the keys of the list and counts repeated channels too, so it limits the
    // entries read; the writes are bounded by the channel checks.
    int tokens = 0;
    int result = ForEachListKey(section, spec.key, file, spec.tooMany, [&](const char* value) {
        TokenScanner scan(value);
        if (!scan.Next()) return spec.empty;
        do {
            int channel = scan.Number();
            // The channel becomes an index below, so a negative one is refused even if
            // MinStartChan is negative. With the next check this keeps it within 0..last, the
            // pairs filled above.
            if (channel < s->MinStartChan || channel < 0) return spec.below;
            if (channel > s->MaxEndChan || channel > kMaxPairChannel) return spec.above;
            std::string name;
            if (!scan.Open() || !scan.Name(name)) return spec.brackets;
            for (const Abbrev* a = spec.abbrevs; a->shortName; ++a)
                if (name == a->shortName) name = a->name;
            const SelEntry* entry = nullptr;
            for (const SelEntry* e = sel; e && !entry; e = e->next)
                if (std::strstr(e->name, name.c_str())) entry = e;
            if (!entry) return spec.noEntry;
            if (++tokens > kListInts) return spec.tooMany;
            // Only the code is replaced, as FillPairs has put the channel in place: channel 5
            // writes values[11]. When a channel is named twice, the later code stays.
            list.values[2 * channel + 1] = entry->code;
            scan.SkipToken();
        } while (scan.Next());
        return 1;
    });
    // After an error the flag stays 0, as set before the read.
    if (result > 0) s->*spec.differs = Differs(list);
    return result;
}

// The lists of a device without a section: 128 pairs with the first code, none counted.
void DefaultPairs(AdcState* s, const AdcCaps* caps, const PairList& spec) {
    FillPairs(s->*spec.list, kMaxPairChannel, FirstCode(caps->*spec.sel, 0), 0);
    s->*spec.differs = 0;
}

// A setting that is a per-channel list when arbitrary is set, else one choice of key.
int ChoiceOrPairs(LogicalDeviceRecord* rec, const char* section, const char* file, IniMode mode,
                  const PairList& spec, int AdcState::*field, int AdcCaps::*arbitrary,
                  const char* key, int code) {
    AdcState* s = AdcStateOf(rec);
    const auto* caps = static_cast<const AdcCaps*>(rec ? rec->Caps : nullptr);
    if (!s || !caps) return kErrNoKind;
    const SelEntry* sel = caps->*spec.sel;
    // Without a list of options -1 is stored in both modes, and no key is read.
    if (!sel) {
        s->*field = -1;
        return 1;
    }
    // The codes then go to the pair list alone: the single field is left as it was and its key is
    // not read.
    if (caps->*arbitrary) {
        if (mode == IniMode::Defaults) {
            DefaultPairs(s, caps, spec);
            return 1;
        }
        int result = ReadPairs(rec, spec, section, file);
        return result < 0 ? result : 1;
    }
    char value[kNameLen];
    // In Defaults mode the file is not read and value stays unset, so ChoiceValue gets null, as
    // for an absent key.
    bool present = mode == IniMode::Read && ReadIniValue(section, key, file, value);
    return ChoiceValue(sel, present ? value : nullptr, code, &(s->*field));
}

} // namespace

int ReadTcListKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    return ReadPairs(rec, kTcList, section, file);
}
int ReadInputConfigListKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    return ReadPairs(rec, kInputConfigList, section, file);
}
int ReadDataOffsetListKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    return ReadPairs(rec, kDataOffsetList, section, file);
}

int TcListSetting(LogicalDeviceRecord* rec, const char* section, const char* file, IniMode mode) {
    AdcState* s = AdcStateOf(rec);
    if (!s || !rec->Caps) return kErrNoKind;
    if (mode == IniMode::Defaults) {
        DefaultPairs(s, static_cast<const AdcCaps*>(rec->Caps), kTcList);
        return 1;
    }
    int result = ReadTcListKeys(rec, section, file);
    return result < 0 ? result : 1;
}

int InputConfigSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                       IniMode mode) {
    return ChoiceOrPairs(rec, section, file, mode, kInputConfigList, &AdcState::InputConfig,
                         &AdcCaps::ArbInputConfig, "InputConfig", TXE_INI_INPUT_CONFIG);
}

int DataOffsetSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                      IniMode mode) {
    return ChoiceOrPairs(rec, section, file, mode, kDataOffsetList, &AdcState::DataOffset,
                         &AdcCaps::ArbDataOffset, "DataOffset", TXE_INI_DATA_OFFSET);
}

} // namespace tlx
