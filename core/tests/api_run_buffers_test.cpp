// The buffer list of a device through the TX_ calls: kept, remade and sized at
// initialisation, re-armed for reuse, its status read and its finished buffers taken.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "run_fixture.h"

namespace {

using rt::IniDoc;
using rt::Lines;

// The first int of a header field that a test sets as the driver would.
void MarkDone(BufferHeader* h, int status = VORN_BUFFER_STATUS_DONE) {
    h->count1 = 7;
    h->count2 = 9;
    h->position1 = static_cast<char*>(h->data) + 100;
    h->position2 = static_cast<char*>(h->data) + 40;
    h->statusFlags = status;
    h->errorFlags = 0;
    std::atomic_ref<int32_t>(h->doneFlag).store(1, std::memory_order_release);
}

bool Armed(const BufferHeader* h) {
    return h->count1 == 0 && h->count2 == 0 && !h->position1 && !h->position2 &&
           h->statusFlags == VORN_BUFFER_STATUS_ARMED && h->errorFlags == 0 && h->doneFlag == 0;
}

class Buffers : public rt::RunTest {
  protected:
    int ReadyAdc(std::vector<std::pair<std::string, std::string>> keys = {{"NumOfBuffers", "2"},
                                                                          {"BufferSize", "256"}}) {
        Load(tt::TestCaps(), rt::BoardIni({{"ADC0", keys}}));
        return Ready("ADC0");
    }
};

// Unchanged settings keep the list and re-arm it when AutoInitBuffers is set; a new size or
// count makes a new one.
TEST_F(Buffers, KeptReArmedOrRemade) {
    int adc = ReadyAdc();
    BufferHeader* first = TX_GetBuffPtr(adc, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->byteSize, 512);
    const int id = first->id;
    MarkDone(first);
    Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), 1); });
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 4),
              (Lines{"_DRV_GetDevStatus 3 0 1", "_DRV_SetErrOnTriggerOverrun 3 0 1",
                     "_DRV_ClearBufferDoneFlag 3 0 ptr", "_DRV_ClearBufferDoneFlag 3 0 ptr"}));
    EXPECT_EQ(TX_GetBuffPtr(adc, 0), first);
    EXPECT_TRUE(Armed(first));

    EXPECT_EQ(TX_SetNumOfBuffers(adc, 2), 1); // the same count: still the same list
    ASSERT_EQ(TX_InitDevice(adc), 1);
    EXPECT_EQ(TX_GetBuffPtr(adc, 0)->id, id);

    EXPECT_EQ(TX_SetBufferSize(adc, 300), 1);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    const BufferHeader* remade = TX_GetBuffPtr(adc, 0);
    const int remadeId = remade->id;
    EXPECT_NE(remadeId, id);
    EXPECT_EQ(remade->byteSize, 600);

    EXPECT_EQ(TX_SetNumOfBuffers(adc, 3), 1);
    EXPECT_EQ(TX_GetBuffPtr(adc, 2), nullptr); // made at the next initialisation
    ASSERT_EQ(TX_InitDevice(adc), 1);
    ASSERT_NE(TX_GetBuffPtr(adc, 2), nullptr);
    EXPECT_NE(TX_GetBuffPtr(adc, 0)->id, remadeId);
}

// A kept list the driver refuses to take back does not end the initialisation: its headers
// are armed and the driver's own initialisation queues every buffer again (a device whose
// first initialisation failed was never armed in the driver, and must still initialise).
TEST_F(Buffers, RefusedReArmOfAKeptListDoesNotEndTheInitialisation) {
    int adc = ReadyAdc();
    BufferHeader* first = TX_GetBuffPtr(adc, 0);
    ASSERT_NE(first, nullptr);
    MarkDone(first);
    {
        vt::ScopedEnv refuse("VORN_FAKEDRV__DRV_ClearBufferDoneFlag", "-401011");
        Lines calls = CallsOf([&] { EXPECT_EQ(TX_InitDevice(adc), 1); });
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "_DRV_InitDevice 3 0");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "_DRV_ClearBufferDoneFlag 3 0 ptr"), 2);
        EXPECT_TRUE(Armed(first));
        // The application's own re-arm still hears of the refusal.
        EXPECT_EQ(TX_ClearBufferDoneFlag(adc, 0), -401011);
    }
    EXPECT_EQ(TX_GetBuffPtr(adc, 0), first);
    EXPECT_EQ(TX_StartDevice(adc), 1);
}

