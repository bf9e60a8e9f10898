/*
 * Passes semaphore releases, one count at a time, and request completions on to the platform
 * layer.
 */
#include "host.h"

#include "vornplat/handles.h"

namespace vsim {

bool HostReleaseSemaphore(std::uint32_t semaphore) {
    return vp::SemaphoreRelease(semaphore, 1);
}

void HostComplete(VornKernelRequest* request, std::uint32_t status, std::uint32_t bytes) {
    vp::KernelComplete(request, status, bytes);
}

} // namespace vsim
