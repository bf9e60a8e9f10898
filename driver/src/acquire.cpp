// Acquisition control: initialisation of every kind of logical device, start and stop of the
// analog devices, the application's cursor and the re-arm of done buffers, and the software
// gate.
#include "drv.h"

namespace qbx {

namespace {

constexpr std::uint32_t kSingleBlockMax = 2048; // bytes of the one block of transfer method 1

bool ExternalClock(int source) {
    return source == kClockExternal0 || source == kClockExternal1;
}

bool CounterOpen(DrvBoard& board, int ld) {
    return CounterOf(board, ld) != nullptr;
}

// Conflicts of the input's settings, refused before anything is sent.
// The one block of a single-buffer input.
int CheckSingleBlock(const Analog& a) {
    const BufferNode* first = a.list;
    if (!first->header) return QBXE_NO_BUFFERS;
    // The size is an unsigned count: a negative one is a block of gigabytes.
    if (std::uint32_t(first->header->byteSize) > kSingleBlockMax || first->next != nullptr ||
        a.adc->cycleMode == kDrvCycleContinuous)
        return QBXE_SINGLE_BUFFER;
    return 1;
}

int CheckInput(Analog& a) {
    const DrvAdcRecord& r = *a.adc;
    DrvBoard& board = *a.board;
    if (r.transferMethod == kDrvTransferSingle) {
        if (r.gateSource != 0) return QBXE_SINGLE_GATE;
        if (r.triggerSource != 0) return QBXE_SINGLE_TRIGGER;
        const int single = CheckSingleBlock(a);
        if (single < 0) return single;
    }
    if (CounterOpen(board, 96) && ExternalClock(r.clockSource)) return QBXE_CTR96_CLOCK;
    if (CounterOpen(board, 98) && r.triggerOutput == 1) return QBXE_CTR98_TRIGGER_OUTPUT;
    if (CounterOpen(board, 99) && r.clockOutput == 1) return QBXE_CTR99_CLOCK_OUTPUT;
    return 1;
}

// Conflicts of output 0's settings (output 1 has none), checked before its buffer list.
int CheckOutput(Analog& a) {
    if (a.slot != 1) return 1;
    const DrvDacRecord& r = *a.dac;
    if (r.transferMethod == kDrvTransferSingle) {
        if (r.gateSource != 0) return QBXE_SINGLE_GATE;
        if (r.triggerSource != 0) return QBXE_SINGLE_TRIGGER;
    }
    if (CounterOpen(*a.board, 97) && ExternalClock(r.clockSource)) return QBXE_CTR97_CLOCK;
    return 1;
}

// The counters that share the analog devices' clock and trigger lines.
int CheckCounter(DrvBoard& board, int ld) {
    const Analog* input = AnalogOf(board, vorn::kLdevAdc);
    const Analog* output0 = AnalogOf(board, vorn::kLdevDac0);
    switch (ld) {
    case 96:
        return input && ExternalClock(input->adc->clockSource) ? QBXE_CTR96_CLOCK : 1;
    case 97:
        return output0 && ExternalClock(output0->dac->clockSource) ? QBXE_CTR97_CLOCK : 1;
    case 98:
        return input && input->adc->triggerOutput == 1 ? QBXE_CTR98_TRIGGER_OUTPUT : 1;
    default:
        return input && input->adc->clockOutput == 1 ? QBXE_CTR99_CLOCK_OUTPUT : 1;
    }
}

int InitCounter(DrvBoard& board, int ld) {
    const int check = CheckCounter(board, ld);
    if (check < 0) return check;
    DrvCounterRecord* record = CounterOf(board, ld);
    if (!record) return QBXE_NOT_READY;
    if (Request(board, DrvIoCtrConfigure, record, sizeof *record) != 0) return QBXE_REQUEST_FAILED;
    record->initialised = 1;
    record->inUse = 0;
    if (ld <= vorn::kLdevCtrInLast) record->count = 0;
    return 1;
}

int InitPort(DrvBoard& board, int port) {
    std::int32_t number = port;
    return Request(board, DrvIoDioInitPort, &number, sizeof number) == 0 ? 1 : QBXE_REQUEST_FAILED;
}

bool SingleTransfer(Analog& a) {
    return Wire(a, kTransferMethod) == kDrvTransferSingle;
}

} // namespace

int InitAnalog(Analog& a) {
    if (a.dac) {
        const int check = CheckOutput(a);
        if (check < 0) return check;
    }
    if (!a.list) return QBXE_NO_BUFFERS;
    a.appCursor = a.list;
    if (a.adc) {
        const int check = CheckInput(a);
        if (check < 0) return check;
    }

    // An earlier run may still be delivering: end that before the cursors move.
    a.running.store(0, std::memory_order_seq_cst);
    a.armed.store(0, std::memory_order_release);
    WaitQuiet(a);

    if (SendRecord(a, CodesOf(a).configure) != 0) return QBXE_REQUEST_FAILED;
    a.notifyCursor.store(a.list, std::memory_order_release);
    // The outputs too: a count of a stopped run must not complete a buffer of the next.
    const int drained = DrainSemaphore(a);
    if (drained < 0) return drained;
    if (!SingleTransfer(a)) {
        const int queued = QueueBlocks(a);
        if (queued < 0) return queued;
    }
    a.armed.store(1, std::memory_order_release);
    a.running.store(0, std::memory_order_seq_cst);
    return 1;
}

int RearmBuffer(Analog& a, BufferHeader& header) {
    std::int32_t number = header.bufferNumber;
    return AnalogRequest(a, CodesOf(a).rearm, &number, sizeof number) == 0 ? 1
                                                                           : QBXE_REQUEST_FAILED;
}

int StopAnalog(Analog& a) {
    const std::uint32_t error = AnalogRequest(a, CodesOf(a).stop, nullptr, 0);
    a.running.store(0, std::memory_order_seq_cst);
    a.armed.store(0, std::memory_order_release);
    WaitQuiet(a);
    return error == 0 ? 1 : QBXE_REQUEST_FAILED;
}

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_InitDevice(int bh, int ld) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if (AnalogSlot(ld) >= 0) {
        Analog* a = AnalogOf(*board, ld);
        return a ? InitAnalog(*a) : QBXE_NOT_READY;
    }
    if (IsInputPort(ld) || IsOutputPort(ld)) return InitPort(*board, ld);
    if (CounterSlot(ld) >= 0) return InitCounter(*board, ld);
    return QBXE_INIT_DEVICE;
}

