// Buffer lists. One list is one zero-filled allocation:
//
//   [BufferNode x count][BufferHeader x count][pad to 16][data x count, each rounded up to 16]
//
// so every data block is 16-byte aligned. The library keeps the lists it handed out, by their
// first node (so that a free of anything else is refused instead of corrupting the heap) and
// by the address of their blocks (so that the board driver and the kernel side, which may
// hold only a block's address, learn its header and its real size without reading anything
// in front of it).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include <unistd.h>

#include "tlxgrm.h"
#include "vorn/devices.h"

namespace {

constexpr std::size_t kAlign = 16;
// No list may take more than this; far beyond any board's needs, and it keeps absurd requests
// from reaching the allocator at all.
constexpr std::size_t kMaxTotal = std::size_t{1} << 40;

// A list is also refused when it is larger than the machine's memory: its blocks are there to
// be filled, so such a list could only end in the process being killed (the allocator may well
// grant the address space), never in a list the caller can use.
std::size_t MaxTotal() {
    static const std::size_t limit = [] {
        long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        std::size_t phys = 0;
        if (pages <= 0 || pageSize <= 0 ||
            __builtin_mul_overflow(std::size_t(pages), std::size_t(pageSize), &phys))
            return kMaxTotal;
        return phys < kMaxTotal ? phys : kMaxTotal;
    }();
    return limit;
}

std::size_t RoundUp(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

struct Layout {
    std::size_t headersAt = 0; // offset of the headers
    std::size_t blocksAt = 0;  // offset of the first data block
    std::size_t stride = 0;    // a data block, rounded up
    std::size_t total = 0;
};

// False when the list does not fit in the address space.
bool LayoutOf(std::size_t bytes, std::size_t count, Layout& out) {
    std::size_t nodes = 0, headers = 0, blocks = 0;
    out.stride = RoundUp(bytes);
    if (__builtin_mul_overflow(count, sizeof(BufferNode), &nodes) ||
        __builtin_mul_overflow(count, sizeof(BufferHeader), &headers) ||
        __builtin_mul_overflow(count, out.stride, &blocks))
        return false;
    out.headersAt = nodes;
    out.blocksAt = RoundUp(nodes + headers);
    if (__builtin_add_overflow(out.blocksAt, blocks, &out.total) || out.total > MaxTotal())
        return false;
    return true;
}

// A list as it was handed out, whatever a caller did to its nodes and headers since.
struct Held {
    void* raw;
    unsigned char* blocks; // the first data block; the others follow at stride
    std::size_t stride;
    int count;
    BufferHeader* headers;
};

// The lists are looked up for every buffer a board driver converts, from the notification
// thread of every board at once, and change only when a list is made or freed. A reader counts
// itself in a slot of its own thread, so that readers on different threads write no common
// cache line; a writer shuts the door to new readers and waits until every slot is empty.
class ReadMostlyMutex {
  public:
    void lock_shared() {
        std::atomic<int>& readers = counters_[Slot()].readers;
        for (;;) {
            // Counted before the look, and the writer shuts the door before it counts (both
            // sequentially consistent): either the reader sees the door shut or the writer
            // sees the reader.
            readers.fetch_add(1, std::memory_order_seq_cst);
            if (!writing_.load(std::memory_order_seq_cst)) return;
            readers.fetch_sub(1, std::memory_order_release);
            std::lock_guard wait(writer_); // held by the writer until it is done
        }
    }
    void unlock_shared() { counters_[Slot()].readers.fetch_sub(1, std::memory_order_release); }

    void lock() {
        writer_.lock();
        writing_.store(true, std::memory_order_seq_cst);
        for (const Counter& c : counters_)
            while (c.readers.load(std::memory_order_seq_cst) != 0)
                std::this_thread::yield();
    }
    void unlock() {
        writing_.store(false, std::memory_order_release);
        writer_.unlock();
    }

  private:
    static constexpr std::size_t kSlots = 64;
    struct alignas(64) Counter {
        std::atomic<int> readers{0};
    };

    static std::size_t Slot() {
        static std::atomic<std::size_t> next{0};
        thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
        return slot;
    }

    Counter counters_[kSlots];
    std::atomic<bool> writing_{false};
    std::mutex writer_;
};

ReadMostlyMutex gListMutex;
std::unordered_map<const BufferNode*, Held> gLists;    // by first node
std::map<std::uintptr_t, const BufferNode*> gByBlocks; // first data block -> first node
std::int32_t gNextId = 1;

BufferNode* AllocList(int bytes, int count, int cycleMode) {
    if (bytes < 1 || count < 1) return nullptr;
    Layout layout;
    if (!LayoutOf(std::size_t(bytes), std::size_t(count), layout)) return nullptr;
    void* raw = std::calloc(1, layout.total + kAlign);
    if (!raw) return nullptr;
    auto* base = reinterpret_cast<unsigned char*>(RoundUp(reinterpret_cast<std::uintptr_t>(raw)));
    auto* nodes = reinterpret_cast<BufferNode*>(base);
    auto* headers = reinterpret_cast<BufferHeader*>(base + layout.headersAt);
    unsigned char* blocks = base + layout.blocksAt;

    std::unique_lock lock(gListMutex);
    std::int32_t id = gNextId;
    gNextId = gNextId == INT32_MAX ? 1 : gNextId + 1;
    for (int i = 0; i < count; ++i) {
        BufferHeader& h = headers[i];
        h.id = id;
        h.byteSize = bytes;
        h.data = blocks + std::size_t(i) * layout.stride;
        h.statusFlags = VORN_BUFFER_STATUS_ARMED;
        h.bufferNumber = i;
        nodes[i].header = &h;
        nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
    }
    if (cycleMode == vorn::kCycleContinuous) nodes[count - 1].next = &nodes[0];
    // Out of memory for the bookkeeping: the caller gets null like any other failed
    // allocation (an exception must not leave this C interface).
    try {
        gLists.emplace(nodes, Held{raw, blocks, layout.stride, count, headers});
        try {
            gByBlocks.emplace(reinterpret_cast<std::uintptr_t>(blocks), nodes);
        } catch (...) {
            gLists.erase(nodes);
            throw;
        }
    } catch (...) {
        std::free(raw);
        return nullptr;
    }
    return nodes;
}

int FreeList(BufferNode* list) {
    if (!list) return 0;
    void* raw = nullptr;
    {
        // Once the records are gone no reader is told of a block of this list any more.
        std::unique_lock lock(gListMutex);
        auto it = gLists.find(list);
        if (it == gLists.end()) return 0;
        raw = it->second.raw;
        gByBlocks.erase(reinterpret_cast<std::uintptr_t>(it->second.blocks));
        gLists.erase(it);
    }
    std::free(raw);
    return 1;
}

std::uint64_t FindBlock(const void* address, BufferHeader** header) {
    if (header) *header = nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::shared_lock lock(gListMutex);
    auto it = gByBlocks.upper_bound(at);
    if (it == gByBlocks.begin()) return 0;
    const auto list = gLists.find(std::prev(it)->second);
    if (list == gLists.end()) return 0;
    const Held& held = list->second;
    const std::uintptr_t offset = at - reinterpret_cast<std::uintptr_t>(held.blocks);
    const std::size_t index = offset / held.stride;
    if (index >= std::size_t(held.count)) return 0;
    if (header && offset % held.stride == 0 && held.headers[index].data == address)
        *header = &held.headers[index];
    return (index + 1) * held.stride - offset;
}

} // namespace

extern "C" {

BufferNode* _ZOD_AllocProcBuffer(int bytes, int count, int cycleMode) {
    return AllocList(bytes, count, cycleMode);
}
BufferNode* _ZOD_AllocDmaBuffer(int bytes, int count, int cycleMode) {
    return AllocList(bytes, count, cycleMode);
}
BufferNode* _ZOD_AllocIrqBuffer(int bytes, int count, int cycleMode) {
    return AllocList(bytes, count, cycleMode);
}

int _ZOD_FreeProcBuffer(BufferNode* list) {
    return FreeList(list);
}
int _ZOD_FreeDmaBuffer(BufferNode* list) {
    return FreeList(list);
}
int _ZOD_FreeIrqBuffer(BufferNode* list) {
    return FreeList(list);
}

uint64_t _ZOD_FindBlock(const void* address, BufferHeader** header) {
    return FindBlock(address, header);
}

} // extern "C"
