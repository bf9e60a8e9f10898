// What the acquisition benchmarks share: the sample environment with 1 to 16 simulated boards,
// the roads (one analog input each, with the application's handler as its buffer-done
// callback) and the clocks they are timed with.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "tlxcore.h"
#include "vornsim.h"

namespace road {

constexpr const char* kSim = "vorndm32";
constexpr int kBuffers = 8;
constexpr int kMaxBoards = 16;

std::int64_t Nanos();
// Processor time of every thread of the process (CLOCK_PROCESS_CPUTIME_ID; the time of a
// thread that runs on another processor is counted when it next sleeps or at the next tick),
// or of the calling thread (CLOCK_THREAD_CPUTIME_ID).
std::int64_t CpuNanos(clockid_t clock);
double Seconds(std::int64_t nanos);

// The device name of board b of the environments below, and the environment of n boards.
std::string BoardDevice(int board);
std::string EnvFile(int boards);
// Sets up, once, the samples' environment ("Vorn-Kit.con") in a Windows directory of its own
// and environments of 1, 2, 4, 8 and 16 sample boards, each board a device of its own (a link
// to the simulator under the board's device name) with the samples' analog input.
void UseSamples();

// The volts a run must give: the simulator's documented samples of the device's list.
class Expectation {
  public:
    // Of the device's input as configured now.
    void Take(const char* device);
    // One sample of buffer `sequence` of the run (a different one from buffer to buffer) is
    // the simulator's word converted as documented.
    bool Right(int sequence, const std::vector<float>& volts) const;

  private:
    std::vector<vornsim::ScanEntry> entries_;
    int productId_ = 0;
};

// What one device's callback works with.
struct Road {
    int handle = -1;
    int samples = 0;
    std::vector<float> volts;
    Expectation expect;
    int expected = 0; // next sequence number; touched by the notification thread only
    std::atomic<std::uint64_t> delivered{0};
    // The count the benchmark's thread waits for: the handler wakes it only then, so that the
    // road does not pay for a wake-up of the benchmark per buffer.
    std::atomic<std::uint64_t> wakeAt{UINT64_MAX};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<int> failures{0}; // a call that failed, or a volt that came out wrong
    std::atomic<std::int64_t> calledAt{0};
    std::atomic<std::int64_t> convertNanos{0}; // in TX_DemuxData
    std::atomic<std::int64_t> rearmNanos{0};   // in TX_ClearBufferDoneFlag
};
extern Road gRoads[kMaxBoards];

// One more buffer delivered; wakes the benchmark's thread when it waits for this count.
void Count(Road& r);
// The application's handler as the callback of road b: convert, check, return, count.
BufferDoneCallback Converter(int board);
// The analog input of board `board` (simulated as `device`) with kBuffers circular buffers of
// samples each and the callback, initialised: 1 or the first failing call's code.
int Prepare(Road& r, int board, const char* device, int samples, BufferDoneCallback callback);
// Waits until the road delivered n buffers in all.
void WaitDelivered(Road& r, std::uint64_t n);
// Waits (a second at most) until the paused road is at rest: every buffer the simulator filled
// was delivered and is armed again, so nothing of the road runs.
void WaitIdle(const char* device, const Road& r);
// Per buffer, in microseconds.
double PerBuffer(const std::atomic<std::int64_t>& nanos, std::uint64_t buffers);

} // namespace road
