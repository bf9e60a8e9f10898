// The board table: commands 102 to 105, the slot hint, the table's limit, the identity check,
// the per-board device event and thread, and the library's exports.
#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drvtest.h"
#include "vorn/drvtable.h"
#include "vornplat/module.h"

namespace {

using drvtest::DrvTest;
using drvtest::kPath;
using drvtest::OpenArgument;

class BoardTest : public DrvTest {};

TEST_F(BoardTest, OpenReadsIdentityRevisionAndCapabilities) {
    struct Case {
        int productId, revision;
        bool outputs;
    };
    for (const Case& c : {Case{7200, 1, false}, Case{7201, 2, true}, Case{7202, 5, true},
                          Case{7203, 3, true}, Case{7204, 9, true}}) {
        SCOPED_TRACE(c.productId);
        const int bh = Open(c.productId, c.revision);
        ASSERT_GE(bh, 0);
        ASSERT_LT(bh, 256);
        EXPECT_EQ(_DRV_GetBoardId(bh), c.productId);
        EXPECT_EQ(_DRV_GetBoardVersion(bh), c.revision);
        // Capability bit 0 decides whether the outputs open.
        EXPECT_EQ(_DRV_DriverMain(bh, 104, 16, nullptr), c.outputs ? 1 : QBXE_NO_OUTPUTS);
        EXPECT_EQ(_DRV_DriverMain(bh, 104, 17, nullptr), c.outputs ? 1 : QBXE_NO_OUTPUTS);
        Close(bh);
        EXPECT_EQ(_DRV_GetBoardId(bh), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_GetBoardVersion(bh), QBXE_BOARD_NOT_OPEN);
    }
}

TEST_F(BoardTest, IdentityMismatchIsRefusedAndLeavesTheSlotFree) {
    VornSimSetBoard(drvtest::kName, 7201, -1, -1);
    const int before = vp::ThreadsRunning();
    EXPECT_EQ(_DRV_DriverMain(0, 102, OpenArgument(7204), kPath), QBXE_WRONG_BOARD);
    EXPECT_EQ(vp::ThreadsRunning(), before);
    // Nothing was left open: every slot reads as closed.
    for (int bh = 0; bh < 256; ++bh)
        ASSERT_EQ(_DRV_GetBoardId(bh), QBXE_BOARD_NOT_OPEN) << bh;
}

TEST_F(BoardTest, CommandErrorsAndDriverVersion) {
    EXPECT_EQ(_DRV_GetDriverVersion(), 1.0);
    EXPECT_EQ(_DRV_DriverMain(0, 102, OpenArgument(7201), "\\\\.\\nosuchboard"), QBXE_OPEN_FAILED);
    EXPECT_EQ(_DRV_DriverMain(0, 102, OpenArgument(7201), nullptr), QBXE_OPEN_FAILED);
    const int bh = Open(7201);
    ASSERT_GE(bh, 0);
    EXPECT_EQ(_DRV_DriverMain(bh, 106, 0, nullptr), QBXE_BAD_COMMAND);
    EXPECT_EQ(_DRV_DriverMain(bh, 101, 0, nullptr), QBXE_BAD_COMMAND);
    Close(bh);
    for (int command : {103, 104, 105})
        EXPECT_EQ(_DRV_DriverMain(bh, command, 0, nullptr), QBXE_BOARD_NOT_OPEN) << command;
    for (int bad : {-1, 256, 100000}) {
        EXPECT_EQ(_DRV_DriverMain(bad, 103, 0, nullptr), QBXE_BOARD_NOT_OPEN);
        EXPECT_EQ(_DRV_GetBoardId(bad), QBXE_BOARD_NOT_OPEN);
    }
    EXPECT_EQ(_DRV_DriverMain(bh, 106, 0, nullptr), QBXE_BAD_COMMAND);
}

// Slots come from a hint that only grows; once it has passed the table, the lowest free slot.
// The hint belongs to the library instance, so the test first runs it out.
TEST_F(BoardTest, SlotHintThenLowestFreeSlot) {
    int previous = Open(7201);
    ASSERT_GE(previous, 0);
    Close(previous);
    bool pastTheTable = false;
    for (int i = 0; i < 257 && !pastTheTable; ++i) {
        const int bh = Open(7201);
        ASSERT_GE(bh, 0);
        Close(bh);
        if (bh == previous + 1) {
            previous = bh; // a closed slot below the hint is not reused
            continue;
        }
        // Past the table (at once, when an earlier test ran the hint out) the lowest free
        // slot is taken.
        ASSERT_EQ(bh, 0);
        ASSERT_TRUE(previous == 255 || previous == 0) << previous;
        pastTheTable = true;
    }
    ASSERT_TRUE(pastTheTable);
    const int a = Open(7201), b = Open(7201), c = Open(7201);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    Close(b);
    EXPECT_EQ(Open(7201), 1);
}

TEST_F(BoardTest, TheTableHolds256Boards) {
    std::set<int> slots;
    for (int i = 0; i < 256; ++i) {
        const int bh = Open(7201);
        ASSERT_GE(bh, 0) << i;
        slots.insert(bh);
    }
    EXPECT_EQ(slots.size(), 256u);
    const int threads = vp::ThreadsRunning();
    EXPECT_EQ(_DRV_DriverMain(0, 102, OpenArgument(7201), kPath), QBXE_TABLE_FULL);
    EXPECT_EQ(vp::ThreadsRunning(), threads);
}

// Each board has its own device event and thread: closing one leaves the other working.
TEST_F(BoardTest, ClosingOneBoardLeavesAnotherWorking) {
    const int a = Open(7201);
    const int b = Open(7201);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 2);
    Close(a);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 1);
    EXPECT_EQ(_DRV_DigOutput(b, 64, 0, 0x5A, 0xFF), 1);
    EXPECT_EQ(_DRV_DigInput(b, 64, 0, 0xFF), 0x5A);
    EXPECT_EQ(_DRV_DriverMain(b, 104, 0, nullptr), 1);
    EXPECT_EQ(_DRV_GetSwGate(b, 0), 0);
}

