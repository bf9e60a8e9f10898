// The interface between the platform's device layer and a kernel-driver stand-in library
// (libNAME.so serving the device path "\\.\NAME").
//
// The stand-in exports VornKernelDriverEntry. The platform calls open once per DeviceOpen,
// control once per DeviceControl and close at HandleClose of the device handle. A request
// that control answers with kErrIoPending stays owned by the stand-in until it calls
// vp::KernelComplete for it exactly once; close must complete every pending request of the
// device (as cancelled) before it returns. Calls may come from any thread.
#pragma once

#include <cstdint>

#include "vornplat/export.h"

extern "C" {

typedef struct VornKernelRequest VornKernelRequest; // one pending request (opaque)

typedef struct VornKernelDriverOps {
    std::uint32_t abiVersion; // kVornKernelAbi
    // Opens the device NAME (lower case); null with *error set on failure.
    void* (*open)(const char* name, std::uint32_t* error);
    void (*close)(void* device);
    // Serves one request on buffer (size bytes, input and output). Returns 0 with
    // *bytesReturned set when done, kErrIoPending to keep the request pending (completed
    // later with vp::KernelComplete(request, ...)), or a system error number.
    std::uint32_t (*control)(void* device, std::uint32_t code, void* buffer, std::uint32_t size,
                             std::uint32_t* bytesReturned, VornKernelRequest* request);
} VornKernelDriverOps;

typedef const VornKernelDriverOps* (*VornKernelDriverEntryFn)(void);
}

namespace vp {

constexpr std::uint32_t kVornKernelAbi = 1;
constexpr const char* kVornKernelEntryName = "VornKernelDriverEntry";

// Completes a pending request: stores status and bytes in the caller's Overlapped and sets its
// event. Each pending request is completed exactly once.
VORN_PLAT_API void KernelComplete(VornKernelRequest* request, std::uint32_t status,
                                  std::uint32_t bytes);

} // namespace vp
