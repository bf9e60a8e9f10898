// Events, counting semaphores and waitable timers.
#include <atomic>

#include "object.h"

namespace vp {

namespace {

using detail::Clock;
using detail::Kind;

// The state is an atomic word: a reset, and a set that nobody waits for, take no lock. The
// driver sets and resets its device event around every request.
class Event final : public detail::WaitObject {
  public:
    Event(bool manualReset, bool signalled)
        : WaitObject(Kind::Event), manual_(manualReset), signalled_(signalled) {}

    bool TryTakeLocked(Clock::time_point) override {
        if (manual_) return signalled_.load(std::memory_order_seq_cst);
        return signalled_.exchange(false, std::memory_order_seq_cst);
    }

    void Set() {
        signalled_.store(true, std::memory_order_seq_cst);
        if (sleepers.load(std::memory_order_seq_cst) == 0) return;
        // A waiter between its look and its sleep holds the mutex: taking it here makes sure
        // the notification finds it asleep.
        { std::lock_guard lock(mutex); }
        // An auto-reset event lets one waiter through, so waking more is wasted work.
        if (manual_)
            cv.notify_all();
        else
            cv.notify_one();
    }

    void Reset() { signalled_.store(false, std::memory_order_seq_cst); }

  private:
    const bool manual_;
    std::atomic<bool> signalled_;
};

class Semaphore final : public detail::WaitObject {
  public:
    Semaphore(std::int32_t count, std::int32_t maximum)
        : WaitObject(Kind::Semaphore), count_(count), maximum_(maximum) {}

    bool TryTakeLocked(Clock::time_point) override {
        if (count_ <= 0) return false;
        --count_;
        return true;
    }

    bool Release(std::int32_t count, std::int32_t* previous) {
        {
            std::lock_guard lock(mutex);
            if (count > maximum_ - count_) {
                SetLastError(kErrTooManyPosts);
                return false;
            }
            if (previous) *previous = count_;
            count_ += count;
        }
        if (count == 1)
            cv.notify_one();
        else
            cv.notify_all();
        return true;
    }

  private:
    std::int32_t count_;
    const std::int32_t maximum_;
};

// A timer keeps its due time rather than a thread of its own: a waiter computes the state
// when it looks and sleeps no longer than until the next due time.
class Timer final : public detail::WaitObject {
  public:
    explicit Timer(bool manualReset) : WaitObject(Kind::Timer), manual_(manualReset) {}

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
