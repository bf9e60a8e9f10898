// Buffer lists. One list is one zero-filled allocation:
//
//   [BufferNode x count][BufferHeader x count][pad to 16]
//   then per buffer: [BufferBlockPrefix (32)][data, rounded up to 16]
//
// so every data block is 16-byte aligned with its prefix right before it. The library keeps
// the lists it handed out, so that a free of anything else is refused instead of corrupting
// the heap, and clears each prefix before the memory goes back.
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <unistd.h>

#include "tlxgrm.h"
#include "vorn/bufblock.h"
#include "vorn/devices.h"

namespace {

constexpr std::size_t kAlign = 16;
// No list may take more than this; far beyond any board's needs, and it keeps absurd requests
// from reaching the allocator at all.
constexpr std::size_t kMaxTotal = std::size_t{1} << 40;

// A list is also refused when it is larger than the machine's memory: every node, header and
// prefix is written here, so such a list could only end in the process being killed (the
// allocator may well grant the address space), never in a list the caller can use.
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
    std::size_t blocksAt = 0;  // offset of the first prefix
    std::size_t stride = 0;    // prefix plus rounded data
    std::size_t total = 0;
};

// False when the list does not fit in the address space.
bool LayoutOf(std::size_t bytes, std::size_t count, Layout& out) {
    std::size_t nodes = 0, headers = 0, blocks = 0;
    out.stride = sizeof(vorn::BufferBlockPrefix) + RoundUp(bytes);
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

// What a free needs to find every prefix again, whatever a caller did to the nodes.
struct Held {
    void* raw;
    unsigned char* blocks;
    std::size_t stride;
    int count;
};

std::mutex gListMutex;
std::unordered_map<const BufferNode*, Held> gLists; // by first node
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

    std::lock_guard lock(gListMutex);
    std::int32_t id = gNextId;
    gNextId = gNextId == INT32_MAX ? 1 : gNextId + 1;
    for (int i = 0; i < count; ++i) {
        unsigned char* block = base + layout.blocksAt + std::size_t(i) * layout.stride;
        auto* prefix = reinterpret_cast<vorn::BufferBlockPrefix*>(block);
        BufferHeader& h = headers[i];
        h.id = id;
        h.byteSize = bytes;
        h.data = block + sizeof(vorn::BufferBlockPrefix);
        h.statusFlags = VORN_BUFFER_STATUS_ARMED;
        h.bufferNumber = i;
        prefix->header = &h;
        prefix->capacity = RoundUp(std::size_t(bytes));
        prefix->magic = vorn::kBufferBlockMagic;
        nodes[i].header = &h;
        nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
    }
    if (cycleMode == vorn::kCycleContinuous) nodes[count - 1].next = &nodes[0];
    // Out of memory for the bookkeeping: the caller gets null like any other failed
    // allocation (an exception must not leave this C interface).
    try {
        gLists.emplace(nodes, Held{raw, base + layout.blocksAt, layout.stride, count});
    } catch (...) {
        std::free(raw);
        return nullptr;
    }
    return nodes;
}

int FreeList(BufferNode* list) {
    if (!list) return 0;
    Held held{};
    {
        std::lock_guard lock(gListMutex);
        auto it = gLists.find(list);
        if (it == gLists.end()) return 0;
        held = it->second;
        gLists.erase(it);
    }
    // A stale block address must not lead a reader to a header that is gone.
    for (int i = 0; i < held.count; ++i)
        reinterpret_cast<vorn::BufferBlockPrefix*>(held.blocks + std::size_t(i) * held.stride)
            ->magic = 0;
    std::free(held.raw);
    return 1;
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

} // extern "C"
