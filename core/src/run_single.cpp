// One value at a time on an initialised device that is not running: analog output values,
// digital ports and counters. The library checks kind and state and forwards the call.
#include "run.h"
#include "tlxcore.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

constexpr int kUnitsHertz = 1;
constexpr int kUnitsTics = 2;

// Kinds as a mask of their codes.
constexpr int kDacOnly = vorn::kKindDac;
constexpr int kPorts = vorn::kKindDin | vorn::kKindDot;
constexpr int kDotOnly = vorn::kKindDot;
constexpr int kCtrOnly = vorn::kKindCtr;

// The checks of every single-point call, in their order: the device, its running state, its
// initialisation, its kind and the driver function. 1 with the driver table, or the code.
int SinglePoint(int handle, int kinds, bool bound(const vorn::DriverTable&), int unbound,
                LogicalDeviceRecord** rec, const vorn::DriverTable** drv) {
    *rec = DeviceAt(handle);
    if (!*rec) return TXE_BAD_HANDLE;
    if (TX_GetDeviceStatus(handle) == 1) return TXE_RUNNING;
    if (!(*rec)->Initialised) return TXE_NOT_INITIALISED;
    const int kind = (*rec)->DeviceKind;
    if (KindIndexOf(kind) < 0 || (kind & kinds) == 0) return TXE_NOT_OFFERED;
    *drv = DriverOf(*rec);
    if (!*drv || !bound(**drv)) return unbound;
    return 1;
}

#define TLX_BOUND(slot) [](const vorn::DriverTable& d) { return d.slot != nullptr; }

} // namespace

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_SetDaOutput(int handle, double value, int units) {
    LogicalDeviceRecord* rec = nullptr;
    const vorn::DriverTable* drv = nullptr;
    int ok = SinglePoint(handle, kDacOnly, TLX_BOUND(_DRV_SetDaOutput), TXE_NO_DRV_SET_DA_OUTPUT,
                         &rec, &drv);
    if (ok < 0) return ok;
    int result =
        drv->_DRV_SetDaOutput(rec->Board->DriverBoardHandle, rec->DeviceNumber, value, units);
    return result >= 0 ? 1 : result;
}

TX_API int TX_DigInput(int handle, int argument, int mask) {
    LogicalDeviceRecord* rec = nullptr;
    const vorn::DriverTable* drv = nullptr;
    int ok =
        SinglePoint(handle, kPorts, TLX_BOUND(_DRV_DigInput), TXE_NO_DRV_DIG_INPUT, &rec, &drv);
    if (ok < 0) return ok;
    return drv->_DRV_DigInput(rec->Board->DriverBoardHandle, rec->DeviceNumber, argument, mask);
}

TX_API int TX_DigBitsTest(int handle, int argument, int mask) {
    LogicalDeviceRecord* rec = nullptr;
    const vorn::DriverTable* drv = nullptr;
    int ok = SinglePoint(handle, kPorts, TLX_BOUND(_DRV_DigBitsTest), TXE_NO_DRV_DIG_BITS_TEST,
                         &rec, &drv);
    if (ok < 0) return ok;
    return drv->_DRV_DigBitsTest(rec->Board->DriverBoardHandle, rec->DeviceNumber, argument, mask);
}

TX_API int TX_DigOutput(int handle, int argument, int value, int mask) {
    LogicalDeviceRecord* rec = nullptr;
    const vorn::DriverTable* drv = nullptr;
    int ok =
        SinglePoint(handle, kDotOnly, TLX_BOUND(_DRV_DigOutput), TXE_NO_DRV_DIG_OUTPUT, &rec, &drv);
    if (ok < 0) return ok;
    return drv->_DRV_DigOutput(rec->Board->DriverBoardHandle, rec->DeviceNumber, argument, value,
                               mask);
}

TX_API int TX_CounterOut(int handle, double value, int units) {
    if (units != kUnitsHertz && units != kUnitsTics) return TXE_NOT_OFFERED;
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    const auto* caps = static_cast<const CtrCaps*>(rec->Caps);
    if (rec->DeviceKind != vorn::kKindCtr || !caps) return TXE_NOT_OFFERED;
    if (TX_GetDeviceStatus(handle) == 1) return TXE_RUNNING;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    // The limits are in hertz but hold for tics too; an absent limit (-1.0) is compared as is.
    if (!(value >= caps->MinRateHz)) return TXE_COUNTER_OUT_BELOW;
    if (value > caps->MaxRateHz) return TXE_COUNTER_OUT_ABOVE;
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_CounterOut) return TXE_NO_DRV_COUNTER_OUT;
    int result =
        drv->_DRV_CounterOut(rec->Board->DriverBoardHandle, rec->DeviceNumber, value, units);
    return result >= 0 ? 1 : result;
}

TX_API int TX_CounterIn(int handle) {
    LogicalDeviceRecord* rec = nullptr;
    const vorn::DriverTable* drv = nullptr;
    int ok =
        SinglePoint(handle, kCtrOnly, TLX_BOUND(_DRV_CounterIn), TXE_NO_DRV_COUNTER_IN, &rec, &drv);
    if (ok < 0) return ok;
    return drv->_DRV_CounterIn(rec->Board->DriverBoardHandle, rec->DeviceNumber);
}

} // extern "C"
