// The setting calls as a careless caller uses them: names that are null, empty, blank-padded,
// of odd case or far too long; records and lists full of garbage; rates that are not numbers
// or lie beyond every limit; every call on every kind of device. A refused call must change
// nothing a getter can see, an accepted one must read back as stored, and nothing a setter
// stores may reach the board driver before the next initialisation.
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boards.h"
#include "set_listfixture.h"

namespace {

using st::IniDoc;

using NamedSet = int (*)(int, const char*);
using NameGet = int (*)(int, char*, int);

struct NamedPair {
    const char* id;
    NamedSet set;
    NameGet get;
};
// clang-format off
const NamedPair kNamedPairs[] = {
    {"DataCode", TX_SetDataCode, TX_GetDataCode},
    {"DataOffset", TX_SetDataOffset, TX_GetDataOffset},
    {"DataSpan", TX_SetDataSpan, TX_GetDataSpan},
    {"DataRange", TX_SetDataRange, TX_GetDataRange},
    {"DmaMode", TX_SetDmaMode, TX_GetDmaMode},
    {"DmaChan", TX_SetDmaChan, TX_GetDmaChan},
    {"IrqLevel", TX_SetIrqLevel, TX_GetIrqLevel},
    {"SignalPath", TX_SetSignalPath, TX_GetSignalPath},
    {"InputConfig", TX_SetInputConfig, TX_GetInputConfig},
    {"OutputConfig", TX_SetOutputConfig, TX_GetOutputConfig},
    {"DataTransferMethod", TX_SetDataTransferMethod, TX_GetDataTransferMethod},
    {"CycleMode", TX_SetCycleMode, TX_GetCycleMode},
    {"HandShake", TX_SetHandShake, TX_GetHandShake},
    {"CtrMode", TX_SetCtrMode, TX_GetCtrMode},
    {"TriggerOutput", TX_SetTriggerOutput, TX_GetTriggerOutput},
    {"ClockOutput", TX_SetClockOutput, TX_GetClockOutput},
};
// clang-format on

std::string NameOf(NameGet get, int h) {
    char buffer[80];
    std::memset(buffer, 'Z', sizeof buffer);
    int rc = get(h, buffer, int(sizeof buffer));
    return rc == 1 ? std::string(buffer) : "rc " + std::to_string(rc);
}

// A 640-byte text field whose name runs to its end without a terminator, with room around it
// for the sanitizer to see a read past it.
struct Unterminated {
    char before[16];
    char text[640];
    char after[16];
};

class SetCareless : public st::ListsTest {
  protected:
    tlx::LogicalDeviceRecord* Rec(const char* name) { return tlx::DeviceAt(Handle(name)); }
};

class SetCarelessNames : public st::SettingsTest {
  protected:
    void SetUp() override { Load(); }
};

// Every pair on every device: names that are no entry's leave the stored code, names in any
// case store the entry's code, and a kind the call does not serve reads back its refusal.
TEST_F(SetCarelessNames, NamesThatAreNoEntryChangeNothing) {
    const std::string blanks[] = {"",
                                  " ",
                                  " beta",
                                  "beta ",
                                  "be ta",
                                  "beta\t",
                                  "betaa",
                                  "bet",
                                  std::string(639, 'b'),
                                  std::string(640, 'b'),
                                  std::string(641, 'b'),
                                  "beta" + std::string(636, ' ')};
    for (const NamedPair& p : kNamedPairs) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(p.id) + " on " + dev.name);
            int h = Handle(dev.name);
            int rc = p.set(h, "alpha");
            if (rc != 1) {
                // Not offered: every other name is refused alike, and the getter agrees.
                EXPECT_EQ(rc, TXE_NOT_OFFERED);
                EXPECT_EQ(p.set(h, nullptr), TXE_NOT_OFFERED);
                EXPECT_EQ(p.set(h, std::string(641, 'x').c_str()), TXE_NOT_OFFERED);
                EXPECT_EQ(NameOf(p.get, h), "rc -1");
                continue;
            }
            ASSERT_EQ(p.set(h, "BeTa"), 1);
            EXPECT_EQ(NameOf(p.get, h), "beta");
            int notFound = p.set(h, "nothing");
            EXPECT_LT(notFound, -1);
            EXPECT_EQ(p.set(h, nullptr), notFound);
            for (const std::string& name : blanks) {
                EXPECT_EQ(p.set(h, name.c_str()), notFound) << "[" << name.size() << "]";
                EXPECT_EQ(NameOf(p.get, h), "beta");
            }
            ASSERT_EQ(p.set(h, "ALPHA"), 1);
            EXPECT_EQ(NameOf(p.get, h), "alpha");
        }
    }
}

