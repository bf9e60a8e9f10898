/*
 * Turns raw driver requests into error numbers a test can compare, with 0 for success. A test
 * fills a record, configures the board and registers a semaphore through the fixture, queues its
 * blocks, then starts the run. Blocks own the overlapped records of their pending requests, so
 * they must outlive the device that queued them; the tests declare them first.
 */
#include "simtest.h"

#include <algorithm>
#include <memory>
#include <string>

namespace simtest {

Device::Device(const char* path) : handle_(vp::DeviceOpen(path)) {
    EXPECT_NE(handle_, vp::kNullHandle) << "open " << path << ": error " << vp::LastError();
}

Device::~Device() {
    Close();
}

// Clearing the handle lets a test close early without the destructor closing it a second time.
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
    : vt::BufferList(count, bytes, false, firstNumber),
      overlapped_(std::make_unique<vp::Overlapped[]>(std::size_t(count))) {}

// A pending request counts as a failed call, so the normal result is kErrIoPending and 0 means it
// completed at once.
std::uint32_t Blocks::Queue(Device& dev, int i, std::uint32_t code) {
    BufferHeader& h = header(i);
    if (vp::DeviceControl(dev.handle(), code, h.data, std::uint32_t(h.byteSize), nullptr,
                          &overlapped(i)))
        return 0;
    return vp::LastError();
}

// A failed assertion leaves only this function; the calling test carries on.
void Blocks::QueueAll(Device& dev, std::uint32_t code) {
    for (int i = 0; i < count(); ++i)
        ASSERT_EQ(Queue(dev, i, code), vp::kErrIoPending) << i;
}

std::uint32_t Blocks::Rearm(Device& dev, int i, std::uint32_t code) {
    BufferHeader& h = header(i);
    // The reset must come first: the request may fill the block before it returns, and a later
    // reset would wipe the finished status.
    vorn::RearmHeader(h);
    return dev.SendInt(code, h.bufferNumber);
}

// The count is final only once nothing releases the semaphore any more.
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
    // Counts are in ints, not pairs: {0, 1, 7, 8} gives 4.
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

SimTest::SimTest() : simulator_(std::string(VORN_TEST_BIN_DIR)) {}

SimTest::~SimTest() {
    // Reset first, so no run is left to release a closed semaphore.
    VornSimReset();
    for (vp::Handle s : semaphores_)
        vp::HandleClose(s);
}

vp::Handle SimTest::SetUpAdc(Device& dev, const DrvAdcRecord& record) {
    // The request takes a writable buffer; the copy keeps the caller's record unchanged.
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
