// Threads: a platform thread is a detached POSIX thread whose handle becomes signalled, with
// the routine's result as exit code, when the routine returns.
#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <unistd.h>

#include "object.h"

namespace vp {

namespace {

using detail::Clock;
using detail::Kind;

std::atomic<int> gRunning{0};

class Thread final : public detail::LockedWaitObject {
  public:
    Thread() : LockedWaitObject(Kind::Thread) {}

    bool TryTakeLocked(Clock::time_point) override { return ended_; }

    void End(std::uint32_t code) {
        {
            std::lock_guard lock(mutex);
            code_ = code;
            ended_ = true;
        }
        cv.notify_all();
    }

    bool ExitCode(std::uint32_t* code) {
        std::lock_guard lock(mutex);
        if (!ended_) return false;
        if (code) *code = code_;
        return true;
    }

  private:
    bool ended_ = false;
    std::uint32_t code_ = 0;
};

struct Start {
    std::shared_ptr<Thread> thread;
    ThreadRoutine routine;
    void* argument;
};

void* Run(void* raw) {
    Start* start = static_cast<Start*>(raw);
    std::shared_ptr<Thread> thread = std::move(start->thread);
    ThreadRoutine routine = start->routine;
    void* argument = start->argument;
    delete start;
    std::uint32_t code = routine(argument);
    // Counted out before the handle is signalled, so that a waiter on the handle sees the
    // thread gone from ThreadsRunning.
    gRunning.fetch_sub(1, std::memory_order_acq_rel);
    thread->End(code);
    return nullptr;
}

// The original platform reserves its default stack whatever commit size a caller asks for,
// and callers ask for sizes (a few kilobytes) that only the original's frames fit in. So a
// request only ever raises the system's default size: glibc carves static thread-local
// storage (large under the sanitizers) out of the same allocation.
int RaiseStackSize(pthread_attr_t* attr, std::uint32_t requested) {
    std::size_t current = 0;
    if (::pthread_attr_getstacksize(attr, &current) != 0 || requested <= current) return 0;
    std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    return ::pthread_attr_setstacksize(attr, (std::size_t(requested) + page - 1) / page * page);
}

} // namespace

Handle ThreadCreate(ThreadRoutine routine, void* argument, std::uint32_t stackSize) {
    if (!routine) {
        SetLastError(kErrInvalidParameter);
        return kNullHandle;
    }
    auto thread = std::make_shared<Thread>();
    Handle handle = detail::Insert(thread);
    if (handle == kNullHandle) return kNullHandle;

    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    ::pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    int rc = RaiseStackSize(&attr, stackSize);
    auto* start = new Start{thread, routine, argument};
    gRunning.fetch_add(1, std::memory_order_acq_rel);
    pthread_t id;
    if (rc == 0) rc = ::pthread_create(&id, &attr, &Run, start);
    ::pthread_attr_destroy(&attr);
    if (rc != 0) {
        gRunning.fetch_sub(1, std::memory_order_acq_rel);
        delete start;
        detail::Remove(handle);
        SetLastError(rc == EINVAL ? kErrInvalidParameter : kErrNotEnoughMemory);
        return kNullHandle;
    }
    return handle;
}

bool ThreadExitCode(Handle thread, std::uint32_t* code) {
    auto t = detail::FindAs<Thread>(thread, Kind::Thread);
    if (!t) return false;
    if (t->ExitCode(code)) return true;
    SetLastError(kErrStillActive);
    return false;
}

int ThreadsRunning() { return gRunning.load(std::memory_order_acquire); }

} // namespace vp
