// The buffer list from the inside: which allocator makes and frees it when the device's path
// or cycle changes, what happens to a list that is no longer wanted, and lists that the
// resource manager gets wrong.
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "run.h"
#include "run_fixture.h"
#include "tlxgrm.h"

namespace {

std::vector<std::string> gGrmCalls;
// When set, the next allocation returns this list instead of asking the resource manager, and
// its free is only recorded.
BufferNode* gCrafted = nullptr;

template <class F> F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

BufferNode* Alloc(const char* name, int bytes, int count, int cycleMode) {
    gGrmCalls.push_back(std::string(name) + " " + std::to_string(bytes) + " " +
                        std::to_string(count) + " " + std::to_string(cycleMode));
    if (BufferNode* crafted = gCrafted) {
        gCrafted = nullptr;
        return crafted;
    }
    using Fn = BufferNode* (*)(int, int, int);
    return Real<Fn>(name)(bytes, count, cycleMode);
}

int Free(const char* name, BufferNode* list, bool crafted) {
    gGrmCalls.push_back(name);
    using Fn = int (*)(BufferNode*);
    return crafted ? 1 : Real<Fn>(name)(list);
}

bool IsCrafted(BufferNode* list);

} // namespace

// Stand in for the resource manager's buffer functions inside this test program.
extern "C" {
BufferNode* _ZOD_AllocProcBuffer(int b, int n, int c) {
    return Alloc("_ZOD_AllocProcBuffer", b, n, c);
}
BufferNode* _ZOD_AllocDmaBuffer(int b, int n, int c) {
    return Alloc("_ZOD_AllocDmaBuffer", b, n, c);
}
BufferNode* _ZOD_AllocIrqBuffer(int b, int n, int c) {
    return Alloc("_ZOD_AllocIrqBuffer", b, n, c);
}
int _ZOD_FreeProcBuffer(BufferNode* l) {
    return Free("_ZOD_FreeProcBuffer", l, IsCrafted(l));
}
int _ZOD_FreeDmaBuffer(BufferNode* l) {
    return Free("_ZOD_FreeDmaBuffer", l, IsCrafted(l));
}
int _ZOD_FreeIrqBuffer(BufferNode* l) {
    return Free("_ZOD_FreeIrqBuffer", l, IsCrafted(l));
}
}

namespace {

using namespace tlx;
using rt::Lines;

// Two lists a faulty resource manager might hand out.
BufferHeader gHeaders[2];
BufferNode gNodes[2];
unsigned char gBlocks[2][512];

bool IsCrafted(BufferNode* list) {
    return list == &gNodes[0];
}

// Nodes numbered as given, linked in order; the second node missing when short.
BufferNode* Crafted(int firstNumber, int secondNumber, bool shortList) {
    for (int i = 0; i < 2; ++i) {
        gHeaders[i] = BufferHeader{};
        gHeaders[i].id = 77;
        gHeaders[i].byteSize = 512;
        gHeaders[i].data = gBlocks[i];
        gHeaders[i].statusFlags = 1;
        gNodes[i].header = &gHeaders[i];
    }
    gHeaders[0].bufferNumber = firstNumber;
    gHeaders[1].bufferNumber = secondNumber;
    gNodes[0].next = shortList ? nullptr : &gNodes[1];
    gNodes[1].next = nullptr;
    return &gNodes[0];
}

class BufferList : public rt::RunTest {
  protected:
    void SetUp() override {
        gGrmCalls.clear();
        Load(tt::TestCaps(),
             rt::BoardIni({{"ADC0", {{"NumOfBuffers", "2"}, {"BufferSize", "256"}}}}));
        adc_ = Ready("ADC0");
        rec_ = DeviceAt(adc_);
        ASSERT_NE(rec_, nullptr);
    }
    void TearDown() override {
        gCrafted = nullptr;
        rt::RunTest::TearDown();
    }
    // The resource manager's calls made by f.
    template <class F> Lines GrmCallsOf(F&& f) {
        gGrmCalls.clear();
        f();
        return gGrmCalls;
    }
    AdcState& State() { return *AdcStateOf(rec_); }

    int adc_ = -1;
    LogicalDeviceRecord* rec_ = nullptr;
};

// A list is freed by the allocator that made it, also when the transfer method or the system
// driver changed since, and then made anew by the allocator that serves the device now.
TEST_F(BufferList, FreedByTheAllocatorThatMadeIt) {
    EXPECT_EQ(rec_->BufferMade.kind, kDmaBuffers);
    State().DataTransferMethod = 1;
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }),
              (Lines{"_ZOD_FreeDmaBuffer", "_ZOD_AllocIrqBuffer 512 2 1"}));
    std::snprintf(rec_->Board->DeviceSystemDrv, kNameLen, "\\\\.\\other");
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }),
              (Lines{"_ZOD_FreeIrqBuffer", "_ZOD_AllocProcBuffer 512 2 1"}));
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }), Lines{});
    State().DataTransferMethod = 2; // no matter for process memory
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }), Lines{});
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_GE(TX_ReleaseDevice(adc_), 0); }),
              (Lines{"_ZOD_FreeProcBuffer"}));
}

