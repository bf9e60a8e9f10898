// The driver's own records: the board table entry, the analog device (its wire record with the
// real pointers, flags and thread beside it), and the helpers that every topic shares.
//
// The library takes no locks. What two threads share is atomic: the running, armed, error and
// sequence words of an analog device, its thread's state, stop, busy and resync words, the
// notification cursor, and the analog pointers of a board (a callback may reach its board
// while the application's thread works on it). The wire records themselves are written only
// by calls of the application (or of a callback acting for it), never by a notification
// thread, so sending them whole never races a thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <thread>

#include "qbx72drv.h"
#include "vorn/devices.h"
#include "vorndm32.h"
#include "vornplat/device.h"
#include "vornplat/handles.h"
#include "vornplat/memory.h"
#include "vornplat/message.h"

namespace qbx {

constexpr int kBoardSlots = 256;
constexpr int kListMax = kDrvListMax;
constexpr std::uint32_t kThreadStack = 8264;
constexpr std::uint32_t kReadyMs = 2000;   // a thread must be waiting within this time
constexpr std::uint32_t kEventRestMs = 10; // the device-event thread rests after each reset

// Thread state words.
constexpr int kThreadWaiting = 1;
constexpr int kThreadWoken = 2;
constexpr int kThreadEnded = 4;
constexpr int kEventThreadRunning = 2;
constexpr int kEventThreadStop = 8;

// Codes the driver reads from the records.
constexpr int kClockInternal = 1210;
constexpr int kClockNoRate = 1200;
constexpr int kClockExternal0 = 1220, kClockExternal1 = 1221;
constexpr int kUnitsHertz = 1;
constexpr int kUnitsTics = 2;
constexpr int kTriggerModePost = 1410;
constexpr int kGateExclusive0 = 2100, kGateExclusive1 = 2110;

struct DrvBoard;

// Queue requests whose completion has not been seen yet, kept until the kernel gives them
// back: an array of overlapped records, one per queued block.
struct PendingQueue {
    vp::Overlapped* records = nullptr;
    int count = 0;
    PendingQueue* next = nullptr; // the board's list of queues a released device left pending
};

// What the notification thread uses for one run, taken from the settings at start.
struct NotifyPlan {
    int method = 0;
    vp::WindowId window = 0;
    std::uint32_t message = 0;
    int wParam = 0;
    int lParam = 0;
    BufferDoneCallback callback = nullptr;
};

// One analog logical device: the input (adc set) or one output (dac set).
struct Analog {
    DrvBoard* board = nullptr;
    int ldev = 0;
    int slot = 0; // 0 input, 1 output 0, 2 output 1
    DrvAdcRecord* adc = nullptr;
    DrvDacRecord* dac = nullptr;

    // The real pointers and parameters beside the wire record's slots.
    BufferNode* list = nullptr;
    BufferNode* appCursor = nullptr; // moved by the application's thread only
    std::atomic<BufferNode*> notifyCursor{nullptr};
    int wParam = 0, lParam = 0;
    BufferDoneCallback callback = nullptr;
    NotifyPlan plan;

    std::atomic<int> running{0}, armed{0}, lastError{0}, sequence{0};

    vp::Handle thread = vp::kNullHandle;
    vp::Handle semaphore = vp::kNullHandle;
    std::atomic<int> state{0};    // kThreadWaiting, kThreadWoken, kThreadEnded
    std::atomic<int> stop{0};     // 1 asks the thread to end
    std::atomic<int> busy{0};     // 1 while the thread looks at or delivers a buffer
    std::atomic<int> resync{0};   // 1 asks the thread to drain stale semaphore counts
    std::atomic<int> orphaned{0}; // 1: released from its own callback, the thread cleans up
    // The notification thread while it runs. Not a thread_local in the thread: this library
    // is unloaded at run time, and thread-local data of unloaded libraries trips tools that
    // walk every thread's storage.
    std::atomic<std::thread::id> ownThread{};

    PendingQueue queued; // the overlapped records of the blocks queued at the last init
};

// One open board (an entry of the board table).
struct DrvBoard {
    int infoValid = 0;
    int boardId = 0;
    int revision = 0;
    int capabilities = 0;
    vp::Handle device = vp::kNullHandle;
    std::atomic<Analog*> analog[3] = {}; // 0, 16, 17
    DrvCounterRecord* counter[4] = {};   // 96, 97, 98, 99
    int index = 0;

    // Each board has its own device event and device-event thread.
    vp::Handle event = vp::kNullHandle;
    vp::Handle eventThread = vp::kNullHandle;
    vp::Handle stopEvent = vp::kNullHandle; // ends the event thread's rests at a close
    std::atomic<int> eventState{0};

