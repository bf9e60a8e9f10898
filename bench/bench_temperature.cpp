// Temperature conversion speed: 10^6 readings per call, spread over each sensor's range, as an
// application converts a demultiplexed buffer. Single-threaded, so items_per_second is the rate
// of one core.
//
// Beside each conversion, in the same run and on the same readings, a plain loop evaluates a
// degree-9 polynomial by Horner's rule in double precision and stores floats: the least work a
// fitted conversion can do. It is built with the same options as the conversions (horner.cpp).
// `of_horner` is the conversion's rate over that loop's (1 would be as fast as the bare
// polynomial); `horner_per_second` is the loop's own rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "horner.h"
#include "tlxcore.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kValues = 1000000;

// Readings evenly over low..high volts, a little past both ends so the limits are taken too.
std::vector<float> Readings(double low, double high) {
    std::vector<float> v(kValues);
    const double from = low - 0.05 * (high - low), to = high + 0.05 * (high - low);
    for (int i = 0; i < kValues; ++i) {
        v[static_cast<std::size_t>(i)] = static_cast<float>(from + (to - from) * i / (kValues - 1));
    }
    return v;
}

// Seconds that one call of f takes on the readings in work.
template <typename Convert> double TimeOnce(std::vector<float>& work, Convert f) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(f(work.data(), kValues));
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The input is restored outside the timed part, so every pass converts readings, not the
// temperatures of the pass before. Each pass times the conversion and the Horner loop in turn.
template <typename Convert> void Run(benchmark::State& state, double low, double high, Convert f) {
    const std::vector<float> input = Readings(low, high);
    std::vector<float> work(input.size());
    double converting = 0, horner = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(input.begin(), input.end(), work.begin());
        horner += TimeOnce(work, bench::Horner);
        std::copy(input.begin(), input.end(), work.begin());
        state.ResumeTiming();
        converting += TimeOnce(work, f);
    }
    const double values = double(state.iterations()) * kValues;
    state.SetItemsProcessed(state.iterations() * kValues);
    if (converting > 0 && horner > 0) {
        state.counters["horner_per_second"] = values / horner;
        state.counters["of_horner"] = horner / converting;
    }
}

void BM_TcTemp(benchmark::State& state, int type, double lowMv, double highMv) {
    Run(state, lowMv / 1000.0, highMv / 1000.0,
        [type](float* v, int n) { return TX_TcTemp(v, n, type, 1); });
}

void BM_TcTempFahrenheit(benchmark::State& state) {
    Run(state, 0.0, 0.054807, [](float* v, int n) { return TX_TcTemp(v, n, 1, 2); });
}

void BM_RtdTemp(benchmark::State& state) {
    Run(state, 0.0185, 0.390, [](float* v, int n) { return TX_RtdTemp(v, n, 1); });
}

} // namespace

BENCHMARK_CAPTURE(BM_TcTemp, B, 0, 0.0, 13.814)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, K, 1, 0.0, 54.807)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, S, 2, 0.0, 18.504)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, T, 3, -4.865, 20.869)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, J, 4, -6.159, 42.922)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, R, 5, -0.0014716, 10.504691)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, E, 6, -5.24275, 76.354454)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TcTemp, Code10, 10, 0.0, 38.564)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcTempFahrenheit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtdTemp)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
