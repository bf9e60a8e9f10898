// Channel lists, expansion panels and panel gains of a logical device, from the board
// initialization file or by default.
#include <cstring>
#include <string>

#include "iniscan.h"

namespace tlx {

namespace {

using ini::ForEachListKey;
using ini::TokenScanner;

// Common checks of the list-key readers.
int CheckListReader(const LogicalDeviceRecord* rec, const char* section, const char* file) {
    if (!rec) return TXE_NULL_DEVICE;
    if (!section) return TXE_INI_NO_SECTION_NAME;
    if (!file) return TXE_INI_NO_FILE_NAME;
    return 1;
}

// The first entry of list whose name contains text, or null.
const SelEntry* EntryContaining(const SelEntry* list, const std::string& text) {
    // The order of the list matters: with entries "10" and "1" in that order, the text "1" picks
    // "10".
    for (const SelEntry* e = list; e; e = e->next)
        if (std::strstr(e->name, text.c_str())) return e;
    return nullptr;
}

// Null when the kind has no GainSel member or the device has no gain list; the channel list then
// holds bare channels instead of (channel, gain) pairs. The test is made at compile time, since
// caps->GainSel would not compile for a kind without it.
template <class C> const SelEntry* GainsOf(const C* caps) {
    if constexpr (requires { caps->GainSel; })
        return caps->GainSel;
    else
        return nullptr;
}

// With gains, channels lie at even and gains at odd indexes: {0, 1, 1, 1, 2, 4} holds the channels
// 0, 1, 2 and the gains 1, 1, 4. A list without an entry counts as consecutive.
template <class S> void SetListFlags(S* s, bool withGains) {
    IntList& list = s->ChannelList;
    int step = withGains ? 2 : 1;
    s->ChannelsConsecutive =
        list.count >= step ? IsConsecutive(list.values, 0, step, list.count) : 1;
    if constexpr (requires { s->GainsDiffer; })
        s->GainsDiffer =
            withGains && list.count >= 2 ? AnyDiffers(list.values, 1, 2, list.count) : 0;
}

// Keeps the entries in file order, repeated channels included, and lets them run on across the
// keys. A result of 0 or less goes back to the caller with list.count and the flags unchanged.
template <class S, class C>
int ReadChannels(S* s, const C* caps, const char* section, const char* file) {
    const SelEntry* gains = GainsOf(caps);
    IntList& list = s->ChannelList;
    int count = 0;
    const int tooLong = TXE_CHANNEL_LIST_TOO_LONG;
    int result = ForEachListKey(section, "ChannelList", file, tooLong, [&](const char* value) {
        TokenScanner scan(value);
        if (!scan.Next()) return int(TXE_CHANNEL_GAIN_MISSING); // a value without a channel
        do {
            int channel = scan.Number();
            if (channel < s->MinStartChan) return int(TXE_CHANNEL_BELOW_RANGE);
            if (channel > s->MaxEndChan) return int(TXE_CHANNEL_ABOVE_RANGE);
            int gain = 0;
            if (gains) {
                std::string name;
                if (!scan.Open() || !scan.Name(name)) return int(TXE_CHANNEL_GAIN_MISSING);
                const SelEntry* entry = EntryContaining(gains, name);
                if (!entry) return int(TXE_CHANNEL_GAIN_UNKNOWN);
                gain = entry->code;
            }
            scan.SkipToken();
            // Room for the whole entry is checked before its first write, so a pair is never
            // split: at count 254 a pair still fits, at 256 it is refused.
            if (count + (gains ? 2 : 1) > kListInts) return int(TXE_CHANNEL_LIST_TOO_LONG);
            list.values[count++] = channel;
            if (gains) list.values[count++] = gain;
        } while (scan.Next());
        return 1;
    });
    if (result <= 0) return result;
    list.count = count;
    SetListFlags(s, gains != nullptr);
    return 1;
}

// Makes one entry of the lowest channel, with the first gain if there are gains. A single entry is
// consecutive and has no second gain to differ from, so the flags need no scan.
template <class S, class C> void DefaultChannels(S* s, const C* caps) {
    const SelEntry* gains = GainsOf(caps);
    IntList& list = s->ChannelList;
    list.count = 0;
    list.values[list.count++] = s->MinStartChan;
    if (gains) list.values[list.count++] = gains->code;
    s->ChannelsConsecutive = 1;
    if constexpr (requires { s->GainsDiffer; }) s->GainsDiffer = 0;
}

// Stores one code per possible panel at index n, so an absent key still takes a place. With
// MaxNumExpPanels 4 and only ExpansionPanel2 given, the list is the first code, 0, the code of the
// given name, 0.
template <class S, class C>
int ReadPanels(S* s, const C* caps, const char* section, const char* file, IniMode mode) {
    IntList& list = s->ExpansionPanel;
    list.count = 0;
    if (mode == IniMode::Defaults || !caps->ExpPanelSel) return 1;
    int panels = caps->MaxNumExpPanels < kListInts ? caps->MaxNumExpPanels : kListInts;
    for (int n = 0; n < panels; ++n) {
        char key[32], value[kNameLen];
        std::snprintf(key, sizeof key, "ExpansionPanel%d", n);
        int code = 0;
        if (ReadIniValue(section, key, file, value)) {
            int result = ChoiceValue(caps->ExpPanelSel, value, TXE_INI_EXPANSION_PANEL, &code);
            if (result < 0) return result;
        } else if (n == 0) {
            code = caps->ExpPanelSel->code;
        }
        list.values[list.count++] = code;
    }
    return 1;
}

// Calls f(state, caps) with the typed records of an analog or digital device; -501 for a
// counter or a device without records.
template <class F> int WithChannelKinds(LogicalDeviceRecord* rec, F&& f) {
    // f is compiled for all three kinds, so its body must suit each state and capability type;
    // that is why GainSel and GainsDiffer are tested with requires. The casts rely on Caps being
    // of the same kind as the state.
    if (AdcState* s = AdcStateOf(rec); s && rec->Caps)
        return f(s, static_cast<AdcCaps*>(rec->Caps));
    if (DacState* s = DacStateOf(rec); s && rec->Caps)
        return f(s, static_cast<DacCaps*>(rec->Caps));
    if (DioState* s = DioStateOf(rec); s && rec->Caps)
        return f(s, static_cast<DioCaps*>(rec->Caps));
    return kErrNoKind;
}

} // namespace

int ReadChannelListKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    int result = CheckListReader(rec, section, file);
    if (result < 0) return result;
    return WithChannelKinds(
        rec, [&](auto* s, auto* caps) { return ReadChannels(s, caps, section, file); });
}

