// The entry point that the platform's device layer looks up in libvorndm32.so.
#include <new>

#include "board.h"
#include "requests.h"
#include "vornplat/handles.h"

namespace vsim {

namespace {

void* Open(const char* name, std::uint32_t* error) {
    std::uint32_t ignored = 0;
    if (!error) error = &ignored;
    try {
        // A null name becomes an empty one, for which BoardOf returns null, so both end as not
        // found.
        Board* board = BoardOf(DeviceName(name));
        if (!board) {
            *error = vp::kErrNotFound;
            return nullptr;
        }
        // Allocated before Opened, so a failed allocation here leaves the open count unchanged.
        auto* dev = new OpenDevice{board};
        board->Opened();
        return dev;
    } catch (const std::bad_alloc&) {
        *error = vp::kErrNotEnoughMemory;
        return nullptr;
    }
}

void Close(void* device) {
    auto* dev = static_cast<OpenDevice*>(device);
    if (!dev) return;
    // Closed still needs the device to cancel what it queued, so the delete comes last.
    dev->board->Closed(*dev);
    delete dev;
}

std::uint32_t Control(void* device, std::uint32_t code, void* buffer, std::uint32_t size,
                      std::uint32_t* bytesReturned, VornKernelRequest* request) {
    if (!device) return vp::kErrInvalidHandle;
    // Exceptions are turned into error codes here, since the caller comes through a table of plain
    // function pointers.
    try {
        return Dispatch(*static_cast<OpenDevice*>(device), code, buffer, size, bytesReturned,
                        request);
    } catch (const std::bad_alloc&) {
        return vp::kErrNotEnoughMemory;
    } catch (...) {
        return vp::kErrGenFailure;
    }
}

constexpr VornKernelDriverOps kOps = {vp::kVornKernelAbi, &Open, &Close, &Control};

} // namespace

} // namespace vsim

// C linkage and default visibility let the symbol be found by its plain name in the library.
extern "C" __attribute__((visibility("default"))) const VornKernelDriverOps*
VornKernelDriverEntry(void) {
    return &vsim::kOps;
}