// Rates that are not numbers, infinite, negative or beyond the limits are refused in hertz and
// leave the stored rate and units as they were; in the other units they are stored as given.
TEST_F(SetCareless, RatesOfEveryKindOfNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double hostile[] = {nan, -nan, inf, -inf, -1.0, -0.0, 0.0, 1e308, -1e308,
                              std::numeric_limits<double>::denorm_min(), 100000.5, 1e6};
    for (const st::DeviceName& dev : st::kDevices) {
        SCOPED_TRACE(dev.name);
        int h = Handle(dev.name);
        if (dev.kind == st::kC) {
            EXPECT_EQ(TX_SetClockRate(h, 50.0, 1), TXE_NOT_OFFERED);
            EXPECT_EQ(TX_SetTriggerRate(h, nan, 2), TXE_NOT_OFFERED);
            continue;
        }
        ASSERT_EQ(TX_SetClockRate(h, 50.0, 1), 1);
        ASSERT_EQ(TX_SetTriggerRate(h, 5.0, 1), 1);
        for (double r : hostile) {
            SCOPED_TRACE(r);
            EXPECT_LT(TX_SetClockRate(h, r, 1), 0);
            EXPECT_LT(TX_SetTriggerRate(h, r, 1), 0);
            for (int units : {0, 3, 5, -1, INT_MIN, INT_MAX})
                EXPECT_EQ(TX_SetClockRate(h, r, units), TXE_NOT_OFFERED);
            ClockStruct c{};
            TriggerStruct t{};
            ASSERT_EQ(TX_GetClockStruct(h, &c), 1);
            ASSERT_EQ(TX_GetTriggerStruct(h, &t), 1);
            EXPECT_EQ(c.rate, 50.0);
            EXPECT_EQ(c.rateUnits, 1);
            EXPECT_EQ(t.rate, 5.0);
            EXPECT_EQ(t.rateUnits, 1);
        }
        for (double r : hostile) {
            for (int units : {2, 4}) {
                ASSERT_EQ(TX_SetClockRate(h, r, units), 1);
                ClockStruct c{};
                ASSERT_EQ(TX_GetClockStruct(h, &c), 1);
                EXPECT_EQ(c.rateUnits, units);
                EXPECT_TRUE(std::isnan(r) ? std::isnan(c.rate) : c.rate == r);
            }
        }
    }
    int adc = Handle("ADC0");
    ASSERT_EQ(TX_SetBurstRate(adc, 100.0, 1), 1);
    ASSERT_EQ(TX_SetFilterFreq(adc, 100.0), 1);
    for (double r : hostile) {
        if (r >= 10 && r <= 1000) continue;
        EXPECT_LT(TX_SetBurstRate(adc, r, 1), 0);
        if (!(r >= 10 && r <= 10000)) {
            EXPECT_LT(TX_SetFilterFreq(adc, r), 0);
        }
    }
    BurstStruct b{};
    FilterStruct f{};
    ASSERT_EQ(TX_GetBurstStruct(adc, &b), 1);
    ASSERT_EQ(TX_GetFilterStruct(adc, &f), 1);
    EXPECT_EQ(b.rate, 100.0);
    EXPECT_EQ(b.rateUnits, 1);
    EXPECT_EQ(f.frequency, 100.0);
}

// Whole numbers at and beyond the int range: refused ones leave the stored value.
TEST_F(SetCareless, CountsAtTheEndsOfTheIntRange) {
    for (const st::DeviceName& dev : st::kDevices) {
        SCOPED_TRACE(dev.name);
        int h = Handle(dev.name);
        if (dev.kind == st::kC) {
            EXPECT_EQ(TX_SetMaxEndChan(h, 3), TXE_NOT_OFFERED);
            EXPECT_EQ(TX_GetMaxEndChan(h), TXE_NOT_OFFERED);
            continue;
        }
        ASSERT_EQ(TX_SetMaxEndChan(h, 7), 1);
        ASSERT_EQ(TX_SetMinStartChan(h, 2), 1);
        for (int v : {INT_MIN, INT_MIN + 1, -1, 256, INT_MAX}) {
            EXPECT_LT(TX_SetMaxEndChan(h, v), 0);
            EXPECT_LT(TX_SetMinStartChan(h, v), 0);
            EXPECT_LT(TX_SetPortMask(h, v), 0);
        }
        EXPECT_EQ(TX_GetMaxEndChan(h), 7);
        EXPECT_EQ(TX_GetMinStartChan(h), 2);
    }
    int adc = Handle("ADC0");
    ASSERT_EQ(TX_SetPostSampleCount(adc, 1000), 1);
    ASSERT_EQ(TX_SetBurstLength(adc, 64), 1);
    for (int v : {INT_MIN, 0, 1001, INT_MAX})
        EXPECT_LT(TX_SetPostSampleCount(adc, v), 0);
    for (int v : {INT_MIN, 0, 65, INT_MAX})
        EXPECT_LT(TX_SetBurstLength(adc, v), 0);
    TriggerStruct t{};
    BurstStruct b{};
    ASSERT_EQ(TX_GetTriggerStruct(adc, &t), 1);
    ASSERT_EQ(TX_GetBurstStruct(adc, &b), 1);
    EXPECT_EQ(t.postSampleCount, 1000);
    EXPECT_EQ(b.length, 64);
    for (int f : {INT_MIN, -1, 0, 1, 2, INT_MAX}) {
        EXPECT_EQ(TX_SetAutoInitBuffers(adc, f), 1);
        EXPECT_EQ(TX_GetAutoInitBuffers(adc), f > 0 ? 1 : 0);
    }
}

