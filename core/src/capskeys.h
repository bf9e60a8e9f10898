// The keys of a capabilities file: one row per key with its form, checks and error codes, and
// the machinery that reads a record from an ordered list of (key, field) pairs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sellist.h"
#include "tlxcore_errors.h"

namespace tlx::caps {

enum class Form : std::uint8_t {
    Text,   // taken as written, cut to 79 characters
    Number, // ParseInt
    Bool,   // ParseBool
    Real,   // text-to-double; 0.0 only from the exact text "0"
    Method, // a selection-method word
    List,   // a selection list
};

enum class Rule : std::uint8_t {
    None,
    Unchecked,        // stored as converted, even the invalid marker
    Positive,         // above 0
    AtLeastOne,       // 1 or more
    AtLeastOneOrNone, // 1 or more, or -1 for no limit (stored as 2147483647)
    PanelCount,       // below 256; 256 or more has a code of its own
};

// When a key is read at all; a key that is not read gets its absent value.
enum class Gate : std::uint8_t {
    Always,
    NotPlugAndPlay, // the base address range is fixed by the board for plug&play
    ExpPanels,      // MaxNumExpPanels above 0
    InputConfig,    // InputConfigSel present
    BufferLimits,   // BufferSupport present (YES or NO)
};

struct KeyDef {
    const char* name;
    const char* section; // [Caps], [Board], [Driver]; null for the device's own section
    Form form;
    Rule rule;
    Gate gate;
    int absentCode;  // 0: optional
    int badCode;     // invalid value, or a list that fails to read
    int absentValue; // numbers and booleans when absent or not read (reals: -1.0)
};

// clang-format off
// X(name, section, form, rule, gate, code when absent, code when invalid, value when absent)
#define TLX_CAPS_KEYS(X)                                                                       \
    X(CapsVersionNumber, "Caps", Text, None, Always, TXE_CAPS_VERSION, 0, 0)                   \
    X(Manufacturer, "Board", Text, None, Always, TXE_CAPS_MANUFACTURER, 0, 0)                  \
    X(ModelString, "Board", Text, None, Always, TXE_CAPS_MODEL_STRING, 0, 0)                   \
    X(MfgProductId, "Board", Number, Unchecked, Always, 0, 0, 0)                               \
    X(BaseAddressSelectMethod, "Board", Method, None, Always, TXE_CAPS_BASE_ADDR_METHOD,       \
      TXE_CAPS_BASE_ADDR_METHOD, 0)                                                            \
    X(MinBaseAddress, "Board", Number, None, NotPlugAndPlay, TXE_CAPS_MIN_BASE_ADDR,           \
      TXE_CAPS_MIN_BASE_ADDR, 0)                                                               \
    X(MaxBaseAddress, "Board", Number, None, NotPlugAndPlay, TXE_CAPS_MAX_BASE_ADDR,           \
      TXE_CAPS_MAX_BASE_ADDR, 0)                                                               \
    X(BoardIdSupport, "Board", Bool, None, Always, 0, TXE_CAPS_BOARD_ID_SUPPORT, 0)            \
    X(BoardVersionSupport, "Board", Bool, None, Always, 0, TXE_CAPS_BOARD_VERSION_SUPPORT, 0)  \
    X(DriverVersionNumber, "Driver", Text, None, Always, TXE_CAPS_DRIVER_VERSION, 0, 0)        \
    X(DevDrvName, "Driver", Text, None, Always, TXE_CAPS_DEV_DRV_NAME, 0, 0)                   \
    X(DriverVersionSupport, "Driver", Bool, None, Always, 0, TXE_CAPS_DRIVER_VERSION, 0)       \
                                                                                               \
    X(DataTransferMethodSel, nullptr, List, None, Always, TXE_CAPS_NO_TRANSFER_METHOD_SEL,     \
      TXE_CAPS_TRANSFER_METHOD_SEL, 0)                                                         \
    X(CycleModeSel, nullptr, List, None, Always, TXE_CAPS_NO_CYCLE_MODE_SEL,                   \
      TXE_CAPS_CYCLE_MODE_SEL, 0)                                                              \
    X(BufferNotificationMethodSel, nullptr, List, None, Always, 0, TXE_CAPS_NOTIFY_METHOD_SEL, 0) \
    X(DmaModeSel, nullptr, List, None, Always, 0, TXE_CAPS_DMA_MODE_SEL, 0)                    \
    X(DmaChanSel, nullptr, List, None, Always, 0, TXE_CAPS_DMA_CHAN_SEL, 0)                    \
    X(IrqModeSel, nullptr, List, None, Always, 0, TXE_CAPS_IRQ_MODE_SEL, 0)                    \
    X(IrqLevelSel, nullptr, List, None, Always, 0, TXE_CAPS_IRQ_LEVEL_SEL, 0)                  \
    X(IrqShareAble, nullptr, Bool, None, Always, 0, TXE_CAPS_IRQ_SHAREABLE, 0)                 \
    X(MinStartChan, nullptr, Number, None, Always, TXE_CAPS_MIN_START_CHAN,                    \
      TXE_CAPS_MIN_START_CHAN, -1)                                                             \
    X(MaxEndChan, nullptr, Number, None, Always, TXE_CAPS_MAX_END_CHAN, TXE_CAPS_MAX_END_CHAN, \
      -1)                                                                                      \
    X(DataMask, nullptr, Number, None, Always, 0, TXE_CAPS_DATA_MASK, 4095)                    \
    X(MaxNumExpPanels, nullptr, Number, PanelCount, Always, 0, TXE_CAPS_MAX_NUM_EXP_PANELS, 0) \
    X(ExpPanelSel, nullptr, List, None, ExpPanels, 0, TXE_CAPS_EXP_PANEL_SEL, 0)               \
    X(ArbChanSeq, nullptr, Bool, None, Always, 0, TXE_CAPS_ARB_CHAN_SEQ, 0)                    \
    X(SignalPathSel, nullptr, List, None, Always, 0, TXE_CAPS_SIGNAL_PATH_SEL, 0)              \
    X(InputConfigSel, nullptr, List, None, Always, 0, TXE_CAPS_INPUT_CONFIG_SEL, 0)            \
    X(ArbInputConfig, nullptr, Bool, None, InputConfig, 0, TXE_CAPS_ARB_INPUT_CONFIG, 0)       \
    X(OutputConfigSel, nullptr, List, None, Always, 0, TXE_CAPS_OUTPUT_CONFIG_SEL, 0)          \
    X(GainSel, nullptr, List, None, Always, 0, TXE_CAPS_GAIN_SEL, 0)                           \
    X(ArbGains, nullptr, Bool, None, Always, 0, TXE_CAPS_ARB_GAINS, 0)                         \
    X(ClockModeSel, nullptr, List, None, Always, 0, TXE_CAPS_CLOCK_MODE_SEL, 0)                \
    X(ClockSourceSel, nullptr, List, None, Always, 0, TXE_CAPS_CLOCK_SOURCE_SEL, 0)            \
    X(ClockSourceSignalSel, nullptr, List, None, Always, 0, TXE_CAPS_CLOCK_SOURCE_SIGNAL_SEL, 0) \
    X(MinClockingRateHz, nullptr, Real, None, Always, 0, TXE_CAPS_MIN_CLOCKING_RATE, 0)        \
    X(MaxClockingRateHz, nullptr, Real, None, Always, 0, TXE_CAPS_MAX_CLOCKING_RATE, 0)        \
    X(ClockOutputSel, nullptr, List, None, Always, 0, TXE_CAPS_CLOCK_OUTPUT_SEL, 0)            \
    X(BurstModeSel, nullptr, List, None, Always, 0, TXE_CAPS_BURST_MODE_SEL, 0)                \
    X(MinBurstLength, nullptr, Number, None, Always, 0, TXE_CAPS_MIN_BURST_LENGTH, -1)         \
    X(MaxBurstLength, nullptr, Number, None, Always, 0, TXE_CAPS_MAX_BURST_LENGTH, -1)         \
    X(MinBurstClkRate, nullptr, Real, None, Always, 0, TXE_CAPS_MIN_BURST_CLK_RATE, 0)         \
    X(MaxBurstClkRate, nullptr, Real, None, Always, 0, TXE_CAPS_MAX_BURST_CLK_RATE, 0)         \
    X(TrigModeSel, nullptr, List, None, Always, 0, TXE_CAPS_TRIG_MODE_SEL, 0)                  \
    X(TrigSrcSel, nullptr, List, None, Always, 0, TXE_CAPS_TRIG_SRC_SEL, 0)                    \
    X(TrigSrcSignalSel, nullptr, List, None, Always, 0, TXE_CAPS_TRIG_SRC_SIGNAL_SEL, 0)       \
    X(MinTrigRate, nullptr, Real, None, Always, 0, TXE_CAPS_MIN_TRIG_RATE, 0)                  \
    X(MaxTrigRate, nullptr, Real, None, Always, 0, TXE_CAPS_MAX_TRIG_RATE, 0)                  \
    X(MinPostSampleCounts, nullptr, Number, None, Always, 0, TXE_CAPS_MIN_POST_SAMPLE_COUNTS, -1) \
    X(MaxPostSampleCounts, nullptr, Number, None, Always, 0, TXE_CAPS_MAX_POST_SAMPLE_COUNTS, -1) \
    X(TrigOutputSel, nullptr, List, None, Always, 0, TXE_CAPS_TRIG_OUTPUT_SEL, 0)              \
    X(GateSrcSel, nullptr, List, None, Always, 0, TXE_CAPS_GATE_SRC_SEL, 0)                    \
    X(GateSrcLevelSel, nullptr, List, None, Always, 0, TXE_CAPS_GATE_SRC_LEVEL_SEL, 0)         \
    X(TcSel, nullptr, List, None, Always, 0, TXE_CAPS_TC_SEL, 0)                               \
    X(ArbCj, nullptr, Bool, None, Always, 0, TXE_CAPS_ARB_CJ, 0)                               \
    X(DataCodeSel, nullptr, List, None, Always, 0, TXE_CAPS_DATA_CODE_SEL, 0)                  \
    X(DataOffsetSel, nullptr, List, None, Always, 0, TXE_CAPS_DATA_OFFSET_SEL, 0)              \
    X(ArbDataOffset, nullptr, Bool, None, Always, 0, TXE_CAPS_ARB_DATA_OFFSET, 0)              \
    X(DataSpanSel, nullptr, List, None, Always, 0, TXE_CAPS_DATA_SPAN_SEL, 0)                  \
    X(DataRangeSel, nullptr, List, None, Always, 0, TXE_CAPS_DATA_RANGE_SEL, 0)                \
    X(FifoSize, nullptr, Number, Positive, Always, 0, TXE_CAPS_FIFO_SIZE, 1)                   \
    X(BytesPerSample, nullptr, Number, Positive, Always, 0, TXE_CAPS_BYTES_PER_SAMPLE, 1)      \
    X(PackedDataSupport, nullptr, Bool, None, Always, 0, TXE_CAPS_PACKED_DATA_SUPPORT, 0)      \
    X(BufferSupport, nullptr, Bool, None, Always, 0, TXE_CAPS_BUFFER_SUPPORT, 0)               \
    X(MinBuffers, nullptr, Number, AtLeastOne, BufferLimits, TXE_CAPS_MIN_BUFFERS,             \
      TXE_CAPS_MIN_BUFFERS, 0)                                                                 \
    X(MaxBuffers, nullptr, Number, AtLeastOneOrNone, BufferLimits, TXE_CAPS_MAX_BUFFERS,       \
      TXE_CAPS_MAX_BUFFERS, 0)                                                                 \
    X(MinBufferSize, nullptr, Number, AtLeastOne, BufferLimits, TXE_CAPS_MIN_BUFFER_SIZE,      \
      TXE_CAPS_MIN_BUFFER_SIZE, 0)                                                             \
    X(MaxBufferSize, nullptr, Number, AtLeastOneOrNone, BufferLimits, TXE_CAPS_MAX_BUFFER_SIZE, \
      TXE_CAPS_MAX_BUFFER_SIZE, 0)                                                             \
    X(FilterTypeSel, nullptr, List, None, Always, 0, TXE_CAPS_FILTER_TYPE_SEL, 0)              \
    X(MinFilterFreqHz, nullptr, Real, None, Always, 0, TXE_CAPS_MIN_FILTER_FREQ, 0)            \
    X(MaxFilterFreqHz, nullptr, Real, None, Always, 0, TXE_CAPS_MAX_FILTER_FREQ, 0)            \
    X(HandShakeSel, nullptr, List, None, Always, 0, TXE_CAPS_HANDSHAKE_SEL, 0)                 \
    X(PortResolutionSel, nullptr, List, None, Always, 0, TXE_CAPS_PORT_RESOLUTION_SEL, 0)      \
    X(MinPortMask, nullptr, Number, None, Always, 0, TXE_CAPS_MIN_PORT_MASK, -1)               \
    X(MaxPortMask, nullptr, Number, None, Always, 0, TXE_CAPS_MAX_PORT_MASK, -1)               \
    X(CounterModeSel, nullptr, List, None, Always, 0, TXE_CAPS_COUNTER_MODE_SEL, 0)            \
    X(MinRateHz, nullptr, Real, None, Always, 0, TXE_CAPS_MIN_RATE, 0)                         \
    X(MaxRateHz, nullptr, Real, None, Always, 0, TXE_CAPS_MAX_RATE, 0)
// clang-format on

enum class Key : std::uint8_t {
#define TLX_CAPS_KEY_ENUM(name, ...) name,
    TLX_CAPS_KEYS(TLX_CAPS_KEY_ENUM)
#undef TLX_CAPS_KEY_ENUM
};

inline constexpr KeyDef kKeyDefs[] = {
#define TLX_CAPS_KEY_DEF(name, section, form, rule, gate, absent, bad, value)                      \
    {#name, section, Form::form, Rule::rule, Gate::gate, absent, bad, value},
    TLX_CAPS_KEYS(TLX_CAPS_KEY_DEF)
#undef TLX_CAPS_KEY_DEF
};

constexpr const KeyDef& Def(Key key) {
    return kKeyDefs[std::size_t(key)];
}

// The type of the record field that receives a key.
enum class FieldType : std::uint8_t { Int, Real, List, Text };

template <class T> struct FieldTypeOf;
template <> struct FieldTypeOf<int> { static constexpr FieldType value = FieldType::Int; };
template <> struct FieldTypeOf<double> { static constexpr FieldType value = FieldType::Real; };
template <> struct FieldTypeOf<SelEntry*> { static constexpr FieldType value = FieldType::List; };
template <> struct FieldTypeOf<char[kNameLen]> {
    static constexpr FieldType value = FieldType::Text;
};

// One step of a reader: the key and where its value goes.
struct FieldRef {
    Key key;
    std::size_t offset;
    FieldType type;
    bool optional; // a key that is required elsewhere may be absent here (its absent value)
};

#define TLX_CAPS_FIELD(Rec, name, optional)                                                        \
    ::tlx::caps::FieldRef {                                                                        \
        ::tlx::caps::Key::name, offsetof(Rec, name),                                               \
            ::tlx::caps::FieldTypeOf<decltype(Rec::name)>::value, optional                         \
    }

constexpr FieldType TypeOfForm(Form form) {
    switch (form) {
    case Form::Text:
        return FieldType::Text;
    case Form::Real:
        return FieldType::Real;
    case Form::List:
        return FieldType::List;
    default:
        return FieldType::Int;
    }
}

// True when every field of a reader's table has the type its key's form needs.
template <std::size_t N> constexpr bool FieldsMatchForms(const FieldRef (&refs)[N]) {
    for (const FieldRef& ref : refs)
        if (ref.type != TypeOfForm(Def(ref.key).form)) return false;
    return true;
}

// Reads the keys of refs in order into record: 1, or the code of the first key that fails
// (the keys before it stay stored). section is the device's section (null for the board).
int ReadKeys(void* record, const char* section, const char* file, const FieldRef* refs,
             std::size_t count);
// Frees every selection list that refs name in record and nulls its pointer.
void FreeLists(void* record, const FieldRef* refs, std::size_t count);

} // namespace tlx::caps
