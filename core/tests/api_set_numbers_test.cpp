// Settings given as numbers, through the public calls: rates with their units, the filter
// frequency, limited whole numbers and the flags, on every kind of device, at, below and
// above their capabilities' limits, with limits absent and with values that are not numbers.
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "set_fixture.h"

namespace {

using st::IniDoc;
using st::kA;
using st::kAD;
using st::kADI;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row per setting with real-valued limits. The limits are repeated here from the fixture's
// capabilities, so the two have to be changed together.
struct RealRow {
    const char* name;
    int (*set)(int, double); // in hertz
    unsigned kinds;
    // The capability keys of the limits, removed one at a time by the test of absent limits.
    const char *minKey, *maxKey;
    double min, max;
    // NaN needs its own column because the settings differ: the trigger and clock rates report it
    // as below the minimum, the burst rate and the filter frequency as above the maximum.
    int below, above, notANumber;
    // Returns -99 when the record cannot be read, a value that none of the tests store, so a
    // failed read cannot pass for a match.
    double (*read)(int); // the stored value
    // Null for the filter frequency, which has no units; check it before calling.
    int (*units)(int);   // the stored units, where the record has them
};

// RatesInOtherUnitsAreNotChecked refers to the first three rows by index, so their order must stay
// as it is.
const RealRow kReals[] = {
    {"TX_SetTriggerRate", [](int h, double v) { return TX_SetTriggerRate(h, v, 1); }, kADI,
     "MinTrigRate", "MaxTrigRate", 1, 500, -4502, -4503, -4502,
     [](int h) {
         TriggerStruct t{};
         return TX_GetTriggerStruct(h, &t) == 1 ? t.rate : -99.0;
     },
     [](int h) {
         TriggerStruct t{};
         return TX_GetTriggerStruct(h, &t) == 1 ? t.rateUnits : -99;
     }},
    {"TX_SetClockRate", [](int h, double v) { return TX_SetClockRate(h, v, 1); }, kADI,
     "MinClockingRateHz", "MaxClockingRateHz", 1, 100000, -4602, -4603, -4602,
     [](int h) {
         ClockStruct c{};
         return TX_GetClockStruct(h, &c) == 1 ? c.rate : -99.0;
     },
     [](int h) {
         ClockStruct c{};
         return TX_GetClockStruct(h, &c) == 1 ? c.rateUnits : -99;
     }},
    {"TX_SetBurstRate", [](int h, double v) { return TX_SetBurstRate(h, v, 1); }, kA,
     "MinBurstClkRate", "MaxBurstClkRate", 10, 1000, -7002, -7003, -7003,
     [](int h) {
         BurstStruct b{};
         return TX_GetBurstStruct(h, &b) == 1 ? b.rate : -99.0;
     },
     [](int h) {
         BurstStruct b{};
         return TX_GetBurstStruct(h, &b) == 1 ? b.rateUnits : -99;
     }},
    {"TX_SetFilterFreq", TX_SetFilterFreq, kA, "MinFilterFreqHz", "MaxFilterFreqHz", 10, 10000,
     -10302, -10303, -10303,
     [](int h) {
         FilterStruct f{};
         return TX_GetFilterStruct(h, &f) == 1 ? f.frequency : -99.0;
     },
     nullptr},
};

class SetNumbers : public st::SettingsTest {};

TEST_F(SetNumbers, RealsInHertzWithinTheirLimits) {
    Load();
    for (const RealRow& row : kReals) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(row.name) + " on " + dev.name);
            int h = Handle(dev.name);
            if (!(row.kinds & dev.kind)) {
                EXPECT_EQ(row.set(h, row.min), TXE_NOT_OFFERED);
                continue;
            }
            // Both limits belong to the allowed range, so the exact minimum and maximum have to be
            // accepted and stored.
            EXPECT_EQ(row.set(h, row.min), 1);
            EXPECT_EQ(row.read(h), row.min);
            if (row.units) {
                EXPECT_EQ(row.units(h), 1);
            }
            EXPECT_EQ(row.set(h, row.max), 1);
            EXPECT_EQ(row.read(h), row.max);
            // For the trigger rate, limited to 1..500, 0.999 must give -4502 and 500.001 must give
            // -4503. Infinities count as ordinary values beyond a limit, and the sign of a NaN
            // makes no difference.
            struct Bad {
                double value;
                int code;
            } bad[] = {{row.min - 0.001, row.below}, {row.max + 0.001, row.above},
                       {-kInf, row.below},           {kInf, row.above},
                       {kNaN, row.notANumber},       {-kNaN, row.notANumber}};
            for (const Bad& b : bad)
                EXPECT_EQ(row.set(h, b.value), b.code) << b.value;
            // The maximum was the last value accepted, so finding it here shows that none of the
            // six refusals changed the record.
            EXPECT_EQ(row.read(h), row.max);
        }
    }
}

