// Zero-filled record allocation. Every record of the libraries is allocated here.
#pragma once

#include <cstddef>
#include <new>

#include "vornplat/export.h"

namespace vp {

// A zero-filled block of size bytes (at least 1), aligned for any record, or null.
VORN_PLAT_API void* MemAlloc(std::size_t size);
// Frees a block of MemAlloc; true when a block was freed (false for null).
VORN_PLAT_API bool MemFree(void* block);

// A zero-filled record of a trivially constructible type, or null.
template <class T> T* AllocRecord() { return static_cast<T*>(MemAlloc(sizeof(T))); }

} // namespace vp
