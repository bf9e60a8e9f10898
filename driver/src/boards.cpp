// The board table: opening and closing boards (commands 102 and 103), each board's device
// event with its thread, the board queries, and the dispatch of _DRV_DriverMain.
#include <type_traits>

#include "drv.h"
#include "vorn/drvtable.h"

// Every export has exactly the signature of its DriverTable slot.
// clang-format off
#define QBX_EXPORTS(X)                                                                             \
    X(_DRV_DriverMain) X(_DRV_SetDataTransferMethod) X(_DRV_SetCycleMode)                          \
    X(_DRV_SetBufferNotifyMethod) X(_DRV_SetBufferMessageHandler)                                  \
    X(_DRV_SetBufferMessageHandlerParams) X(_DRV_SetBufferCallBackFunc) X(_DRV_GetBoardId)         \
    X(_DRV_GetBoardVersion) X(_DRV_GetDriverVersion) X(_DRV_StopDevice) X(_DRV_InitDevice)         \
    X(_DRV_StartDevice) X(_DRV_GetDevStatus) X(_DRV_SetChanGainList) X(_DRV_SetPanelGainList)      \
    X(_DRV_SetExpPanelList) X(_DRV_SetCjList) X(_DRV_SetClkSource) X(_DRV_SetClkOutput)            \
    X(_DRV_GetActualClkRate) X(_DRV_SetTriggerMode) X(_DRV_SetTriggerSource)                       \
    X(_DRV_SetTriggerSrcSignal) X(_DRV_SetTriggerOutput) X(_DRV_SetPostSampleCounts)               \
    X(_DRV_SetGateSource) X(_DRV_SetSwGate) X(_DRV_GetSwGate) X(_DRV_SetDataOffset)                \
    X(_DRV_SetDataOffsetList) X(_DRV_SetBurstMode) X(_DRV_SetInputConfigList) X(_DRV_SetBuffers)   \
    X(_DRV_GetDoneBufferPtr) X(_DRV_ClearBufferDoneFlag) X(_DRV_SetDaOutput) X(_DRV_DigInput)      \
    X(_DRV_DigBitsTest) X(_DRV_DigOutput) X(_DRV_DemuxData) X(_DRV_DemuxDataSet)                   \
    X(_DRV_SetPackedData) X(_DRV_GetBoardError) X(_DRV_SetErrOnTriggerOverrun)                     \
    X(_DRV_SetCtrMode) X(_DRV_CounterOut) X(_DRV_CounterIn)
