// A device's buffer list: made, kept or remade by the resource manager at initialisation,
// walked to find a buffer, re-armed for reuse, and the calls that hand headers and their
// status to the application.
//
// The headers are shared with the board driver's notification thread, which marks a buffer
// done. A re-arm (vorn::RearmHeader) therefore clears every other word first and the done flag
// last, with a release store; readers load the done flag with acquire before they read the rest.
#include <atomic>
#include <cstdint>

#include "run.h"
#include "tlxcore.h"
#include "tlxgrm.h"
#include "vorn/devices.h"
#include "vornplat/memory.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

const char* const kSystemDriverOfDma = "\\\\.\\vorndm32";
constexpr int kProcMinBytes = 4; // process memory: at least 4 bytes, whole multiples of 4
constexpr int kNextDone = -101;  // TX_GetBufferStatus: the next finished buffer
constexpr int kAllBuffers = -1;
constexpr int kNoBufferWord = 2; // status words of a status request that found no buffer

using AllocFn = BufferNode* (*)(int bytes, int count, int cycleMode);
using FreeFn = int (*)(BufferNode* list);

struct Allocator {
    AllocFn alloc;
    FreeFn free;
    int failure; // code of a list the allocator could not make
};
// By BufferKind.
const Allocator kAllocators[] = {
    {nullptr, nullptr, TXE_NO_MEMORY},
    {_ZOD_AllocProcBuffer, _ZOD_FreeProcBuffer, TXE_NO_MEMORY},
    {_ZOD_AllocDmaBuffer, _ZOD_FreeDmaBuffer, TXE_NO_DMA_MEMORY},
    {_ZOD_AllocIrqBuffer, _ZOD_FreeIrqBuffer, TXE_NO_MEMORY},
};

int DoneFlagOf(BufferHeader* h) {
    return std::atomic_ref<std::int32_t>(h->doneFlag).load(std::memory_order_acquire);
}

// A list the resource manager handed out must hold count nodes, each with a header; anything
// shorter would send later walks and the driver through null.
bool HoldsNodes(const BufferNode* list, int count) {
    for (int i = 0; i < count; ++i, list = list->next)
        if (!list || !list->header) return false;
    return true;
}

// The headers by their numbers 0 .. count - 1, so that returning each buffer of a long list in
// turn costs the same for the last as for the first; the first header carrying a number wins,
// as in a walk. Null when there is no memory for it (walks then serve every number).
BufferHeader** IndexByNumber(BufferNode* list, int count) {
    auto** index =
        static_cast<BufferHeader**>(vp::MemAlloc(sizeof(BufferHeader*) * std::size_t(count)));
    if (!index) return nullptr;
    for (int i = 0; i < count; ++i, list = list->next) {
        const int number = list->header->bufferNumber;
        if (number >= 0 && number < count && !index[number]) index[number] = list->header;
    }
    return index;
}

BufferHeader* WalkFor(const LogicalDeviceRecord* rec, int number) {
    const BufferNode* node = rec->BufferList;
    for (int i = 0; node && i < rec->BufferMade.count; ++i, node = node->next)
        if (node->header && node->header->bufferNumber == number) return node->header;
    return nullptr;
}

// The byte offset of a position inside the data block, as the status record gives it.
std::int32_t OffsetOf(const void* position, const void* data) {
    if (!position) return 0;
    return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(position) -
                                     reinterpret_cast<std::uintptr_t>(data));
}

// The list is the right one for the settings as they are now.
bool Keeps(const LogicalDeviceRecord* rec, int kind, long long bytes, int cycleMode) {
    const BufferHeader* first = rec->BufferList->header;
    const BufferListMade& made = rec->BufferMade;
    return first && rec->BuffersDirty != 1 && rec->BufferListId == first->id &&
           first->byteSize == bytes && made.kind == kind && made.count == rec->NumOfBuffers &&
           made.cycleMode == cycleMode;
}

} // namespace

int BufferKindOf(const LogicalDeviceRecord* rec) {
    const char* system = rec->Board ? rec->Board->DeviceSystemDrv : "";
    if (!vp::AsciiIEquals(system, kSystemDriverOfDma)) return kProcBuffers;
    return GetTransferMethod(rec) == vorn::kTransferDma ? kDmaBuffers : kIrqBuffers;
}

long long BufferBytes(int kind, int bufferSize, int bytesPerSample) {
    if (bufferSize < 1 || bytesPerSample < 1) return -1;
    long long bytes = static_cast<long long>(bufferSize) * bytesPerSample;
    if (kind == kProcBuffers) bytes = bytes < kProcMinBytes ? kProcMinBytes : (bytes + 3) / 4 * 4;
    return bytes > INT32_MAX ? -1 : bytes;
}

