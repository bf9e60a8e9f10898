// Settings chosen by name, through the public calls: every named setter on every kind of
// device, with its list present, absent, a name that is missing and a name in another case,
// the stored code read back through the setting's name getter or its record getter.
#include <string>

#include "set_fixture.h"

namespace {

using st::IniDoc;
using st::kA;
using st::kAD;
using st::kADI;
using st::kC;
using st::kD;
using st::kI;

using Setter = int (*)(int, const char*);
using Getter = int (*)(int, char*, int);
using Reader = std::string (*)(int);

// Wraps a name getter as a plain Reader function. A failure becomes text such as "rc -1", so the
// tests can check a name or an error with one string comparison. The getter is a template argument
// because a Reader has no room for a captured one.
template <Getter get> std::string ByName(int h) {
    char name[80] = "";
    int rc = get(h, name, sizeof name);
    return rc == 1 ? std::string(name) : "rc " + std::to_string(rc);
}

// The stored codes of the settings without a name getter, from their records.
template <class R, int (*get)(int, R*), int R::*field> std::string ByRecord(int h) {
    // The record starts out zeroed, and the member pointer picks the one code to translate.
    // CodeName turns the stored number into the name that the tests compare, so these rows read
    // back "alpha" or "beta" just like those with a name getter.
    R record{};
    int rc = get(h, &record);
    return rc == 1 ? st::CodeName(record.*field) : "rc " + std::to_string(rc);
}
std::string PortResolution(int h) {
    PortStruct port{};
    int rc = TX_GetPortStruct(h, &port);
    return rc == 1 ? st::CodeName(port.resolution) : "rc " + std::to_string(rc);
}

// One row per setter. The tests cross the rows with the fixture's devices, so a new setting needs
// only a new row.
struct Row {
    const char* setterName;
    Setter set;
    const char* list;
    // A bit mask of device kinds, tested against the kind of each device; no common bit means that
    // the setter must refuse the device.
    unsigned kinds;
    // noList is expected when the device has no such list at all, notFound when the list is there
    // but holds no matching name.
    int noList, notFound;
    Reader read;
    Getter getter; // the name getter, when the setting has one
};

// Builds both function names from one word: DataCode gives TX_SetDataCode and TX_GetDataCode, and
// the getter also serves as the reader through ByName.
#define ROW_G(name, list, kinds, noList, notFound)                                                 \
    Row {                                                                                          \
        "TX_Set" #name, TX_Set##name, list, kinds, noList, notFound, ByName<TX_Get##name>,         \
            TX_Get##name                                                                           \
    }
// R is used twice, as the record type and as the end of the getter's name, so TriggerStruct leads
// to TX_GetTriggerStruct. The null getter makes the tests skip their checks of the name getter.
#define ROW_R(name, list, kinds, noList, notFound, R, field)                                       \
    Row {                                                                                          \
        "TX_Set" #name, TX_Set##name, list, kinds, noList, notFound,                               \
            ByRecord<R, TX_Get##R, &R::field>, nullptr                                             \
    }

// The error codes are written as numbers, so a constant that changes its value makes these tests
// fail.
const Row kRows[] = {
    ROW_R(TriggerMode, "TrigModeSel", kADI, -4500, -4501, TriggerStruct, mode),
    ROW_R(TriggerSource, "TrigSrcSel", kADI, -4510, -4507, TriggerStruct, source),
    ROW_R(TrigSourceSignal, "TrigSrcSignalSel", kADI, -4508, -4509, TriggerStruct, signal),
    ROW_G(TriggerOutput, "TrigOutputSel", kAD, -4511, -4512),
    ROW_R(ClockSource, "ClockSourceSel", kADI, -4600, -4601, ClockStruct, source),
    ROW_R(ClkSourceSignal, "ClockSourceSignalSel", kADI, -4604, -4605, ClockStruct, signal),
    ROW_G(ClockOutput, "ClockOutputSel", kAD, -4606, -4607),
    ROW_R(GateSource, "GateSrcSel", kADI, -8000, -8001, GateStruct, source),
    ROW_R(GateLevel, "GateSrcLevelSel", kADI, -9000, -9001, GateStruct, level),
    ROW_R(BurstMode, "BurstModeSel", kA, -7000, -7001, BurstStruct, mode),
    ROW_R(FilterType, "FilterTypeSel", kA, -10300, -10301, FilterStruct, type),
    ROW_G(DataCode, "DataCodeSel", kAD, -4700, -4701),
    ROW_G(DataOffset, "DataOffsetSel", kAD, -4800, -4801),
    ROW_G(DataSpan, "DataSpanSel", kAD, -5400, -5401),
    ROW_G(DataRange, "DataRangeSel", kAD, -5500, -5501),
    ROW_G(DmaMode, "DmaModeSel", kADI, -4900, -4901),
    ROW_G(DmaChan, "DmaChanSel", kADI, -4902, -4903),
    ROW_G(IrqLevel, "IrqLevelSel", kADI, -5000, -5001),
    ROW_G(SignalPath, "SignalPathSel", kAD, -5100, -5101),
    ROW_G(InputConfig, "InputConfigSel", kA | kI, -5600, -5601),
    ROW_G(OutputConfig, "OutputConfigSel", kD | kI, -5700, -5701),
    ROW_G(DataTransferMethod, "DataTransferMethodSel", kADI, -5200, -5201),
    ROW_G(CycleMode, "CycleModeSel", kADI, -5300, -5301),
    ROW_G(HandShake, "HandShakeSel", kADI, -10400, -10401),
    Row{"TX_SetPortResolution", TX_SetPortResolution, "PortResolutionSel", kADI, -10500, -10501,
        PortResolution, nullptr},
    ROW_G(CtrMode, "CounterModeSel", kC, -10600, -10601),
};

class SetNamed : public st::SettingsTest {};

TEST_F(SetNamed, EveryKindWithTheListPresent) {
    Load();
    for (const Row& row : kRows) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(row.setterName) + " on " + dev.name);
            int h = Handle(dev.name);
            if (!(row.kinds & dev.kind)) {
                // The kind's check comes before the list, which every device has here.
                EXPECT_EQ(row.set(h, "alpha"), TXE_NOT_OFFERED);
                // A row without a name getter is skipped here, as its record getter may well serve
                // the device.
                if (row.getter) {
                    EXPECT_EQ(row.read(h), "rc -1");
                }
                continue;
            }
            // Names match without regard to case, and the reader must return the spelling of the
            // capabilities, not the caller's.
            EXPECT_EQ(row.set(h, "ALPHA"), 1);
            EXPECT_EQ(row.read(h), "alpha");
            EXPECT_EQ(row.set(h, "BeTa"), 1);
            EXPECT_EQ(row.read(h), "beta");
            // A missing name, a mere prefix of "beta" and a null name all count as not found. The
            // read after them shows that a refused name leaves the stored setting as it was.
            EXPECT_EQ(row.set(h, "gamma"), row.notFound);
            EXPECT_EQ(row.set(h, "bet"), row.notFound);
            EXPECT_EQ(row.set(h, nullptr), row.notFound);
            EXPECT_EQ(row.read(h), "beta");
            EXPECT_EQ(row.set(h, "alpha"), 1);
            EXPECT_EQ(row.read(h), "alpha");
        }
    }
}

