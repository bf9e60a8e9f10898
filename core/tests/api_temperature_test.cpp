// TX_TcTemp and TX_RtdTemp through the public header: golden values worked out apart from the
// library (tools/temperature_golden.py), the documented edge cases, non-finite readings, and a
// cross-check of every fit against the ITS-90 thermocouple reference functions and IEC 60751.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "tlxcore.h"

namespace {

// The expected temperature is in the row's own unit. Rows with equal type and unit should stand
// next to each other, as CheckGolden puts only neighbours into one call.
struct TcGolden {
    int type;
    int unit;
    float volts;
    float expected;
};
struct RtdGolden {
    int unit;
    // The reading is the resistance in ohms divided by 1000, so 0.1 V stands for 100 ohms.
    float volts;
    float expected;
};
#include "temperature_golden.inc"

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// How many representable floats lie between a and b (0 and -0 are the same point).
std::int64_t UlpDistance(float a, float b) {
    // Maps a float to an integer that rises with its value. Floats store sign and magnitude, so
    // negative patterns are turned into negated magnitudes: -0 becomes 0, and the smallest
    // subnormals on either side of zero become -1 and 1, two steps apart.
    auto key = [](float f) {
        const auto bits = std::bit_cast<std::int32_t>(f);
        // The keys are 64 bits wide because the distance between a large negative and a large
        // positive float does not fit in 32.
        return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) : std::int64_t{bits};
    };
    return std::llabs(key(a) - key(b));
}

// The library converts in place, so the by-value parameter serves as a one-element array and is
// then returned. Unit 1 is degrees Celsius. A failed call marks the test as failed but does not
// stop it.
float Tc(float volts, int type, int unit = 1) {
    EXPECT_EQ(TX_TcTemp(&volts, 1, type, unit), 1);
    return volts;
}

// Works as Tc does, but takes a reading of ohms divided by 1000 and has no type argument.
float Rtd(float volts, int unit = 1) {
    EXPECT_EQ(TX_RtdTemp(&volts, 1, unit), 1);
    return volts;
}

// ---- golden values -----------------------------------------------------------------------------

// Each run of rows with the same arguments goes through one call, so every element of a longer
// array is converted too.
template <typename Row, typename Key, typename Convert>
void CheckGolden(std::span<const Row> rows, Key key, Convert convert) {
    // Rows first to end - 1 share one key. With keys A A B the first pass converts two values in
    // one call and the second pass one. Starting again at end guarantees progress, since end is at
    // least first + 1.
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t end = first;
        while (end < rows.size() && key(rows[end]) == key(rows[first]))
            ++end;
        std::vector<float> values;
        for (std::size_t i = first; i < end; ++i)
            values.push_back(rows[i].volts);
        // The values are replaced by temperatures here, so the messages below take the voltage
        // from the row. A refused call leaves this function at once, before unconverted readings
        // are compared.
        ASSERT_EQ(convert(values, rows[first]), 1);
        for (std::size_t i = first; i < end; ++i) {
            // values begins at 0 for each run while i counts over the whole table, hence the
            // subtraction of first.
            EXPECT_LE(UlpDistance(values[i - first], rows[i].expected), 2)
                << "row " << i << ": " << rows[i].volts << " V gave " << values[i - first]
                << ", expected " << rows[i].expected;
        }
        first = end;
    }
}

TEST(TemperatureGolden, ThermocoupleEveryTypeUnitAndCode) {
    // The row type is named explicitly because it cannot be deduced from a plain array passed as a
    // span.
    CheckGolden<TcGolden>(
        kTcGolden, [](const TcGolden& r) { return std::pair(r.type, r.unit); },
        [](std::vector<float>& v, const TcGolden& r) {
            return TX_TcTemp(v.data(), static_cast<int>(v.size()), r.type, r.unit);
        });
}

TEST(TemperatureGolden, RtdAboveAndBelowZeroEveryUnit) {
    CheckGolden<RtdGolden>(
        kRtdGolden, [](const RtdGolden& r) { return r.unit; },
        [](std::vector<float>& v, const RtdGolden& r) {
            return TX_RtdTemp(v.data(), static_cast<int>(v.size()), r.unit);
        });
}

