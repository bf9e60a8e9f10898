// The process-wide handle table, waits, threads and timing.
//
// Every platform object (event, semaphore, waitable timer, thread, open device) is named by a
// 32-bit handle id. Ids come from one table per process and are never reused within the
// process; 0 is never a valid id.
#pragma once

#include <cstdint>

#include "vornplat/export.h"

namespace vp {

using Handle = std::uint32_t;
constexpr Handle kNullHandle = 0;

// System error numbers the platform reports (the original platform's values).
constexpr std::uint32_t kErrSuccess = 0;
constexpr std::uint32_t kErrInvalidFunction = 1;
constexpr std::uint32_t kErrNotFound = 2; // file or device path not found
constexpr std::uint32_t kErrInvalidHandle = 6;
constexpr std::uint32_t kErrNotEnoughMemory = 8;
constexpr std::uint32_t kErrGenFailure = 31;
constexpr std::uint32_t kErrInvalidParameter = 87;
constexpr std::uint32_t kErrBadLength = 24;
constexpr std::uint32_t kErrAlreadyExists = 183; // named object opened, not created
constexpr std::uint32_t kErrStillActive = 259;   // a thread asked for its exit code still runs
constexpr std::uint32_t kErrTooManyPosts = 298;  // semaphore count would pass its maximum
constexpr std::uint32_t kErrOperationAborted = 995;
constexpr std::uint32_t kErrIoIncomplete = 996;
constexpr std::uint32_t kErrIoPending = 997;
constexpr std::uint32_t kErrInvalidWindow = 1400;

// The calling thread's last error, set by every platform call that fails.
VORN_PLAT_API std::uint32_t LastError();
VORN_PLAT_API void SetLastError(std::uint32_t error);

// Closes any handle; false (kErrInvalidHandle) when the id names nothing open. Closing a
// thread handle does not stop the thread.
VORN_PLAT_API bool HandleClose(Handle handle);

// Wait results.
constexpr std::uint32_t kWaitObject0 = 0;
constexpr std::uint32_t kWaitTimeout = 258;
constexpr std::uint32_t kWaitFailed = 0xFFFFFFFFu;
constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

// Waits until the object is signalled or timeoutMs passes (kInfinite: no limit). A satisfied
// wait on an auto-reset event or timer resets it; on a semaphore it takes one count. Events,
// semaphores, timers and threads can be waited on; other handles give kWaitFailed with
// kErrInvalidHandle.
VORN_PLAT_API std::uint32_t Wait(Handle handle, std::uint32_t timeoutMs);

// Events. A manual-reset event stays signalled until reset; an auto-reset one releases one
// waiter and resets itself.
VORN_PLAT_API Handle EventCreate(bool manualReset, bool initiallySignalled);
VORN_PLAT_API bool EventSet(Handle event);
VORN_PLAT_API bool EventReset(Handle event);

// Counting semaphores: signalled while the count is above 0.
VORN_PLAT_API Handle SemaphoreCreate(std::int32_t initialCount, std::int32_t maximumCount);
// Adds count (at least 1); false with kErrTooManyPosts when the maximum would be passed.
VORN_PLAT_API bool SemaphoreRelease(Handle semaphore, std::int32_t count,
                                    std::int32_t* previousCount = nullptr);

// Waitable timers: signalled dueMs after TimerSet, then every periodMs when periodMs > 0.
VORN_PLAT_API Handle TimerCreate(bool manualReset);
VORN_PLAT_API bool TimerSet(Handle timer, std::uint32_t dueMs, std::uint32_t periodMs);
VORN_PLAT_API bool TimerCancel(Handle timer);

// Threads. The handle is signalled when the thread ends; its exit code is the routine's
// result. stackSize 0 takes the default; a size below the system's default thread stack is
// raised to it (sizes that suited the original platform's frames are too small here).
using ThreadRoutine = std::uint32_t (*)(void* argument);
VORN_PLAT_API Handle ThreadCreate(ThreadRoutine routine, void* argument,
                                  std::uint32_t stackSize = 0);
// The exit code of an ended thread; false while it runs (last error kErrStillActive) or for
// a bad handle.
VORN_PLAT_API bool ThreadExitCode(Handle thread, std::uint32_t* code);
// Number of platform threads that have been created and have not ended.
VORN_PLAT_API int ThreadsRunning();

VORN_PLAT_API void Sleep(std::uint32_t ms);
// Gives the processor to another ready thread.
VORN_PLAT_API void YieldThread();
// Milliseconds from a steady clock (wraps like a 32-bit tick count) and its 64-bit form.
VORN_PLAT_API std::uint32_t TickCount();
VORN_PLAT_API std::uint64_t TickCount64();

} // namespace vp
