// The whole road of an acquisition, as an application drives it through libtlxcore.so: the
// real board driver and the simulator filling as fast as buffers come back (8 buffers of the
// sample board's 8-channel list). The buffer-done callback does what an application's handler
// does: TX_DemuxData into volts and TX_ClearBufferDoneFlag. A gap in the sequence numbers
// counts as a lost buffer (counter `lost`, which must stay 0); one volt of every buffer is
// checked against the simulator's documented samples, so that a conversion skipped or gone
// wrong fails the benchmark.
//
// BM_Road/<samples>: samples per second delivered with buffers of that size, against the same
// work on one thread with the project's own code: the simulator's fill (VornSimFill, the code
// of its fills, called on this thread) into Tlxgrm blocks like the road's and the driver's
// vectorised conversion as the handler calls it (TX_DemuxData on the road's device), buffer by
// buffer, timed in turn with the road in the same run, the road paused meanwhile.
// `one_thread_per_second` is that loop's rate and `of_one_thread` the road's wall-clock rate
// over it (above 1: the road's threads overlap filling and converting; below 1: hand-offs and
// wake-ups cost more than they overlap). `cpu_ns_per_sample` is the processor time of every
// thread of the process per sample on the road, beside `one_thread_cpu_ns_per_sample` of the
// loop: what the road costs, whatever it overlaps. `convert_us` and `rearm_us` split the
// handler's time per buffer into the conversion and the re-arm (which waits for the simulator
// when it is busy with the stream).
//
// BM_Boards/<boards>/<samples>: 1 to 16 boards running at once, each with its own device and
// callback; the aggregate samples per second, and `of_one_board` over the rate of the first
// board running alone (the others stopped, then started again), taken in turn with the
// aggregate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "road.h"
#include "tlxgrm.h"

namespace {

using namespace road;

// The road's work on one thread, without its threads and hand-offs: the simulator's own fill
// into the blocks of a Tlxgrm list like the road's, and the driver's conversion as the
// handler calls it, on the road's device (whose run is paused meanwhile), buffer by buffer.
class OneThread {
  public:
    OneThread(const Road& road, const char* device)
        : road_(road), device_(device),
          list_(_ZOD_AllocProcBuffer(2 * road.samples, kBuffers, 2)), node_(list_),
          volts_(std::size_t(road.samples)) {}
    ~OneThread() { _ZOD_FreeProcBuffer(list_); }
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

    // One buffer filled and converted: false when a call failed or a volt came out wrong.
    bool Buffer() {
        if (!node_) return false;
        BufferHeader* h = node_->header;
        const auto samples = std::uint32_t(road_.samples);
        const bool filled = VornSimFill(device_, h->data, samples, next_) == 1;
        h->sequenceNumber = sequence_;
        const bool right = filled &&
                           TX_DemuxData(road_.handle, h, volts_.data(), road_.samples) > 0 &&
                           road_.expect.Right(sequence_, volts_);
        ++sequence_;
        next_ += samples;
        node_ = node_->next;
        return right;
    }

