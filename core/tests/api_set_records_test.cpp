// Record getters and the port record, through the public calls: every field they list
// written from the stored settings, every other byte of the caller's record kept, names
// whose list is absent left unwritten, and the port control block of the boards that use it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "set_fixture.h"

namespace {

using st::IniDoc;
using st::kA;
using st::kADI;

// Buffers are filled with this value before a get, so a byte that no longer holds it was written
// by the getter.
constexpr unsigned char kPattern = 0xA5;

// Byte ranges a getter may write: offset and width.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// One row drives both table tests. The entries names[n] and lists[n] belong together by index, so
// they must be given in the same order. A name range matched with the wrong list would fail the
// test that takes lists away one at a time.
struct RecordRow {
    const char* name;
    std::size_t size;
    int (*get)(int, void*);
    // A mask of device kinds. A device whose bit is not in it must get TXE_NOT_OFFERED.
    unsigned kinds;
    // This must equal one of the entries in lists, or the refusal without the key list is never
    // exercised. It need not be the first: for TriggerStruct it is the second.
    const char* keyList;
    Ranges written;    // for every kind that offers the record
    Ranges adcDacOnly; // written for analog input and output only
    Ranges names;      // name fields, 80 bytes each, with the list that fills them
    // Rows with fewer than three names leave the remaining pointers null, and the loops take null
    // as the end or skip it.
    const char* lists[3];
};

// Gives getters of different record types one signature, so that they fit in one table. The buffer
// passed in must hold at least sizeof(R) bytes, which the tests ensure by sizing it from the same
// row; a null pointer stays null through the cast.
template <class R, int (*get)(int, R*)> int Get(int h, void* record) {
    return get(h, static_cast<R*>(record));
}

// Takes offset and width from the field itself, so the table follows a change of layout. Padding
// between fields falls in no range and therefore has to keep the pattern.
#define AT(R, f)                                                                                   \
    std::pair {                                                                                    \
        offsetof(R, f), sizeof(R::f)                                                               \
    }
// When a getter starts to fill another field, add its range here; otherwise its bytes count as
// unlisted and the pattern check reports them.
const RecordRow kRecords[] = {
    {"TriggerStruct",
     sizeof(TriggerStruct),
     Get<TriggerStruct, TX_GetTriggerStruct>,
     kADI,
     "TrigSrcSel",
     {AT(TriggerStruct, mode), AT(TriggerStruct, source), AT(TriggerStruct, signal),
      AT(TriggerStruct, rateUnits), AT(TriggerStruct, rate)},
     {AT(TriggerStruct, postSampleCount)},
     {AT(TriggerStruct, modeName), AT(TriggerStruct, sourceName), AT(TriggerStruct, signalName)},
     {"TrigModeSel", "TrigSrcSel", "TrigSrcSignalSel"}},
    {"ClockStruct",
     sizeof(ClockStruct),
     Get<ClockStruct, TX_GetClockStruct>,
     kADI,
     "ClockSourceSel",
     {AT(ClockStruct, source), AT(ClockStruct, signal), AT(ClockStruct, rateUnits),
      AT(ClockStruct, rate)},
     {},
     {AT(ClockStruct, sourceName), AT(ClockStruct, signalName)},
     {"ClockSourceSel", "ClockSourceSignalSel"}},
    {"GateStruct",
     sizeof(GateStruct),
     Get<GateStruct, TX_GetGateStruct>,
     kADI,
     "GateSrcSel",
     {AT(GateStruct, source), AT(GateStruct, level)},
     {},
     {AT(GateStruct, sourceName)},
     {"GateSrcSel"}},
    {"BurstStruct",
     sizeof(BurstStruct),
     Get<BurstStruct, TX_GetBurstStruct>,
     kA,
     "BurstModeSel",
     {AT(BurstStruct, mode), AT(BurstStruct, rateUnits), AT(BurstStruct, rate),
      AT(BurstStruct, length)},
     {},
     {AT(BurstStruct, modeName)},
     {"BurstModeSel"}},
    {"FilterStruct",
     sizeof(FilterStruct),
     Get<FilterStruct, TX_GetFilterStruct>,
     kA,
     "FilterTypeSel",
     {AT(FilterStruct, type), AT(FilterStruct, frequency)},
     {},
     {AT(FilterStruct, typeName)},
     {"FilterTypeSel"}},
};
#undef AT

// Ranges are half open: offset 8 with width 4 covers bytes 8 to 11, and byte 12 is outside. An
// empty list covers nothing.
bool Inside(const Ranges& ranges, std::size_t i) {
    for (auto [at, width] : ranges)
        if (i >= at && i < at + width) return true;
    return false;
}

// Sets every named choice of the records to its second entry, so that the values read back
// differ from a zeroed record.
void ChooseBeta(int h) {
    // The results are not checked, because the same calls go to every device whatever its kind,
    // while the burst and filter records, for instance, are listed for kA alone.
    TX_SetTriggerMode(h, "beta");
    TX_SetTriggerSource(h, "beta");
    TX_SetTrigSourceSignal(h, "beta");
    TX_SetClockSource(h, "beta");
    TX_SetClkSourceSignal(h, "beta");
    TX_SetGateSource(h, "beta");
    TX_SetGateLevel(h, "beta");
    TX_SetBurstMode(h, "beta");
    TX_SetFilterType(h, "beta");
}

class SetRecords : public st::SettingsTest {};

TEST_F(SetRecords, WriteTheirFieldsAndNothingElse) {
    Load();
    for (const RecordRow& row : kRecords) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(row.name) + " on " + dev.name);
            int h = Handle(dev.name);
            ChooseBeta(h);
            // A fresh buffer for each device, so nothing written for the previous one can hide a
            // missing or stray write.
            std::vector<unsigned char> bytes(row.size, kPattern);
            // A refused get must leave the whole record as it was, so the complete buffer is
            // compared rather than single fields.
            if (!(row.kinds & dev.kind)) {
                EXPECT_EQ(row.get(h, bytes.data()), TXE_NOT_OFFERED);
                EXPECT_EQ(bytes, std::vector<unsigned char>(row.size, kPattern));
                continue;
            }
            ASSERT_EQ(row.get(h, bytes.data()), 1);
            // For kinds other than these two the postSampleCount bytes count as unlisted, so
            // writing them there is an error.
            bool adcDac = dev.kind & (kA | st::kD);
            for (std::size_t i = 0; i < row.size; ++i) {
                bool listed = Inside(row.written, i) || Inside(row.names, i) ||
                              (adcDac && Inside(row.adcDacOnly, i));
                // Only unlisted bytes are compared. Listed ones may hold any value here; the names
                // are checked below and the trigger values in a test of their own.
                if (!listed) {
                    EXPECT_EQ(bytes[i], kPattern) << "byte " << i;
                }
            }
            for (auto [at, width] : row.names)
                EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[at]), "beta");
            // With a valid handle the null record is what gets reported, and with handle -1 the
            // handle is, although the buffer is good.
            EXPECT_EQ(row.get(h, nullptr), TXE_NULL_DEVICE);
            EXPECT_EQ(row.get(-1, bytes.data()), TXE_BAD_HANDLE);
        }
    }
}

