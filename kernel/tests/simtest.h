// Helpers of the simulator tests: raw requests through the platform's device layer, data
// blocks made by Tlxgrm with their queue requests, and a fixture that gives every test a fresh
// simulator (the simulated road's, roadutil.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "roadutil.h"
#include "tlxgrm.h"
#include "vorndm32.h"
#include "vornplat/device.h"
#include "vornplat/handles.h"
#include "vornsim.h"

namespace simtest {

constexpr const char* kPath = "\\\\.\\vorndm32";
constexpr const char* kName = vt::kSimName;

// An open device, closed at destruction (which cancels whatever it still has queued).
class Device {
  public:
    explicit Device(const char* path = kPath);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    vp::Handle handle() const { return handle_; }
    void Close();

    // A request that must complete at once: 0, or the last error.
    std::uint32_t Send(std::uint32_t code, void* buffer, std::uint32_t size,
                       std::uint32_t* bytes = nullptr);
    template <class T> std::uint32_t Send(std::uint32_t code, T& record) {
        return Send(code, &record, sizeof record);
    }
    std::uint32_t SendInt(std::uint32_t code, std::int32_t value);

  private:
    vp::Handle handle_;
};

// Data blocks of one Tlxgrm list (vt::BufferList, numbered from 100, ending in null), each
// with the overlapped record of its queue request.
class Blocks : public vt::BufferList {
  public:
    Blocks(int count, std::uint32_t bytes, std::int32_t firstNumber = 100);

    vp::Overlapped& overlapped(int i) { return overlapped_[std::size_t(i)]; }

    // Sends the queue request of block i; the last error (997 when it pends).
    std::uint32_t Queue(Device& dev, int i, std::uint32_t code = DrvIoAdcQueueBuffer);
    // Queues every block and expects each to pend.
    void QueueAll(Device& dev, std::uint32_t code = DrvIoAdcQueueBuffer);
    // Re-arms block i as the core library does (header reset, then the request).
    std::uint32_t Rearm(Device& dev, int i, std::uint32_t code = DrvIoAdcRearmBuffer);
    // The completion status of block i's queue request (997 while pending).
    std::uint32_t Status(int i) { return overlapped(i).status.load(); }

  private:
    std::unique_ptr<vp::Overlapped[]> overlapped_;
};

// Takes every count of a semaphore without waiting and returns how many there were.
int Drain(vp::Handle semaphore);

// An analog-input record: channel-gain pairs (or plain channels on a 7200), each channel's
// data offset (1800 bipolar / 1801 unipolar), panel gains, a 1 MHz clock of rate hertz.
struct AdcSetup {
    std::vector<int> chanGain = {0, 1};
    std::vector<int> dataOffsets; // pairs (channel, code)
    std::vector<int> panelGains;  // pairs (channel, gain)
    int cycleMode = kDrvCycleContinuous;
    int transferMethod = 2;
    int packed = 0;
    int rate = 1000;
};
DrvAdcRecord MakeAdcRecord(const AdcSetup& setup);

// Fixture: a fresh Windows directory, the simulator found in the build's bin folder, no
// simulator settings from the environment, every board reset, step pacing.
class SimTest : public vt::WindowsDirTest {
  protected:
    SimTest();
    ~SimTest() override;

    // Configures the input, registers a new semaphore and returns it (closed by the fixture).
    vp::Handle SetUpAdc(Device& dev, const DrvAdcRecord& record);
    VornSimStats Stats(int ldev = 0);

  private:
    vt::FreshSimulator simulator_;
    std::vector<vp::Handle> semaphores_;
};

} // namespace simtest
