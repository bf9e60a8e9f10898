// The operations that walk a kind's key table: the defaults of a new device, the reader of its
// section, commit and revert, the committed texts its section is written from, and the
// lookup of a setting by its key.
#pragma once

#include <span>
#include <string>

#include "devicekeys.hpp"
#include "iniwriter.hpp"
#include "numberfield.hpp"
#include "sectionreader.hpp"
#include "vornplat/text.h"

namespace vcfg {

template <class D, class C> using KeyTable = std::span<const KeySpec<D, C>>;

// 10 samples where the capabilities allow that size, else their smallest: the size a user
// who never touches it can confirm in the Buffer Configurations dialog, and one the core
// library takes.
inline std::string DefaultBufferSize(const CCapsValue& min, const CCapsValue& max) {
    std::string size = "10", refused;
    if (CheckNumberField("Buffer Size", BufferRule(&min, &max), &size, &refused)) return size;
    return min->m_value;
}

// What a new device of capabilities c takes for the row's setting.
template <class D, class C> std::string DefaultOf(const KeySpec<D, C>& k, const C& c) {
    const std::string ns = kNotSupported;
    auto gate = [&] { return k.gateValue && c.*k.gateValue; };
    switch (k.dflt) {
    case Dflt::Text:
        return k.text;
    case Dflt::First:
        return FirstLabel(c.*k.list, k.text ? k.text : kNotSupported);
    case Dflt::Lo:
        return CapsText(c.*k.lo);
    case Dflt::IfList:
        return (c.*k.gateList).empty() ? ns : k.text;
    case Dflt::IfValue:
        return gate() ? k.text : ns;
    case Dflt::IfYes:
        return gate() && CapsSaysYes(c.*k.gateValue) ? k.text : ns;
    case Dflt::LoIfYes:
        return gate() && CapsSaysYes(c.*k.gateValue) ? CapsText(c.*k.lo) : ns;
    case Dflt::InRange: {
        // Held in the capabilities' range as the reader holds it, so a board whose range
        // leaves the text out does not have it changed by the next load.
        if (!(c.*k.lo)) return ns;
        std::string value = k.text;
        CSectionReader::HoldInRange(value, c.*k.lo, c.*k.hi);
        return value;
    }
    case Dflt::Buffer:
        return c.*k.lo ? DefaultBufferSize(c.*k.lo, c.*k.hi) : ns;
    case Dflt::None:
        break;
    }
    return ns;
}

template <class D, class C> void ApplyDefaults(D& d, const C& c, KeyTable<D, C> table) {
    for (const KeySpec<D, C>& k : table) {
        if (k.pair) (d.*k.pair).Set(DefaultOf(k, c));
        if (k.single) d.*k.single = DefaultOf(k, c);
    }
}

// Reads one row's key; a missing key of a section that is there gives what the row says.
template <class D, class C>
void ReadKey(const KeySpec<D, C>& k, D& d, const C& c, const CSectionReader& r) {
    const char* name = KeyName(k.key);
    const CCapsValue* whenMissing = k.missing == Missing::Lo   ? &(c.*k.lo)
                                    : k.missing == Missing::Hi ? &(c.*k.hi)
                                                               : nullptr;
    switch (k.form) {
    case Form::Text:
        return r.Text(name, d.*k.pair, k.missingText);
    case Form::Truth:
        return r.Truth(name, d.*k.pair, k.missingText);
    case Form::Number:
        // A pair holds MaxEndChan of the analog input, whose working value follows once the
        // default channel range is known.
        if (k.single) return static_cast<void>(r.Number(name, d.*k.single));
        return static_cast<void>(r.Number(name, (d.*k.pair).committed));
    case Form::Choice:
        return r.Choice(name, c.*k.list, d.*k.pair);
    case Form::Cycle:
        r.Choice(name, c.*k.list, d.*k.pair);
        return r.ContinuousBuffers(d.NumOfBuffers, d.*k.pair, c.*k.list, c.MaxBuffers);
    case Form::Units:
    case Form::UnitsMs:
        return r.Units(name, d.*k.pair, k.form == Form::UnitsMs);
    case Form::Rate:
    case Form::Hertz:
        return r.Rate(name, d.*k.pair, k.units ? (d.*k.units).committed : std::string("HERTZ"),
                      c.*k.lo, c.*k.hi, whenMissing);
    case Form::Bounded:
        return r.Bounded(name, d.*k.pair, c.*k.lo, c.*k.hi, whenMissing);
    case Form::Buffers:
        // A key that a section lacks takes what the core library gives a device without a
        // section (MinBuffers, MinBufferSize): for the section itself it would make no buffers
        // or refuse the device. A section that is not there keeps the defaults.
        if (!CapsSaysYes(c.*k.gateValue)) return;
        return r.Number(name, d.*k.pair, r.Present() ? CapsText(c.*k.lo).c_str() : "");
    case Form::Step:
        return k.step(d, c, r);
    case Form::Unread:
        return;
    }
}

template <class D, class C>
void ReadKeys(D& d, const C& c, const std::string& file, const std::string& section,
              KeyTable<D, C> table) {
    const CSectionReader r(file, section);
    for (const KeySpec<D, C>& k : table)
        ReadKey(k, d, c, r);
}

// Working values become committed (commit), or committed values working.
template <class D, class C> void CopyKeys(D& d, KeyTable<D, C> table, bool commit) {
    auto copy = [commit](auto& pair) { commit ? pair.Commit() : pair.Revert(); };
    for (const KeySpec<D, C>& k : table) {
        if (k.pair) copy(d.*k.pair);
        if (k.list1) copy(d.*k.list1);
        if (k.list2) copy(d.*k.list2);
        if (k.perChannel) copy(d.*k.perChannel);
    }
}

// The committed text of key (null for a key the device does not write now).
template <class D, class C>
const std::string* CommittedKeyText(const D& d, KeyTable<D, C> table, IniKey key) {
    if (const std::string* identity = d.IdentityText(key)) return identity;
    const KeySpec<D, C>* k = FindKey(table, key);
    if (!k || (!k->pair && !k->single)) return nullptr;
    // Where the capabilities allow a value per channel, the channel lists hold it.
    if (k->writeIfNo && !vp::AsciiIEquals(d.*k->writeIfNo, "NO")) return nullptr;
    return k->pair ? &(d.*k->pair).committed : &(d.*k->single);
}

// The keys of the device's section in the file's order: every key its table holds, each from
// its committed text; a text reading "NotSupported" (any case) is left out, except for
// BoardName, which is always written. A list key is added by its writer.
template <class D, class C> void CollectKeys(const D& d, KeyTable<D, C> table, CIniSection& out) {
    for (const IniKeyRow& row : kBoardIniKeys) {
        if (row.list) {
            if (const KeySpec<D, C>* k = FindKey(table, row.key); k && k->write) k->write(d, out);
            continue;
        }
        const std::string* value = CommittedKeyText(d, table, row.key);
        if (!value) continue;
        if (row.key != IniKey::BoardName && IsNotSupported(*value)) continue;
        out.Add(row.name, *value);
    }
}

// The working pair of key (null for a key the kind holds once or not at all).
template <class D, class C> CSettingPair* KeyPair(D& d, KeyTable<D, C> table, IniKey key) {
    const KeySpec<D, C>* k = FindKey(table, key);
    return k && k->pair ? &(d.*k->pair) : nullptr;
}

// The text an item shows for a single value: the working value of a pair, or a value held
// once; null for a key the kind lacks.
template <class D, class C>
const std::string* WorkingKeyText(const D& d, KeyTable<D, C> table, IniKey key) {
    const KeySpec<D, C>* k = FindKey(table, key);
    if (!k) return nullptr;
    if (k->pair) return &(d.*k->pair).working;
    return k->single ? &(d.*k->single) : nullptr;
}

} // namespace vcfg
