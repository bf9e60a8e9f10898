// The process-wide handle table, the last error, waits and timing.
#include "vornplat/handles.h"

#include <atomic>
#include <limits>
#include <sched.h>
#include <thread>
#include <unordered_map>
#include <utility>

#include "object.h"

namespace vp {

namespace detail {

namespace {

// Every wait, release, event and device request looks its handle up, from every thread of every
// board: the table is split into shards by id, each with its own lock, so that lookups of
// different handles seldom meet. Ids are handed out in turn, so neighbours land in different
// shards.
constexpr std::size_t kShards = 64;

struct alignas(64) Shard {
    std::mutex mutex;
    std::unordered_map<Handle, std::shared_ptr<Object>> objects;
};

struct Table {
    std::atomic<std::uint64_t> next{1}; // ids are handed out once; the counter never goes back
    Shard shards[kShards];

    Shard& Of(Handle handle) { return shards[handle % kShards]; }
};

// Never destroyed: detached platform threads may still close handles while the process runs
// its static destructors.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

} // namespace

Handle Insert(std::shared_ptr<Object> object) {
    Table& table = TheTable();
    const std::uint64_t next = table.next.fetch_add(1, std::memory_order_relaxed);
    if (next > std::numeric_limits<Handle>::max()) { // all 2^32 - 1 ids have been used
        SetLastError(kErrNotEnoughMemory);
        return kNullHandle;
    }
    const auto id = Handle(next);
    Shard& shard = table.Of(id);
    std::lock_guard lock(shard.mutex);
    shard.objects.emplace(id, std::move(object));
    return id;
}

std::shared_ptr<Object> Find(Handle handle) {
    Shard& shard = TheTable().Of(handle);
    std::lock_guard lock(shard.mutex);
    auto it = shard.objects.find(handle);
    return it == shard.objects.end() ? nullptr : it->second;
}

std::shared_ptr<Object> Remove(Handle handle) {
    Shard& shard = TheTable().Of(handle);
    std::lock_guard lock(shard.mutex);
    auto it = shard.objects.find(handle);
    if (it == shard.objects.end()) return nullptr;
    std::shared_ptr<Object> object = std::move(it->second);
    shard.objects.erase(it);
    return object;
}

std::uint32_t LockedWaitObject::WaitUntil(Clock::time_point deadline) {
    std::unique_lock lock(mutex);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (TryTakeLocked(now)) return kWaitObject0;
        if (now >= deadline) return kWaitTimeout;
        const Clock::time_point wake = std::min(deadline, NextChangeLocked());
        if (wake == Clock::time_point::max())
            cv.wait(lock);
        else
            cv.wait_until(lock, wake);
    }
}

} // namespace detail

namespace {
thread_local std::uint32_t tLastError = kErrSuccess;
} // namespace

std::uint32_t LastError() { return tLastError; }
void SetLastError(std::uint32_t error) { tLastError = error; }

bool HandleClose(Handle handle) {
    std::shared_ptr<detail::Object> object = detail::Remove(handle);
    if (!object) {
        SetLastError(kErrInvalidHandle);
        return false;
    }
    // Dropping the reference here, outside the table's lock, lets a device's close run its
    // stand-in's close (which completes requests and may touch other handles).
    object.reset();
    return true;
}

std::uint32_t Wait(Handle handle, std::uint32_t timeoutMs) {
    std::shared_ptr<detail::Object> object = detail::Find(handle);
    if (!object || !object->Waitable()) {
        SetLastError(kErrInvalidHandle);
        return kWaitFailed;
    }
    using detail::Clock;
    const Clock::time_point deadline = timeoutMs == kInfinite
                                           ? Clock::time_point::max()
                                           : Clock::now() + std::chrono::milliseconds(timeoutMs);
    return static_cast<detail::WaitObject*>(object.get())->WaitUntil(deadline);
}

void Sleep(std::uint32_t ms) {
    if (ms == 0) {
        YieldThread();
        return;
    }
    if (ms == kInfinite) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void YieldThread() { ::sched_yield(); }

std::uint64_t TickCount64() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             detail::Clock::now().time_since_epoch())
                             .count());
}

std::uint32_t TickCount() { return std::uint32_t(TickCount64()); }

} // namespace vp
