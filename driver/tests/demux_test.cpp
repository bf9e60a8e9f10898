// Sample conversion: volts of buffers the simulator filled, for the 7200, 7201 and 7204,
// bipolar and unipolar, packed and unpacked, with distinct gains and panel gains per channel;
// the list position of a buffer's first sample; and volts into output codes.
#include <cmath>
#include <limits>
#include <vector>

#include "drvtest.h"

namespace {

using drvtest::BufferList;
using drvtest::DrvTest;
using drvtest::kName;
using drvtest::WaitUntil;

// Chooses which data-offset codes DataOffsets hands out: kMixed makes the even channels bipolar
// and the odd ones unipolar, so one scan carries both signed and unsigned conversion.
enum Polarity { kMixed, kAllBipolar, kAllUnipolar };

// The data-offset pairs of channels 0..5, ordered by channel.
std::vector<int> DataOffsets(Polarity p) {
    // Builds the flat list of channel and code pairs that _DRV_SetDataOffsetList takes, 1800 for
    // bipolar and 1801 for unipolar. kMixed gives 0, 1800, 1, 1801, 2, 1800 and so on up to
    // channel 5, twelve ints in all.
    std::vector<int> pairs;
    for (int ch = 0; ch < 6; ++ch) {
        const bool bipolar = p == kAllBipolar || (p == kMixed && ch % 2 == 0);
        pairs.insert(pairs.end(), {ch, bipolar ? 1800 : 1801});
    }
    return pairs;
}

class DemuxTest : public DrvTest {
  protected:
    static constexpr int kBuffers = 4;
    // With three list entries, 50 samples leave a remainder of 2, so buffer 1 starts at the third
    // entry and buffer 2 (sample 100) at the second. A conversion that restarted the list at every
    // buffer would fail here.
    static constexpr std::uint32_t kSamples = 50; // not a multiple of the channel count