int SetDefaultChannelList(LogicalDeviceRecord* rec) {
    if (!rec) return TXE_NULL_DEVICE;
    return WithChannelKinds(rec, [](auto* s, auto* caps) {
        DefaultChannels(s, caps);
        return 1;
    });
}

int ChannelListSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                       IniMode mode) {
    // 0 stands for nothing read, and Defaults mode sets it outright. It leads to the one-channel
    // default, while an error code goes back unchanged.
    int result = mode == IniMode::Read ? ReadChannelListKeys(rec, section, file) : 0;
    if (result == 0) result = SetDefaultChannelList(rec);
    return result;
}

int ExpansionPanelSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                          IniMode mode) {
    return WithChannelKinds(
        rec, [&](auto* s, auto* caps) { return ReadPanels(s, caps, section, file, mode); });
}

// Unlike in a channel list, the gain stored here is the number in the file itself, not a code
// looked up in the capabilities. Only analog-input devices have this list.
int ReadPanelGainListKeys(LogicalDeviceRecord* rec, const char* section, const char* file) {
    int result = CheckListReader(rec, section, file);
    if (result < 0) return result;
    AdcState* s = AdcStateOf(rec);
    if (!s) return kErrNoKind;
    IntList& list = s->PanelFixedGainList;
    int count = 0;
    const int tooLong = TXE_PANEL_GAIN_LIST_TOO_LONG;
    result = ForEachListKey(section, "PanelFixedGainList", file, tooLong, [&](const char* value) {
        TokenScanner scan(value);
        if (!scan.Next()) return int(TXE_PANEL_GAIN_LIST_EMPTY);
        do {
            int channel = scan.Number();
            if (channel < s->MinStartChan) return int(TXE_PANEL_CHANNEL_BELOW_RANGE);
            if (channel > s->MaxEndChan) return int(TXE_PANEL_CHANNEL_ABOVE_RANGE);
            if (!scan.Open()) return int(TXE_PANEL_GAIN_MISSING);
            int gain = scan.Number();
            if (gain <= 0) return int(TXE_PANEL_GAIN_NOT_POSITIVE);
            scan.SkipToken();
            if (count + 2 > kListInts) return int(TXE_PANEL_GAIN_LIST_TOO_LONG);
            list.values[count++] = channel;
            list.values[count++] = gain;
        } while (scan.Next());
        return 1;
    });
    // The count is stored only after a successful read. PanelGainSetting sets it to 0 beforehand,
    // so there a list that fails to read counts as empty.
    if (result > 0) list.count = count;
    return result;
}

int PanelGainSetting(LogicalDeviceRecord* rec, const char* section, const char* file,
                     IniMode mode) {
    AdcState* s = AdcStateOf(rec);
    if (!s) return kErrNoKind;
    s->PanelFixedGainList.count = 0;
    if (mode == IniMode::Defaults) return 1;
    int result = ReadPanelGainListKeys(rec, section, file);
    return result < 0 ? result : 1;
}

} // namespace tlx
