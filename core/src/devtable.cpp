// The device table: records behind device handles, the name rules that find a device on a
// board, and the release of a device.
#include <cstring>

#include "devices.h"
#include "tlxcore.h"
#include "tlxgrm.h"
#include "vorn/devices.h"
#include "vorn/drvtable.h"
#include "vornplat/memory.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

// Indexed by handle; null marks an empty slot. The table owns its records: ReleaseLogicalDevice
// frees them and clears the slot.
LogicalDeviceRecord* gDevices[kMaxDevices];

// State is untyped, so the cast is made only once DeviceKind confirms the layout. Two kinds can be
// given because digital input and output share DioState.
template <class S> S* StateIf(LogicalDeviceRecord* rec, int kindA, int kindB) {
    return rec && rec->State && (rec->DeviceKind == kindA || rec->DeviceKind == kindB)
               ? static_cast<S*>(rec->State)
               : nullptr;
}

// The first record of kind k whose section name is the device name (any case); its slot.
void* FindCaps(const BoardRecord* board, int k, const char* name, int* slot) {
    if (!board || !name) return nullptr;
    // The scan ends at the first null entry, so a kind's records must fill the array from the
    // front without gaps. The index found also addresses the board's Holder array; on a miss *slot
    // is left untouched.
    for (int i = 0; i < kMaxKindDevices && board->DeviceCaps[k][i]; ++i) {
        // Every capabilities record begins with its section name.
        const char* section = static_cast<const char*>(board->DeviceCaps[k][i]);
        if (vp::AsciiIEquals(section, name)) {
            if (slot) *slot = i;
            return board->DeviceCaps[k][i];
        }
    }
    return nullptr;
}

} // namespace

// FindCaps reads the start of each record as its name without knowing the type. A field placed
// ahead of SectionName would break that, and stops the build here.
static_assert(offsetof(AdcCaps, SectionName) == 0 && offsetof(DacCaps, SectionName) == 0 &&
              offsetof(DioCaps, SectionName) == 0 && offsetof(CtrCaps, SectionName) == 0);

AdcState* AdcStateOf(LogicalDeviceRecord* r) {
    return StateIf<AdcState>(r, vorn::kKindAdc, 0);
}
DacState* DacStateOf(LogicalDeviceRecord* r) {
    return StateIf<DacState>(r, vorn::kKindDac, 0);
}
DioState* DioStateOf(LogicalDeviceRecord* r) {
    return StateIf<DioState>(r, vorn::kKindDin, vorn::kKindDot);
}
CtrState* CtrStateOf(LogicalDeviceRecord* r) {
    return StateIf<CtrState>(r, vorn::kKindCtr, 0);
}

// Takes any int, so the exported calls can pass on a caller's handle unchecked and test only for
// null.
LogicalDeviceRecord* DeviceAt(int handle) {
    return handle >= 0 && handle < kMaxDevices ? gDevices[handle] : nullptr;
}

// The kind letters may stand anywhere in the name, and the first kKindInfo entry that matches
// wins, so the table's order matters when a name contains the letters of two kinds. Case counts
// here, although the later comparisons with section names ignore it.
int DeviceTypeFromName(const char* name) {
    if (!name) return kErrNoKind;
    if (strnlen(name, kNameLen) >= std::size_t(kNameLen)) return TXE_DEVICE_NAME_TOO_LONG;
    for (const KindInfo& info : kKindInfo)
        if (std::strstr(name, info.letters)) return info.kind;
    return kErrNoKind;
}

// The name picks the kind, the kind picks the board's list, and the matching entry's code is the
// number. A name that yields no kind index gives kErrNoKind, whatever the reason
// DeviceTypeFromName had.
int LogicalDeviceNumber(const BoardRecord* board, const char* name) {
    int k = KindIndexOf(DeviceTypeFromName(name));
    if (k < 0) return kErrNoKind;
    if (!board) return TXE_NULL_BOARD;
    for (const SelEntry* e = board->SubSections[k]; e; e = e->next)
        if (vp::AsciiIEquals(e->name, name)) return e->code;
    return TXE_DEVICE_NOT_ON_BOARD;
}

AdcCaps* FindAdcCaps(const BoardRecord* b, const char* name) {
    return static_cast<AdcCaps*>(FindCaps(b, kAdcIdx, name, nullptr));
}
DacCaps* FindDacCaps(const BoardRecord* b, const char* name) {
    return static_cast<DacCaps*>(FindCaps(b, kDacIdx, name, nullptr));
}
DioCaps* FindDinCaps(const BoardRecord* b, const char* name) {
    return static_cast<DioCaps*>(FindCaps(b, kDinIdx, name, nullptr));
}
DioCaps* FindDotCaps(const BoardRecord* b, const char* name) {
    return static_cast<DioCaps*>(FindCaps(b, kDotIdx, name, nullptr));
}
CtrCaps* FindCtrCaps(const BoardRecord* b, const char* name) {
    return static_cast<CtrCaps*>(FindCaps(b, kCtrIdx, name, nullptr));
}

// The capabilities record of a device on a board by kind index, with its slot.
void* FindDeviceCaps(const BoardRecord* board, int k, const char* name, int* slot) {
    return FindCaps(board, k, name, slot);
}

// Counts the device as soon as the record exists. The count comes down again only in
// ReleaseLogicalDevice, so the caller has to enter the record in the table for it to be found
// there.
LogicalDeviceRecord* AllocLogicalDevice() {
    auto* rec = vp::AllocRecord<LogicalDeviceRecord>();
    if (rec) ++Env().deviceCount;
    return rec;
}