// An absent limit is -1.0 and compared as such: no maximum refuses every positive value.
TEST_F(SetNumbers, AbsentRealLimitsCountAsMinusOne) {
    for (const RealRow& row : kReals) {
        SCOPED_TRACE(row.name);
        IniDoc caps = st::SettingsCaps();
        st::RemoveEverywhere(caps, row.maxKey);
        Load(caps);
        int h = Handle("ADC0");
        // With the maximum at -1, even the row's own minimum is too high: for the trigger rate 1 >
        // -1, which gives -4503.
        EXPECT_EQ(row.set(h, row.min), row.above);
        // Zero lies below the minimum and above the missing maximum at once. Every row has a
        // minimum above 0, so the code for below is expected, which shows that the lower limit is
        // checked first.
        EXPECT_EQ(row.set(h, 0.0), row.min > 0 ? row.below : row.above);

        caps = st::SettingsCaps();
        st::RemoveEverywhere(caps, row.minKey);
        Load(caps);
        // The capabilities were loaded again, so the handle is fetched anew.
        h = Handle("ADC0");
        // Now the minimum is -1 and the maximum is back: -1.0 just passes and is stored as a rate,
        // while -1.5 is too low.
        EXPECT_EQ(row.set(h, -1.0), 1);
        EXPECT_EQ(row.read(h), -1.0);
        EXPECT_EQ(row.set(h, -1.5), row.below);
    }
}

// Tics and milliseconds are stored as given; other units are refused before anything else.
TEST_F(SetNumbers, RatesInOtherUnitsAreNotChecked) {
    Load();
    using RateSetter = int (*)(int, double, int);
    // Pairs each setter that takes units with its row in kReals, whose own setter is tied to units
    // 1.
    struct Rate {
        RateSetter set;
        const RealRow* row;
    } rates[] = {{TX_SetTriggerRate, &kReals[0]},
                 {TX_SetClockRate, &kReals[1]},
                 {TX_SetBurstRate, &kReals[2]}};
    int adc = Handle("ADC0");
    for (const Rate& r : rates) {
        SCOPED_TRACE(r.row->name);
        for (int units : {2, 4}) {
            // None of these would pass in hertz: for the trigger rate they are -5, 0, 5000 and
            // 1e300 against 1..500. In units 2 and 4 they must come back exactly as given.
            for (double v : {-5.0, 0.0, r.row->max * 10, 1e300}) {
                EXPECT_EQ(r.set(adc, v, units), 1);
                EXPECT_EQ(r.row->read(adc), v);
                EXPECT_EQ(r.row->units(adc), units);
            }
        }
        // Units 3 are refused although 1 and 2 are valid, so the values cannot be combined like
        // bits. The bad handles give the same code, as the units are looked at before the handle.
        for (int units : {0, 3, 5, 8, -1}) {
            EXPECT_EQ(r.set(adc, r.row->min, units), TXE_NOT_OFFERED);
            EXPECT_EQ(r.set(-1, r.row->min, units), TXE_NOT_OFFERED);
            EXPECT_EQ(r.set(1024, r.row->min, units), TXE_NOT_OFFERED);
        }
        // 4 was the last unit accepted, and the refused ones must not have replaced it.
        EXPECT_EQ(r.row->units(adc), 4);
        EXPECT_EQ(r.set(-1, r.row->min, 1), TXE_BAD_HANDLE);
        // Units 2 escape the limits but not the check of the device's kind.
        EXPECT_EQ(r.set(Handle("CTR0"), r.row->min, 2), TXE_NOT_OFFERED);
    }
}

// The whole-number counterpart of RealRow. It has no column for units or NaN, since an int carries
// neither.
struct IntRow {
    const char* name;
    int (*set)(int, int);
    unsigned kinds;
    const char *minKey, *maxKey; // null: the capabilities file must have the key
    int min, max;
    int below, above;
    int (*read)(int);
};

