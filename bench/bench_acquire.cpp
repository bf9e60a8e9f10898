// The whole road of an acquisition, as an application drives it through libtlxcore.so: the
// real board driver and the simulator filling as fast as buffers come back (8 buffers of the
// sample board's 8-channel list). The buffer-done callback does what an application's handler
// does: TX_DemuxData into volts and TX_ClearBufferDoneFlag. A gap in the sequence numbers
// counts as a lost buffer (counter `lost`, which must stay 0).
//
// BM_Road/<samples>: samples per second delivered with buffers of that size, against a plain
// loop on one thread that generates the same words as the simulator and scales them to volts
// as the driver does, buffer by buffer, timed in turn with the road in the same run, the road
// paused while the loop runs (`loop_per_second`; `of_loop` is the road over the loop). `convert_us`
// and `rearm_us` split the handler's time per buffer into the conversion and the re-arm (which
// waits for the simulator when it is busy with the stream).
//
// BM_Latency/<gap µs>: from the simulator's release of the buffer-done semaphore (one step
// fills and releases one buffer of 256 samples) to the callback on the notification thread,
// against a thread woken by a bare futex, taken in turn in one loop with a pause before each so
// that the threads are asleep: medians and 99th percentiles, and their ratios. The wake-up of a
// thread waiting on a platform semaphore, taken in the same loop, shows what the platform adds.
//
// BM_Boards/<boards>/<samples>: 1 to 16 boards running at once, each with its own device and
// callback; the aggregate samples per second, and `of_one_board` over the rate of the first
// board running alone, the others paused, taken in turn with the aggregate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <linux/futex.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "testutil.h"
#include "tlxcore.h"
#include "vornplat/handles.h"
#include "vornsim.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSim = "vorndm32";
constexpr int kBuffers = 8;
constexpr int kMaxBoards = 16;

std::int64_t Nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double Seconds(std::int64_t nanos) {
    return double(nanos) * 1e-9;
}

std::string BoardDevice(int board) {
    return "vbench" + std::to_string(board);
}

std::string EnvFile(int boards) {
    return "bench" + std::to_string(boards) + ".con";
}

// The samples' environment in a Windows directory of its own, and environments of 1 to 16
// sample boards, each board a device of its own (a link to the simulator under the board's
// device name) with the samples' analog input.
class Samples {
  public:
    Samples()
        : windir_("VORN_WINDIR", dir_.path()), pacing_("VORN_SIM_PACING", std::nullopt),
          kernelPath_("VORN_KERNEL_PATH", links_.path() + ":" + VORN_BIN_DIR) {
        for (const auto& entry : std::filesystem::directory_iterator(VORN_SAMPLES_DIR))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(),
                                           dir_.File(entry.path().filename().string()));
        const std::string input = InputSection();
        std::string ini;
        for (int b = 0; b < kMaxBoards; ++b) {
            std::filesystem::create_symlink(std::string(VORN_BIN_DIR) + "/libvorndm32.so",
                                            links_.File("lib" + BoardDevice(b) + ".so"));
            ini += "[LogicalDevice" + std::to_string(b) + "]\nBoardID=" + std::to_string(b) + "\n" +
                   input;
        }
        dir_.Write("bench.ini", ini);
        for (int boards = 1; boards <= kMaxBoards; boards *= 2) {
            std::string env = "[Environment]\nEnvString=bench\nBoardIniFile=bench.ini\n"
                              "AutoLoad=YES\n";
            for (int b = 0; b < boards; ++b)
                env += "[Board" + std::to_string(b) + "]\nBoardString=Simulated Doz7201OD\n" +
                       "BoardID=" + std::to_string(b) + "\nBoardName=Doz7201OD\n" +
                       "BoardCapsFile=Doz7201OD.cap\nDeviceDrvPath=./\n" +
                       "DeviceSystemDrv=\\\\.\\" + BoardDevice(b) + "\n";
            dir_.Write(EnvFile(boards), env);
        }
    }

  private:
    // The keys of the samples' analog input but its board.
    std::string InputSection() const {
        std::ifstream in(dir_.File("Vorn-Kit.ini"));
        std::string line, keys;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[') {
                if (inside) break;
                inside = line == "[LogicalDevice0]";
                continue;
            }
            if (inside && line.rfind("BoardID=", 0) != 0) keys += line + "\n";
        }
        return keys;
    }

    vt::TempDir dir_, links_;
    vt::ScopedEnv windir_, pacing_, kernelPath_;
};