// Beyond the 2 ULPs above, the temperatures of a dense run of readings and of bit patterns spread
// over every float (NaNs, infinities and subnormals among them) must stay the same bit for bit,
// whatever the conversions' code and build options become: a digest of the results of each type
// (-1: RTD) and unit code, as the library first gave them.
struct BitDigest {
    int type;
    int unit;
    // A mismatch tells that at least one result changed, but not which reading caused it.
    std::uint64_t digest;
};
// Equal digests mark constant results: every row with unit 0, and type 7 with unit 1, gives
// -273.15 for all readings, and type 7 gives 0 in both units 3 and 4. This works across types
// because both sets of readings have the same length.
constexpr BitDigest kBitDigests[] = {
    {0, 0, 0x7be17e95eabd0383ULL},  {0, 1, 0x4f4d1c4753a793fbULL},  {0, 2, 0x2f84c6145f188652ULL},
    {0, 3, 0x2c9a56259d1b569bULL},  {0, 4, 0x0f8ae9f01b64c110ULL},  {1, 0, 0x7be17e95eabd0383ULL},
    {1, 1, 0x9dcddc4eec317536ULL},  {1, 2, 0x3a906e8649a8b5ffULL},  {1, 3, 0x595e0dc6f9f97856ULL},
    {1, 4, 0x115e8a4109318e8fULL},  {2, 0, 0x7be17e95eabd0383ULL},  {2, 1, 0x1d2d9fd469ac73c1ULL},
    {2, 2, 0x0079d481119dc8f6ULL},  {2, 3, 0xf2febedb62cc2b85ULL},  {2, 4, 0xe43e95834a9dccfaULL},
    {3, 0, 0x7be17e95eabd0383ULL},  {3, 1, 0x959170851e0a0468ULL},  {3, 2, 0xd6d54a799ba57095ULL},
    {3, 3, 0xd882f1acfd3c7324ULL},  {3, 4, 0x6f351799c9112f67ULL},  {4, 0, 0x7be17e95eabd0383ULL},
    {4, 1, 0x8b0ec4154d53933bULL},  {4, 2, 0x771c87a5dd063c92ULL},  {4, 3, 0x2020cf83ce4c8a04ULL},
    {4, 4, 0x3c56f1aad753852fULL},  {5, 0, 0x7be17e95eabd0383ULL},  {5, 1, 0x2ecadd3ebbb2e23bULL},
    {5, 2, 0x495c345808af243cULL},  {5, 3, 0x93e25df0470c3a7cULL},  {5, 4, 0x07103c7212261b01ULL},
    {6, 0, 0x7be17e95eabd0383ULL},  {6, 1, 0x0610ff023194cbd3ULL},  {6, 2, 0x6e7984887c892c5fULL},
    {6, 3, 0xb48d42de21db8261ULL},  {6, 4, 0x91eb28657059e4f3ULL},  {7, 0, 0x7be17e95eabd0383ULL},
    {7, 1, 0x7be17e95eabd0383ULL},  {7, 2, 0x4799e79b38e90383ULL},  {7, 3, 0x0feb61957bfd0383ULL},
    {7, 4, 0x0feb61957bfd0383ULL},  {10, 0, 0x7be17e95eabd0383ULL}, {10, 1, 0x889f08481e0e782fULL},
    {10, 2, 0x758aa8aa2f4d1b03ULL}, {10, 3, 0xf335b739fd5da231ULL}, {10, 4, 0x615050c457dc85ccULL},
    {-1, 0, 0x7be17e95eabd0383ULL}, {-1, 1, 0x63f418a0476d8043ULL}, {-1, 2, 0x890f1c90c4785aa3ULL},
    {-1, 3, 0x4efa8224747db91cULL}, {-1, 4, 0xab5a21b83b1cf9fcULL},
};

// 65536 readings evenly over -0.01..0.09 V (divisor 655360) or -0.1..0.9 V (65536), then every
// 65537th bit pattern.
std::vector<float> DigestReadings(double divisor) {
    std::vector<float> v;
    // Index 6554 gives exactly 0 V. With divisor 655360 the run goes from 6554 steps below zero to
    // 58981 above it, in steps of about 1.5 microvolts.
    for (int i = 0; i < 65536; ++i)
        v.push_back(static_cast<float>((i - 6554) / divisor));
    // The counter needs 64 bits, as a 32-bit one could never reach the limit. 65535 times 65537 is
    // 2^32 - 1, so the loop yields 65536 patterns, from all bits clear to all bits set.
    for (std::uint64_t k = 0; k < (std::uint64_t{1} << 32); k += 65537)
        v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(k)));
    return v;
}

