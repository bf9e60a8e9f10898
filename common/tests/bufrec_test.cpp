// The buffer header's re-arm, which the core library, the driver's recycling outputs and the
// test supports all call.
#include <gtest/gtest.h>

#include "vorn/bufrec.h"

namespace {

BufferHeader Delivered(char* block) {
    BufferHeader h{};
    h.id = 41;
    h.byteSize = 64;
    h.data = block;
    h.reserved = 3;
    h.count1 = 32;
    h.count2 = 96;
    h.position1 = block + 64;
    h.position2 = block + 16;
    h.doneFlag = 1;
    h.statusFlags = VORN_BUFFER_STATUS_DONE;
    h.errorFlags = 5;
    h.bufferNumber = 70000;
    h.sequenceNumber = 12;
    return h;
}

TEST(RearmHeader, ArmsTheKernelWordsAndKeepsTheList) {
    char block[64];
    BufferHeader h = Delivered(block);
    vorn::RearmHeader(h);
    EXPECT_EQ(h.count1, 0);
    EXPECT_EQ(h.count2, 0);
    EXPECT_EQ(h.position1, nullptr);
    EXPECT_EQ(h.position2, nullptr);
    EXPECT_EQ(h.statusFlags, VORN_BUFFER_STATUS_ARMED);
    EXPECT_EQ(h.errorFlags, 0);
    EXPECT_EQ(h.doneFlag, 0);
    // What Tlxgrm and the notification thread wrote stays.
    const BufferHeader before = Delivered(block);
    EXPECT_EQ(h.id, before.id);
    EXPECT_EQ(h.byteSize, before.byteSize);
    EXPECT_EQ(h.data, before.data);
    EXPECT_EQ(h.reserved, before.reserved);
    EXPECT_EQ(h.bufferNumber, before.bufferNumber);
    EXPECT_EQ(h.sequenceNumber, before.sequenceNumber);
}

} // namespace
