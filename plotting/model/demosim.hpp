// Demo mode: a generator thread that stands in for the board. It synthesises one buffer at a
// time in the driver's packed layout, posts it to the main window with the buffer-done
// message and waits until the window has copied it, then waits until the next buffer is due.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "tlxcore.h"
#include "vornplat/handles.h"
#include "vornplat/message.h"

namespace kurvo {

// The sample of channel c at word index i of a buffer (fractions truncated toward zero).
std::int16_t DemoSample(std::int32_t channel, int wordIndex);

// When the generator's buffers are due. Like a device, which fills its buffers by its clock
// whatever the window does with them, buffer k of a run is due k periods after the start: the
// time the window takes for a buffer is not added to the period, and a buffer the window took
// late is followed at once by those that are due. A window that falls behind by more than
// the lag limit is not made up for in a burst: the schedule goes on from then.
class DemoSchedule {
  public:
    // Times in nanoseconds of one steady clock.
    DemoSchedule(std::int64_t periodNs, std::int64_t lagLimitNs);
    void Start(std::int64_t nowNs) { due_ = nowNs; }
    // The window has taken a buffer at nowNs: the whole milliseconds to wait for the next one
    // (rounded up: a buffer never comes early; the schedule does not drift by the rounding).
    std::uint32_t NextWaitMs(std::int64_t nowNs);
    std::int64_t Due() const { return due_; }

  private:
    std::int64_t period_;
    std::int64_t lagLimit_;
    std::int64_t due_ = 0;
};

// What the generator needs of the main window.
struct DemoSetup {
    vp::WindowId window = 0;
    int bufferSize = 0; // 16-bit words: two per entry
    int numBuffers = 0;
    std::vector<std::int32_t> channels; // the channel list's channels, in scan order
    double samplePeriod = 0.0;          // seconds
};

} // namespace kurvo

class CDemoSimulator {
  public:
    explicit CDemoSimulator(const kurvo::DemoSetup& setup);
    virtual ~CDemoSimulator();
    CDemoSimulator(const CDemoSimulator&) = delete;
    CDemoSimulator& operator=(const CDemoSimulator&) = delete;

    // Starts the generator from buffer 0 and the first channel; false when no thread could be
    // made or it runs already.
    bool Start();
    // Ends the generator and waits for it.
    void Stop();
    // The main window has copied the buffer; the generator may go on.
    void Acknowledge();
    // True once for every posted buffer: a message that comes again (or names the header of
    // a generator at the same place before) must not read a buffer that is being refilled.
    bool TakePosted() { return posted_.exchange(0) != 0; }

    // The header that the buffer-done messages carry, and the volts of its entries. Both are
    // stable from the post until Acknowledge.
    const BufferHeader* Header() const { return &header_; }
    const float* Volts() const { return volts_.data(); }
    int Entries() const { return int(volts_.size()); }
    // One buffer period (entries x sample period) in whole milliseconds.
    std::uint32_t PeriodMs() const { return std::uint32_t(dueTicks_ / kTicksPerMs); }

  private:
    static std::uint32_t ThreadProc(void* self);
    void Run();
    void Fill();

    vp::WindowId window_;
    int numBuffers_;
    std::vector<std::int16_t> samples_; // pairs (sample, channel)
    std::vector<float> volts_;
    std::vector<std::int32_t> channels_;
    std::size_t position_ = 0;
    int counter_ = 0;
    std::atomic<int> running_{0};
    std::atomic<int> posted_{0}; // a filled buffer waits for the main window
    BufferHeader header_{};
    vp::Handle thread_ = vp::kNullHandle;
    vp::Handle ackEvent_ = vp::kNullHandle;
    vp::Handle stopEvent_ = vp::kNullHandle;
    vp::Handle doneEvent_ = vp::kNullHandle;
    static constexpr std::int64_t kTicksPerMs = 10000;
    std::int64_t dueTicks_ = 0;
};