int _DRV_StartDevice(int bh, int ld) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_START_DEVICE, &a);
    if (reached < 0) return reached;
    if (a->dac && SingleTransfer(*a)) return QBXE_START_DEVICE;
    if (a->armed.load(std::memory_order_acquire) != 1) {
        const int init = InitAnalog(*a);
        if (init < 0) return init;
    }
    // The list may have been replaced since the initialisation checked it.
    if (a->adc && SingleTransfer(*a)) {
        const int single = CheckSingleBlock(*a);
        if (single < 0) return single;
    }
    if (!ThreadWaiting(*a)) return QBXE_THREAD_NOT_READY;

    // The thread reads the plan only after it sees running (seq_cst store below).
    a->plan.method = Wire(*a, kNotifyMethod);
    a->plan.window = vp::WindowId(a->adc ? a->adc->notifyWindow : a->dac->notifyWindow);
    a->plan.message = std::uint32_t(Wire(*a, kNotifyMessage));
    a->plan.wParam = a->wParam;
    a->plan.lParam = a->lParam;
    a->plan.callback = a->callback;
    // The numbering restarts only here: the thread has delivered nothing since the last
    // initialisation stopped the old run and waited for it, so no buffer of that run can take
    // a number of this one.
    if (a->adc) a->sequence.store(0, std::memory_order_relaxed);
    a->armed.store(0, std::memory_order_release);
    a->running.store(1, std::memory_order_seq_cst);

    std::uint32_t error;
    if (a->adc && SingleTransfer(*a)) {
        BufferHeader& h = *a->list->header;
        error = AnalogRequest(*a, CodesOf(*a).start, h.data, std::uint32_t(h.byteSize));
    } else {
        error = SendRecord(*a, CodesOf(*a).start);
    }
    if (error != 0) {
        // Nothing runs in the kernel: the device is not running, and the next start
        // initialises it afresh.
        a->running.store(0, std::memory_order_seq_cst);
        return QBXE_REQUEST_FAILED;
    }
    return 1;
}

int _DRV_StopDevice(int bh, int ld, int /*how*/, int /*reserved*/) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_STOP_DEVICE, &a);
    return reached < 0 ? reached : StopAnalog(*a);
}

BufferHeader* _DRV_GetDoneBufferPtr(int bh, int ld) {
    Analog* a = nullptr;
    if (ReachAnalog(bh, ld, kServeAnalogs, 0, &a) != 1) return nullptr;
    BufferNode* node = a->appCursor;
    if (!node || !node->header) return nullptr;
    BufferHeader* h = node->header;
    if (std::atomic_ref<std::int32_t>(h->doneFlag).load(std::memory_order_acquire) != 1)
        return nullptr;
    a->appCursor = h->errorFlags != 0 ? nullptr : node->next;
    return h;
}

int _DRV_ClearBufferDoneFlag(int bh, int ld, BufferHeader* header) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if (!header) return QBXE_NO_BUFFERS;
    if (AnalogSlot(ld) < 0) return 1;
    Analog* a = AnalogOf(*board, ld);
    if (!a) return QBXE_NOT_READY;
    if (a->adc && SingleTransfer(*a)) return 1;
    return RearmBuffer(*a, *header);
}

int _DRV_SetSwGate(int bh, int ld, int gate) {
    Analog* a = nullptr;
    const int reached =
        ReachAnalog(bh, ld, kServeInput | kServeOutput0, QBXE_SET_SW_GATE_DEVICE, &a);
    if (reached < 0) return reached;
    if (SingleTransfer(*a)) return QBXE_SINGLE_GATE;
    Wire(*a, kSwGate) = gate;
    std::int32_t value = gate;
    return AnalogRequest(*a, CodesOf(*a).setGate, &value, sizeof value) == 0 ? 1
                                                                             : QBXE_REQUEST_FAILED;
}

int _DRV_GetSwGate(int bh, int ld) {
    Analog* a = nullptr;
    const int reached =
        ReachAnalog(bh, ld, kServeInput | kServeOutput0, QBXE_GET_SW_GATE_DEVICE, &a);
    if (reached < 0) return reached;
    std::int32_t value = 0;
    return AnalogRequest(*a, CodesOf(*a).getGate, &value, sizeof value) == 0 ? value
                                                                             : QBXE_REQUEST_FAILED;
}

} // extern "C"
