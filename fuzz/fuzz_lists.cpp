// The list calls on arbitrary input: the bytes become a list text (not always terminated
// within its field) or an array with any count, set on every list of a loaded environment's
// devices with a channel range taken from the input. A set gives 1 or one of its list's codes
// and changes nothing when it fails; what a text getter writes is terminated, at most 638
// characters, and sets the same list again.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzfile.h"
#include "tlxcore.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const char kCaps[] = R"([Caps]
CapsVersionNumber=1.0
[Board]
Manufacturer=Vorn
ModelString=FuzzBoard
MfgProductId=7201
BaseAddressSelectMethod=Software
MinBaseAddress=0x200
MaxBaseAddress=0x3F0
AdcSubSectionSupported0=ADC0, 0, fixed
DacSubSectionSupported0=DAC0, 16, fixed
DinSubSectionSupported0=DIN0, 32, fixed
[Driver]
DriverVersionNumber=1.0
DevDrvName=libnone.so
[ADC0]
DataTransferMethodSel0=SINGLE_POINT, 1, software
CycleModeSel0=SINGLE_CYCLE, 1, software
MinStartChan=0
MaxEndChan=200
MaxNumExpPanels=4
ExpPanelSel0=TB8, 8, software
ExpPanelSel1=TB16, 16, software
GainSel0=x1, 1, software
GainSel1=x10, 10, software
GainSel2=x100, 100, software
TcSel0=type_j, 4, software
TcSel1=type_k, 1, software
InputConfigSel0=single_ended, 220, software
InputConfigSel1=differential, 200, software
InputConfigSel2=pseudo_differential, 210, software
ArbInputConfig=YES
DataOffsetSel0=bipolar, 1800, software
DataOffsetSel1=unipolar, 1801, software
ArbDataOffset=YES
[DAC0]
DataTransferMethodSel0=SINGLE_POINT, 1, software
CycleModeSel0=SINGLE_CYCLE, 1, software
MinStartChan=0
MaxEndChan=200
[DIN0]
DataTransferMethodSel0=SINGLE_POINT, 1, software
CycleModeSel0=SINGLE_CYCLE, 1, software
MinStartChan=0
MaxEndChan=200
MaxNumExpPanels=255
ExpPanelSel0=TB8, 8, software
)";

const char kEnv[] = R"([Environment]
EnvString=fuzz
BoardIniFile=board.ini
[Board0]
BoardID=0
BoardString=fuzz
BoardName=FuzzBoard
BoardCapsFile=fuzz.cap
DeviceDrvPath=./
DeviceSystemDrv=\\.\vorndm32
IoBaseAddr=0x300
)";

// How a list's text reads back: every list but the panels (whose text gives codes, not
// names) sets again from its own text; a table only while its lowest channel is 0, since it
// holds every channel from 0; panel gains only while every gain reads back as a number (arrays
// take any gain; the text of a negative one or of 2147483647 is no gain).
enum class ReadBack { Always, Never, FromChannel0, NonNegative };

struct Call {
    int (*set)(int, const ListStruct*);
    int (*get)(int, ListStruct*);
    int lowest, highest; // the codes of the list's family
    ReadBack readBack;
};
const Call kCalls[] = {
    {TX_SetChannelList, TX_GetChannelList, -4062, -4000, ReadBack::Always},
    {TX_SetExpPanels, TX_GetExpPanelStruct, -4209, -4200, ReadBack::Never},
    {TX_SetExpPanelGains, TX_GetExpPanelGainStruct, -4110, -4100, ReadBack::NonNegative},
    {TX_SetCjList, TX_GetCjList, -4414, -4401, ReadBack::FromChannel0},
    {TX_SetInputConfigList, TX_GetInputConfigList, -4132, -4120, ReadBack::FromChannel0},
    {TX_SetDataOffsetList, TX_GetDataOffsetList, -4152, -4140, ReadBack::FromChannel0},
};

int gDevices[3] = {-1, -1, -1};

