// Reading one [LogicalDevice<n>] section into a device: the tests a value must pass before it
// replaces a setting. A value that fails its test leaves the setting as it was; an accepted
// value is stored as read, committed and working alike.
//
// A key that is missing (or empty) in a section that is there takes what the core library
// uses for it when it reads the same section, so that the file the utility writes again means
// what the old one meant; a section that is not there at all (no DeviceType: a file not yet
// written) leaves the device at its defaults. A setting the capabilities do not offer
// ("NotSupported") is never written, so the core library finds it missing either way.
#pragma once

#include <string>

#include "capsentry.hpp"
#include "devicevalues.hpp"

namespace vcfg {

class CSectionReader {
  public:
    CSectionReader(const std::string& file, const std::string& section)
        : m_file(file), m_section(section) {}

    // The key's text as the utility reads its keys, into a buffer of size bytes (so at most
    // size - 1 characters); def when the key is missing. False when the text is empty.
    bool Get(const char* key, std::string* text, int size = kProfileBuffer,
             const char* def = "") const;
    // A list key's text, whole: a hand-edited key longer than a buffer would lose the entries
    // behind the cut, and the next save would write the loss. False when the text is empty.
    bool GetList(const char* key, std::string* text) const;

    // True when the section is there: it names a DeviceType.
    bool Present() const;
    // True when key is missing (or empty) in a section that is there.
    bool Missing(const char* key) const;

    // Any text; missing: whenMissing (when given).
    void Text(const char* key, CSettingPair& setting, const char* whenMissing = nullptr) const;
    // A truth value: what ParseBool takes as 0 or 1; missing: whenMissing (when given).
    void Truth(const char* key, CSettingPair& setting, const char* whenMissing = nullptr) const;
    // A number: what ParseInt takes. def stands in for a missing key.
    void Number(const char* key, CSettingPair& setting, const char* def = "") const;
    // The same into a value held once; true when taken.
    bool Number(const char* key, std::string& value) const;
    // A continuous run needs a second buffer to fill while the application reads the first,
    // and the core library refuses to start one with a single buffer: a count the section did
    // not give becomes 2 when cycleMode (already read) is the continuous one of cycleModes and
    // maxBuffers allows it.
    void ContinuousBuffers(CSettingPair& count, const CSettingPair& cycleMode,
                           const CCapsList& cycleModes, const CCapsValue& maxBuffers) const;
    // A choice: one of the labels of list, in any case (never when the list is empty).
    void Choice(const char* key, const CCapsList& list, CSettingPair& setting) const;
    // Rate units: "HERTZ" or "TICS", and "MSECONDS" when allowed, in any case.
    void Units(const char* key, CSettingPair& setting, bool allowMseconds) const;
    // A rate in units: in hertz a real number held to min..max (the minimum replaces a value
    // outside), in other units a number or else "10000". Missing: the text of the capabilities'
    // whenMissing (the core library's limit for it) through the same rule; kept when the
    // capabilities lack it (the core's rate of -1 would be refused once written).
    void Rate(const char* key, CSettingPair& setting, const std::string& units,
              const CCapsValue& min, const CCapsValue& max,
              const CCapsValue* whenMissing = nullptr) const;
    // A number held to min..max; the minimum replaces a value outside. Missing: as Rate.
    void Bounded(const char* key, CSettingPair& setting, const CCapsValue& min,
                 const CCapsValue& max, const CCapsValue* whenMissing = nullptr) const;
    // Reads key into both copies when the read passes accept.
    template <class Accept> void Read(const char* key, CSettingPair& setting, Accept accept) const {
        std::string text;
        if (Get(key, &text) && accept(text)) setting.Set(text);
    }

    const std::string& File() const { return m_file; }
    const std::string& Section() const { return m_section; }

    // The minimum when value lies outside min..max (a missing bound does not bound). Also
    // for defaults, so that what is written reads back unchanged.
    static void HoldInRange(std::string& value, const CCapsValue& min, const CCapsValue& max);

  private:
    // The text a rate or bounded number reads: the key's, or for a missing key the text of
    // whenMissing. False when there is none.
    bool RuleText(const char* key, const CSettingPair& setting, const CCapsValue* whenMissing,
                  std::string* text) const;

    const std::string& m_file;
    const std::string& m_section;
    mutable int m_present = -1; // unknown until asked
};

} // namespace vcfg
