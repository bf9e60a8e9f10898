// Built with the options of the temperature conversions (see bench_temperature.cmake), so that
// the loop and the conversions it is set beside are vectorised and rounded alike.
#include "horner.h"

#include <array>
#include <cstddef>

namespace bench {

namespace {

// Ten coefficients of the size the fits use.
constexpr std::array<float, 10> kPolynomial{0.104967248F,  17189.45282F, -282639.0850F, 12695339.5F,
                                            -448703084.6F, 1.10866E10F,  -1.76807E11F,  1.71842E12F,
                                            -9.19278E12F,  2.06132E13F};

} // namespace

int Horner(float* v, int n) {
    for (int i = 0; i < n; ++i) {
        const double x = v[i];
        double sum = kPolynomial[9];
        for (int k = 8; k >= 0; --k)
            sum = sum * x + kPolynomial[static_cast<std::size_t>(k)];
        v[i] = static_cast<float>(sum);
    }
    return 1;
}

} // namespace bench
