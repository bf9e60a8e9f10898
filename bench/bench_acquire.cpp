// The whole road of an acquisition, as an application drives it through libtlxcore.so: the
// real board driver and the simulator filling as fast as buffers come back.
//
// BM_Road/<samples>: samples per second delivered with buffers of that size. The buffer-done
// callback (method 3) does what an application's handler does, TX_DemuxData into volts and
// TX_ClearBufferDoneFlag; a gap in the sequence numbers counts as a lost buffer (counter
// `lost`, which must stay 0). Beside it, in the same run, the memory-copy rate of the same
// bytes (`memcpy_per_second`, in samples) and the ratio of the two (`of_memcpy`);
// `handler_us` is the handler's time per buffer.
//
// BM_ReleaseToCallback/<gap µs>: from the simulator's release of the buffer-done semaphore
// (one step fills and releases one buffer of 256 samples) to the callback on the notification
// thread, median and 99th percentile, with a pause between buffers so that the thread is
// asleep again; `step_median_us` is what the whole step took on the benchmark's thread.
// BM_BareSemaphoreWake is the same for a thread waiting on a platform semaphore and nothing else:
// the difference is what the layers add.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testutil.h"
#include "tlxcore.h"
#include "vornplat/handles.h"
#include "vornsim.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSim = "vorndm32";
constexpr int kBuffers = 8;

std::int64_t Nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The samples' environment in a Windows directory of its own.
class Samples {
  public:
    Samples() : windir_("VORN_WINDIR", dir_.path()), pacing_("VORN_SIM_PACING", std::nullopt) {
        for (const auto& entry : std::filesystem::directory_iterator(VORN_SAMPLES_DIR))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(),
                                           dir_.File(entry.path().filename().string()));
    }

  private:
    vt::TempDir dir_;
    vt::ScopedEnv windir_, pacing_;
};

// What the callback works with: one device at a time.
struct Road {
    int handle = -1;
    int samples = 0;
    std::vector<float> volts;
    int expected = 0; // next sequence number; touched by the notification thread only
    std::atomic<std::uint64_t> delivered{0};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<int> failures{0};
    std::atomic<std::int64_t> calledAt{0};
    std::atomic<std::int64_t> handlerNanos{0}; // spent in TX_DemuxData and TX_ClearBufferDoneFlag
};
Road gRoad;

// The application's handler: convert, return, count.
void Convert(int bufferNumber, BufferHeader* header, int sequenceNumber, int /*reserved*/) {
    Road& r = gRoad;
    if (sequenceNumber != r.expected) r.lost.fetch_add(1, std::memory_order_relaxed);
    r.expected = sequenceNumber + 1;
    const std::int64_t start = Nanos();
    if (TX_DemuxData(r.handle, header, r.volts.data(), r.samples) <= 0 ||
        TX_ClearBufferDoneFlag(r.handle, bufferNumber) != 1)
        r.failures.fetch_add(1, std::memory_order_relaxed);
    r.handlerNanos.fetch_add(Nanos() - start, std::memory_order_relaxed);
    r.delivered.fetch_add(1, std::memory_order_release);
    r.delivered.notify_one();
}

// Only notes the time; the benchmark's thread converts and returns the buffer.
void Stamp(int, BufferHeader*, int, int) {
    gRoad.calledAt.store(Nanos(), std::memory_order_relaxed);
    gRoad.delivered.fetch_add(1, std::memory_order_release);
    gRoad.delivered.notify_one();
}

// The analog input of the sample board with kBuffers circular buffers of samples each and
// the callback, initialised: 1 or the first failing call's code.
int Prepare(int samples, BufferDoneCallback callback) {
    const int results[] = {
        TX_LoadEnvironment("Vorn-Kit.con"),
        gRoad.handle = TX_AllocateDevice("ADC0", 0),
        TX_SetCycleMode(gRoad.handle, "CONTINUOUS_CYCLE"),
        TX_SetNumOfBuffers(gRoad.handle, kBuffers),
        TX_SetBufferSize(gRoad.handle, samples),
        TX_SetPackedData(gRoad.handle, 0),
        TX_SetBufferDoneHandler(gRoad.handle, "CALLBACK"),
        TX_SetBufferDoneHandlerFunc(gRoad.handle, callback),
        TX_InitDevice(gRoad.handle),
    };
    gRoad.samples = samples;
    gRoad.volts.assign(std::size_t(samples), 0.0f);
    gRoad.expected = 0;
    gRoad.delivered.store(0);
    gRoad.lost.store(0);
    gRoad.failures.store(0);
    gRoad.handlerNanos.store(0);
    for (int r : results)
        if (r < 0) return r;
    return 1;
}

void WaitDelivered(std::uint64_t n) {
    for (std::uint64_t now = gRoad.delivered.load(std::memory_order_acquire); now < n;
         now = gRoad.delivered.load(std::memory_order_acquire))
        gRoad.delivered.wait(now, std::memory_order_acquire);
}