TEST_F(Buffers, KeptListIsNotReArmedWithoutAutoInit) {
    int adc = ReadyAdc({{"NumOfBuffers", "2"}, {"BufferSize", "256"}, {"AutoInitBuffers", "NO"}});
    BufferHeader* first = TX_GetBuffPtr(adc, 0);
    MarkDone(first);
    EXPECT_TRUE(log().Matching("_DRV_ClearBufferDoneFlag").empty());
    ASSERT_EQ(TX_InitDevice(adc), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);
    EXPECT_EQ(TX_GetBuffPtr(adc, 0), first);
    EXPECT_EQ(first->doneFlag, 1);
    EXPECT_TRUE(log().Matching("_DRV_ClearBufferDoneFlag").empty());
}

// Process memory (a system driver other than \\.\vorndm32) is asked for at least 4 bytes in
// multiples of 4; the board's own buffers are asked for exactly.
TEST_F(Buffers, ProcessMemoryIsRoundedUp) {
    IniDoc caps = rt::BufferedDacCaps();
    caps.Set("DAC0", "BytesPerSample", "1");
    struct Case {
        const char* system;
        const char* samples;
        int bytes;
    } cases[] = {{"\\\\.\\other", "5", 8},
                 {"\\\\.\\other", "2", 4},
                 {"\\\\.\\other", "8", 8},
                 {"\\\\.\\VORNDM32", "5", 5},
                 {"\\\\.\\vorndm32", "2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + c.samples);
        Load(caps, rt::BoardIni({{"DAC0", {{"NumOfBuffers", "2"}, {"BufferSize", c.samples}}}}),
             tt::TestEnv().Set("Board0", "DeviceSystemDrv", c.system));
        int dac = Ready("DAC0");
        ASSERT_NE(TX_GetBuffPtr(dac, 1), nullptr);
        EXPECT_EQ(TX_GetBuffPtr(dac, 1)->byteSize, c.bytes);
        // Unchanged, the rounded list is kept.
        int id = TX_GetBuffPtr(dac, 1)->id;
        ASSERT_EQ(TX_InitDevice(dac), 1);
        EXPECT_EQ(TX_GetBuffPtr(dac, 1)->id, id);
        TX_ReleaseEnvironment();
    }
}

// Counts and sizes from the board initialization file are checked when the buffers are made;
// what cannot be allocated never reaches the resource manager or the driver.
TEST_F(Buffers, RefusedCountsAndSizes) {
    struct Case {
        const char* count;
        const char* size;
        const char* method;
        int result;
    } cases[] = {
        {"-1", "256", "DMA", TXE_BUFFER_COUNT_RANGE},
        {"2", "-5", "DMA", TXE_BUFFER_SIZE_RANGE},
        {"2", "0", "DMA", TXE_BUFFER_SIZE_ZERO},
        {"2", "1073741824", "DMA", TXE_NO_DMA_MEMORY}, // 2 GiB per buffer
        {"2", "1073741824", "SINGLE_BLOCK", TXE_NO_MEMORY},
        {"0x80000001", "256", "DMA", TXE_BUFFER_COUNT_RANGE}, // not a number
        {"2", "nonsense", "DMA", TXE_BUFFER_SIZE_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " x " + c.size);
        Load(tt::TestCaps(), rt::BoardIni({{"ADC0",
                                            {{"NumOfBuffers", c.count},
                                             {"BufferSize", c.size},
                                             {"DataTransferMethod", c.method}}}}));
        int adc = Alloc("ADC0");
        EXPECT_EQ(TX_InitDevice(adc), c.result);
        EXPECT_TRUE(log().Matching("_DRV_SetBuffers").empty());
        TX_ReleaseEnvironment();
    }
}

TEST_F(Buffers, ClearBufferDoneFlag) {
    EXPECT_EQ(TX_ClearBufferDoneFlag(0, 0), TXE_BAD_HANDLE);
    Load(tt::TestCaps(), rt::BoardIni({{"ADC0", {{"NumOfBuffers", "3"}, {"BufferSize", "256"}}}}));
    int adc = Alloc("ADC0");
    int dac = Alloc("DAC0"); // no buffer support
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc, -1), TXE_NOT_INITIALISED);
    ASSERT_EQ(TX_InitDevice(dac), 1);
    EXPECT_EQ(TX_ClearBufferDoneFlag(dac, -1), TXE_NO_BUFFERS);
    ASSERT_EQ(TX_InitDevice(adc), 1);
    BufferHeader* h[3];
    for (int i = 0; i < 3; ++i)
        h[i] = TX_GetBuffPtr(adc, i);

    for (BufferHeader* x : h)
        MarkDone(x);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_ClearBufferDoneFlag(adc, 1), 1); }),
              (Lines{"_DRV_ClearBufferDoneFlag 3 0 ptr"}));
    EXPECT_TRUE(Armed(h[1]));
    EXPECT_FALSE(Armed(h[0]) || Armed(h[2]));

    // A number no buffer carries re-arms nothing and is no error.
    for (int number : {3, 7, -2, INT_MIN})
        EXPECT_TRUE(CallsOf([&] { EXPECT_EQ(TX_ClearBufferDoneFlag(adc, number), 1); }).empty());
    EXPECT_FALSE(Armed(h[0]));

    // A re-arm the driver refuses is reported; with -1 the others are still re-armed.
    vt::ScopedEnv refuse("VORN_FAKEDRV__DRV_ClearBufferDoneFlag", "-401011");
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc, 0), -401011);
    for (BufferHeader* x : h)
        MarkDone(x);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_ClearBufferDoneFlag(adc, -1), -401011); }).size(), 3u);
    for (BufferHeader* x : h)
        EXPECT_TRUE(Armed(x));
    EXPECT_EQ(TX_StartDevice(adc), -401011); // a start would stall on them
}

