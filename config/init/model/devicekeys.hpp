// The key table of a kind of logical device, in the manner of the core library's: one row per
// key the kind holds, in reading order, saying how its text is read (its form), which member
// holds it, which capabilities list or limits test it, what a new device takes for it, and
// what a section that lacks it gives. The device's defaults, its reader, commit and revert,
// the committed texts its section is written from and the lookup of its working values all
// walk the same rows, so adding a setting is adding a row.
#pragma once

#include <span>
#include <string>

#include "capsentry.hpp"
#include "devicevalues.hpp"
#include "inikeys.hpp"

namespace vcfg {

class CSectionReader;
struct CIniSection;

// How a key's text is read.
enum class Form : unsigned char {
    Text,    // any text
    Truth,   // what ParseBool takes as 0 or 1
    Number,  // what ParseInt takes
    Choice,  // a label of `list`, in any case
    Units,   // "HERTZ" or "TICS"
    UnitsMs, // "HERTZ", "TICS" or "MSECONDS"
    Rate,    // a rate in the units of `units`, in hertz held to lo..hi
    Hertz,   // a rate always in hertz, held to lo..hi
    Bounded, // a number held to lo..hi
    Cycle,   // a choice of `list`, whose continuous mode wants two buffers (CycleMode)
    Buffers, // a number read only with the capabilities' buffer support `gateValue`; a
             // section that lacks it gives the text of `lo` (NumOfBuffers, BufferSize)
    Step,    // read by the row's own step (lists, and the rules that span keys)
    Unread,  // held and written, never read
};

// What a new device takes for a key.
enum class Dflt : unsigned char {
    Text,    // `text`
    First,   // the first label of `list`, else `text` ("NotSupported" when null)
    Lo,      // the text of `lo`, else "NotSupported"
    IfList,  // `text` when `gateList` has an entry, else "NotSupported"
    IfValue, // `text` when the capabilities have `gateValue`
    IfYes,   // `text` when `gateValue` reads "YES" in any case
    LoIfYes, // the text of `lo` when `gateValue` reads "YES"
    InRange, // `text` held to lo..hi as the reader holds a rate, when the capabilities have `lo`
    Buffer,  // a buffer size the capabilities allow (BufferSize)
    None,    // "NotSupported"
};

// What a key that a section (one that is there) lacks gives: what the core library uses for
// it, so that a file written again means what the old one meant.
enum class Missing : unsigned char {
    Keep, // the device's value is the core's already
    Text, // `missingText`
    Lo,   // the text of `lo`, through the key's rule
    Hi,   // the text of `hi`, through the key's rule (kept when the capabilities lack it)
};

template <class D, class C> struct KeySpec;
template <class D, class C>
using KeyStep = void (*)(D& device, const C& caps, const CSectionReader& reader);
template <class D> using KeyWriter = void (*)(const D& device, CIniSection& out);

template <class D, class C> struct KeySpec {
    IniKey key;
    Form form;
    CSettingPair D::*pair = nullptr;    // the setting, committed and working
    std::string D::*single = nullptr;   // or a value held once
    const CCapsList C::*list = nullptr; // Choice: its labels; First: the default's
    const CCapsValue C::*lo = nullptr;  // limits, and the defaults taken from them
    const CCapsValue C::*hi = nullptr;
    CSettingPair D::*units = nullptr; // Rate: the setting holding its units
    Dflt dflt = Dflt::None;
    const char* text = nullptr; // the default's text
    const CCapsList C::*gateList = nullptr;
    const CCapsValue C::*gateValue = nullptr;
    Missing missing = Missing::Keep;
    const char* missingText = nullptr;
    const std::string D::*writeIfNo = nullptr; // written only while this text reads "NO"
    KeyStep<D, C> step = nullptr;              // Form::Step
    KeyWriter<D> write = nullptr;              // a list key's writer
    // The lists a list key fills, committed and reverted with the settings.
    CListPair D::*list1 = nullptr;
    CListPair D::*list2 = nullptr;
    CChannelValueList D::*perChannel = nullptr;
};

// Row builders, so that a table reads as a list of keys.
template <class D, class C>
constexpr KeySpec<D, C> TextKey(IniKey key, CSettingPair D::*pair, const char* dflt,
                                const char* missing) {
    return {.key = key,
            .form = Form::Text,
            .pair = pair,
            .dflt = Dflt::Text,
            .text = dflt,
            .missing = Missing::Text,
            .missingText = missing};
}
// A truth value whose default `value` stands where the gate has an entry, a value or "YES".
template <class D, class C>
constexpr KeySpec<D, C> TruthKey(IniKey key, CSettingPair D::*pair, Dflt dflt, const char* value,
                                 const CCapsList C::*gateList,
                                 const CCapsValue C::*gateValue = nullptr,
                                 const char* missing = nullptr) {
    return {.key = key,
            .form = Form::Truth,
            .pair = pair,
            .dflt = dflt,
            .text = value,
            .gateList = gateList,
            .gateValue = gateValue,
            .missing = missing ? Missing::Text : Missing::Keep,
            .missingText = missing};
}
template <class D, class C>
constexpr KeySpec<D, C> ChoiceKey(IniKey key, CSettingPair D::*pair, const CCapsList C::*list,
                                  const char* fallback = nullptr) {
    return {.key = key,
            .form = Form::Choice,
            .pair = pair,
            .list = list,
            .dflt = Dflt::First,
            .text = fallback};
}
// A number held once (MinStartChan, MaxEndChan): the capabilities' own as the default.
template <class D, class C>
constexpr KeySpec<D, C> HeldKey(IniKey key, std::string D::*single, const CCapsValue C::*caps) {
    return {.key = key, .form = Form::Number, .single = single, .lo = caps, .dflt = Dflt::Lo};
}
template <class D, class C>
constexpr KeySpec<D, C> UnitsKey(IniKey key, CSettingPair D::*pair, bool mseconds, const char* dflt,
                                 const CCapsValue C::*gate) {
    return {.key = key,
            .form = mseconds ? Form::UnitsMs : Form::Units,
            .pair = pair,
            .dflt = Dflt::IfValue,
            .text = dflt,
            .gateValue = gate};
}
// A rate in units (none: always hertz) within lo..hi; new devices take the text of lo.
template <class D, class C>
constexpr KeySpec<D, C> RateKey(IniKey key, CSettingPair D::*pair, CSettingPair D::*units,
                                const CCapsValue C::*lo, const CCapsValue C::*hi, Missing missing) {
    return {.key = key,
            .form = units ? Form::Rate : Form::Hertz,
            .pair = pair,
            .lo = lo,
            .hi = hi,
            .units = units,
            .dflt = Dflt::Lo,
            .missing = missing};
}
template <class D, class C>
constexpr KeySpec<D, C> BoundedKey(IniKey key, CSettingPair D::*pair, const CCapsValue C::*lo,
                                   const CCapsValue C::*hi, Missing missing) {
    return {.key = key,
            .form = Form::Bounded,
            .pair = pair,
            .lo = lo,
            .hi = hi,
            .dflt = Dflt::Lo,
            .missing = missing};
}
template <class D, class C> constexpr KeySpec<D, C> UnreadKey(IniKey key, CSettingPair D::*pair) {
    return {.key = key, .form = Form::Unread, .pair = pair};
}
template <class D, class C>
constexpr KeySpec<D, C> CycleKey(IniKey key, CSettingPair D::*pair, const CCapsList C::*list,
                                 const char* fallback) {
    return {.key = key,
            .form = Form::Cycle,
            .pair = pair,
            .list = list,
            .dflt = Dflt::First,
            .text = fallback};
}
// NumOfBuffers and BufferSize: the default and the minimum a section that lacks the key
// gives, read only where `support` reads "YES".
template <class D, class C>
constexpr KeySpec<D, C> BufferKey(IniKey key, CSettingPair D::*pair, Dflt dflt,
                                  const CCapsValue C::*lo, const CCapsValue C::*hi,
                                  const CCapsValue C::*support) {
    return {.key = key,
            .form = Form::Buffers,
            .pair = pair,
            .lo = lo,
            .hi = hi,
            .dflt = dflt,
            .gateValue = support};
}
// A list key, read by its own step and written by its own writer, filling up to two lists
// (or a list of per-channel values).
template <class D, class C>
constexpr KeySpec<D, C> ListKey(IniKey key, KeyStep<D, C> step, KeyWriter<D> write,
                                CListPair D::*list1, CListPair D::*list2 = nullptr,
                                CChannelValueList D::*perChannel = nullptr) {
    return {.key = key,
            .form = Form::Step,
            .step = step,
            .write = write,
            .list1 = list1,
            .list2 = list2,
            .perChannel = perChannel};
}

// The row of key in table, or null when the kind does not hold it.
template <class D, class C>
const KeySpec<D, C>* FindKey(std::span<const KeySpec<D, C>> table, IniKey key) {
    for (const KeySpec<D, C>& row : table)
        if (row.key == key) return &row;
    return nullptr;
}

} // namespace vcfg