// clang-format on
#define QBX_CHECK_SIGNATURE(name)                                                                  \
    static_assert(std::is_same_v<decltype(&name), vorn::DrvFn##name>, #name);
QBX_EXPORTS(QBX_CHECK_SIGNATURE)
#define QBX_COUNT_EXPORT(name) +1
static_assert(0 QBX_EXPORTS(QBX_COUNT_EXPORT) == 48);
#undef QBX_COUNT_EXPORT
#undef QBX_CHECK_SIGNATURE

namespace qbx {

namespace {

// The table of open boards; its index is the driver board handle. Only calls of the
// application open and close boards; notification threads and callbacks may look entries up.
struct BoardTable {
    std::atomic<DrvBoard*> slots[kBoardSlots] = {};
    int openCount = 0;
    int nextHint = 0; // grows with every slot taken, never lowered
};
BoardTable gTable;

// Waits on the board's event and resets it, until asked to stop. Every request of the board
// signals the event, and with 16 boards streaming a thread woken by each of them took a fifth
// of the processors. So after each reset the thread rests a while on its own stop event:
// requests meanwhile find nobody asleep on the board's event and wake nobody, and a streaming
// board wakes the thread once a rest. It stays in the normal scheduling class, so that a
// close, which waits for its end, gets it as soon as a busy machine runs any thread (in the
// idle class it ran only when a processor was free, and without privileges a program cannot
// lift a thread out of that class again).
std::uint32_t EventThread(void* argument) {
    auto* board = static_cast<DrvBoard*>(argument);
    board->eventState.store(kEventThreadRunning, std::memory_order_release);
    for (;;) {
        if (vp::Wait(board->event, vp::kInfinite) != vp::kWaitObject0) break;
        if (board->eventState.load(std::memory_order_acquire) == kEventThreadStop) break;
        if (!vp::EventReset(board->event)) break;
        if (vp::Wait(board->stopEvent, kEventRestMs) != vp::kWaitTimeout) break;
    }
    board->eventState.store(kThreadEnded, std::memory_order_release);
    return 0;
}

bool StartEventThread(DrvBoard& board) {
    board.stopEvent = vp::EventCreate(true, false);
    if (board.stopEvent == vp::kNullHandle) return false;
    board.eventThread = vp::ThreadCreate(&EventThread, &board, kThreadStack);
    return board.eventThread != vp::kNullHandle &&
           PollFor(board.eventState, kEventThreadRunning, kReadyMs);
}

// Asks the event thread to end. The stop event ends a rest and stays signalled.
void AskEventThreadToStop(DrvBoard& board) {
    if (board.eventThread == vp::kNullHandle) return;
    board.eventState.store(kEventThreadStop, std::memory_order_release);
    vp::EventSet(board.stopEvent);
    vp::EventSet(board.event);
}

// Waits until the event thread asked to stop has ended, and only then frees what it uses. The
// wait sleeps on the thread's handle: a close that polled, yielding, kept the processor the
// thread needed on a busy machine. A request resets the event just before it completes, so a
// stop signal can be reset by the thread itself before it looks at its state word: the event
// is signalled again until the thread has ended.
void EndEventThread(DrvBoard& board) {
    if (board.eventThread != vp::kNullHandle) {
        while (vp::Wait(board.eventThread, 20) == vp::kWaitTimeout)
            vp::EventSet(board.event);
        vp::HandleClose(board.eventThread);
        board.eventThread = vp::kNullHandle;
    }
    if (board.stopEvent != vp::kNullHandle) vp::HandleClose(board.stopEvent);
    board.stopEvent = vp::kNullHandle;
}

// The next free slot: the hint while it is inside the table, then the lowest free entry.
int TakeSlot() {
    if (gTable.openCount >= kBoardSlots) return QBXE_TABLE_FULL;
    if (gTable.nextHint < kBoardSlots) {
        const int slot = gTable.nextHint;
        return gTable.slots[slot].load() ? QBXE_TABLE_FULL : slot;
    }
    for (int slot = 0; slot < kBoardSlots; ++slot)
        if (!gTable.slots[slot].load()) return slot;
    return QBXE_TABLE_FULL;
}

// Releases every logical device, closes the kernel device, ends the event thread and empties
// the slot.
void ReleaseBoard(DrvBoard* board) {
    // On a busy machine every thread the close waits for takes its turn on a processor: the
    // event thread ends while the devices are released, rather than after them.
    AskEventThreadToStop(*board);
    // A device released from its own callback still hands its queue to the board as it ends.
    WaitForOrphanThreads();
    for (int ld : {vorn::kLdevAdc, vorn::kLdevDac0, vorn::kLdevDac1, 96, 97, 98, 99}) {
        _DRV_StopDevice(board->index, ld, 0, 0);
        ReleaseDevice(*board, ld);
    }
    if (board->device != vp::kNullHandle) vp::HandleClose(board->device);
    board->device = vp::kNullHandle;
    FreeOrphanQueues(*board);
    EndEventThread(*board);
    if (board->event != vp::kNullHandle) {
        vp::EventReset(board->event);
        vp::HandleClose(board->event);
    }
    gTable.slots[board->index].store(nullptr);
    --gTable.openCount;
    DeleteRecord(board);
}

// Reads the board information and checks the identity.
int ReadBoardInfo(DrvBoard& board, int expected) {
    DrvBoardInfo info{};
    if (Request(board, DrvIoBoardInfo, &info, sizeof info) != 0) return QBXE_REQUEST_FAILED;
    board.boardId = info.deviceId;
    if (board.boardId != expected) return QBXE_WRONG_BOARD;
    board.infoValid = 1;
    board.revision = info.revisionId;
    board.capabilities = info.subsystemId;
    return 1;
}

int OpenBoard(unsigned argument, const char* devicePath) {
    const vp::Handle device = vp::DeviceOpen(devicePath);
    if (device == vp::kNullHandle) return QBXE_OPEN_FAILED;
    const vp::Handle event = vp::EventCreate(true, false);
    if (event == vp::kNullHandle) {
        vp::HandleClose(device);
        return QBXE_EVENT_FAILED;
    }
    const int slot = TakeSlot();
    DrvBoard* board = slot < 0 ? nullptr : NewRecord<DrvBoard>();
    if (!board) {
        vp::HandleClose(event);
        vp::HandleClose(device);
        return slot < 0 ? slot : QBXE_NO_MEMORY;
    }
    board->index = slot;
    board->event = event;
    gTable.slots[slot].store(board);
    ++gTable.openCount;
    if (gTable.nextHint < kBoardSlots) ++gTable.nextHint;
    board->device = device;
    if (!StartEventThread(*board)) {
        ReleaseBoard(board);
        return QBXE_THREAD_NOT_READY;
    }
    const int expected = int(argument >> 16);
    board->boardId = expected;
    const int result = ReadBoardInfo(*board, expected);
    if (result < 0) {
        ReleaseBoard(board);
        return result;
    }
    return slot;
}

} // namespace

DrvBoard* BoardOf(int bh) {
    if (bh < 0 || bh >= kBoardSlots) return nullptr;
    return gTable.slots[bh].load();
}

bool HasOutputs(const DrvBoard& board) {
    return (board.capabilities & kDrvCapAnalogOutputs) != 0;
}

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_DriverMain(int bh, int command, unsigned argument, const char* devicePath) {
    if (command == vorn::kDrvOpenBoard) return OpenBoard(argument, devicePath);
    const bool known = command == vorn::kDrvCloseBoard || command == vorn::kDrvOpenDevice ||
                       command == vorn::kDrvReleaseDevice;
    if (!known) return QBXE_BAD_COMMAND;
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    const int ld = int(argument);
    switch (command) {
    case vorn::kDrvCloseBoard:
        ReleaseBoard(board);
        return 1;
    case vorn::kDrvOpenDevice:
        return OpenDevice(*board, ld);
    default:
        _DRV_StopDevice(bh, ld, 0, 0);
        return ReleaseDevice(*board, ld);
    }
}

int _DRV_GetBoardId(int bh) {
    const DrvBoard* board = BoardOf(bh);
    return board ? board->boardId : QBXE_BOARD_NOT_OPEN;
}

int _DRV_GetBoardVersion(int bh) {
    const DrvBoard* board = BoardOf(bh);
    return board ? board->revision : QBXE_BOARD_NOT_OPEN;
}

double _DRV_GetDriverVersion(void) {
    return 1.0;
}

} // extern "C"
