/*
 * Synthesises channel samples on a thread of its own and hands them to a window one buffer at a
 * time. Start creates the thread, and its Run loop fills the single buffer, posts the header and
 * blocks until Acknowledge before writing to that buffer again, which is why the window can read
 * samples and volts without a lock. DemoSchedule then tells how long to pause until the next
 * buffer is due. Stop releases either wait and returns once the thread has ended.
 */
#include "demosim.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "kurvodefs.hpp"

namespace kurvo {

std::int16_t DemoSample(std::int32_t channel, int wordIndex) {
    const double i = wordIndex;
    double s = 0.0;
    switch (channel) {
    case 0:
        s = 1500.0 * std::sin(0.025 * i);
        break;
    case 1:
        s = 1500.0 * std::cos(0.025 * i);
        break;
    case 2:
        s = -1500.0 * std::sin(0.025 * i);
        break;
    case 3:
        // A sawtooth that climbs by 55 per word from -1375 and falls back every 50 words. Fill
        // passes even indexes only, so there it climbs by 110 and peaks at 1265.
        s = (wordIndex % 50) * 55 - 1375;
        break;
    case 4:
        s = (wordIndex % 150) <= 75 ? 0.0 : 1300.0;
        break;
    case 5:
        s = 1000.0 * std::sin(0.05 * i);
        break;
    case 6:
        s = 1000.0 * std::cos(0.05 * i);
        break;
    case 7:
        s = -1000.0 * std::sin(0.05 * i);
        break;
    default:
        // Kept to 16 bits as the sample word holds it.
        return std::int16_t(std::int64_t(channel) * 10);
    }
    return std::int16_t(static_cast<int>(s));
}

DemoSchedule::DemoSchedule(std::int64_t periodNs, std::int64_t lagLimitNs)
    : period_(std::max<std::int64_t>(periodNs, 0)),
      lagLimit_(std::max<std::int64_t>(lagLimitNs, 0)) {}

std::uint32_t DemoSchedule::NextWaitMs(std::int64_t nowNs) {
    constexpr std::int64_t kNsPerMs = 1000000;
    // The due time advances from the last due time, not from now, so lateness is made up. With a
    // 100 ms period, a 300 ms limit and a start at 0, a buffer taken at 30 waits 70 ms; the next,
    // taken at 250, was due at 200 and waits 0. Taken at 700 instead, it is 500 late, and the
    // schedule restarts from 700.
    due_ += period_;
    if (nowNs - due_ > lagLimit_) due_ = nowNs;
    const std::int64_t rest = due_ - nowNs;
    return rest > 0 ? std::uint32_t((rest + kNsPerMs - 1) / kNsPerMs) : 0;
}

} // namespace kurvo