TEST_F(SetNamed, EveryKindWithTheListAbsent) {
    for (const Row& row : kRows) {
        // A capabilities file must have these two; their missing lists are tested white box.
        if (row.set == TX_SetDataTransferMethod || row.set == TX_SetCycleMode) continue;
        // Each row needs its own capabilities with just its list taken out, so the load sits
        // inside the loop and the handles are fetched after it.
        IniDoc caps = st::SettingsCaps();
        st::RemoveEverywhere(caps, row.list);
        Load(caps);
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(row.setterName) + " on " + dev.name);
            int h = Handle(dev.name);
            bool offered = row.kinds & dev.kind;
            EXPECT_EQ(row.set(h, "alpha"), offered ? row.noList : TXE_NOT_OFFERED);
            // The list is looked for before the name is examined: null gives noList here, but
            // notFound when the list is present.
            EXPECT_EQ(row.set(h, nullptr), offered ? row.noList : TXE_NOT_OFFERED);
            if (row.getter) {
                // The getter answers -1 on every device, including those whose kind the setting
                // serves, because there is no list to take a name from.
                EXPECT_EQ(row.read(h), "rc -1");
            }
        }
    }
}

TEST_F(SetNamed, BadHandlesComeFirst) {
    Load();
    int released = Handle("DOT0");
    // A successful release returns the handle itself. From then on that number must be refused
    // like -1 and 1024, which never belonged to a device here.
    ASSERT_EQ(TX_ReleaseDevice(released), released);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.setterName);
        for (int h : {-1, 1024, released}) {
            EXPECT_EQ(row.set(h, "alpha"), TXE_BAD_HANDLE);
            if (row.getter) {
                char name[8];
                EXPECT_EQ(row.getter(h, name, sizeof name), TXE_BAD_HANDLE);
            }
        }
    }
}

