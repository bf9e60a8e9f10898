/*
 * Hands out zeroed blocks from the C heap.
 */
#include "vornplat/memory.h"

#include <cstdlib>

namespace vp {

// Size 0 takes one byte, so null means failure.
void* MemAlloc(std::size_t size) { return std::calloc(1, size ? size : 1); }

bool MemFree(void* block) {
    if (!block) return false;
    std::free(block);
    return true;
}

} // namespace vp
