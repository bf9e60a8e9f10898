// Helpers of the end-to-end tests: the whole road from TX_StartDevice to volts, through
// libtlxcore.so, the real board driver libqbx72drv.so and the board simulator behind
// "\\.\vorndm32". The tests make TX_ calls only; the simulator's test interface paces the
// fills, injects failures and gives the values that must arrive.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "roadutil.h"
#include "tlxcore.h"
#include "vornsim.h"

namespace e2e {

constexpr const char* kSim = vt::kSimName;
constexpr std::uint32_t kWaitMs = vt::kRoadWaitMs;
constexpr int kAdc = 0; // logical device numbers of the simulator's streams
constexpr int kDac0 = 16;

// A board of the samples and the board initialization file its environment names ("" for
// none: every device then starts from its capabilities' defaults); the environment file of
// the samples, or null for one written for the board.
struct Model {
    const char* capsFile; // without ".cap"
    int productId;
    const char* iniFile;
    const char* environment = nullptr;
};
inline constexpr Model kSampleBoard{"Doz7201OD", 7201, "Vorn-Kit.ini", "Vorn-Kit.con"};

// Fixture: a Windows directory holding a copy of samples/, no simulator settings from the
// environment, every simulator board reset, step pacing. At the end the environment is
// released, and the platform's threads and the process's threads must be back where they
// started.
class E2eTest : public vt::WindowsDirTest {
  protected:
    E2eTest();
    ~E2eTest() override;

    // Loads the environment of the samples, or one whose board 0 is of another model:
    // TX_LoadEnvironment's result.
    int Load(const Model& model = kSampleBoard);
    // Loads (as Load) and allocates name on board 0: the handle, or a negative code.
    int Open(const char* name = "ADC0", const Model& model = kSampleBoard);
    // name on board 0 of the loaded environment with a circular list of buffers of samples and
    // the callback of Notices, initialised: the handle.
    static int CallbackDevice(const char* name, int buffers, int samples = 256);
    int baseThreads() const { return baseThreads_; }

  private:
    int baseThreads_;
    int baseTasks_;
    vt::FreshSimulator simulator_;
};

// A ListStruct holding a text.
ListStruct TextList(const char* text);
// An analog input's buffers, notification aside: count buffers of samples, circular or
// null-ended, the clock at hertz: 1 or the first failing call's code.
int SetBuffers(int handle, int count, int samples, bool circular, double hertz = 100000.0);

// The process's threads (from /proc), the platform's ones included; 0 under ThreadSanitizer.
int ProcessThreads();
// Bytes the C heap has handed out and not taken back (0 where a sanitizer owns the heap).
std::size_t HeapInUse();

using vt::Notices;
using vt::WaitUntil;

// What the application checks of every buffer it is handed, through TX_ calls, before it
// returns it: done, filled, in its place in the run, and holding the simulator's samples of
// the run in volts. Counts the buffers it was given.
class BufferChecker {
  public:
    // For the analog input of handle, of a board of productId, with buffers of samples
    // numbered 0 .. buffers - 1; packed samples are a word and the channel and gain bytes.
    BufferChecker(int handle, int productId, int buffers, int samples, bool packed = false);
    // The run's record as the simulator received it at the start.
    void Started();
    // Checks the header delivered as the run's buffer number n (its sequence number) and
    // returns it with TX_ClearBufferDoneFlag unless keep is set.
    void Check(BufferHeader* h, int n, bool keep = false);
    int checked() const { return checked_; }

  private:
    int handle_, productId_, buffers_, samples_;
    bool packed_;
    DrvAdcRecord record_{};
    std::vector<float> volts_;
    std::vector<std::uint16_t> raw_;
    int checked_ = 0;
};

// Float equality within a few units in the last place.
bool SameFloat(float a, float b);

} // namespace e2e