const Samples& TheSamples() {
    static const Samples samples;
    return samples;
}

// What one device's callback works with.
struct Road {
    int handle = -1;
    int samples = 0;
    std::vector<float> volts;
    int expected = 0; // next sequence number; touched by the notification thread only
    std::atomic<std::uint64_t> delivered{0};
    // The count the benchmark's thread waits for: the handler wakes it only then, so that the
    // road does not pay for a wake-up of the benchmark per buffer.
    std::atomic<std::uint64_t> wakeAt{UINT64_MAX};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<int> failures{0};
    std::atomic<std::int64_t> calledAt{0};
    std::atomic<std::int64_t> convertNanos{0}; // in TX_DemuxData
    std::atomic<std::int64_t> rearmNanos{0};   // in TX_ClearBufferDoneFlag
};
std::array<Road, kMaxBoards> gRoads;

// One more buffer delivered; wakes the benchmark's thread when it waits for this count.
void Count(Road& r) {
    if (r.delivered.fetch_add(1) + 1 >= r.wakeAt.load()) r.delivered.notify_one();
}

// The application's handler: convert, return, count.
void Handle(Road& r, int bufferNumber, BufferHeader* header, int sequenceNumber) {
    if (sequenceNumber != r.expected) r.lost.fetch_add(1, std::memory_order_relaxed);
    r.expected = sequenceNumber + 1;
    const std::int64_t start = Nanos();
    const bool converted = TX_DemuxData(r.handle, header, r.volts.data(), r.samples) > 0;
    const std::int64_t convertedAt = Nanos();
    const bool rearmed = TX_ClearBufferDoneFlag(r.handle, bufferNumber) == 1;
    const std::int64_t rearmedAt = Nanos();
    if (!converted || !rearmed) r.failures.fetch_add(1, std::memory_order_relaxed);
    r.convertNanos.fetch_add(convertedAt - start, std::memory_order_relaxed);
    r.rearmNanos.fetch_add(rearmedAt - convertedAt, std::memory_order_relaxed);
    Count(r);
}

// The callback names no device: one function per road.
template <int K> void Convert(int bufferNumber, BufferHeader* header, int sequenceNumber, int) {
    Handle(gRoads[K], bufferNumber, header, sequenceNumber);
}
template <std::size_t... K>
constexpr std::array<BufferDoneCallback, sizeof...(K)> Converters(std::index_sequence<K...>) {
    return {&Convert<int(K)>...};
}
constexpr std::array<BufferDoneCallback, kMaxBoards> kConverters =
    Converters(std::make_index_sequence<kMaxBoards>{});

// Only notes the time; the benchmark's thread returns the buffer.
void Stamp(int, BufferHeader*, int, int) {
    gRoads[0].calledAt.store(Nanos(), std::memory_order_relaxed);
    Count(gRoads[0]);
}

// The analog input of board `board` with kBuffers circular buffers of samples each and the
// callback, initialised: 1 or the first failing call's code.
int Prepare(Road& r, int board, int samples, BufferDoneCallback callback) {
    r.handle = TX_AllocateDevice("ADC0", board);
    const int results[] = {
        r.handle,
        TX_SetCycleMode(r.handle, "CONTINUOUS_CYCLE"),
        TX_SetNumOfBuffers(r.handle, kBuffers),
        TX_SetBufferSize(r.handle, samples),
        TX_SetPackedData(r.handle, 0),
        TX_SetBufferDoneHandler(r.handle, "CALLBACK"),
        TX_SetBufferDoneHandlerFunc(r.handle, callback),
        TX_InitDevice(r.handle),
    };
    r.samples = samples;
    r.volts.assign(std::size_t(samples), 0.0f);
    r.expected = 0;
    r.delivered.store(0);
    r.wakeAt.store(UINT64_MAX);
    r.lost.store(0);
    r.failures.store(0);
    r.convertNanos.store(0);
    r.rearmNanos.store(0);
    for (int result : results)
        if (result < 0) return result;
    return 1;
}

