// Boards closed while every processor is busy with other work. A close waits until the
// board's threads have ended; the device-event thread keeps out of the way while the board
// streams, but at a close it must end promptly, or an application closing many boards on a
// busy machine waits seconds for threads that get no processor (a thread in the idle
// scheduling class took 0.6 to 7.6 s for 16 boards here, a prompt one 0.01 to 0.4 s).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::DrvTest;

constexpr int kBoards = 16;
// Ten times the slowest prompt close seen, under the sanitizers as well; the idle-class thread
// took longer in most runs.
constexpr auto kBound = std::chrono::milliseconds(3000);

// Twice as many spinning threads as there are processors, from construction to destruction.
class BusyProcessors {
  public:
    BusyProcessors() {
        const unsigned n = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyProcessors() {
        stop_.store(true);
        for (std::thread& t : threads_)
            t.join();
    }
    BusyProcessors(const BusyProcessors&) = delete;
    BusyProcessors& operator=(const BusyProcessors&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

struct Case {
    const char* name;
    bool releaseFirst; // as TX_ReleaseEnvironment does: devices (command 105), then boards
};

class BusyTest : public DrvTest, public ::testing::WithParamInterface<Case> {};

// 16 boards, each with its analog input opened (a notification thread beside the board's
// device-event thread), closed one after another with every processor kept busy.
TEST_P(BusyTest, SixteenBoardsCloseSoonWhileEveryProcessorIsBusy) {
    std::vector<int> boards;
    for (int b = 0; b < kBoards; ++b) {
        const int bh = OpenWith(7201, vorn::kLdevAdc);
        ASSERT_GE(bh, 0);
        if (GetParam().releaseFirst) {
            ASSERT_EQ(_DRV_DriverMain(bh, 105, unsigned(vorn::kLdevAdc), nullptr), 1);
        }
        boards.push_back(bh);
    }
    std::chrono::steady_clock::duration spent{};
    {
        BusyProcessors busy;
        // The threads are asleep again, as they are when a quiet board is closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = std::chrono::steady_clock::now();
        for (int bh : boards)
            Close(bh);
        spent = std::chrono::steady_clock::now() - start;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(spent);
    RecordProperty("close_ms", int(ms.count()));
    std::printf("closing %d boards took %lld ms\n", kBoards, static_cast<long long>(ms.count()));
    EXPECT_LT(ms, kBound);
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads());
}

INSTANTIATE_TEST_SUITE_P(Devices, BusyTest,
                         ::testing::Values(Case{"Open", false}, Case{"ReleasedFirst", true}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