// A port record whose every byte is garbage is refused without storing anything or reading
// past its name field; a valid name with a garbage mask keeps only the resolution.
TEST_F(SetCareless, PortRecordFullOfGarbage) {
    int din = Handle("DIN0");
    PortStruct good{};
    std::strcpy(good.resolutionName, "beta");
    good.mask = 17;
    ASSERT_EQ(TX_SetPortStruct(din, &good), 1);
    for (int fill : {0x00, 0x20, 0x7f, 0xa5, 0xff}) {
        SCOPED_TRACE(fill);
        PortStruct junk;
        std::memset(&junk, fill, sizeof junk);
        junk.control = nullptr;
        EXPECT_LT(TX_SetPortStruct(din, &junk), 0);
        PortStruct back{};
        ASSERT_EQ(TX_GetPortStruct(din, &back), 1);
        EXPECT_STREQ(back.resolutionName, "beta");
        EXPECT_EQ(back.resolution, 22);
        EXPECT_EQ(back.mask, 17);
    }
    PortStruct badMask{};
    std::strcpy(badMask.resolutionName, "ALPHA");
    badMask.mask = 256;
    EXPECT_EQ(TX_SetPortStruct(din, &badMask), TXE_PORT_MASK_ABOVE);
    PortStruct back{};
    ASSERT_EQ(TX_GetPortStruct(din, &back), 1);
    EXPECT_EQ(back.resolution, 11);
    EXPECT_EQ(back.mask, 17);
}

// On a board whose digital ports carry a control block, a record refused for its mask keeps
// the block it had and does not mark it for the driver.
TEST_F(SetCareless, RefusedPortRecordKeepsTheControlBlock) {
    IniDoc caps = caps_;
    caps.Set("Board", "MfgProductId", "256");
    Load(caps);
    int dot = Handle("DOT0");
    std::int32_t block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    PortStruct p{};
    std::strcpy(p.resolutionName, "beta");
    p.control = block;
    for (int mask : {-1, 256, INT_MIN, INT_MAX}) {
        p.mask = mask;
        EXPECT_EQ(TX_SetPortStruct(dot, &p), mask < 0 ? TXE_PORT_MASK_BELOW : TXE_PORT_MASK_ABOVE);
    }
    EXPECT_EQ(tlx::DioStateOf(Rec("DOT0"))->PortControl, nullptr);
    std::int32_t got[10];
    std::memset(got, 0x5a, sizeof got);
    PortStruct out{};
    out.control = got;
    ASSERT_EQ(TX_GetPortStruct(dot, &out), 1);
    EXPECT_EQ(std::vector<int>(got, got + 10), std::vector<int>(10, 0));
    EXPECT_EQ(out.resolution, 22) << "the resolution stays set";
}

