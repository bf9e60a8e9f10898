// Odd device set-ups from the board initialization file: channel lists of one entry or of
// the list's limit, channels at the edges of the records, odd and tiny buffer sizes, one
// buffer or many, extreme clock rates. Every opening either names the step that refused it
// or delivers exactly the configured entries of every buffer, in bounds; and demo mode does
// the same with the same lists.
#include <gtest/gtest.h>

#include <string>

#include "acquisitiontest.hpp"
#include "kurvodefs.hpp"
#include "vornplat/profile.h"

namespace {

using namespace kurvo;

struct OddCase {
    const char* name;
    const char* entry; // one channel-list entry, repeated
    int listLength;
    const char* bufferSize;
    const char* numBuffers;
    const char* rate;
    const char* cycle;
    const char* refusedBy; // the step that refuses the opening, or nullptr
};

class OddSetupTest : public kt::AcquisitionFixture {
  protected:
    const BufferHeader* NextBuffer() {
        vp::Message m;
        if (!queue_.Take(&m, 10000)) return nullptr;
        return reinterpret_cast<const BufferHeader*>(m.lParam);
    }
    // Messages of the last run that the window's loop would have passed over before the
    // next Start.
    void Drain() {
        vp::Message m;
        while (queue_.Take(&m, 0)) {
        }
    }
    // A channel list of n entries "c(g)" written as keys of at most eight entries; the keys
    // of a longer list before are removed.
    void SetList(const std::string& entry, int n) {
        for (int k = 0; k < 64; ++k) {
            const std::string key = "ChannelList" + std::to_string(k);
            if (k > 0 && k * 8 >= n) {
                vp::ProfileWriteString("LogicalDevice0", key.c_str(), nullptr,
                                       dir().File("Vorn-Kit.ini").c_str());
                continue;
            }
            std::string value;
            for (int i = k * 8; i < std::min(n, k * 8 + 8); ++i)
                value += (value.empty() ? "" : ",") + entry;
            SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", key, value);
        }
    }
    // The case's channel list, buffers, rate and cycle in the board initialization file.
    void WriteCase(const OddCase& c) {
        SetList(c.entry, c.listLength);
        SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "BufferSize", c.bufferSize);
        SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", c.numBuffers);
        SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ClockingRate", c.rate);
        SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", c.cycle);
    }
};

constexpr OddCase kOddCases[] = {
    {"one channel, one word", "5(1)", 1, "1", "1", "1000", "SINGLE_CYCLE", "TX_SetBufferSize"},
    {"one channel, two words", "0(1)", 1, "2", "2", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"odd size, three channels", "1(2)", 3, "7", "3", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"size not a scan's multiple", "2(1)", 5, "1001", "4", "1000", "SINGLE_CYCLE", nullptr},
    {"channel 127", "127(1)", 1, "33", "2", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"channel 128", "128(1)", 1, "33", "2", "1000", "CONTINUOUS_CYCLE", "TX_AllocateDevice"},
    {"channel 255", "255(1)", 1, "33", "2", "1000", "CONTINUOUS_CYCLE", "TX_AllocateDevice"},
    {"gain 0", "3(0)", 2, "16", "2", "1000", "CONTINUOUS_CYCLE", "TX_AllocateDevice"},
    {"huge gain", "3(99999999)", 2, "16", "2", "1000", "CONTINUOUS_CYCLE", "TX_AllocateDevice"},
    {"128 entries", "6(8)", 128, "100", "2", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"many buffers", "0(1)", 8, "64", "1000", "1000", "SINGLE_CYCLE", nullptr},
    {"huge buffer", "0(1)", 8, "2147483647", "2", "1000", "CONTINUOUS_CYCLE", "TX_GetBufferSize"},
    {"lowest rate", "0(1)", 8, "256", "2", "16", "CONTINUOUS_CYCLE", nullptr},
    {"highest rate", "0(1)", 1, "256", "2", "250000", "CONTINUOUS_CYCLE", nullptr},
    {"above the highest rate", "0(1)", 1, "256", "2", "250001", "CONTINUOUS_CYCLE",
     "TX_AllocateDevice"},
    {"doubled to the maximum", "4(1)", 1, "524288", "2", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"at the maximum, odd scan", "4(1)", 3, "1048576", "2", "1000", "SINGLE_CYCLE", nullptr},
    {"odd size refused as set", "1(1)", 3, "5", "2", "1000", "CONTINUOUS_CYCLE", nullptr},
    {"256 entries", "7(4)", 256, "100", "2", "1000", "CONTINUOUS_CYCLE", "TX_AllocateDevice"},
};

// Takes up to three buffers of a started run and checks every entry of them.
void CheckRun(KurvoAcquisition& acq, const std::function<const BufferHeader*()>& next,
              const std::function<void(int, int)>& checkEntry, const char* name,
              int maxBuffers = 3) {
    const int entries = acq.EntriesPerBuffer();
    const int buffers = acq.Continuous() ? maxBuffers : std::min(acq.NumBuffers(), maxBuffers);
    for (int k = 0; k < buffers; ++k) {
        const BufferHeader* h = next();
        ASSERT_NE(h, nullptr) << name << " buffer " << k;
        const BufferResult r = acq.TakeBuffer(h);
        ASSERT_EQ(r.outcome, BufferOutcome::Accepted) << name << " " << r.value;
        ASSERT_EQ(acq.LastCount(), entries) << name;
        for (int i = 0; i < entries; ++i)
            checkEntry(k, i);
        const bool last = acq.FinishBuffer();
        EXPECT_EQ(last, !acq.Continuous() && k + 1 == acq.NumBuffers()) << name << " " << k;
        if (last) break;
    }
    EXPECT_EQ(acq.SamplesLogged(), 1LL * entries * buffers) << name;
}