// Without its key list a record is refused untouched; without another list only that name
// stays unwritten.
TEST_F(SetRecords, AbsentListsLeaveTheirBytes) {
    for (const RecordRow& row : kRecords) {
        for (const char* list : row.lists) {
            if (!list) continue;
            SCOPED_TRACE(std::string(row.name) + " without " + list);
            // The settings are built anew for each list, so exactly one list is missing at a time.
            IniDoc caps = st::SettingsCaps();
            st::RemoveEverywhere(caps, list);
            Load(caps);
            int h = Handle("ADC0");
            std::vector<unsigned char> bytes(row.size, kPattern);
            // Compared as strings, since the two pointers come from separate literals in the row.
            if (std::string(list) == row.keyList) {
                EXPECT_EQ(row.get(h, bytes.data()), TXE_NOT_OFFERED);
                EXPECT_EQ(bytes, std::vector<unsigned char>(row.size, kPattern));
                continue;
            }
            ASSERT_EQ(row.get(h, bytes.data()), 1);
            for (std::size_t n = 0; n < 3 && row.lists[n]; ++n) {
                auto [at, width] = row.names[n];
                // Comparing pointers is enough here, because list was itself taken from row.lists.
                bool absent = row.lists[n] == list;
                if (absent) {
                    // The untouched field holds no terminator, so it is compared byte by byte over
                    // its full width and not as a string.
                    EXPECT_EQ(std::vector<unsigned char>(&bytes[at], &bytes[at] + width),
                              std::vector<unsigned char>(width, kPattern))
                        << row.lists[n];
                } else {
                    // Nothing has been chosen since Load, so the names whose lists remain read as
                    // the first entry.
                    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[at]), "alpha");
                }
            }
        }
    }
}