// Both sides sequentially consistent: either the handler sees the new wakeAt or this thread
// sees the handler's count.
void WaitDelivered(Road& r, std::uint64_t n) {
    r.wakeAt.store(n);
    for (std::uint64_t now = r.delivered.load(); now < n; now = r.delivered.load())
        r.delivered.wait(now);
}

// Waits (a second at most) until the paused stream holds every buffer re-armed: nothing of the
// road runs.
void WaitIdle(const char* device) {
    for (int i = 0; i < 20000; ++i) {
        VornSimStats stats{};
        VornSimGetStats(device, 0, &stats);
        if (stats.armed == stats.queued) return;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// The road without its threads: the simulator's words for the sample board's list, generated
// buffer by buffer on one thread with the simulator's own formula, and scaled to volts with a
// factor per list entry, as an application would write it.
class PlainLoop {
  public:
    PlainLoop(const char* device, int samples)
        : words_(std::size_t(samples)), volts_(std::size_t(samples)) {
        DrvAdcRecord record{};
        int productId = 0;
        VornSimGetAdcRecord(device, &record);
        VornSimGetBoard(device, &productId, nullptr, nullptr);
        highRes_ = vornsim::IsHighResolution(productId);
        const int count = vornsim::ListCount(record.chanGainCount);
        const int entries = std::max(1, productId == 7200 ? count : count / 2);
        for (int e = 0; e < entries; ++e) {
            const vornsim::ScanEntry s = vornsim::EntryAt(record, productId, std::uint64_t(e));
            float factor = (s.bipolar ? 20.0f : 10.0f) / vornsim::AdcScale(productId);
            if (productId != 7200) factor = factor / float(s.gain) / float(s.panelGain);
            entries_.push_back(Entry{s.channel, s.bipolar, factor, s.bipolar ? 0x8000 : 0});
        }
    }

    void Buffer() {
        std::size_t e = entry_;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const Entry& x = entries_[e];
            words_[i] = std::uint16_t(vornsim::RampRaw(next_ + i, x.channel, x.bipolar, highRes_));
            if (++e == entries_.size()) e = 0;
        }
        e = entry_;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            const Entry& x = entries_[e];
            volts_[i] = x.factor * float((std::int32_t(words_[i]) ^ x.flip) - x.flip);
            if (++e == entries_.size()) e = 0;
        }
        entry_ = e;
        next_ += words_.size();
        benchmark::DoNotOptimize(volts_.data());
        benchmark::ClobberMemory();
    }

  private:
    struct Entry {
        int channel;
        bool bipolar;
        float factor;
        std::int32_t flip; // 0x8000 reads the word as signed
    };
    std::vector<Entry> entries_;
    bool highRes_ = false;
    std::size_t entry_ = 0;
    std::uint64_t next_ = 0; // the run's number of the next sample
    std::vector<std::uint16_t> words_;
    std::vector<float> volts_;
};

// Per buffer, in microseconds.
double PerBuffer(const std::atomic<std::int64_t>& nanos, std::uint64_t buffers) {
    return buffers > 0 ? double(nanos.load()) / 1000.0 / double(buffers) : 0.0;
}

