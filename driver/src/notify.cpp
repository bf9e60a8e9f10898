// The notification thread of an analog device: it turns each release of the buffer-done
// semaphore into a finished buffer and tells the application by a posted message or a
// callback (or, on an output in method 5, re-arms the buffer without telling anyone).
//
// Hand-shakes with the application's calls, all lock-free:
// - busy is 1 while the thread looks at the running flag and delivers a buffer. A stop clears
//   running and then waits for busy to read 0 (both sequentially consistent), so once it
//   returns no buffer of the run is touched until the next start.
// - resync asks the thread to take every count left on the semaphore. Initialisation uses it
//   after the kernel was configured (which ends any run), so a count that a stopped run left
//   behind is never taken for a buffer of the next run, even by a thread that had already been
//   woken by it: the application's thread only drains through the notification thread, which
//   holds no count it has not looked at once it answers.
// - A release sets stop, releases the semaphore whatever the state, and frees the record only
//   after the thread has ended. Released from the thread's own callback, it cannot wait for
//   itself: the thread then frees its record as it ends, and closing the board (or unloading
//   the library) waits for it instead.
#include "drv.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "vornplat/message.h"

namespace qbx {

namespace {

constexpr std::uint32_t kLow16 = 0xFFFF;
constexpr std::uint64_t kSpinMs = 2; // yield this long before sleeping between polls

// The resync word.
constexpr int kResyncNone = 0;
constexpr int kResyncAsked = 1;
constexpr int kResyncReleased = 2;

constexpr std::uint32_t kUnloadWaitMs = 10000;

// Threads released from their own callback end by themselves, after their callback returned.
// Their handles are kept here so that closing a board, or unloading this library, waits until
// each has left the library's code: the platform signals a handle only after its thread's
// routine has returned. A thread cannot wait for itself and is skipped.
class OrphanThreads {
  public:
    ~OrphanThreads() { WaitAll(kUnloadWaitMs); }

    void Add(vp::Handle thread) {
        std::lock_guard lock(mutex_);
        threads_.push_back({std::this_thread::get_id(), thread});
    }

    void WaitAll(std::uint32_t ms) {
        std::vector<Orphan> others;
        {
            std::lock_guard lock(mutex_);
            const std::thread::id self = std::this_thread::get_id();
            for (auto it = threads_.begin(); it != threads_.end();) {
                if (it->id == self) {
                    ++it;
                    continue;
                }
                others.push_back(*it);
                it = threads_.erase(it);
            }
        }
        for (const Orphan& o : others) {
            vp::Wait(o.thread, ms);
            vp::HandleClose(o.thread);
        }
    }