// A list made for one cycle mode has that shape (a continuous list leads back to its start),
// so a change of cycle mode needs a new list.
TEST_F(BufferList, CycleModeChangeMakesANewList) {
    State().CycleMode = 2;
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }),
              (Lines{"_ZOD_FreeDmaBuffer", "_ZOD_AllocDmaBuffer 512 2 2"}));
    EXPECT_EQ(rec_->BufferList->next->next, rec_->BufferList);
}

TEST_F(BufferList, NoBuffersFreesTheEarlierList) {
    rec_->NumOfBuffers = 0;
    log().Clear();
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), 1); }),
              (Lines{"_ZOD_FreeDmaBuffer"}));
    EXPECT_EQ(rec_->BufferList, nullptr);
    EXPECT_EQ(log().Matching("_DRV_SetBuffers"), (Lines{"_DRV_SetBuffers 3 0 null"}));
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc_, -1), TXE_NO_BUFFERS);
}

// The continuous cycle with a single buffer is refused after the list was made.
TEST_F(BufferList, OneContinuousBufferIsMadeThenRefused) {
    rec_->NumOfBuffers = 1;
    State().CycleMode = 2;
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), TXE_ONE_BUFFER_CONTINUOUS); }),
              (Lines{"_ZOD_FreeDmaBuffer", "_ZOD_AllocDmaBuffer 512 1 2"}));
    EXPECT_NE(rec_->BufferList, nullptr);
    EXPECT_EQ(rec_->Initialised, 0);
}

// A list shorter than asked for is given back at once instead of being walked into null.
TEST_F(BufferList, ShortListIsRefused) {
    rec_->BuffersDirty = 1;
    gCrafted = Crafted(0, 1, true);
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_EQ(TX_InitDevice(adc_), TXE_NO_DMA_MEMORY); }),
              (Lines{"_ZOD_FreeDmaBuffer", "_ZOD_AllocDmaBuffer 512 2 1", "_ZOD_FreeDmaBuffer"}));
    EXPECT_EQ(rec_->BufferList, nullptr);
    EXPECT_EQ(log().Matching("_DRV_InitDevice").size(), 1u); // only SetUp's
}

// Buffers are found by their numbers, whatever numbers the resource manager gave them.
TEST_F(BufferList, BuffersAreFoundByTheirNumbers) {
    rec_->BuffersDirty = 1;
    gCrafted = Crafted(5, 0, false);
    ASSERT_EQ(TX_InitDevice(adc_), 1);
    EXPECT_EQ(TX_GetBuffPtr(adc_, 5), &gHeaders[0]);
    EXPECT_EQ(TX_GetBuffPtr(adc_, 0), &gHeaders[1]);
    EXPECT_EQ(TX_GetBuffPtr(adc_, 1), nullptr);
    // Renumbered since (the index must not answer for a number the header no longer carries).
    gHeaders[1].bufferNumber = 1;
    EXPECT_EQ(TX_GetBuffPtr(adc_, 0), nullptr);
    EXPECT_EQ(TX_GetBuffPtr(adc_, 1), &gHeaders[1]);
    EXPECT_EQ(TX_ClearBufferDoneFlag(adc_, 5), 1);
    EXPECT_EQ(GrmCallsOf([&] { EXPECT_GE(TX_ReleaseDevice(adc_), 0); }),
              (Lines{"_ZOD_FreeDmaBuffer"}));
}

// The byte size a copy trusts is never more than was allocated.
TEST_F(BufferList, CopiesTrustOnlyTheAllocatedSize) {
    BufferHeader* h = TX_GetBuffPtr(adc_, 0);
    h->byteSize = 1 << 30;
    uint16_t out[4] = {};
    EXPECT_EQ(TX_CopyBuffer(adc_, 0, out, 256, 1), TXE_FIRST_SAMPLE_RANGE);
    EXPECT_EQ(TX_CopyBuffer(adc_, 0, out, 252, 4), 1);
    h->byteSize = -2;
    EXPECT_EQ(TX_CopyBuffer(adc_, 0, out, 0, 1), TXE_FIRST_SAMPLE_RANGE);
    h->byteSize = 512;
}

} // namespace
