#include "drvtest.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

namespace drvtest {

BufferList::BufferList(int count, std::uint32_t bytes, bool circular, std::int32_t firstNumber) {
    list_ = _ZOD_AllocProcBuffer(int(bytes), count, circular ? vorn::kCycleContinuous : 0);
    if (!list_) throw std::bad_alloc();
    BufferNode* node = list_;
    for (int i = 0; i < count; ++i, node = node->next) {
        BufferHeader* header = node->header;
        std::memset(header->data, 0xEE, _ZOD_FindBlock(header->data, nullptr)); // the whole block
        header->id = 7;
        header->bufferNumber = firstNumber + i;
        headers_.push_back(header);
    }
}

BufferList::~BufferList() {
    _ZOD_FreeProcBuffer(list_);
}

int BufferList::IndexOf(const BufferHeader* h) const {
    for (std::size_t i = 0; i < headers_.size(); ++i)
        if (headers_[i] == h) return int(i);
    return -1;
}

std::uint16_t BufferList::Word(int i, std::uint32_t k) const {
    std::uint16_t w;
    std::memcpy(&w, static_cast<const unsigned char*>(headers_[std::size_t(i)]->data) + 2 * k, 2);
    return w;
}

void BufferList::SetWord(int i, std::uint32_t k, std::uint16_t word) {
    std::memcpy(static_cast<unsigned char*>(headers_[std::size_t(i)]->data) + 2 * k, &word, 2);
}

void BufferList::ResetHeader(int i) {
    vorn::RearmHeader(header(i));
}

int BufferList::RearmAll(int bh, int ld) {
    for (int i = 0; i < count(); ++i) {
        ResetHeader(i);
        const int result = _DRV_ClearBufferDoneFlag(bh, ld, &header(i));
        if (result != 1) return result;
    }
    return 1;
}

DrvTest::DrvTest()
    : kernelPath_("VORN_KERNEL_PATH", std::string(VORN_TEST_BIN_DIR)),
      model_("VORN_SIM_MODEL", std::nullopt), deviceModel_("VORN_SIM_MODEL_VORNDM32", std::nullopt),
      pacing_("VORN_SIM_PACING", std::nullopt),
      devicePacing_("VORN_SIM_PACING_VORNDM32", std::nullopt), baseThreads_(vp::ThreadsRunning()) {
    VornSimReset();
    VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
}

DrvTest::~DrvTest() {
    for (int bh : boards_)
        EXPECT_EQ(_DRV_DriverMain(bh, 103, 0, nullptr), 1);
    // A thread that closed its own board from a callback leaves a little after the close.
    drvtest::WaitUntil([this] { return vp::ThreadsRunning() <= baseThreads_; });
    EXPECT_EQ(vp::ThreadsRunning(), baseThreads_) << "threads left running";
    VornSimReset();
}

int DrvTest::Open(int productId, int revision, int capabilities) {
    VornSimSetBoard(kName, productId, revision, capabilities);
    const int bh = _DRV_DriverMain(0, 102, OpenArgument(productId), kPath);
    if (bh >= 0) boards_.push_back(bh);
    return bh;
}

void DrvTest::Close(int bh) {
    auto it = std::find(boards_.begin(), boards_.end(), bh);
    if (it != boards_.end()) boards_.erase(it);
    EXPECT_EQ(_DRV_DriverMain(bh, 103, 0, nullptr), 1);
}

int DrvTest::OpenWith(int productId, int ld) {
    const int bh = Open(productId);
    EXPECT_GE(bh, 0);
    EXPECT_EQ(_DRV_DriverMain(bh, 104, unsigned(ld), nullptr), 1);
    return bh;
}

BufferList& DrvTest::NewBuffers(int count, std::uint32_t bytes, bool circular,
                                std::int32_t firstNumber) {
    buffers_.push_back(std::make_unique<BufferList>(count, bytes, circular, firstNumber));
    return *buffers_.back();
}

bool WaitUntil(const std::function<bool()>& pred, std::uint32_t ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return pred();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

namespace {
std::mutex gRecorderUse; // held while a callback uses the current recorder
CallbackRecorder* gRecorder = nullptr;
} // namespace

CallbackRecorder::CallbackRecorder() {
    std::lock_guard lock(gRecorderUse);
    gRecorder = this;
}

CallbackRecorder::~CallbackRecorder() {
    std::lock_guard lock(gRecorderUse);
    gRecorder = nullptr;
}

void CallbackRecorder::Callback(int bufferNumber, BufferHeader* header, int sequenceNumber,
                                int reserved) {
    std::lock_guard use(gRecorderUse);
    CallbackRecorder* self = gRecorder;
    if (!self) return;
    const Call call{bufferNumber, header, sequenceNumber, reserved};
    {
        std::lock_guard lock(self->mutex_);
        self->calls_.push_back(call);
    }
    self->changed_.notify_all();
    if (self->onCall) self->onCall(call);
}

std::vector<CallbackRecorder::Call> CallbackRecorder::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

bool CallbackRecorder::WaitFor(std::size_t n, std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                             [&] { return calls_.size() >= n; });
}

} // namespace drvtest
