// Capabilities readers: the read order of every record (the code of the first failing key),
// the values stored and the defaults, on real files.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "caps.h"
#include "testutil.h"
#include "tlxcore_errors.h"

namespace {

// One key as the tests write it: a valid value, a value that must fail (nullopt: the key is
// left out) and the code that the failure gives.
struct KeyCase {
    // The text written after the equals sign when the key is to pass.
    // ValuesOfAFullAnalogInputSection expects the numbers these texts stand for, so a change here
    // has to be carried over there.
    std::string good;
    // With nullopt, MakeFile writes no line for the key, so the failure under test is a missing
    // key. With a text, the line is present and its value is what must be refused.
    std::optional<std::string> bad;
    // What the reader must return when this key is the first to fail. A 0 marks a key that cannot
    // fail, and the read order test passes over it.
    int code;
    // True for keys that are written with an index after the name. Rows with three initializers
    // leave it false, and List sets it.
    bool list = false;
};

// Builds the row of a list key. All list keys share the same texts, so a failure can be told apart
// only by its code, and the tests prove nothing about which entries a given list would accept in
// practice.
KeyCase List(int code) {
    // The valid entry has three comma-separated fields and the failing one lacks the third. The
    // first field, "a", is what the tests later find as the name of the stored entry.
    return {"a, 1, software", "a, 1", code, true};
}

// One table serves all five orders, so a key that occurs in several sections has the same texts
// and the same code in each. Every key in an order needs a row here. Several failing values sit
// right beside a valid one: MaxBuffers takes -1 but not -2, and a rate may be written "0" while
// "0.0", "-0", "0." and "0e3" are refused.
const std::map<std::string, KeyCase> kKeys = {
    // [Caps], [Board], [Driver]
    {"CapsVersionNumber", {"1.0", std::nullopt, TXE_CAPS_VERSION}},
    {"Manufacturer", {"Vorn", std::nullopt, TXE_CAPS_MANUFACTURER}},
    {"ModelString", {"Doz7201OD", std::nullopt, TXE_CAPS_MODEL_STRING}},
    {"MfgProductId", {"7201", "x", 0}}, // stored unchecked: never fails
    {"BaseAddressSelectMethod", {"Software", "hertz", TXE_CAPS_BASE_ADDR_METHOD}},
    {"MinBaseAddress", {"0x200", "x", TXE_CAPS_MIN_BASE_ADDR}},
    {"MaxBaseAddress", {"0x3F0", "zz", TXE_CAPS_MAX_BASE_ADDR}},
    {"BoardIdSupport", {"YES", "MAYBE", TXE_CAPS_BOARD_ID_SUPPORT}},
    {"BoardVersionSupport", {"no", "2", TXE_CAPS_BOARD_VERSION_SUPPORT}},
    {"DriverVersionNumber", {"1.0", std::nullopt, TXE_CAPS_DRIVER_VERSION}},
    {"DevDrvName", {"libqbx72drv.so", std::nullopt, TXE_CAPS_DEV_DRV_NAME}},
    {"DriverVersionSupport", {"Enabled", "MAYBE", TXE_CAPS_DRIVER_VERSION}},
    // device sections
    {"DataTransferMethodSel", List(TXE_CAPS_TRANSFER_METHOD_SEL)},
    {"CycleModeSel", List(TXE_CAPS_CYCLE_MODE_SEL)},
    {"BufferNotificationMethodSel", List(TXE_CAPS_NOTIFY_METHOD_SEL)},
    {"DmaModeSel", List(TXE_CAPS_DMA_MODE_SEL)},
    {"DmaChanSel", List(TXE_CAPS_DMA_CHAN_SEL)},
    {"IrqModeSel", List(TXE_CAPS_IRQ_MODE_SEL)},
    {"IrqLevelSel", List(TXE_CAPS_IRQ_LEVEL_SEL)},
    {"IrqShareAble", {"YES", "MAYBE", TXE_CAPS_IRQ_SHAREABLE}},
    {"MinStartChan", {"5", "abc", TXE_CAPS_MIN_START_CHAN}},
    {"MaxEndChan", {"15", "x", TXE_CAPS_MAX_END_CHAN}},
    {"DataMask", {"0xFFF", "mask", TXE_CAPS_DATA_MASK}},
    {"MaxNumExpPanels", {"2", "256", TXE_CAPS_TOO_MANY_EXP_PANELS}},
    {"ExpPanelSel", List(TXE_CAPS_EXP_PANEL_SEL)},
    {"ArbChanSeq", {"1", "yes please", TXE_CAPS_ARB_CHAN_SEQ}},
    {"SignalPathSel", List(TXE_CAPS_SIGNAL_PATH_SEL)},
    {"InputConfigSel", List(TXE_CAPS_INPUT_CONFIG_SEL)},
    {"ArbInputConfig", {"YES", "MAYBE", TXE_CAPS_ARB_INPUT_CONFIG}},
    {"OutputConfigSel", List(TXE_CAPS_OUTPUT_CONFIG_SEL)},
    {"GainSel", List(TXE_CAPS_GAIN_SEL)},
    {"ArbGains", {"NO", "MAYBE", TXE_CAPS_ARB_GAINS}},
    {"ClockModeSel", List(TXE_CAPS_CLOCK_MODE_SEL)},
    {"ClockSourceSel", List(TXE_CAPS_CLOCK_SOURCE_SEL)},
    {"ClockSourceSignalSel", List(TXE_CAPS_CLOCK_SOURCE_SIGNAL_SEL)},
    {"MinClockingRateHz", {"0", "0.0", TXE_CAPS_MIN_CLOCKING_RATE}},
    {"MaxClockingRateHz", {"2.5e5", "inf", TXE_CAPS_MAX_CLOCKING_RATE}},
    {"ClockOutputSel", List(TXE_CAPS_CLOCK_OUTPUT_SEL)},
    {"BurstModeSel", List(TXE_CAPS_BURST_MODE_SEL)},
    {"MinBurstLength", {"1", "x", TXE_CAPS_MIN_BURST_LENGTH}},
    {"MaxBurstLength", {"256", "x", TXE_CAPS_MAX_BURST_LENGTH}},
    {"MinBurstClkRate", {"100", "nan", TXE_CAPS_MIN_BURST_CLK_RATE}},
    {"MaxBurstClkRate", {"250000.5", "0x1p3", TXE_CAPS_MAX_BURST_CLK_RATE}},
    {"TrigModeSel", List(TXE_CAPS_TRIG_MODE_SEL)},
    {"TrigSrcSel", List(TXE_CAPS_TRIG_SRC_SEL)},
    {"TrigSrcSignalSel", List(TXE_CAPS_TRIG_SRC_SIGNAL_SEL)},
    {"MinTrigRate", {"0", "-0", TXE_CAPS_MIN_TRIG_RATE}},
    {"MaxTrigRate", {"1000", "1e999", TXE_CAPS_MAX_TRIG_RATE}},
    {"MinPostSampleCounts", {"1", "x", TXE_CAPS_MIN_POST_SAMPLE_COUNTS}},
    {"MaxPostSampleCounts", {"65535", "x", TXE_CAPS_MAX_POST_SAMPLE_COUNTS}},
    {"TrigOutputSel", List(TXE_CAPS_TRIG_OUTPUT_SEL)},
    {"GateSrcSel", List(TXE_CAPS_GATE_SRC_SEL)},
    {"GateSrcLevelSel", List(TXE_CAPS_GATE_SRC_LEVEL_SEL)},
    {"TcSel", List(TXE_CAPS_TC_SEL)},
    {"ArbCj", {"DISABLED", "MAYBE", TXE_CAPS_ARB_CJ}},
    {"DataCodeSel", List(TXE_CAPS_DATA_CODE_SEL)},
    {"DataOffsetSel", List(TXE_CAPS_DATA_OFFSET_SEL)},
    {"ArbDataOffset", {"YES", "MAYBE", TXE_CAPS_ARB_DATA_OFFSET}},
    {"DataSpanSel", List(TXE_CAPS_DATA_SPAN_SEL)},
    {"DataRangeSel", List(TXE_CAPS_DATA_RANGE_SEL)},
    {"FifoSize", {"1024", "0", TXE_CAPS_FIFO_SIZE}},
    {"BytesPerSample", {"2", "0", TXE_CAPS_BYTES_PER_SAMPLE}},
    {"PackedDataSupport", {"YES", "MAYBE", TXE_CAPS_PACKED_DATA_SUPPORT}},
    {"BufferSupport", {"YES", "MAYBE", TXE_CAPS_BUFFER_SUPPORT}},
    {"MinBuffers", {"1", "0", TXE_CAPS_MIN_BUFFERS}},
    {"MaxBuffers", {"-1", "-2", TXE_CAPS_MAX_BUFFERS}},
    {"MinBufferSize", {"1", std::nullopt, TXE_CAPS_MIN_BUFFER_SIZE}},
    {"MaxBufferSize", {"65536", "0", TXE_CAPS_MAX_BUFFER_SIZE}},
    {"FilterTypeSel", List(TXE_CAPS_FILTER_TYPE_SEL)},
    {"MinFilterFreqHz", {"1", "none", TXE_CAPS_MIN_FILTER_FREQ}},
    {"MaxFilterFreqHz", {"1e4", "0.", TXE_CAPS_MAX_FILTER_FREQ}},
    {"HandShakeSel", List(TXE_CAPS_HANDSHAKE_SEL)},
    {"PortResolutionSel", List(TXE_CAPS_PORT_RESOLUTION_SEL)},
    {"MinPortMask", {"0", "x", TXE_CAPS_MIN_PORT_MASK}},
    {"MaxPortMask", {"255", "2147483647", TXE_CAPS_MAX_PORT_MASK}},
    {"CounterModeSel", List(TXE_CAPS_COUNTER_MODE_SEL)},
    {"MinRateHz", {"8", "abc", TXE_CAPS_MIN_RATE}},
    {"MaxRateHz", {"500000", "0e3", TXE_CAPS_MAX_RATE}},
};

// The orders in which the readers must take their keys (a section name starts a section).
const std::vector<std::string> kBoardOrder = {"[Caps]",
                                              "CapsVersionNumber",
                                              "[Board]",
                                              "Manufacturer",
                                              "ModelString",
                                              "MfgProductId",
                                              "BaseAddressSelectMethod",
                                              "MinBaseAddress",
                                              "MaxBaseAddress",
                                              "BoardIdSupport",
                                              "BoardVersionSupport",
                                              "[Driver]",
                                              "DriverVersionNumber",
                                              "DevDrvName",
                                              "DriverVersionSupport"};

// The first item supplies the section name, and Read picks the reader by the address of this
// vector. EarlierKeysStayStored also depends on this order: CycleModeSel and MaxEndChan must stand
// before DataMask, and GainSel and FifoSize after it.
const std::vector<std::string> kAdcOrder = {"[ADC0]",
                                            "DmaModeSel",
                                            "DmaChanSel",
                                            "IrqModeSel",
                                            "IrqLevelSel",
                                            "IrqShareAble",
                                            "DataTransferMethodSel",
                                            "CycleModeSel",
                                            "BufferNotificationMethodSel",
                                            "MinStartChan",
                                            "MaxEndChan",
                                            "DataMask",
                                            "MaxNumExpPanels",
                                            "ExpPanelSel",
                                            "ArbChanSeq",
                                            "SignalPathSel",
                                            "InputConfigSel",
                                            "ArbInputConfig",
                                            "GainSel",
                                            "ArbGains",
                                            "ClockModeSel",
                                            "ClockSourceSel",
                                            "ClockSourceSignalSel",
                                            "MinClockingRateHz",
                                            "MaxClockingRateHz",
                                            "ClockOutputSel",
                                            "BurstModeSel",
                                            "MinBurstLength",
                                            "MaxBurstLength",
                                            "MinBurstClkRate",
                                            "MaxBurstClkRate",
                                            "TrigModeSel",
                                            "TrigSrcSel",
                                            "TrigSrcSignalSel",
                                            "MinTrigRate",
                                            "MaxTrigRate",
                                            "MinPostSampleCounts",
                                            "MaxPostSampleCounts",
                                            "TrigOutputSel",
                                            "GateSrcSel",
                                            "GateSrcLevelSel",
                                            "TcSel",
                                            "ArbCj",
                                            "DataCodeSel",
                                            "DataOffsetSel",
                                            "ArbDataOffset",
                                            "DataSpanSel",
                                            "DataRangeSel",
                                            "FifoSize",
                                            "BytesPerSample",
                                            "PackedDataSupport",
                                            "BufferSupport",
                                            "MinBuffers",
                                            "MaxBuffers",
                                            "MinBufferSize",
                                            "MaxBufferSize",
                                            "FilterTypeSel",
                                            "MinFilterFreqHz",
                                            "MaxFilterFreqHz",
                                            "HandShakeSel",
                                            "PortResolutionSel",
                                            "MinPortMask",
                                            "MaxPortMask"};

// Unlike the analog input order, OutputConfigSel comes first, ahead of the DMA and IRQ keys, and
// there are no burst or filter keys. The valid file holds only the keys listed here, so a reader
// that insisted on another key would not return 1 for it.
const std::vector<std::string> kDacOrder = {"[DAC0]",
                                            "OutputConfigSel",
                                            "DmaModeSel",
                                            "DmaChanSel",
                                            "IrqModeSel",
                                            "IrqLevelSel",
                                            "IrqShareAble",
                                            "DataTransferMethodSel",
                                            "CycleModeSel",
                                            "BufferNotificationMethodSel",
                                            "MinStartChan",
                                            "MaxEndChan",
                                            "DataMask",
                                            "MaxNumExpPanels",
                                            "ExpPanelSel",
                                            "ArbChanSeq",
                                            "SignalPathSel",
                                            "GainSel",
                                            "ArbGains",
                                            "ClockModeSel",
                                            "ClockSourceSel",
                                            "ClockSourceSignalSel",
                                            "MinClockingRateHz",
                                            "MaxClockingRateHz",
                                            "ClockOutputSel",
                                            "TrigModeSel",
                                            "TrigSrcSel",
                                            "TrigSrcSignalSel",
                                            "MinTrigRate",
                                            "MaxTrigRate",
                                            "MinPostSampleCounts",
                                            "MaxPostSampleCounts",
                                            "TrigOutputSel",
                                            "GateSrcSel",
                                            "GateSrcLevelSel",
                                            "DataCodeSel",
                                            "DataOffsetSel",
                                            "DataSpanSel",
                                            "DataRangeSel",
                                            "FifoSize",
                                            "BytesPerSample",
                                            "PackedDataSupport",
                                            "BufferSupport",
                                            "MinBuffers",
                                            "MaxBuffers",
                                            "MinBufferSize",
                                            "MaxBufferSize",
                                            "HandShakeSel",
                                            "PortResolutionSel",
                                            "MinPortMask",
                                            "MaxPortMask"};

// Both configuration lists come before the DMA keys here. The order has no gain, burst, sample
// count or data format keys, so the clock and trigger keys are followed almost directly by the
// FIFO and buffer keys.
const std::vector<std::string> kDioOrder = {"[DIN0]",
                                            "InputConfigSel",
                                            "OutputConfigSel",
                                            "DmaModeSel",
                                            "DmaChanSel",
                                            "IrqModeSel",
                                            "IrqLevelSel",
                                            "IrqShareAble",
                                            "DataTransferMethodSel",
                                            "CycleModeSel",
                                            "BufferNotificationMethodSel",
                                            "MinStartChan",
                                            "MaxEndChan",
                                            "DataMask",
                                            "MaxNumExpPanels",
                                            "ExpPanelSel",
                                            "ArbChanSeq",
                                            "ClockModeSel",
                                            "ClockSourceSel",
                                            "ClockSourceSignalSel",
                                            "MinClockingRateHz",
                                            "MaxClockingRateHz",
                                            "TrigModeSel",
                                            "TrigSrcSel",
                                            "TrigSrcSignalSel",
                                            "MinTrigRate",
                                            "MaxTrigRate",
                                            "GateSrcSel",
                                            "GateSrcLevelSel",
                                            "FifoSize",
                                            "BytesPerSample",
                                            "BufferSupport",
                                            "MinBuffers",
                                            "MaxBuffers",
                                            "MinBufferSize",
                                            "MaxBufferSize",
                                            "HandShakeSel",
                                            "PortResolutionSel",
                                            "MinPortMask",
                                            "MaxPortMask"};

// The shortest order, with no DMA, IRQ or channel keys. Read reaches its reader through the final
// else, not through a comparison with this vector.
const std::vector<std::string> kCtrOrder = {"[CTR0]",         "DataTransferMethodSel",
                                            "CycleModeSel",   "BufferNotificationMethodSel",
                                            "CounterModeSel", "MinRateHz",
                                            "MaxRateHz",      "BytesPerSample",
                                            "BufferSupport",  "MinBuffers",
                                            "MaxBuffers",     "MinBufferSize",
                                            "MaxBufferSize"};

// Tells a section header from a key by its first character. The item must not be empty, because
// front() on an empty string is undefined.
bool IsSection(const std::string& item) {
    return item.front() == '[';
}

// The file of an order with every key valid, except the keys from `from` to `to` (indices into
// order, `to` exclusive), which get their failing values.
std::string MakeFile(const std::vector<std::string>& order, std::size_t from = 0,
                     std::size_t to = 0) {
    // Collects the lines in the order of the vector, so the file lists its keys in the same
    // sequence in which the reader is expected to take them.
    std::string text;
    // With the default range of 0 to 0 no index satisfies both bounds, so every key gets its valid
    // value. A range of 11 to 12 on kAdcOrder changes DataMask alone, which becomes
    // "DataMask=mask".
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& key = order[i];
        // Headers are written even inside the failing range. Breaking the board keys from
        // CapsVersionNumber to the end therefore still leaves [Board] and [Driver] in the file,
        // and only keys can cause the failure.
        if (IsSection(key)) {
            text += key + "\n";
            continue;
        }
        // at() throws for a key without a row in kKeys, so a misspelt name in an order stops the
        // test instead of being written with an empty value.
        const KeyCase& c = kKeys.at(key);
        // Held as an optional so that the failing value can replace it even when that value is "no
        // line at all".
        std::optional<std::string> value = c.good;
        if (i >= from && i < to) value = c.bad;
        // A list key gets the index 0, so GainSel becomes "GainSel0=a, 1, software", while
        // FifoSize becomes "FifoSize=1024". An empty optional adds nothing, which leaves the key
        // out of the file.
        if (value) text += key + (c.list ? "0" : "") + "=" + *value + "\n";
    }
    return text;
}