int PrepareBuffers(LogicalDeviceRecord* rec, int bytesPerSample) {
    if (!rec) return TXE_NULL_DEVICE;
    if (rec->NumOfBuffers == 0) {
        // No buffers wanted: an earlier list must not reach the driver again.
        FreeBufferList(rec);
        return 1;
    }
    if (rec->NumOfBuffers < 0) return TXE_BUFFER_COUNT_RANGE;
    if (rec->BufferSize == 0) return TXE_BUFFER_SIZE_ZERO;
    if (rec->BufferSize < 0) return TXE_BUFFER_SIZE_RANGE;
    const int kind = BufferKindOf(rec);
    const long long bytes = BufferBytes(kind, rec->BufferSize, bytesPerSample);
    if (bytes < 0) return kAllocators[kind].failure;
    const int cycleMode = GetCycleMode(rec);

    if (rec->BufferList) {
        if (Keeps(rec, kind, bytes, cycleMode)) {
            // The driver's side of this re-arm may fail (a device whose earlier initialisation
            // failed was never armed there) and does not matter: the driver's initialisation
            // queues every buffer afresh. Only the headers must be clean.
            if (rec->AutoInitBuffers == 1) RearmBuffers(rec, kAllBuffers);
            return 1;
        }
        FreeBufferList(rec);
    }
    const Allocator& allocator = kAllocators[kind];
    BufferNode* list = allocator.alloc(static_cast<int>(bytes), rec->NumOfBuffers, cycleMode);
    if (!list) return allocator.failure;
    if (!HoldsNodes(list, rec->NumOfBuffers)) {
        allocator.free(list);
        return allocator.failure;
    }
    rec->BufferList = list;
    rec->BufferMade = BufferListMade{kind, rec->NumOfBuffers, static_cast<int>(bytes), cycleMode,
                                     IndexByNumber(list, rec->NumOfBuffers)};
    rec->BuffersDirty = 0;
    rec->BufferListId = list->header->id;
    return 1;
}

BufferHeader* FindBuffer(const LogicalDeviceRecord* rec, int number) {
    const BufferListMade& made = rec->BufferMade;
    if (made.byNumber && number >= 0 && number < made.count) {
        BufferHeader* h = made.byNumber[number];
        if (h && h->bufferNumber == number) return h;
    }
    return WalkFor(rec, number);
}

int RearmBuffers(LogicalDeviceRecord* rec, int number) {
    const vorn::DriverTable* drv = DriverOf(rec);
    auto rearmInDriver = drv ? drv->_DRV_ClearBufferDoneFlag : nullptr;
    // A buffer the driver did not take back would stall the run: its failure is reported.
    auto rearm = [&](BufferHeader* h) {
        vorn::RearmHeader(*h);
        return rearmInDriver ? rearmInDriver(rec->Board->DriverBoardHandle, rec->DeviceNumber, h)
                             : 1;
    };
    if (number != kAllBuffers) {
        BufferHeader* h = FindBuffer(rec, number);
        if (!h) return 1;
        int rearmed = rearm(h);
        return rearmed < 0 ? rearmed : 1;
    }
    int result = 1;
    BufferNode* node = rec->BufferList;
    for (int i = 0; node && i < rec->BufferMade.count; ++i, node = node->next) {
        if (!node->header) continue;
        int rearmed = rearm(node->header);
        if (rearmed < 0 && result > 0) result = rearmed;
    }
    return result;
}

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API BufferHeader* TX_GetDoneBuffPtr(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec || !rec->Initialised || !rec->BufferList) return nullptr;
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_GetDoneBufferPtr) return nullptr;
    BufferHeader* h = drv->_DRV_GetDoneBufferPtr(rec->Board->DriverBoardHandle, rec->DeviceNumber);
    return h && DoneFlagOf(h) == 1 ? h : nullptr;
}

TX_API BufferHeader* TX_GetBuffPtr(int handle, int number) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec || !rec->Initialised || !rec->BufferList) return nullptr;
    return FindBuffer(rec, number);
}

TX_API int TX_ClearBufferDoneFlag(int handle, int number) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    if (!rec->BufferList) return TXE_NO_BUFFERS;
    return RearmBuffers(rec, number);
}

TX_API int TX_GetBufferStatus(int handle, BufferStatus* status, int number) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    if (!rec->BufferList) return TXE_NO_BUFFERS;
    if (!status) return TXE_NULL_STATUS;
    if (number >= rec->BufferMade.count) return TXE_BUFFER_NUMBER_RANGE;
    BufferHeader* h = number == kNextDone ? TX_GetDoneBuffPtr(handle) : FindBuffer(rec, number);
    if (!h) {
        status->doneFlag = kNoBufferWord;
        status->statusFlags = kNoBufferWord;
        status->errorFlags = 0;
        return number == kNextDone ? 0 : TXE_NO_SUCH_BUFFER;
    }
    const int done = DoneFlagOf(h);
    status->id = h->id;
    status->byteSize = h->byteSize;
    status->count1 = h->count1;
    status->count2 = h->count2;
    status->position1 = done == 1 ? OffsetOf(h->position1, h->data) : 0;
    status->position2 = done == 1 ? OffsetOf(h->position2, h->data) : 0;
    status->doneFlag = done;
    status->statusFlags = h->statusFlags;
    status->errorFlags = h->errorFlags;
    status->bufferNumber = h->bufferNumber;
    return 1;
}

} // extern "C"