std::uint64_t Fnv1a(const std::vector<float>& values) {
    std::uint64_t h = 1469598103934665603ULL;
    for (float f : values) {
        // The bits are hashed, not the values, so a change from 0 to -0 or to another NaN pattern
        // counts as a difference.
        const auto bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the lowest byte first on every machine, so the digest does not depend
            // on byte order.
            h ^= (bits >> (8 * i)) & 0xFFU;
            h *= 1099511628211ULL;
        }
    }
    return h;
}

TEST(TemperatureGolden, SameBitsForEveryTypeAndUnit) {
    for (const BitDigest& d : kBitDigests) {
        // The RTD gets a range ten times as wide, since its readings at ordinary temperatures are
        // tenths of a volt and thermocouples give millivolts.
        std::vector<float> v = DigestReadings(d.type < 0 ? 65536.0 : 655360.0);
        const int n = static_cast<int>(v.size());
        ASSERT_EQ(d.type < 0 ? TX_RtdTemp(v.data(), n, d.unit)
                             : TX_TcTemp(v.data(), n, d.type, d.unit),
                  1);
        EXPECT_EQ(Fnv1a(v), d.digest) << "type " << d.type << " unit " << d.unit;
    }
}

// ---- documented behaviour ----------------------------------------------------------------------

TEST(Temperature, DocumentedEdgeCases) {
    // The fit for type K does not pass through zero, so 0 V gives about 0.23 degrees.
    EXPECT_NEAR(Tc(0.0F, 1), 0.2265846F, 1e-6F);
    EXPECT_EQ(Tc(0.1F, 1), Tc(0.054807F, 1)); // limited to the top of the K table
    // Type B has a step at zero: 0 V gives about 42.4 degrees by this root, while the slightest
    // negative reading in the next line gives a flat 21.
    EXPECT_NEAR(Tc(0.0F, 0), 21.0 + 415.95 * std::sqrt(0.002639), 1e-4);
    EXPECT_EQ(Tc(-0.00001F, 0), 21.0F);
    EXPECT_NEAR(Tc(0.0F, 4), 0.04F, 0.005F);
    // 42.922 mV is the upper limit for type J, so a higher reading gives the same result, about
    // 760 degrees.
    EXPECT_EQ(Tc(0.05F, 4), Tc(0.042922F, 4));
    EXPECT_NEAR(Tc(0.05F, 4), 760.0F, 0.5F);
    // Code 7 is not in the table, so the reading plays no part and the result is absolute zero in
    // the unit asked for.
    EXPECT_EQ(Tc(0.01F, 7, 1), -273.15F);
    EXPECT_EQ(Tc(0.01F, 7, 3), 0.0F);
    EXPECT_NEAR(Tc(0.01F, 7, 2), -459.67F, 1e-4F);
    EXPECT_EQ(Tc(0.01F, 1, 5), -273.15F);
    EXPECT_EQ(Rtd(0.1F, 5), -273.15F);
    // 65537 is 65536 + 1, so its low 16 bits are 1 for both the type and the unit.
    EXPECT_EQ(Tc(0.02F, 65537, 65537), Tc(0.02F, 1, 1));
    EXPECT_NEAR(Rtd(0.1385F), 100.0F, 0.01F);
    EXPECT_NEAR(Rtd(0.1F), 0.0F, 0.001F);
    EXPECT_NEAR(Rtd(0.01852F), -199.9F, 0.05F);
    // A negative RTD reading gives -273.15 without conversion, even in Fahrenheit and kelvin.
    EXPECT_EQ(Rtd(-0.001F, 2), -273.15F);
    EXPECT_EQ(Rtd(-0.001F, 3), -273.15F);
}