// A name cut to the caller's buffer is terminated and reported; a null buffer is refused.
TEST_F(SetNamed, NameGettersCutToTheBuffer) {
    IniDoc caps = st::SettingsCaps();
    caps.Set("ADC0", "DataCodeSel1", "twos_complement, 22, software");
    Load(caps);
    int h = Handle("ADC0");
    ASSERT_EQ(TX_SetDataCode(h, "TWOS_COMPLEMENT"), 1);
    char buffer[16];
    // The filler shows how far the getter writes. With size 4 it may fill indexes 0 to 3, "two"
    // and the terminator, so index 4 must still be 'x'.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TX_GetDataCode(h, buffer, 4), TXE_NAME_TOO_LONG);
    EXPECT_STREQ(buffer, "two");
    EXPECT_EQ(buffer[4], 'x');
    // The name has 15 characters, so 16 bytes just hold it with its terminator and 15 bytes
    // already cut it.
    EXPECT_EQ(TX_GetDataCode(h, buffer, 16), 1);
    EXPECT_STREQ(buffer, "twos_complement");
    EXPECT_EQ(TX_GetDataCode(h, buffer, 15), TXE_NAME_TOO_LONG);
    EXPECT_EQ(TX_GetDataCode(h, nullptr, 16), TXE_SEL_NO_BUFFER);
    // A size of zero or less is reported as a name that is too long; only a null pointer gets the
    // code for a missing buffer.
    EXPECT_EQ(TX_GetDataCode(h, buffer, 0), TXE_NAME_TOO_LONG);
    EXPECT_EQ(TX_GetDataCode(h, buffer, -5), TXE_NAME_TOO_LONG);
}

// The first entry of a name wins, whatever the case of the later one.
TEST_F(SetNamed, FirstEntryOfANameWins) {
    IniDoc caps = st::SettingsCaps();
    // A third entry that differs from the existing "beta" only in case and code. The lookup must
    // stop at the earlier one, so the record shows 22 and "beta", not 33 and "BETA".
    caps.Set("DIN0", "TrigModeSel2", "BETA, 33, software");
    Load(caps);
    int h = Handle("DIN0");
    ASSERT_EQ(TX_SetTriggerMode(h, "Beta"), 1);
    TriggerStruct t{};
    ASSERT_EQ(TX_GetTriggerStruct(h, &t), 1);
    EXPECT_EQ(t.mode, 22);
    EXPECT_STREQ(t.modeName, "beta");
}

} // namespace
