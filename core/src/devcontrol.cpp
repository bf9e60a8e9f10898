// Running state of a logical device in its driver: the status query and the stop.
#include "devices.h"
#include "tlxcore.h"
#include "vorn/drvtable.h"

namespace tlx {

namespace {

constexpr int kQueryRunning = 1; // _DRV_GetDevStatus: 1 means running

// The bound driver table of an initialised device's board, or null.
const vorn::DriverTable* TableOf(const LogicalDeviceRecord* rec) {
    return rec->Board ? rec->Board->DriverTable : nullptr;
}

} // namespace

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_GetDeviceStatus(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    const vorn::DriverTable* table = TableOf(rec);
    if (!table || !table->_DRV_GetDevStatus) return TXE_NO_DRV_GET_DEV_STATUS;
    return table->_DRV_GetDevStatus(rec->Board->DriverBoardHandle, rec->DeviceNumber,
                                    kQueryRunning);
}

TX_API int TX_StopDevice(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    const vorn::DriverTable* table = TableOf(rec);
    if (!table || !table->_DRV_StopDevice) return TXE_NO_DRV_STOP_DEVICE;
    int result = table->_DRV_StopDevice(rec->Board->DriverBoardHandle, rec->DeviceNumber, 0, 0);
    if (result > 0) SetRunning(rec, 0);
    return result;
}

} // extern "C"