// Gives each test a way to put a capabilities text on disk and to run the reader that belongs to
// an order. Tests that need the stored values call the reader themselves, because Read keeps only
// the return code.
class CapsTest : public vt::WindowsDirTest {
  protected:
    // The file name is the same on each call, so a test has to read one file before it writes the
    // next. The returned string is what the tests hand to the readers as the path.
    std::string Write(const std::string& content) { return dir().Write("t.cap", content); }

    // Reads the one record of the order from file: 1 or the reader's code.
    static int Read(const std::vector<std::string>& order, const std::string& file) {
        // Points into the caller's string. This also works for the temporary that Write returns
        // inside an EXPECT_EQ, since it lives until the end of that full expression.
        const char* f = file.c_str();
        // Cuts off the brackets: "[ADC0]" has 6 characters, so substr(1, 4) gives "ADC0". For the
        // board order this gives "Caps", which is not used, because that reader takes no section
        // name.
        const std::string section = order.front().substr(1, order.front().size() - 2);
        // The comparison is by address, not by content, so callers must pass the constants
        // themselves. A copy of an order would match none of the branches and end up at the
        // counter reader.
        if (&order == &kBoardOrder) {
            tlx::BoardCaps caps{};
            return tlx::ReadBoardCaps(&caps, f);
        }
        // The result is kept here so that the lists can be freed before returning, on failure as
        // well as on success. A read that fails part way leaves the lists it had already stored in
        // the record.
        int rc = 0;
        if (&order == &kAdcOrder) {
            // The braces zero the record, so list pointers that an early failure never reached are
            // null when the free function sees them. The other device branches depend on the same
            // thing.
            tlx::AdcCaps caps{};
            rc = tlx::ReadAdcCaps(&caps, section.c_str(), f);
            tlx::FreeAdcCapsLists(&caps);
        } else if (&order == &kDacOrder) {
            tlx::DacCaps caps{};
            rc = tlx::ReadDacCaps(&caps, section.c_str(), f);
            tlx::FreeDacCapsLists(&caps);
        } else if (&order == &kDioOrder) {
            tlx::DioCaps caps{};
            rc = tlx::ReadDioCaps(&caps, section.c_str(), f);
            tlx::FreeDioCapsLists(&caps);
        } else {
            // Any order not matched above lands here. A new kind of section therefore needs its
            // own branch before this one.
            tlx::CtrCaps caps{};
            rc = tlx::ReadCtrCaps(&caps, section.c_str(), f);
            tlx::FreeCtrCapsLists(&caps);
        }
        return rc;
    }
};

