// Events, counting semaphores and waitable timers.
#include <atomic>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "object.h"

namespace vp {

namespace {

using detail::Clock;
using detail::Kind;

// Sleeps while the word reads expected, until woken or until deadline (max(): no limit).
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected,
               Clock::time_point deadline) {
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free);
    timespec at{};
    timespec* until = nullptr;
    if (deadline != Clock::time_point::max()) {
        // The steady clock is the monotonic clock the futex measures absolute times on.
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch())
                .count();
        at.tv_sec = time_t(ns / 1000000000);
        at.tv_nsec = long(ns % 1000000000);
        until = &at;
    }
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_BITSET_PRIVATE,
            expected, until, nullptr, FUTEX_BITSET_MATCH_ANY);
}

// Wakes up to `count` threads sleeping on the word.
void FutexWake(std::atomic<std::uint32_t>& word, int count) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, count,
            nullptr, nullptr, 0);
}

bool Passed(Clock::time_point deadline) {
    return deadline != Clock::time_point::max() && Clock::now() >= deadline;
}

// The state is one atomic word, and a waiter sleeps on the word itself (a futex): a reset, a
// wait that finds the event signalled, and a set that nobody sleeps for take no lock and no
// system call, and a set that must wake a sleeper does it with one call. The driver resets
// and sets its device event around every request, and its device-event thread sleeps on it
// between requests.
class Event final : public detail::WaitObject {
  public:
    Event(bool manualReset, bool signalled)
        : WaitObject(Kind::Event), manual_(manualReset), word_(signalled ? kSignalled : 0) {}

    std::uint32_t WaitUntil(Clock::time_point deadline) override {
        for (;;) {
            if (TryTake()) return kWaitObject0;
            std::uint32_t word = word_.load(std::memory_order_acquire);
            if (word & kSignalled) continue; // set again since the look
            if (Passed(deadline)) return kWaitTimeout;
            // A sleeper announces itself in the word, so that a set knows to wake it; a set or
            // a reset that comes between the look and the sleep changes the word, and the
            // sleep then does not begin.
            if (!(word & kSleeping) &&
                !word_.compare_exchange_strong(word, word | kSleeping, std::memory_order_acq_rel))
                continue;
            FutexWait(word_, word | kSleeping, deadline);
        }
    }

    void Set() {
        const std::uint32_t before = word_.fetch_or(kSignalled, std::memory_order_acq_rel);
        // Already signalled: whoever signalled it woke the sleepers, and nobody can begin a
        // sleep while it stays so.
        if ((before & kSignalled) || !(before & kSleeping)) return;
        word_.fetch_and(~kSleeping, std::memory_order_acq_rel);
        // Every sleeper looks again; on an auto-reset event one of them takes the signal and
        // the others sleep on.
        FutexWake(word_, INT_MAX);
    }

    void Reset() { word_.fetch_and(~kSignalled, std::memory_order_acq_rel); }

  private:
    static constexpr std::uint32_t kSignalled = 1;
    static constexpr std::uint32_t kSleeping = 2; // a waiter may sleep on the word

    bool TryTake() {
        std::uint32_t word = word_.load(std::memory_order_acquire);
        while (word & kSignalled) {
            if (manual_) return true;
            if (word_.compare_exchange_weak(word, word & ~kSignalled, std::memory_order_acq_rel))
                return true;
        }
        return false;
    }

    const bool manual_;
    std::atomic<std::uint32_t> word_;
};

// The count is an atomic word and a waiter sleeps on it (a futex), like the event: a take
// and a release that nobody sleeps for take no lock and no system call. A board's
// notification thread sleeps on its semaphore between buffers, and the board releases it for
// every buffer filled.
class Semaphore final : public detail::WaitObject {
  public:
    Semaphore(std::int32_t count, std::int32_t maximum)
        : WaitObject(Kind::Semaphore), count_(std::uint32_t(count)),
          maximum_(std::uint32_t(maximum)) {}

