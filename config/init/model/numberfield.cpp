/*
 * Builds number rules from capability limits and checks a field's text against them. The rule
 * builders only copy the limits as text; CheckNumberField parses them later, together with the
 * field's text, using the one parser that the rule's form selects. A limit therefore counts only
 * when it is written in that same form. The outcome leaves through the pointers: the number as it
 * is to be written, or a sentence for the user.
 */
#include "numberfield.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "vornplat/numbers.h"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// The whole text is a real number as the core library reads rates (never "inf" or "nan").
bool ParseReal(const std::string& text, double* value) {
    const char* end = nullptr;
    *value = vp::ParseDouble(text.c_str(), &end);
    // An unmoved end means that no number was read at all; a tail after the number, as in "5 Hz",
    // fails the second test.
    return end != text.c_str() && *end == '\0' && std::isfinite(*value);
}

// The whole text is a number the core library's ParseInt takes.
bool ParseWhole(const std::string& text, double* value) {
    const char* end = nullptr;
    const std::int32_t number = vp::ParseLong32(text.c_str(), &end);
    // The limits arrive here untrimmed, so one with a leading space counts as no limit.
    if (end == text.c_str() || *end != '\0' || vp::IsSpace(text[0])) return false;
    if (number == std::numeric_limits<std::int32_t>::max()) return false; // its invalid marker
    *value = number;
    return true;
}

bool Parse(NumberForm form, const std::string& text, double* value) {
    return form == NumberForm::Real ? ParseReal(text, value) : ParseWhole(text, value);
}

std::string Text(const CCapsValue* value) {
    return value && *value ? (*value)->m_value : std::string();
}

} // namespace

CNumberRule HertzRule(const CCapsValue* min, const CCapsValue* max) {
    return {NumberForm::Real, Text(min), Text(max)};
}

CNumberRule WholeRule(const CCapsValue* min, const CCapsValue* max) {
    return {NumberForm::Whole, Text(min), Text(max)};
}

CNumberRule BufferRule(const CCapsValue* min, const CCapsValue* max) {
    CNumberRule rule = WholeRule(min, max);
    // An empty text does not parse, so CheckNumberField sees no upper bound. Kept as -1, the limit
    // would refuse every count from 0 up.
    if (rule.max == "-1") rule.max.clear();
    return rule;
}

CNumberRule InUnits(const CNumberRule& hertz, const std::string& units) {
    return vp::AsciiIEquals(units, "HERTZ") ? hertz : CNumberRule{NumberForm::Whole, {}, {}};
}

bool CheckNumberField(const std::string& name, const CNumberRule& rule, std::string* text,
                      std::string* message) {
    const std::string number(vp::TrimBlanks(*text));
    double value = 0.0, low = 0.0, high = 0.0;
    // A limit that fails to parse drops out of both the range test and the message.
    const bool hasLow = Parse(rule.form, rule.min, &low);
    const bool hasHigh = Parse(rule.form, rule.max, &high);
    // With whole limits 1 and 256, "0x10" counts as 16, passes and is stored as typed; "300" fails
    // and the message ends in "a whole number from 1 to 256."
    if (Parse(rule.form, number, &value) && (!hasLow || value >= low) &&
        (!hasHigh || value <= high)) {
        // The core library takes a rate of zero only when it is written "0".
        *text = rule.form == NumberForm::Real && value == 0.0 ? std::string("0") : number;
        return true;
    }
    std::string takes = rule.form == NumberForm::Real ? "a number" : "a whole number";
    if (hasLow && hasHigh)
        takes += " from " + rule.min + " to " + rule.max;
    else if (hasLow)
        takes += " of at least " + rule.min;
    else if (hasHigh)
        takes += " of at most " + rule.max;
    if (rule.form == NumberForm::Real) takes += ", written with a point before any decimals";
    *message = name + " must be " + takes + ".";
    return false;
}

} // namespace vcfg
