/*
 * Sets up, configures and checks the end-to-end runs. The fixture fills a temporary directory with
 * the samples, loads an environment from it and, at the end, checks that no threads are left over.
 * Device setup goes through TX_ calls in the order buffers, notification, initialisation. Once a
 * run has started, the checker takes the simulator's record of it and recomputes from that record
 * what each delivered buffer must hold, so Started has to come before the first Check.
 */
#include "e2e.h"

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "vornplat/handles.h"

#if defined(__SANITIZE_THREAD__)
// GCC defines the __SANITIZE_ macros and Clang answers __has_feature; the nested #if keeps a
// preprocessor without __has_feature from having to parse the call.
#define E2E_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define E2E_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(E2E_TSAN)
#define E2E_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define E2E_SANITIZED_HEAP 1
#endif
#endif

namespace e2e {

namespace {

std::string EnvironmentText(const Model& m) {
    std::string text = "[Environment]\nEnvString=End to end\n";
    if (m.iniFile[0]) text += std::string("BoardIniFile=") + m.iniFile + "\n";
    text += std::string("[Board0]\nBoardID=0\nBoardName=") + m.capsFile +
            "\nBoardCapsFile=" + m.capsFile +
            ".cap\nDeviceDrvPath=./\nDeviceSystemDrv=\\\\.\\vorndm32\n";
    return text;
}

} // namespace

// Both thread counts are taken before any environment is loaded, so they are the baseline the
// destructor compares with.
E2eTest::E2eTest() : baseThreads_(vp::ThreadsRunning()), baseTasks_(ProcessThreads()) {
    for (const auto& entry : std::filesystem::directory_iterator(VORN_SAMPLES_DIR))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir().File(entry.path().filename().string()));
}

// The environment is released first, because the counts can only return to the baseline once its
// threads have ended. The process count is polled, since a finished thread can stay listed in
// /proc for a moment.
E2eTest::~E2eTest() {
    TX_ReleaseEnvironment();
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads_) << "platform threads left running";
    EXPECT_TRUE(WaitUntil([&] { return ProcessThreads() == baseTasks_; }, 2000))
        << ProcessThreads() << " threads, " << baseTasks_ << " before";
    VornSimReset();
    VornSimSetBoard(kSim, 0, -1, -1);
}

int E2eTest::Load(const Model& model) {
    VornSimSetBoard(kSim, model.productId, -1, -1);
    if (model.environment) return TX_LoadEnvironment(dir().File(model.environment).c_str());
    return TX_LoadEnvironment(dir().Write("e2e.con", EnvironmentText(model)).c_str());
}

int E2eTest::Open(const char* name, const Model& model) {
    const int loaded = Load(model);
    return loaded < 0 ? loaded : TX_AllocateDevice(name, 0);
}

int E2eTest::CallbackDevice(const char* name, int buffers, int samples) {
    const int handle = TX_AllocateDevice(name, 0);
    EXPECT_GE(handle, 0) << name;
    EXPECT_EQ(SetBuffers(handle, buffers, samples, true, 50000.0), 1);
    EXPECT_EQ(TX_SetBufferDoneHandler(handle, "CALLBACK"), 1);
    EXPECT_EQ(TX_SetBufferDoneHandlerFunc(handle, &Notices::Callback), 1);
    EXPECT_EQ(TX_InitDevice(handle), 1);
    return handle;
}

ListStruct TextList(const char* text) {
    ListStruct list{};
    list.form = 1;
    std::strncpy(list.text, text, sizeof list.text - 1);
    return list;
}

int SetBuffers(int handle, int count, int samples, bool circular, double hertz) {
    // The braces evaluate in order and all five calls run even if one fails; the loop then returns
    // the earliest negative code.
    const int results[] = {
        TX_SetCycleMode(handle, circular ? "CONTINUOUS_CYCLE" : "SINGLE_CYCLE"),
        TX_SetNumOfBuffers(handle, count),
        TX_SetBufferSize(handle, samples),
        TX_SetClockRate(handle, hertz, 1),
        TX_SetAutoInitBuffers(handle, 1),
    };
    for (int r : results)
        if (r < 0) return r;
    return 1;
}

