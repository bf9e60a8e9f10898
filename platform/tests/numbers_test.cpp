// Locale-independent number conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "vornplat/numbers.h"

namespace {

// The consumed count starts at the beginning of the text, so blanks and sign are included: "
// \t-17xyz" gives 3 blanks + 3 characters = 6.
struct LongCase {
    const char* text;
    std::int32_t value;
    int consumed; // characters converted; 0 = nothing
};

// The prefix picks the base: "017" is octal, 8 + 7 = 15, while "08" stops after its zero because 8
// is no octal digit. "0x" without a hex digit converts only the zero. Values out of range are
// clamped but all their digits are still consumed, and "0xFFFFFFFF" becomes INT32_MAX, not -1.
const LongCase kLongCases[] = {
    {"0", 0, 1},
    {"42", 42, 2},
    {"  \t-17xyz", -17, 6},
    {"+5", 5, 2},
    {"0x1C", 28, 4},
    {"0X1c", 28, 4},
    {"017", 15, 3},
    {"08", 0, 1},
    {"0x", 0, 1},
    {"0xg", 0, 1},
    {"-0x10", -16, 5},
    {"12abc", 12, 2},
    {"2147483647", INT32_MAX, 10},
    {"2147483648", INT32_MAX, 10},
    {"99999999999999999999999", INT32_MAX, 23},
    {"-2147483648", INT32_MIN, 11},
    {"-2147483649", INT32_MIN, 11},
    {"0xFFFFFFFF", INT32_MAX, 10},
    {"", 0, 0},
    {"-", 0, 0},
    {"abc", 0, 0},
    {" ", 0, 0},
};

TEST(ParseLong32, Table) {
    for (const LongCase& c : kLongCases) {
        // The parser must set end even when nothing converts, pointing it back at the text;
        // otherwise the subtraction below would be meaningless.
        const char* end = nullptr;
        EXPECT_EQ(vp::ParseLong32(c.text, &end), c.value) << '"' << c.text << '"';
        EXPECT_EQ(int(end - c.text), c.consumed) << '"' << c.text << '"';
    }
}

struct DoubleCase {
    const char* text;
    double value;
    int consumed;
};

// Unlike strtod, infinities, NaN and hex floats are not accepted, so "0x10" yields just its
// leading zero. An exponent without digits is given back: "1e+" consumes 1 character.
const DoubleCase kDoubleCases[] = {
    {"0", 0.0, 1},
    {"0.0", 0.0, 3},
    {"1.5", 1.5, 3},
    {" -2.5e3Hz", -2500.0, 7},
    {"+.5", 0.5, 3},
    {"5.", 5.0, 2},
    {"1e", 1.0, 1},
    {"1e+", 1.0, 1},
    {"100000", 100000.0, 6},
    {"inf", 0.0, 0},
    {"-INFINITY", 0.0, 0},
    {"nan", 0.0, 0},
    {"0x10", 0.0, 1},
    {"0x1p3", 0.0, 1},
    {".", 0.0, 0},
    {"", 0.0, 0},
    {"abc", 0.0, 0},
};

TEST(ParseDouble, Table) {
    for (const DoubleCase& c : kDoubleCases) {
        const char* end = nullptr;
        EXPECT_EQ(vp::ParseDouble(c.text, &end), c.value) << '"' << c.text << '"';
        EXPECT_EQ(int(end - c.text), c.consumed) << '"' << c.text << '"';
    }
}

TEST(ParseDouble, OutOfRangeLikeTheCRuntime) {
    EXPECT_EQ(vp::ParseDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(vp::ParseDouble("-1e999"), -HUGE_VAL);
    EXPECT_EQ(vp::ParseDouble("1e-999"), 0.0);
    // The direction of a range error comes from the number's magnitude, not from the sign
    // of its exponent alone.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // This is 1e400 times 1e-10, or 1e390, which overflows a double despite the negative exponent.
    const std::string huge = "1" + std::string(400, '0') + "e-10";
    const std::string hugeFraction = "-1" + std::string(400, '0') + ".5";
    // Here 1e-6 times 1e-350 gives 1e-356, below the smallest subnormal.
    const std::string tinyExponent = "0.000001e-350";
    EXPECT_EQ(vp::ParseDouble(tiny.c_str()), 0.0);
    EXPECT_EQ(vp::ParseDouble(huge.c_str()), HUGE_VAL);
    EXPECT_EQ(vp::ParseDouble(hugeFraction.c_str()), -HUGE_VAL);
    EXPECT_EQ(vp::ParseDouble(tinyExponent.c_str()), 0.0);
    // The exponent does not fit even 64 bits, so it must saturate rather than wrap round and
    // change sign.
    EXPECT_EQ(vp::ParseDouble("0.0001e+99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(vp::ParseDouble("1000e-99999999999999999999"), 0.0);
}

TEST(Numbers, IgnoreTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string it returned, so the name is copied before
    // switching.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(vp::ParseDouble("1.25"), 1.25);
    EXPECT_EQ(vp::FormatDouble(1.25), "1.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatDouble, RoundTrips) {
    // 0.1 and 1e-7 have no exact binary form, and six significant digits would lose the end of
    // 123456789.125.
    for (double v : {0.0, 1.0, 0.1, 62500.0, 1e-7, 123456789.125, -3.5}) {
        std::string s = vp::FormatDouble(v);
        EXPECT_EQ(vp::ParseDouble(s.c_str()), v) << s;
    }
}

} // namespace
