// Channels, gains, panel gains and polarities set through the TX_ list calls reach the
// simulated board in the configured order, and every sample converts to the volts the
// simulator's known input gives, on a 12-bit model with gains, a 16-bit model and the model
// whose list holds channels alone; with packed and plain samples.
#include <ostream>
#include <vector>

#include "e2e.h"

namespace {

using e2e::BufferChecker;
using e2e::E2eTest;
using e2e::kSim;
using e2e::Notices;
using e2e::TextList;

struct Scan {
    int channel, gain, panelGain;
    bool bipolar;
};

struct Case {
    e2e::Model model;
    const char* channels;
    const char* panelGains; // null: none set
    const char* dataOffsets;
    int packed;
    std::vector<Scan> scan; // what each entry of the list must read
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.model.capsFile << " \"" << c.channels << "\"" << (c.packed ? " packed" : "");
}

class VoltsTest : public E2eTest, public ::testing::WithParamInterface<Case> {};

TEST_P(VoltsTest, ChannelsInTheConfiguredOrderConvertToTheExpectedVolts) {
    const Case& c = GetParam();
    constexpr int kBuffers = 3, kSamples = 1024;
    const int adc = Open("ADC0", c.model);
    ASSERT_GE(adc, 0);
    ASSERT_EQ(e2e::SetBuffers(adc, kBuffers, kSamples, false), 1);
    const ListStruct channels = TextList(c.channels);
    ASSERT_EQ(TX_SetChannelList(adc, &channels), 1);
    if (c.panelGains) {
        const ListStruct panels = TextList(c.panelGains);
        ASSERT_EQ(TX_SetExpPanelGains(adc, &panels), 1);
    }
    const ListStruct offsets = TextList(c.dataOffsets);
    ASSERT_EQ(TX_SetDataOffsetList(adc, &offsets), 1);
    ASSERT_EQ(TX_SetPackedData(adc, c.packed), 1);
    ASSERT_EQ(TX_SetBufferDoneHandler(adc, "CALLBACK"), 1);
    ASSERT_EQ(TX_SetBufferDoneHandlerFunc(adc, &Notices::Callback), 1);
    Notices notices;
    ASSERT_EQ(TX_InitDevice(adc), 1);
    ASSERT_EQ(TX_StartDevice(adc), 1);

    // The board scans the list as configured.
    DrvAdcRecord record{};
    ASSERT_EQ(VornSimGetAdcRecord(kSim, &record), 1);
    EXPECT_EQ(record.packedData, c.packed);
    const int entries = int(c.scan.size());
    for (int i = 0; i < 2 * entries; ++i) {
        const vornsim::ScanEntry e = vornsim::EntryAt(record, c.model.productId, std::uint64_t(i));
        const Scan& want = c.scan[std::size_t(i % entries)];
        EXPECT_EQ(e.channel, want.channel) << "entry " << i;
        if (c.model.productId != 7200) {
            EXPECT_EQ(e.gain, want.gain) << "entry " << i;
            EXPECT_EQ(e.panelGain, want.panelGain) << "entry " << i;
        }
        EXPECT_EQ(e.bipolar, want.bipolar) << "entry " << i;
    }

    // Packed samples take two words each: a buffer then holds half as many.
    const int perBuffer = c.packed ? kSamples / 2 : kSamples;
    BufferChecker checker(adc, c.model.productId, kBuffers, perBuffer, c.packed != 0);
    checker.Started();
    ASSERT_EQ(VornSimStep(kSim, e2e::kAdc, kBuffers), kBuffers);
    ASSERT_TRUE(notices.WaitFor(kBuffers));
    const std::vector<Notices::Notice> all = notices.All();
    for (int n = 0; n < kBuffers; ++n)
        ASSERT_NO_FATAL_FAILURE(checker.Check(all[std::size_t(n)].header, n));
    EXPECT_TRUE(e2e::WaitUntil([&] { return TX_GetDeviceStatus(adc) == 0; }));
}

const e2e::Model k7203{"Zid7203UZ", 7203, ""};
const e2e::Model k7200{"Rer7200UD", 7200, ""};
constexpr bool kBip = true, kUni = false;

INSTANTIATE_TEST_SUITE_P(
    Models, VoltsTest,
    ::testing::Values(
        Case{
            e2e::kSampleBoard,
            "5(2) 0(8) 3(1) 6(4) 1(2)",
            "3(10) 6(2)",
            "0(UNIPOLAR) 1(BIPOLAR) 3(UNIPOLAR) 5(BIPOLAR) 6(BIPOLAR)",
            0,
            {{5, 2, 1, kBip}, {0, 8, 1, kUni}, {3, 1, 10, kUni}, {6, 4, 2, kBip}, {1, 2, 1, kBip}}},
        Case{e2e::kSampleBoard,
             "7(4) 2(1)",
             "2(5) 7(3)",
             "2(UNIPOLAR) 7(BIPOLAR)",
             1,
             {{7, 4, 3, kBip}, {2, 1, 5, kUni}}},
        Case{k7203,
             "9(8) 4(1) 120(2)",
             "120(3) 4(7)",
             "4(BIPOLAR) 9(UNIPOLAR) 120(BIPOLAR)",
             0,
             {{9, 8, 1, kUni}, {4, 1, 7, kBip}, {120, 2, 3, kBip}}},
        Case{k7200,
             "6 1 3",
             nullptr,
             "1(BIPOLAR) 3(UNIPOLAR) 6(BIPOLAR)",
             0,
             {{6, 1, 1, kBip}, {1, 1, 1, kBip}, {3, 1, 1, kUni}}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        return std::string(param.param.model.capsFile) + (param.param.packed ? "Packed" : "") +
               std::to_string(param.index);
    });

} // namespace
