// Helpers of the driver tests: a fixture that gives every test a fresh simulator and closes
// the boards a test leaves open, and buffer lists the driver re-arms. Waiting, the recorder
// of buffer-done callbacks and the lists themselves are those of the simulated road
// (roadutil.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "qbx72drv.h"
#include "roadutil.h"
#include "tlxgrm.h"
#include "vorn/devices.h"
#include "vornplat/handles.h"
#include "vornsim.h"

namespace drvtest {

constexpr const char* kPath = "\\\\.\\vorndm32";
constexpr const char* kName = vt::kSimName;
constexpr unsigned kIoBase = 0x300;

// The argument of command 102 for a product id.
constexpr unsigned OpenArgument(int productId) {
    return (unsigned(productId) << 16) | kIoBase;
}

using vt::Notices;
using vt::WaitUntil;

// A buffer list made by Tlxgrm (vt::BufferList) that the driver can be given back.
class BufferList : public vt::BufferList {
  public:
    using vt::BufferList::BufferList;
    // Resets every header and re-arms it with _DRV_ClearBufferDoneFlag.
    int RearmAll(int bh, int ld);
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
    std::vector<std::unique_ptr<BufferList>> buffers_;
    std::vector<int> boards_;
    int baseThreads_;
    vt::FreshSimulator simulator_;
};

} // namespace drvtest
