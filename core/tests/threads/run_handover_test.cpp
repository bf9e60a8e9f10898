// The hand-over of buffers between a driver's notification thread and the application: the
// thread fills an armed buffer and marks it done; the application reads its status and samples
// and returns it. The done flag alone orders the two, as the buffer records promise.
#include <atomic>
#include <thread>

#include "../run_fixture.h"

namespace {

class Handover : public rt::RunTest {};

TEST_F(Handover, DoneFlagOrdersFillAndReturn) {
    constexpr int kBuffers = 4;
    constexpr int kRounds = 2000;
    vt::ScopedEnv quiet("VORN_FAKEDRV_LOG", std::nullopt);
    Load(
        tt::TestCaps(),
        rt::BoardIni(
            {{"ADC0",
              {{"NumOfBuffers", "4"}, {"BufferSize", "256"}, {"CycleMode", "CONTINUOUS_CYCLE"}}}}));
    const int adc = Ready("ADC0");
    BufferHeader* headers[kBuffers];
    for (int i = 0; i < kBuffers; ++i)
        ASSERT_NE(headers[i] = TX_GetBuffPtr(adc, i), nullptr);

    // Stands in for the driver: fills the buffers in turn, each once it is armed again.
    std::thread driver([&] {
        for (int k = 0; k < kRounds; ++k) {
            BufferHeader* h = headers[k % kBuffers];
            std::atomic_ref<int32_t> done(h->doneFlag);
            while (done.load(std::memory_order_acquire) != 0)
                std::this_thread::yield();
            h->count1 = k;
            h->statusFlags = VORN_BUFFER_STATUS_DONE;
            static_cast<uint16_t*>(h->data)[0] = static_cast<uint16_t>(k);
            done.store(1, std::memory_order_release);
        }
    });

    bool ok = true;
    for (int k = 0; k < kRounds && ok; ++k) {
        BufferStatus status{};
        int found = 0;
        while ((found = TX_GetBufferStatus(adc, &status, -101)) == 0)
            std::this_thread::yield();
        uint16_t sample = 0;
        ok = found == 1 && status.count1 == k && status.statusFlags == VORN_BUFFER_STATUS_DONE &&
             status.bufferNumber == k % kBuffers &&
             TX_CopyBuffer(adc, status.bufferNumber, &sample, 0, 1) == 1 &&
             sample == static_cast<uint16_t>(k) &&
             TX_ClearBufferDoneFlag(adc, status.bufferNumber) == 1;
        EXPECT_TRUE(ok) << "round " << k;
    }
    if (!ok) std::_Exit(1); // the driver thread would wait for a buffer that never comes back
    driver.join();
}

} // namespace
