// How Tlxgrm lays out a data block, so that the board simulator, which receives only the
// block's address with a queue request, can find the block's header again.
//
// Every data block that Tlxgrm hands out is preceded by a BufferBlockPrefix; the data itself
// starts 16-byte aligned right after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vorn/bufrec.h"

namespace vorn {

struct BufferBlockPrefix {
    std::uint64_t magic;    // kBufferBlockMagic while the block is alive
    BufferHeader* header;   // the header that describes the block
    std::uint64_t capacity; // bytes that really follow the prefix (the header's byteSize is
                            // writable by anyone who holds the header, so it is not trusted)
    std::uint64_t reserved;
};
static_assert(sizeof(BufferBlockPrefix) == 32 && sizeof(BufferBlockPrefix) % 16 == 0);

constexpr std::uint64_t kBufferBlockMagic = 0x4B4C42524647585AULL; // "ZXGFRBLK"

// The header of a Tlxgrm data block, or null when data is not the start of a live block.
inline BufferHeader* HeaderOfBlock(const void* data) {
    if (!data || reinterpret_cast<std::uintptr_t>(data) % alignof(BufferBlockPrefix) != 0)
        return nullptr;
    auto* prefix = reinterpret_cast<const BufferBlockPrefix*>(data) - 1;
    if (prefix->magic != kBufferBlockMagic || !prefix->header || prefix->header->data != data)
        return nullptr;
    return prefix->header;
}

// Bytes of the live block at data, or 0 when data is not the start of a live block.
inline std::uint64_t BlockCapacity(const void* data) {
    if (!HeaderOfBlock(data)) return 0;
    return (reinterpret_cast<const BufferBlockPrefix*>(data) - 1)->capacity;
}

} // namespace vorn
