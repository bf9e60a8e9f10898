// Fixtures of the environment, board and device tests: INI documents that a test edits key by
// key and writes into its own Windows directory, a test board's capabilities, and the log of
// the recording fake driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "testutil.h"
#include "tlxcore.h"

namespace tt {

// An INI file as sections of key/value pairs, in order.
class IniDoc {
  public:
    using Keys = std::vector<std::pair<std::string, std::string>>;

    // Sets a key (replaced in place, or appended to its section, which is appended when new).
    IniDoc& Set(const std::string& section, const std::string& key, const std::string& value) {
        Keys& keys = Section(section);
        for (auto& kv : keys)
            if (kv.first == key) {
                kv.second = value;
                return *this;
            }
        keys.emplace_back(key, value);
        return *this;
    }
    IniDoc& Remove(const std::string& section, const std::string& key) {
        Keys& keys = Section(section);
        std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
        return *this;
    }
    IniDoc& RemoveSection(const std::string& section) {
        std::erase_if(sections_, [&](const auto& s) { return s.first == section; });
        return *this;
    }
    bool Has(const std::string& section) const {
        for (const auto& s : sections_)
            if (s.first == section) return true;
        return false;
    }
    std::string Text() const {
        std::ostringstream out;
        for (const auto& [name, keys] : sections_) {
            out << "[" << name << "]\n";
            for (const auto& [k, v] : keys)
                out << k << "=" << v << "\n";
            out << "\n";
        }
        return out.str();
    }