// For every key: breaking it alone gives its code, and breaking it together with every later
// key still gives its code, so no later key is read before it.
TEST_F(CapsTest, ReadOrderGivesTheFirstFailingKey) {
    // The loop goes over pointers because Read recognises an order by its address.
    for (const auto* order : {&kBoardOrder, &kAdcOrder, &kDacOrder, &kDioOrder, &kCtrOrder}) {
        SCOPED_TRACE(order->front());
        // The unbroken file must read without error first. Only then can a failure further down be
        // put down to the key that was broken.
        EXPECT_EQ(Read(*order, Write(MakeFile(*order))), 1);
        for (std::size_t i = 0; i < order->size(); ++i) {
            const std::string& key = (*order)[i];
            // The section check has to come first, since headers have no row in kKeys and at()
            // would throw. MfgProductId is skipped for its code 0, but it still gets its bad value
            // when an earlier board key is broken together with the later ones.
            if (IsSection(key) || kKeys.at(key).code == 0) continue;
            SCOPED_TRACE(key);
            int code = kKeys.at(key).code;
            // Breaks only index i. As everything after it is valid, the code can come from no
            // other key, which shows that the reader does take this key and refuses this value.
            EXPECT_EQ(Read(*order, Write(MakeFile(*order, i, i + 1))), code) << "alone";
            // Breaks index i and all that follows. For MinStartChan in the analog input order, a
            // reader that took MaxEndChan first would return TXE_CAPS_MAX_END_CHAN here. Repeated
            // for each i, this fixes the whole sequence.
            EXPECT_EQ(Read(*order, Write(MakeFile(*order, i, order->size()))), code)
                << "with every later key";
        }
    }
}