int ProcessThreads() {
#ifdef E2E_TSAN
    return 0; // ThreadSanitizer starts a thread of its own with the first thread of the process
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    // "Threads:" is 8 characters long, and stoi skips the blanks before the number.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

std::size_t HeapInUse() {
#ifdef E2E_SANITIZED_HEAP
    return 0;
#else
    return mallinfo2().uordblks;
#endif
}

// ---- the application's checks -------------------------------------------------------------

bool SameFloat(float a, float b) {
    if (a == b) return true;
    // With equal signs, the bit patterns of neighbouring floats are consecutive integers, so their
    // difference counts representable steps: 0x3F800000 (1.0f) matches 0x3F800004 but not
    // 0x3F800005. Equal infinities and +0 against -0 have already passed by ==.
    if (std::signbit(a) != std::signbit(b) || std::isnan(a) || std::isnan(b)) return false;
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return std::abs(std::int64_t(ia) - std::int64_t(ib)) <= 4;
}

BufferChecker::BufferChecker(int handle, int productId, int buffers, int samples, bool packed)
    : handle_(handle), productId_(productId), buffers_(buffers), samples_(samples), packed_(packed),
      volts_(std::size_t(samples)), raw_(std::size_t(samples) * (packed ? 2 : 1)) {}

void BufferChecker::Started() {
    ASSERT_EQ(VornSimGetAdcRecord(kSim, &record_), 1);
}

void BufferChecker::Check(BufferHeader* h, int n, bool keep) {
    ASSERT_NE(h, nullptr) << "buffer " << n;
    // The acquire load keeps the reads of the other fields and samples below from moving ahead of
    // the flag.
    ASSERT_EQ(std::atomic_ref<std::int32_t>(h->doneFlag).load(std::memory_order_acquire), 1);
    EXPECT_EQ(h->statusFlags, VORN_BUFFER_STATUS_DONE);
    EXPECT_EQ(h->errorFlags, 0);
    ASSERT_EQ(h->bufferNumber, n % buffers_) << "buffer numbers cycle through the list";
    ASSERT_EQ(h->sequenceNumber, n) << "buffers arrive once and in order";
    EXPECT_EQ(h->count1, samples_);
    const std::uint64_t first = std::uint64_t(n) * std::uint64_t(samples_);
    // Masking to 31 bits keeps the expected value non-negative when a long run wraps: buffer 5 of
    // 256 samples gives 1280, and a first sample of 2^31 gives 0.
    EXPECT_EQ(h->count2, std::int32_t(first & 0x7FFFFFFFu));

    BufferStatus status{};
    ASSERT_EQ(TX_GetBufferStatus(handle_, &status, h->bufferNumber), 1);
    EXPECT_EQ(status.doneFlag, 1);
    const int words = int(raw_.size());
    EXPECT_EQ(status.position1, words * 2);

    ASSERT_EQ(TX_CopyBuffer(handle_, h->bufferNumber, raw_.data(), 0, words), 1);
    ASSERT_GT(TX_DemuxData(handle_, h, volts_.data(), samples_), 0);
    int wrong = 0;
    for (int k = 0; k < samples_ && wrong < 5; ++k) {
        const std::uint64_t g = first + std::uint64_t(k);
        const vornsim::ScanEntry e = vornsim::EntryAt(record_, productId_, g);
        const std::int32_t raw = vornsim::ExpectedRaw(record_, productId_, g);
        const float volts = vornsim::ExpectedVolts(raw, productId_, e.gain, e.panelGain, e.bipolar);
        const std::size_t w = std::size_t(k) * (packed_ ? 2 : 1);
        // Channel in the low byte, gain in the high one: channel 3 with gain 1 is 0x0103.
        const bool tagged =
            !packed_ || raw_[w + 1] == std::uint16_t((e.channel & 0xFF) | (e.gain & 0xFF) << 8);
        // Mismatches are non-fatal and stop after five, so one bad buffer does not flood the log
        // and is still counted and returned.
        if (raw_[w] != std::uint16_t(raw) || !tagged || !SameFloat(volts_[std::size_t(k)], volts)) {
            ADD_FAILURE() << "buffer " << n << " sample " << k << " (channel " << e.channel
                          << "): raw " << raw_[w] << " volts " << volts_[std::size_t(k)]
                          << ", expected raw " << std::uint16_t(raw) << " volts " << volts;
            ++wrong;
        }
    }
    ++checked_;
    if (!keep) {
        EXPECT_EQ(TX_ClearBufferDoneFlag(handle_, h->bufferNumber), 1);
    }
}

} // namespace e2e
