// The texts and small text rules that the channel-list families share: the messages they show,
// the names of input configurations and data offsets with their board-initialization-file
// codes, and the reading of channel texts.
#pragma once

#include <string>
#include <string_view>

namespace vcfg {

inline constexpr const char* kMsgInvalidChannels = "Invalid channel(s) removed from list";
inline constexpr const char* kMsgRemoveChannels =
    "This will remove some channels from the list.\n\nContinue?";
inline constexpr const char* kMsgDmaListInvalid =
    "Current Channel List is not valid in DMA mode\nClearing Channel List";
// %d: the odd channel of the pair.
inline constexpr const char* kMsgDifferentialPair =
    "Changing to Differential will remove channel %d from the list.\n\nContinue?";

inline constexpr const char* kNone = "NONE";
inline constexpr const char* kDifferential = "DIFFERENTIAL";
inline constexpr const char* kSingleEnded = "SINGLE_ENDED";
inline constexpr const char* kPseudoDifferential = "PSEUDO_DIFFERENTIAL";
inline constexpr const char* kVoltage = "Voltage";
inline constexpr const char* kPlaceholder = "-";
// What files of earlier versions hold for a thermocouple channel without a type of its own.
inline constexpr const char* kUntypedTc = "BNBS";

// A name and its code in the board initialization file's per-channel lists.
struct CNameCode {
    const char* name;
    const char* code;
};

inline constexpr CNameCode kInputConfigCodes[] = {
    {kDifferential, "DI"},
    {kSingleEnded, "SE"},
    {kPseudoDifferential, "PD"},
};
inline constexpr CNameCode kDataOffsetCodes[] = {
    {"BIPOLAR", "BIP"},
    {"UNIPOLAR", "UNI"},
};

// The name of a stored code or of a name itself (any case), or the text itself when it is
// neither. A full name in another case ("single_ended", as the core library spells it) must
// come out as the name, or it would be saved as "ERROR", which the core library refuses.
template <std::size_t N>
std::string NameOfCode(const CNameCode (&table)[N], const std::string& text);
// The code of a name (exact), or other for a text that names nothing.
template <std::size_t N>
std::string CodeOfName(const CNameCode (&table)[N], const std::string& text, const char* other);

bool SameText(std::string_view a, std::string_view b); // without regard to case

// The number of a channel text: its leading decimal digits, or -1 when it does not begin with
// a digit. Long digit runs saturate at kChannelNumberCap, so a wild text cannot overflow.
inline constexpr int kChannelNumberCap = 99999;
int ChannelNumber(std::string_view text);
// True for channel numbers that per-channel values exist for.
constexpr bool IsChannelIndex(int ch) {
    return ch >= 0 && ch < 256;
}

// The message text with its %d filled in.
std::string FormatChannelMessage(const char* format, int channel);

template <std::size_t N>
std::string NameOfCode(const CNameCode (&table)[N], const std::string& text) {
    for (const CNameCode& entry : table)
        if (SameText(text, entry.code) || SameText(text, entry.name)) return entry.name;
    return text;
}

template <std::size_t N>
std::string CodeOfName(const CNameCode (&table)[N], const std::string& text, const char* other) {
    for (const CNameCode& entry : table)
        if (text == entry.name) return entry.code;
    return other;
}

} // namespace vcfg