// The device-event thread gives way to other work; with every processor kept busy, requests
// still succeed and a close still ends the thread.
TEST_F(BoardTest, ClosingABoardEndsItsEventThreadWhileEveryProcessorIsBusy) {
    const int a = Open(7201);
    const int b = Open(7201);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&stop] {
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(_DRV_DigOutput(a, 64, 0, i & 0xFF, 0xFF), 1) << i;
        ASSERT_EQ(_DRV_DigOutput(b, 64, 0, ~i & 0xFF, 0xFF), 1) << i;
    }
    Close(a);
    const int running = vp::ThreadsRunning();
    stop.store(true);
    for (std::thread& t : busy)
        t.join();
    EXPECT_EQ(running, baseThreads() + 1);
    EXPECT_EQ(_DRV_DigInput(b, 64, 0, 0xFF), 0x18);
}

TEST_F(BoardTest, OpeningADeviceTwiceKeepsOneRecordAndThread) {
    const int bh = Open(7201);
    ASSERT_GE(bh, 0);
    const int threads = vp::ThreadsRunning();
    for (int ld : {0, 16, 17}) {
        EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
        EXPECT_EQ(_DRV_SetCycleMode(bh, ld, 2), 1);
        EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    }
    EXPECT_EQ(vp::ThreadsRunning(), threads + 3);
    for (int ld : {96, 97, 98, 99, 32, 64}) {
        EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
        EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    }
    EXPECT_EQ(vp::ThreadsRunning(), threads + 3);
    for (int ld : {0, 16, 17, 96, 97, 98, 99, 32, 64, 5}) {
        EXPECT_EQ(_DRV_DriverMain(bh, 105, unsigned(ld), nullptr), 1) << ld;
        EXPECT_EQ(_DRV_DriverMain(bh, 105, unsigned(ld), nullptr), 1) << ld;
    }
    EXPECT_EQ(vp::ThreadsRunning(), threads);
    EXPECT_EQ(_DRV_SetCycleMode(bh, 0, 2), QBXE_NOT_READY);
}

