// Serving one request of the kernel interface.
#pragma once

#include <cstdint>

#include "stream.h"
#include "vornplat/kernel.h"

namespace vsim {

// Checks the code, the board's subsystems, the buffer size and any injected failure, then
// serves the request. Returns 0 (with *bytesReturned), kErrIoPending for a queued block that
// the simulator now owns, or a system error.
std::uint32_t Dispatch(const OpenDevice& dev, std::uint32_t code, void* buffer, std::uint32_t size,
                       std::uint32_t* bytesReturned, VornKernelRequest* request);

bool IsRequestCode(std::uint32_t code);

} // namespace vsim
