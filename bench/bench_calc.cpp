// Spreadsheet logging into LibreOffice Calc as Kurvo does it while acquiring: every buffer of
// 4096 entries of 4 channels (all plotted) goes into the held range of a headless Calc, its
// liveness asked first, the whole block written in one call. Kurvo must keep up with 10
// buffers a second, so a buffer must take well under 100 ms (real time: the work is in Calc).
// The samples are 12-bit codes in volts, as a board delivers them. Calc is started once with a
// profile of its own and ended at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calcbridge.hpp"
#include "excellogger.hpp"
#include "testutil.h"

namespace {

using namespace kurvo;

constexpr int kEntries = 4096;
constexpr int kChannels = 4;

class Spreadsheet {
  public:
    Spreadsheet() {
        setenv("VORN_CALC_HEADLESS", "1", 1);
        setenv("VORN_CALC_PROFILE", profile_.path().c_str(), 1);
        for (int c = 0; c < kChannels; ++c) {
            styles_[std::size_t(c)].selected = 1;
            styles_[std::size_t(c)].setNumber = c;
        }
    }

    // Empty when the logger is ready, else why it is not.
    std::string Start() {
        if (FindCalcProgram().empty()) return "LibreOffice Calc (soffice) is not installed";
        std::string why;
        if (!CalcBridge(&why)) return why;
        if (!logger_.Start(kEntries, kChannels, "bench.con", "0 - Doz7201OD"))
            return "Calc did not start";
        return "";
    }

    // The next buffer: channels in list order, each a 12-bit code that moves from buffer to
    // buffer, in volts of a +-10 V range.
    const ExcelBuffer& Next(int scale) {
        channels_.resize(kEntries);
        raw_.resize(kEntries);
        volts_.resize(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            const int code = (i * 37 + serial_ * 1013 + (i % kChannels) * 509) & 0x0FFF;
            channels_[std::size_t(i)] = std::uint16_t(i % kChannels);
            raw_[std::size_t(i)] = std::uint16_t(code);
            volts_[std::size_t(i)] = float(code * 20.0 / 4096.0 - 10.0);
        }
        ++serial_;
        buffer_.count = kEntries;
        buffer_.channels = channels_.data();
        buffer_.raw = raw_.data();
        buffer_.volts = volts_.data();
        buffer_.styles = &styles_;
        buffer_.scale = scale;
        return buffer_;
    }

    ExcelLogger& Logger() { return logger_; }

  private:
    vt::TempDir profile_;
    ExcelLogger logger_;
    ChannelStyles styles_{};
    std::vector<std::uint16_t> channels_, raw_;
    std::vector<float> volts_;
    ExcelBuffer buffer_;
    int serial_ = 0;
};

Spreadsheet* TheSpreadsheet() {
    static Spreadsheet* sheet = new Spreadsheet; // ended in main
    return sheet;
}

// Argument: the main panel's scale (0 volts as "%11.6f", 3 raw words as "%11d").
void BM_SendBufferToCalc(benchmark::State& state) {
    Spreadsheet& sheet = *TheSpreadsheet();
    static const std::string failure = sheet.Start();
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const int scale = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const ExcelBuffer& buffer = sheet.Next(scale);
        state.ResumeTiming();
        if (sheet.Logger().Send(buffer) != ExcelLogger::SendResult::Sent) {
            state.SkipWithError("the buffer was not sent");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    state.SetLabel(scale == kScaleRaw ? "raw" : "volts");
}
BENCHMARK(BM_SendBufferToCalc)
    ->Arg(kScaleBiPolar)
    ->Arg(kScaleRaw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The logger lets go of Calc's objects before Calc is ended.
    Spreadsheet* sheet = TheSpreadsheet();
    sheet->Logger().Release();
    if (const CalcBridgeApi* bridge = CalcBridge()) bridge->shutdown();
    delete sheet;
    return 0;
}
