// Timing settings: trigger, clock, gate, burst and filter. Each export is one row of a table
// below, handed to its call shape; the rows say which kinds offer the setting, where it is
// stored, which capabilities list or limits govern it and which codes it gives.
#include <cstddef>

#include "set_shapes.h"
#include "tlxcore.h"

namespace tlx::set {

namespace {

// X(export suffix, kinds, stored field, selection list, no list, not found, other kind)
#define TLX_TIMING_NAMED(X)                                                                        \
    X(TriggerMode, ADI, TrigMode, TrigModeSel, TXE_TRIG_MODE_NO_LIST, TXE_TRIG_MODE_NOT_FOUND,     \
      kErrNoKind)                                                                                  \
    X(TriggerSource, ADI, TrigSource, TrigSrcSel, TXE_TRIG_SOURCE_NO_LIST,                         \
      TXE_TRIG_SOURCE_NOT_FOUND, kErrNoKind)                                                       \
    X(TrigSourceSignal, ADI, TrigSrcSignal, TrigSrcSignalSel, TXE_TRIG_SRC_SIGNAL_NO_LIST,         \
      TXE_TRIG_SRC_SIGNAL_NOT_FOUND, kErrNoKind)                                                   \
    X(TriggerOutput, AD, TrigOutput, TrigOutputSel, TXE_TRIG_OUTPUT_NO_LIST,                       \
      TXE_TRIG_OUTPUT_NOT_FOUND, kErrNoKind)                                                       \
    X(ClockSource, ADI, ClockSource, ClockSourceSel, TXE_CLOCK_SOURCE_NO_LIST,                     \
      TXE_CLOCK_SOURCE_NOT_FOUND, kErrNoKind)                                                      \
    X(ClkSourceSignal, ADI, ClockSourceSignal, ClockSourceSignalSel, TXE_CLK_SRC_SIGNAL_NO_LIST,   \
      TXE_CLK_SRC_SIGNAL_NOT_FOUND, kErrNoKind)                                                    \
    X(ClockOutput, AD, ClockOutput, ClockOutputSel, TXE_CLOCK_OUTPUT_NO_LIST,                      \
      TXE_CLOCK_OUTPUT_NOT_FOUND, kErrNoKind)                                                      \
    X(GateSource, ADI, GateSource, GateSrcSel, TXE_GATE_SOURCE_NO_LIST, TXE_GATE_SOURCE_NOT_FOUND, \
      kErrNoKind)                                                                                  \
    X(GateLevel, ADI, GateSrcLevel, GateSrcLevelSel, TXE_GATE_LEVEL_NO_LIST,                       \
      TXE_GATE_LEVEL_NOT_FOUND, kErrNoKind)                                                        \
    X(BurstMode, A, BurstMode, BurstModeSel, TXE_BURST_MODE_NO_LIST, TXE_BURST_MODE_NOT_FOUND,     \
      kErrNoKind)                                                                                  \
    /* the filter calls answer -1 for every kind but analog input */                               \
    X(FilterType, A, FilterType, FilterTypeSel, TXE_FILTER_TYPE_NO_LIST,                           \
      TXE_FILTER_TYPE_NOT_FOUND, TXE_NOT_OFFERED)

// The named settings that have a name getter of their own.
#define TLX_TIMING_NAME_GETTERS(X) X(TriggerOutput) X(ClockOutput)

// X(export suffix, kinds, rate, units, lowest, highest, below, above, NaN counts as below)
#define TLX_TIMING_RATES(X)                                                                        \
    X(TriggerRate, ADI, TrigRate, TrigRateUnits, MinTrigRate, MaxTrigRate, TXE_TRIG_RATE_BELOW,    \
      TXE_TRIG_RATE_ABOVE, true)                                                                   \
    X(ClockRate, ADI, ClockingRate, ClockingRateUnits, MinClockingRateHz, MaxClockingRateHz,       \
      TXE_CLOCK_RATE_BELOW, TXE_CLOCK_RATE_ABOVE, true)                                            \
    X(BurstRate, A, BurstClkRate, BurstRateUnits, MinBurstClkRate, MaxBurstClkRate,                \
      TXE_BURST_RATE_BELOW, TXE_BURST_RATE_ABOVE, false)

// X(export suffix, kinds, stored field, lowest, highest, below, above)
#define TLX_TIMING_NUMBERS(X)                                                                      \
    X(PostSampleCount, AD, PostSampleCounts, MinPostSampleCounts, MaxPostSampleCounts,             \
      TXE_POST_SAMPLE_COUNT_BELOW, TXE_POST_SAMPLE_COUNT_ABOVE)                                    \
    X(BurstLength, A, BurstLength, MinBurstLength, MaxBurstLength, TXE_BURST_LENGTH_BELOW,         \
      TXE_BURST_LENGTH_ABOVE)

// Builds the timing exports in two passes over the same tables. The first pass, here, turns each
// table row into a constant named k plus its suffix; the second, inside the extern "C" block,
// turns it into a function that passes that constant to SetNamed, SetRate or SetNumber. The
// constants must therefore come before the exports. Record getters have hand-written rows that
// point at the same State members the setters store to, so a value set by one call is what the
// matching getter copies out. No setting is kept here: it all lives in the device's records.
TLX_TIMING_NAMED(TLX_NAMED_ROW)
TLX_TIMING_RATES(TLX_RATE_ROW)
TLX_TIMING_NUMBERS(TLX_NUMBER_ROW)

// The filter frequency is in hertz without units; not-a-number fails the upper test.
constexpr RealRow kFilterFreq = {TLX_ON_A(State, FilterFreq),
                                 {TLX_ON_A(Caps, MinFilterFreqHz), TLX_ON_A(Caps, MaxFilterFreqHz),
                                  TXE_FILTER_FREQ_BELOW, TXE_FILTER_FREQ_ABOVE, false},
                                 TXE_NOT_OFFERED};

// Record getters: the slots of each record, by the record's offsets.
constexpr RecordRow kTriggerStruct = {
    TLX_ON_ADI(Caps, TrigSrcSel),
    kErrNoKind,
    {{offsetof(TriggerStruct, modeName), TLX_ON_ADI(Caps, TrigModeSel),
      TLX_ON_ADI(State, TrigMode)},
     {offsetof(TriggerStruct, sourceName), TLX_ON_ADI(Caps, TrigSrcSel),
      TLX_ON_ADI(State, TrigSource)},
     {offsetof(TriggerStruct, signalName), TLX_ON_ADI(Caps, TrigSrcSignalSel),
      TLX_ON_ADI(State, TrigSrcSignal)}},
    {{offsetof(TriggerStruct, mode), TLX_ON_ADI(State, TrigMode)},
     {offsetof(TriggerStruct, source), TLX_ON_ADI(State, TrigSource)},
     {offsetof(TriggerStruct, signal), TLX_ON_ADI(State, TrigSrcSignal)},
     {offsetof(TriggerStruct, rateUnits), TLX_ON_ADI(State, TrigRateUnits)},
     {offsetof(TriggerStruct, postSampleCount), TLX_ON_AD(State, PostSampleCounts)}},
    {{offsetof(TriggerStruct, rate), TLX_ON_ADI(State, TrigRate)}}};

// ClockSourceSel is the key: a device without that list gets TXE_NOT_OFFERED and no field is
// written, even if a rate is stored. The code and its name come from the same member, so a
// ClockSource of 2 that the list lacks still puts 2 in source and leaves sourceName as it was.
// Slots not filled in here keep kNoSlot and are skipped.
constexpr RecordRow kClockStruct = {
    TLX_ON_ADI(Caps, ClockSourceSel),
    kErrNoKind,
    {{offsetof(ClockStruct, sourceName), TLX_ON_ADI(Caps, ClockSourceSel),
      TLX_ON_ADI(State, ClockSource)},
     {offsetof(ClockStruct, signalName), TLX_ON_ADI(Caps, ClockSourceSignalSel),
      TLX_ON_ADI(State, ClockSourceSignal)}},
    {{offsetof(ClockStruct, source), TLX_ON_ADI(State, ClockSource)},
     {offsetof(ClockStruct, signal), TLX_ON_ADI(State, ClockSourceSignal)},
     {offsetof(ClockStruct, rateUnits), TLX_ON_ADI(State, ClockingRateUnits)}},
    {{offsetof(ClockStruct, rate), TLX_ON_ADI(State, ClockingRate)}}};

// The empty last braces leave the real slot at kNoSlot. That default matters, since 0 is a valid
// offset and would direct a write to the start of the record. The level is given as a code only,
// with no name slot.
constexpr RecordRow kGateStruct = {TLX_ON_ADI(Caps, GateSrcSel),
                                   kErrNoKind,
                                   {{offsetof(GateStruct, sourceName), TLX_ON_ADI(Caps, GateSrcSel),
                                     TLX_ON_ADI(State, GateSource)}},
                                   {{offsetof(GateStruct, source), TLX_ON_ADI(State, GateSource)},
                                    {offsetof(GateStruct, level), TLX_ON_ADI(State, GateSrcLevel)}},
                                   {}};

// Each member is offered for analog input alone. Other known kinds find a null key member and get
// TXE_NOT_OFFERED, while Kind::Other gets kErrNoKind.
constexpr RecordRow kBurstStruct = {
    TLX_ON_A(Caps, BurstModeSel),
    kErrNoKind,
    {{offsetof(BurstStruct, modeName), TLX_ON_A(Caps, BurstModeSel), TLX_ON_A(State, BurstMode)}},
    {{offsetof(BurstStruct, mode), TLX_ON_A(State, BurstMode)},
     {offsetof(BurstStruct, rateUnits), TLX_ON_A(State, BurstRateUnits)},
     {offsetof(BurstStruct, length), TLX_ON_A(State, BurstLength)}},
    {{offsetof(BurstStruct, rate), TLX_ON_A(State, BurstClkRate)}}};

// Using TXE_NOT_OFFERED for otherKind makes Kind::Other answer like the kinds without a filter, in
// step with kFilterFreq and the FilterType row. GetRecord copies an int or a double to each
// offset, so a slot must name a record field of exactly that type.
constexpr RecordRow kFilterStruct = {
    TLX_ON_A(Caps, FilterTypeSel),
    TXE_NOT_OFFERED,
    {{offsetof(FilterStruct, typeName), TLX_ON_A(Caps, FilterTypeSel),
      TLX_ON_A(State, FilterType)}},
    {{offsetof(FilterStruct, type), TLX_ON_A(State, FilterType)}},
    {{offsetof(FilterStruct, frequency), TLX_ON_A(State, FilterFreq)}}};

// The same member is the upper limit in the ClockRate row, so the maximum reported is the highest
// rate in hertz that TX_SetClockRate accepts.
constexpr CapsField<double> kMaxClockRate = TLX_ON_ADI(Caps, MaxClockingRateHz);

} // namespace

} // namespace tlx::set

