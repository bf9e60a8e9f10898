// The timing calls that reach the board driver at once: the rate the clock will really run
// at (from the stored settings, loading the driver on first need) and the software gate of
// an initialised device.
#include "set_shapes.h"
#include "tlxcore.h"
#include "vorn/drvtable.h"

namespace tlx::set {

namespace {

constexpr CapsField<SelEntry*> kClockSources = TLX_ON_ADI(Caps, ClockSourceSel);
constexpr CapsField<SelEntry*> kGateSources = TLX_ON_ADI(Caps, GateSrcSel);

const vorn::DriverTable* TableOf(const Device& d) {
    return d.rec->Board ? d.rec->Board->DriverTable : nullptr;
}

// Checks of the gate calls: 1, or -400, -1 (counter), -501, noList, -5901.
int GateDevice(int handle, int noList, Device* d) {
    int rc = Lookup(handle, d);
    if (rc < 0) return rc;
    if (d->kind == Kind::Other) return kErrNoKind;
    if (d->kind == Kind::Ctr) return TXE_NOT_OFFERED;
    if (!ListOf(*d, kGateSources)) return noList;
    return d->rec->Initialised ? 1 : TXE_NOT_INITIALISED;
}

} // namespace

} // namespace tlx::set

using namespace tlx;
using namespace tlx::set;

extern "C" {

TX_API int TX_GetActualClkRate(int handle, double* rate) {
    Device d;
    int rc = Lookup(handle, &d);
    if (rc < 0) return rc;
    int source = 0, units = 0;
    double stored = 0.0;
    if (AdcState* s = d.kind == Kind::Adc ? AdcStateOf(d.rec) : nullptr) {
        source = s->ClockSource, stored = s->ClockingRate, units = s->ClockingRateUnits;
    } else if (DacState* t = d.kind == Kind::Dac ? DacStateOf(d.rec) : nullptr) {
        source = t->ClockSource, stored = t->ClockingRate, units = t->ClockingRateUnits;
    } else if (CtrState* c = d.kind == Kind::Ctr ? CtrStateOf(d.rec) : nullptr) {
        units = c->CounterRateUnits;
    } else {
        return d.kind == Kind::Dio ? TXE_NOT_OFFERED : kErrNoKind;
    }
    if (d.kind != Kind::Ctr && !ListOf(d, kClockSources)) return TXE_NOT_OFFERED;
    if (!rate) return TXE_NULL_DEVICE;
    rc = LoadBoardDriver(d.rec->Board);
    if (rc < 0) return rc;
    const vorn::DriverTable* table = TableOf(d);
    if (!table || !table->_DRV_GetActualClkRate) return TXE_NO_DRV_GET_ACTUAL_CLK_RATE;
    double actual = table->_DRV_GetActualClkRate(d.rec->Board->DriverBoardHandle,
                                                 d.rec->DeviceNumber, source, stored, units);
    // A negative answer is the driver's code, handed on as an int; so is a NaN, which is no
    // rate either.
    if (actual >= 0.0) {
        *rate = actual;
        return 1;
    }
    return IntOfDouble(actual);
}

TX_API int TX_SetSwGate(int handle, int gate) {
    Device d;
    int rc = GateDevice(handle, TXE_SW_GATE_NO_LIST, &d);
    if (rc < 0) return rc;
    const vorn::DriverTable* table = TableOf(d);
    if (!table || !table->_DRV_SetSwGate) return TXE_NO_DRV_SET_SW_GATE;
    // The driver's state is 1 for a negative argument and 0 for any other.
    return table->_DRV_SetSwGate(d.rec->Board->DriverBoardHandle, d.rec->DeviceNumber,
                                 gate < 0 ? 1 : 0);
}

TX_API int TX_GetSwGateStatus(int handle) {
    Device d;
    int rc = GateDevice(handle, TXE_SW_GATE_STATUS_NO_LIST, &d);
    if (rc < 0) return rc;
    const vorn::DriverTable* table = TableOf(d);
    if (!table || !table->_DRV_GetSwGate) return TXE_NO_DRV_GET_SW_GATE;
    return table->_DRV_GetSwGate(d.rec->Board->DriverBoardHandle, d.rec->DeviceNumber);
}

} // extern "C"
