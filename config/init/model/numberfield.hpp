// The numbers the settings dialogs take: rates, lengths, counts, buffer numbers and sizes and
// the filter frequency, each in the form the core library reads for its key and within the
// limits the device's capabilities give. A text that passes here is one the core library takes
// from the board initialization file.
#pragma once

#include <string>

#include "capsentry.hpp"

namespace vcfg {

enum class NumberForm {
    Real,  // a rate in hertz: decimal digits with an optional fraction and exponent
    Whole, // a count, or a rate in other units: decimal, "0x" hexadecimal or leading-zero octal
};

// What a field takes: its form and the capabilities' limits as their texts ("" where the
// capabilities give none; a limit that is no number does not bound either).
struct CNumberRule {
    NumberForm form = NumberForm::Whole;
    std::string min;
    std::string max;
};

// The limits the capabilities give as min and max (either may be null or absent); the rate
// rules are in hertz.
CNumberRule HertzRule(const CCapsValue* min, const CCapsValue* max);
CNumberRule WholeRule(const CCapsValue* min, const CCapsValue* max);
// The buffer limits: a maximum of -1 means none.
CNumberRule BufferRule(const CCapsValue* min, const CCapsValue* max);
// A rate's rule in the units chosen: in hertz the rate's own, in any other units a whole
// number without limits (the core library checks only rates in hertz).
CNumberRule InUnits(const CNumberRule& hertz, const std::string& units);

// Checks the text of the field called name (as its label reads). True when it holds a number
// of the rule's form (blanks around it are dropped, a zero becomes "0") within its limits;
// *text then holds the number as it is to be written. Otherwise *message says what the field
// takes and the text is left alone.
bool CheckNumberField(const std::string& name, const CNumberRule& rule, std::string* text,
                      std::string* message);

} // namespace vcfg
