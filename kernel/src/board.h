// A simulated board, one per device name, living as long as the process: its identity and
// settings, its three analog streams, its ports and counters, and the failures a test asked
// for. Boards are never freed, so a device handle or a pacing thread can never outlive one.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "analog.h"
#include "models.h"
#include "ports.h"

namespace vsim {

class Board {
  public:
    explicit Board(std::string name);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    const std::string& name() const { return name_; }

    // A device open and close. The first open of a board without open devices reads its
    // settings again (a test may have changed them); a close cancels what the device queued.
    void Opened();
    void Closed(const OpenDevice& dev);

    int ProductId() const { return productId_.load(); }
    int Revision() const { return revision_.load(); }
    int Capabilities() const { return capabilities_.load(); }
    bool HasOutputs() const { return (Capabilities() & kDrvCapAnalogOutputs) != 0; }
    int Pacing() const { return pacing_.load(); }
    int Signal() const { return signal_.load(); }
    std::uint32_t SinePeriod() const { return sinePeriod_.load(); }
    bool Gating() const { return gating_.load(); }

    // The stream of ldev 0, 16 or 17; null for any other.
    Stream* StreamOf(int ldev);
    AdcStream& adc() { return adc_; }
    DacStream& dac(int output) { return output == 0 ? dac0_ : dac1_; }
    Ports& ports() { return ports_; }

    // Test interface.
    void SetIdentity(int productId, int revision, int capabilities);
    void SetPacing(int mode);
    void SetSignal(int signal, std::uint32_t sinePeriod);
    void SetGating(bool on);
    void FailRequest(std::uint32_t code, std::uint32_t error, int times);
    // The error a request with this code must fail with now (consuming one), or 0.
    std::uint32_t TakeFailure(std::uint32_t code);
    void Reset();

  private:
    void ApplySettings();
    void WakeStreams();

    const std::string name_;
    std::atomic<int> productId_{7201}, revision_{0}, capabilities_{0};
    std::atomic<int> pacing_{VORN_SIM_PACE_REALTIME}, signal_{VORN_SIM_SIGNAL_RAMP};
    std::atomic<std::uint32_t> sinePeriod_{vornsim::kDefaultSinePeriod};
    std::atomic<bool> gating_{false};

    std::mutex mu_; // guards what follows
    int opens_ = 0;
    bool identitySet_ = false, pacingSet_ = false, signalSet_ = false;
    int identity_[3] = {}; // the test's product id, revision, capabilities (-1: model's)
    struct Failure {
        std::uint32_t error;
        int times; // < 0: every request
    };
    std::map<std::uint32_t, Failure> failures_;

    AdcStream adc_;
    DacStream dac0_, dac1_;
    Ports ports_;
};

// The board of a device name (lower case, without "\\.\"), created on first use; null for an
// empty name.
Board* BoardOf(const std::string& name);
// Every board created so far.
template <class F> void ForEachBoard(F&& f);
void ForEachBoardImpl(void (*f)(Board&, void*), void* context);

template <class F> void ForEachBoard(F&& f) {
    ForEachBoardImpl([](Board& b, void* c) { (*static_cast<F*>(c))(b); }, &f);
}

} // namespace vsim