namespace {

// The longest period the generator waits: a rate read as nearly zero must not freeze it.
constexpr double kMaxPeriodMs = 3600.0 * 1000.0;

std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// An odd size loses its last word, so that entries stay whole pairs: 7 gives 6 words and 3 volts.
// A negative size counts as 0.
CDemoSimulator::CDemoSimulator(const kurvo::DemoSetup& setup)
    : window_(setup.window), numBuffers_(std::max(setup.numBuffers, 1)),
      samples_(std::size_t(std::max(setup.bufferSize, 0) / 2 * 2)),
      volts_(std::size_t(std::max(setup.bufferSize, 0) / 2)), channels_(setup.channels) {
    ackEvent_ = vp::EventCreate(false, false);
    stopEvent_ = vp::EventCreate(false, false);
    doneEvent_ = vp::EventCreate(false, false);
    // Due time of one buffer: entries x sample period, in 100-nanosecond units.
    double ticks = double(volts_.size()) * setup.samplePeriod * 10000000.0;
    // NaN has to go before the conversion to an integer, which is undefined for it. As an example,
    // 1000 entries at 0.001 s make 10,000,000 ticks, one second.
    if (std::isnan(ticks) || ticks < 0.0) ticks = 0.0;
    dueTicks_ = std::int64_t(std::min(ticks, kMaxPeriodMs * double(kTicksPerMs)));
    // The header points into samples_, so that vector must not be resized while the object lives.
    header_.data = samples_.data();
    header_.byteSize = int(samples_.size() * sizeof(std::int16_t));
    header_.statusFlags = VORN_BUFFER_STATUS_DONE;
    header_.errorFlags = 0;
}

CDemoSimulator::~CDemoSimulator() {
    Stop();
    for (vp::Handle h : {ackEvent_, stopEvent_, doneEvent_})
        if (h != vp::kNullHandle) vp::HandleClose(h);
}

bool CDemoSimulator::Start() {
    if (thread_ != vp::kNullHandle || !ackEvent_ || !stopEvent_ || !doneEvent_) return false;
    // Everything is reset before the thread exists. Stop may leave an event set, and that signal
    // would otherwise end a wait of the new run.
    running_.store(1);
    posted_.store(0);
    counter_ = 0;
    position_ = 0;
    vp::EventReset(ackEvent_);
    vp::EventReset(stopEvent_);
    vp::EventReset(doneEvent_);
    thread_ = vp::ThreadCreate(&CDemoSimulator::ThreadProc, this);
    if (thread_ == vp::kNullHandle) {
        running_.store(0);
        return false;
    }
    return true;
}

// Must not be called on the generator thread, which would then wait for itself.
void CDemoSimulator::Stop() {
    if (thread_ == vp::kNullHandle) return;
    // Cleared before the events are set: a thread woken first could still read 1 and go on with
    // another buffer.
    running_.store(0);
    vp::EventSet(ackEvent_);
    vp::EventSet(stopEvent_);
    vp::Wait(doneEvent_, vp::kInfinite);
    vp::Wait(thread_, vp::kInfinite);
    vp::HandleClose(thread_);
    thread_ = vp::kNullHandle;
}

void CDemoSimulator::Acknowledge() {
    vp::EventSet(ackEvent_);
}

std::uint32_t CDemoSimulator::ThreadProc(void* self) {
    static_cast<CDemoSimulator*>(self)->Run();
    return 0;
}

void CDemoSimulator::Fill() {
    const std::size_t words = samples_.size();
    for (std::size_t i = 0; i + 1 < words; i += 2) {
        // With no channel in the list the generator plays channel 0.
        const std::int32_t c = channels_.empty() ? 0 : channels_[position_];
        // The wave follows the word index and so begins anew in each buffer, while position_
        // carries over: three channels and four entries give 0, 1, 2, 0, and the next buffer
        // begins with the second channel.
        const std::int16_t s = kurvo::DemoSample(c, int(i));
        samples_[i] = s;
        volts_[i / 2] = float(s) * 0.005f;
        samples_[i + 1] = std::int16_t(std::uint16_t(c));
        if (!channels_.empty() && ++position_ >= channels_.size()) position_ = 0;
    }
}

void CDemoSimulator::Run() {
    // A window as far behind as the device has buffers is not caught up with.
    const std::int64_t periodNs = dueTicks_ * 100;
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    // Dividing first avoids an overflow in the product: at the longest period, 3.6e12 ns, about
    // 2.6 million buffers would exceed 64 bits.
    const std::int64_t lagLimit =
        periodNs > 0 && numBuffers_ > kMost / periodNs ? kMost : periodNs * numBuffers_;
    kurvo::DemoSchedule schedule(periodNs, lagLimit);
    schedule.Start(SteadyNowNs());
    while (running_.load()) {
        Fill();
        header_.bufferNumber = counter_;
        if (++counter_ >= numBuffers_) counter_ = 0;
        // Set before the message goes out; otherwise a quick window could find TakePosted false
        // for a buffer just delivered.
        posted_.store(1);
        vp::PostMessage(window_, kurvo::kWmBufferDone, 0,
                        reinterpret_cast<std::intptr_t>(&header_));
        vp::Wait(ackEvent_, vp::kInfinite);
        // The stop event ends the wait at once.
        const std::uint32_t waitMs = schedule.NextWaitMs(SteadyNowNs());
        if (running_.load() && waitMs > 0) vp::Wait(stopEvent_, waitMs);
    }
    vp::EventSet(doneEvent_);
}