TEST_F(SetRecords, TriggerStructCarriesTheStoredValues) {
    Load();
    int h = Handle("DAC0");
    // The fixture gives the entry "beta" code 22, which is why mode, source and signal all come
    // back as 22.
    ChooseBeta(h);
    ASSERT_EQ(TX_SetTriggerRate(h, 250.5, 1), 1);
    ASSERT_EQ(TX_SetPostSampleCount(h, 77), 1);
    // The record starts zeroed, so every nonzero value below must come from the getter.
    TriggerStruct t{};
    ASSERT_EQ(TX_GetTriggerStruct(h, &t), 1);
    EXPECT_EQ(t.mode, 22);
    EXPECT_EQ(t.source, 22);
    EXPECT_EQ(t.signal, 22);
    EXPECT_EQ(t.rateUnits, 1);
    // 250.5 has an exact binary representation, so plain equality holds.
    EXPECT_EQ(t.rate, 250.5);
    EXPECT_EQ(t.postSampleCount, 77);
}

class SetPorts : public st::SettingsTest {
  protected:
    // The product number has to be in the settings before Load, since it decides whether the
    // digital ports have a control block.
    void LoadProduct(int product) {
        IniDoc caps = st::SettingsCaps();
        caps.Set("Board", "MfgProductId", std::to_string(product));
        Load(caps);
    }
};

TEST_F(SetPorts, SetPortStructChecksInOrder) {
    LoadProduct(7201);
    int din = Handle("DIN0");
    PortStruct p{};
    std::int32_t block[10] = {};
    // The upper-case name finds the entry "beta", and the getter returns the spelling of the list,
    // not that of the caller.
    std::strcpy(p.resolutionName, "BETA");
    p.mask = 15;
    EXPECT_EQ(TX_SetPortStruct(-1, &p), TXE_BAD_HANDLE);
    EXPECT_EQ(TX_SetPortStruct(din, nullptr), TXE_NULL_PORT_RECORD);
    // Analog and counter devices are refused when setting, although the getter does serve ADC0.
    EXPECT_EQ(TX_SetPortStruct(Handle("ADC0"), &p), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetPortStruct(Handle("CTR0"), &p), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_SetPortStruct(din, &p), 1);

    PortStruct out{};
    ASSERT_EQ(TX_GetPortStruct(din, &out), 1);
    EXPECT_STREQ(out.resolutionName, "beta");
    EXPECT_EQ(out.resolution, 22);
    EXPECT_EQ(out.mask, 15);

    // A code above 0 wins over the name; one not in the list is refused.
    p.resolution = 11;
    // Mask 3 is the last one accepted before the refusals that follow, which is why it is read
    // back after them.
    p.mask = 3;
    EXPECT_EQ(TX_SetPortStruct(din, &p), 1);
    p.resolution = 99;
    // The name field still holds the valid "BETA", so this shows that a bad code does not fall
    // back to the name.
    EXPECT_EQ(TX_SetPortStruct(din, &p), TXE_NOT_OFFERED);
    p.resolution = 0;
    std::strcpy(p.resolutionName, "gamma");
    EXPECT_EQ(TX_SetPortStruct(din, &p), TXE_PORT_RESOLUTION_NOT_FOUND);
    // A name that fills the field without a terminator cannot be an entry's.
    std::memset(p.resolutionName, 'a', sizeof p.resolutionName);
    EXPECT_EQ(TX_SetPortStruct(din, &p), TXE_PORT_RESOLUTION_NOT_FOUND);
    std::strcpy(p.resolutionName, "beta");
    p.mask = 256;
    EXPECT_EQ(TX_SetPortStruct(din, &p), TXE_PORT_MASK_ABOVE);
    // The resolution stays, the mask does not.
    ASSERT_EQ(TX_GetPortStruct(din, &out), 1);
    // The last accepted call stored code 11, so reading 22 proves that the name was stored before
    // mask 256 was refused.
    EXPECT_EQ(out.resolution, 22);
    EXPECT_EQ(out.mask, 3);

    // This board has no control block: resolution and mask are stored, then refused.
    p.mask = 7;
    p.control = block;
    EXPECT_EQ(TX_SetPortStruct(din, &p), TXE_PORT_CONTROL_NOT_USED);
    // Set to a real pointer first, so that the null read back must have been written by the
    // getter.
    out.control = block;
    ASSERT_EQ(TX_GetPortStruct(din, &out), 1);
    EXPECT_EQ(out.mask, 7);
    EXPECT_EQ(out.control, nullptr);
}

