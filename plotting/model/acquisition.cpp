/*
 * Drives one board from opening through its runs to release and keeps the state they share. Open
 * sets up the device step by step and sizes the three copy arrays; StartDevice begins a run on the
 * board or, when initialisation failed and the user agreed, on the simulator. Each delivered
 * buffer goes to TakeBuffer and, once accepted, plotted and logged, to FinishBuffer. StartDevice
 * does not set the running flag: that is done through SetRunning, and without it TakeBuffer
 * ignores every buffer.
 */
#include "acquisition.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "boardmodels.hpp"
#include "kurvodefs.hpp"

namespace kurvo {

namespace {

constexpr const char* kDeviceName = "ADC0";
constexpr const char* kContinuousCycle = "continuous_cycle";
constexpr int kForcedBuffers = 10;
constexpr int kCycleModeLength = 32;
// The driver's answer when the device's clock source has no rate of its own.
constexpr int kNoActualRate = -405035;
// A channel list that yields no channel is refused like an empty list.
constexpr int kNoChannelCode = TXE_LIST_CONSECUTIVE_BAD;

} // namespace

// Ends only the generator; the device and the environment are given back by Release alone.
KurvoAcquisition::~KurvoAcquisition() {
    simulator_.reset();
}

bool KurvoAcquisition::Fail(OpenFailure* failure, int code, const char* function,
                            const char* title) {
    if (failure) *failure = {code, function, title};
    return false;
}

// The generator stops first, then the device goes, then the environment. Setting handle_ to -1
// makes a second call skip the device.
void KurvoAcquisition::Release() {
    simulator_.reset();
    running_ = false;
    if (handle_ >= 0) {
        TX_ReleaseDevice(handle_);
        handle_ = -1;
    }
    TX_ReleaseEnvironment();
}

bool KurvoAcquisition::Open(const OpenRequest& rq, OpenFailure* failure) {
    is7200_ = rq.modelNumber == 7200;
    highResolution_ = IsHighResolutionModel(rq.modelNumber);
    window_ = rq.window;
    lastCount_ = 0;

    int rc = TX_LoadEnvironment(rq.envPath.c_str());
    if (rc < 0) return Fail(failure, rc, "TX_LoadEnvironment", "ERROR");
    rc = TX_AllocateDevice(kDeviceName, rq.board);
    if (rc < 0) return Fail(failure, rc, "TX_AllocateDevice", "No Board Selected");
    // Stored before the next step can fail, so that Release finds the device to free; Open itself
    // frees nothing on failure.
    handle_ = rc;

    rc = TX_SetBufferDoneHandlerMsg(handle_, int(rq.window), int(kWmBufferDone));
    if (rc < 0) return Fail(failure, rc, "TX_SetBufferDoneHandlerMsg", "ERROR");
    rc = TX_SetBufferDoneHandler(handle_, "post_message");
    if (rc < 0) return Fail(failure, rc, "TX_SetBufferDoneHandler", "ERROR");

    ChannelStyles scratch{};
    ChannelStyles& styles = rq.mainStyles ? *rq.mainStyles : scratch;
    for (ChannelStyle& s : styles)
        s.available = 0;
    std::memset(&channelList_, 0, sizeof channelList_);
    channelList_.form = 2;
    rc = TX_GetChannelList(handle_, &channelList_);
    if (rc < 0) return Fail(failure, rc, "TX_GetChannelList", "ERROR");
    numChannels_ = MarkAvailableChannels(channelList_, is7200_, styles);

    TX_SetPackedData(handle_, 1);

    // Whole scans per buffer; a list without a scan cannot be laid out in buffers at all.
    const int scan = ScanLength(channelList_, is7200_);
    if (scan <= 0) return Fail(failure, kNoChannelCode, "TX_GetChannelList", "ERROR");
    const int current = TX_GetBufferSize(handle_);
    if (current < 0) return Fail(failure, current, "TX_GetBufferSize", "ERROR");
    // The result does not decide the step: the size is read back, and that value sizes the arrays.
    // setResult only supplies the error code when the size read back holds no entry.
    const int setResult = TX_SetBufferSize(handle_, RoundedBufferSize(current, scan));
    bufferSize_ = TX_GetBufferSize(handle_);
    // An entry takes two words, so 2004 words hold 1002 entries. A negative answer instead of a
    // size fails the check below before it can reach the assigns.
    entriesPerBuffer_ = bufferSize_ / 2;
    if (entriesPerBuffer_ < 1)
        return Fail(failure, setResult < 0 ? setResult : TXE_BUFFER_SIZE_ZERO, "TX_SetBufferSize",
                    "ERROR");

    channels_.assign(std::size_t(entriesPerBuffer_), 0);
    raw_.assign(std::size_t(entriesPerBuffer_), 0);
    volts_.assign(std::size_t(entriesPerBuffer_), 0.0f);
    numBuffers_ = TX_GetNumOfBuffers(handle_);

    if (rq.forceContinuous) {
        TX_SetCycleMode(handle_, kContinuousCycle);
        TX_SetNumOfBuffers(handle_, kForcedBuffers);
    }

    demoMode_ = false;
    rc = TX_InitDevice(handle_);
    if (rc < 0) {
        if (!rq.askDemo || !rq.askDemo()) return Fail(failure, rc, "TX_InitDevice", "ERROR");
        demoMode_ = true;
    }

    double rate = 0.0;
    // In demo mode the device is not initialised, so its actual rate is not asked for; the branch
    // for a clock without a rate of its own supplies the configured one.
    rc = demoMode_ ? kNoActualRate : TX_GetActualClkRate(handle_, &rate);
    if (rc == kNoActualRate) {
        ClockStruct clock{};
        TX_GetClockStruct(handle_, &clock);
        rate = clock.rate;
    } else if (rc < 0) {
        return Fail(failure, rc, "TX_GetActualClkRate", "ERROR");
    }
    samplePeriod_ = SamplePeriodOf(rate);

    char mode[kCycleModeLength] = {};
    rc = TX_GetCycleMode(handle_, mode, kCycleModeLength);
    if (rc < 0) return Fail(failure, rc, "TX_GetCycleMode", "ERROR");
    // Ends the text whatever the driver wrote, so that strcmp stays inside the array.
    mode[kCycleModeLength - 1] = '\0';
    continuous_ = std::strcmp(mode, kContinuousCycle) == 0;
    return true;
}

void KurvoAcquisition::MarkStart() {
    samplesLogged_ = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    startSeconds_ = std::int64_t(now.tv_sec);
    // tv_nsec counts within the second, so the result is 0 to 999.
    startMillis_ = int(now.tv_nsec / 1000000);
}

int KurvoAcquisition::StartDevice() {
    if (demoMode_) {
        DemoSetup setup;
        setup.window = window_;
        setup.bufferSize = bufferSize_;
        setup.numBuffers = numBuffers_;
        setup.channels = ListChannels(channelList_, is7200_);
        setup.samplePeriod = samplePeriod_;
        simulator_ = std::make_unique<CDemoSimulator>(setup);
        simulator_->Start();
        return 1;
    }
    const int rc = TX_StartDevice(handle_);
    if (rc < 0) TX_StopDevice(handle_);
    return rc < 0 ? rc : 1;
}

void KurvoAcquisition::StopDevice() {
    if (demoMode_) {
        simulator_.reset(); // stops the generator and waits for it
        return;
    }
    if (handle_ >= 0) TX_StopDevice(handle_);
}

BufferResult KurvoAcquisition::TakeBuffer(const BufferHeader* header) {
    // Only buffers of the run under way are read: a message that waited in the queue past a
    // stop may name a header that is gone.
    if (!header || !running_) return {};
    // The pointer is compared with the simulator's own header before anything is read through it,
    // and TakePosted is called only when they match.
    if (demoMode_ && (!simulator_ || header != simulator_->Header() || !simulator_->TakePosted()))
        return {};
    if (header->errorFlags != 0) return {BufferOutcome::ErrorFlags, header->errorFlags};
    if (header->statusFlags != VORN_BUFFER_STATUS_DONE)
        return {BufferOutcome::StatusFlags, header->statusFlags};

    // Both refusals above return first, so after them the copies still hold the previous buffer.
    lastCount_ = ReadableEntries(*header, entriesPerBuffer_);
    lastBufferNumber_ = header->bufferNumber;
    UnpackEntries(*header, lastCount_, highResolution_, raw_.data(), channels_.data());
    if (demoMode_) {
        // The simulator supplies volts directly, so no conversion is needed; the smaller count
        // bounds the copy on both sides.
        const int n = std::min(lastCount_, simulator_->Entries());
        std::copy_n(simulator_->Volts(), n, volts_.data());
        simulator_->Acknowledge();
        return {BufferOutcome::Accepted, 0};
    }
    TX_DemuxData(handle_, const_cast<BufferHeader*>(header), volts_.data(), lastCount_);
    const int rc = TX_ClearBufferDoneFlag(handle_, header->bufferNumber);
    // The copies are already complete here; only the hand-back failed.
    if (rc != 1) return {BufferOutcome::ClearFailed, rc};
    return {BufferOutcome::Accepted, 0};
}

bool KurvoAcquisition::FinishBuffer() {
    samplesLogged_ += entriesPerBuffer_;
    // Buffer numbers count from 0: with 4 buffers the run ends at number 3, as 3 + 1 >= 4.
    return !continuous_ && lastBufferNumber_ + 1 >= numBuffers_;
}

} // namespace kurvo
