// The latency of a buffer-done notification, as an application receives it through
// libtlxcore.so from the real board driver and the simulator (the sample board's analog input,
// 8 buffers).
//
// BM_Latency/<gap µs>: from the simulator's release of the buffer-done semaphore (one step
// fills and releases one buffer of 256 samples) to the callback on the notification thread,
// against a thread woken by a bare futex, taken in turn in one loop with a pause before each so
// that the threads are asleep: medians and 99th percentiles, and their ratios. The wake-up of a
// thread waiting on a platform semaphore, taken in the same loop, shows what the platform adds.
//
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "road.h"
#include "vornplat/handles.h"

namespace {

using namespace road;

// Only notes the time; the benchmark's thread returns the buffer.
void Stamp(int, BufferHeader*, int, int) {
    gRoads[0].calledAt.store(Nanos(), std::memory_order_relaxed);
    Count(gRoads[0]);
}

// A thread asleep, noting when it wakes: on a bare futex word, or on a platform semaphore (a
// futex behind a mutex and a condition variable), what the notification thread waits on.
class Waiter {
  public:
    explicit Waiter(bool platform)
        : semaphore_(platform ? vp::SemaphoreCreate(0, 0x7FFFFFFF) : vp::kNullHandle),
          thread_([this] { Run(); }) {}
    ~Waiter() {
        stop_.store(true);
        Wake();
        thread_.join();
        if (semaphore_ != vp::kNullHandle) vp::HandleClose(semaphore_);
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Wakes the thread and waits until it has noted the time: how long the wake-up took.
    std::int64_t Measure() {
        const std::uint64_t before = woken_.load();
        const std::int64_t start = Nanos();
        Wake();
        for (std::uint64_t now = woken_.load(); now == before; now = woken_.load())
            woken_.wait(now);
        return wokenAt_.load(std::memory_order_relaxed) - start;
    }

  private:
    void Wake() {
        if (semaphore_ != vp::kNullHandle) {
            vp::SemaphoreRelease(semaphore_, 1);
            return;
        }
        word_.fetch_add(1, std::memory_order_release);
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAKE_PRIVATE, 1, nullptr,
                nullptr, 0);
    }
    // Sleeps until woken: false for a spurious wake-up.
    bool Sleep(std::uint32_t& seen) {
        if (semaphore_ != vp::kNullHandle)
            return vp::Wait(semaphore_, vp::kInfinite) == vp::kWaitObject0;
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word_), FUTEX_WAIT_PRIVATE, seen,
                nullptr, nullptr, 0);
        const std::uint32_t now = word_.load(std::memory_order_acquire);
        if (now == seen) return false;
        seen = now;
        return true;
    }
    void Run() {
        // What the word starts at, not what it reads now: a wake-up that comes before the
        // first wait must count too.
        std::uint32_t seen = 0;
        while (!stop_.load()) {
            if (!Sleep(seen) || stop_.load()) continue;
            wokenAt_.store(Nanos(), std::memory_order_relaxed);
            woken_.fetch_add(1, std::memory_order_release);
            woken_.notify_one();
        }
    }

    const vp::Handle semaphore_;
    std::atomic<std::uint32_t> word_{0};
    std::atomic<std::uint64_t> woken_{0};
    std::atomic<std::int64_t> wokenAt_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Spread {
    double median = 0, p99 = 0;
};

Spread SpreadOf(std::vector<std::int64_t>& ns) {
    if (ns.empty()) return {};
    std::sort(ns.begin(), ns.end());
    return {double(ns[ns.size() / 2]) / 1000.0, double(ns[ns.size() * 99 / 100]) / 1000.0};
}

void BM_Latency(benchmark::State& state) {
    UseSamples();
    const auto gap = std::chrono::microseconds(state.range(0));
    Road& r = gRoads[0];
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    if (TX_LoadEnvironment("Vorn-Kit.con") != 1 || Prepare(r, 0, kSim, 256, &Stamp) != 1 ||
        TX_StartDevice(r.handle) != 1) {
        state.SkipWithError("the sample board did not start");
        TX_ReleaseEnvironment();
        return;
    }
    Waiter futex(false), semaphore(true);
    std::vector<std::int64_t> road, bare, platform;
    for (auto* v : {&road, &bare, &platform})
        v->reserve(std::size_t(state.max_iterations));
    std::uint64_t n = 0;
    for (auto _ : state) {
        // Both threads must be asleep again, as between buffers of a run.
        std::this_thread::sleep_for(gap);
        if (VornSimStep(kSim, 0, 1) != 1) {
            state.SkipWithError("no buffer to fill");
            break;
        }
        WaitDelivered(r, ++n);
        VornSimStats stats{};
        VornSimGetStats(kSim, 0, &stats);
        road.push_back(r.calledAt.load(std::memory_order_relaxed) - stats.lastReleaseNs);
        BufferHeader* h = TX_GetDoneBuffPtr(r.handle);
        if (!h || TX_ClearBufferDoneFlag(r.handle, h->bufferNumber) != 1) {
            state.SkipWithError("the buffer did not come back");
            break;
        }
        std::this_thread::sleep_for(gap);
        bare.push_back(futex.Measure());
        std::this_thread::sleep_for(gap);
        platform.push_back(semaphore.Measure());
    }
    TX_ReleaseEnvironment();
    const Spread roadSpread = SpreadOf(road), bareSpread = SpreadOf(bare);
    const Spread semaphoreSpread = SpreadOf(platform);
    state.counters["median_us"] = roadSpread.median;
    state.counters["p99_us"] = roadSpread.p99;
    state.counters["futex_median_us"] = bareSpread.median;
    state.counters["futex_p99_us"] = bareSpread.p99;
    state.counters["semaphore_median_us"] = semaphoreSpread.median;
    state.counters["semaphore_p99_us"] = semaphoreSpread.p99;
    if (bareSpread.median > 0)
        state.counters["median_ratio"] = roadSpread.median / bareSpread.median;
    if (bareSpread.p99 > 0) state.counters["p99_ratio"] = roadSpread.p99 / bareSpread.p99;
}
BENCHMARK(BM_Latency)->Arg(20)->Arg(1000)->Iterations(5000)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
