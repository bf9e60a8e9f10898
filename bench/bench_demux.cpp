// Sample conversion speed: _DRV_DemuxData turns 10^6 raw words of one buffer into volts, for
// an 8-channel list with gains, panel gains and both polarities, beside a plain loop that only
// scales the same words by one factor. Single-threaded, so items_per_second is the rate of one
// core; the ratio of the two is what the per-channel conversion costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qbx72drv.h"
#include "vornsim.h"

namespace {

constexpr std::uint32_t kSamples = 1000000;
constexpr const char* kPath = "\\\\.\\vorndm32";
constexpr const char* kName = "vorndm32";

// One open board with its analog input set up, and a buffer of simulator-shaped samples.
class Board {
  public:
    Board(int productId, int packed) : productId_(productId), packed_(packed) {
        VornSimSetBoard(kName, productId, -1, -1);
        bh_ = _DRV_DriverMain(0, 102, (unsigned(productId) << 16) | 0x300, kPath);
        if (bh_ < 0 || _DRV_DriverMain(bh_, 104, 0, nullptr) != 1) {
            std::fprintf(stderr, "cannot open the simulated board: %d\n", bh_);
            std::exit(1);
        }
        std::vector<int> chanGain;
        for (int ch = 0; ch < 8; ++ch) {
            if (productId == 7200)
                chanGain.push_back(ch);
            else
                chanGain.insert(chanGain.end(), {ch, 1 << (ch % 4)});
        }
        std::vector<int> offsets, panels;
        for (int ch = 0; ch < 8; ++ch) {
            offsets.insert(offsets.end(), {ch, ch % 2 == 0 ? 1800 : 1801});
            panels.insert(panels.end(), {ch, ch < 4 ? 1 : 10});
        }
        _DRV_SetChanGainList(bh_, 0, chanGain.data(), int(chanGain.size()), 1, 1);
        _DRV_SetDataOffsetList(bh_, 0, offsets.data(), int(offsets.size()), 1);
        _DRV_SetPanelGainList(bh_, 0, panels.data(), int(panels.size()));
        _DRV_SetPackedData(bh_, 0, packed);

        const std::uint32_t stride = packed ? 2 : 1;
        words_.resize(std::size_t(kSamples) * stride);
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            const int ch = int(i % 8);
            words_[std::size_t(i) * stride] = std::uint16_t(
                vornsim::RampRaw(i, ch, ch % 2 == 0, vornsim::IsHighResolution(productId)));
        }
        header_.byteSize = std::int32_t(words_.size() * 2);
        header_.data = words_.data();
    }
    ~Board() { _DRV_DriverMain(bh_, 103, 0, nullptr); }

    int bh() const { return bh_; }
    BufferHeader* header() { return &header_; }
    const std::vector<std::uint16_t>& words() const { return words_; }
    int packed() const { return packed_; }
    int productId() const { return productId_; }

  private:
    int productId_, packed_;
    int bh_ = -1;
    std::vector<std::uint16_t> words_;
    BufferHeader header_{};
};

void BM_DemuxData(benchmark::State& state) {
    Board board(int(state.range(0)), int(state.range(1)));
    std::vector<float> volts(kSamples);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            _DRV_DemuxData(board.bh(), 0, board.header(), volts.data(), kSamples));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSamples);
}
BENCHMARK(BM_DemuxData)
    ->ArgNames({"model", "packed"})
    ->Args({7201, 0})
    ->Args({7201, 1})
    ->Args({7200, 0})
    ->Args({7204, 0})
    ->Unit(benchmark::kMillisecond);

// The same words, every one scaled by one factor and nothing else.
void BM_PlainScale(benchmark::State& state) {
    Board board(7201, 0);
    const std::vector<std::uint16_t>& words = board.words();
    std::vector<float> volts(kSamples);
    const float factor = 10.0f / 4000.0f;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < kSamples; ++i)
            volts[i] = factor * float(words[i]);
        benchmark::DoNotOptimize(volts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSamples);
}
BENCHMARK(BM_PlainScale)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
