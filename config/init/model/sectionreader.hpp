// Reading one [LogicalDevice<n>] section into a device: the tests a value must pass before it
// replaces a setting. A key that is missing or empty, or a value that fails its test, leaves
// the setting as it was; an accepted value is stored as read, committed and working alike.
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

    // Any text.
    void Text(const char* key, CSettingPair& setting) const;
    // A truth value: what ParseBool takes as 0 or 1.
    void Truth(const char* key, CSettingPair& setting) const;
    // A number: what ParseInt takes. def stands in for a missing key.
    void Number(const char* key, CSettingPair& setting, const char* def = "") const;
    // The same into a value held once; true when taken.
    bool Number(const char* key, std::string& value) const;
    // NumOfBuffers and BufferSize, as numbers, when the capabilities' BufferSupport is "YES".
    // A key that a section lacks takes the value that the core library gives a device without
    // a section (MinBuffers, MinBufferSize): for the section itself it would make no buffers
    // or refuse the device, and the file is written again with both keys. When the section is
    // not there at all (no DeviceType: a file not yet written) the device keeps its defaults.
    void BufferKeys(CSettingPair& count, CSettingPair& size, const CCapsValue& support,
                    const CCapsValue& minBuffers, const CCapsValue& minSize) const;
    // A choice: one of the labels of list, in any case (never when the list is empty).
    void Choice(const char* key, const CCapsList& list, CSettingPair& setting) const;
    // Rate units: "HERTZ" or "TICS", and "MSECONDS" when allowed, in any case.
    void Units(const char* key, CSettingPair& setting, bool allowMseconds) const;
    // A rate in units: in hertz a real number held to min..max (the minimum replaces a value
    // outside), in other units a number or else "10000".
    void Rate(const char* key, CSettingPair& setting, const std::string& units,
              const CCapsValue& min, const CCapsValue& max) const;
    // A number held to min..max; the minimum replaces a value outside.
    void Bounded(const char* key, CSettingPair& setting, const CCapsValue& min,
                 const CCapsValue& max) const;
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
    const std::string& m_file;
    const std::string& m_section;
};

} // namespace vcfg