TEST_F(OddSetupTest, EveryOpeningDeliversExactlyItsEntriesOrNamesTheRefusingStep) {
    for (const OddCase& c : kOddCases) {
        SCOPED_TRACE(c.name);
        acquisition_.Release();
        Drain();
        VornSimReset();
        WriteCase(c);
        OpenFailure failure;
        const bool opened = acquisition_.Open(Request(), &failure);
        ASSERT_EQ(opened, c.refusedBy == nullptr) << failure.function;
        if (!opened) {
            EXPECT_LT(failure.code, 0);
            EXPECT_EQ(failure.function, c.refusedBy);
            continue;
        }
        const int entries = acquisition_.EntriesPerBuffer();
        ASSERT_GE(entries, 1);
        acquisition_.MarkStart();
        ASSERT_EQ(acquisition_.StartDevice(), 1);
        acquisition_.SetRunning(true);
        DrvAdcRecord record{};
        ASSERT_EQ(VornSimGetAdcRecord("vorndm32", &record), 1);
        CheckRun(
            acquisition_, [&] { return NextBuffer(); },
            [&](int k, int i) {
                const std::uint64_t g =
                    std::uint64_t(k) * std::uint64_t(entries) + std::uint64_t(i);
                const vornsim::ScanEntry e = vornsim::EntryAt(record, 7201, g);
                ASSERT_EQ(acquisition_.Channels()[i], e.channel) << k << "/" << i;
                ASSERT_EQ(acquisition_.Raw()[i],
                          std::uint16_t(vornsim::ExpectedRaw(record, 7201, g)) & 0x0FFF)
                    << k << "/" << i;
            },
            c.name);
        acquisition_.SetRunning(false);
        acquisition_.StopDevice();
    }
}

TEST_F(OddSetupTest, DemoModeDeliversTheSameOddSetUps) {
    SetSampleKey("Vorn-Kit.con", "Board0", "DeviceDrvPath", "./missing/");
    for (const OddCase& c : kOddCases) {
        SCOPED_TRACE(c.name);
        acquisition_.Release();
        Drain();
        WriteCase(c);
        OpenRequest rq = Request();
        rq.askDemo = [] { return true; };
        OpenFailure failure;
        const bool opened = acquisition_.Open(rq, &failure);
        ASSERT_EQ(opened, c.refusedBy == nullptr) << failure.function;
        if (!opened) {
            EXPECT_LT(failure.code, 0);
            EXPECT_EQ(failure.function, c.refusedBy);
            continue;
        }
        ASSERT_TRUE(acquisition_.DemoMode());
        const std::vector<std::int32_t> channels = ListChannels(acquisition_.ChannelList(), false);
        ASSERT_FALSE(channels.empty());
        const int entries = acquisition_.EntriesPerBuffer();
        acquisition_.MarkStart();
        ASSERT_EQ(acquisition_.StartDevice(), 1);
        acquisition_.SetRunning(true);
        // A buffer period of up to an hour is not waited for: only its first buffer.
        const bool slow = acquisition_.Simulator()->PeriodMs() > 2000;
        CheckRun(
            acquisition_, [&] { return NextBuffer(); },
            [&](int k, int i) {
                const std::size_t pos =
                    (std::size_t(k) * std::size_t(entries) + std::size_t(i)) % channels.size();
                const std::int32_t ch = channels[pos];
                ASSERT_EQ(acquisition_.Channels()[i], std::uint16_t(ch & 0xFF)) << k << "/" << i;
                ASSERT_EQ(acquisition_.Raw()[i], std::uint16_t(DemoSample(ch, 2 * i)) & 0x0FFF)
                    << k << "/" << i;
            },
            c.name, slow ? 1 : 3);
        acquisition_.SetRunning(false);
        acquisition_.StopDevice();
    }
}

} // namespace

namespace {

using namespace kurvo;

// A demo message that arrives twice delivers no buffer twice and never reads the buffer the
// generator fills again once the first was acknowledged. (A device's header is re-armed by the
// first take and belongs to the kernel again: a second read of it is the caller's race.)
TEST_F(OddSetupTest, RepeatedDemoMessagesDeliverNoBufferTwice) {
    acquisition_.Release();
    Drain();
    SetSampleKey("Vorn-Kit.con", "Board0", "DeviceDrvPath", "./missing/");
    OpenRequest rq = Request();
    rq.askDemo = [] { return true; };
    ASSERT_TRUE(acquisition_.Open(rq, nullptr));
    ASSERT_TRUE(acquisition_.DemoMode());
    acquisition_.MarkStart();
    ASSERT_EQ(acquisition_.StartDevice(), 1);
    acquisition_.SetRunning(true);
    const BufferHeader* h = NextBuffer();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(acquisition_.TakeBuffer(h).outcome, BufferOutcome::Accepted);
    acquisition_.FinishBuffer();
    EXPECT_NE(acquisition_.TakeBuffer(h).outcome, BufferOutcome::Accepted)
        << "the same message once more";
    acquisition_.SetRunning(false);
    acquisition_.StopDevice();
}

} // namespace
