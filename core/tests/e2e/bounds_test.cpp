// Buffer numbers, sample ranges and handles at and past their ends, through the whole road:
// a filled buffer gives exactly what lies inside it and refuses the rest with its code, and a
// handle that names no device is refused by every call.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "e2e.h"

namespace {

using e2e::E2eTest;
using e2e::kAdc;
using e2e::kSim;
using e2e::Notices;

class BoundsTest : public E2eTest {
  protected:
    static constexpr int kSamples = 256;

    // The sample board's input with two buffers of kSamples, the first of them filled and
    // notified, and the run stopped: the handle.
    int OneFilledBuffer(Notices& notices) {
        EXPECT_EQ(Load(), 1);
        const int adc = CallbackDevice("ADC0", 2, kSamples);
        EXPECT_EQ(TX_StartDevice(adc), 1);
        EXPECT_EQ(VornSimStep(kSim, kAdc, 1), 1);
        EXPECT_TRUE(notices.WaitFor(1));
        EXPECT_EQ(TX_StopDevice(adc), 1);
        return adc;
    }
};

// Copies and conversions at and past the ends of a filled buffer write exactly what lies
// inside it and refuse the rest with their codes.
TEST_F(BoundsTest, DataCallsAtAndPastTheEndsOfABuffer) {
    constexpr std::uint16_t kMark = 0xBEEF;
    constexpr float kVoltMark = -1234.5f;
    Notices notices;
    const int adc = OneFilledBuffer(notices);
    ASSERT_FALSE(HasFailure());

    std::vector<std::uint16_t> raw(kSamples + 8, kMark);
    struct Copy {
        int number, first, count, result, written;
    };
    const Copy copies[] = {
        {0, kSamples - 1, 1, 1, 1},
        {0, kSamples - 1, 2, TXE_SAMPLE_COUNT_RANGE, 0},
        {0, kSamples, 1, TXE_FIRST_SAMPLE_RANGE, 0},
        {0, 0, kSamples + 1, TXE_SAMPLE_COUNT_RANGE, 0},
        {0, 1, INT_MAX, TXE_SAMPLE_COUNT_RANGE, 0},
        {0, INT_MAX, INT_MAX, TXE_FIRST_SAMPLE_RANGE, 0},
        {0, -1, 1, TXE_FIRST_SAMPLE_RANGE, 0},
        {0, INT_MIN, 1, TXE_FIRST_SAMPLE_RANGE, 0},
        {0, 3, -5, 1, 0},
        {0, 3, INT_MIN, 1, 0},
        {0, 0, 0, 1, 0},
        {1, 0, kSamples, 1, kSamples},
        {2, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
        {-1, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
        {INT_MIN, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
        {INT_MAX, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(::testing::Message()
                     << "buffer " << c.number << " first " << c.first << " count " << c.count);
        std::fill(raw.begin(), raw.end(), kMark);
        EXPECT_EQ(TX_CopyBuffer(adc, c.number, raw.data(), c.first, c.count), c.result);
        const auto touched =
            std::count_if(raw.begin(), raw.end(), [](auto v) { return v != kMark; });
        EXPECT_LE(touched, c.written);
        EXPECT_EQ(raw[std::size_t(c.written)], kMark) << "written past the count";
        std::fill(raw.begin(), raw.end(), kMark);
        EXPECT_EQ(TX_SetBuffer(adc, c.number, raw.data(), c.first, c.count), c.result);
    }

    std::vector<float> volts(kSamples + 8, kVoltMark);
    struct Convert {
        int number, first, count, result, written;
    };
    const Convert converts[] = {
        {0, kSamples - 1, 1000, 1, 1},
        {0, 0, kSamples + 8, 1, kSamples},
        {0, 10, 5, 1, 5},
        {0, 0, 0, 1, 0},
        {0, -1, 1, TXE_FIRST_SAMPLE_RANGE, 0},
        {0, 0, -1, TXE_BAD_SAMPLE_COUNT, 0},
        {0, 0, INT_MIN, TXE_BAD_SAMPLE_COUNT, 0},
        {2, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
        {INT_MAX, 0, 1, TXE_BUFFER_NUMBER_RANGE, 0},
        {-1, 0, 1, TXE_NO_SUCH_BUFFER, 0},
        {INT_MIN, 0, 1, TXE_NO_SUCH_BUFFER, 0},
    };
    for (const Convert& c : converts) {
        SCOPED_TRACE(::testing::Message()
                     << "buffer " << c.number << " first " << c.first << " count " << c.count);
        std::fill(volts.begin(), volts.end(), kVoltMark);
        EXPECT_EQ(TX_DemuxDataSet(adc, c.number, volts.data(), c.first, c.count), c.result);
        EXPECT_EQ(volts[std::size_t(c.written)], kVoltMark) << "written past what the buffer holds";
    }
    BufferHeader* h = TX_GetBuffPtr(adc, 0);
    ASSERT_NE(h, nullptr);
    std::fill(volts.begin(), volts.end(), kVoltMark);
    EXPECT_EQ(TX_DemuxData(adc, h, volts.data(), kSamples + 8), 1);
    EXPECT_EQ(volts[kSamples], kVoltMark) << "converted past the buffer";
    EXPECT_NE(volts[kSamples - 1], kVoltMark);
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// The application converts samples it keeps in blocks of its own (copies of a buffer's samples
// in heap or mapped memory) with its own header: the driver reads nothing outside the block,
// whatever lies in front of it, and converts as it converts the buffer itself.
TEST_F(BoundsTest, DemuxDataOfTheApplicationsOwnBlocks) {
    constexpr float kVoltMark = -1234.5f;
    Notices notices;
    const int adc = OneFilledBuffer(notices);
    ASSERT_FALSE(HasFailure());
    BufferHeader* filled = notices.All()[0].header;
    std::vector<float> expected(kSamples);
    ASSERT_EQ(TX_DemuxData(adc, filled, expected.data(), kSamples), 1);

    // (Heap blocks of a MiB or more are mapped memory too, with nothing mapped in front.)
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    std::unique_ptr<void, decltype(&std::free)> small(std::malloc(64), &std::free);
    vt::GuardedBlock guarded(2 * kSamples), large(kMiB);
    ASSERT_TRUE(small);
    struct Own {
        const char* what;
        void* data;
        std::size_t bytes;
    };
    const Own blocks[] = {
        {"64 bytes from malloc", small.get(), 64},
        {"a page after an unreadable page", guarded.data(), 2 * kSamples},
        {"1 MiB after an unreadable page", large.data(), kMiB},
    };
    for (const Own& b : blocks) {
        SCOPED_TRACE(b.what);
        std::memcpy(b.data, filled->data, std::min<std::size_t>(b.bytes, 2 * kSamples));
        BufferHeader own = *filled;
        own.data = b.data;
        own.byteSize = std::int32_t(b.bytes);
        std::vector<float> volts(kSamples + 8, kVoltMark);
        ASSERT_EQ(TX_DemuxData(adc, &own, volts.data(), kSamples + 8), 1);
        const std::size_t n = std::min<std::size_t>(b.bytes / 2, kSamples + 8);
        for (std::size_t k = 0; k < n && k < kSamples; ++k)
            ASSERT_EQ(volts[k], expected[k]) << k;
        for (std::size_t k = n; k < volts.size(); ++k)
            ASSERT_EQ(volts[k], kVoltMark) << "converted past the block: " << k;
    }
    EXPECT_EQ(TX_ReleaseDevice(adc), adc);
}

// Every call on a handle that names no device answers -400 (or null), before and after the
// device behind it was released, at both ends of the table and past them.
TEST_F(BoundsTest, HandlesThatNameNoDevice) {
    ASSERT_EQ(Load(), 1);
    const int adc = CallbackDevice("ADC0", 2);
    ASSERT_EQ(adc, 0);
    ASSERT_EQ(TX_ReleaseDevice(adc), 0);
    std::uint16_t word = 0;
    float volts = 0.0f;
    BufferStatus status{};
    BufferHeader header{};
    for (int h : {0, 1, 1023, 1024, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(h);
        const int results[] = {
            TX_InitDevice(h),
            TX_StartDevice(h),
            TX_StopDevice(h),
            TX_GetDeviceStatus(h),
            TX_ReleaseDevice(h),
            TX_ClearBufferDoneFlag(h, -1),
            TX_GetBufferStatus(h, &status, 0),
            TX_CopyBuffer(h, 0, &word, 0, 1),
            TX_SetBuffer(h, 0, &word, 0, 1),
            TX_DemuxData(h, &header, &volts, 1),
            TX_DemuxDataSet(h, 0, &volts, 0, 1),
            TX_SetNumOfBuffers(h, 2),
            TX_GetBufferSize(h),
            TX_SetBufferDoneHandler(h, "CALLBACK"),
            TX_SetBufferDoneHandlerFunc(h, &Notices::Callback),
            TX_SetPackedData(h, 1),
            TX_GetPackedData(h),
            TX_GetBoardError(h),
            TX_SetDaOutput(h, 0.0, 1),
            TX_DigInput(h, 0, 0xFF),
            TX_DigOutput(h, 0, 0, 0xFF),
            TX_CounterOut(h, 1000.0, 1),
            TX_CounterIn(h),
            TX_GetMfgProductId(h),
            TX_SetLdsString(h, "x"),
        };
        for (std::size_t i = 0; i < std::size(results); ++i)
            EXPECT_EQ(results[i], TXE_BAD_HANDLE) << "call " << i;
        EXPECT_EQ(TX_GetDoneBuffPtr(h), nullptr);
        EXPECT_EQ(TX_GetBuffPtr(h, 0), nullptr);
    }
}

} // namespace
