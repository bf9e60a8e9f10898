// Buffer lists: shape, header fields, block layout and the refusal of bad requests and frees.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>

#include "tlxgrm.h"
#include "vorn/bufblock.h"

namespace {

using AllocFn = BufferNode* (*)(int, int, int);
using FreeFn = int (*)(BufferNode*);

struct Kind {
    const char* name;
    AllocFn alloc;
    FreeFn free;
};
const Kind kKinds[] = {{"proc", _ZOD_AllocProcBuffer, _ZOD_FreeProcBuffer},
                       {"dma", _ZOD_AllocDmaBuffer, _ZOD_FreeDmaBuffer},
                       {"irq", _ZOD_AllocIrqBuffer, _ZOD_FreeIrqBuffer}};

TEST(Buffers, ListShapeAndHeadersOfEveryKind) {
    struct Case {
        int bytes, count, cycle;
        bool circular;
    } cases[] = {{512, 4, 1, false}, {6, 3, 2, true}, {1, 1, 2, true}, {4096, 1, 0, false}};
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + " bytes " + std::to_string(c.bytes));
            BufferNode* list = k.alloc(c.bytes, c.count, c.cycle);
            ASSERT_NE(list, nullptr);
            const BufferNode* node = list;
            std::set<const void*> blocks;
            for (int i = 0; i < c.count; ++i) {
                ASSERT_NE(node, nullptr);
                const BufferHeader* h = node->header;
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(h->id, list->header->id);
                EXPECT_EQ(h->byteSize, c.bytes);
                EXPECT_EQ(h->bufferNumber, i);
                EXPECT_EQ(h->statusFlags, VORN_BUFFER_STATUS_ARMED);
                EXPECT_EQ(h->doneFlag | h->errorFlags | h->count1 | h->count2, 0);
                EXPECT_EQ(h->position1, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h->data) % 16, 0u);
                EXPECT_EQ(vorn::HeaderOfBlock(h->data), h);
                // The block is ours to write whole, and blocks do not overlap.
                std::memset(h->data, 0xA5, std::size_t(c.bytes));
                EXPECT_TRUE(blocks.insert(h->data).second);
                node = node->next;
            }
            EXPECT_EQ(node, c.circular ? list : nullptr);
            for (const BufferNode* n = list; n && blocks.size(); n = n->next) {
                EXPECT_EQ(vorn::HeaderOfBlock(n->header->data), n->header);
                blocks.erase(n->header->data);
            }
            EXPECT_EQ(k.free(list), 1);
        }
    }
}

TEST(Buffers, EveryListHasItsOwnId) {
    BufferNode* a = _ZOD_AllocProcBuffer(8, 2, 1);
    BufferNode* b = _ZOD_AllocProcBuffer(8, 2, 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->header->id, b->header->id);
    EXPECT_EQ(_ZOD_FreeProcBuffer(a), 1);
    EXPECT_EQ(_ZOD_FreeProcBuffer(b), 1);
}

TEST(Buffers, BadRequestsGiveNoList) {
    struct Case {
        int bytes, count;
    } cases[] = {{0, 4}, {-8, 4}, {64, 0}, {64, -1}, {INT_MAX, INT_MAX}, {INT_MAX, 1 << 20}};
    for (const Case& c : cases)
        EXPECT_EQ(_ZOD_AllocDmaBuffer(c.bytes, c.count, 2), nullptr) << c.bytes << " " << c.count;
}

// Lists under the hard ceiling but far beyond any machine's memory: the headers alone of
// INT_MAX buffers are hundreds of GiB, and filling them would take the process down (or,
// where the allocator aborts on failure, kill it outright) instead of giving null.
TEST(Buffers, ListsBeyondTheMachineGiveNoList) {
    struct Case {
        int bytes, count;
    } cases[] = {{1, INT_MAX}, {4, INT_MAX / 2}, {INT_MAX, 511}, {INT_MAX - 15, 400}};
    for (const Kind& k : kKinds)
        for (const Case& c : cases)
            EXPECT_EQ(k.alloc(c.bytes, c.count, 1), nullptr)
                << k.name << " " << c.bytes << " " << c.count;
}

TEST(Buffers, OnlyCycleModeTwoIsCircular) {
    struct Case {
        int cycle;
        bool circular;
    } cases[] = {{0, false},  {1, false},       {2, true},        {3, false},
                 {-1, false}, {INT_MAX, false}, {INT_MIN, false}, {2 + 256, false}};
    for (const Case& c : cases) {
        BufferNode* list = _ZOD_AllocIrqBuffer(12, 3, c.cycle);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->next->next->next, c.circular ? list : nullptr) << c.cycle;
        EXPECT_EQ(_ZOD_FreeIrqBuffer(list), 1);
    }
}

