// The shapes of the setting calls: a device found by its handle and sorted by kind, the place
// of a setting in each kind's records, and the few call shapes (named setter, name getter,
// rate, limited number, flag, record getter) that every table row of a setting plugs into.
#pragma once

#include <cstddef>

#include "devices.h"

namespace tlx::set {

// Kinds as the setting calls see them: digital input and output ports alike.
enum class Kind { Adc, Dac, Dio, Ctr, Other };

struct Device {
    LogicalDeviceRecord* rec = nullptr;
    Kind kind = Kind::Other;
};

// The device of handle: 1, or -400. A record without its settings or capabilities counts as
// a kind that no call handles.
int Lookup(int handle, Device* dev);

// A member of each kind's settings record (or capabilities record); null where the kind does
// not offer the setting.
template <class T> struct StateField {
    T AdcState::*adc;
    T DacState::*dac;
    T DioState::*dio;
    T CtrState::*ctr;
};
template <class T> struct CapsField {
    T AdcCaps::*adc;
    T DacCaps::*dac;
    T DioCaps::*dio;
    T CtrCaps::*ctr;
};

// The members named m of the records R (State or Caps) of the kinds a row offers:
// A analog input, D analog output, I digital ports, C counter.
#define TLX_ON_A(R, m)                                                                             \
    { &Adc##R::m, nullptr, nullptr, nullptr }
#define TLX_ON_AD(R, m)                                                                            \
    { &Adc##R::m, &Dac##R::m, nullptr, nullptr }
#define TLX_ON_ADI(R, m)                                                                           \
    { &Adc##R::m, &Dac##R::m, &Dio##R::m, nullptr }
#define TLX_ON_AI(R, m)                                                                            \
    { &Adc##R::m, nullptr, &Dio##R::m, nullptr }
#define TLX_ON_DI(R, m)                                                                            \
    { nullptr, &Dac##R::m, &Dio##R::m, nullptr }
#define TLX_ON_C(R, m)                                                                             \
    { nullptr, nullptr, nullptr, &Ctr##R::m }

template <class Rec, class T> T* MemberOf(void* record, T Rec::*member) {
    return record && member ? &(static_cast<Rec*>(record)->*member) : nullptr;
}

// The device's instance of a setting, or null when its kind does not offer it.
template <class T> T* At(const Device& d, const StateField<T>& f) {
    void* s = d.rec ? d.rec->State : nullptr;
    switch (d.kind) {
    case Kind::Adc:
        return MemberOf(s, f.adc);
    case Kind::Dac:
        return MemberOf(s, f.dac);
    case Kind::Dio:
        return MemberOf(s, f.dio);
    case Kind::Ctr:
        return MemberOf(s, f.ctr);
    case Kind::Other:
        break;
    }
    return nullptr;
}
template <class T> T* At(const Device& d, const CapsField<T>& f) {
    void* c = d.rec ? d.rec->Caps : nullptr;
    switch (d.kind) {
    case Kind::Adc:
        return MemberOf(c, f.adc);
    case Kind::Dac:
        return MemberOf(c, f.dac);
    case Kind::Dio:
        return MemberOf(c, f.dio);
    case Kind::Ctr:
        return MemberOf(c, f.ctr);
    case Kind::Other:
        break;
    }
    return nullptr;
}

// The selection list of a row for the device: null when absent or not offered.
inline const SelEntry* ListOf(const Device& d, const CapsField<SelEntry*>& f) {
    SelEntry** list = At(d, f);
    return list ? *list : nullptr;
}

// Lookup and kind check in one: 1 when the device offers field, else -400, -1 (the kind does
// not offer it) or otherKind (a kind value the call does not handle).
template <class T>
int Offering(int handle, const StateField<T>& field, int otherKind, Device* dev) {
    int rc = Lookup(handle, dev);
    if (rc < 0) return rc;
    if (dev->kind == Kind::Other) return otherKind;
    return At(*dev, field) ? 1 : TXE_NOT_OFFERED;
}

// A choice stored as the code of a selection-list entry.
struct NamedRow {
    StateField<int> field;
    CapsField<SelEntry*> list;
    int noList, notFound;
    int otherKind; // -501, or -1 for the calls that treat every other kind alike
};
int SetNamed(int handle, const char* name, const NamedRow& row);
int GetName(int handle, char* buffer, int length, const NamedRow& row);

// Limits of a real from the capabilities, both inclusive. A value that is not a number fails
// the lower test (nanBelow) or the upper one.
struct RealLimits {
    CapsField<double> min, max;
    int below, above;
    bool nanBelow;
};
int CheckReal(const Device& d, double value, const RealLimits& limits);

// A rate with its units; only rates in hertz are checked.
struct RateRow {
    StateField<double> rate;
    StateField<int> units;
    RealLimits limits;
};
int SetRate(int handle, double rate, int units, const RateRow& row);

// A real without units, always checked.
struct RealRow {
    StateField<double> value;
    RealLimits limits;
    int otherKind;
};
int SetReal(int handle, double value, const RealRow& row);

// A whole number within the capabilities' limits, both inclusive.
struct NumberRow {
    StateField<int> value;
    CapsField<int> min, max;
    int below, above;
};
int SetNumber(int handle, int value, const NumberRow& row);
// The stored number: the value, -400, -1 or -501.
int GetNumber(int handle, const StateField<int>& field);

// Flags of the device record: any value above 0 stores 1, others 0.
int SetFlag(int handle, int flag, int LogicalDeviceRecord::*field);
int GetFlag(int handle, int LogicalDeviceRecord::*field);

// Record getters: each slot says where in the caller's record a value goes. The name of a
// code is written only when its list holds the code; a slot the kind does not offer is left
// alone, as is every byte no slot names.
constexpr std::size_t kNoSlot = ~std::size_t(0);
struct NameSlot {
    std::size_t at = kNoSlot;
    CapsField<SelEntry*> list{};
    StateField<int> code{};
};
struct IntSlot {
    std::size_t at = kNoSlot;
    StateField<int> value{};
};
struct RealSlot {
    std::size_t at = kNoSlot;
    StateField<double> value{};
};
struct RecordRow {
    CapsField<SelEntry*> key; // the group's key list; its kinds are the kinds served
    int otherKind;
    NameSlot names[3];
    IntSlot ints[5];
    RealSlot reals[1];
};
int GetRecord(int handle, void* record, const RecordRow& row);

// Table rows to constants: X(id, kinds, ...) rows become `constexpr <Row> k<id>` inside
// namespace tlx::set (kinds: A, AD, ADI, AI, DI or C as for TLX_ON_).
// Named: X(id, kinds, stored field, selection list, no list, not found, other kind).
#define TLX_NAMED_ROW(id, kinds, field, list, noList, notFound, other)                             \
    constexpr NamedRow k##id = {TLX_ON_##kinds(State, field), TLX_ON_##kinds(Caps, list), noList,  \
                                notFound, other};
// Rates: X(id, kinds, rate, units, lowest, highest, below, above, NaN counts as below).
#define TLX_RATE_ROW(id, kinds, rate, units, lo, hi, below, above, nanBelow)                       \
    constexpr RateRow k##id = {                                                                    \
        TLX_ON_##kinds(State, rate),                                                               \
        TLX_ON_##kinds(State, units),                                                              \
        {TLX_ON_##kinds(Caps, lo), TLX_ON_##kinds(Caps, hi), below, above, nanBelow}};
// Numbers: X(id, kinds, stored field, lowest, highest, below, above).
#define TLX_NUMBER_ROW(id, kinds, field, lo, hi, below, above)                                     \
    constexpr NumberRow k##id = {TLX_ON_##kinds(State, field), TLX_ON_##kinds(Caps, lo),           \
                                 TLX_ON_##kinds(Caps, hi), below, above};

// ... and the same rows to exports, outside any namespace (tlxcore.h declares them).
#define TLX_NAMED_SETTER(id, ...)                                                                  \
    TX_API int TX_Set##id(int handle, const char* name) {                                          \
        return tlx::set::SetNamed(handle, name, tlx::set::k##id);                                  \
    }
#define TLX_NAME_GETTER(id)                                                                        \
    TX_API int TX_Get##id(int handle, char* buffer, int length) {                                  \
        return tlx::set::GetName(handle, buffer, length, tlx::set::k##id);                         \
    }
#define TLX_RATE_SETTER(id, ...)                                                                   \
    TX_API int TX_Set##id(int handle, double rate, int units) {                                    \
        return tlx::set::SetRate(handle, rate, units, tlx::set::k##id);                            \
    }
#define TLX_NUMBER_SETTER(id, ...)                                                                 \
    TX_API int TX_Set##id(int handle, int value) {                                                 \
        return tlx::set::SetNumber(handle, value, tlx::set::k##id);                                \
    }

// A double as an int result, cut toward zero, without undefined conversions: NaN and values
// below the int range give INT_MIN, values above it INT_MAX.
int IntOfDouble(double value);

} // namespace tlx::set