void BM_Road(benchmark::State& state) {
    static const Samples samples;
    const int size = int(state.range(0));
    // About a million samples per iteration.
    const std::uint64_t batch = std::uint64_t(std::max(1, (1 << 20) / size));
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
    if (Prepare(size, &Convert) != 1 || TX_StartDevice(gRoad.handle) != 1) {
        state.SkipWithError("the sample board did not start");
        TX_ReleaseEnvironment();
        return;
    }
    std::uint64_t target = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        target += batch;
        WaitDelivered(target);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    TX_StopDevice(gRoad.handle);
    const std::uint64_t delivered = gRoad.delivered.load();
    const double samplesDone = double(delivered) * size;
    if (gRoad.failures.load() != 0) state.SkipWithError("a conversion or re-arm failed");
    TX_ReleaseEnvironment();

    // The same bytes, copied buffer by buffer between two blocks of the same size.
    std::vector<std::uint16_t> from(std::size_t(size), 1);
    std::vector<std::uint16_t> to(std::size_t(size), 0);
    const auto copyStart = Clock::now();
    for (std::uint64_t i = 0; i < delivered; ++i) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof to[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double copySeconds = std::chrono::duration<double>(Clock::now() - copyStart).count();

    state.SetItemsProcessed(std::int64_t(samplesDone));
    state.SetBytesProcessed(std::int64_t(samplesDone * 2));
    state.counters["lost"] = double(gRoad.lost.load());
    state.counters["buffers"] = double(delivered);
    const double roadRate = seconds > 0 ? samplesDone / seconds : 0.0;
    const double copyRate = copySeconds > 0 ? samplesDone / copySeconds : 0.0;
    state.counters["memcpy_per_second"] = copyRate;
    state.counters["of_memcpy"] = copyRate > 0 ? roadRate / copyRate : 0.0;
    // The application's share of each buffer: conversion and re-arm, the simulator's re-arm
    // request included.
    state.counters["handler_us"] =
        delivered > 0 ? double(gRoad.handlerNanos.load()) / 1000.0 / double(delivered) : 0.0;
}
BENCHMARK(BM_Road)->Arg(256)->Arg(4096)->Arg(65536)->UseRealTime()->Unit(benchmark::kMillisecond);

// Median and 99th percentile of nanosecond samples, as microsecond counters.
void Percentiles(benchmark::State& state, std::vector<std::int64_t>& ns) {
    if (ns.empty()) return;
    std::sort(ns.begin(), ns.end());
    state.counters["median_us"] = double(ns[ns.size() / 2]) / 1000.0;
    state.counters["p99_us"] = double(ns[ns.size() * 99 / 100]) / 1000.0;
    state.counters["max_us"] = double(ns.back()) / 1000.0;
}

void BM_ReleaseToCallback(benchmark::State& state) {
    static const Samples samples;
    const auto gap = std::chrono::microseconds(state.range(0));
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    if (Prepare(256, &Stamp) != 1 || TX_StartDevice(gRoad.handle) != 1) {
        state.SkipWithError("the sample board did not start");
        TX_ReleaseEnvironment();
        return;
    }
    std::vector<std::int64_t> latency, step;
    latency.reserve(std::size_t(state.max_iterations));
    std::uint64_t n = 0;
    for (auto _ : state) {
        // The notification thread must be asleep again, as between buffers of a run.
        std::this_thread::sleep_for(gap);
        const std::int64_t before = Nanos();
        if (VornSimStep(kSim, 0, 1) != 1) {
            state.SkipWithError("no buffer to fill");
            break;
        }
        const std::int64_t stepped = Nanos();
        WaitDelivered(++n);
        VornSimStats stats{};
        VornSimGetStats(kSim, 0, &stats);
        latency.push_back(gRoad.calledAt.load(std::memory_order_relaxed) - stats.lastReleaseNs);
        step.push_back(stepped - before);
        BufferHeader* h = TX_GetDoneBuffPtr(gRoad.handle);
        if (!h || TX_ClearBufferDoneFlag(gRoad.handle, h->bufferNumber) != 1) {
            state.SkipWithError("the buffer did not come back");
            break;
        }
    }
    TX_ReleaseEnvironment();
    Percentiles(state, latency);
    std::sort(step.begin(), step.end());
    if (!step.empty()) state.counters["step_median_us"] = double(step[step.size() / 2]) / 1000.0;
}
BENCHMARK(BM_ReleaseToCallback)->Arg(20)->Arg(1000)->Iterations(5000)->UseRealTime();

std::atomic<std::int64_t> gWokenAt{0};
std::atomic<std::uint64_t> gWakes{0};
std::atomic<bool> gStopWaiter{false};

std::uint32_t Waiter(void* semaphore) {
    const auto handle = vp::Handle(reinterpret_cast<std::uintptr_t>(semaphore));
    while (vp::Wait(handle, vp::kInfinite) == vp::kWaitObject0 && !gStopWaiter.load()) {
        gWokenAt.store(Nanos(), std::memory_order_relaxed);
        gWakes.fetch_add(1, std::memory_order_release);
        gWakes.notify_one();
    }
    return 0;
}

void BM_BareSemaphoreWake(benchmark::State& state) {
    const auto gap = std::chrono::microseconds(state.range(0));
    const vp::Handle semaphore = vp::SemaphoreCreate(0, 0x7FFFFFFF);
    gStopWaiter.store(false);
    gWakes.store(0);
    const vp::Handle thread =
        vp::ThreadCreate(&Waiter, reinterpret_cast<void*>(std::uintptr_t(semaphore)));
    std::vector<std::int64_t> latency;
    latency.reserve(std::size_t(state.max_iterations));
    std::uint64_t n = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(gap);
        const std::int64_t before = Nanos();
        vp::SemaphoreRelease(semaphore, 1);
        ++n;
        for (std::uint64_t now = gWakes.load(); now < n; now = gWakes.load())
            gWakes.wait(now);
        latency.push_back(gWokenAt.load(std::memory_order_relaxed) - before);
    }
    gStopWaiter.store(true);
    vp::SemaphoreRelease(semaphore, 1);
    vp::Wait(thread, vp::kInfinite);
    vp::HandleClose(thread);
    vp::HandleClose(semaphore);
    Percentiles(state, latency);
}
BENCHMARK(BM_BareSemaphoreWake)->Arg(20)->Arg(1000)->Iterations(5000)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