// Odd sizes up to the largest a list of one may have: the header never claims more than the
// block holds, and writing every claimed byte leaves the neighbour's record intact.
TEST(Buffers, BlockHoldsWhatItsHeaderClaims) {
    for (int bytes : {1, 2, 3, 5, 15, 17, 31, 33, 4095, 65537}) {
        BufferNode* list = _ZOD_AllocProcBuffer(bytes, 3, 0);
        ASSERT_NE(list, nullptr);
        for (BufferNode* n = list; n; n = n->next) {
            ASSERT_EQ(n->header->byteSize, bytes);
            EXPECT_GE(vorn::BlockCapacity(n->header->data), std::uint64_t(bytes));
            std::memset(n->header->data, 0xFF, std::size_t(bytes));
        }
        for (BufferNode* n = list; n; n = n->next)
            EXPECT_EQ(vorn::HeaderOfBlock(n->header->data), n->header) << bytes;
        EXPECT_EQ(_ZOD_FreeProcBuffer(list), 1);
    }
}

TEST(Buffers, LargestBlockReachesItsLastByte) {
    BufferNode* list = _ZOD_AllocProcBuffer(INT_MAX, 1, 2);
    ASSERT_NE(list, nullptr);
    BufferHeader* h = list->header;
    EXPECT_EQ(h->byteSize, INT_MAX);
    EXPECT_GE(vorn::BlockCapacity(h->data), std::uint64_t(INT_MAX));
    static_cast<unsigned char*>(h->data)[INT_MAX - 1] = 0x5A;
    EXPECT_EQ(list->next, list);
    EXPECT_EQ(_ZOD_FreeProcBuffer(list), 1);
}

TEST(Buffers, FreedListIsRefusedAgain) {
    BufferNode* list = _ZOD_AllocDmaBuffer(64, 2, 2);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(_ZOD_FreeDmaBuffer(list), 1);
    for (const Kind& k : kKinds)
        EXPECT_EQ(k.free(list), 0) << k.name;
}

TEST(Buffers, FreeRefusesWhatItDidNotHandOut) {
    BufferNode* list = _ZOD_AllocIrqBuffer(16, 3, 1);
    ASSERT_NE(list, nullptr);
    BufferNode stranger{};
    EXPECT_EQ(_ZOD_FreeIrqBuffer(nullptr), 0);
    EXPECT_EQ(_ZOD_FreeIrqBuffer(&stranger), 0);
    EXPECT_EQ(_ZOD_FreeIrqBuffer(list->next), 0); // not the first node
    // A list is memory of one kind here: any free function returns it.
    EXPECT_EQ(_ZOD_FreeProcBuffer(list), 1);
    EXPECT_EQ(_ZOD_FreeDmaBuffer(list), 0);
}

// Any address inside a block is found with the room left to the block's end; only the block's
// start gives its header. Addresses outside every live block are unknown: the nodes and
// headers, memory of anyone else, and the blocks of a freed list.
TEST(Buffers, RecordFindsEveryAddressOfABlock) {
    BufferNode* list = _ZOD_AllocProcBuffer(64, 2, 1);
    ASSERT_NE(list, nullptr);
    auto* first = static_cast<unsigned char*>(list->header->data);
    auto* second = static_cast<unsigned char*>(list->next->header->data);
    BufferHeader* header = list->header;
    EXPECT_EQ(_ZOD_FindBlock(first, &header), 64u);
    EXPECT_EQ(header, list->header);
    EXPECT_EQ(_ZOD_FindBlock(second, &header), 64u);
    EXPECT_EQ(header, list->next->header);
    EXPECT_EQ(_ZOD_FindBlock(first + 16, &header), 48u);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(_ZOD_FindBlock(first + 63, nullptr), 1u);
    EXPECT_EQ(vorn::HeaderOfBlock(first + 1), nullptr);
    EXPECT_EQ(vorn::BlockCapacity(second + 8), 56u);
    EXPECT_EQ(vorn::BlockCapacity(second + 64), 0u) << "past the last block";
    EXPECT_EQ(vorn::BlockCapacity(list), 0u) << "the nodes";
    EXPECT_EQ(vorn::BlockCapacity(list->header), 0u) << "the headers";
    EXPECT_EQ(vorn::HeaderOfBlock(nullptr), nullptr);
    EXPECT_EQ(vorn::BlockCapacity(nullptr), 0u);
    int elsewhere = 0;
    EXPECT_EQ(vorn::BlockCapacity(&elsewhere), 0u);
    // A header that was pointed elsewhere no longer describes its block.
    list->header->data = second;
    EXPECT_EQ(vorn::HeaderOfBlock(first), nullptr);
    EXPECT_EQ(vorn::BlockCapacity(first), 64u);
    list->header->data = first;
    EXPECT_EQ(_ZOD_FreeProcBuffer(list), 1);
    header = reinterpret_cast<BufferHeader*>(&elsewhere); // must be cleared
    EXPECT_EQ(_ZOD_FindBlock(first, &header), 0u);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(vorn::BlockCapacity(second), 0u);
}

TEST(Buffers, RecordCarriesTheRealSizeOfItsBlock) {
    BufferNode* list = _ZOD_AllocDmaBuffer(70, 2, 1);
    ASSERT_NE(list, nullptr);
    for (BufferNode* n = list; n; n = n->next) {
        EXPECT_EQ(vorn::HeaderOfBlock(n->header->data), n->header);
        EXPECT_EQ(vorn::BlockCapacity(n->header->data), 80u); // 70 rounded up to 16
    }
    EXPECT_EQ(_ZOD_FreeDmaBuffer(list), 1);
}

} // namespace
