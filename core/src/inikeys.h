// The key tables of the board initialization file: one row per key of a kind, saying how its
// text is read, where it is stored, what an absent key gives, what the defaults of a device
// without a section give, and the key's error codes. ApplyKey is the one reader of a row.
#pragma once

#include "inivalues.h"
#include "vorn/cfgtext.h"

namespace tlx::ini {

enum class Form : unsigned char {
    Choice,      // a name of `list`
    Notify,      // a choice stored in the record's NotifyMethod
    ChoiceTruth, // a truth value, offered only with `list` (-1 without); absent: first code
    Number,      // a whole number; absent: the capabilities' `absentFrom`
    Bounded,     // a whole number within the capabilities' lo..hi
    Truth,       // a truth value; absent: the capabilities' `absentFrom`
    Units,       // a rate unit keyword
    Rate,        // a rate in the units of the `units` field
    Hertz,       // a rate always in hertz
    ChannelList, // the list settings, read by their own readers
    Panels,
    PanelGains,
    TcList,
    InputConfig,
    DataOffset,
};

// What the defaults of a device without a section put in a field.
enum class Dflt : unsigned char {
    Absent,      // what an absent key gives
    FirstOrZero, // the list's first code, 0 without the list
    Const,       // dfltValue (rates: as a double)
    Keep,        // nothing (the field stays as it is)
};

template <class S, class C> struct KeySpec {
    const char* key;
    Form form;
    int S::*field = nullptr;
    double S::*real = nullptr;
    SelEntry* C::*list = nullptr;
    int C::*absentFrom = nullptr;
    int C::*lo = nullptr;
    int C::*hi = nullptr;
    double C::*realLo = nullptr;
    double C::*realHi = nullptr;
    int S::*units = nullptr;
    int absentValue = 0;     // Units: an absent key
    bool absentHigh = false; // Bounded, Rate: an absent key takes the maximum
    int code = 0;            // a value that cannot be read
    int code2 = 0;           // a value out of range
    Dflt dflt = Dflt::Absent;
    int dfltValue = 0;
};

// Row builders, so that a table reads as a list of keys.
template <class S, class C>
constexpr KeySpec<S, C> Choice(const char* key, int S::*field, SelEntry* C::*list, int code,
                               Dflt dflt = Dflt::Absent, int dfltValue = 0) {
    KeySpec<S, C> k{key, Form::Choice};
    k.field = field, k.list = list, k.code = code, k.dflt = dflt, k.dfltValue = dfltValue;
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> Notify(const char* key, SelEntry* C::*list, int code) {
    KeySpec<S, C> k{key, Form::Notify};
    k.list = list, k.code = code, k.dflt = Dflt::Keep; // the record's defaults set it
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> ChoiceTruth(const char* key, int S::*field, SelEntry* C::*list, int code) {
    KeySpec<S, C> k{key, Form::ChoiceTruth};
    k.field = field, k.list = list, k.code = code;
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> Number(const char* key, int S::*field, int C::*absentFrom, int code) {
    KeySpec<S, C> k{key, Form::Number};
    k.field = field, k.absentFrom = absentFrom, k.code = code;
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> Bounded(const char* key, int S::*field, int C::*lo, int C::*hi,
                                bool absentHigh, int code, int code2, Dflt dflt = Dflt::Absent,
                                int dfltValue = 0) {
    KeySpec<S, C> k{key, Form::Bounded};
    k.field = field, k.lo = lo, k.hi = hi, k.absentHigh = absentHigh, k.code = code;
    k.code2 = code2, k.dflt = dflt, k.dfltValue = dfltValue;
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> Truth(const char* key, int S::*field, int C::*absentFrom, int code) {
    KeySpec<S, C> k{key, Form::Truth};
    k.field = field, k.absentFrom = absentFrom, k.code = code;
    return k;
}
template <class S, class C>
constexpr KeySpec<S, C> Units(const char* key, int S::*field, int absent, int code,
                              Dflt dflt = Dflt::Const, int dfltValue = 1) {
    KeySpec<S, C> k{key, Form::Units};
    k.field = field, k.absentValue = absent, k.code = code, k.dflt = dflt, k.dfltValue = dfltValue;
    return k;
}
// Rates default to -1.0: no rate chosen yet.
template <class S, class C>
constexpr KeySpec<S, C> Rate(const char* key, double S::*real, int S::*units, double C::*lo,
                             double C::*hi, bool absentHigh, int code, int code2) {
    KeySpec<S, C> k{key, units ? Form::Rate : Form::Hertz};
    k.real = real, k.units = units, k.realLo = lo, k.realHi = hi, k.absentHigh = absentHigh;
    k.code = code, k.code2 = code2, k.dflt = Dflt::Const, k.dfltValue = -1;
    return k;
}
template <class S, class C> constexpr KeySpec<S, C> ListKey(const char* key, Form form) {
    return KeySpec<S, C>{key, form};
}

constexpr int kHertz = 1;

template <class S, class C>
int ApplyListKey(const KeySpec<S, C>& k, LogicalDeviceRecord* rec, const char* section,
                 const char* file, IniMode mode) {
    switch (k.form) {
    case Form::ChannelList:
        return ChannelListSetting(rec, section, file, mode);
    case Form::Panels:
        return ExpansionPanelSetting(rec, section, file, mode);
    case Form::PanelGains:
        return PanelGainSetting(rec, section, file, mode);
    case Form::TcList:
        return TcListSetting(rec, section, file, mode);
    case Form::InputConfig:
        return InputConfigSetting(rec, section, file, mode);
    case Form::DataOffset:
        return DataOffsetSetting(rec, section, file, mode);
    default:
        return 1;
    }
}

// Reads one key of a section (mode Read) or sets its default (mode Defaults); 1 or the key's
// error code.
template <class S, class C>
int ApplyKey(const KeySpec<S, C>& k, LogicalDeviceRecord* rec, S* s, const C* caps,
             const char* section, const char* file, IniMode mode) {
    if (k.form >= Form::ChannelList) return ApplyListKey(k, rec, section, file, mode);
    if (mode == IniMode::Defaults) {
        switch (k.dflt) {
        case Dflt::Keep:
            return 1;
        case Dflt::Const:
            if (k.real)
                s->*k.real = k.dfltValue;
            else
                s->*k.field = k.dfltValue;
            return 1;
        case Dflt::FirstOrZero:
            s->*k.field = FirstCode(caps->*k.list, 0);
            return 1;
        case Dflt::Absent:
            file = nullptr;
            break; // every key reads as absent
        }
    }
    char buffer[kNameLen];
    const char* text = ReadIniValue(section, k.key, file, buffer) ? buffer : nullptr;
    switch (k.form) {
    case Form::Choice:
        return ChoiceValue(caps->*k.list, text, k.code, &(s->*k.field));
    case Form::Notify:
        return ChoiceValue(caps->*k.list, text, k.code, &rec->NotifyMethod);
    case Form::ChoiceTruth: {
        const SelEntry* list = caps->*k.list;
        int value = !list ? -1 : !text ? list->code : vorn::ParseBool(text);
        if (list && text && value < 0) return k.code;
        s->*k.field = value;
        return 1;
    }
    case Form::Number:
    case Form::Bounded: {
        int value = k.form == Form::Number ? caps->*k.absentFrom
                    : k.absentHigh         ? caps->*k.hi
                                           : caps->*k.lo;
        if (text) {
            value = vorn::ParseInt(text);
            if (value == vorn::kCoreInvalidInt) return k.code;
            if (k.form == Form::Bounded && (value < caps->*k.lo || value > caps->*k.hi))
                return k.code2;
        }
        s->*k.field = value;
        return 1;
    }
    case Form::Truth: {
        int value = text ? vorn::ParseBool(text) : caps->*k.absentFrom;
        if (value < 0 && text) return k.code;
        s->*k.field = value;
        return 1;
    }
    case Form::Units: {
        int value = text ? KeywordCode(text) : k.absentValue;
        if (value < 0) return k.code;
        s->*k.field = value;
        return 1;
    }
    case Form::Rate:
    case Form::Hertz: {
        double lo = caps->*k.realLo, hi = caps->*k.realHi;
        if (!text) {
            s->*k.real = k.absentHigh ? hi : lo;
            return 1;
        }
        int units = k.form == Form::Rate ? s->*k.units : kHertz;
        return RateValue(text, units, lo, hi, k.code, k.code2, &(s->*k.real));
    }
    default:
        return 1;
    }
}

template <class S, class C, std::size_t N>
int ApplyKeys(const KeySpec<S, C> (&table)[N], LogicalDeviceRecord* rec, const C* caps,
              const char* section, const char* file, IniMode mode) {
    S* s = static_cast<S*>(rec->State);
    for (const KeySpec<S, C>& k : table) {
        int result = ApplyKey(k, rec, s, caps, section, file, mode);
        if (result < 0) return result;
    }
    return 1;
}

} // namespace tlx::ini
