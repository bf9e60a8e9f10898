// What the simulator asks of the platform: releasing a semaphore and completing a pending
// request. Neither is called while a lock of the simulator is held.
#pragma once

#include <cstdint>

#include "vornplat/kernel.h"

namespace vsim {

// Releases the semaphore by one; false when the platform refuses (bad handle, maximum).
bool HostReleaseSemaphore(std::uint32_t semaphore);

// Completes a pending request with a status (0 or a system error) and a byte count.
void HostComplete(VornKernelRequest* request, std::uint32_t status, std::uint32_t bytes);

} // namespace vsim
