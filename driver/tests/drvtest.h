// Helpers of the driver tests: a fixture that gives every test a fresh simulator and closes
// the boards a test leaves open, buffer lists laid out as Tlxgrm lays them out, and a
// recorder for buffer-done callbacks.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "qbx72drv.h"
#include "testutil.h"
#include "tlxgrm.h"
#include "vorn/devices.h"
#include "vornplat/handles.h"
#include "vornsim.h"

namespace drvtest {

constexpr const char* kPath = "\\\\.\\vorndm32";
constexpr const char* kName = "vorndm32";
constexpr unsigned kIoBase = 0x300;

// The argument of command 102 for a product id.
constexpr unsigned OpenArgument(int productId) {
    return (unsigned(productId) << 16) | kIoBase;
}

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
    int IndexOf(const BufferHeader* h) const;
    std::uint16_t Word(int i, std::uint32_t k) const;
    void SetWord(int i, std::uint32_t k, std::uint16_t word);
    // Resets the header as the core library does before it hands a buffer back.
    void ResetHeader(int i);
    // Resets every header and re-arms it with _DRV_ClearBufferDoneFlag.
    int RearmAll(int bh, int ld);

  private:
    BufferNode* list_ = nullptr;
    std::vector<BufferHeader*> headers_;
};

// Fixture: a fresh Windows directory, the simulator from the build's bin folder, no simulator
// settings from the environment, every board reset, step pacing. Boards opened through Open()
// are closed at the end; the thread count must then be back where it started.
class DrvTest : public vt::WindowsDirTest {
  protected:
    DrvTest();
    ~DrvTest() override;

    // Opens the simulator as a board of this product id (revision -1: the model's own).
    int Open(int productId, int revision = -1, int capabilities = -1);
    // Closes a board opened with Open().
    void Close(int bh);
    // Opens a board and its logical device ld.
    int OpenWith(int productId, int ld);
    // A buffer list that lives until the fixture has closed its boards, as buffer memory
    // outlives the devices that use it.
    BufferList& NewBuffers(int count, std::uint32_t bytes, bool circular = false,
                           std::int32_t firstNumber = 0);
    int baseThreads() const { return baseThreads_; }

  private:
    vt::ScopedEnv kernelPath_, model_, deviceModel_, pacing_, devicePacing_;
    std::vector<std::unique_ptr<BufferList>> buffers_;
    std::vector<int> boards_;
    int baseThreads_;
};

// Waits until pred holds or ms pass; the last value of pred.
bool WaitUntil(const std::function<bool()>& pred, std::uint32_t ms = 5000);

// Records what buffer-done callbacks receive. One recorder is current at a time (the
// callback has no context argument); its destruction waits for a call under way.
class CallbackRecorder {
  public:
    struct Call {
        int bufferNumber;
        BufferHeader* header;
        int sequenceNumber;
        int reserved;
    };
    CallbackRecorder();
    ~CallbackRecorder();
    static void Callback(int bufferNumber, BufferHeader* header, int sequenceNumber, int reserved);

    // Runs on the notification thread for each call, after it was recorded.
    std::function<void(const Call&)> onCall;
    std::vector<Call> Calls();
    bool WaitFor(std::size_t n, std::uint32_t ms = 5000);

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

} // namespace drvtest
