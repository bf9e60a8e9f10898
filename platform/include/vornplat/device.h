// Devices: the kernel-mode driver is reached by opening its device path and sending control
// requests, each with one buffer that serves as input and output.
//
// A path "\\.\NAME" (NAME matched without regard to case) is served by the kernel-driver
// stand-in libNAME.so (NAME in lower case), loaded from the folders of $VORN_KERNEL_PATH
// (':'-separated), else from the folder of libvornplatform.so. A path nothing serves fails
// with kErrNotFound.
#pragma once

#include <atomic>
#include <cstdint>

#include "vornplat/export.h"
#include "vornplat/handles.h"

namespace vp {

// Control codes in the original platform's standard layout.
constexpr std::uint32_t ControlCode(std::uint32_t deviceType, std::uint32_t function,
                                    std::uint32_t method, std::uint32_t access) {
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

// The caller's record of one request. event (optional) is set when the request completes;
// the platform resets it when the request is sent.
struct Overlapped {
    Handle event = kNullHandle;
    std::atomic<std::uint32_t> status{0}; // kErrIoPending while pending, then 0 or an error
    std::atomic<std::uint32_t> bytes{0};  // bytes returned
};

// Opens a device path; kNullHandle with the last error on failure.
VORN_PLAT_API Handle DeviceOpen(const char* path);

// Sends a control request. Returns true when it completed at once (*bytesReturned set).
// Returns false with LastError() == kErrIoPending when the driver keeps it pending: it then
// completes later through overlapped (status, bytes, event). Any other last error is a
// failure. A pending request needs a non-null overlapped that outlives it; without one the
// call waits for the completion itself (the request is then synchronous). The event of
// overlapped is reset before the request is sent and set when it completes, also at once or
// with an error.
VORN_PLAT_API bool DeviceControl(Handle device, std::uint32_t code, void* buffer,
                                 std::uint32_t size, std::uint32_t* bytesReturned,
                                 Overlapped* overlapped);

// The result of a request sent with overlapped: true with *bytes when it succeeded; false
// with the last error set to its error, or kErrIoIncomplete while it is pending and wait is
// false. With wait it blocks until the request completes (whoever resets the event meanwhile).
// The record carries the whole outcome: device is not consulted, so the result of a request
// that a close cancelled can still be read.
VORN_PLAT_API bool DeviceResult(Handle device, Overlapped* overlapped, std::uint32_t* bytes,
                                bool wait);

} // namespace vp