  private:
    Keys& Section(const std::string& section) {
        for (auto& s : sections_)
            if (s.first == section) return s.second;
        sections_.emplace_back(section, Keys{});
        return sections_.back().second;
    }
    std::vector<std::pair<std::string, Keys>> sections_;
};

// Puts a file's modification time well into the past, so that the profile reader's cache may
// trust it (it distrusts files changed within the last 100 ms).
inline void AgeFile(const std::string& path) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct timespec times[2] = {now, now};
    times[0].tv_sec -= 10;
    times[1].tv_sec -= 10;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A minimal device section of any kind (the two required lists and a channel range).
inline void AddPlainDevice(IniDoc& caps, const std::string& section) {
    caps.Set(section, "DataTransferMethodSel0", "SINGLE_POINT, 1, software");
    caps.Set(section, "CycleModeSel0", "SINGLE_CYCLE, 1, software");
    caps.Set(section, "MinStartChan", "0");
    caps.Set(section, "MaxEndChan", "7");
}

// The capabilities of the test board: product 7201, base address chosen by software within
// 0x200..0x3F0, driver libfakedrv_full.so, and the devices ADC0 (0), DAC0 (16), DIN0 (32),
// DOT0 (64) and CTR0 (96). ADC0 offers nearly every setting with two choices each.
inline IniDoc TestCaps() {
    IniDoc c;
    c.Set("Caps", "CapsVersionNumber", "1.0");
    c.Set("Board", "Manufacturer", "Vorn");
    c.Set("Board", "ModelString", "TestBoard");
    c.Set("Board", "MfgProductId", "7201");
    c.Set("Board", "BaseAddressSelectMethod", "Software");
    c.Set("Board", "MinBaseAddress", "0x200");
    c.Set("Board", "MaxBaseAddress", "0x3F0");
    c.Set("Board", "BoardIdSupport", "YES");
    c.Set("Board", "BoardVersionSupport", "YES");
    c.Set("Board", "AdcSubSectionSupported0", "ADC0, 0, fixed");
    c.Set("Board", "DacSubSectionSupported0", "DAC0, 16, fixed");
    c.Set("Board", "DinSubSectionSupported0", "DIN0, 32, fixed");
    c.Set("Board", "DotSubSectionSupported0", "DOT0, 64, fixed");
    c.Set("Board", "CtrSubSectionSupported0", "CTR0, 96, fixed");
    c.Set("Driver", "DriverVersionNumber", "1.0");
    c.Set("Driver", "DevDrvName", "libfakedrv_full.so");
    c.Set("Driver", "DriverVersionSupport", "YES");

    const char* twoChoices[][3] = {
        {"DataTransferMethodSel", "DMA, 2", "SINGLE_BLOCK, 1"},
        {"CycleModeSel", "SINGLE_CYCLE, 1", "CONTINUOUS_CYCLE, 2"},
        {"BufferNotificationMethodSel", "POST_MESSAGE, 2", "CALLBACK, 3"},
        {"DmaModeSel", "SINGLE, 11", "DEMAND, 12"},
        {"DmaChanSel", "DMA5, 5", "DMA6, 6"},
        {"IrqModeSel", "EDGE, 21", "LEVEL, 22"},
        {"IrqLevelSel", "IRQ10, 10", "IRQ11, 11"},
        {"ExpPanelSel", "TB8, 8", "TB16, 16"},
        {"SignalPathSel", "DIRECT, 31", "FILTERED, 32"},
        {"InputConfigSel", "SINGLE_ENDED, 220", "DIFFERENTIAL, 200"},
        {"GainSel", "x1, 1", "x10, 10"},
        {"ClockModeSel", "CONTINUOUS, 41", "BURST, 42"},
        {"ClockSourceSel", "INTERNAL, 1210", "EXTERNAL, 1200"},
        {"ClockSourceSignalSel", "RISING, 51", "FALLING, 52"},
        {"ClockOutputSel", "DISABLED, 0", "ENABLED, 1"},
        {"BurstModeSel", "OFF, 60", "ON, 61"},
        {"TrigModeSel", "NONE, 0", "START, 1410"},
        {"TrigSrcSel", "SOFTWARE, 71", "EXTERNAL_TTL, 1510"},
        {"TrigSrcSignalSel", "RISING_EDGE, 1610", "FALLING_EDGE, 1620"},
        {"TrigOutputSel", "DISABLED, 0", "ENABLED, 1"},
        {"GateSrcSel", "NONE, 0", "EXTERNAL, 2110"},
        {"GateSrcLevelSel", "HIGH, 1", "LOW, 0"},
        {"TcSel", "TYPE_J, 4", "TYPE_K, 1"},
        {"DataCodeSel", "BINARY, 81", "TWOS, 82"},
        {"DataOffsetSel", "BIPOLAR, 1800", "UNIPOLAR, 1801"},
        {"DataSpanSel", "SPAN5, 91", "SPAN10, 92"},
        {"DataRangeSel", "RANGE_LOW, 93", "RANGE_HIGH, 94"},
        {"FilterTypeSel", "LOWPASS, 95", "BANDPASS, 96"},
        {"HandShakeSel", "NO_HS, 97", "HS, 98"},
        {"PortResolutionSel", "BITS8, 8", "BITS16, 16"},
    };
    for (const auto& row : twoChoices) {
        c.Set("ADC0", std::string(row[0]) + "0", std::string(row[1]) + ", software");
        c.Set("ADC0", std::string(row[0]) + "1", std::string(row[2]) + ", software");
    }
    const char* numbers[][2] = {
        {"MinStartChan", "0"},
        {"MaxEndChan", "15"},
        {"MaxNumExpPanels", "2"},
        {"MinClockingRateHz", "1"},
        {"MaxClockingRateHz", "100000"},
        {"MinBurstLength", "1"},
        {"MaxBurstLength", "64"},
        {"MinBurstClkRate", "10"},
        {"MaxBurstClkRate", "1000"},
        {"MinTrigRate", "1"},
        {"MaxTrigRate", "500"},
        {"MinPostSampleCounts", "1"},
        {"MaxPostSampleCounts", "1000"},
        {"MinFilterFreqHz", "10"},
        {"MaxFilterFreqHz", "10000"},
        {"MinPortMask", "0"},
        {"MaxPortMask", "255"},
        {"BytesPerSample", "2"},
        {"PackedDataSupport", "YES"},
        {"BufferSupport", "YES"},
        {"MinBuffers", "2"},
        {"MaxBuffers", "64"},
        {"MinBufferSize", "256"},
        {"MaxBufferSize", "65536"},
        {"ArbInputConfig", "NO"},
        {"ArbDataOffset", "NO"},
    };
    for (const auto& kv : numbers)
        c.Set("ADC0", kv[0], kv[1]);

    AddPlainDevice(c, "DAC0");
    c.Set("DAC0", "GainSel0", "x1, 1, software");
    c.Set("DAC0", "OutputConfigSel0", "UNIPOLAR_OUT, 300, software");
    AddPlainDevice(c, "DIN0");
    AddPlainDevice(c, "DOT0");
    c.Set("CTR0", "DataTransferMethodSel0", "SINGLE_POINT, 1, software");
    c.Set("CTR0", "CycleModeSel0", "SINGLE_CYCLE, 1, software");
    c.Set("CTR0", "CounterModeSel0", "NON_ACCUMULATING, 0, software");
    c.Set("CTR0", "CounterModeSel1", "ACCUMULATING, 1, software");
    return c;
}

// An environment with one board per ID given, each on caps file `caps`, driver path "./",
// system driver \\.\vorndm32 and I/O base address 0x300; board initialization file "board.ini".
inline IniDoc TestEnv(std::vector<int> boardIds = {0}, const std::string& caps = "test.cap") {
    IniDoc e;
    e.Set("Environment", "EnvString", "test environment");
    e.Set("Environment", "BoardIniFile", "board.ini");
    for (std::size_t n = 0; n < boardIds.size(); ++n) {
        std::string s = "Board" + std::to_string(n);
        e.Set(s, "BoardID", std::to_string(boardIds[n]));
        e.Set(s, "BoardString", "board " + std::to_string(boardIds[n]));
        e.Set(s, "BoardName", "TestBoard");
        e.Set(s, "BoardCapsFile", caps);
        e.Set(s, "DeviceDrvPath", "./");
        e.Set(s, "DeviceSystemDrv", "\\\\.\\vorndm32");
        e.Set(s, "IoBaseAddr", "0x300");
    }
    return e;
}

// The lines the fake driver logged, and a way to start over.
class DriverLog {
  public:
    explicit DriverLog(std::string path)
        : path_(std::move(path)), env_("VORN_FAKEDRV_LOG", path_) {}
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(vt::ReadFile(path_));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines whose text starts with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : Lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    void Clear() const { std::remove(path_.c_str()); }

  private:
    std::string path_;
    vt::ScopedEnv env_;
};

// Each test: its own Windows directory holding test.cap, an environment "test.con" and the
// fake driver's log; the environment is released after the test.
class TablesTest : public vt::WindowsDirTest {
  protected:
    TablesTest() : log_(dir().File("driver.log")) {}
    void TearDown() override { TX_ReleaseEnvironment(); }

    std::string Write(const std::string& name, const IniDoc& doc) {
        return dir().Write(name, doc.Text());
    }
    // Writes caps as test.cap, env as test.con and ini as board.ini (without ini, an empty
    // board.ini unless there is one); returns the environment file's full path.
    std::string WriteAll(const IniDoc& caps, const IniDoc& env, const IniDoc* ini = nullptr) {
        Write("test.cap", caps);
        if (ini || !vt::ReadFile(dir().File("board.ini")).size())
            Write("board.ini", ini ? *ini : IniDoc());
        return Write("test.con", env);
    }

    const DriverLog& log() const { return log_; }

  private:
    DriverLog log_;
};

} // namespace tt