// The two channel setters share the codes -4007 and -4008, so the code alone does not tell which
// of them refused a value.
const IntRow kInts[] = {
    {"TX_SetPostSampleCount", TX_SetPostSampleCount, kAD, "MinPostSampleCounts",
     "MaxPostSampleCounts", 1, 1000, -4504, -4505,
     [](int h) {
         TriggerStruct t{};
         return TX_GetTriggerStruct(h, &t) == 1 ? t.postSampleCount : -99;
     }},
    {"TX_SetBurstLength", TX_SetBurstLength, kA, "MinBurstLength", "MaxBurstLength", 1, 64, -7004,
     -7005,
     [](int h) {
         BurstStruct b{};
         return TX_GetBurstStruct(h, &b) == 1 ? b.length : -99;
     }},
    {"TX_SetPortMask", TX_SetPortMask, kADI, "MinPortMask", "MaxPortMask", 0, 255, -10502, -10503,
     [](int h) {
         PortStruct p{};
         return TX_GetPortStruct(h, &p) == 1 ? p.mask : -99;
     }},
    {"TX_SetMinStartChan", TX_SetMinStartChan, kADI, nullptr, nullptr, 0, 15, -4007, -4008,
     TX_GetMinStartChan},
    {"TX_SetMaxEndChan", TX_SetMaxEndChan, kADI, nullptr, nullptr, 0, 15, -4007, -4008,
     TX_GetMaxEndChan},
};

TEST_F(SetNumbers, WholeNumbersWithinTheirLimits) {
    Load();
    for (const IntRow& row : kInts) {
        for (const st::DeviceName& dev : st::kDevices) {
            SCOPED_TRACE(std::string(row.name) + " on " + dev.name);
            int h = Handle(dev.name);
            if (!(row.kinds & dev.kind)) {
                EXPECT_EQ(row.set(h, row.min), TXE_NOT_OFFERED);
                continue;
            }
            EXPECT_EQ(row.set(h, row.max), 1);
            EXPECT_EQ(row.read(h), row.max);
            // The minimum is stored last, so the final read can tell whether one of the refused
            // values got through.
            EXPECT_EQ(row.set(h, row.min), 1);
            EXPECT_EQ(row.read(h), row.min);
            EXPECT_EQ(row.set(h, row.min - 1), row.below);
            // The extreme ints catch a limit check done by subtraction, which would overflow on
            // them.
            EXPECT_EQ(row.set(h, INT_MIN), row.below);
            EXPECT_EQ(row.set(h, row.max + 1), row.above);
            EXPECT_EQ(row.set(h, INT_MAX), row.above);
            EXPECT_EQ(row.read(h), row.min);
            EXPECT_EQ(row.set(-1, row.min), TXE_BAD_HANDLE);
        }
    }
}

TEST_F(SetNumbers, AbsentWholeNumberLimitsCountAsMinusOne) {
    for (const IntRow& row : kInts) {
        if (!row.maxKey) continue;
        SCOPED_TRACE(row.name);
        IniDoc caps = st::SettingsCaps();
        st::RemoveEverywhere(caps, row.maxKey);
        Load(caps);
        // For the port mask this sets 0, which is above a maximum of -1 and gives -10503.
        EXPECT_EQ(row.set(Handle("ADC0"), row.min > 0 ? row.min : 0), row.above);
        // The rows that reach this point have a minimum of 0 or 1, so -1 is below it and the lower
        // limit answers first, although -1 would equal the missing maximum.
        EXPECT_EQ(row.set(Handle("ADC0"), -1), row.min > -1 ? row.below : 1);

        caps = st::SettingsCaps();
        st::RemoveEverywhere(caps, row.minKey);
        Load(caps);
        // Without a minimum, -1 equals the limit and is stored like any other number, and -2 is
        // the first value refused.
        EXPECT_EQ(row.set(Handle("ADC0"), -1), 1);
        EXPECT_EQ(row.read(Handle("ADC0")), -1);
        EXPECT_EQ(row.set(Handle("ADC0"), -2), row.below);
    }
}

// The channel range is checked against the capabilities only.
TEST_F(SetNumbers, LowestChannelMayPassTheHighest) {
    Load();
    int din = Handle("DIN0");
    // 15 is then accepted as the lowest channel while the highest is 3, because each setter
    // compares only with 0..15 and not with the other's stored value. Code that walks the range
    // cannot assume that it is in order.
    ASSERT_EQ(TX_SetMaxEndChan(din, 3), 1);
    EXPECT_EQ(TX_SetMinStartChan(din, 15), 1);
    EXPECT_EQ(TX_GetMinStartChan(din), 15);
    EXPECT_EQ(TX_GetMaxEndChan(din), 3);
    // Channel numbers and error codes share the return value, so a caller has to test for an error
    // before using it as a channel.
    EXPECT_EQ(TX_GetMinStartChan(Handle("CTR0")), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetMaxEndChan(Handle("CTR0")), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetMaxEndChan(1024), TXE_BAD_HANDLE);
}