    // Runs the input over a null-ended list and returns the done headers in order.
    std::vector<BufferHeader*> Acquire(int bh, BufferList& buffers) {
        // The list goes in before the start, and the simulator is then stepped by exactly as many
        // buffers as the list holds.
        EXPECT_EQ(_DRV_SetBuffers(bh, 0, buffers.head()), 1);
        EXPECT_EQ(_DRV_StartDevice(bh, 0), 1);
        EXPECT_EQ(VornSimStep(kName, 0, kBuffers), kBuffers);
        std::vector<BufferHeader*> done;
        // Done buffers may reach the queue after the step has returned, so the predicate drains
        // what is there on each poll and adds to the same vector. On a timeout the expectation
        // fails and a short vector comes back, which is why the caller checks the size before
        // using it.
        EXPECT_TRUE(WaitUntil([&] {
            while (BufferHeader* h = _DRV_GetDoneBufferPtr(bh, 0))
                done.push_back(h);
            return done.size() == std::size_t(kBuffers);
        }));
        return done;
    }
};

TEST_F(DemuxTest, VoltsOfSimulatedBuffersMatchTheSampleFunction) {
    for (int model : {7200, 7201, 7204}) {
        for (int packed : {0, 1}) {
            for (Polarity polarity : {kMixed, kAllBipolar, kAllUnipolar}) {
                SCOPED_TRACE(testing::Message()
                             << model << " packed " << packed << " polarity " << polarity);
                const int bh = OpenWith(model, 0);
                // For the 7201 and 7204 the ints are pairs of channel and gain: channel 0 at gain
                // 1, channel 3 at 2, channel 5 at 4. The 7200 gets a list of three ints instead.
                const std::vector<int> chanGain =
                    model == 7200 ? std::vector<int>{0, 3, 5} : std::vector<int>{0, 1, 3, 2, 5, 4};
                const std::vector<int> offsets = DataOffsets(polarity);
                // Pairs of channel and panel gain. Channels 3 and 5, both scanned, get 10 and 100,
                // so a panel gain taken from the wrong channel shows as an error of a factor of
                // ten or more.
                const int panels[] = {0, 1, 1, 1, 2, 1, 3, 10, 4, 1, 5, 100};
                ASSERT_EQ(_DRV_SetChanGainList(bh, 0, chanGain.data(), int(chanGain.size()), 0, 1),
                          1);
                ASSERT_EQ(_DRV_SetDataOffsetList(bh, 0, offsets.data(), int(offsets.size()), 1), 1);
                ASSERT_EQ(_DRV_SetPanelGainList(bh, 0, panels, 12), 1);
                ASSERT_EQ(_DRV_SetPackedData(bh, 0, packed), 1);
                ASSERT_EQ(_DRV_SetClkSource(bh, 0, 1210, 1000.0, 1), 1);
                // A packed sample takes 4 bytes and an unpacked one 2, so 200 or 100 bytes both
                // hold 50 samples and the checks below need no case for packing.
                BufferList& buffers = NewBuffers(kBuffers, kSamples * (packed ? 4 : 2));
                const std::vector<BufferHeader*> done = Acquire(bh, buffers);
                ASSERT_EQ(done.size(), std::size_t(kBuffers));
                // The expected volts are worked out from the settings record the simulator holds,
                // not from the lists above, so the comparison uses the configuration that was in
                // force for the run.
                DrvAdcRecord record{};
                ASSERT_EQ(VornSimGetAdcRecord(kName, &record), 1);

                for (BufferHeader* h : done) {
                    // Index of the buffer's first sample within the whole run, which fixes its
                    // place in the channel list: sequence 2 starts at sample 100. The cast comes
                    // before the multiplication so that the product is formed in 64 bits.
                    const std::uint64_t first = std::uint64_t(h->sequenceNumber) * kSamples;
                    // Four more slots than the buffer has samples, and the conversion is asked to
                    // fill them all. The -999 marks show whether it stopped at the end of the
                    // buffer.
                    std::vector<float> volts(kSamples + 4, -999.0f);
                    ASSERT_EQ(_DRV_DemuxData(bh, 0, h, volts.data(), kSamples + 4), 1);
                    for (std::uint32_t i = 0; i < kSamples; ++i) {
                        const vornsim::ScanEntry e = vornsim::EntryAt(record, model, first + i);
                        // Compared for exact equality, without a tolerance, so a change in the
                        // order of the float operations in the driver can fail this test by the
                        // last bit.
                        const float expected =
                            vornsim::ExpectedVolts(vornsim::ExpectedRaw(record, model, first + i),
                                                   model, e.gain, e.panelGain, e.bipolar);
                        ASSERT_EQ(volts[i], expected)
                            << "buffer " << h->sequenceNumber << " sample " << i;
                    }
                    EXPECT_EQ(volts[kSamples], -999.0f) << "nothing past the buffer";
                    // Part of the buffer, from sample 7.
                    std::vector<float> part(10);
                    // A conversion from sample 7 must keep the list position too: its first value
                    // belongs to the entry of sample 7, not to the first entry of the list.
                    ASSERT_EQ(_DRV_DemuxDataSet(bh, 0, h, part.data(), 7, 10), 1);
                    for (std::uint32_t i = 0; i < 10; ++i)
                        ASSERT_EQ(part[i], volts[7 + i]) << "part sample " << i;
                }
                EXPECT_EQ(_DRV_StopDevice(bh, 0, 0, 0), 1);
                Close(bh);
            }
        }
    }
}

// A buffer of one value in every word, converted from a crafted header.
class ConvertTest : public DrvTest {
  protected:
    // Needs an open device but no acquisition: the words and the sequence number are written by
    // hand, and the conversion works from those and the current settings. Output slots start at
    // -1, so a value that was not converted stays visible.
    std::vector<float> Convert(int bh, int sequence, std::uint32_t bytes, unsigned n,
                               std::uint16_t word = 1000) {
        BufferList& buffers = NewBuffers(1, bytes);
        for (std::uint32_t k = 0; k < bytes / 2; ++k)
            buffers.SetWord(0, k, word);
        buffers.header(0).sequenceNumber = sequence;
        std::vector<float> out(n, -1.0f);
        EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), out.data(), n), 1);
        return out;
    }
};