    std::uint32_t WaitUntil(Clock::time_point deadline) override {
        for (;;) {
            if (TryTake()) return kWaitObject0;
            if (Passed(deadline)) return kWaitTimeout;
            // Counted before the second look, and a release counts up before it looks for
            // sleepers (both sequentially consistent): either this look sees the count or the
            // release sees the sleeper and wakes it. A release between the look and the sleep
            // changes the word, and the sleep then does not begin.
            sleepers_.fetch_add(1, std::memory_order_seq_cst);
            if (count_.load(std::memory_order_seq_cst) == 0) FutexWait(count_, 0, deadline);
            sleepers_.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    bool Release(std::int32_t count, std::int32_t* previous) {
        const auto add = std::uint32_t(count);
        std::uint32_t now = count_.load(std::memory_order_relaxed);
        do {
            if (add > maximum_ - now) {
                SetLastError(kErrTooManyPosts);
                return false;
            }
        } while (!count_.compare_exchange_weak(now, now + add, std::memory_order_seq_cst));
        if (previous) *previous = std::int32_t(now);
        // Each count lets one sleeper through; one that finds the count taken sleeps again.
        if (sleepers_.load(std::memory_order_seq_cst) != 0) FutexWake(count_, count);
        return true;
    }

  private:
    bool TryTake() {
        std::uint32_t now = count_.load(std::memory_order_relaxed);
        while (now != 0)
            if (count_.compare_exchange_weak(now, now - 1, std::memory_order_acquire))
                return true;
        return false;
    }

    std::atomic<std::uint32_t> count_;
    const std::uint32_t maximum_;
    std::atomic<int> sleepers_{0};
};

// A timer keeps its due time rather than a thread of its own: a waiter computes the state
// when it looks and sleeps no longer than until the next due time.
class Timer final : public detail::LockedWaitObject {
  public:
    explicit Timer(bool manualReset) : LockedWaitObject(Kind::Timer), manual_(manualReset) {}

    bool TryTakeLocked(Clock::time_point now) override {
        UpdateLocked(now);
        if (!signalled_) return false;
        if (!manual_) signalled_ = false;
        return true;
    }

    Clock::time_point NextChangeLocked() const override {
        return armed_ ? due_ : Clock::time_point::max();
    }

    void Set(std::uint32_t dueMs, std::uint32_t periodMs) {
        {
            std::lock_guard lock(mutex);
            signalled_ = false;
            armed_ = true;
            due_ = Clock::now() + std::chrono::milliseconds(dueMs);
            period_ = std::chrono::milliseconds(periodMs);
        }
        // Waiters sleep until the old due time; they must look at the new one.
        cv.notify_all();
    }

    void Cancel() {
        {
            std::lock_guard lock(mutex);
            armed_ = false; // a timer already signalled stays so
        }
        cv.notify_all();
    }

  private:
    void UpdateLocked(Clock::time_point now) {
        if (!armed_ || now < due_) return;
        signalled_ = true;
        if (period_.count() == 0) {
            armed_ = false;
            return;
        }
        // Periods that passed while nobody waited fold into one signal.
        auto behind = (now - due_) / period_;
        due_ += period_ * (behind + 1);
    }

    const bool manual_;
    bool signalled_ = false;
    bool armed_ = false;
    Clock::time_point due_{};
    Clock::duration period_{};
};

template <class T> std::shared_ptr<T> Get(Handle handle, Kind kind) {
    return detail::FindAs<T>(handle, kind);
}

} // namespace

Handle EventCreate(bool manualReset, bool initiallySignalled) {
    return detail::Insert(std::make_shared<Event>(manualReset, initiallySignalled));
}

bool EventSet(Handle event) {
    auto e = Get<Event>(event, Kind::Event);
    if (!e) return false;
    e->Set();
    return true;
}

bool EventReset(Handle event) {
    auto e = Get<Event>(event, Kind::Event);
    if (!e) return false;
    e->Reset();
    return true;
}

Handle SemaphoreCreate(std::int32_t initialCount, std::int32_t maximumCount) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(kErrInvalidParameter);
        return kNullHandle;
    }
    return detail::Insert(std::make_shared<Semaphore>(initialCount, maximumCount));
}

bool SemaphoreRelease(Handle semaphore, std::int32_t count, std::int32_t* previousCount) {
    auto s = Get<Semaphore>(semaphore, Kind::Semaphore);
    if (!s) return false;
    if (count <= 0) {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    return s->Release(count, previousCount);
}

Handle TimerCreate(bool manualReset) {
    return detail::Insert(std::make_shared<Timer>(manualReset));
}

bool TimerSet(Handle timer, std::uint32_t dueMs, std::uint32_t periodMs) {
    auto t = Get<Timer>(timer, Kind::Timer);
    if (!t) return false;
    t->Set(dueMs, periodMs);
    return true;
}

bool TimerCancel(Handle timer) {
    auto t = Get<Timer>(timer, Kind::Timer);
    if (!t) return false;
    t->Cancel();
    return true;
}

} // namespace vp
