// The acquisition of the main window through Tlxcore, the board driver and the board
// simulator: every buffer arrives as a posted message, is copied, converted and handed back;
// and the failures of an opening with the step they name.
#include <gtest/gtest.h>

#include "acquisitiontest.hpp"
#include "kurvodefs.hpp"

namespace {

using namespace kurvo;

class AcquisitionTest : public kt::AcquisitionFixture {
  protected:
    // The next buffer-done message's header.
    const BufferHeader* NextBuffer() {
        vp::Message m;
        // A null return means no message came within the wait, so callers assert on the result
        // before they read the header.
        if (!queue_.Take(&m, 10000)) return nullptr;
        EXPECT_EQ(m.message, kWmBufferDone);
        EXPECT_EQ(m.window, window_);
        // lParam carries the header's address, not a copy, so the fields are read from the live
        // buffer header.
        const auto* h = reinterpret_cast<const BufferHeader*>(m.lParam);
        // wParam holds only the low 16 bits of the buffer number. Demo messages send 0 there
        // whatever the buffer, so only a device's messages are compared.
        if (!acquisition_.DemoMode()) {
            EXPECT_EQ(m.wParam, h->bufferNumber & 0xFFFF);
        }
        return h;
    }
    // Messages posted before SetRunning(true) wait in the queue, but TakeBuffer ignores a buffer
    // while the running flag is off, so the flag must be set before the first take. A failed
    // assertion here leaves only this helper, not the calling test.
    void Start() {
        acquisition_.MarkStart();
        ASSERT_EQ(acquisition_.StartDevice(), 1);
        acquisition_.SetRunning(true);
    }
};

TEST_F(AcquisitionTest, OpensTheSampleBoard) {
    OpenFailure failure;
    ASSERT_TRUE(acquisition_.Open(Request(), &failure)) << failure.function << " " << failure.code;
    EXPECT_GE(acquisition_.Handle(), 0);
    // Eight (channel, gain) pairs: 1024 words become 2048, whole scans of 16 words.
    EXPECT_EQ(acquisition_.NumChannels(), 8);
    EXPECT_EQ(acquisition_.BufferSize(), 2048);
    // An entry takes two words, so 2048 words hold 1024 entries, or 128 scans of the eight
    // channels.
    EXPECT_EQ(acquisition_.EntriesPerBuffer(), 1024);
    EXPECT_EQ(acquisition_.NumBuffers(), 8);
    EXPECT_TRUE(acquisition_.Continuous());
    EXPECT_FALSE(acquisition_.DemoMode());
    EXPECT_DOUBLE_EQ(acquisition_.SamplePeriod(), 0.001);
    for (int c = 0; c < kChannels; ++c)
        EXPECT_EQ(styles_[std::size_t(c)].available, c < 8 ? 1 : 0) << c;
    EXPECT_EQ(styles_[0].selected, 1) << "the lowest available channel when none was chosen";
}

TEST_F(AcquisitionTest, BuffersArriveCopiedConvertedAndHandedBack) {
    ASSERT_TRUE(acquisition_.Open(Request(), nullptr));
    Start();
    DrvAdcRecord record{};
    // The simulator's record is the source of the expected channels, gains and raw counts below,
    // so it is read once the device has started.
    ASSERT_EQ(VornSimGetAdcRecord("vorndm32", &record), 1);
    const int entries = acquisition_.EntriesPerBuffer();
    // More buffers than the list holds: each one must have been handed back.
    for (int k = 0; k < 12; ++k) {
        const BufferHeader* h = NextBuffer();
        ASSERT_NE(h, nullptr) << "buffer " << k;
        // Buffer numbers wrap at the eight buffers of the list: k = 8 arrives as 0 and k = 11 as
        // 3.
        EXPECT_EQ(h->bufferNumber, k % 8);
        const BufferResult r = acquisition_.TakeBuffer(h);
        ASSERT_EQ(r.outcome, BufferOutcome::Accepted) << r.value;
        ASSERT_EQ(acquisition_.LastCount(), entries);
        // 97 is one more than a multiple of 8, so each check moves on by one channel; the eleven
        // checks from 0 to 970 cover all eight positions of the scan.
        for (int i = 0; i < entries; i += 97) {
            // The simulator counts entries over the whole run while i restarts in each buffer: k =
            // 2, i = 97 gives 2 * 1024 + 97 = 2145.
            const std::uint64_t g = std::uint64_t(k) * std::uint64_t(entries) + std::uint64_t(i);
            const vornsim::ScanEntry e = vornsim::EntryAt(record, 7201, g);
            const std::int32_t raw = vornsim::ExpectedRaw(record, 7201, g);
            EXPECT_EQ(acquisition_.Channels()[i], e.channel) << k << "/" << i;
            // Raw() keeps the low 12 bits, so a count of -1 would read as 0x0FFF. The voltage
            // below is computed from the unmasked count, which keeps its sign.
            EXPECT_EQ(acquisition_.Raw()[i], std::uint16_t(raw) & 0x0FFF) << k << "/" << i;
            EXPECT_FLOAT_EQ(acquisition_.Volts()[i],
                            vornsim::ExpectedVolts(raw, 7201, e.gain, e.panelGain, e.bipolar));
        }
        EXPECT_FALSE(acquisition_.FinishBuffer()) << "continuous runs go on";
    }
    EXPECT_EQ(acquisition_.SamplesLogged(), 12LL * entries);
    acquisition_.SetRunning(false);
    acquisition_.StopDevice();
}

TEST_F(AcquisitionTest, SingleCycleEndsAtTheLastBuffer) {
    // Keys must be written before Open, which takes the cycle mode and buffer count from the file.
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "3");
    ASSERT_TRUE(acquisition_.Open(Request(), nullptr));
    EXPECT_FALSE(acquisition_.Continuous());
    Start();
    for (int k = 0; k < 3; ++k) {
        const BufferHeader* h = NextBuffer();
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(acquisition_.TakeBuffer(h).outcome, BufferOutcome::Accepted);
        // FinishBuffer tells the caller that the run is over: with three buffers it returns false
        // for k = 0 and 1 and true for k = 2.
        EXPECT_EQ(acquisition_.FinishBuffer(), k == 2) << k;
    }
    acquisition_.SetRunning(false);
    acquisition_.StopDevice();
}