// Checks that the texts in kKeys arrive in the record as the right numbers, which the return codes
// alone cannot show.
TEST_F(CapsTest, ValuesOfAFullAnalogInputSection) {
    std::string file = Write(MakeFile(kAdcOrder));
    tlx::AdcCaps caps{};
    // A fatal check, because the field checks below mean nothing if the read stopped early.
    ASSERT_EQ(tlx::ReadAdcCaps(&caps, "ADC0", file.c_str()), 1);
    // The name was passed as "ADC0" and is stored in lower case. The second read below passes it
    // in lower case, although the file still says [ADC0].
    EXPECT_STREQ(caps.SectionName, "adc0");
    EXPECT_EQ(caps.MinStartChan, 5);
    EXPECT_EQ(caps.MaxEndChan, 15);
    // The file says 0xFFF, so this also shows that hexadecimal is accepted: 15 * 256 + 15 * 16 +
    // 15 = 4095.
    EXPECT_EQ(caps.DataMask, 4095);
    EXPECT_EQ(caps.MaxNumExpPanels, 2);
    // Fatal, so that a missing list ends the test before the next line follows the pointer.
    ASSERT_NE(caps.ExpPanelSel, nullptr);
    EXPECT_STREQ(caps.ExpPanelSel->name, "a");
    // This switch is written as "1" and the next one as "YES". Both must be stored as 1.
    EXPECT_EQ(caps.ArbChanSeq, 1);
    EXPECT_EQ(caps.ArbInputConfig, 1);
    EXPECT_EQ(caps.MinClockingRateHz, 0.0);
    // Written as 2.5e5 in the file. This value and 250000.5 below have exact binary forms, so
    // comparing without a tolerance is sound.
    EXPECT_EQ(caps.MaxClockingRateHz, 250000.0);
    EXPECT_EQ(caps.MaxBurstClkRate, 250000.5);
    EXPECT_EQ(caps.MaxBurstLength, 256);
    EXPECT_EQ(caps.BytesPerSample, 2);
    EXPECT_EQ(caps.BufferSupport, 1);
    EXPECT_EQ(caps.MinBuffers, 1);
    EXPECT_EQ(caps.MaxBuffers, INT_MAX); // -1: no limit
    EXPECT_EQ(caps.MaxBufferSize, 65536);
    // MaxPortMask is the last key of the order, so its value shows that the reader went through to
    // the end of the section.
    EXPECT_EQ(caps.MaxPortMask, 255);
    // Reading again into the same record replaces its lists (no leak under the sanitizer).
    ASSERT_EQ(tlx::ReadAdcCaps(&caps, "adc0", file.c_str()), 1);
    // The free function must also reset the list pointers to null, as the next two checks demand.
    // Without that, a record that is used again would carry pointers to freed memory.
    tlx::FreeAdcCapsLists(&caps);
    EXPECT_EQ(caps.GainSel, nullptr);
    EXPECT_EQ(caps.DataTransferMethodSel, nullptr);
}

