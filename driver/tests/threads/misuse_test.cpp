// A careless caller: settings and lists changed between initialisation and start, headers that
// disagree with their blocks, and a callback that closes its own board. Every call answers
// with a code and touches nothing outside the caller's memory.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;

class MisuseTest : public DrvTest {};

// A list set after the initialisation is checked again by the start, as the initialisation
// would have checked it.
TEST_F(MisuseTest, ListReplacedAfterInitialisationIsCheckedByTheStart) {
    BufferList& one = NewBuffers(1, 64);
    BufferList& two = NewBuffers(2, 64);
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 1), 1);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, one.head()), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), 1);
    BufferNode headless{nullptr, nullptr};
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, &headless), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_NO_BUFFERS);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), QBXE_NO_BUFFERS);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, one.head()), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), 1);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, two.head()), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_SINGLE_BUFFER);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
    // Initialised for queued blocks, then switched to the single buffer.
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 0), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), 1);
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 1), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_SINGLE_BUFFER);
    EXPECT_EQ(_DRV_GetDevStatus(bh, 0, 1), 0);
}

// A header that claims more bytes than its block holds converts only the block.
TEST_F(MisuseTest, ConversionStaysInsideTheBlock) {
    const int bh = OpenWith(7201, 0);
    BufferList& buffers = NewBuffers(1, 8);
    buffers.header(0).byteSize = 1 << 20;
    std::vector<float> out(std::size_t(1) << 19, -1.0f);
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), out.data(), unsigned(out.size())), 1);
    // The block holds 16 bytes (8 bytes rounded up to Tlxgrm's 16): 8 samples.
    EXPECT_NE(out[7], -1.0f);
    EXPECT_EQ(out[8], -1.0f);
    std::fill(out.begin(), out.end(), -1.0f);
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 0, &buffers.header(0), out.data(), 6, 1u << 19), 1);
    EXPECT_NE(out[1], -1.0f);
    EXPECT_EQ(out[2], -1.0f);
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 0, &buffers.header(0), out.data(), INT_MAX, UINT_MAX), 1);
}

// Blocks that Tlxgrm did not hand out (the caller's own memory, here right after a page that
// cannot be read) are never read in front of their start: the kernel refuses to queue or fill
// a block it knows nothing of, and a conversion reads the header's byte size and no more.
TEST_F(MisuseTest, BlocksOfTheCallersOwnMemory) {
    constexpr std::uint32_t kBytes = 64;
    vt::GuardedBlock block(kBytes);
    for (std::uint32_t k = 0; k < kBytes / 2; ++k)
        reinterpret_cast<std::uint16_t*>(block.data())[k] = std::uint16_t(1000 + k);
    BufferHeader header{};
    header.byteSize = std::int32_t(kBytes);
    header.data = block.data();
    header.statusFlags = VORN_BUFFER_STATUS_ARMED;
    BufferNode node{nullptr, &header};
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, &node), 1);
    EXPECT_EQ(_DRV_InitDevice(bh, 0), QBXE_QUEUE_FAILED);
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), int(vp::kErrInvalidParameter));
    // The single block of transfer method 1 travels with the start.
    ASSERT_EQ(_DRV_SetDataTransferMethod(bh, 0, 1), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), 1);
    EXPECT_EQ(_DRV_StartDevice(bh, 0), QBXE_REQUEST_FAILED);
    EXPECT_EQ(_DRV_GetBoardError(bh, 0), int(vp::kErrInvalidParameter));
    EXPECT_EQ(header.statusFlags, VORN_BUFFER_STATUS_ARMED) << "nothing was filled";

    std::vector<float> out(kBytes, -1.0f);
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &header, out.data(), unsigned(out.size())), 1);
    EXPECT_EQ(out[0], 10.0f / 4000.0f * 1000.0f);
    EXPECT_NE(out[kBytes / 2 - 1], -1.0f);
    EXPECT_EQ(out[kBytes / 2], -1.0f) << "converted past the header's byte size";
    std::fill(out.begin(), out.end(), -1.0f);
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 0, &header, out.data(), 30, unsigned(out.size())), 1);
    EXPECT_NE(out[1], -1.0f);
    EXPECT_EQ(out[2], -1.0f);

    // A large heap block, which the C library maps on its own.
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    std::unique_ptr<void, decltype(&std::free)> large(std::calloc(1, kMiB), &std::free);
    ASSERT_TRUE(large);
    header.data = large.get();
    header.byteSize = std::int32_t(kMiB);
    out.assign(kMiB / 2 + 1, -1.0f);
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &header, out.data(), unsigned(out.size())), 1);
    EXPECT_EQ(out[kMiB / 2 - 1], 0.0f);
    EXPECT_EQ(out[kMiB / 2], -1.0f);
}

// Board handles that were never opened or are closed, for every kind of call.
TEST_F(MisuseTest, ClosedBoardAnswersEveryCall) {
    BufferList& buffers = NewBuffers(2, 64);
    const int bh = OpenWith(7201, 0);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, buffers.head()), 1);
    ASSERT_EQ(_DRV_InitDevice(bh, 0), 1);
    Close(bh);
    for (int h : {bh, -1, 256, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(_DRV_StartDevice(h, 0), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_StopDevice(h, 0, 0, 0), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_InitDevice(h, 0), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_GetDoneBufferPtr(h, 0), nullptr);
        EXPECT_EQ(_DRV_ClearBufferDoneFlag(h, 0, &buffers.header(0)), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_SetBuffers(h, 0, buffers.head()), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_DemuxData(h, 0, &buffers.header(0), nullptr, 0), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_DriverMain(h, 103, 0, nullptr) < 0, true);
        EXPECT_EQ(_DRV_DriverMain(h, 105, 0, nullptr) < 0, true);
        EXPECT_EQ(_DRV_DigInput(h, 8, 0, 0xFF) < 0, true);
        EXPECT_EQ(_DRV_CounterIn(h, 96) < 0, true);
    }
}

// A callback that closes its own board neither hangs nor crashes.
std::atomic<int> gCloseBoard{-1};
std::atomic<int> gCloseResult{0};
void ClosingCallback(int, BufferHeader*, int, int) {
    const int bh = gCloseBoard.exchange(-1);
    if (bh >= 0) gCloseResult = _DRV_DriverMain(bh, 103, 0, nullptr);
}

TEST_F(MisuseTest, CallbackClosesItsOwnBoard) {
    BufferList& buffers = NewBuffers(4, 64);
    // Opened here rather than by the fixture, which would close it a second time.
    VornSimSetBoard(kName, 7201, -1, -1);
    const int bh = _DRV_DriverMain(0, 102, drvtest::OpenArgument(7201), drvtest::kPath);
    ASSERT_GE(bh, 0);
    ASSERT_EQ(_DRV_DriverMain(bh, 104, 0, nullptr), 1);
    ASSERT_EQ(_DRV_SetBufferNotifyMethod(bh, 0, vorn::kNotifyCallback), 1);
    ASSERT_EQ(_DRV_SetBufferCallBackFunc(bh, 0, &ClosingCallback), 1);
    ASSERT_EQ(_DRV_SetBuffers(bh, 0, buffers.head()), 1);
    ASSERT_EQ(_DRV_StartDevice(bh, 0), 1);
    gCloseBoard = bh;
    auto done = std::async(std::launch::async, [] { return VornSimStep(kName, 0, 1); });
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_TRUE(drvtest::WaitUntil([] { return gCloseBoard.load() == -1 && gCloseResult != 0; }));
    EXPECT_EQ(_DRV_GetBoardId(bh), QBXE_BOARD_NOT_OPEN);
}

} // namespace