TEST_F(SetPorts, GetPortStructOnEveryKind) {
    LoadProduct(7201);
    std::int32_t block[10] = {};
    for (const st::DeviceName& dev : st::kDevices) {
        SCOPED_TRACE(dev.name);
        PortStruct p{};
        // The pointer shows both outcomes: a counter's refusal leaves it alone, while a successful
        // get on a board without a block clears it.
        p.control = block;
        int rc = TX_GetPortStruct(Handle(dev.name), &p);
        if (dev.kind == st::kC) {
            EXPECT_EQ(rc, TXE_NOT_OFFERED);
            EXPECT_EQ(p.control, block);
            continue;
        }
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(p.control, nullptr);
        EXPECT_EQ(p.mask, 255); // the default
        EXPECT_STREQ(p.resolutionName, "alpha");
        EXPECT_EQ(TX_GetPortStruct(Handle(dev.name), nullptr), TXE_NULL_PORT_RECORD);
    }
    IniDoc caps = st::SettingsCaps();
    st::RemoveEverywhere(caps, "PortResolutionSel");
    Load(caps);
    PortStruct p{};
    EXPECT_EQ(TX_GetPortStruct(Handle("ADC0"), &p), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_SetPortStruct(Handle("DOT0"), &p), TXE_NOT_OFFERED);
}

// Boards 256..261 keep a control block for their digital ports; a null block is refused
// before anything is stored, in both directions.
TEST_F(SetPorts, ControlBlockOfTheBoardsThatHaveOne) {
    // Both ends of the range are tried here, and 262 after the loop is the first number past it.
    for (int product : {256, 261}) {
        SCOPED_TRACE(product);
        LoadProduct(product);
        int dot = Handle("DOT0");
        PortStruct p{};
        std::strcpy(p.resolutionName, "beta");
        p.mask = 9;
        // The mask 255 and code 11 read next are the defaults, so neither mask 9 nor "beta" was
        // stored.
        EXPECT_EQ(TX_SetPortStruct(dot, &p), TXE_NULL_PORT_RECORD);
        PortStruct out{};
        std::int32_t got[10] = {};
        out.control = got;
        ASSERT_EQ(TX_GetPortStruct(dot, &out), 1);
        EXPECT_EQ(out.mask, 255);
        EXPECT_EQ(out.resolution, 11);

        // All ten values differ and the last is negative, so a wrong order, a short copy or a lost
        // sign would show.
        std::int32_t block[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, -10};
        p.control = block;
        EXPECT_EQ(TX_SetPortStruct(dot, &p), 1);
        ASSERT_EQ(TX_GetPortStruct(dot, &out), 1);
        // The getter keeps the caller's pointer and copies the values into the array behind it.
        EXPECT_EQ(out.control, got);
        EXPECT_EQ(std::vector<int>(got, got + 10), std::vector<int>(block, block + 10));
        EXPECT_EQ(out.mask, 9);

        out.control = nullptr;
        // A value the getter would not return, so finding it again shows that the refused call
        // wrote nothing.
        out.mask = -1;
        EXPECT_EQ(TX_GetPortStruct(dot, &out), TXE_NULL_PORT_RECORD);
        EXPECT_EQ(out.mask, -1);
        // Analog devices of these boards have no block.
        out.control = got;
        EXPECT_EQ(TX_GetPortStruct(Handle("ADC0"), &out), 1);
        EXPECT_EQ(out.control, nullptr);
    }
    LoadProduct(262);
    PortStruct p{};
    std::int32_t block[10] = {};
    p.control = block;
    std::strcpy(p.resolutionName, "alpha");
    EXPECT_EQ(TX_SetPortStruct(Handle("DIN0"), &p), TXE_PORT_CONTROL_NOT_USED);
}

} // namespace
