/*
 * Opens simulated boards for the tests and keeps account of what must be undone. Open records each
 * handle it obtains and Close drops it again, so the destructor closes just the boards still
 * recorded. It then waits for the thread count to fall to its starting value before resetting the
 * simulator.
 */
#include "drvtest.h"

#include <algorithm>
#include <string>

namespace drvtest {

// Stops at the first header the driver refuses and returns that error; later headers are then left
// neither reset nor re-armed.
int BufferList::RearmAll(int bh, int ld) {
    for (int i = 0; i < count(); ++i) {
        ResetHeader(i);
        const int result = _DRV_ClearBufferDoneFlag(bh, ld, &header(i));
        if (result != 1) return result;
    }
    return 1;
}

// The base count is declared before the simulator member, so it is taken before the simulator is
// set up.
DrvTest::DrvTest()
    : baseThreads_(vp::ThreadsRunning()), simulator_(std::string(VORN_TEST_BIN_DIR)) {}

DrvTest::~DrvTest() {
    for (int bh : boards_)
        EXPECT_EQ(_DRV_DriverMain(bh, 103, 0, nullptr), 1);
    // A thread that closed its own board from a callback leaves a little after the close.
    drvtest::WaitUntil([this] { return vp::ThreadsRunning() <= baseThreads_; });
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads_) << "threads left running";
    VornSimReset();
}

int DrvTest::Open(int productId, int revision, int capabilities) {
    // The identity is set first because an open whose product id differs is refused.
    VornSimSetBoard(kName, productId, revision, capabilities);
    const int bh = _DRV_DriverMain(0, 102, OpenArgument(productId), kPath);
    if (bh >= 0) boards_.push_back(bh);
    return bh;
}

void DrvTest::Close(int bh) {
    auto it = std::find(boards_.begin(), boards_.end(), bh);
    // Forgotten before the close, so the destructor cannot close the handle a second time.
    if (it != boards_.end()) boards_.erase(it);
    EXPECT_EQ(_DRV_DriverMain(bh, 103, 0, nullptr), 1);
}

int DrvTest::OpenWith(int productId, int ld) {
    const int bh = Open(productId);
    EXPECT_GE(bh, 0);
    EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    return bh;
}

BufferList& DrvTest::NewBuffers(int count, std::uint32_t bytes, bool circular,
                                std::int32_t firstNumber) {
    // Each list is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    buffers_.push_back(std::make_unique<BufferList>(count, bytes, circular, firstNumber));
    return *buffers_.back();
}

} // namespace drvtest