// Only the low 16 bits of the type and unit arguments count, read without sign; every code
// outside the table is absolute zero in the unit, every unit outside 1..4 is -273.15.
TEST(Temperature, EveryTypeAndUnitArgument) {
    const int intMin = std::numeric_limits<int>::min();
    // 10 is left out because it is a valid code. The large and negative arguments reduce to codes
    // outside the table: -1 and 0x1FFFF to 0xFFFF, and intMin + 7 to 7.
    for (int type : {7, 8, 9, 11, 12, 255, 0x7FFF, 0xFFFF, -1, 0x1FFFF, intMin + 7}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(Tc(0.01F, type, 1), -273.15F);
        EXPECT_EQ(Tc(0.01F, type, 3), 0.0F);
        EXPECT_EQ(Tc(0.01F, type, 4), 0.0F);
        EXPECT_NEAR(Tc(0.01F, type, 2), -459.67F, 1e-4F);
    }
    struct Alias {
        int argument, code;
    };
    // The pairs follow from the low 16 bits: -65535 is 0xFFFF0001 and gives 1, -65530 is
    // 0xFFFF0006 and gives 6, and intMin has only its top bit set and gives 0.
    for (const Alias a : {Alias{65536, 0}, Alias{intMin, 0}, Alias{-65535, 1}, Alias{0x3000A, 10},
                          Alias{-65530, 6}}) {
        SCOPED_TRACE(a.argument);
        EXPECT_EQ(Tc(0.004F, a.argument, 1), Tc(0.004F, a.code, 1));
        // As units, the codes 0, 6 and 10 lie outside 1 to 4, so there both sides are -273.15;
        // only the alias of 1 compares real temperatures.
        EXPECT_EQ(Tc(0.004F, 1, a.argument), Tc(0.004F, 1, a.code));
    }
    for (int unit : {0, 5, 255, 0xFFFF, -1, intMin, 65536}) {
        SCOPED_TRACE(unit);
        for (int type : {0, 1, 2, 3, 4, 5, 6, 10, 7})
            EXPECT_EQ(Tc(0.004F, type, unit), -273.15F) << type;
        EXPECT_EQ(Rtd(0.1385F, unit), -273.15F);
        // In degrees Celsius this reading gives NaN, so the unknown unit must win over the result
        // of the fit.
        EXPECT_EQ(Rtd(10.0F, unit), -273.15F) << "not a number, yet no unit";
    }
    // 100 degrees Celsius in each unit (RTD of 138.5 ohm), against the unit formulas.
    const float c = Rtd(0.1385F, 1);
    EXPECT_FLOAT_EQ(Rtd(0.1385F, 2), c * 1.8F + 32.0F);
    EXPECT_FLOAT_EQ(Rtd(0.1385F, 3), c + 273.15F);
    EXPECT_FLOAT_EQ(Rtd(0.1385F, 4), (c + 273.15F) * 1.8F);
    EXPECT_EQ(Rtd(0.1385F, 65538), Rtd(0.1385F, 2));
}

TEST(Temperature, RefusesNullArrayAndEmptyCountWithoutTouchingValues) {
    EXPECT_EQ(TX_TcTemp(nullptr, 4, 1, 1), -1);
    EXPECT_EQ(TX_RtdTemp(nullptr, 4, 1), -1);
    // Null array and zero count together are refused as well.
    EXPECT_EQ(TX_TcTemp(nullptr, 0, 1, 1), -1);
    for (int count : {0, -1, std::numeric_limits<int>::min()}) {
        // Set up anew for each count, so a write in one round cannot pass unnoticed in the next.
        float v[2] = {0.01F, 0.1F};
        EXPECT_EQ(TX_TcTemp(v, count, 1, 1), -1);
        EXPECT_EQ(TX_RtdTemp(v, count, 1), -1);
        EXPECT_EQ(v[0], 0.01F);
        EXPECT_EQ(v[1], 0.1F);
    }
}

TEST(Temperature, ConvertsExactlyCountValues) {
    // The third element lies beyond the count of 2 and must keep its reading. It then serves as
    // the only input of the RTD call.
    float v[3] = {0.01F, 0.01F, 0.01F};
    EXPECT_EQ(TX_TcTemp(v, 2, 1, 1), 1);
    EXPECT_NEAR(v[1], 246.2F, 1.0F);
    EXPECT_EQ(v[2], 0.01F);
    EXPECT_EQ(TX_RtdTemp(v + 2, 1, 1), 1);
    EXPECT_NEAR(v[2], -219.4F, 0.1F); // 10 ohms
}