// A failed open of a device frees what it made, so that the next open starts afresh.
TEST_F(BoardTest, FailedDeviceOpenCanBeRetried) {
    const int bh = Open(7201);
    ASSERT_GE(bh, 0);
    const int threads = vp::ThreadsRunning();
    VornSimFailRequest(drvtest::kName, DrvIoAdcRegisterSemaphore, 31, 1);
    EXPECT_EQ(_DRV_DriverMain(bh, 104, 0, nullptr), QBXE_REQUEST_FAILED);
    EXPECT_EQ(vp::ThreadsRunning(), threads);
    EXPECT_EQ(_DRV_SetCycleMode(bh, 0, 2), QBXE_NOT_READY);
    EXPECT_EQ(_DRV_DriverMain(bh, 104, 0, nullptr), 1);
    EXPECT_EQ(vp::ThreadsRunning(), threads + 1);
    VornSimStats stats{};
    ASSERT_EQ(VornSimGetStats(drvtest::kName, 0, &stats), 1);
    EXPECT_NE(stats.semaphore, 0u);
}

TEST_F(BoardTest, BoardInformationFailureClosesTheBoard) {
    VornSimSetBoard(drvtest::kName, 7201, -1, -1);
    VornSimFailRequest(drvtest::kName, DrvIoBoardInfo, 31, 1);
    const int before = vp::ThreadsRunning();
    EXPECT_EQ(_DRV_DriverMain(0, 102, OpenArgument(7201), kPath), QBXE_REQUEST_FAILED);
    EXPECT_EQ(vp::ThreadsRunning(), before);
}

TEST_F(BoardTest, CloseReleasesEveryDeviceAndThread) {
    const int bh = Open(7201);
    ASSERT_GE(bh, 0);
    for (int ld : {0, 16, 17, 96, 99})
        EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads() + 4);
    Close(bh);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads());
}

// Binding by name, as Tlxcore does, leaves exactly the 14 slots that the 7200 series does not
// serve empty; nothing else of the library is visible.
TEST(ExportsTest, ExactlyTheFortyEightNamesAreExported) {
    const std::set<std::string> absent = {"_DRV_SetDma",
                                          "_DRV_SetIrq",
                                          "_DRV_SetClkMode",
                                          "_DRV_SetClkSrcSignal",
                                          "_DRV_SetDataCode",
                                          "_DRV_SetDataSpan",
                                          "_DRV_SetDataRange",
                                          "_DRV_SetSignalPath",
                                          "_DRV_SetInputConfig",
                                          "_DRV_SetOutputConfig",
                                          "_DRV_SetFilterType",
                                          "_DRV_SetHandShake",
                                          "_DRV_SetPortResolution",
                                          "_DRV_SetPortControl"};
    int error = 0;
    vp::Module* module =
        vp::ModuleLoad((std::string(VORN_TEST_BIN_DIR) + "/libqbx72drv.so").c_str(), &error);
    ASSERT_NE(module, nullptr) << error;
    int bound = 0;
    for (const char* name : vorn::kDriverSlotNames) {
        const bool found = vp::ModuleSymbol(module, name) != nullptr;
        EXPECT_EQ(found, absent.count(name) == 0) << name;
        bound += found ? 1 : 0;
    }
    EXPECT_EQ(bound, 48);
    EXPECT_EQ(vp::ModuleSymbol(module, "_ZN3qbx7BoardOfEi"), nullptr);
    EXPECT_EQ(vp::ModuleSymbol(module, "VornSimReset"), nullptr);
    vp::ModuleUnload(module);
}

} // namespace
