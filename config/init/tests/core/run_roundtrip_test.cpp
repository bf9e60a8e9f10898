// Runs with the settings a user made in the utility: the analog input of every sample board
// through the core library, the board driver and the simulator (the configured channels,
// gains and polarities arrive), the outputs, ports and counters, and the plotting program
// opening the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition.hpp"
#include "boardchoice.hpp"
#include "kurvodefs.hpp"
#include "utilityboard.hpp"
#include "vornplat/message.h"

namespace {

using namespace ubt;

std::atomic<int> gDelivered{0};
void CountBuffer(int, BufferHeader*, int, int) {
    gDelivered.fetch_add(1);
}

// Channels with gains and polarities set in the utility and run on every sample board, with
// three entries and with as many as the core library holds (128 channel-gain pairs, 256
// channels without gains): the driver receives them, and each sample of the delivered buffers
// is the simulator's sample of its configured channel, gain and polarity.
TEST_F(UtilityBoardTest, AnAcquisitionDeliversTheConfiguredChannels) {
    constexpr int kSamples = 256, kBuffers = 3;
    std::vector<std::pair<std::string, int>> cases;
    for (const char* model : kSampleModels)
        cases.emplace_back(model, 3);
    cases.emplace_back("Rer7200UD", 256);
    cases.emplace_back("Doz7201OD", 128);
    cases.emplace_back("Zid7203UZ-V", 128);
    for (const auto& [model, entries] : cases) {
        SCOPED_TRACE(model + " with " + std::to_string(entries) + " entries");
        std::filesystem::remove(dir().File("board.ini"));
        OpenInUtility(model);
        const ChannelPlan plan = PlanChannels(entries);
        const bool packed = ValueOf(AdcCaps().PackedDataSupport) == "YES";
        CAdcLogicalDevice& adc = Adc();
        adc.PackedData.working = packed ? "YES" : "NO";
        adc.BufferNotificationMethod.working = "CALLBACK";
        adc.CycleMode.working = "CONTINUOUS_CYCLE";
        adc.NumOfBuffers.working = std::to_string(kBuffers);
        adc.BufferSize.working = std::to_string(kSamples);
        adc.ClockingRate.working = "1000";
        const std::string file = CommitAndSave();
        SCOPED_TRACE(file.substr(0, file.find("[LogicalDevice1]")));

        LoadInCore(model);
        const int productId = std::stoi(ValueOf(m_pBoard->GetCaps()->MfgProductId));
        const int h = TX_AllocateDevice("ADC0", 0);
        ASSERT_GE(h, 0);
        ASSERT_EQ(TX_SetBufferDoneHandlerFunc(h, CountBuffer), 1);
        ASSERT_EQ(TX_InitDevice(h), 1);
        gDelivered.store(0);
        ASSERT_GT(TX_StartDevice(h), 0);
        ASSERT_EQ(VornSimStep(kSim, 0, 2), 2);
        for (int i = 0; i < 1000 && gDelivered.load() < 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(TX_StopDevice(h), 1);
        ASSERT_EQ(gDelivered.load(), 2);

        DrvAdcRecord record{};
        ASSERT_EQ(VornSimGetAdcRecord(kSim, &record), 1);
        const bool withGains = !plan.gains.empty();
        ASSERT_EQ(record.chanGainCount, withGains ? 2 * entries : entries);
        for (int e = 0; e < entries; ++e) {
            const auto at = std::size_t(withGains ? 2 * e : e);
            ASSERT_EQ(record.chanGainList[at], plan.channels[std::size_t(e)]) << "entry " << e;
        }
        EXPECT_EQ(record.packedData, packed ? 1 : 0);
        int delivered = 0;
        for (int n = 0; n < 2; ++n) {
            const BufferHeader* header = TX_GetBuffPtr(h, n);
            ASSERT_NE(header, nullptr);
            ASSERT_EQ(header->count2, delivered) << "buffer " << n;
            ASSERT_EQ(header->count1, packed ? kSamples / 2 : kSamples) << "buffer " << n;
            delivered += header->count1;
            for (int i = 0; i < header->count1; ++i) {
                const int g = header->count2 + i;
                const auto e = std::size_t(g % entries);
                const int channel = plan.channels[e];
                const bool bipolar = plan.OffsetOf(channel) == 1800;
                const auto want = std::uint16_t(vornsim::RampRaw(
                    std::uint64_t(g), channel, bipolar, vornsim::IsHighResolution(productId)));
                if (packed) {
                    std::uint8_t entry[4];
                    std::memcpy(entry, static_cast<const std::uint8_t*>(header->data) + 4 * i, 4);
                    ASSERT_EQ(entry[0] | entry[1] << 8, want) << "sample " << g;
                    ASSERT_EQ(entry[2], channel) << "sample " << g;
                    if (withGains) {
                        ASSERT_EQ(entry[3], plan.gains[e]->m_code & 0xFF) << "sample " << g;
                    }
                } else {
                    std::uint16_t word;
                    std::memcpy(&word, static_cast<const std::uint8_t*>(header->data) + 2 * i, 2);
                    ASSERT_EQ(word, want) << "sample " << g << " channel " << channel;
                }
            }
        }
        TX_ReleaseEnvironment();
    }
}

// The other kinds as the utility leaves them, used through the core library: an analog output
// recycling its buffers with the polarity and clock chosen, an output port whose value comes
// back on its input port, and counters in the mode and at the rate chosen.
TEST_F(UtilityBoardTest, OutputsPortsAndCountersRunAsConfigured) {
    for (const char* model : {"Doz7201OD", "Zar7204AV"}) {
        SCOPED_TRACE(model);
        std::filesystem::remove(dir().File("board.ini"));
        OpenInUtility(model);
        ASSERT_FALSE(m_pSet->m_dacDevices.empty());
        CDacLogicalDevice& dac = *m_pSet->m_dacDevices.front();
        dac.DataOffset.working = "UNIPOLAR";
        dac.CycleMode.working = "CONTINUOUS_CYCLE";
        dac.BufferNotificationMethod.working = "RECYCLE";
        dac.NumOfBuffers.working = "2";
        dac.BufferSize.working = "256";
        dac.ClockingRate.working = "1000";
        for (auto& port : m_pSet->m_dotDevices)
            port->LdsString.working = "out " + port->DeviceType;
        CCtrLogicalDevice& counter = *m_pSet->m_ctrDevices.front();
        counter.CounterMode.working = "ACCUMULATING";
        const std::string file = CommitAndSave();
        LoadInCore(model);

        const int out = TX_AllocateDevice("DAC0", 0);
        ASSERT_GE(out, 0) << file;
        ASSERT_EQ(TX_InitDevice(out), 1);
        DrvDacRecord record{};
        ASSERT_EQ(VornSimGetDacRecord(kSim, 16, &record), 1);
        EXPECT_EQ(record.dataOffset, 1801);
        EXPECT_EQ(record.cycleMode, 2);
        EXPECT_EQ(record.notifyMethod, 5);
        EXPECT_EQ(record.clockRate, 1000.0);
        ASSERT_GT(TX_StartDevice(out), 0);
        // the driver re-arms each consumed buffer on its own thread
        int consumed = 0;
        for (int i = 0; i < 2000 && consumed < 5; ++i) {
            consumed += VornSimStep(kSim, 16, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(consumed, 5) << "recycled buffers keep the output going";
        EXPECT_EQ(TX_StopDevice(out), 1);

        const int dot = TX_AllocateDevice("DOT1", 0);
        const int din = TX_AllocateDevice("DIN1", 0);
        ASSERT_GE(dot, 0);
        ASSERT_GE(din, 0);
        EXPECT_EQ(NameOf<TX_GetLdsString>(dot), "out DOT1");
        ASSERT_EQ(TX_InitDevice(dot), 1);
        ASSERT_EQ(TX_InitDevice(din), 1);
        EXPECT_GE(TX_DigOutput(dot, 0, 0x5AA5, 0xFFFF), 0);
        EXPECT_EQ(VornSimGetDigitalOutput(kSim, 65), 0x5AA5);
        EXPECT_EQ(TX_DigInput(din, 0, 0xFFFF), 0x5AA5);

        const int ctr = TX_AllocateDevice("CTR0", 0);
        ASSERT_GE(ctr, 0);
        EXPECT_EQ(NameOf<TX_GetCtrMode>(ctr), "accumulating");
        const int clock = TX_AllocateDevice("CTR2", 0);
        ASSERT_GE(clock, 0);
        ASSERT_EQ(TX_InitDevice(clock), 1);
        ASSERT_EQ(TX_CounterOut(clock, 1000.0, 1), 1);
        std::uint32_t load = 0;
        double hertz = 0.0;
        ASSERT_EQ(VornSimGetCounterLoad(kSim, 98, &load, &hertz), 1);
        EXPECT_NEAR(hertz, 1000.0, 1.0);
        TX_ReleaseEnvironment();
    }
}

// The plotting program opening a board whose analog input the utility set up (channels
// without gains on the 7200, 12-bit and 16-bit samples): it offers exactly the configured
// channels, lays whole scans into its buffers, and each buffer it takes holds the configured
// channels with the simulator's samples and volts.
TEST_F(UtilityBoardTest, ThePlottingProgramRunsTheConfiguredChannels) {
    for (const char* model : {"Rer7200UD", "Zid7203UZ", "Zar7204AV-V", "Ruv7202ER"}) {
        SCOPED_TRACE(model);
        std::filesystem::remove(dir().File("board.ini"));
        OpenInUtility(model);
        const ChannelPlan plan = PlanChannels();
        Adc().NumOfBuffers.working = "4";
        Adc().BufferSize.working = "300";
        Adc().CycleMode.working = "CONTINUOUS_CYCLE";
        Adc().ClockingRate.working = "2000";
        CommitAndSave();
        LoadInCore(model); // the environment file, and the simulator's board
        TX_ReleaseEnvironment();
        const int productId = std::stoi(ValueOf(m_pBoard->GetCaps()->MfgProductId));

        vp::MessageQueue queue;
        const vp::WindowId window = vp::WindowRegister(&queue);
        kurvo::ChannelStyles styles{};
        kurvo::KurvoAcquisition acq;
        // the board chosen from the environment file as the program's board menu does
        vt::ScopedEnv registry("VORN_REGISTRY", dir().File("registry"));
        kurvo::BoardChoice choice(false, "_Vorn Utility Test " + std::to_string(::getpid()) + "_");
        ASSERT_TRUE(choice.ChooseConFile(dir().File("test.con")));
        EXPECT_EQ(choice.ModelName(), model);
        EXPECT_EQ(choice.ModelNumber(), productId);
        kurvo::OpenRequest rq;
        rq.envPath = choice.EnvPath();
        rq.board = choice.Board();
        rq.modelNumber = choice.ModelNumber();
        rq.window = window;
        rq.mainStyles = &styles;
        kurvo::OpenFailure failure;
        ASSERT_TRUE(acq.Open(rq, &failure)) << failure.function << " " << failure.code;
        EXPECT_EQ(acq.NumChannels(), 3);
        for (int c = 0; c < kurvo::kChannels; ++c) {
            const bool listed =
                std::find(plan.channels.begin(), plan.channels.end(), c) != plan.channels.end();
            EXPECT_EQ(styles[std::size_t(c)].available, listed ? 1 : 0) << "channel " << c;
        }
        EXPECT_EQ(acq.BufferSize(), 600) << "300 words doubled: 100 whole scans of 3 entries";
        EXPECT_EQ(acq.NumBuffers(), 4);
        EXPECT_TRUE(acq.Continuous());
        EXPECT_DOUBLE_EQ(acq.SamplePeriod(), 1.0 / 2000.0);

        acq.MarkStart();
        ASSERT_EQ(acq.StartDevice(), 1);
        acq.SetRunning(true);
        DrvAdcRecord record{};
        ASSERT_EQ(VornSimGetAdcRecord(kSim, &record), 1);
        const int entries = acq.EntriesPerBuffer();
        for (int k = 0; k < 6; ++k) {
            ASSERT_EQ(VornSimStep(kSim, 0, 1), 1) << "buffer " << k;
            vp::Message m;
            ASSERT_TRUE(queue.Take(&m, 10000)) << "buffer " << k;
            ASSERT_EQ(m.message, kurvo::kWmBufferDone);
            const auto* header = reinterpret_cast<const BufferHeader*>(m.lParam);
            ASSERT_EQ(acq.TakeBuffer(header).outcome, kurvo::BufferOutcome::Accepted);
            ASSERT_EQ(acq.LastCount(), entries);
            for (int i = 0; i < entries; ++i) {
                const auto g = std::uint64_t(k) * std::uint64_t(entries) + std::uint64_t(i);
                const int channel = plan.channels[g % 3];
                const vornsim::ScanEntry e = vornsim::EntryAt(record, productId, g);
                const std::int32_t raw = vornsim::ExpectedRaw(record, productId, g);
                const auto mask =
                    std::uint16_t(vornsim::IsHighResolution(productId) ? 0xFFFF : 0x0FFF);
                ASSERT_EQ(acq.Channels()[i], channel) << k << "/" << i;
                ASSERT_EQ(e.bipolar, plan.OffsetOf(channel) == 1800) << k << "/" << i;
                if (!plan.gains.empty()) {
                    ASSERT_EQ(e.gain, plan.gains[g % 3]->m_code) << k << "/" << i;
                }
                ASSERT_EQ(acq.Raw()[i], std::uint16_t(raw) & mask) << k << "/" << i;
                ASSERT_FLOAT_EQ(acq.Volts()[i], vornsim::ExpectedVolts(raw, productId, e.gain,
                                                                       e.panelGain, e.bipolar))
                    << k << "/" << i;
            }
            EXPECT_FALSE(acq.FinishBuffer());
        }
        acq.SetRunning(false);
        acq.StopDevice();
        acq.Release();
        vp::WindowUnregister(window);
    }
}

} // namespace