TEST_F(SetNumbers, MaximumClockRateFromTheCapabilities) {
    Load();
    // Starts at a value that the call never yields here, so the checks below show that the call
    // wrote to it.
    double rate = 7.0;
    EXPECT_EQ(TX_GetMaxClkRate(Handle("DOT0"), &rate), 1);
    EXPECT_EQ(rate, 100000.0);
    EXPECT_EQ(TX_GetMaxClkRate(Handle("CTR0"), &rate), TXE_NOT_OFFERED);
    EXPECT_EQ(TX_GetMaxClkRate(Handle("ADC0"), nullptr), TXE_NULL_DEVICE);
    EXPECT_EQ(TX_GetMaxClkRate(-1, &rate), TXE_BAD_HANDLE);

    IniDoc caps = st::SettingsCaps();
    st::RemoveEverywhere(caps, "MaxClockingRateHz");
    Load(caps);
    rate = 7.0;
    EXPECT_EQ(TX_GetMaxClkRate(Handle("ADC0"), &rate), TXE_NOT_OFFERED);
    // The refusal for a missing maximum still overwrites the caller's 7.0 with 0.0, so the old
    // value is not kept on this error.
    EXPECT_EQ(rate, 0.0);
}

TEST_F(SetNumbers, FlagsStoreZeroOrOne) {
    Load();
    struct Flag {
        int (*set)(int, int);
        int (*get)(int);
    } flags[] = {{TX_SetErrOnReleaseRunning, TX_GetErrOnReleaseRunning},
                 {TX_SetErrOnReInitRunning, TX_GetErrOnReInitRunning},
                 {TX_SetErrOnTriggerOverrun, TX_GetErrOnTriggerOverrun},
                 {TX_SetAutoInitBuffers, TX_GetAutoInitBuffers}};
    for (const Flag& f : flags) {
        for (int h : handles()) {
            EXPECT_EQ(f.get(h), 1); // the default without a section
            // Only a positive value counts as set: 5 becomes 1, but -3 and INT_MIN become 0,
            // unlike the usual test for nonzero. The stored results alternate 0, 1, 0, 1, 0, so
            // each call has to change the flag that the one before it left.
            for (auto [value, stored] : {std::pair{0, 0}, {5, 1}, {-3, 0}, {1, 1}, {INT_MIN, 0}}) {
                EXPECT_EQ(f.set(h, value), 1);
                EXPECT_EQ(f.get(h), stored) << value;
            }
        }
        EXPECT_EQ(f.set(-1, 1), TXE_BAD_HANDLE);
        EXPECT_EQ(f.get(1024), TXE_BAD_HANDLE);
    }
    // The flags live apart from each other.
    int h = Handle("DAC0");
    // The loop above left every flag at 0. Setting the buffer flag to 1 afterwards must not raise
    // the release flag, which would happen if the two shared storage.
    TX_SetErrOnReleaseRunning(h, 0);
    TX_SetAutoInitBuffers(h, 1);
    EXPECT_EQ(TX_GetErrOnReleaseRunning(h), 0);
    EXPECT_EQ(TX_GetAutoInitBuffers(h), 1);
}

TEST_F(SetNumbers, NumberOfChannelsCountsPairsWithGains) {
    IniDoc caps = st::SettingsCaps();
    caps.Set("ADC0", "GainSel0", "x1, 1, software");
    caps.Set("ADC0", "GainSel1", "x10, 10, software");
    Load(caps);
    ListStruct list{};
    list.form = 1;
    // Three channels, each with its gain in brackets, must count as 3 and not as 6 separate items.
    std::strcpy(list.text, "0(x1),1(x1),2(x10)");
    ASSERT_EQ(TX_SetChannelList(Handle("ADC0"), &list), 1);
    EXPECT_EQ(TX_GetNumberOfChans(Handle("ADC0")), 3);
    // The same record is used again with plain channel numbers; its form stays 1 and only the text
    // changes.
    std::strcpy(list.text, "0 1 2 3");
    ASSERT_EQ(TX_SetChannelList(Handle("DIN0"), &list), 1);
    ASSERT_EQ(TX_SetChannelList(Handle("DAC0"), &list), 1);
    EXPECT_EQ(TX_GetNumberOfChans(Handle("DIN0")), 4);
    EXPECT_EQ(TX_GetNumberOfChans(Handle("DAC0")), 4);
    // A counter is refused here with the code for a null section, not with the TXE_NOT_OFFERED
    // that the channel range getters give for it.
    EXPECT_EQ(TX_GetNumberOfChans(Handle("CTR0")), TXE_CAPS_NULL_SECTION);
    EXPECT_EQ(TX_GetNumberOfChans(-1), TXE_BAD_HANDLE);
}

} // namespace
