// The acquisition of the main window: the analog input "ADC0" of the chosen board opened
// through the TX_ interface, the copy of every delivered buffer, the run's start and stop,
// and demo mode. The window shows what happens; this class makes the calls and keeps the
// run's bookkeeping.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acqsetup.hpp"
#include "channelstyle.hpp"
#include "demosim.hpp"
#include "tlxcore.h"
#include "vornplat/message.h"

namespace kurvo {

// A failed step of an opening: the code, the TX_ function to name and the window title.
struct OpenFailure {
    int code = 0;
    std::string function;
    std::string title;
};

struct OpenRequest {
    std::string envPath;
    int board = -1;
    int modelNumber = 0;
    vp::WindowId window = 0; // where the buffer-done messages go
    bool forceContinuous = false;
    ChannelStyles* mainStyles = nullptr; // the main panel's channel records
    std::function<bool()> askDemo;       // "run Demo Mode?" - true for Yes
};

// What became of a delivered buffer.
enum class BufferOutcome {
    Ignored,     // not a buffer of the current run (late message, no header)
    Accepted,    // copied and handed back: plot and log it
    ErrorFlags,  // the header's error word is not 0 (value)
    StatusFlags, // the header's status word is not 8 (value)
    ClearFailed, // TX_ClearBufferDoneFlag did not answer 1 (value)
};
struct BufferResult {
    BufferOutcome outcome = BufferOutcome::Ignored;
    int value = 0;
};

class KurvoAcquisition {
  public:
    KurvoAcquisition() = default;
    ~KurvoAcquisition();
    KurvoAcquisition(const KurvoAcquisition&) = delete;
    KurvoAcquisition& operator=(const KurvoAcquisition&) = delete;

    // Releases the device (when allocated) and the environment.
    void Release();
    // The library calls of an opening, after Release. Returns false with the failing step.
    bool Open(const OpenRequest& request, OpenFailure* failure);

    // Start: a run of the device, or of the simulator in demo mode. 1, or the negative code
    // of TX_StartDevice (the device has then been stopped again).
    int StartDevice();
    void StopDevice();
    // Samples logged back to 0 and the start time taken now.
    void MarkStart();

    // Steps 1-5 of a delivered buffer: checks, copy, conversion and hand-back.
    BufferResult TakeBuffer(const BufferHeader* header);
    // After plotting and logging: counts the entries; true when the run has had its last
    // buffer (the cycle mode is not continuous and the buffer number reached the count).
    bool FinishBuffer();

    int Handle() const { return handle_; }
    bool DemoMode() const { return demoMode_; }
    bool Running() const { return running_; }
    void SetRunning(bool running) { running_ = running; }
    bool Continuous() const { return continuous_; }
    bool HighResolution() const { return highResolution_; }
    int BufferSize() const { return bufferSize_; }
    int EntriesPerBuffer() const { return entriesPerBuffer_; }
    int NumBuffers() const { return numBuffers_; }
    int NumChannels() const { return numChannels_; }
    double SamplePeriod() const { return samplePeriod_; }
    const ListStruct& ChannelList() const { return channelList_; }

    // The last buffer: its entries (at most EntriesPerBuffer), channel numbers, raw samples
    // and volts.
    int LastCount() const { return lastCount_; }
    const std::uint16_t* Channels() const { return channels_.data(); }
    const std::uint16_t* Raw() const { return raw_.data(); }
    const float* Volts() const { return volts_.data(); }

    // Time stamping of the log: entries since Start (or the last snapshot) and the start.
    long long SamplesLogged() const { return samplesLogged_; }
    void SetSamplesLogged(long long n) { samplesLogged_ = n; }
    std::int64_t StartSeconds() const { return startSeconds_; }
    int StartMillis() const { return startMillis_; }
    void SetStartTime(std::int64_t seconds, int millis) {
        startSeconds_ = seconds;
        startMillis_ = millis;
    }

    CDemoSimulator* Simulator() const { return simulator_.get(); }

  private:
    bool Fail(OpenFailure* failure, int code, const char* function, const char* title);

    int handle_ = -1;
    vp::WindowId window_ = 0;
    int bufferSize_ = 0;
    int entriesPerBuffer_ = 0;
    int numBuffers_ = 0;
    int numChannels_ = 0;
    bool is7200_ = false;
    bool highResolution_ = false;
    bool demoMode_ = false;
    bool continuous_ = false;
    bool running_ = false;
    double samplePeriod_ = 0.0;
    ListStruct channelList_{};
    std::vector<std::uint16_t> channels_;
    std::vector<std::uint16_t> raw_;
    std::vector<float> volts_;
    int lastCount_ = 0;
    int lastBufferNumber_ = 0;
    long long samplesLogged_ = 0;
    std::int64_t startSeconds_ = 0;
    int startMillis_ = 0;
    std::unique_ptr<CDemoSimulator> simulator_;
};

} // namespace kurvo
