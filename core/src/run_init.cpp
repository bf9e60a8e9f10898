// Initialisation and start of a logical device: the driver is loaded and the device opened in
// it on first need, a running device is stopped (or refused), the buffers are prepared and
// every setting is sent by the kind's programming sequence before the driver initialises the
// device.
#include "run.h"
#include "tlxcore.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

constexpr int kStopForReinit = 2; // _DRV_StopDevice's further arguments at re-initialisation

template <class C> void CopyBufferCaps(const C* caps, BufferCaps* out) {
    *out = BufferCaps{caps->BufferSupport,
                      caps->BytesPerSample,
                      caps->MinBuffers,
                      caps->MaxBuffers,
                      caps->MinBufferSize,
                      caps->MaxBufferSize,
                      caps->BufferNotificationMethodSel};
}

// Buffers (when the device has them), then the kind's sequence.
int PrepareAndProgram(LogicalDeviceRecord* rec) {
    BufferCaps caps{};
    if (!BufferCapsOf(rec, &caps)) return kErrNoKind;
    if (caps.BufferSupport == 1) {
        int prepared = PrepareBuffers(rec, caps.BytesPerSample);
        if (prepared < 0) return prepared;
    }
    switch (rec->DeviceKind) {
    case vorn::kKindAdc:
        return ProgramAdc(rec);
    case vorn::kKindDac:
        return ProgramDac(rec);
    case vorn::kKindDin:
    case vorn::kKindDot:
        return ProgramDio(rec);
    case vorn::kKindCtr:
        return ProgramCtr(rec);
    default:
        return kErrNoKind;
    }
}

} // namespace

const vorn::DriverTable* DriverOf(const LogicalDeviceRecord* rec) {
    return rec && rec->Board ? rec->Board->DriverTable : nullptr;
}

bool BufferCapsOf(const LogicalDeviceRecord* rec, BufferCaps* out) {
    if (!rec || !rec->Caps) return false;
    switch (rec->DeviceKind) {
    case vorn::kKindAdc:
        CopyBufferCaps(static_cast<const AdcCaps*>(rec->Caps), out);
        return true;
    case vorn::kKindDac:
        CopyBufferCaps(static_cast<const DacCaps*>(rec->Caps), out);
        return true;
    case vorn::kKindDin:
    case vorn::kKindDot:
        CopyBufferCaps(static_cast<const DioCaps*>(rec->Caps), out);
        return true;
    case vorn::kKindCtr:
        CopyBufferCaps(static_cast<const CtrCaps*>(rec->Caps), out);
        return true;
    default:
        return false;
    }
}

int InitLogicalDevice(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    BoardRecord* board = rec->Board;
    if (!board) return TXE_NULL_BOARD;
    if (!board->DriverModule) {
        int loaded = LoadBoardDriver(board);
        if (loaded < 0) return loaded;
    }
    const vorn::DriverTable* drv = board->DriverTable;
    // A loaded driver always has its entry point (the load refuses one without), but the
    // table is never called through an empty slot.
    if (!drv) return TXE_NULL_DRIVER_TABLE;
    if (!drv->_DRV_DriverMain) return TXE_NO_DRIVER_MAIN;
    const int bh = board->DriverBoardHandle;
    if (!rec->OpenedInDriver) {
        int opened = drv->_DRV_DriverMain(bh, vorn::kDrvOpenDevice,
                                          static_cast<unsigned>(rec->DeviceNumber), nullptr);
        if (opened < 0) return opened;
        rec->OpenedInDriver = 1;
    }
    if (RunningOf(rec) == 1) {
        if (rec->ErrOnReinitRunning == 1) return TXE_RUNNING;
        if (!drv->_DRV_StopDevice) return TXE_NO_DRV_STOP_DEVICE;
        int stopped = drv->_DRV_StopDevice(bh, rec->DeviceNumber, kStopForReinit, 0);
        if (stopped < 0) return stopped;
    }
    if (drv->_DRV_SetErrOnTriggerOverrun) {
        int set = drv->_DRV_SetErrOnTriggerOverrun(bh, rec->DeviceNumber, rec->ErrOnTriggerOverrun);
        if (set < 0) return set;
    }
    SetRunning(rec, 0);
    rec->Initialised = 0;
    int programmed = PrepareAndProgram(rec);
    if (programmed < 0) return programmed;
    if (!drv->_DRV_InitDevice) return TXE_NO_DRV_INIT_DEVICE;
    int result = drv->_DRV_InitDevice(bh, rec->DeviceNumber);
    if (result >= 0) rec->Initialised = 1;
    return result;
}

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_InitDevice(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    // The driver may have ended the run by itself (its list ran out, or a buffer failed).
    if (TX_GetDeviceStatus(handle) == 0) SetRunning(rec, 0);
    int result = InitLogicalDevice(handle);
    if (result > 0) SetRunning(rec, 0);
    return result;
}

TX_API int TX_StartDevice(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (TX_GetDeviceStatus(handle) == 1) return TXE_RUNNING;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    if (rec->AutoInitBuffers == 1 && rec->BufferList) {
        int rearmed = TX_ClearBufferDoneFlag(handle, -1);
        if (rearmed < 0) return rearmed;
    }
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_StartDevice) return TXE_NO_DRV_START_DEVICE;
    // Running is set before the run begins: with a fast board the first buffer's callback
    // comes before the driver returns, and it may stop, restart or release its device at once.
    // So after the driver's start the record is touched only when the start failed, to put
    // back the state from before unless a stop was made meanwhile.
    std::atomic_ref<int> running(rec->Running);
    const int before = running.exchange(1, std::memory_order_acq_rel);
    int result = drv->_DRV_StartDevice(rec->Board->DriverBoardHandle, rec->DeviceNumber);
    if (result <= 0) {
        int started = 1;
        running.compare_exchange_strong(started, before, std::memory_order_acq_rel);
    }
    return result;
}

} // extern "C"
