/*
 * Moves values from one section of a profile file into a device's settings, each through a test.
 * Most readers go through Read, which fetches with Get and stores only what the test accepts; Rate
 * and Bounded take their text from RuleText, which may put a capability limit in place of a
 * missing key, and then hold it to its range. Order matters to the caller: the units must be read
 * before the rate, and the cycle mode before ContinuousBuffers. The reader keeps references to the
 * file and section names, so both strings must outlive it.
 */
#include "sectionreader.hpp"

#include <cstring>
#include <vector>

#include "vorn/cfgtext.h"
#include "vorn/devices.h"
#include "vornplat/numbers.h"
#include "vornplat/profile.h"
#include "vornplat/text.h"

namespace vcfg {

bool CSectionReader::Get(const char* key, std::string* text, int size, const char* def) const {
    // size must be above 0, because the text is taken up to the terminator. The buffer starts
    // zeroed, so if nothing is written to it the text is empty.
    std::vector<char> buf(static_cast<std::size_t>(size));
    vp::ProfileGetString(m_section.c_str(), key, def, buf.data(), size, m_file.c_str());
    text->assign(buf.data());
    return !text->empty();
}

bool CSectionReader::GetList(const char* key, std::string* text) const {
    *text = vp::ProfileGet(m_section.c_str(), key, "", m_file.c_str());
    text->resize(std::strlen(text->c_str())); // as a C buffer would hold it
    return !text->empty();
}

bool CSectionReader::Present() const {
    // The file is asked once per reader; a DeviceType written later goes unnoticed by this one.
    if (m_present < 0) {
        std::string type;
        m_present = Get("DeviceType", &type) ? 1 : 0;
    }
    return m_present == 1;
}

bool CSectionReader::Missing(const char* key) const {
    std::string text;
    return !Get(key, &text) && Present();
}

void CSectionReader::Text(const char* key, CSettingPair& setting, const char* whenMissing) const {
    Read(key, setting, [](const std::string&) { return true; });
    // Read passes over an empty key, so the setting still holds its old value here until the
    // fallback replaces it.
    if (whenMissing && Missing(key)) setting.Set(whenMissing);
}

void CSectionReader::Truth(const char* key, CSettingPair& setting, const char* whenMissing) const {
    Read(key, setting, [](const std::string& t) { return vorn::ParseBool(t.c_str()) >= 0; });
    // A setting marked "NotSupported" keeps that mark and does not take the fallback.
    if (whenMissing && !IsNotSupported(setting.committed) && Missing(key)) setting.Set(whenMissing);
}

void CSectionReader::Number(const char* key, CSettingPair& setting, const char* def) const {
    std::string text;
    // Present is not asked, so def also serves a section that is absent. It must pass the same
    // number test as a text from the file.
    if (Get(key, &text, kProfileBuffer, def) && IsConfigNumber(text)) setting.Set(text);
}

bool CSectionReader::Number(const char* key, std::string& value) const {
    std::string text;
    if (!Get(key, &text) || !IsConfigNumber(text)) return false;
    value = text;
    return true;
}

void CSectionReader::ContinuousBuffers(CSettingPair& count, const CSettingPair& cycleMode,
                                       const CCapsList& cycleModes,
                                       const CCapsValue& maxBuffers) const {
    constexpr int kTwo = 2;
    if (IsNotSupported(count.committed) || !Missing("NumOfBuffers")) return;
    if (CapsCode(cycleModes, cycleMode.committed) != vorn::kCycleContinuous) return;
    if (ConfigNumber(count.committed) >= kTwo) return;
    // Without a capability entry the maximum counts as unlimited. A count of "1" becomes "2" when
    // the maximum is -1 or 8, but stays "1" when the maximum is 1.
    const int max = maxBuffers ? ConfigNumber(maxBuffers->m_value) : -1;
    if (max == -1 || max >= kTwo) count.Set(std::to_string(kTwo));
}

void CSectionReader::Choice(const char* key, const CCapsList& list, CSettingPair& setting) const {
    Read(key, setting, [&](const std::string& t) { return IsCapsChoice(list, t) == 1; });
}

void CSectionReader::Units(const char* key, CSettingPair& setting, bool allowMseconds) const {
    Read(key, setting, [&](const std::string& t) {
        return vp::AsciiIEquals(t, "HERTZ") || vp::AsciiIEquals(t, "TICS") ||
               (allowMseconds && vp::AsciiIEquals(t, "MSECONDS"));
    });
}

void CSectionReader::HoldInRange(std::string& value, const CCapsValue& min, const CCapsValue& max) {
    // Without a minimum, even a value above max is kept.
    if (!min) return; // nothing to fall back on
    const double v = vp::ParseDouble(value.c_str());
    // With limits 1 and 100, "150" becomes "1", not "100". A value inside the limits keeps its own
    // spelling.
    if (vp::ParseDouble(min->m_value.c_str()) > v ||
        (max && vp::ParseDouble(max->m_value.c_str()) < v))
        value = min->m_value;
}

bool CSectionReader::RuleText(const char* key, const CSettingPair& setting,
                              const CCapsValue* whenMissing, std::string* text) const {
    if (IsNotSupported(setting.committed)) return false;
    if (Get(key, text)) return true;
    // Only a section that is there takes the capability's text; otherwise the caller leaves the
    // setting alone.
    if (!whenMissing || !*whenMissing || !Present()) return false;
    *text = (*whenMissing)->m_value;
    return !text->empty();
}

void CSectionReader::Rate(const char* key, CSettingPair& setting, const std::string& units,
                          const CCapsValue& min, const CCapsValue& max,
                          const CCapsValue* whenMissing) const {
    std::string text;
    if (!RuleText(key, setting, whenMissing, &text)) return;
    if (vp::AsciiIEquals(units, "HERTZ")) {
        // Starting from the committed value gives unreadable text something to fall back on. A
        // text that parses to zero is taken only as "0", so "0.0" keeps the committed rate.
        // Whichever value is chosen is then held to the limits, so "0" with a minimum of 1 ends as
        // "1".
        std::string value = setting.committed;
        if (vp::ParseDouble(text.c_str()) != 0.0 || text == "0") value = text;
        HoldInRange(value, min, max);
        setting.Set(value);
    } else {
        // min and max are not applied here, since they are limits in hertz.
        setting.Set(IsConfigNumber(text) ? text : "10000");
    }
}

void CSectionReader::Bounded(const char* key, CSettingPair& setting, const CCapsValue& min,
                             const CCapsValue& max, const CCapsValue* whenMissing) const {
    std::string text;
    // Unlike Rate, text that is no number leaves the setting unchanged. A fallback text passes
    // through the same test and limits as one from the file.
    if (!RuleText(key, setting, whenMissing, &text) || !IsConfigNumber(text)) return;
    HoldInRange(text, min, max);
    setting.Set(text);
}

} // namespace vcfg
