// Fixture of the list-call tests: a board whose analog input has gains, thermocouple types,
// input configurations and data offsets (and up to 200 channels), the two forms of a
// ListStruct, and runs of set calls each checked by the list's text afterwards.
#pragma once

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "devices.h"
#include "set_fixture.h"

namespace st {

inline ListStruct Text(const std::string& text) {
    ListStruct l{};
    l.form = 1;
    std::strncpy(l.text, text.c_str(), sizeof l.text - 1);
    return l;
}
inline ListStruct Array(std::vector<int> values, int count = INT_MIN) {
    ListStruct l{};
    l.form = 2;
    std::copy(values.begin(), values.end(), l.values);
    l.count = count == INT_MIN ? int(values.size()) : count;
    return l;
}
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + s;
    return out;
}

using SetFn = int (*)(int, const ListStruct*);
using GetFn = int (*)(int, ListStruct*);

inline std::string GetText(GetFn get, int h) {
    ListStruct l{};
    l.form = 1;
    int rc = get(h, &l);
    return rc == 1 ? std::string(l.text) : "rc " + std::to_string(rc);
}
inline std::vector<int> GetArray(GetFn get, int h) {
    ListStruct l{};
    l.form = 2;
    if (get(h, &l) != 1) return {-99};
    return std::vector<int>(l.values, l.values + l.count);
}

// One step: a set on the device, its result, and the list's text afterwards.
struct Step {
    const char* device;
    ListStruct input;
    int rc;
    const char* after; // null: not checked
};

class ListsTest : public SettingsTest {
  protected:
    void SetUp() override {
        IniDoc caps = SettingsCaps();
        caps.Set("ADC0", "GainSel0", "x1, 1, software");
        caps.Set("ADC0", "GainSel1", "x10, 10, software");
        caps.Set("ADC0", "TcSel0", "type_j, 4, software");
        caps.Set("ADC0", "TcSel1", "type_k, 1, software");
        caps.Set("ADC0", "InputConfigSel0", "single_ended, 220, software");
        caps.Set("ADC0", "InputConfigSel1", "differential, 200, software");
        caps.Set("ADC0", "InputConfigSel2", "pseudo_differential, 210, software");
        caps.Set("ADC0", "DataOffsetSel0", "bipolar, 1800, software");
        caps.Set("ADC0", "DataOffsetSel1", "unipolar, 1801, software");
        caps.Set("ADC0", "MaxEndChan", "200");
        caps_ = caps;
        Load(caps);
    }
    tlx::AdcState* Adc() { return tlx::AdcStateOf(tlx::DeviceAt(Handle("ADC0"))); }
    tlx::DioState* Din() { return tlx::DioStateOf(tlx::DeviceAt(Handle("DIN0"))); }

    void Run(SetFn set, GetFn get, const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(
                std::string(s.device) + " " +
                (s.input.form == 1 ? s.input.text : testing::PrintToString(s.input.count)));
            int h = Handle(s.device);
            EXPECT_EQ(set(h, &s.input), s.rc);
            if (s.after) {
                EXPECT_EQ(GetText(get, h), s.after);
            }
        }
    }
    IniDoc caps_;
};

} // namespace st
