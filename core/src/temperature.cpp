// Thermocouple and platinum-RTD readings to temperatures, converted in place.
//
// Every constant is a float and every named intermediate is stored as a float, while each
// expression runs in double (a double operand promotes the float constants). With these rounding
// points fixed, and the file built without contraction of multiply-adds, a reading gives the same
// temperature bit for bit on every compiler and processor.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "tlxcore.h"

namespace tlx {
namespace {

// Overflow of a float store must give an infinity, not undefined behaviour.
static_assert(std::numeric_limits<float>::is_iec559, "temperatures need IEEE single precision");

constexpr int kConverted = 1;
constexpr int kNoValues = -1; // null array or a count below 1; nothing is touched

constexpr float kAbsoluteZero = -273.15F;
constexpr float kMillivoltsPerVolt = 1000.0F;
constexpr float kVoltsPerMillivolt = 0.001F;

// Only the low 16 bits of a type or unit argument count, read without sign: a 16-bit code that a
// caller widened with a sign or stray high bits still selects the same conversion.
constexpr std::uint16_t Low16(int argument) {
    return static_cast<std::uint16_t>(argument);
}

// Nested form from the highest power down; a[0] is the constant term. With the length known at
// compile time the steps are written out, so that a loop over readings has no inner loop and can
// be vectorised; the operations and their order are the same either way.
template <std::size_t N> double Horner(std::span<const float, N> a, double x) {
    double sum = a.back();
    if constexpr (N == std::dynamic_extent) {
        for (std::size_t i = a.size() - 1; i-- > 0;)
            sum = sum * x + a[i];
    } else {
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            ((sum = sum * x + a[N - 2 - K]), ...);
        }
        (std::make_index_sequence<N - 1>{});
    }
    return sum;
}

// Limits a reading to a table's range. A NaN passes untouched: it is not below or above anything.
float Limit(float v, float low, float high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

// The integer part of v, as a cast toward zero would give it, pinned to 0..last. Only the band
// that the integer falls in matters, so pinning changes no choice, and NaN, infinities and values
// beyond int never reach the conversion. NaN takes the lowest band, where x86's 0x80000000 for it
// fell too.
int Band(double v, int last) {
    if (!(v > 0.0)) return 0;
    if (v >= last) return last;
    return static_cast<int>(v);
}

// ---- Thermocouples: millivolts to degrees Celsius --------------------------------------------

// NBS inverse polynomials for the IPTS-68 thermocouple reference tables, T = a0 + a1 x + ... with
// x in volts, as published in the NBS polynomial coefficient tables (ranges in millivolts).
struct InversePolynomial {
    float lowMv;
    float highMv;
    std::size_t terms;
    std::array<float, 10> a;
};

// clang-format off
constexpr InversePolynomial kTypeK{0.0F, 54.807F, 9,
    {0.226584602F, 24152.10900F, 67233.4248F, 2210340.682F, -860963914.9F, 4.83506E10F,
     -1.18452E12F, 1.38690E13F, -6.33708E13F}};
constexpr InversePolynomial kTypeS{0.0F, 18.504F, 10,
    {0.927763167F, 169526.5150F, -31568363.94F, 8990730663.0F, -1.63565E12F, 1.88027E14F,
     -1.37241E16F, 6.17501E17F, -1.56105E19F, 1.69535E20F}};
constexpr InversePolynomial kTypeT{-4.865F, 20.869F, 8,
    {0.100860910F, 25727.94369F, -767345.8295F, 78025595.81F, -9247486589.0F, 6.97688E11F,
     -2.66192E13F, 3.94078E14F}};
constexpr InversePolynomial kTypeR{-0.0014716F, 10.504691F, 9,
    {0.263632917F, 179075.491F, -48840341.37F, 1.90002E10F, -4.82704E12F, 7.62091E14F,
     -7.20026E16F, 3.71496E18F, -8.03104E19F}};
constexpr InversePolynomial kTypeE{-5.24275F, 76.354454F, 10,
    {0.104967248F, 17189.45282F, -282639.0850F, 12695339.5F, -448703084.6F, 1.10866E10F,
     -1.76807E11F, 1.71842E12F, -9.19278E12F, 2.06132E13F}};
// clang-format on

template <const InversePolynomial& P> float NbsInverse(float mv) {
    const double m = Limit(mv, P.lowMv, P.highMv);
    const float x = static_cast<float>(m * kVoltsPerMillivolt);
    return static_cast<float>(Horner(std::span<const float, P.terms>(P.a.data(), P.terms), x));
}

// Type B: four bands chosen by the whole microvolts, a square-root fit below 32 uV and fifth-order
// polynomials in millivolts above. The reading has no lower limit.
constexpr float kTypeBHighMv = 13.814F;
constexpr float kTypeBRootOffsetMv = 0.002639F;
constexpr float kTypeBRootBase = 21.0F;
constexpr float kTypeBRootScale = 415.95F;
constexpr std::array<float, 6> kTypeBLow{61.843F, 1313.4F, -5065.2F, 15411.0F, -24838.0F, 15873.0F};
constexpr std::array<float, 6> kTypeBMid{142.78F, 435.69F, -182.2F, 65.303F, -12.969F, 1.057F};
constexpr std::array<float, 6> kTypeBHigh{296.2F,  199.71F,    -15.989F,
                                          1.2261F, -0.053299F, 0.0010436F};

float TypeB(float mv) {
    const double m = mv > kTypeBHighMv ? kTypeBHighMv : mv;
    const int microvolts = Band(m * kMillivoltsPerVolt, 3500);
    if (microvolts < 32) {
        const double r = m + kTypeBRootOffsetMv;
        if (!(r >= 0.0)) return kTypeBRootBase;
        return static_cast<float>(kTypeBRootBase + kTypeBRootScale * std::sqrt(r));
    }
    if (microvolts < 500) return static_cast<float>(Horner(std::span(kTypeBLow), m));
    if (microvolts < 3500) return static_cast<float>(Horner(std::span(kTypeBMid), m));
    return static_cast<float>(Horner(std::span(kTypeBHigh), m));
}

// Type J: 10 mV bands from -10 mV, each a low-order fit in the distance from its centre; the top
// band also serves the last 2.9 mV above 40 mV.
constexpr float kTypeJLowMv = -6.159F;
constexpr float kTypeJHighMv = 42.922F;
constexpr float kTypeJBandOffsetMv = 10.0F;
constexpr float kTypeJBandsPerMv = 0.1F;

struct JBand {
    float centreMv;
    std::size_t terms;
    std::array<float, 4> c; // c[0] is the constant term
};
constexpr std::array<JBand, 5> kTypeJ{{
    {-5.0F, 4, {-109.17696F, 25.201962F, -1.0185364F, 0.069830135F}},
    {5.0F, 4, {95.09073F, 18.438093F, -0.082456574F, 0.0064003174F}},
    {15.0F, 3, {276.0859F, 18.046263F, 0.007517105F}},
    {25.0F, 3, {457.10638F, 18.00042F, -0.028805414F}},
    {35.0F, 3, {632.19366F, 16.764643F, -0.081468485F}},
}};

float TypeJ(float mv) {
    const double m = Limit(mv, kTypeJLowMv, kTypeJHighMv);
    const int band = Band((m + kTypeJBandOffsetMv) * kTypeJBandsPerMv, 4);
    const JBand& b = kTypeJ[static_cast<std::size_t>(band)];
    const float e = static_cast<float>(m - b.centreMv);
    return static_cast<float>(Horner(std::span(b.c.data(), b.terms), e));
}

// Code 10: a ninth-order fit in millivolts through 0 °C at 0 mV (so no constant term).
constexpr float kCode10HighMv = 38.564F;
constexpr std::array<float, 9> kCode10{74.23831F,     -4.3714805F,   0.549211F,
                                       -0.04997502F,  0.0031544778F, -0.00012974876F,
                                       3.3104432E-6F, -4.745677E-8F, 2.9214844E-10F};

float Code10(float mv) {
    const double m = Limit(mv, 0.0F, kCode10HighMv);
    return static_cast<float>(Horner(std::span(kCode10), m) * m);
}

float UnknownType(float) {
    return kAbsoluteZero;
}

// ---- Platinum RTD -----------------------------------------------------------------------------

// Pt100 above 0 °C: R = 100 (1 + A T + B T^2), A = 3.90802e-3, B = -5.802e-7, solved for T. The
// reading is taken at 1 mA excitation; the factor is one unit in the last place below 1000.
constexpr float kRtdOhmsPerVolt = 999.99994F;
constexpr float kRtdVertexC = 3367.8213F;    // -A / 2B
constexpr float kRtdRootScale = 131.2838F;   // 1 / (10 sqrt(-B))
constexpr float kRtdVertexOhms = 758.07568F; // 100 (1 - A^2 / 4B), the top of the parabola
// Below 0 °C the quadratic reads too cold; a quartic in t = T / 100 takes up the difference.
constexpr float kRtdColdScale = 0.01F;
constexpr float kRtdColdCorrection = 0.0996F;

float RtdCelsius(float ohms) {
    // Square root rather than pow(x, 0.5): the same floats over every reading, at a fraction of
    // the time.
    const double root = std::sqrt(kRtdVertexOhms - static_cast<double>(ohms));
    float t = static_cast<float>(kRtdVertexC - kRtdRootScale * root);
    if (!(t >= 0.0F)) {
        const double h = static_cast<float>(static_cast<double>(t) * kRtdColdScale);
        t = static_cast<float>(h * h * h * (h - 1.0) * kRtdColdCorrection + t);
    }
    return t;
}

// ---- Units ------------------------------------------------------------------------------------

enum TempUnit : std::uint16_t { kCelsius = 1, kFahrenheit = 2, kKelvin = 3, kRankine = 4 };
constexpr float kFahrenheitPerKelvin = 1.8F;
constexpr float kFahrenheitAtZeroC = 32.0F;

// The unit is a template argument so that a loop over readings of one unit holds no choice and
// the compiler can vectorise it; any other code gives -273.15 whatever the temperature.
template <std::uint16_t Unit> float InUnit(float celsius) {
    const double t = celsius;
    if constexpr (Unit == kCelsius) {
        return celsius;
    } else if constexpr (Unit == kFahrenheit) {
        return static_cast<float>(t * kFahrenheitPerKelvin + kFahrenheitAtZeroC);
    } else if constexpr (Unit == kKelvin) {
        return static_cast<float>(t - kAbsoluteZero);
    } else if constexpr (Unit == kRankine) {
        return static_cast<float>((t - kAbsoluteZero) * kFahrenheitPerKelvin);
    } else {
        return kAbsoluteZero;
    }
}

constexpr std::uint16_t kNoUnit = 0;

// Calls Loop<Unit>::Run(args...) with the unit code as a template argument.
template <template <std::uint16_t> class Loop, typename... Args>
void ForUnit(std::uint16_t unit, Args... args) {
    switch (unit) {
    case kCelsius:
        return Loop<kCelsius>::Run(args...);
    case kFahrenheit:
        return Loop<kFahrenheit>::Run(args...);
    case kKelvin:
        return Loop<kKelvin>::Run(args...);
    case kRankine:
        return Loop<kRankine>::Run(args...);
    default:
        return Loop<kNoUnit>::Run(args...);
    }
}

// ---- Conversion loops -------------------------------------------------------------------------

using TcFormula = float (*)(float mv);

template <TcFormula Formula> struct TcLoop {
    template <std::uint16_t Unit> struct In {
        // The formula inlined, or the loop holds a call and stays one reading at a time.
        [[gnu::flatten]] static void Run(float* values, int count) {
            for (int i = 0; i < count; ++i) {
                const float mv =
                    static_cast<float>(static_cast<double>(values[i]) * kMillivoltsPerVolt);
                values[i] = InUnit<Unit>(Formula(mv));
            }
        }
    };
    static void Run(float* values, int count, std::uint16_t unit) {
        ForUnit<In>(unit, values, count);
    }
};

template <std::uint16_t Unit> struct RtdLoop {
    [[gnu::flatten]] static void Run(float* values, int count) {
        for (int i = 0; i < count; ++i) {
            const float ohms = static_cast<float>(static_cast<double>(values[i]) * kRtdOhmsPerVolt);
            // A negative (or NaN) reading gives -273.15 in every unit: one marker callers can
            // test.
            values[i] = ohms >= 0.0F ? InUnit<Unit>(RtdCelsius(ohms)) : kAbsoluteZero;
        }
    }
};

// Conversions by thermocouple type code, the codes of the capabilities file's TcSel entries.
using TcConversion = void (*)(float* values, int count, std::uint16_t unit);
constexpr std::array<TcConversion, 11> kTcConversions{
    TcLoop<TypeB>::Run,              // 0 B
    TcLoop<NbsInverse<kTypeK>>::Run, // 1 K
    TcLoop<NbsInverse<kTypeS>>::Run, // 2 S
    TcLoop<NbsInverse<kTypeT>>::Run, // 3 T
    TcLoop<TypeJ>::Run,              // 4 J
    TcLoop<NbsInverse<kTypeR>>::Run, // 5 R
    TcLoop<NbsInverse<kTypeE>>::Run, // 6 E
    TcLoop<UnknownType>::Run,        // 7
    TcLoop<UnknownType>::Run,        // 8
    TcLoop<UnknownType>::Run,        // 9
    TcLoop<Code10>::Run,             // 10
};

TcConversion TcConversionOf(std::uint16_t code) {
    return code < kTcConversions.size() ? kTcConversions[code] : TcLoop<UnknownType>::Run;
}

} // namespace
} // namespace tlx

extern "C" {

TX_API int TX_TcTemp(float* values, int count, int tcType, int unit) {
    using namespace tlx;
    if (values == nullptr || count < 1) return kNoValues;
    TcConversionOf(Low16(tcType))(values, count, Low16(unit));
    return kConverted;
}

TX_API int TX_RtdTemp(float* values, int count, int unit) {
    using namespace tlx;
    if (values == nullptr || count < 1) return kNoValues;
    ForUnit<RtdLoop>(Low16(unit), values, count);
    return kConverted;
}

} // extern "C"
