// The numbers the settings dialogs take: the forms the core library reads, whatever the user's
// locale, and the limits of the capabilities.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "numberfield.hpp"

namespace {

using namespace vcfg;

// Null text gives a null value, the same as a capability that is absent. Otherwise the result is a
// plain value holding the text as given, so a limit reaches the rules unparsed.
CCapsValue Limit(const char* text) {
    if (!text) return nullptr;
    auto value = std::make_unique<CCapsEntry>();
    value->m_kind = CCapsEntry::kPlainValue;
    value->m_value = text;
    return value;
}

// One row of the table. The taken text gives both the verdict and the form the field must have
// afterwards, so " 100 " expects "100". The message is compared for refused rows alone, so
// accepted rows can leave it empty.
struct NumberCase {
    CNumberRule rule;
    const char* text;
    const char* taken; // null: refused
    const char* message = "";
};

TEST(NumberFieldTest, FormsAndLimits) {
    const CCapsValue one = Limit("1"), big = Limit("100000"), zero = Limit("0"), ten = Limit("10"),
                     thousand = Limit("1000"), none = Limit("-1");
    // Both ends belong to the range: "100000" is taken, "100001" and "0.5" are refused.
    const CNumberRule hertz = HertzRule(&one, &big);
    // With a lower limit of 0 a zero passes the range check, so these rows can show how "0.0" and
    // "-0" are rewritten.
    const CNumberRule fromZero = HertzRule(&zero, &ten);
    // Whole numbers may be hexadecimal and stay as typed: "0x10" is 16, within 1 to 1000, and is
    // not turned into decimal.
    const CNumberRule counts = WholeRule(&one, &thousand);
    // A maximum of -1 also changes the message, which then names the lower limit alone.
    const CNumberRule buffers = BufferRule(&one, &none);
    const char* const kRate = "Rate must be a number from 1 to 100000, written with a point "
                              "before any decimals.";
    const char* const kCounts = "Rate must be a whole number from 1 to 1000.";
    const NumberCase cases[] = {
        {hertz, "2500.5", "2500.5"},
        {hertz, " 100 ", "100"},
        {hertz, "1e3", "1e3"},
        {hertz, "100000", "100000"},
        {hertz, "2500,5", nullptr, kRate}, // a decimal comma, as some locales write it
        {hertz, "abc", nullptr, kRate},
        {hertz, "", nullptr, kRate},
        {hertz, "100001", nullptr, kRate},
        {hertz, "0.5", nullptr, kRate},
        {hertz, "12abc", nullptr, kRate},
        {hertz, "inf", nullptr, kRate},
        {hertz, "nan", nullptr, kRate},
        {hertz, "1e999", nullptr, kRate},
        {fromZero, "0.0", "0"}, // the core library takes a zero rate only as "0"
        {fromZero, "-0", "0"},
        {counts, "64", "64"},
        {counts, "0x10", "0x10"},
        {counts, "1.5", nullptr, kCounts},
        {counts, "1001", nullptr, kCounts},
        {counts, "0", nullptr, kCounts},
        {counts, " 5", "5"},
        {buffers, "100000", "100000"}, // -1: no maximum
        {buffers, "0", nullptr, "Rate must be a whole number of at least 1."},
        {WholeRule(nullptr, &ten), "11", nullptr, "Rate must be a whole number of at most 10."},
        {WholeRule(nullptr, nullptr), "2147483647", nullptr, "Rate must be a whole number."},
        {InUnits(hertz, "TICS"), "5000000", "5000000"}, // other units: no limits
        {InUnits(hertz, "tics"), "2.5", nullptr, "Rate must be a whole number."},
        {InUnits(hertz, "hertz"), "0.5", nullptr, kRate},
    };
    for (const NumberCase& c : cases) {
        // CheckNumberField rewrites the text it is given, so each row works on a copy and c.text
        // stays available for the comparison after a refusal.
        std::string text = c.text;
        std::string message;
        const bool taken = CheckNumberField("Rate", c.rule, &text, &message);
        EXPECT_EQ(taken, c.taken != nullptr) << c.text;
        if (c.taken) {
            EXPECT_EQ(text, c.taken) << c.text;
        } else {
            EXPECT_EQ(text, c.text) << "a refused text is left alone";
            EXPECT_EQ(message, c.message) << c.text;
        }
    }
}

} // namespace