TEST_F(Buffers, StatusOfABuffer) {
    int adc = ReadyAdc();
    BufferStatus s;
    auto fresh = [&] {
        std::memset(&s, 0x5a, sizeof s);
        return &s;
    };
    EXPECT_EQ(TX_GetBufferStatus(adc, nullptr, 0), TXE_NULL_STATUS);
    EXPECT_EQ(TX_GetBufferStatus(adc, fresh(), 2), TXE_BUFFER_NUMBER_RANGE);
    EXPECT_EQ(TX_GetBufferStatus(adc, fresh(), -101), 0); // none finished
    EXPECT_EQ(s.doneFlag, 2);
    EXPECT_EQ(s.statusFlags, 2);
    EXPECT_EQ(s.errorFlags, 0);
    EXPECT_EQ(s.id, 0x5a5a5a5a); // nothing else is written
    EXPECT_EQ(TX_GetBufferStatus(adc, fresh(), -5), TXE_NO_SUCH_BUFFER);
    EXPECT_EQ(s.doneFlag, 2);
    EXPECT_EQ(s.bufferNumber, 0x5a5a5a5a);

    BufferHeader* h = TX_GetBuffPtr(adc, 1);
    h->position1 = static_cast<char*>(h->data) + 64; // not done yet: positions are not given
    EXPECT_EQ(TX_GetBufferStatus(adc, fresh(), 1), 1);
    EXPECT_EQ(s.position1, 0);
    EXPECT_EQ(s.doneFlag, 0);
    EXPECT_EQ(s.statusFlags, 1);
    MarkDone(h);
    EXPECT_EQ(TX_GetBufferStatus(adc, fresh(), 1), 1);
    BufferStatus expected{h->id, 512, 7, 9, 100, 40, 1, 8, 0, 1};
    EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0);
}

// The driver's cursor hands out finished buffers in list order, each once.
TEST_F(Buffers, DoneBuffersInTurn) {
    int adc =
        ReadyAdc({{"NumOfBuffers", "2"}, {"BufferSize", "256"}, {"CycleMode", "CONTINUOUS_CYCLE"}});
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
    BufferHeader* h0 = TX_GetBuffPtr(adc, 0);
    BufferHeader* h1 = TX_GetBuffPtr(adc, 1);
    MarkDone(h0);
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), h0);
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr);
    MarkDone(h1);
    BufferStatus s{};
    EXPECT_EQ(TX_GetBufferStatus(adc, &s, -101), 1);
    EXPECT_EQ(s.bufferNumber, 1);
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc, 0), 1);
    EXPECT_EQ(TX_GetDoneBuffPtr(adc), nullptr); // the circle is back at buffer 0, armed
    EXPECT_EQ(TX_GetDoneBuffPtr(-1), nullptr);
    EXPECT_EQ(TX_GetBuffPtr(adc, 2), nullptr); // the circle is walked once
}

// Walks stop at the buffers that exist, whatever count was set since.
TEST_F(Buffers, WalksStopAtTheBuffersMade) {
    int adc =
        ReadyAdc({{"NumOfBuffers", "2"}, {"BufferSize", "256"}, {"CycleMode", "CONTINUOUS_CYCLE"}});
    ASSERT_EQ(TX_SetNumOfBuffers(adc, 8), 1);
    BufferStatus s{};
    EXPECT_EQ(TX_GetBufferStatus(adc, &s, 5), TXE_BUFFER_NUMBER_RANGE);
    EXPECT_EQ(TX_GetBuffPtr(adc, 5), nullptr);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(TX_ClearBufferDoneFlag(adc, -1), 1); }).size(), 2u);
}

} // namespace