// The environment, loaded once from files of the fuzzer's own folder.
bool LoadOnce() {
    static const bool loaded = [] {
        setenv("VORN_WINDIR", fuzzfile::Folder().c_str(), 1);
        fuzzfile::Write("fuzz.cap", kCaps);
        fuzzfile::Write("board.ini", "");
        std::string env = fuzzfile::Write("fuzz.con", kEnv);
        if (TX_LoadEnvironment(env.c_str()) != 1) return false;
        const char* names[] = {"ADC0", "DAC0", "DIN0"};
        for (int i = 0; i < 3; ++i)
            gDevices[i] = TX_AllocateDevice(names[i], 0);
        return gDevices[0] >= 0 && gDevices[1] >= 0 && gDevices[2] >= 0;
    }();
    return loaded;
}

bool SameList(const Call& c, int h, const ListStruct& before) {
    ListStruct now{};
    now.form = 2;
    if (c.get(h, &now) < 0) return before.count == -1;
    return now.count == before.count &&
           std::memcmp(now.values, before.values, sizeof(int) * std::size_t(now.count)) == 0;
}

bool ReadsBack(const Call& c, const ListStruct& stored, int low) {
    if (stored.count == 0) return false; // an empty text is no list
    switch (c.readBack) {
    case ReadBack::Always:
        return true;
    case ReadBack::Never:
        return false;
    case ReadBack::FromChannel0:
        return low == 0;
    case ReadBack::NonNegative:
        for (int i = 1; i < stored.count; i += 2)
            if (stored.values[i] < 0 || stored.values[i] == INT_MAX) return false;
        return true;
    }
    return false;
}

void Exercise(const Call& c, int h, const ListStruct& input, int low) {
    ListStruct before{};
    before.form = 2;
    if (c.get(h, &before) < 0) before.count = -1;
    int rc = c.set(h, &input);
    Check(rc == 1 || rc == -501 || rc == -200000 || rc == -200001 ||
          (rc >= c.lowest && rc <= c.highest));
    if (rc != 1) Check(SameList(c, h, before));

    ListStruct text{};
    text.form = 1;
    std::memset(text.text, '#', sizeof text.text);
    int got = c.get(h, &text);
    if (got == -501) return;
    Check(got == 1 || (got >= c.lowest && got <= c.highest));
    Check(strnlen(text.text, sizeof text.text) <= 638);
    if (got != 1 || rc != 1) return;
    // A whole list read back as text sets the same list again.
    ListStruct stored{};
    stored.form = 2;
    Check(c.get(h, &stored) == 1);
    if (!ReadsBack(c, stored, low)) return;
    Check(c.set(h, &text) == 1);
    Check(SameList(c, h, stored));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!LoadOnce()) std::abort();
    if (size < 3) return 0;
    // Two bytes choose the channel range; some of them lie outside what the tables hold.
    int low = data[0] % 8, high = data[1] % 160;
    bool arrayForm = data[2] & 1;
    data += 3, size -= 3;

    ListStruct input{};
    if (arrayForm) {
        input.form = 2;
        std::int32_t count = 0;
        if (size >= 4) {
            std::memcpy(&count, data, 4);
            data += 4, size -= 4;
        }
        // Mostly small counts, now and then anything at all.
        input.count = (count & 0x100000) ? count : count % 300;
        std::memcpy(input.values, data, size < sizeof input.values ? size : sizeof input.values);
    } else {
        input.form = 1;
        // Up to the whole field, terminated only when the input is shorter.
        std::memcpy(input.text, data, size < sizeof input.text ? size : sizeof input.text);
    }
    // The same bytes as the name of the value every entry of a list gets.
    char name[sizeof input.text + 1] = {};
    std::memcpy(name, input.text, sizeof input.text);
    const struct {
        int (*set)(int, const char*);
        int nullName, notFound;
    } globals[] = {{TX_SetGainGlobal, -4010, -4011},
                   {TX_SetCjGlobal, -4413, -4414},
                   {TX_SetInputConfigGlobal, -4131, -4132},
                   {TX_SetDataOffsetGlobal, -4151, -4152}};
    for (const auto& g : globals) {
        for (int h : gDevices) {
            int rc = g.set(h, name);
            Check(rc == 1 || rc == -1 || rc == -501 || rc == g.notFound);
        }
    }
    for (int h : gDevices) {
        TX_SetMaxEndChan(h, high);
        TX_SetMinStartChan(h, low);
        for (const Call& c : kCalls)
            Exercise(c, h, input, low);
    }
    return 0;
}
