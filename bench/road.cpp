/*
 * Drives simulated analog inputs through the library and checks what they deliver, for benchmarks
 * that time the whole path. UseSamples puts the configuration files, driver links and environment
 * variables in place, and Prepare then configures one device and resets its Road. From there two
 * threads share the Road: the callback converts, checks, re-arms and counts each buffer, while the
 * benchmark's thread sleeps in WaitDelivered or polls in WaitIdle. The delivered and wakeAt
 * counters are the meeting point between them.
 */
#include "road.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "testutil.h"

namespace road {

using Clock = std::chrono::steady_clock;

// The steady clock's epoch is arbitrary, so only differences between two readings mean anything.
std::int64_t Nanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

std::int64_t CpuNanos(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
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

namespace {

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
        // Must follow the copying above, since the section is read from the copy in dir_.
        const std::string input = InputSection();
        std::string ini;
        // Board 3, for example, gets the link libvbench3.so, the driver name \\.\vbench3 in the
        // environments below and the section [LogicalDevice3] with BoardID=3.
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
            // BoardID is dropped because the constructor writes its own for each board; a second
            // one would contradict it.
            if (inside && line.rfind("BoardID=", 0) != 0) keys += line + "\n";
        }
        return keys;
    }

    // The directories are declared before the overrides because members are initialised in this
    // order and the overrides are built from the directories' paths.
    vt::TempDir dir_, links_;
    vt::ScopedEnv windir_, pacing_, kernelPath_;
};
} // namespace

void UseSamples() {
    static const Samples samples;
}

Road gRoads[kMaxBoards];

void Expectation::Take(const char* device) {
    DrvAdcRecord record{};
    VornSimGetAdcRecord(device, &record);
    VornSimGetBoard(device, &productId_, nullptr, nullptr);
    const int count = vornsim::ListCount(record.chanGainCount);
    // Products other than 7200 use two list counts per entry: a count of 8 gives 4 entries there
    // and 8 on a 7200. At least one entry is kept, so a count of 0 still leaves something to check
    // against.
    const int entries = std::max(1, productId_ == 7200 ? count : count / 2);
    entries_.clear();
    for (int e = 0; e < entries; ++e)
        entries_.push_back(vornsim::EntryAt(record, productId_, std::uint64_t(e)));
}

bool Expectation::Right(int sequence, const std::vector<float>& volts) const {
    if (entries_.empty() || volts.empty()) return false;
    const std::uint64_t samples = volts.size();
    // Picks one sample per buffer and its position g in the whole run. With 1024 samples, buffer
    // 10 gives k = 1310 % 1024 = 286 and g = 10240 + 286 = 10526; in a list of 4 entries that
    // sample belongs to entry 2.
    const std::uint64_t k = std::uint64_t(std::uint32_t(sequence)) * 131 % samples;
    const std::uint64_t g = std::uint64_t(std::uint32_t(sequence)) * samples + k;
    const vornsim::ScanEntry& e = entries_[g % entries_.size()];
    const std::int32_t raw =
        vornsim::RampRaw(g, e.channel, e.bipolar, vornsim::IsHighResolution(productId_));
    const float want = vornsim::ExpectedVolts(raw, productId_, e.gain, e.panelGain, e.bipolar);
    return std::fabs(volts[k] - want) <= 1e-6f * std::max(1.0f, std::fabs(want));
}

void Count(Road& r) {
    // fetch_add returns the old count, hence the + 1. Comparing with >= rather than == still wakes
    // a waiter whose target was stored after the count had passed it.
    if (r.delivered.fetch_add(1) + 1 >= r.wakeAt.load()) r.delivered.notify_one();
}

namespace {

// The application's handler: convert, check, return, count.
void Handle(Road& r, int bufferNumber, BufferHeader* header, int sequenceNumber) {
    // A run that starts again numbers its buffers from 0 again.
    if (sequenceNumber != r.expected && sequenceNumber != 0)
        r.lost.fetch_add(1, std::memory_order_relaxed);
    // Following the number received makes a gap count once, whatever its length: expecting 5 and
    // getting 8 adds one to lost, and 9 is expected next.
    r.expected = sequenceNumber + 1;
    const std::int64_t start = Nanos();
    const bool converted = TX_DemuxData(r.handle, header, r.volts.data(), r.samples) > 0 &&
                           r.expect.Right(sequenceNumber, r.volts);
    const std::int64_t convertedAt = Nanos();
    // Re-arming hands the buffer back to be filled again, so it has to wait until the samples have
    // been converted.
    const bool rearmed = TX_ClearBufferDoneFlag(r.handle, bufferNumber) == 1;
    const std::int64_t rearmedAt = Nanos();
    if (!converted || !rearmed) r.failures.fetch_add(1, std::memory_order_relaxed);
    r.convertNanos.fetch_add(convertedAt - start, std::memory_order_relaxed);
    r.rearmNanos.fetch_add(rearmedAt - convertedAt, std::memory_order_relaxed);
    // Counting comes last: its sequentially consistent add publishes the relaxed totals above, so
    // a thread that sees this count also sees the buffer's times and failures.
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

} // namespace

// The board must be 0 to kMaxBoards - 1. The callback works on gRoads[board], so that same Road
// must be the one given to Prepare.
BufferDoneCallback Converter(int board) {
    return kConverters[std::size_t(board)];
}

int Prepare(Road& r, int board, const char* device, int samples, BufferDoneCallback callback) {
    r.handle = TX_AllocateDevice("ADC0", board);
    // A braced list is evaluated left to right, so the calls run in the order written. All of them
    // are made even after a failure; the scan below returns the first negative result.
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
    // Reads the input as configured, so it has to come after the calls above.
    r.expect.Take(device);
    return 1;
}

void WaitDelivered(Road& r, std::uint64_t n) {
    // Both sides sequentially consistent: either the handler sees the new wakeAt or this
    // thread sees the handler's count.
    r.wakeAt.store(n);
    // wait returns at once if the count has already moved on from now, so an increment between
    // load and wait is not missed. There is no time limit: n must be reachable.
    for (std::uint64_t now = r.delivered.load(); now < n; now = r.delivered.load())
        r.delivered.wait(now);
}

void WaitIdle(const char* device, const Road& r) {
    // 20000 polls of 50 microseconds make about a second; running out of polls returns just as
    // success does.
    for (int i = 0; i < 20000; ++i) {
        VornSimStats stats{};
        VornSimGetStats(device, 0, &stats);
        if (stats.armed == stats.queued && r.delivered.load() >= stats.buffersFilled) return;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

double PerBuffer(const std::atomic<std::int64_t>& nanos, std::uint64_t buffers) {
    return buffers > 0 ? double(nanos.load()) / 1000.0 / double(buffers) : 0.0;
}

} // namespace road
