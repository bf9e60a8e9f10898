// The call shapes shared by the setting calls.
#include "set_shapes.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "vorn/devices.h"

namespace tlx::set {

namespace {

// Turns a handle and a constant row into one checked read or write of a device's settings. KindOf
// sorts the record that DeviceAt finds, and At follows the row's member pointer for that kind into
// State, where values are stored, or Caps, where limits and lists are read. Setters check first
// and store last, so a refused value leaves the old one in place. Offering and CheckReal report
// through a negative result, so the otherKind and real-limit codes of a row must be negative.
constexpr int kHertz = 1, kTics = 2, kMseconds = 4;

Kind KindOf(const LogicalDeviceRecord* rec) {
    if (!rec->State || !rec->Caps) return Kind::Other;
    switch (rec->DeviceKind) {
    case vorn::kKindAdc:
        return Kind::Adc;
    case vorn::kKindDac:
        return Kind::Dac;
    case vorn::kKindDin:
    case vorn::kKindDot:
        return Kind::Dio;
    case vorn::kKindCtr:
        return Kind::Ctr;
    default:
        return Kind::Other;
    }
}

void Put(void* record, std::size_t at, const void* value, std::size_t size) {
    std::memcpy(static_cast<char*>(record) + at, value, size);
}

} // namespace

// Returns 1 even for Kind::Other, so callers must rule that kind out before they dereference At.
// On a bad handle dev is left untouched.
int Lookup(int handle, Device* dev) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    dev->rec = rec;
    dev->kind = KindOf(rec);
    return 1;
}

int SetNamed(int handle, const char* name, const NamedRow& row) {
    Device d;
    int rc = Offering(handle, row.field, row.otherKind, &d);
    if (rc < 0) return rc;
    const SelEntry* list = ListOf(d, row.list);
    if (!list) return row.noList;
    int code = 0;
    // The code lands in a local first, so an unknown name leaves the stored choice alone.
    if (CodeOfName(list, &code, name) != 1) return row.notFound;
    *At(d, row.field) = code;
    return 1;
}

int GetName(int handle, char* buffer, int length, const NamedRow& row) {
    Device d;
    int rc = Offering(handle, row.field, row.otherKind, &d);
    if (rc < 0) return rc;
    const SelEntry* list = ListOf(d, row.list);
    if (!list) return TXE_NOT_OFFERED;
    return NameOfCode(list, *At(d, row.field), buffer, length);
}

int CheckReal(const Device& d, double value, const RealLimits& limits) {
    const double* min = At(d, limits.min);
    const double* max = At(d, limits.max);
    // A kind without the limits in its record has nothing to compare with: an absent limit.
    double lo = min ? *min : -1.0, hi = max ? *max : -1.0;
    // NaN compares false with both limits and would pass as valid, so it is sorted out first.
    if (std::isnan(value)) return limits.nanBelow ? limits.below : limits.above;
    if (value < lo) return limits.below;
    if (value > hi) return limits.above;
    return 1;
}

int SetRate(int handle, double rate, int units, const RateRow& row) {
    // Tested before the handle is looked up: bad units on a bad handle give TXE_NOT_OFFERED, not
    // TXE_BAD_HANDLE.
    if (units != kHertz && units != kTics && units != kMseconds) return TXE_NOT_OFFERED;
    Device d;
    // Only the rate member is checked for the kind. A row must offer units for the same kinds, or
    // the store through row.units would go through a null pointer.
    int rc = Offering(handle, row.rate, kErrNoKind, &d);
    if (rc < 0) return rc;
    if (units == kHertz) {
        rc = CheckReal(d, rate, row.limits);
        if (rc < 0) return rc;
    }
    *At(d, row.units) = units;
    *At(d, row.rate) = rate;
    return 1;
}

int SetReal(int handle, double value, const RealRow& row) {
    Device d;
    int rc = Offering(handle, row.value, row.otherKind, &d);
    if (rc < 0) return rc;
    rc = CheckReal(d, value, row.limits);
    if (rc < 0) return rc;
    *At(d, row.value) = value;
    return 1;
}

int SetNumber(int handle, int value, const NumberRow& row) {
    Device d;
    int rc = Offering(handle, row.value, kErrNoKind, &d);
    if (rc < 0) return rc;
    const int* min = At(d, row.min);
    const int* max = At(d, row.max);
    // A limit the kind has no member for skips its test here, whereas CheckReal compares with
    // -1.0.
    if (min && value < *min) return row.below;
    if (max && value > *max) return row.above;
    *At(d, row.value) = value;
    return 1;
}

int GetNumber(int handle, const StateField<int>& field) {
    Device d;
    int rc = Offering(handle, field, kErrNoKind, &d);
    return rc < 0 ? rc : *At(d, field);
}

int SetFlag(int handle, int flag, int LogicalDeviceRecord::*field) {
    // Goes to the record without Lookup, so flags also work on a device that lacks State or Caps.
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    rec->*field = flag > 0 ? 1 : 0;
    return 1;
}

int GetFlag(int handle, int LogicalDeviceRecord::*field) {
    const LogicalDeviceRecord* rec = DeviceAt(handle);
    return rec ? rec->*field : TXE_BAD_HANDLE;
}

int GetRecord(int handle, void* record, const RecordRow& row) {
    Device d;
    int rc = Lookup(handle, &d);
    if (rc < 0) return rc;
    if (d.kind == Kind::Other) return row.otherKind;
    // A null key member means the kind is not served; the later ListOf test catches a served kind
    // whose device has no list.
    if (!At(d, row.key)) return TXE_NOT_OFFERED;
    if (!record) return TXE_NULL_DEVICE;
    if (!ListOf(d, row.key)) return TXE_NOT_OFFERED;
    for (const IntSlot& s : row.ints)
        if (const int* v = s.at != kNoSlot ? At(d, s.value) : nullptr)
            Put(record, s.at, v, sizeof *v);
    for (const RealSlot& s : row.reals)
        if (const double* v = s.at != kNoSlot ? At(d, s.value) : nullptr)
            Put(record, s.at, v, sizeof *v);
    for (const NameSlot& s : row.names) {
        const int* code = s.at != kNoSlot ? At(d, s.code) : nullptr;
        const SelEntry* list = code ? ListOf(d, s.list) : nullptr;
        // Names fit the field (the lists refuse longer ones), so a name is written whole or
        // not at all.
        if (list && HasCode(list, *code) == 1)
            NameOfCode(list, *code, static_cast<char*>(record) + s.at, kNameLen);
    }
    return 1;
}

int IntOfDouble(double value) {
    // The bounds lie one outside the int range because the cast drops the fraction: with a 32-bit
    // int, 2147483647.9 still converts to 2147483647, while 2147483648.0 is pinned to INT_MAX.
    if (std::isnan(value) || value <= double(INT_MIN) - 1.0) return INT_MIN;
    if (value >= double(INT_MAX) + 1.0) return INT_MAX;
    return static_cast<int>(value);
}

} // namespace tlx::set