  private:
    struct Orphan {
        std::thread::id id;
        vp::Handle thread;
    };
    std::mutex mutex_;
    std::vector<Orphan> threads_;
};

OrphanThreads gOrphans;

// A notice that cannot be delivered ends the run and is kept as the board error, so that the
// application learns of it from _DRV_GetDevStatus and _DRV_GetBoardError. The kernel's run
// ends first: it would fill on into buffers nobody hears of, and an application that sees the
// device stopped may free or re-arm the list before it initialises the device again.
void Undeliverable(Analog& a, std::uint32_t error) {
    a.lastError.store(int(error != 0 ? error : vp::kErrGenFailure), std::memory_order_release);
    Request(*a.board, CodesOf(a).stop, nullptr, 0);
    a.running.store(0, std::memory_order_seq_cst);
}

void Post(Analog& a, std::intptr_t wParam, std::intptr_t lParam) {
    if (!vp::PostMessage(a.plan.window, a.plan.message & kLow16, wParam, lParam))
        Undeliverable(a, vp::LastError());
}

// Output method 5: the buffer goes back to the kernel as the core library would re-arm it.
void Recycle(Analog& a, BufferHeader& h) {
    vorn::RearmHeader(h);
    RearmBuffer(a, h);
}

void Notify(Analog& a, BufferHeader& h, std::int32_t error) {
    switch (a.plan.method) {
    case vorn::kNotifyMessage:
        Post(a, std::intptr_t(std::uint32_t(h.bufferNumber) & kLow16),
             reinterpret_cast<std::intptr_t>(&h));
        break;
    case vorn::kNotifyCallback:
        if (a.plan.callback)
            a.plan.callback(h.bufferNumber, &h, h.sequenceNumber, 0);
        else
            Undeliverable(a, vp::kErrInvalidParameter);
        break;
    case vorn::kNotifyMessageParams:
        Post(a, a.plan.wParam, a.plan.lParam);
        break;
    case vorn::kNotifyRearmOutput:
        if (a.dac && error == 0) Recycle(a, h);
        break;
    default:
        break;
    }
}

// Takes the next buffer by the notification cursor and notifies it.
void Deliver(Analog& a) {
    BufferNode* node = a.notifyCursor.load(std::memory_order_acquire);
    if (!node) {
        a.running.store(0, std::memory_order_seq_cst);
        return;
    }
    BufferHeader& h = *node->header;
    const std::int32_t error =
        std::atomic_ref<std::int32_t>(h.errorFlags).load(std::memory_order_acquire);
    BufferNode* next = error != 0 ? nullptr : node->next;
    a.notifyCursor.store(next, std::memory_order_release);
    // The sequence number goes first: whoever sees the done flag sees it too.
    if (a.adc) {
        const int sequence = a.sequence.fetch_add(1, std::memory_order_relaxed);
        std::atomic_ref<std::int32_t>(h.sequenceNumber).store(sequence, std::memory_order_release);
    }
    std::atomic_ref<std::int32_t>(h.doneFlag).store(1, std::memory_order_release);
    if (error != 0 || !next) a.running.store(0, std::memory_order_seq_cst);
    Notify(a, h, error);
}

void Drain(vp::Handle semaphore) {
    while (vp::Wait(semaphore, 0) == vp::kWaitObject0) {
    }
}

std::uint32_t NotifyThread(void* argument) {
    Analog* a = static_cast<Analog*>(argument);
    a->ownThread.store(std::this_thread::get_id(), std::memory_order_release);
    for (;;) {
        a->state.store(kThreadWaiting, std::memory_order_seq_cst);
        const std::uint32_t woken = vp::Wait(a->semaphore, vp::kInfinite);
        a->state.store(kThreadWoken, std::memory_order_seq_cst);
        if (a->stop.load(std::memory_order_acquire) == 1 || woken != vp::kWaitObject0) break;
        a->busy.store(1, std::memory_order_seq_cst);
        if (a->resync.load(std::memory_order_acquire) != kResyncNone) {
            // The count that asked for this may still be on its way: wait until it is in.
            PollFor(a->resync, kResyncReleased, vp::kInfinite);
            Drain(a->semaphore);
            a->resync.store(kResyncNone, std::memory_order_release);
        } else if (a->running.load(std::memory_order_seq_cst) == 1) {
            Deliver(*a);
        }
        a->busy.store(0, std::memory_order_seq_cst);
    }
    a->ownThread.store(std::thread::id(), std::memory_order_release);
    // Only this thread sets orphaned (from its own callback), so reading it is no race.
    if (a->orphaned.load(std::memory_order_relaxed) == 1) {
        FreeAnalog(a);
        return 0;
    }
    a->state.store(kThreadEnded, std::memory_order_seq_cst);
    return 0;
}

} // namespace

bool PollFor(const std::atomic<int>& word, int value, std::uint32_t ms) {
    const std::uint64_t start = vp::TickCount64();
    for (;;) {
        if (word.load(std::memory_order_seq_cst) == value) return true;
        const std::uint64_t spent = vp::TickCount64() - start;
        if (ms != vp::kInfinite && spent > ms) return false;
        if (spent < kSpinMs)
            vp::YieldThread();
        else
            vp::Sleep(1);
    }
}

bool OnOwnThread(const Analog& a) {
    return a.ownThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

int StartNotifyThread(Analog& a) {
    a.stop.store(0, std::memory_order_release);
    a.thread = vp::ThreadCreate(&NotifyThread, &a, kThreadStack);
    if (a.thread == vp::kNullHandle) return QBXE_THREAD_NOT_READY;
    if (PollFor(a.state, kThreadWaiting, kReadyMs)) return 1;
    StopNotifyThread(a);
    return QBXE_THREAD_NOT_READY;
}

bool StopNotifyThread(Analog& a) {
    if (a.thread == vp::kNullHandle) return true;
    a.stop.store(1, std::memory_order_release);
    if (OnOwnThread(a)) {
        a.orphaned.store(1, std::memory_order_relaxed);
        // The handle outlives the record, which the thread frees as it ends.
        gOrphans.Add(a.thread);
        a.thread = vp::kNullHandle;
        vp::SemaphoreRelease(a.semaphore, 1);
        return false;
    }
    // Whatever the state reads: a thread about to wait must find a count.
    vp::SemaphoreRelease(a.semaphore, 1);
    // A thread inside a long callback still uses the record: it is freed only after the end.
    // The wait sleeps on the thread's handle rather than polling, yielding, on its state: on a
    // busy machine the poll kept the processor that the ending thread needed.
    vp::Wait(a.thread, vp::kInfinite);
    return true;
}

void WaitForOrphanThreads() { gOrphans.WaitAll(vp::kInfinite); }

void WaitQuiet(Analog& a) {
    if (OnOwnThread(a) || a.thread == vp::kNullHandle) return;
    PollFor(a.busy, 0, vp::kInfinite);
}

int DrainSemaphore(Analog& a) {
    if (OnOwnThread(a)) {
        Drain(a.semaphore);
        return 1;
    }
    // Asked before the count is released, and the count announced once it is in: whichever
    // count wakes the thread, it drains only after ours arrived, so none is left behind.
    a.resync.store(kResyncAsked, std::memory_order_seq_cst);
    vp::SemaphoreRelease(a.semaphore, 1);
    a.resync.store(kResyncReleased, std::memory_order_seq_cst);
    if (PollFor(a.resync, kResyncNone, kReadyMs)) return 1;
    return QBXE_THREAD_NOT_READY;
}

bool ThreadWaiting(Analog& a) {
    return OnOwnThread(a) || PollFor(a.state, kThreadWaiting, kReadyMs);
}

void FreeAnalog(Analog* a) {
    if (a->semaphore != vp::kNullHandle) vp::HandleClose(a->semaphore);
    vp::YieldThread();
    if (a->thread != vp::kNullHandle) vp::HandleClose(a->thread);
    if (a->queued.records && a->board) RetireQueue(*a);
    vp::MemFree(a->adc);
    vp::MemFree(a->dac);
    DeleteRecord(a);
}

} // namespace qbx