using namespace tlx;
using namespace tlx::set;

extern "C" {

TLX_TIMING_NAMED(TLX_NAMED_SETTER)

TLX_TIMING_NAME_GETTERS(TLX_NAME_GETTER)

TLX_TIMING_RATES(TLX_RATE_SETTER)

TLX_TIMING_NUMBERS(TLX_NUMBER_SETTER)

TX_API int TX_SetFilterFreq(int handle, double hertz) {
    // A frequency equal to either limit is accepted; a refused one leaves the stored FilterFreq
    // unchanged.
    return SetReal(handle, hertz, kFilterFreq);
}

// For digital ports the call can return 1 without writing postSampleCount, which only analog input
// and output offer. Callers should fill that field beforehand if they mean to read it for any
// kind.
TX_API int TX_GetTriggerStruct(int handle, TriggerStruct* record) {
    return GetRecord(handle, record, kTriggerStruct);
}
// The rate is copied as stored, without conversion, so it has a meaning only together with
// rateUnits from the same record.
TX_API int TX_GetClockStruct(int handle, ClockStruct* record) {
    return GetRecord(handle, record, kClockStruct);
}
// A result of 1 does not promise a source name: sourceName keeps the caller's bytes when the
// stored code is not in the list. Clearing it before the call makes that case visible.
TX_API int TX_GetGateStruct(int handle, GateStruct* record) {
    return GetRecord(handle, record, kGateStruct);
}
// The kind is judged before the pointer, so a null record for a counter gives TXE_NOT_OFFERED
// rather than TXE_NULL_DEVICE.
TX_API int TX_GetBurstStruct(int handle, BurstStruct* record) {
    return GetRecord(handle, record, kBurstStruct);
}
// The record row has no slot for units because the frequency is always in hertz.
TX_API int TX_GetFilterStruct(int handle, FilterStruct* record) {
    return GetRecord(handle, record, kFilterStruct);
}

// Reads a capability, not a setting, so it cannot use Offering, which takes a State member, and
// repeats those steps by hand.
TX_API int TX_GetMaxClkRate(int handle, double* rate) {
    Device d;
    int rc = Lookup(handle, &d);
    if (rc < 0) return rc;
    // Lookup succeeds for this kind too. Without the test, At would return null and the answer
    // would be TXE_NOT_OFFERED instead of kErrNoKind.
    if (d.kind == Kind::Other) return kErrNoKind;
    const double* max = At(d, kMaxClockRate);
    // Reached by counters, for which the field holds a null member pointer.
    if (!max) return TXE_NOT_OFFERED;
    if (!rate) return TXE_NULL_DEVICE;
    // An absent key is stored as -1.0: there is no maximum to report.
    if (*max == -1.0) {
        *rate = 0.0;
        // This is the one failure that writes the output: *rate is 0.0 here, while the earlier
        // returns leave it as the caller had it.
        return TXE_NOT_OFFERED;
    }
    *rate = *max;
    return 1;
}

} // extern "C"
