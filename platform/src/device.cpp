// Devices served by kernel-driver stand-in libraries, and the completion of their requests.
#include "vornplat/device.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "object.h"
#include "vornplat/kernel.h"
#include "vornplat/module.h"
#include "vornplat/text.h"

namespace vp {

namespace {

using detail::Kind;

constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::size_t kMaxDeviceName = 64;

struct KernelLibrary {
    Module* module = nullptr;
    const VornKernelDriverOps* ops = nullptr;
};

// A loaded stand-in stays loaded for the life of the process: requests it completes late and
// devices closed from static destructors must never call into an unmapped library.
struct Kernels {
    std::mutex mutex;
    std::unordered_map<std::string, KernelLibrary*> byName;
};

Kernels& TheKernels() {
    static Kernels* kernels = new Kernels;
    return *kernels;
}

class Device final : public detail::Object {
  public:
    Device(const KernelLibrary* library, void* device)
        : Object(Kind::Device), library_(library), device_(device) {}
    // The last reference goes when the handle is closed and no request is being sent on
    // another thread; only then may the stand-in tear the device down.
    ~Device() override { library_->ops->close(device_); }

    const VornKernelDriverOps& ops() const { return *library_->ops; }
    void* device() const { return device_; }

  private:
    const KernelLibrary* library_;
    void* device_;
};

// Waiters for a pending request without an event of their own (DeviceResult with wait, and
// requests sent without an Overlapped) sleep here; every completion wakes them to look. Most
// requests complete at once with nobody waiting, so a completion takes the lock only when the
// count of sleepers says someone may be waiting: a sleeper counts itself before it looks at its
// status, a completion stores the status before it reads the count (both sequentially
// consistent), so either the sleeper sees the status or the completion sees the sleeper.
std::mutex gCompletionMutex;
std::condition_variable gCompletion;
std::atomic<int> gSleepers{0};

// The lower-case NAME of "\\.\NAME", or empty when path is no device path this layer serves.
// NAME becomes part of a file name, so only letters, digits, '_' and '-' pass.
std::string DeviceName(const char* path) {
    if (!path) return {};
    std::string_view text(path);
    if (text.size() <= kDevicePrefix.size() || text.substr(0, kDevicePrefix.size()) != kDevicePrefix)
        return {};
    std::string_view name = text.substr(kDevicePrefix.size());
    if (name.size() > kMaxDeviceName) return {};
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return {};
    }
    return AsciiLowerCopy(name);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The library file serving name, or empty when none exists.
std::string FindLibrary(const std::string& name) {
    const std::string file = "lib" + name + ".so";
    std::vector<std::string> folders;
    if (const char* list = std::getenv("VORN_KERNEL_PATH")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) folders.emplace_back(folder);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    folders.emplace_back(PlatformDir());
    for (const std::string& folder : folders) {
        std::string candidate = folder + "/" + file;
        if (!IsRegularFile(candidate)) continue;
        // The module loader looks for relative names in other folders first.
        if (char* real = ::realpath(candidate.c_str(), nullptr)) {
            candidate = real;
            std::free(real);
        }
        return candidate;
    }
    return {};
}

// The stand-in serving name, loaded on first use; null with *error when there is none.
const KernelLibrary* Library(const std::string& name, std::uint32_t* error) {
    Kernels& kernels = TheKernels();
    std::lock_guard lock(kernels.mutex);
    auto it = kernels.byName.find(name);
    if (it != kernels.byName.end()) return it->second;

    std::string path = FindLibrary(name);
    if (path.empty()) {
        *error = kErrNotFound;
        return nullptr;
    }
    int loadError = 0;
    Module* module = ModuleLoad(path.c_str(), &loadError);
    if (!module) {
        *error = std::uint32_t(loadError);
        return nullptr;
    }
    auto entry = reinterpret_cast<VornKernelDriverEntryFn>(ModuleSymbol(module, kVornKernelEntryName));
    if (!entry) {
        ModuleUnload(module);
        *error = std::uint32_t(kErrProcNotFound);
        return nullptr;
    }
    const VornKernelDriverOps* ops = entry();
    if (!ops || ops->abiVersion != kVornKernelAbi || !ops->open || !ops->close || !ops->control) {
        ModuleUnload(module);
        *error = std::uint32_t(kErrBadExeFormat);
        return nullptr;
    }
    auto* library = new KernelLibrary{module, ops};
    kernels.byName.emplace(name, library);
    return library;
}

// Stores the outcome of a request and signals whoever waits for it. The event is read first:
// once the status is stored the caller may reuse or free the record.
void Complete(Overlapped* overlapped, std::uint32_t status, std::uint32_t bytes) {
    Handle event = overlapped->event;
    overlapped->bytes.store(bytes, std::memory_order_relaxed);
    overlapped->status.store(status, std::memory_order_seq_cst);
    if (gSleepers.load(std::memory_order_seq_cst) > 0) {
        // A sleeper between its look and its wait holds the lock: taking it here makes sure
        // the notification finds it asleep.
        { std::lock_guard lock(gCompletionMutex); }
        gCompletion.notify_all();
    }
    if (event != kNullHandle) EventSet(event);
}

std::uint32_t AwaitStatus(const Overlapped* overlapped) {
    std::uint32_t status = overlapped->status.load(std::memory_order_acquire);
    if (status != kErrIoPending) return status;
    gSleepers.fetch_add(1, std::memory_order_seq_cst);
    {
        std::unique_lock lock(gCompletionMutex);
        gCompletion.wait(lock, [&] {
            status = overlapped->status.load(std::memory_order_seq_cst);
            return status != kErrIoPending;
        });
    }
    gSleepers.fetch_sub(1, std::memory_order_relaxed);
    return status;
}

} // namespace

Handle DeviceOpen(const char* path) {
    std::string name = DeviceName(path);
    if (name.empty()) {
        SetLastError(kErrNotFound);
        return kNullHandle;
    }
    std::uint32_t error = 0;
    const KernelLibrary* library = Library(name, &error);
    if (!library) {
        SetLastError(error);
        return kNullHandle;
    }
    error = 0;
    void* device = library->ops->open(name.c_str(), &error);
    if (!device) {
        SetLastError(error ? error : kErrGenFailure);
        return kNullHandle;
    }
    auto object = std::make_shared<Device>(library, device);
    Handle handle = detail::Insert(object);
    if (handle == kNullHandle) {
        std::uint32_t spent = LastError();
        object.reset(); // closes the device
        SetLastError(spent);
    }
    return handle;
}

bool DeviceControl(Handle device, std::uint32_t code, void* buffer, std::uint32_t size,
                   std::uint32_t* bytesReturned, Overlapped* overlapped) {
    auto d = detail::FindAs<Device>(device, Kind::Device);
    if (!d) return false;
    if (size > 0 && !buffer) {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    if (overlapped && overlapped->event != kNullHandle && !EventReset(overlapped->event))
        return false; // a completion nobody could see is worse than a refused request

    // Without a record of the caller's the request is synchronous: a pending answer is
    // waited for here rather than left to complete into freed memory.
    Overlapped local;
    Overlapped* record = overlapped ? overlapped : &local;
    record->bytes.store(0, std::memory_order_relaxed);
    record->status.store(kErrIoPending, std::memory_order_release);

    std::uint32_t bytes = 0;
    std::uint32_t status = d->ops().control(d->device(), code, buffer, size, &bytes,
                                            reinterpret_cast<VornKernelRequest*>(record));
    if (status == kErrIoPending) {
        if (overlapped) {
            SetLastError(kErrIoPending);
            return false;
        }
        status = AwaitStatus(&local);
        bytes = local.bytes.load(std::memory_order_relaxed);
    } else {
        if (status != kErrSuccess) bytes = 0;
        Complete(record, status, bytes);
    }
    if (status != kErrSuccess) {
        SetLastError(status);
        return false;
    }
    if (bytesReturned) *bytesReturned = bytes;
    return true;
}

bool DeviceResult(Handle, Overlapped* overlapped, std::uint32_t* bytes, bool wait) {
    // The record carries the whole outcome; the device may already be closed, which
    // completed the request as cancelled.
    if (!overlapped) {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    std::uint32_t status = overlapped->status.load(std::memory_order_acquire);
    if (status == kErrIoPending) {
        if (!wait) {
            SetLastError(kErrIoIncomplete);
            return false;
        }
        status = AwaitStatus(overlapped);
    }
    if (bytes) *bytes = overlapped->bytes.load(std::memory_order_relaxed);
    if (status != kErrSuccess) {
        SetLastError(status);
        return false;
    }
    return true;
}

void KernelComplete(VornKernelRequest* request, std::uint32_t status, std::uint32_t bytes) {
    if (!request) return;
    // A stand-in that "completes" with the pending status would leave its caller waiting
    // for ever.
    if (status == kErrIoPending) status = kErrGenFailure;
    Complete(reinterpret_cast<Overlapped*>(request), status, bytes);
}

} // namespace vp
