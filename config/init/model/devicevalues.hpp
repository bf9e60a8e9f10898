// The value forms every logical device is made of: a setting held twice (the committed text
// that a save writes, the working text that the Initialization Settings dialog edits), lists
// held twice, and the small text rules the device classes share.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "capsentry.hpp"
#include "configtext.hpp"

namespace vcfg {

// Marks a setting that the board's capabilities do not offer: never written, never edited.
inline constexpr const char* kNotSupported = "NotSupported";

// Empties dst and appends a copy of every string of src in order; 1.
int CopyStringList(const CStringList& src, CStringList& dst);

struct CSettingPair {
    std::string committed;
    std::string working;

    // A value read from the file or given as a default: both copies alike.
    void Set(const std::string& text) { committed = working = text; }
    void Commit() { committed = working; }
    void Revert() { working = committed; }
};

struct CListPair {
    CStringList committed;
    CStringList working;

    void Clear() {
        committed.clear();
        working.clear();
    }
    // A list of the one entry text, committed and working.
    void Set(const std::string& text) { committed = working = {text}; }
    void Commit() { CopyStringList(working, committed); }
    void Revert() { CopyStringList(committed, working); }
    // The committed list as the working one too, after a reader changed it.
    void Sync() { CopyStringList(committed, working); }
};

// A per-channel setting: the n-th value belongs to the n-th channel.
struct CChannelValueList {
    CListPair channels;
    CListPair values;

    void Commit() {
        channels.Commit();
        values.Commit();
    }
    void Revert() {
        channels.Revert();
        values.Revert();
    }
};

// The Initialization Settings tree's items that show a device. The device itself neither sets
// nor reads them; the tree keeps one handle per setting item, under the item's key.
struct CDeviceTreeItems {
    TreeItemHandle hBoard = nullptr;
    TreeItemHandle hDevice = nullptr;
    std::map<std::string, TreeItemHandle> hSettings;

    void Clear() {
        hBoard = hDevice = nullptr;
        hSettings.clear();
    }
    // The handle of the setting item of key (null when the tree shows none).
    TreeItemHandle Setting(const std::string& key) const {
        auto it = hSettings.find(key);
        return it == hSettings.end() ? nullptr : it->second;
    }
};

// "NotSupported" in any case.
bool IsNotSupported(std::string_view text);

// 0 when the list is empty, 1 when text equals one of its labels without regard to case,
// -1 otherwise.
int IsCapsChoice(const CCapsList& list, std::string_view text);

// The code of the first entry whose label equals text without regard to case (as the core
// library looks a choice up); -1 when none does.
int CapsCode(const CCapsList& list, std::string_view text);

// The label of the list's first entry, or fallback when the list is empty.
std::string FirstLabel(const CCapsList& list, const char* fallback = kNotSupported);
// The value text of a capabilities key, or fallback when the capabilities lack it.
std::string CapsText(const CCapsValue& value, const char* fallback = kNotSupported);
// True for a capabilities text that reads "YES" in any case.
bool CapsSaysYes(const CCapsValue& value);

// atol: leading white space, a sign and decimal digits; 0 without digits. Saturates far
// beyond the 32-bit range instead of overflowing.
long long DecimalValue(std::string_view text);
// The leading decimal digits of text ("" when it does not start with one).
std::string LeadingDigits(std::string_view text);

// The number of expansion-panel positions of a device: MaxNumExpPanels read as a decimal
// number, held to 0..kMaxPanelSlots so that a wild capabilities value cannot make the readers
// run away.
inline constexpr int kMaxPanelSlots = 256;
int PanelSlots(const CCapsValue& maxNumExpPanels);

// The entries of a list key: the text split at any of separators, empty pieces skipped.
CStringList SplitEntries(std::string_view text, std::string_view separators);
// The text of an entry behind its "(" and any blanks; false when the entry has no "(" or
// nothing but blanks follows it.
bool TextAfterBracket(std::string_view entry, std::string_view* rest);
// The text up to the first of the stop characters (the whole text when there is none).
std::string_view TextBefore(std::string_view text, std::string_view stops);

// The channel bounds of a list reader: a channel below low reads as lowText, one above high
// as highText (the device's MinStartChan and MaxEndChan texts).
struct CChannelBounds {
    long long low;
    long long high;
    const std::string& lowText;
    const std::string& highText;

    CChannelBounds(const std::string& minText, const std::string& maxText)
        : low(DecimalValue(minText)), high(DecimalValue(maxText)), lowText(minText),
          highText(maxText) {}
    const std::string& Apply(const std::string& entry, long long channel) const {
        return channel < low ? lowText : channel > high ? highText : entry;
    }
};

// The configuration's number forms (VornConfig's ParseInt with its own invalid marker).
bool IsConfigNumber(const std::string& text);
int ConfigNumber(const std::string& text);

} // namespace vcfg