TEST_F(AcquisitionTest, ForcedContinuousCycleKeepsTheBufferCountItRead) {
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "CycleMode", "SINGLE_CYCLE");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "NumOfBuffers", "3");
    OpenRequest rq = Request();
    rq.forceContinuous = true;
    ASSERT_TRUE(acquisition_.Open(rq, nullptr));
    EXPECT_TRUE(acquisition_.Continuous());
    EXPECT_EQ(acquisition_.NumBuffers(), 3);
    // The two counts differ on purpose of the check: NumBuffers() still reports the 3 from the
    // file, while the device itself is set to 10 for the forced continuous run.
    EXPECT_EQ(TX_GetNumOfBuffers(acquisition_.Handle()), 10);
}

TEST_F(AcquisitionTest, BufferErrorsAndLateMessages) {
    ASSERT_TRUE(acquisition_.Open(Request(), nullptr));
    EXPECT_EQ(acquisition_.TakeBuffer(nullptr).outcome, BufferOutcome::Ignored);
    // The error is planted before the run starts and shows up in the second buffer, number 1; the
    // first is still accepted.
    VornSimInjectBufferError("vorndm32", 0, 1, 0x20);
    Start();
    const BufferHeader* first = NextBuffer();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(acquisition_.TakeBuffer(first).outcome, BufferOutcome::Accepted);
    const BufferHeader* second = NextBuffer();
    ASSERT_NE(second, nullptr);
    const BufferResult r = acquisition_.TakeBuffer(second);
    EXPECT_EQ(r.outcome, BufferOutcome::ErrorFlags);
    // For ErrorFlags, the result's value carries the header's error flags unchanged.
    EXPECT_EQ(r.value, 0x20);

    // The zeroed header has no error flags, so the outcome can come only from its status. The run
    // must still be on here, or TakeBuffer would answer Ignored.
    BufferHeader fake{};
    fake.statusFlags = 1;
    EXPECT_EQ(acquisition_.TakeBuffer(&fake).outcome, BufferOutcome::StatusFlags);
    acquisition_.SetRunning(false);
    // The same header was accepted earlier and the device is not stopped until below, so only the
    // cleared running flag explains the refusal.
    EXPECT_EQ(acquisition_.TakeBuffer(first).outcome, BufferOutcome::Ignored)
        << "a message that arrives after the stop is not read";
    acquisition_.StopDevice();
}

TEST_F(AcquisitionTest, RefusedHandBackIsReported) {
    ASSERT_TRUE(acquisition_.Open(Request(), nullptr));
    Start();
    // The failure is set before the first TakeBuffer, because that call itself hands the buffer
    // back to the driver.
    VornSimFailRequest("vorndm32", DrvIoAdcRearmBuffer, 31, 1);
    const BufferHeader* h = NextBuffer();
    ASSERT_NE(h, nullptr);
    const BufferResult r = acquisition_.TakeBuffer(h);
    EXPECT_EQ(r.outcome, BufferOutcome::ClearFailed);
    EXPECT_LT(r.value, 0);
    acquisition_.SetRunning(false);
    acquisition_.StopDevice();
}

