// The requests of the test kernel-driver stand-in (libvorntestdev.so serving "\\.\vorntestdev",
// and the same code as libvorntestbeside.so beside the platform library).
#pragma once

#include <cstdint>

#include "vornplat/device.h"

namespace vorntestdev {

constexpr std::uint32_t kDeviceType = 0x22;

// Completes at once: every byte of the buffer plus one; returns the size.
constexpr std::uint32_t kIncrement = vp::ControlCode(kDeviceType, 0x900, 0, 0);
// Stays pending until kCompleteOldest or close.
constexpr std::uint32_t kPend = vp::ControlCode(kDeviceType, 0x901, 1, 0);
// Buffer: {status, fill byte}. Completes the oldest pending request with status, its buffer
// filled with the byte (bytes = its size when status is 0, else 0). Returns 0, or 2 when none
// is pending.
constexpr std::uint32_t kCompleteOldest = vp::ControlCode(kDeviceType, 0x902, 0, 0);
// Fails with 87.
constexpr std::uint32_t kFail = vp::ControlCode(kDeviceType, 0x903, 0, 0);
// Buffer: the number of pending requests (4 bytes).
constexpr std::uint32_t kPendingCount = vp::ControlCode(kDeviceType, 0x904, 0, 0);
// Buffer: the name open received, terminated (at most the buffer's size).
constexpr std::uint32_t kName = vp::ControlCode(kDeviceType, 0x905, 0, 0);

struct CompleteArgs {
    std::uint32_t status;
    std::uint32_t fill;
};

} // namespace vorntestdev
