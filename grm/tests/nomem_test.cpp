// Running out of memory inside the library's own bookkeeping: the caller gets null, never an
// exception, and nothing is left behind. This binary replaces the global operator new so that
// a test can make the next allocation on its thread fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tlxgrm.h"

namespace {
thread_local bool tFailNextNew = false;
} // namespace

void* operator new(std::size_t size) {
    if (tFailNextNew) {
        tFailNextNew = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using AllocFn = BufferNode* (*)(int, int, int);
using FreeFn = int (*)(BufferNode*);

TEST(GrmNoMemory, ListAllocationGivesNullWhenBookkeepingFails) {
    struct Kind {
        AllocFn alloc;
        FreeFn free;
    } kinds[] = {{_ZOD_AllocProcBuffer, _ZOD_FreeProcBuffer},
                 {_ZOD_AllocDmaBuffer, _ZOD_FreeDmaBuffer},
                 {_ZOD_AllocIrqBuffer, _ZOD_FreeIrqBuffer}};
    for (const Kind& k : kinds) {
        BufferNode* list = reinterpret_cast<BufferNode*>(1);
        tFailNextNew = true;
        EXPECT_NO_THROW(list = k.alloc(256, 4, 2));
        tFailNextNew = false;
        EXPECT_EQ(list, nullptr);
        // The library still works once memory is back.
        list = k.alloc(256, 4, 2);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(k.free(list), 1);
    }
}

} // namespace
