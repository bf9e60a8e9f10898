// The logical devices of a board: their numbers, and opening (command 104) and releasing
// (command 105) their records.
#include "drv.h"

namespace qbx {

namespace {

constexpr std::int32_t kSemaphoreMax = 0x7FFFFFFF;

int OpenAnalog(DrvBoard& board, int ld) {
    const int slot = AnalogSlot(ld);
    if (slot > 0 && !HasOutputs(board)) return QBXE_NO_OUTPUTS;
    // Tlxcore opens a device once per board; a second open must not make a second record,
    // semaphore and thread.
    if (board.analog[slot].load(std::memory_order_acquire)) return 1;

    Analog* a = NewRecord<Analog>();
    if (!a) return QBXE_NO_MEMORY;
    a->board = &board;
    a->ldev = ld;
    a->slot = slot;
    if (slot == 0) {
        a->adc = vp::AllocRecord<DrvAdcRecord>();
        if (a->adc) a->adc->ldev = ld;
    } else {
        a->dac = vp::AllocRecord<DrvDacRecord>();
        if (a->dac) a->dac->ldev = ld;
    }
    a->semaphore = (a->adc || a->dac) ? vp::SemaphoreCreate(0, kSemaphoreMax) : vp::kNullHandle;
    if (a->semaphore == vp::kNullHandle) {
        FreeAnalog(a);
        return QBXE_NO_MEMORY;
    }
    // A failed open frees what it made, so that the next open starts afresh rather than
    // finding a record without its thread.
    std::uint32_t id = a->semaphore;
    if (AnalogRequest(*a, CodesOf(*a).registerSemaphore, &id, sizeof id) != 0) {
        FreeAnalog(a);
        return QBXE_REQUEST_FAILED;
    }
    const int started = StartNotifyThread(*a);
    if (started < 0) {
        FreeAnalog(a);
        return started;
    }
    if (a->adc) {
        a->adc->semaphoreHandle = a->semaphore;
        a->adc->threadHandle = a->thread;
    } else {
        a->dac->semaphoreHandle = a->semaphore;
        a->dac->threadHandle = a->thread;
    }
    board.analog[slot].store(a, std::memory_order_release);
    return 1;
}

int OpenCounter(DrvBoard& board, int ld) {
    DrvCounterRecord*& record = board.counter[CounterSlot(ld)];
    if (record) return 1;
    record = vp::AllocRecord<DrvCounterRecord>();
    if (!record) return QBXE_NO_MEMORY;
    record->ldev = ld;
    return 1;
}

int ReleaseAnalog(DrvBoard& board, int ld) {
    const int slot = AnalogSlot(ld);
    Analog* a = board.analog[slot].load(std::memory_order_acquire);
    if (!a) return 1;
    if (slot > 0 && !HasOutputs(board)) return QBXE_NO_OUTPUTS;
    // The stop before the release gave the queued blocks back; should it have failed, the
    // board keeps their records until the kernel device is closed.
    RetireQueue(*a);
    board.analog[slot].store(nullptr, std::memory_order_release);
    if (StopNotifyThread(*a)) FreeAnalog(a);
    return 1;
}

int ReleaseCounter(DrvBoard& board, int ld) {
    DrvCounterRecord*& record = board.counter[CounterSlot(ld)];
    if (!record) return 1;
    Request(board, DrvIoCtrConfigure, record, sizeof *record);
    vp::MemFree(record);
    record = nullptr;
    return 1;
}

} // namespace

int AnalogSlot(int ld) {
    switch (ld) {
    case vorn::kLdevAdc:
        return 0;
    case vorn::kLdevDac0:
        return 1;
    case vorn::kLdevDac1:
        return 2;
    default:
        return -1;
    }
}

int CounterSlot(int ld) {
    return ld >= vorn::kLdevCtrInFirst && ld <= vorn::kLdevCtrOutLast ? ld - vorn::kLdevCtrInFirst
                                                                      : -1;
}

bool IsInputPort(int ld) {
    return ld >= vorn::kLdevDinFirst && ld <= vorn::kLdevDinLast;
}
bool IsOutputPort(int ld) {
    return ld >= vorn::kLdevDotFirst && ld <= vorn::kLdevDotLast;
}

unsigned ServeClass(int ld) {
    constexpr unsigned kAnalogClasses[] = {kServeInput, kServeOutput0, kServeOutput1};
    const int slot = AnalogSlot(ld);
    if (slot >= 0) return kAnalogClasses[slot];
    return CounterSlot(ld) >= 0 ? kServeCounters : 0u;
}

Analog* AnalogOf(DrvBoard& board, int ld) {
    const int slot = AnalogSlot(ld);
    return slot < 0 ? nullptr : board.analog[slot].load(std::memory_order_acquire);
}

DrvCounterRecord* CounterOf(DrvBoard& board, int ld) {
    const int slot = CounterSlot(ld);
    return slot < 0 ? nullptr : board.counter[slot];
}

int ReachAnalog(int bh, int ld, unsigned serves, int other, Analog** out) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if ((ServeClass(ld) & serves & kServeAnalogs) == 0) return other;
    *out = AnalogOf(*board, ld);
    return *out ? 1 : QBXE_NOT_READY;
}

int OpenDevice(DrvBoard& board, int ld) {
    if (AnalogSlot(ld) >= 0) return OpenAnalog(board, ld);
    if (CounterSlot(ld) >= 0) return OpenCounter(board, ld);
    return 1; // ports and unknown numbers have no record
}

int ReleaseDevice(DrvBoard& board, int ld) {
    if (AnalogSlot(ld) >= 0) return ReleaseAnalog(board, ld);
    if (CounterSlot(ld) >= 0) return ReleaseCounter(board, ld);
    return 1;
}

} // namespace qbx
