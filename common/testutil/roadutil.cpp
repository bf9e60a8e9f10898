/*
 * Puts the simulator into a known state for a test and gives the test ways to watch it from
 * outside. Buffer-done calls arrive through a static callback, which finds the current recorder in
 * a global pointer, stores the notice and wakes those in WaitFor. Two locks share the work:
 * gNoticesUse keeps the recorder alive during a call, and mutex_ guards its list. BufferList owns
 * a list from Tlxgrm and keeps the header pointers in node order for access by index.
 */
#include "roadutil.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "tlxgrm.h"
#include "vorn/devices.h"
#include "vornsim.h"

namespace vt {

FreshSimulator::FreshSimulator(std::optional<std::string> kernelPath)
    : model_("VORN_SIM_MODEL", std::nullopt), deviceModel_("VORN_SIM_MODEL_VORNDM32", std::nullopt),
      pacing_("VORN_SIM_PACING", std::nullopt),
      devicePacing_("VORN_SIM_PACING_VORNDM32", std::nullopt) {
    // Set in the body, yet ahead of the first simulator call. Without a path, VORN_KERNEL_PATH
    // keeps the value it has.
    if (kernelPath) kernelPath_.emplace("VORN_KERNEL_PATH", std::move(kernelPath));
    VornSimReset();
    VornSimSetPacing(kSimName, VORN_SIM_PACE_STEP);
}

bool WaitUntil(const std::function<bool()>& pred, std::uint32_t ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        // One last look after the deadline, so that a condition that came true during the final
        // sleep still counts. It also means that pred is tried even when ms is 0.
        if (std::chrono::steady_clock::now() > end) return pred();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// ---- notices of method 3 -------------------------------------------------------------------

namespace {
std::mutex gNoticesUse; // held while a callback uses the current recorder
Notices* gNotices = nullptr;
} // namespace

Notices::Notices() {
    std::lock_guard lock(gNoticesUse);
    gNotices = this;
}

Notices::~Notices() {
    std::lock_guard lock(gNoticesUse);
    gNotices = nullptr;
}

void Notices::Callback(int bufferNumber, BufferHeader* header, int sequenceNumber, int reserved) {
    // Held to the end of the call, onNotice included, so the destructor cannot finish while the
    // recorder is in use. For the same reason onNotice must not create or destroy a Notices: it
    // would wait for a lock its own thread holds.
    std::lock_guard use(gNoticesUse);
    Notices* self = gNotices;
    if (!self) return;
    const Notice notice{bufferNumber, header, sequenceNumber, reserved,
                        header ? std::atomic_ref<std::int32_t>(header->statusFlags).load() : 0};
    {
        // Released before onNotice runs, so the handler may call All or Count on the recorder.
        std::lock_guard lock(self->mutex_);
        self->notices_.push_back(notice);
    }
    self->changed_.notify_all();
    if (self->onNotice) self->onNotice(notice);
}

std::vector<Notices::Notice> Notices::All() {
    std::lock_guard lock(mutex_);
    return notices_;
}

std::size_t Notices::Count() {
    std::lock_guard lock(mutex_);
    return notices_.size();
}

// Here n is the total since the recorder was made, not the number still to come: with 3 notices
// recorded, WaitFor(3) returns at once.
bool Notices::WaitFor(std::size_t n, std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return notices_.size() >= n; });
}

// ---- buffer lists ----------------------------------------------------------------------------

BufferList::BufferList(int count, std::uint32_t bytes, bool circular, std::int32_t firstNumber) {
    list_ = _ZOD_AllocProcBuffer(int(bytes), count, circular ? vorn::kCycleContinuous : 0);
    // The destructor does not run after this throw, and there is no list to free.
    if (!list_) throw std::bad_alloc();
    BufferNode* node = list_;
    // Counted rather than run until null, since the nodes of a circular list lead back to the
    // first. With firstNumber 10 and count 3 the headers get 10, 11 and 12.
    for (int i = 0; i < count; ++i, node = node->next) {
        BufferHeader* header = node->header;
        std::memset(header->data, 0xEE, _ZOD_FindBlock(header->data, nullptr)); // the whole block
        header->bufferNumber = firstNumber + i;
        headers_.push_back(header);
    }
}

BufferList::~BufferList() {
    _ZOD_FreeProcBuffer(list_);
}

int BufferList::IndexOf(const BufferHeader* h) const {
    for (std::size_t i = 0; i < headers_.size(); ++i)
        if (headers_[i] == h) return int(i);
    return -1;
}

std::uint16_t BufferList::Word(int i, std::uint32_t k) const {
    std::uint16_t w;
    // k counts words, not bytes: k = 3 reads bytes 6 and 7. Neither i nor k is checked, so both
    // must lie within the list and the block. The copy through memcpy asks no alignment of the
    // data.
    std::memcpy(&w, static_cast<const unsigned char*>(headers_[std::size_t(i)]->data) + 2 * k, 2);
    return w;
}

std::uint32_t BufferList::Entry(int i, std::uint32_t k) const {
    std::uint32_t e;
    std::memcpy(&e, static_cast<const unsigned char*>(headers_[std::size_t(i)]->data) + 4 * k, 4);
    return e;
}

void BufferList::SetWord(int i, std::uint32_t k, std::uint16_t word) {
    std::memcpy(static_cast<unsigned char*>(headers_[std::size_t(i)]->data) + 2 * k, &word, 2);
}

} // namespace vt