// Readings a broken input can deliver. Besides the documented results, these must stay clear of
// undefined behaviour in the band choice (run under -fsanitize=float-cast-overflow).
TEST(Temperature, NonFiniteAndHugeReadings) {
    // Type 0 is tested separately below, because it turns NaN into a number where these types pass
    // it on.
    for (int type : {1, 2, 3, 4, 5, 6, 10}) {
        SCOPED_TRACE(type);
        // Readings of 1 V and -1 V lie far outside every type's range, so they give the two
        // limits. Exact equality is right below, since all limited readings are converted from the
        // same voltage.
        const float top = Tc(1.0F, type);
        const float bottom = Tc(-1.0F, type);
        for (float v : {kInf, kMax, 1e30F})
            EXPECT_EQ(Tc(v, type), top);
        for (float v : {-kInf, -kMax, -1e30F})
            EXPECT_EQ(Tc(v, type), bottom);
        EXPECT_TRUE(std::isnan(Tc(kNaN, type)));
        // The negated NaN has its sign bit set, and unit 3 shows that the unit conversion keeps it
        // a NaN.
        EXPECT_TRUE(std::isnan(Tc(-kNaN, type, 3)));
    }
    // 13.814 mV is the upper limit of type B.
    const float bTop = Tc(0.013814F, 0);
    for (float v : {kInf, kMax, 1e30F, 2.0F})
        EXPECT_EQ(Tc(v, 0), bTop);
    // For type B a NaN is treated like a negative reading and gives 21.
    for (float v : {-kInf, -kMax, -1e30F, -3e9F, kNaN})
        EXPECT_EQ(Tc(v, 0), 21.0F);
    // The smallest positive float is not negative, so it must take the root formula as 0 V does
    // and not the flat 21.
    EXPECT_EQ(Tc(std::numeric_limits<float>::denorm_min(), 0), Tc(0.0F, 0));

    // For the RTD a NaN ends up with the negative readings, at -273.15 in every unit, while very
    // large readings below become NaN.
    for (float v : {kNaN, -kInf, -kMax, -1e-30F}) {
        for (int unit : {1, 2, 3, 4})
            EXPECT_EQ(Rtd(v, unit), -273.15F) << v;
    }
    for (float v : {kInf, kMax, 1e30F, 10.0F, 0.76F})
        EXPECT_TRUE(std::isnan(Rtd(v))) << v;
    // Together with 0.76 V above, this places the last convertible reading between 758 and 760
    // ohms.
    EXPECT_FALSE(std::isnan(Rtd(0.758F)));
}

// ---- ITS-90 and IEC 60751 cross-check ----------------------------------------------------------

// NIST ITS-90 thermocouple reference functions, E(t) in millivolts, c0 first, by range of t.
struct ReferenceRange {
    // The range includes this temperature. Ranges must be listed in rising order, because the
    // first one that reaches t is taken.
    double highC;
    std::vector<double> c;
};
struct ThermocoupleCheck {
    int code;
    // Used in failure messages only; the library is called with code.
    const char* name;
    double lowMv; // the conversion's own limits; type B is checked from 250 degC only
    double highMv;
    double fromC; // lowest temperature the reference functions cover
    // The largest error allowed, in degrees Celsius, anywhere between the two voltage limits.
    double boundC;
    std::vector<ReferenceRange> reference;
};