void BM_Road(benchmark::State& state) {
    TheSamples();
    const int size = int(state.range(0));
    // About a million samples per iteration.
    const std::uint64_t batch = std::uint64_t(std::max(1, (1 << 20) / size));
    Road& r = gRoads[0];
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    if (TX_LoadEnvironment("Vorn-Kit.con") != 1 || Prepare(r, 0, size, kConverters[0]) != 1 ||
        TX_StartDevice(r.handle) != 1) {
        state.SkipWithError("the sample board did not start");
        TX_ReleaseEnvironment();
        return;
    }
    PlainLoop loop(kSim, size);
    std::int64_t roadNanos = 0, loopNanos = 0;
    std::uint64_t target = 0;
    for (auto _ : state) {
        // The road alone, from the resumption until the batch is in...
        target += batch;
        const std::int64_t start = Nanos();
        VornSimSetPacing(kSim, VORN_SIM_PACE_FAST);
        WaitDelivered(r, target);
        const std::int64_t end = Nanos();
        VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
        roadNanos += end - start;
        state.SetIterationTime(Seconds(end - start));
        WaitIdle(kSim);
        target = r.delivered.load();
        // ...then the plain loop alone on the same number of buffers.
        const std::int64_t loopStart = Nanos();
        for (std::uint64_t b = 0; b < batch; ++b)
            loop.Buffer();
        loopNanos += Nanos() - loopStart;
    }
    TX_StopDevice(r.handle);
    const std::uint64_t delivered = r.delivered.load();
    if (r.failures.load() != 0) state.SkipWithError("a conversion or re-arm failed");
    TX_ReleaseEnvironment();

    const double samples = double(state.iterations()) * double(batch) * size;
    state.SetItemsProcessed(std::int64_t(samples));
    state.counters["lost"] = double(r.lost.load());
    const double roadRate = roadNanos > 0 ? samples / Seconds(roadNanos) : 0.0;
    const double loopRate = loopNanos > 0 ? samples / Seconds(loopNanos) : 0.0;
    state.counters["loop_per_second"] = loopRate;
    state.counters["of_loop"] = loopRate > 0 ? roadRate / loopRate : 0.0;
    state.counters["convert_us"] = PerBuffer(r.convertNanos, delivered);
    state.counters["rearm_us"] = PerBuffer(r.rearmNanos, delivered);
}
BENCHMARK(BM_Road)->Arg(256)->Arg(4096)->Arg(65536)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    TheSamples();
    const auto gap = std::chrono::microseconds(state.range(0));
    Road& r = gRoads[0];
    VornSimReset();
    VornSimSetPacing(kSim, VORN_SIM_PACE_STEP);
    if (TX_LoadEnvironment("Vorn-Kit.con") != 1 || Prepare(r, 0, 256, &Stamp) != 1 ||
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

void PaceBoards(int from, int to, int pacing) {
    for (int b = from; b < to; ++b)
        VornSimSetPacing(BoardDevice(b).c_str(), pacing);
}

void BM_Boards(benchmark::State& state) {
    TheSamples();
    const int boards = int(state.range(0));
    const int size = int(state.range(1));
    constexpr auto kPeriod = std::chrono::milliseconds(50);
    VornSimReset();
    bool started = TX_LoadEnvironment(EnvFile(boards).c_str()) == 1;
    for (int b = 0; started && b < boards; ++b) {
        Road& r = gRoads[std::size_t(b)];
        VornSimSetPacing(BoardDevice(b).c_str(), VORN_SIM_PACE_FAST);
        started =
            Prepare(r, b, size, kConverters[std::size_t(b)]) == 1 && TX_StartDevice(r.handle) == 1;
    }
    if (!started) {
        state.SkipWithError("the boards did not start");
        TX_ReleaseEnvironment();
        return;
    }
    std::uint64_t buffers = 0, alone = 0;
    std::int64_t nanos = 0, aloneNanos = 0;
    for (auto _ : state) {
        // Every board at once...
        const auto [all, allTime] = Measure(boards, kPeriod);
        buffers += all;
        nanos += allTime;
        state.SetIterationTime(Seconds(allTime));
        // ...then the first board alone, the others paused and drained.
        PaceBoards(1, boards, VORN_SIM_PACE_STEP);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto [one, oneTime] = Measure(1, kPeriod);
        alone += one;
        aloneNanos += oneTime;
        PaceBoards(1, boards, VORN_SIM_PACE_FAST);
    }
    std::uint64_t lost = 0;
    int failures = 0;
    for (int b = 0; b < boards; ++b) {
        TX_StopDevice(gRoads[std::size_t(b)].handle);
        lost += gRoads[std::size_t(b)].lost.load();
        failures += gRoads[std::size_t(b)].failures.load();
    }
    TX_ReleaseEnvironment();
    if (failures != 0) state.SkipWithError("a conversion or re-arm failed");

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