TEST_F(AcquisitionTest, FailingStepsNameTheirCall) {
    struct Case {
        const char* name;
        // A std::function lets one row capture the fixture for dir() while the other captures
        // nothing.
        std::function<void(OpenRequest&)> change;
        const char* function;
        const char* title;
    };
    // Each row spoils one field of an otherwise valid request, so the step named in the failure
    // follows from that field alone.
    const Case cases[] = {
        {"missing file", [&](OpenRequest& r) { r.envPath = dir().File("none.con"); },
         "TX_LoadEnvironment", "ERROR"},
        {"no such board", [](OpenRequest& r) { r.board = 5; }, "TX_AllocateDevice",
         "No Board Selected"},
    };
    for (const Case& c : cases) {
        OpenRequest rq = Request();
        c.change(rq);
        // Every case starts from a released acquisition, so nothing a previous opening left behind
        // affects the next; on the first round nothing has been opened yet.
        acquisition_.Release();
        OpenFailure failure;
        EXPECT_FALSE(acquisition_.Open(rq, &failure)) << c.name;
        EXPECT_EQ(failure.function, c.function) << c.name;
        EXPECT_EQ(failure.title, c.title) << c.name;
        EXPECT_LT(failure.code, 0) << c.name;
    }
}

TEST_F(AcquisitionTest, InitFailureOffersDemoMode) {
    // The environment file and the board entry stay usable; only the driver's folder is wrong, so
    // the opening gets as far as TX_InitDevice before it fails.
    SetSampleKey("Vorn-Kit.con", "Board0", "DeviceDrvPath", "./missing/");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "ClockingRate", "100000");
    SetSampleKey("Vorn-Kit.ini", "LogicalDevice0", "BufferSize", "256");
    int asked = 0;
    OpenRequest rq = Request();
    // The comma counts the question and then answers no, so the opening must fail with the
    // original step and must have asked exactly once.
    rq.askDemo = [&] { return ++asked, false; };
    OpenFailure failure;
    EXPECT_FALSE(acquisition_.Open(rq, &failure));
    EXPECT_EQ(failure.function, "TX_InitDevice");
    EXPECT_EQ(asked, 1);

    // The driver path is still wrong, so the second opening meets the same failure, and only the
    // changed answer lets it succeed.
    acquisition_.Release();
    rq.askDemo = [] { return true; };
    ASSERT_TRUE(acquisition_.Open(rq, &failure)) << failure.function;
    EXPECT_TRUE(acquisition_.DemoMode());
    // The period is the inverse of the configured rate: 1 / 100000 s.
    EXPECT_DOUBLE_EQ(acquisition_.SamplePeriod(), 1e-5) << "the rate of the clock record";
    Start();
    ASSERT_NE(acquisition_.Simulator(), nullptr);
    for (int k = 0; k < 10; ++k) {
        const BufferHeader* h = NextBuffer();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->bufferNumber, k % 8);
        ASSERT_EQ(acquisition_.TakeBuffer(h).outcome, BufferOutcome::Accepted);
        // At two words an entry, 256 entries take 512 words, twice the BufferSize written above.
        ASSERT_EQ(acquisition_.LastCount(), 256);
        if (k == 0) {
            EXPECT_EQ(acquisition_.Channels()[3], 3);
            // The demo waveform is indexed by word, not by entry, so entry 3 is sample 2 * 3 = 6.
            // The mask again keeps 12 bits of a possibly negative sample.
            EXPECT_EQ(acquisition_.Raw()[3], std::uint16_t(DemoSample(3, 6)) & 0x0FFF);
            // Demo counts convert at 0.005 V each, from the signed sample before masking: 1000
            // counts would give 5 V.
            EXPECT_FLOAT_EQ(acquisition_.Volts()[3], 0.005f * float(DemoSample(3, 6)));
        }
        // 256 entries are exactly 32 scans, so no scan runs over into the next buffer.
        EXPECT_EQ(acquisition_.Channels()[0], 0) << "eight channels: every buffer starts a scan";
        acquisition_.FinishBuffer();
    }
    acquisition_.SetRunning(false);
    acquisition_.StopDevice();
    // The generator exists only during a demo run; StopDevice removes it, so a pointer from
    // Simulator() must not be kept past this call.
    EXPECT_EQ(acquisition_.Simulator(), nullptr);
}

} // namespace
