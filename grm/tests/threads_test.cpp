// Handles and lists from several threads at once: no id twice, no lost free.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tlxgrm.h"
#include "vorn/bufblock.h"

namespace {

TEST(GrmThreads, HandlesAndListsFromManyThreads) {
    // Handles left by earlier tests in the same process are dropped here, so the zero checked at
    // the end speaks for this test alone.
    _ZOD_FreeAllHld();
    constexpr int kThreads = 8, kRounds = 2000;
    // One holder count per handle id: fetch_add returns the count before the add, so anything but
    // 0 means another thread holds the same id.
    std::atomic<int> owners[TLXGRM_MAX_HANDLES] = {};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int r = 0; r < kRounds; ++r) {
                int h = _ZOD_AllocHld();
                // The range check comes first and short-circuits, which keeps a bad id from
                // indexing outside owners.
                if (h < 0 || h >= TLXGRM_MAX_HANDLES || owners[h].fetch_add(1) != 0) ++faults;
                BufferNode* list = _ZOD_AllocProcBuffer(32, 3, r % 3);
                if (!list || vorn::HeaderOfBlock(list->header->data) != list->header) ++faults;
                if (_ZOD_FreeProcBuffer(list) != 1) ++faults;
                // The mark must go before the handle is freed: once freed, the id may be given to
                // another thread at once, which would still find 1 and count a false fault.
                if (h >= 0 && h < TLXGRM_MAX_HANDLES) owners[h].fetch_sub(1);
                if (_ZOD_FreeHld(h) != 1) ++faults;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(_ZOD_FreeAllHld(), 0);
}

// Careless callers racing: two threads free the same list or handle at once (exactly one
// succeeds), and lists made on one thread are freed on another.
TEST(GrmThreads, RacingDoubleFreesReleaseOnce) {
    _ZOD_FreeAllHld();
    constexpr int kRounds = 500;
    std::atomic<int> listFrees{0}, handleFrees{0};
    for (int r = 0; r < kRounds; ++r) {
        // Size and shape change by round: r = 7 asks for 55 bytes, 3 blocks and a last argument of
        // 3.
        BufferNode* list = _ZOD_AllocDmaBuffer(48 + r, 1 + r % 5, r % 4);
        int h = _ZOD_AllocHld();
        ASSERT_TRUE(list && h >= 0);
        // Both threads spin on this flag, so their frees start as close together as possible.
        std::atomic<bool> go{false};
        auto freer = [&] {
            while (!go.load()) {
            }
            // Results are added up, so a round in which one call returns 1 and the other 0 adds
            // exactly one.
            listFrees += _ZOD_FreeIrqBuffer(list);
            handleFrees += _ZOD_FreeHld(h);
        };
        std::thread a(freer), b(freer);
        go = true;
        // The lambda holds this round's locals by reference, so both threads must end before the
        // next round.
        a.join();
        b.join();
    }
    EXPECT_EQ(listFrees.load(), kRounds);
    EXPECT_EQ(handleFrees.load(), kRounds);
    EXPECT_EQ(_ZOD_FreeAllHld(), 0);
}

// Lookups of blocks of lists that stay, from several threads, while other threads make and
// free lists: every lookup finds its own list whole.
TEST(GrmThreads, LookupsStayRightWhileOtherListsComeAndGo) {
    constexpr int kLists = 4, kBlocks = 3, kBytes = 100, kRounds = 3000;
    std::vector<BufferNode*> kept;
    for (int i = 0; i < kLists; ++i) kept.push_back(_ZOD_AllocProcBuffer(kBytes, kBlocks, 0));
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    // Each pass adds a reader at an even index and a list maker at an odd one; the joins below
    // rely on this order.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int r = 0; r < kRounds; ++r) {
                for (BufferNode* node = kept[std::size_t(r % kLists)]; node; node = node->next) {
                    const auto* data = static_cast<const unsigned char*>(node->header->data);
                    const std::uint64_t capacity = vorn::BlockCapacity(data);
                    // Capacity counts from the given pointer, so one byte further in must leave
                    // one less.
                    if (vorn::HeaderOfBlock(data) != node->header || capacity < kBytes ||
                        vorn::BlockCapacity(data + 1) != capacity - 1)
                        ++faults;
                }
            }
        });
        threads.emplace_back([&] {
            for (int r = 0; !done.load(); ++r)
                if (_ZOD_FreeProcBuffer(_ZOD_AllocProcBuffer(16 + r % 200, 1 + r % 4, 0)) != 1)
                    ++faults;
        });
    }
    for (std::size_t i = 0; i < threads.size(); i += 2)
        threads[i].join();
    // Set only after the readers have finished, so that lists keep changing during every lookup.
    done = true;
    for (std::size_t i = 1; i < threads.size(); i += 2)
        threads[i].join();
    EXPECT_EQ(faults.load(), 0);
    for (BufferNode* list : kept) EXPECT_EQ(_ZOD_FreeProcBuffer(list), 1);
}

} // namespace
