// The kernel request channel: the requests of each analog stream, the sending of requests
// that must complete at once (each with an overlapped record that carries the board's device
// event), and the queue requests, whose records live with the device until the kernel gives
// their blocks back.
#include "drv.h"

namespace qbx {

namespace {

// The requests of the input, output 0 and output 1, by analog slot. Output 1 has no software
// gate, the input no single value.
constexpr StreamCodes kStreamCodes[3] = {
    {DrvIoAdcConfigure, DrvIoAdcRegisterSemaphore, DrvIoAdcStop, DrvIoAdcSetSwGate,
     DrvIoAdcGetSwGate, DrvIoAdcQueueBuffer, DrvIoAdcRearmBuffer, DrvIoAdcStart, 0},
    {DrvIoDacConfigure0, DrvIoDacRegisterSemaphore0, DrvIoDacStop0, DrvIoDacSetSwGate,
     DrvIoDacGetSwGate, DrvIoDacQueueBuffer0, DrvIoDacRearmBuffer0, DrvIoDacStart0,
     DrvIoDacWriteValue0},
    {DrvIoDacConfigure1, DrvIoDacRegisterSemaphore1, DrvIoDacStop1, 0, 0, DrvIoDacQueueBuffer1,
     DrvIoDacRearmBuffer1, DrvIoDacStart1, DrvIoDacWriteValue1},
};

static_assert(DrvIoDacForOutput(DrvIoDacConfigure0, 1) == DrvIoDacConfigure1);
static_assert(DrvIoDacForOutput(DrvIoDacStop0, 1) == DrvIoDacStop1);
static_assert(DrvIoDacForOutput(DrvIoDacStart0, 1) == DrvIoDacStart1);

// Brings the wire record's flags up to date with the words the threads share.
void SyncFlags(Analog& a) {
    const int running = a.running.load(std::memory_order_acquire);
    const int armed = a.armed.load(std::memory_order_acquire);
    const int lastError = a.lastError.load(std::memory_order_acquire);
    if (a.adc) {
        a.adc->running = running;
        a.adc->armed = armed;
        a.adc->lastError = lastError;
        a.adc->sequenceCounter = a.sequence.load(std::memory_order_acquire);
    } else {
        a.dac->running = running;
        a.dac->armed = armed;
        a.dac->lastError = lastError;
    }
}

// At most this many blocks are queued: a list that never ends and never comes back to its
// first node is refused rather than followed for ever.
constexpr int kMaxQueued = 65536;

bool AnyPending(const PendingQueue& q) {
    for (int i = 0; i < q.count; ++i)
        if (q.records[i].status.load(std::memory_order_acquire) == kPending) return true;
    return false;
}

void FreeRecords(PendingQueue& q) {
    for (int i = 0; i < q.count; ++i)
        q.records[i].~Overlapped();
    vp::MemFree(q.records);
    q.records = nullptr;
    q.count = 0;
}

// The number of nodes from the list's first node until null or back at the first, or -1.
int CountNodes(const BufferNode* first) {
    int n = 0;
    for (const BufferNode* node = first; node; node = node->next) {
        if (n == kMaxQueued) return -1;
        ++n;
        if (node->next == first) break;
    }
    return n;
}

} // namespace

const StreamCodes& CodesOf(const Analog& a) {
    return kStreamCodes[a.slot];
}

std::uint32_t Request(DrvBoard& board, std::uint32_t code, void* buffer, std::uint32_t size) {
    if (code == 0) return vp::kErrInvalidFunction;
    vp::Overlapped overlapped;
    overlapped.event = board.event;
    std::uint32_t bytes = 0;
    if (vp::DeviceControl(board.device, code, buffer, size, &bytes, &overlapped)) return 0;
    const std::uint32_t error = vp::LastError();
    if (error == kPending) {
        // Only queue requests may pend; this record lives on the stack, so the completion is
        // awaited before it goes, and the request still counts as failed.
        vp::DeviceResult(board.device, &overlapped, &bytes, true);
        return kPending;
    }
    return error != 0 ? error : vp::kErrGenFailure;
}

std::uint32_t AnalogRequest(Analog& a, std::uint32_t code, void* buffer, std::uint32_t size) {
    const std::uint32_t error = Request(*a.board, code, buffer, size);
    if (error != 0) a.lastError.store(int(error), std::memory_order_release);
    return error;
}

std::uint32_t SendRecord(Analog& a, std::uint32_t code) {
    SyncFlags(a);
    if (a.adc) return AnalogRequest(a, code, a.adc, sizeof *a.adc);
    return AnalogRequest(a, code, a.dac, sizeof *a.dac);
}

int QueueBlocks(Analog& a) {
    RetireQueue(a);
    const int count = CountNodes(a.list);
    if (count < 0) return QBXE_QUEUE_FAILED;
    for (const BufferNode* node = a.list; node; node = node->next) {
        if (!node->header || !node->header->data) return QBXE_NO_BUFFERS;
        // A negative size would reach the kernel as a block of gigabytes.
        if (node->header->byteSize < 0) {
            a.lastError.store(int(vp::kErrInvalidParameter), std::memory_order_release);
            return QBXE_QUEUE_FAILED;
        }
        if (node->next == a.list) break;
    }
    void* memory = vp::MemAlloc(sizeof(vp::Overlapped) * std::size_t(count));
    if (!memory) return QBXE_NO_MEMORY;
    auto* records = static_cast<vp::Overlapped*>(memory);
    for (int i = 0; i < count; ++i)
        new (&records[i]) vp::Overlapped();
    a.queued.records = records;
    a.queued.count = count;

    const std::uint32_t code = CodesOf(a).queue;
    const BufferNode* node = a.list;
    for (int i = 0; i < count; ++i, node = node->next) {
        BufferHeader& h = *node->header;
        records[i].event = a.board->event;
        if (vp::DeviceControl(a.board->device, code, h.data, std::uint32_t(h.byteSize), nullptr,
                              &records[i]))
            continue;
        const std::uint32_t error = vp::LastError();
        if (error != kPending) {
            a.lastError.store(int(error), std::memory_order_release);
            return QBXE_QUEUE_FAILED;
        }
    }
    return 1;
}

void RetireQueue(Analog& a) {
    if (!a.queued.records) return;
    if (!AnyPending(a.queued)) {
        FreeRecords(a.queued);
        return;
    }
    // Still owned by the kernel: the board frees them once its device is closed.
    if (auto* kept = NewRecord<PendingQueue>()) {
        *kept = a.queued;
        kept->next = a.board->orphans;
        a.board->orphans = kept;
    }
    a.queued = PendingQueue{};
}

void FreeOrphanQueues(DrvBoard& board) {
    while (PendingQueue* q = board.orphans) {
        board.orphans = q->next;
        for (int i = 0; i < q->count; ++i)
            vp::DeviceResult(board.device, &q->records[i], nullptr, true);
        FreeRecords(*q);
        DeleteRecord(q);
    }
}

} // namespace qbx