// Shows what a caller finds in the record after a failed read: the fields taken before the failing
// key are filled and the rest keep their initial values.
TEST_F(CapsTest, EarlierKeysStayStored) {
    std::size_t dataMask = 0;
    // Looks the position up instead of fixing it, so the test survives keys being added to the
    // order. The loop has no end check and relies on DataMask being in the list. At present it
    // stops at index 11.
    while (kAdcOrder[dataMask] != "DataMask")
        ++dataMask;
    // The range covers DataMask alone, so the keys after it are valid in the file. If they are
    // absent from the record, it is because reading stopped.
    std::string file = Write(MakeFile(kAdcOrder, dataMask, dataMask + 1));
    tlx::AdcCaps caps{};
    EXPECT_EQ(tlx::ReadAdcCaps(&caps, "ADC0", file.c_str()), TXE_CAPS_DATA_MASK);
    // MaxEndChan stands directly before DataMask, so it is the last value stored before the
    // failure.
    EXPECT_EQ(caps.MaxEndChan, 15);
    EXPECT_NE(caps.CycleModeSel, nullptr);
    EXPECT_EQ(caps.GainSel, nullptr); // after the failing key: not read
    // The file gives 1024 for this key, so 0 can only be the value from the zeroed record.
    EXPECT_EQ(caps.FifoSize, 0);
    // A failed read does not release what it stored, so the caller has to free the lists after an
    // error too. CycleModeSel, checked above, would otherwise leak.
    tlx::FreeAdcCapsLists(&caps);
}

} // namespace
