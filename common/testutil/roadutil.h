// Test helpers of the simulated road, shared by the tests of the board simulator, of the board
// driver over it and of the core library end to end: the simulator reset for each test,
// waiting for what another thread does, a recorder for buffer-done callbacks, and buffer
// lists laid out as Tlxgrm lays them out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testutil.h"
#include "vorn/bufrec.h"

namespace vt {

// The simulator's device name, as "\\.\vorndm32" names it.
constexpr const char* kSimName = "vorndm32";
// How long a test waits for what must come soon (generous: sanitizer builds are slow).
constexpr std::uint32_t kRoadWaitMs = 10000;

// The simulator as each test starts with it: no model or pacing settings from the environment
// (they come back at destruction), every board reset, step pacing. With a kernel path the
// platform looks for the simulator there.
class FreshSimulator {
  public:
    explicit FreshSimulator(std::optional<std::string> kernelPath = std::nullopt);
    FreshSimulator(const FreshSimulator&) = delete;
    FreshSimulator& operator=(const FreshSimulator&) = delete;

  private:
    std::optional<ScopedEnv> kernelPath_;
    ScopedEnv model_, deviceModel_, pacing_, devicePacing_;
};

// Waits until pred holds or ms pass; the last value of pred.
bool WaitUntil(const std::function<bool()>& pred, std::uint32_t ms = kRoadWaitMs);

// The buffer-done notices of method 3, as the callback receives them. One recorder is current
// at a time (the callback has no context argument); its destruction waits for a call under
// way.
class Notices {
  public:
    struct Notice {
        int bufferNumber;
        BufferHeader* header;
        int sequenceNumber;
        int reserved;
        int statusFlags; // the header's status word when the notice came
    };
    Notices();
    ~Notices();
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    static void Callback(int bufferNumber, BufferHeader* header, int sequenceNumber, int reserved);
    // Runs on the notification thread after each notice is recorded.
    std::function<void(const Notice&)> onNotice;
    std::vector<Notice> All();
    std::size_t Count();
    bool WaitFor(std::size_t n, std::uint32_t ms = kRoadWaitMs);

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Notice> notices_;
};

// A buffer list made by Tlxgrm: count data blocks of bytes each (filled with 0xEE), described
// by headers numbered firstNumber + i; the nodes end in null or lead back to the first.
class BufferList {
  public:
    BufferList(int count, std::uint32_t bytes, bool circular = false, std::int32_t firstNumber = 0);
    ~BufferList();
    BufferList(const BufferList&) = delete;
    BufferList& operator=(const BufferList&) = delete;

    int count() const { return int(headers_.size()); }
    BufferNode* head() { return list_; }
    BufferHeader& header(int i) { return *headers_[std::size_t(i)]; }
    void* data(int i) { return headers_[std::size_t(i)]->data; }
    int IndexOf(const BufferHeader* h) const;
    // The 16-bit word k and the 32-bit entry k (packed samples) of block i.
    std::uint16_t Word(int i, std::uint32_t k) const;
    std::uint32_t Entry(int i, std::uint32_t k) const;
    void SetWord(int i, std::uint32_t k, std::uint16_t word);
    // Resets the header as the core library does before it hands a buffer back.
    void ResetHeader(int i) { vorn::RearmHeader(header(i)); }

  private:
    BufferNode* list_ = nullptr;
    std::vector<BufferHeader*> headers_;
};

} // namespace vt