  private:
    const Road& road_;
    const char* device_;
    BufferNode* list_;
    BufferNode* node_;
    std::vector<float> volts_;
    int sequence_ = 0;
    std::uint64_t next_ = 0; // the run's number of the next sample
};

void BM_Road(benchmark::State& state) {
    UseSamples();
    const int size = int(state.range(0));
    // About a million samples per iteration.
    const std::uint64_t batch = std::uint64_t(std::max(1, (1 << 20) / size));
    Road& r = gRoads[0];
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    if (TX_LoadEnvironment("Vorn-Kit.con") != 1 ||
        Prepare(r, 0, kSim, size, Converter(0)) != 1 || TX_StartDevice(r.handle) != 1) {
        state.SkipWithError("the sample board did not start");
        TX_ReleaseEnvironment();
        return;
    }
    OneThread loop(r, kSim);
    std::int64_t roadNanos = 0, roadCpu = 0, loopNanos = 0, loopCpu = 0;
    std::uint64_t roadBuffers = 0, roadCpuBuffers = 0, loopBuffers = 0;
    bool loopRight = true;
    for (auto _ : state) {
        // The road alone, from the resumption until the batch is in...
        const std::uint64_t before = r.delivered.load();
        const std::int64_t start = Nanos(), cpuStart = CpuNanos(CLOCK_PROCESS_CPUTIME_ID);
        VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
        WaitDelivered(r, before + batch);
        const std::uint64_t in = r.delivered.load();
        const std::int64_t end = Nanos();
        VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
        roadNanos += end - start;
        roadBuffers += in - before;
        state.SetIterationTime(Seconds(end - start));
        // The processor time of the road's threads is counted once they sleep again, over
        // every buffer delivered by then.
        WaitIdle(kSim, r);
        roadCpu += CpuNanos(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        roadCpuBuffers += r.delivered.load() - before;
        // ...then the one-thread loop alone on as many buffers.
        const std::int64_t loopStart = Nanos(), loopCpuStart = CpuNanos(CLOCK_THREAD_CPUTIME_ID);
        for (std::uint64_t b = 0; b < batch; ++b)
            loopRight = loop.Buffer() && loopRight;
        loopCpu += CpuNanos(CLOCK_THREAD_CPUTIME_ID) - loopCpuStart;
        loopNanos += Nanos() - loopStart;
        loopBuffers += batch;
    }
    TX_StopDevice(r.handle);
    const std::uint64_t delivered = r.delivered.load();
    if (r.failures.load() != 0) state.SkipWithError("a conversion or re-arm failed, or a volt was wrong");
    if (!loopRight) state.SkipWithError("the one-thread loop failed or converted a volt wrong");
    TX_ReleaseEnvironment();

    // Samples of the buffers each side handled in its timed part.
    const double roadSamples = double(roadBuffers) * size;
    const double loopSamples = double(loopBuffers) * size;
    const double cpuSamples = double(roadCpuBuffers) * size;
    state.SetItemsProcessed(std::int64_t(roadSamples));
    state.counters["lost"] = double(r.lost.load());
    const double roadRate = roadNanos > 0 ? roadSamples / Seconds(roadNanos) : 0.0;
    const double loopRate = loopNanos > 0 ? loopSamples / Seconds(loopNanos) : 0.0;
    state.counters["one_thread_per_second"] = loopRate;
    state.counters["of_one_thread"] = loopRate > 0 ? roadRate / loopRate : 0.0;
    state.counters["cpu_ns_per_sample"] = cpuSamples > 0 ? double(roadCpu) / cpuSamples : 0.0;
    state.counters["one_thread_cpu_ns_per_sample"] =
        loopSamples > 0 ? double(loopCpu) / loopSamples : 0.0;
    state.counters["convert_us"] = PerBuffer(r.convertNanos, delivered);
    state.counters["rearm_us"] = PerBuffer(r.rearmNanos, delivered);
}
BENCHMARK(BM_Road)->Arg(256)->Arg(4096)->Arg(65536)->UseManualTime()->Unit(benchmark::kMillisecond);

std::uint64_t DeliveredOf(int boards) {
    std::uint64_t sum = 0;
    for (int b = 0; b < boards; ++b)
        sum += gRoads[std::size_t(b)].delivered.load(std::memory_order_acquire);
    return sum;
}

// Buffers delivered by the first `boards` roads over a period, and the nanoseconds it took.
std::pair<std::uint64_t, std::int64_t> Measure(int boards, std::chrono::milliseconds period) {
    const std::uint64_t before = DeliveredOf(boards);
    const std::int64_t start = Nanos();
    std::this_thread::sleep_for(period);
    return {DeliveredOf(boards) - before, Nanos() - start};
}

// Stops (false) or starts again (true) the roads from..to-1; false when a call failed.
bool RunBoards(int from, int to, bool run) {
    bool ok = true;
    for (int b = from; b < to; ++b) {
        const int handle = gRoads[std::size_t(b)].handle;
        ok = (run ? TX_StartDevice(handle) : TX_StopDevice(handle)) == 1 && ok;
    }
    return ok;
}

void BM_Boards(benchmark::State& state) {
    UseSamples();
    const int boards = int(state.range(0));
    const int size = int(state.range(1));
    constexpr auto kPeriod = std::chrono::milliseconds(50);
    constexpr auto kSettle = std::chrono::milliseconds(5);
    VornSimReset();
    bool started = TX_LoadEnvironment(EnvFile(boards).c_str()) == 1;
    for (int b = 0; started && b < boards; ++b) {
        Road& r = gRoads[std::size_t(b)];
        const std::string device = BoardDevice(b);
        VornSimSetPacing(device.c_str(), VORN_SIM_PACE_FAST);
        started = Prepare(r, b, device.c_str(), size, Converter(b)) == 1 &&
                  TX_StartDevice(r.handle) == 1;
    }
    if (!started) {
        state.SkipWithError("the boards did not start");
        TX_ReleaseEnvironment();
        return;
    }
    std::uint64_t buffers = 0, alone = 0;
    std::int64_t nanos = 0, aloneNanos = 0;
    bool restarted = true;
    for (auto _ : state) {
        // Every board at once...
        const auto [all, allTime] = Measure(boards, kPeriod);
        buffers += all;
        nanos += allTime;
        state.SetIterationTime(Seconds(allTime));
        // ...then the first board alone, the others stopped, and started again after.
        restarted = RunBoards(1, boards, false) && restarted;
        std::this_thread::sleep_for(kSettle);
        const auto [one, oneTime] = Measure(1, kPeriod);
        alone += one;
        aloneNanos += oneTime;
        restarted = RunBoards(1, boards, true) && restarted;
        std::this_thread::sleep_for(kSettle);
    }
    std::uint64_t lost = 0;
    int failures = 0;
    for (int b = 0; b < boards; ++b) {
        TX_StopDevice(gRoads[std::size_t(b)].handle);
        lost += gRoads[std::size_t(b)].lost.load();
        failures += gRoads[std::size_t(b)].failures.load();
    }
    TX_ReleaseEnvironment();
    if (failures != 0) state.SkipWithError("a conversion or re-arm failed, or a volt was wrong");
    if (!restarted) state.SkipWithError("a board did not stop or start again");

    const double samples = double(buffers) * size;
    state.SetItemsProcessed(std::int64_t(samples));
    state.counters["lost"] = double(lost);
    const double rate = nanos > 0 ? samples / Seconds(nanos) : 0.0;
    const double oneRate = aloneNanos > 0 ? double(alone) * size / Seconds(aloneNanos) : 0.0;
    state.counters["one_board_per_second"] = oneRate;
    if (oneRate > 0) state.counters["of_one_board"] = rate / oneRate;
}
BENCHMARK(BM_Boards)
    ->ArgsProduct({{1, 2, 4, 8, 16}, {256, 4096}})
    ->ArgNames({"boards", "samples"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
