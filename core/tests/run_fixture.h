// Fixture of the initialisation, buffer and single-point tests: the test board of
// tables_fixture.h with a board initialization file built section by section, the fake
// driver's log with lists logged by value, and shortcuts for the usual steps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tables_fixture.h"

namespace rt {

using tt::IniDoc;
using Lines = std::vector<std::string>;

// One [LogicalDevice<n>] section of the board initialization file.
struct DeviceKeys {
    std::string type; // "ADC0"
    std::vector<std::pair<std::string, std::string>> keys;
};

inline IniDoc BoardIni(const std::vector<DeviceKeys>& devices) {
    IniDoc ini;
    for (std::size_t n = 0; n < devices.size(); ++n) {
        const std::string s = "LogicalDevice" + std::to_string(n);
        ini.Set(s, "BoardID", "0");
        ini.Set(s, "DeviceType", devices[n].type);
        for (const auto& [k, v] : devices[n].keys)
            ini.Set(s, k, v);
    }
    return ini;
}

// Capabilities of the test board whose DAC0 also has buffers (2..16 of 256..4096 samples,
// 2 bytes) and offers notification methods 2, 3 and 4.
inline IniDoc BufferedDacCaps(IniDoc caps = tt::TestCaps()) {
    caps.Set("DAC0", "BufferNotificationMethodSel0", "POST_MESSAGE, 2, software");
    caps.Set("DAC0", "BufferNotificationMethodSel1", "CALLBACK, 3, software");
    caps.Set("DAC0", "BufferNotificationMethodSel2", "POST_MESSAGE_PARAMS, 4, software");
    caps.Set("DAC0", "BytesPerSample", "2");
    caps.Set("DAC0", "BufferSupport", "YES");
    caps.Set("DAC0", "MinBuffers", "2");
    caps.Set("DAC0", "MaxBuffers", "16");
    caps.Set("DAC0", "MinBufferSize", "256");
    caps.Set("DAC0", "MaxBufferSize", "4096");
    return caps;
}

class RunTest : public tt::TablesTest {
  protected:
    RunTest() : lists_("VORN_FAKEDRV_LISTS", "1"), boardHandle_("VORN_FAKEDRV_MAIN_102", "3") {}

    // Loads the environment of caps, env and the board initialization file ini.
    void Load(const IniDoc& caps, const IniDoc& ini, const IniDoc& env = tt::TestEnv()) {
        ASSERT_EQ(TX_LoadEnvironment(WriteAll(caps, env, &ini).c_str()), 1);
    }
    void Load(const IniDoc& caps = tt::TestCaps()) { Load(caps, IniDoc()); }

    // Allocates a device, which must succeed.
    int Alloc(const char* name) {
        int handle = TX_AllocateDevice(name, 0);
        EXPECT_GE(handle, 0) << name;
        return handle;
    }
    // Allocates and initialises a device, both of which must succeed.
    int Ready(const char* name) {
        int handle = Alloc(name);
        EXPECT_GE(TX_InitDevice(handle), 0) << name;
        return handle;
    }
    // The driver calls made by f.
    template <class F> Lines CallsOf(F&& f) {
        log().Clear();
        std::forward<F>(f)();
        return log().Lines();
    }

  private:
    vt::ScopedEnv lists_;
    vt::ScopedEnv boardHandle_; // the driver's board handle 3, so that it stands out in traces
};

} // namespace rt
