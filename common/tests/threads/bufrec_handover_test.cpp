// The re-arm of a buffer header hands it over: a thread that sees the done flag cleared with
// an acquire load sees every other word armed (ThreadSanitizer checks the hand-over).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "vorn/bufrec.h"

namespace {

TEST(RearmHeaderHandover, TheDoneFlagPublishesTheRest) {
    for (int round = 0; round < 200; ++round) {
        char block[64];
        BufferHeader h{};
        h.data = block;
        h.count1 = 32;
        h.position1 = block + 8;
        h.statusFlags = VORN_BUFFER_STATUS_DONE;
        h.errorFlags = 5;
        h.doneFlag = 1;
        std::thread reader([&] {
            std::atomic_ref<std::int32_t> done(h.doneFlag);
            while (done.load(std::memory_order_acquire) != 0)
                std::this_thread::yield();
            EXPECT_EQ(h.statusFlags, VORN_BUFFER_STATUS_ARMED);
            EXPECT_EQ(h.errorFlags, 0);
            EXPECT_EQ(h.count1, 0);
            EXPECT_EQ(h.position1, nullptr);
        });
        vorn::RearmHeader(h);
        reader.join();
    }
}

} // namespace