// The table is built on the first call and kept, so the returned reference stays valid for the
// whole run.
const std::vector<ThermocoupleCheck>& Checks() {
    // clang-format off
    static const std::vector<ThermocoupleCheck> checks{
        {1, "K", 0.0, 54.807, -270.0, 0.8,
         {{0.0, {0.0, 0.394501280250E-01, 0.236223735980E-04, -0.328589067840E-06,
                 -0.499048287770E-08, -0.675090591730E-10, -0.574103274280E-12,
                 -0.310888728940E-14, -0.104516093650E-16, -0.198892668780E-19,
                 -0.163226974860E-22}},
          {1372.0, {-0.176004136860E-01, 0.389212049750E-01, 0.185587700320E-04,
                    -0.994575928740E-07, 0.318409457190E-09, -0.560728448890E-12,
                    0.560750590590E-15, -0.320207200030E-18, 0.971511471520E-22,
                    -0.121047212750E-25}}}},
        {2, "S", 0.0, 18.504, -50.0, 1.1,
         {{1064.18, {0.0, 0.540313308631E-02, 0.125934289740E-04, -0.232477968689E-07,
                     0.322028823036E-10, -0.331465196389E-13, 0.255744251786E-16,
                     -0.125068871393E-19, 0.271443176145E-23}},
          {1664.5, {0.132900444085E+01, 0.334509311344E-02, 0.654805192818E-05,
                    -0.164856259209E-08, 0.129989605174E-13}},
          {1768.1, {0.146628232636E+03, -0.258430516752E+00, 0.163693574641E-03,
                    -0.330439046987E-07, -0.943223690612E-14}}}},
        {3, "T", -4.865, 20.869, -270.0, 0.4,
         {{0.0, {0.0, 0.387481063640E-01, 0.441944343470E-04, 0.118443231050E-06,
                 0.200329735540E-07, 0.901380195590E-09, 0.226511565930E-10,
                 0.360711542050E-12, 0.384939398830E-14, 0.282135219250E-16,
                 0.142515947790E-18, 0.487686622860E-21, 0.107955392700E-23,
                 0.139450270620E-26, 0.797951539270E-30}},
          {400.0, {0.0, 0.387481063640E-01, 0.332922278800E-04, 0.206182434040E-06,
                   -0.218822568460E-08, 0.109968809280E-10, -0.308157587720E-13,
                   0.454791352900E-16, -0.275129016730E-19}}}},
        {4, "J", -6.159, 42.922, -210.0, 0.25,
         {{760.0, {0.0, 0.503811878150E-01, 0.304758369300E-04, -0.856810657200E-07,
                   0.132281952950E-09, -0.170529583370E-12, 0.209480906970E-15,
                   -0.125383953360E-18, 0.156317256970E-22}},
          {1200.0, {0.296456256810E+03, -0.149761277860E+01, 0.317871039240E-02,
                    -0.318476867010E-05, 0.157208190040E-08, -0.306913690560E-12}}}},
        {5, "R", -0.0014716, 10.504691, -50.0, 0.65,
         {{1064.18, {0.0, 0.528961729765E-02, 0.139166589782E-04, -0.238855693017E-07,
                     0.356916001063E-10, -0.462347666298E-13, 0.500777441034E-16,
                     -0.373105886191E-19, 0.157716482367E-22, -0.281038625251E-26}}}},
        {6, "E", -5.24275, 76.354454, -270.0, 0.4,
         {{0.0, {0.0, 0.586655087080E-01, 0.454109771240E-04, -0.779980486860E-06,
                 -0.258001608430E-07, -0.594525830570E-09, -0.932140586670E-11,
                 -0.102876055340E-12, -0.803701236210E-15, -0.439794973910E-17,
                 -0.164147763550E-19, -0.396736195160E-22, -0.558273287210E-25,
                 -0.346578420130E-28}},
          {1000.0, {0.0, 0.586655087100E-01, 0.450322755820E-04, 0.289084072120E-07,
                    -0.330568966520E-09, 0.650244032700E-12, -0.191974955040E-15,
                    -0.125366004970E-17, 0.214892175690E-20, -0.143880417820E-23,
                    0.359608994810E-27}}}},
        {0, "B", 0.291, 13.814, 0.0, 0.7, // 0.291 mV: 250 degC
         {{630.615, {0.0, -0.246508183460E-03, 0.590404211710E-05, -0.132579316360E-08,
                     0.156682919010E-11, -0.169445292400E-14, 0.629903470940E-18}},
          {1820.0, {-0.389381686210E+01, 0.285717474700E-01, -0.848851047850E-04,
                    0.157852801640E-06, -0.168353448640E-09, 0.111097940130E-12,
                    -0.445154310330E-16, 0.989756408210E-20, -0.937913302890E-24}}}},
    };
    // clang-format on
    return checks;
}

