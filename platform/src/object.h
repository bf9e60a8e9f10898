// Inside the platform library: the objects that handle ids name, and the one table that maps
// ids to them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "vornplat/handles.h"

namespace vp::detail {

enum class Kind { Event, Semaphore, Timer, Thread, Device, SharedMemory };

using Clock = std::chrono::steady_clock;

class Object {
  public:
    explicit Object(Kind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }
    virtual bool Waitable() const { return false; }

  private:
    Kind kind_;
};

// An object a thread can wait on.
class WaitObject : public Object {
  public:
    using Object::Object;
    bool Waitable() const override { return true; }

    // Waits until the object is signalled, taking what a satisfied wait takes (one count, the
    // auto-reset state), or until deadline (max(): no limit): kWaitObject0 or kWaitTimeout.
    virtual std::uint32_t WaitUntil(Clock::time_point deadline) = 0;
};

// A waitable object whose state is guarded by mutex; whoever changes the state so that a wait
// may succeed notifies cv. (Events and semaphores keep their state in an atomic word and wait
// on the word instead.)
class LockedWaitObject : public WaitObject {
  public:
    using WaitObject::WaitObject;

    std::uint32_t WaitUntil(Clock::time_point deadline) override;

    // With mutex held: true when the object is signalled, taking what a satisfied wait takes.
    virtual bool TryTakeLocked(Clock::time_point now) = 0;
    // With mutex held: when the state may change by itself (a timer's due time), or max().
    virtual Clock::time_point NextChangeLocked() const { return Clock::time_point::max(); }

    std::mutex mutex;
    std::condition_variable cv;
};

// Adds an object; its new id, or kNullHandle with the last error set when the ids are spent.
Handle Insert(std::shared_ptr<Object> object);
// The object named by handle, or null.
std::shared_ptr<Object> Find(Handle handle);
// Takes the object out of the table; the caller's reference is then the table's last one.
std::shared_ptr<Object> Remove(Handle handle);

// The object named by handle when it is of kind K; otherwise null with kErrInvalidHandle.
template <class T> std::shared_ptr<T> FindAs(Handle handle, Kind kind) {
    std::shared_ptr<Object> object = Find(handle);
    if (!object || object->kind() != kind) {
        SetLastError(kErrInvalidHandle);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}

} // namespace vp::detail