    PendingQueue* orphans = nullptr; // queues of released devices still pending in the kernel
};

// ---- records ---------------------------------------------------------------------------

// A zero-filled record of any type, constructed in place (a wire record stays trivial).
template <class T> T* NewRecord() {
    void* memory = vp::MemAlloc(sizeof(T));
    return memory ? new (memory) T() : nullptr;
}
template <class T> void DeleteRecord(T* record) {
    if (!record) return;
    record->~T();
    vp::MemFree(record);
}

// ---- board table (boards.cpp) ----------------------------------------------------------

// The open board of a handle, or null.
DrvBoard* BoardOf(int bh);
bool HasOutputs(const DrvBoard& board);

// ---- logical devices (devices.cpp) -----------------------------------------------------

// Classes of logical device that a function serves.
enum Serves : unsigned {
    kServeInput = 1,
    kServeOutput0 = 2,
    kServeOutput1 = 4,
    kServeCounters = 8,
    kServeAnalogs = kServeInput | kServeOutput0 | kServeOutput1,
};
// The class of a device number (0 for ports and unknown numbers).
unsigned ServeClass(int ld);
// Finds the analog device of a call: 1 with *out set; QBXE_BOARD_NOT_OPEN; `other` for a
// number outside serves; QBXE_NOT_READY for a device that was never opened.
int ReachAnalog(int bh, int ld, unsigned serves, int other, Analog** out);

// Slot of an analog device number (0, 16, 17), or -1.
int AnalogSlot(int ld);
// Slot of a counter number (96-99), or -1.
int CounterSlot(int ld);
bool IsInputPort(int ld);
bool IsOutputPort(int ld);
Analog* AnalogOf(DrvBoard& board, int ld);
DrvCounterRecord* CounterOf(DrvBoard& board, int ld);
int OpenDevice(DrvBoard& board, int ld);
int ReleaseDevice(DrvBoard& board, int ld);

// A 32-bit field of a wire record by offset.
inline std::int32_t& FieldAt(void* record, std::size_t offset) {
    return *reinterpret_cast<std::int32_t*>(static_cast<unsigned char*>(record) + offset);
}

// The settings both analog records carry, as offsets into each.
struct AnalogField {
    std::size_t adc;
    std::size_t dac;
};
#define QBX_ANALOG_FIELD(field)                                                                    \
    AnalogField {                                                                                  \
        offsetof(DrvAdcRecord, field), offsetof(DrvDacRecord, field)                               \
    }
inline std::int32_t& Wire(Analog& a, AnalogField f) {
    return a.adc ? FieldAt(a.adc, f.adc) : FieldAt(a.dac, f.dac);
}
inline constexpr AnalogField kTransferMethod = QBX_ANALOG_FIELD(transferMethod);
inline constexpr AnalogField kCycleMode = QBX_ANALOG_FIELD(cycleMode);
inline constexpr AnalogField kNotifyMethod = QBX_ANALOG_FIELD(notifyMethod);
inline constexpr AnalogField kClockSource = QBX_ANALOG_FIELD(clockSource);
inline constexpr AnalogField kClockOutput = QBX_ANALOG_FIELD(clockOutput);
inline constexpr AnalogField kTriggerMode = QBX_ANALOG_FIELD(triggerMode);
inline constexpr AnalogField kTriggerSource = QBX_ANALOG_FIELD(triggerSource);
inline constexpr AnalogField kTriggerOutput = QBX_ANALOG_FIELD(triggerOutput);
inline constexpr AnalogField kGateSource = QBX_ANALOG_FIELD(gateSource);
inline constexpr AnalogField kSwGate = QBX_ANALOG_FIELD(swGate);
inline constexpr AnalogField kPackedData = QBX_ANALOG_FIELD(packedData);
inline constexpr AnalogField kNotifyMessage = QBX_ANALOG_FIELD(notifyMessage);

// ---- kernel request channel (channel.cpp) ----------------------------------------------

// The requests of one analog stream; 0 where the stream has none.
struct StreamCodes {
    std::uint32_t configure, registerSemaphore, stop, setGate, getGate, queue, rearm, start,
        writeValue;
};
const StreamCodes& CodesOf(const Analog& a);

// Sends a request that must complete at once: 0, or the system error.
std::uint32_t Request(DrvBoard& board, std::uint32_t code, void* buffer, std::uint32_t size);
// The same for an analog device; a failure is kept as its board error.
std::uint32_t AnalogRequest(Analog& a, std::uint32_t code, void* buffer, std::uint32_t size);
// Sends the device's wire record whole, with its flags brought up to date.
std::uint32_t SendRecord(Analog& a, std::uint32_t code);
// Queues every block of the list with an overlapped record of the device's own: 1,
// QBXE_QUEUE_FAILED or QBXE_NO_MEMORY.
int QueueBlocks(Analog& a);
// Frees the device's queue records once the kernel gave every block back; otherwise hands
// them to the board, which frees them after closing the kernel device.
void RetireQueue(Analog& a);
void FreeOrphanQueues(DrvBoard& board);

// ---- notification threads (notify.cpp) -------------------------------------------------

// Polls a thread's word until it reads value or ms have passed (kInfinite: no limit): it
// yields at first, then sleeps a millisecond between looks, so that on a busy machine the
// thread it waits for gets a processor.
bool PollFor(const std::atomic<int>& word, int value, std::uint32_t ms);

int StartNotifyThread(Analog& a);
// Ends the thread; returns false when called on that thread (it then cleans up after itself).
bool StopNotifyThread(Analog& a);
// Waits until every thread released from its own callback has ended (but the caller's own).
void WaitForOrphanThreads();
// True on the notification thread of a.
bool OnOwnThread(const Analog& a);
// Waits until no buffer of a is being delivered (skipped on a's own thread).
void WaitQuiet(Analog& a);
// Takes stale counts off the semaphore so that none of them is taken for a buffer of the next
// run: QBXE_THREAD_NOT_READY when the thread does not answer within 2000 ms.
int DrainSemaphore(Analog& a);
// Polls the thread until it waits on its semaphore (skipped on a's own thread).
bool ThreadWaiting(Analog& a);
void FreeAnalog(Analog* a);

// ---- acquisition (acquire.cpp, cursors.cpp) --------------------------------------------

int InitAnalog(Analog& a);
int StopAnalog(Analog& a);
int RearmBuffer(Analog& a, BufferHeader& header);

// ---- results ---------------------------------------------------------------------------

// Pending queue requests answer with this; not an error.
constexpr std::uint32_t kPending = vp::kErrIoPending;

} // namespace qbx
