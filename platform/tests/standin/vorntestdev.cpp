// A small kernel-driver stand-in for the tests of the device layer.
#include "vorntestdev.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "vornplat/kernel.h"

namespace {

using namespace vorntestdev;

// A request that Control has answered with kErrIoPending. Both pointers belong to the caller, so
// the buffer has to stay valid until KernelComplete is called for the request.
struct Pending {
    VornKernelRequest* request;
    void* buffer;
    std::uint32_t size;
};

// The mutex guards pending alone; name is set before Open hands the device out and is only read
// after that.
struct Device {
    std::string name;
    std::mutex mutex;
    std::deque<Pending> pending;
};

void* Open(const char* name, std::uint32_t* error) {
    if (!name || !*name) {
        *error = vp::kErrNotFound;
        return nullptr;
    }
    auto* device = new Device;
    device->name = name;
    // Ownership goes out as a raw pointer and comes back in Close, which deletes it.
    return device;
}

void Close(void* raw) {
    auto* device = static_cast<Device*>(raw);
    // The requests are moved to a local queue so that KernelComplete runs without the mutex. A
    // completion that led back into Control for this device would otherwise deadlock.
    std::deque<Pending> pending;
    {
        std::lock_guard lock(device->mutex);
        pending.swap(device->pending);
    }
    for (const Pending& p : pending) vp::KernelComplete(p.request, vp::kErrOperationAborted, 0);
    delete device;
}

std::uint32_t Control(void* raw, std::uint32_t code, void* buffer, std::uint32_t size,
                      std::uint32_t* bytesReturned, VornKernelRequest* request) {
    auto* device = static_cast<Device*>(raw);
    auto* bytes = static_cast<unsigned char*>(buffer);
    switch (code) {
    case kIncrement:
        // Unsigned bytes wrap, so 255 becomes 0.
        for (std::uint32_t i = 0; i < size; ++i) ++bytes[i];
        *bytesReturned = size;
        return 0;
    case kPend: {
        std::lock_guard lock(device->mutex);
        device->pending.push_back(Pending{request, buffer, size});
        return vp::kErrIoPending;
    }
    case kCompleteOldest: {
        if (size != sizeof(CompleteArgs)) return vp::kErrBadLength;
        CompleteArgs args;
        std::memcpy(&args, buffer, sizeof args);
        Pending p;
        {
            std::lock_guard lock(device->mutex);
            if (device->pending.empty()) return vp::kErrNotFound;
            p = device->pending.front();
            device->pending.pop_front();
        }
        // The buffer is filled before the completion is announced, since a waiter may read it, or
        // let it go, as soon as it wakes. memset uses the low byte of fill only.
        if (args.status == 0) std::memset(p.buffer, int(args.fill), p.size);
        vp::KernelComplete(p.request, args.status, args.status == 0 ? p.size : 0);
        *bytesReturned = 0;
        return 0;
    }
    case kFail:
        return vp::kErrInvalidParameter;
    case kPendingCount: {
        if (size != 4) return vp::kErrBadLength;
        std::lock_guard lock(device->mutex);
        auto count = std::uint32_t(device->pending.size());
        std::memcpy(buffer, &count, 4);
        *bytesReturned = 4;
        return 0;
    }
    case kName:
        if (size == 0) return vp::kErrBadLength;
    {
        // Leaves room for the terminator: with size 4 the name "abcdef" is stored as "abc" plus a
        // zero, and 3 is returned. Size 0 was turned away above, so size - 1 cannot wrap.
        std::size_t n = device->name.size() < size - 1 ? device->name.size() : size - 1;
        std::memcpy(buffer, device->name.data(), n);
        bytes[n] = 0;
        *bytesReturned = std::uint32_t(n);
        return 0;
    }
    default:
        return vp::kErrInvalidFunction;
    }
}

const VornKernelDriverOps kOps = {vp::kVornKernelAbi, &Open, &Close, &Control};

} // namespace

extern "C" __attribute__((visibility("default"))) const VornKernelDriverOps*
VornKernelDriverEntry() {
    return &kOps;
}