TEST_F(ConvertTest, FirstSampleOfABufferStandsAtItsListPosition) {
    const int bh = OpenWith(7201, 0);
    // A raw 1000 at gain 1 is 2.5 volts. The expected values keep the operations in this order
    // because they are compared exactly.
    const float unit = 10.0f / 4000.0f * 1000.0f;
    // Sequence 3 of 1024 bytes: 1536 samples before it. Six ints: position 0; ten: position 2.
    const int six[] = {0, 1, 1, 2, 2, 4};
    ASSERT_EQ(_DRV_SetChanGainList(bh, 0, six, 6, 1, 1), 1);
    EXPECT_EQ(Convert(bh, 3, 1024, 1)[0], 10.0f / 4000.0f / 1.0f / 1.0f * 1000.0f);
    // Positions count ints, two to an entry. Ten ints make five entries, and 1536 leaves a
    // remainder of 1, so the buffer opens on the pair 1, 2 and v[0] is 1.25 volts; v[1] has gain 4
    // and gives 0.625. Four samples later the list has wrapped to gain 1 and 2.5 volts.
    const int ten[] = {0, 1, 1, 2, 2, 4, 3, 8, 4, 16};
    ASSERT_EQ(_DRV_SetChanGainList(bh, 0, ten, 10, 1, 1), 1);
    const std::vector<float> v = Convert(bh, 3, 1024, 5);
    EXPECT_EQ(v[0], 10.0f / 4000.0f / 2.0f / 1.0f * 1000.0f);
    EXPECT_EQ(v[1], 10.0f / 4000.0f / 4.0f / 1.0f * 1000.0f);
    EXPECT_EQ(v[4], unit) << "wrapped to the first entry";
}

TEST_F(ConvertTest, NothingDividesByZeroOrReadsPastTheList) {
    const int bh = OpenWith(7201, 0);
    // A trailing half pair is no entry; a gain of 0 and a panel gain of 0 convert as 1.
    const int odd[] = {0, 0, 1, 2, 1};
    const int panels[] = {0, 0, 1, 5, 2, 1};
    ASSERT_EQ(_DRV_SetChanGainList(bh, 0, odd, 5, 1, 1), 1);
    ASSERT_EQ(_DRV_SetPanelGainList(bh, 0, panels, 6), 1);
    // Two whole entries alternate over the eight words: channel 0 gives 2.5 volts, with both zero
    // gains taken as 1, and channel 1 gives 0.25, divided by gain 2 and panel gain 5.
    const std::vector<float> v = Convert(bh, 0, 16, 8);
    const float base = 10.0f / 4000.0f;
    for (int i = 0; i < 8; i += 2) {
        EXPECT_EQ(v[std::size_t(i)], base / 1.0f / 1.0f * 1000.0f) << i;
        EXPECT_EQ(v[std::size_t(i) + 1], base / 2.0f / 5.0f * 1000.0f) << i;
    }
    // An empty list reads channel 0 with gain 1; a channel beyond the data-offset and
    // panel-gain lists is unipolar with panel gain 1.
    const int far[] = {200, 3};
    ASSERT_EQ(_DRV_SetChanGainList(bh, 0, far, 2, 1, 1), 1);
    // The word 0xFFFF tells the polarities apart: read as unsigned it is 65535, while a signed
    // reading would be -1.
    EXPECT_EQ(Convert(bh, 0, 4, 1, 0xFFFF)[0], base / 3.0f / 1.0f * 65535.0f);

    const int b7200 = OpenWith(7200, 0);
    // Sequence 5 puts 20 samples before this buffer, so the list position has to be found without
    // dividing by the length of an empty list.
    EXPECT_EQ(Convert(b7200, 5, 8, 1)[0], 10.0f / 4000.0f * 1000.0f) << "empty list";
}

