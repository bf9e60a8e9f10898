#include "simtest.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace simtest {

Device::Device(const char* path) : handle_(vp::DeviceOpen(path)) {
    EXPECT_NE(handle_, vp::kNullHandle) << "open " << path << ": error " << vp::LastError();
}

Device::~Device() {
    Close();
}

void Device::Close() {
    if (handle_ != vp::kNullHandle) vp::HandleClose(handle_);
    handle_ = vp::kNullHandle;
}

std::uint32_t Device::Send(std::uint32_t code, void* buffer, std::uint32_t size,
                           std::uint32_t* bytes) {
    std::uint32_t returned = 0;
    if (vp::DeviceControl(handle_, code, buffer, size, &returned, nullptr)) {
        if (bytes) *bytes = returned;
        return 0;
    }
    return vp::LastError();
}

std::uint32_t Device::SendInt(std::uint32_t code, std::int32_t value) {
    return Send(code, &value, sizeof value);
}

Blocks::Blocks(int count, std::uint32_t bytes, std::int32_t firstNumber)
    : list_(_ZOD_AllocProcBuffer(int(bytes), count, 0)) {
    if (!list_) throw std::bad_alloc();
    BufferNode* node = list_;
    for (int i = 0; i < count; ++i, node = node->next) {
        auto slot = std::make_unique<Slot>();
        slot->header = node->header;
        std::memset(slot->header->data, 0xEE,
                    _ZOD_FindBlock(slot->header->data, nullptr)); // the whole block
        slot->header->id = 1;
        slot->header->bufferNumber = firstNumber + i;
        slots_.push_back(std::move(slot));
    }
}

Blocks::~Blocks() {
    _ZOD_FreeProcBuffer(list_);
}

std::uint16_t Blocks::Word(int i, std::uint32_t k) const {
    std::uint16_t w;
    std::memcpy(&w, static_cast<const unsigned char*>(slots_[std::size_t(i)]->header->data) + 2 * k,
                2);
    return w;
}

std::uint32_t Blocks::Entry(int i, std::uint32_t k) const {
    std::uint32_t e;
    std::memcpy(&e, static_cast<const unsigned char*>(slots_[std::size_t(i)]->header->data) + 4 * k,
                4);
    return e;
}

std::uint32_t Blocks::Queue(Device& dev, int i, std::uint32_t code) {
    BufferHeader& h = header(i);
    if (vp::DeviceControl(dev.handle(), code, h.data, std::uint32_t(h.byteSize), nullptr,
                          &overlapped(i)))
        return 0;
    return vp::LastError();
}

void Blocks::QueueAll(Device& dev, std::uint32_t code) {
    for (int i = 0; i < count(); ++i)
        ASSERT_EQ(Queue(dev, i, code), vp::kErrIoPending) << i;
}

std::uint32_t Blocks::Rearm(Device& dev, int i, std::uint32_t code) {
    BufferHeader& h = header(i);
    vorn::RearmHeader(h);
    return dev.SendInt(code, h.bufferNumber);
}

int Drain(vp::Handle semaphore) {
    int n = 0;
    while (vp::Wait(semaphore, 0) == vp::kWaitObject0)
        ++n;
    return n;
}

DrvAdcRecord MakeAdcRecord(const AdcSetup& s) {
    DrvAdcRecord r{};
    r.transferMethod = s.transferMethod;
    r.cycleMode = s.cycleMode;
    r.chanGainCount = std::int32_t(s.chanGain.size());
    std::copy(s.chanGain.begin(), s.chanGain.end(), r.chanGainList);
    r.dataOffsetCount = std::int32_t(s.dataOffsets.size());
    std::copy(s.dataOffsets.begin(), s.dataOffsets.end(), r.dataOffsetList);
    r.panelGainCount = std::int32_t(s.panelGains.size());
    std::copy(s.panelGains.begin(), s.panelGains.end(), r.panelGainList);
    r.packedData = s.packed;
    r.clockSource = 1210;
    r.clockRate = s.rate;
    const DrvClockDivider clock = DrvEncodeClock(s.rate, false);
    r.timebase = clock.timebase;
    r.clockDivider = clock.divider;
    return r;
}

SimTest::SimTest()
    : kernelPath_("VORN_KERNEL_PATH", std::string(VORN_TEST_BIN_DIR)),
      model_("VORN_SIM_MODEL", std::nullopt), deviceModel_("VORN_SIM_MODEL_VORNDM32", std::nullopt),
      pacing_("VORN_SIM_PACING", std::nullopt),
      devicePacing_("VORN_SIM_PACING_VORNDM32", std::nullopt) {
    VornSimReset();
    VornSimSetPacing(kName, VORN_SIM_PACE_STEP);
}

SimTest::~SimTest() {
    VornSimReset();
    for (vp::Handle s : semaphores_)
        vp::HandleClose(s);
}

vp::Handle SimTest::SetUpAdc(Device& dev, const DrvAdcRecord& record) {
    DrvAdcRecord copy = record;
    EXPECT_EQ(dev.Send(DrvIoAdcConfigure, copy), 0u);
    vp::Handle semaphore = vp::SemaphoreCreate(0, 0x7FFFFFFF);
    semaphores_.push_back(semaphore);
    EXPECT_EQ(dev.SendInt(DrvIoAdcRegisterSemaphore, std::int32_t(semaphore)), 0u);
    return semaphore;
}

VornSimStats SimTest::Stats(int ldev) {
    VornSimStats s{};
    EXPECT_EQ(VornSimGetStats(kName, ldev, &s), 1);
    return s;
}

} // namespace simtest