double ReferenceMv(const ThermocoupleCheck& tc, double t) {
    const auto& ranges = tc.reference;
    // The search stops before the last range, so a t above every highC falls to the last one and
    // the iterator can always be read. This needs at least one range.
    const auto it = std::find_if(ranges.begin(), ranges.end() - 1,
                                 [t](const ReferenceRange& r) { return t <= r.highC; });
    double e = 0.0;
    // Evaluates the polynomial from the highest coefficient down: for c0, c1, c2 it computes (c2 *
    // t + c1) * t + c0, without any powers.
    for (auto c = it->c.rbegin(); c != it->c.rend(); ++c)
        e = e * t + *c;
    // Type K alone has an additional exponential term, and only above 0 degrees. It peaks at about
    // 0.119 mV at 126.9686 degrees.
    if (tc.code == 1 && t > 0.0) {
        e += 0.118597600000E+00 * std::exp(-0.118343200000E-03 * (t - 126.9686) * (t - 126.9686));
    }
    return e;
}

// The temperature whose reference EMF is mv (every reference function rises over its range).
double ReferenceTemperature(const ThermocoupleCheck& tc, double mv) {
    double low = tc.fromC, high = tc.reference.back().highC;
    // Bisection: a midpoint whose voltage is below mv becomes the new low, any other the new high.
    // A hundred halvings shrink an interval of some 2000 degrees to the precision of a double, so
    // no tolerance is needed.
    for (int i = 0; i < 100; ++i) {
        const double mid = (low + high) / 2;
        (ReferenceMv(tc, mid) < mv ? low : high) = mid;
    }
    return low;
}

TEST(TemperatureReference, ThermocouplesWithinTheirFitsOverTheirRange) {
    for (const ThermocoupleCheck& tc : Checks()) {
        // The limits are given in millivolts, so they are first turned into temperatures; only
        // readings the conversion does not cut off are then compared.
        const double from = ReferenceTemperature(tc, tc.lowMv);
        const double to = ReferenceTemperature(tc, tc.highMv);
        std::vector<double> temps;
        for (double t = from; t <= to; t += 0.1)
            temps.push_back(t);
        // Repeated adding of 0.1 seldom lands on the upper end, so it is appended to make sure the
        // limit itself is checked.
        temps.push_back(to);
        std::vector<float> values;
        for (double t : temps)
            values.push_back(static_cast<float>(ReferenceMv(tc, t) / 1000.0));
        ASSERT_EQ(TX_TcTemp(values.data(), static_cast<int>(values.size()), tc.code, 1), 1);
        double worst = 0.0, worstAt = from;
        for (std::size_t i = 0; i < temps.size(); ++i) {
            // The call has replaced each voltage by a temperature, at the same index as the one it
            // was made from.
            const double error = std::fabs(values[i] - temps[i]);
            if (error > worst) worst = error, worstAt = temps[i];
        }
        // One check per type, after the loop, reports the worst point instead of thousands of
        // single failures.
        EXPECT_LE(worst, tc.boundC) << "type " << tc.name << " from " << from << " to " << to
                                    << " degC, worst at " << worstAt;
    }
}

// IEC 60751 Pt100: R = 100 (1 + A t + B t^2 + C (t - 100) t^3), the C term below 0 degC only.
double Pt100Ohms(double t) {
    constexpr double a = 3.9083E-3, b = -5.775E-7, c = -4.183E-12;
    // At 100 degrees this is 100 * (1 + 0.39083 - 0.005775), about 138.51 ohms. At -200 the last
    // term adds -0.01004 inside the brackets and the result is about 18.52 ohms.
    return 100.0 * (1.0 + a * t + b * t * t + (t < 0.0 ? c * (t - 100.0) * t * t * t : 0.0));
}

TEST(TemperatureReference, RtdWithinATenthOfIec60751From200BelowTo100) {
    std::vector<double> temps;
    // Each temperature is computed from its index, so no rounding error builds up and both ends,
    // -200 and 100, are included: 6001 values.
    for (int i = 0; i <= 6000; ++i)
        temps.push_back(-200.0 + 0.05 * i);
    std::vector<float> values;
    for (double t : temps)
        values.push_back(static_cast<float>(Pt100Ohms(t) / 1000.0));
    // Converting all readings in one call also covers the change of formula at 100 ohms within a
    // single array.
    ASSERT_EQ(TX_RtdTemp(values.data(), static_cast<int>(values.size()), 1), 1);
    for (std::size_t i = 0; i < temps.size(); ++i) {
        EXPECT_NEAR(values[i], temps[i], 0.1) << temps[i] << " degC";
    }
}

} // namespace