TEST_F(ConvertTest, ArgumentsAndBounds) {
    const int bh = OpenWith(7201, 0);
    BufferList& buffers = NewBuffers(1, 8);
    float out[8];
    for (float& v : out)
        v = -1.0f;
    EXPECT_EQ(_DRV_DemuxData(bh, 0, nullptr, out, 1), QBXE_NO_BUFFERS);
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), nullptr, 1), QBXE_NO_BUFFERS);
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), out, 0), 1);
    EXPECT_EQ(out[0], -1.0f);
    // Eight values are asked for but 8 bytes hold four words, so out[3] is written and out[4]
    // keeps its mark.
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), out, 8), 1);
    EXPECT_NE(out[3], -1.0f);
    EXPECT_EQ(out[4], -1.0f) << "only byteSize / 2 samples";
    // A negative start is an error, whereas a start beyond the buffer's four samples returns 1.
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 0, &buffers.header(0), out, -1, 1), QBXE_BAD_START);
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 0, &buffers.header(0), out, 100, 1), 1);
    // A negative size must not become a huge unsigned sample count; the call still returns 1.
    buffers.header(0).byteSize = -8;
    EXPECT_EQ(_DRV_DemuxData(bh, 0, &buffers.header(0), out, 8), 1);
    EXPECT_EQ(_DRV_DemuxData(250, 0, &buffers.header(0), out, 8), QBXE_BOARD_NOT_OPEN);
}

// For an output the conversion runs the other way and in place: the array holds volts on entry and
// codes on return. Bipolar 10 volts is 32722; 10.02 would pass 32767 and so stays at that end
// code.
TEST_F(ConvertTest, VoltsIntoOutputCodes) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const int bh = OpenWith(7201, 16);
    // The buffer size limits how many values change: four unpacked or two packed, less the start.
    // The trailing 2.0 or -1.0 in each expected row is the input left as it was; packed from start
    // 1, one value is converted.
    BufferList& buffers = NewBuffers(1, 8); // four words
    struct Case {
        int dataOffset, packed, start;
        std::vector<float> in, out;
    };
    // Values beyond the output's range saturate at its end codes, as a single value would
    // be refused there: the top of the range never drives the bottom. Not a number gives 0.
    // clang-format off
    const Case cases[] = {
        {1801, 0, 0, {1.0f, 10.0f, 12.0f, -1.0f, 2.0f}, {6544.0f, 65444.0f, 65535.0f, 0.0f, 2.0f}},
        {1801, 0, 0, {kNaN, 1e20f, -1e20f, 0.0f, 2.0f}, {0.0f, 65535.0f, 0.0f, 0.0f, 2.0f}},
        {1800, 0, 0, {10.0f, 10.02f, 15.5f, 1e20f, 2.0f}, {32722.0f, 32767.0f, 32767.0f, 32767.0f, 2.0f}},
        {1800, 0, 0, {-10.0f, -10.02f, -1e20f, kNaN, 2.0f}, {-32722.0f, -32768.0f, -32768.0f, 0.0f, 2.0f}},
        {1800, 1, 0, {-1.0f, -1.0f, -1.0f}, {-3272.0f, -3272.0f, -1.0f}},
        {1800, 0, 1, {-1.0f, -1.0f, -1.0f, -1.0f}, {-3272.0f, -3272.0f, -3272.0f, -1.0f}},
        {1800, 1, 1, {-1.0f, -1.0f}, {-3272.0f, -1.0f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.dataOffset << " packed " << c.packed << " start " << c.start);
        ASSERT_EQ(_DRV_SetDataOffset(bh, 16, c.dataOffset), 1);
        ASSERT_EQ(_DRV_SetPackedData(bh, 16, c.packed), 1);
        // Works on a copy because the call overwrites the array it reads.
        std::vector<float> values = c.in;
        ASSERT_EQ(_DRV_DemuxDataSet(bh, 16, &buffers.header(0), values.data(), c.start,
                                    unsigned(values.size())),
                  1);
        EXPECT_EQ(values, c.out);
    }
    // Both errors come back despite the null array and zero count: 32 is not a device this call
    // converts for, while 17 is one but has not been opened on this board.
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 32, &buffers.header(0), nullptr, 0, 0), QBXE_DEMUX_SET_DEVICE);
    EXPECT_EQ(_DRV_DemuxDataSet(bh, 17, &buffers.header(0), nullptr, 0, 0), QBXE_NOT_READY);
}

} // namespace