// Lists whose every byte is garbage: every list call on every device refuses them and leaves
// the stored list as it was.
TEST_F(SetCareless, ListRecordsFullOfGarbage) {
    struct Calls {
        const char* id;
        st::SetFn set;
        st::GetFn get;
    };
    const Calls calls[] = {{"channels", TX_SetChannelList, TX_GetChannelList},
                           {"panels", TX_SetExpPanels, TX_GetExpPanelStruct},
                           {"panel gains", TX_SetExpPanelGains, TX_GetExpPanelGainStruct},
                           {"tc", TX_SetCjList, TX_GetCjList},
                           {"input configs", TX_SetInputConfigList, TX_GetInputConfigList},
                           {"data offsets", TX_SetDataOffsetList, TX_GetDataOffsetList}};
    for (const Calls& c : calls) {
        for (const st::DeviceName& dev : st::kDevices) {
            int h = Handle(dev.name);
            std::vector<int> before = st::GetArray(c.get, h);
            std::string text = st::GetText(c.get, h);
            for (int fill : {0x01, 0x20, 0x30, 0x7f, 0xa5, 0xff}) {
                for (int form : {1, 2}) {
                    SCOPED_TRACE(std::string(c.id) + " on " + dev.name + " fill " +
                                 std::to_string(fill) + " form " + std::to_string(form));
                    auto junk = std::make_unique<ListStruct>();
                    std::memset(junk.get(), fill, sizeof *junk);
                    junk->form = form;
                    int rc = c.set(h, junk.get());
                    EXPECT_LT(rc, 0);
                    EXPECT_EQ(st::GetArray(c.get, h), before);
                    EXPECT_EQ(st::GetText(c.get, h), text);
                }
            }
        }
    }
}

// A list text that runs to the end of its field without a terminator is too long and is not
// read past the field.
TEST_F(SetCareless, ListTextWithoutTerminator) {
    int adc = Handle("ADC0");
    for (int length : {638, 639, 640}) {
        SCOPED_TRACE(length);
        auto l = std::make_unique<ListStruct>();
        std::memset(l.get(), 0, sizeof *l);
        l->form = 1;
        std::memset(l->text, ',', std::size_t(length));
        std::memcpy(l->text, "1(x1)", 5);
        int rc = TX_SetChannelList(adc, l.get());
        EXPECT_EQ(rc, length <= 638 ? 1 : TXE_GAIN_LIST_TEXT_TOO_LONG);
    }
    EXPECT_EQ(st::GetText(TX_GetChannelList, adc), "1(x1)");
}

// Settings made on an initialised device only store: nothing reaches the driver until the
// next initialisation, except the channel list of a stopped analog input.
TEST_F(SetCareless, SettingsOfAnInitialisedDeviceStayInTheLibrary) {
    IniDoc caps = caps_;
    caps.Set("Driver", "DevDrvName", "libfakedrv_full.so");
    Load(caps);
    for (const st::DeviceName& dev : st::kDevices) {
        ASSERT_EQ(tlx::LoadBoardDriver(Rec(dev.name)->Board), 1);
        Rec(dev.name)->Initialised = 1;
    }
    log().Clear();
    for (const st::DeviceName& dev : st::kDevices) {
        SCOPED_TRACE(dev.name);
        int h = Handle(dev.name);
        for (const NamedPair& p : kNamedPairs) {
            p.set(h, "beta");
            p.set(h, "nothing");
        }
        for (NamedSet s : {TX_SetTriggerMode, TX_SetTriggerSource, TX_SetTrigSourceSignal,
                           TX_SetClockSource, TX_SetClkSourceSignal, TX_SetGateSource,
                           TX_SetGateLevel, TX_SetBurstMode, TX_SetFilterType,
                           TX_SetPortResolution, TX_SetGainGlobal, TX_SetCjGlobal,
                           TX_SetInputConfigGlobal, TX_SetDataOffsetGlobal})
            s(h, "beta");
        TX_SetClockRate(h, 50, 1);
        TX_SetTriggerRate(h, 5, 1);
        TX_SetBurstRate(h, 100, 1);
        TX_SetFilterFreq(h, 100);
        TX_SetPostSampleCount(h, 3);
        TX_SetBurstLength(h, 3);
        TX_SetPortMask(h, 3);
        TX_SetMinStartChan(h, 0);
        TX_SetMaxEndChan(h, 7);
        TX_SetErrOnTriggerOverrun(h, 1);
        TX_SetAutoInitBuffers(h, 1);
        ListStruct cj = st::Text("1(type_k)");
        TX_SetCjList(h, &cj);
        ListStruct panels = st::Text("tb8");
        TX_SetExpPanels(h, &panels);
        ListStruct gains = st::Text("1(3)");
        TX_SetExpPanelGains(h, &gains);
        PortStruct port{};
        std::strcpy(port.resolutionName, "alpha");
        TX_SetPortStruct(h, &port);
        if (dev.kind != st::kA) {
            ListStruct channels = st::Text("1,2");
            TX_SetChannelList(h, &channels);
            ListStruct bad = st::Text("99");
            TX_SetChannelList(h, &bad);
        }
    }
    ListStruct bad = st::Text("1(x1),99(x1)");
    EXPECT_EQ(TX_SetChannelList(Handle("ADC0"), &bad), TXE_GAIN_CHANNEL_ABOVE_RANGE);
    EXPECT_TRUE(log().Lines().empty()) << testing::PrintToString(log().Lines());
}

} // namespace