// State and DeviceKind are set together, and only once the memory is there, so a failure leaves
// the record as it was. The record must not have a State yet: an earlier one would be overwritten
// without being freed.
int AllocDeviceState(LogicalDeviceRecord* rec, int kind) {
    if (!rec) return TXE_NULL_DEVICE;
    std::size_t size = 0;
    switch (kind) {
    case vorn::kKindAdc:
        size = sizeof(AdcState);
        break;
    case vorn::kKindDac:
        size = sizeof(DacState);
        break;
    case vorn::kKindDin:
    case vorn::kKindDot:
        size = sizeof(DioState);
        break;
    case vorn::kKindCtr:
        size = sizeof(CtrState);
        break;
    default:
        return kErrNoKind;
    }
    void* state = vp::MemAlloc(size);
    if (!state) return TXE_NO_MEMORY;
    rec->State = state;
    rec->DeviceKind = kind;
    return 1;
}

void FreeDeviceState(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return;
    FreeIfSet(rec->State);
    // With State null the typed accessors and GetTransferMethod report no settings instead of
    // reading freed memory.
    rec->State = nullptr;
}

void FreeIfSet(void* record) {
    if (record) vp::MemFree(record);
}

int GetTransferMethod(const LogicalDeviceRecord* rec) {
    if (!rec) return TXE_NULL_DEVICE;
    if (KindIndexOf(rec->DeviceKind) < 0 || !rec->State) return kErrNoKind;
    return static_cast<const int*>(rec->State)[0]; // every layout begins with it
}

int GetCycleMode(const LogicalDeviceRecord* rec) {
    if (!rec) return TXE_NULL_DEVICE;
    if (KindIndexOf(rec->DeviceKind) < 0 || !rec->State) return kErrNoKind;
    // CycleMode is the second int of all four state layouts, right after DataTransferMethod. A
    // field put before or between them in any one layout would break this read.
    return static_cast<const int*>(rec->State)[1];
}

void FreeBufferList(LogicalDeviceRecord* rec) {
    if (!rec || !rec->BufferList) return;
    // By the allocator that made the list: the transfer method may have changed since.
    switch (rec->BufferMade.kind) {
    case kDmaBuffers:
        _ZOD_FreeDmaBuffer(rec->BufferList);
        break;
    case kIrqBuffers:
        _ZOD_FreeIrqBuffer(rec->BufferList);
        break;
    default:
        // Takes kProcBuffers and any kind without a case of its own.
        _ZOD_FreeProcBuffer(rec->BufferList);
        break;
    }
    rec->BufferList = nullptr;
    // Only the array of pointers is freed here; the headers it points to belong to the list
    // released above.
    FreeIfSet(rec->BufferMade.byNumber);
    rec->BufferMade = BufferListMade{};
    rec->BuffersDirty = 1;
}

// Works from the outside in: stop the device, have the driver release it, give up the holder slot,
// then free buffers, settings and record, and finally the handle and perhaps the environment. The
// driver calls need the board and device number, so they come before the record is freed.
int ReleaseLogicalDevice(int handle) {
    if (handle < 0 || handle >= kMaxDevices) return TXE_BAD_HANDLE;
    LogicalDeviceRecord* rec = gDevices[handle];
    // An empty slot counts as already released and gives 1; an actual release gives the handle.
    if (!rec) return 1;
    if (BoardRecord* board = rec->Board) {
        int status = TX_GetDeviceStatus(handle);
        // A status that cannot be read is treated like a running device, so a stop is still tried.
        if (status == 1 || status < 0) TX_StopDevice(handle);
        // Cleared only after the stop, because TX_StopDevice turns away a device that is not
        // initialised.
        rec->Initialised = 0;
        vorn::DriverTable* table = board->DriverTable;
        if (table && table->_DRV_DriverMain && board->DriverBoardHandle >= 0)
            table->_DRV_DriverMain(board->DriverBoardHandle, vorn::kDrvReleaseDevice,
                                   static_cast<unsigned>(rec->DeviceNumber), nullptr);
        int k = KindIndexOf(rec->DeviceKind);
        // Only this device's own claim is cleared: handle 3 clears a slot holding 4 and leaves
        // another value alone. This also covers an allocation that failed before it claimed the
        // slot.
        if (k >= 0 && rec->CapsSlot >= 0 && rec->CapsSlot < kMaxKindDevices &&
            board->Holder[k][rec->CapsSlot] == handle + 1)
            board->Holder[k][rec->CapsSlot] = 0;
    }
    rec->OpenedInDriver = 0;
    FreeBufferList(rec);
    FreeDeviceState(handle);
    vp::MemFree(rec);
    gDevices[handle] = nullptr;
    EnvRecord& env = Env();
    // The count falls only when the resource manager confirms the handle was freed.
    if (_ZOD_FreeHld(handle) > 0) --env.deviceCount;
    // An environment that was loaded automatically goes with its last device: with two devices,
    // the first release takes the count from 2 to 1 and keeps it, the second reaches 0 and
    // releases it. The releasing flag keeps this from starting a second release inside one under
    // way.
    if (env.deviceCount == 0 && env.autoLoaded && env.loaded && !env.releasing) {
        // This release may come from the device's own buffer-done callback, on the driver's
        // notification thread, which has yet to return into the library: unmapping it now
        // would pull the code from under that thread.
        KeepDriversMapped(true);
        ReleaseEnvironment();
        KeepDriversMapped(false);
    }
    return handle;
}

// Enters a record in the table (devalloc.cpp uses it).
void SetDeviceSlot(int handle, LogicalDeviceRecord* rec) {
    // Overwrites whatever the slot holds, so TX_AllocateDevice first checks that it is empty. A
    // handle out of range is ignored without an error.
    if (handle >= 0 && handle < kMaxDevices) gDevices[handle] = rec;
}

} // namespace tlx
