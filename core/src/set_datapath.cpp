// Data path, channel range, port and error-flag settings: how a device's data is coded and
// moved, its lowest and highest channel, and the flags that decide how the library treats a
// running device and its buffers. Each export is one row of a table below.
#include "set_shapes.h"
#include "tlxcore.h"

namespace tlx::set {

namespace {

// X(export suffix, kinds, stored field, selection list, no list, not found, other kind)
#define TLX_DATAPATH_NAMED(X)                                                                      \
    X(DataCode, AD, DataCode, DataCodeSel, TXE_DATA_CODE_NO_LIST, TXE_DATA_CODE_NOT_FOUND,         \
      kErrNoKind)                                                                                  \
    X(DataOffset, AD, DataOffset, DataOffsetSel, TXE_DATA_OFFSET_NO_LIST,                          \
      TXE_DATA_OFFSET_NOT_FOUND, kErrNoKind)                                                       \
    X(DataSpan, AD, InputSpan, DataSpanSel, TXE_DATA_SPAN_NO_LIST, TXE_DATA_SPAN_NOT_FOUND,        \
      kErrNoKind)                                                                                  \
    X(DataRange, AD, DataRange, DataRangeSel, TXE_DATA_RANGE_NO_LIST, TXE_DATA_RANGE_NOT_FOUND,    \
      kErrNoKind)                                                                                  \
    X(DmaMode, ADI, DmaMode, DmaModeSel, TXE_DMA_MODE_NO_LIST, TXE_DMA_MODE_NOT_FOUND, kErrNoKind) \
    X(DmaChan, ADI, DmaChannel, DmaChanSel, TXE_DMA_CHAN_NO_LIST, TXE_DMA_CHAN_NOT_FOUND,          \
      kErrNoKind)                                                                                  \
    X(IrqLevel, ADI, InterruptLevel, IrqLevelSel, TXE_IRQ_LEVEL_NO_LIST, TXE_IRQ_LEVEL_NOT_FOUND,  \
      kErrNoKind)                                                                                  \
    X(SignalPath, AD, SignalPath, SignalPathSel, TXE_SIGNAL_PATH_NO_LIST,                          \
      TXE_SIGNAL_PATH_NOT_FOUND, kErrNoKind)                                                       \
    X(InputConfig, AI, InputConfig, InputConfigSel, TXE_INPUT_CONFIG_NO_LIST,                      \
      TXE_INPUT_CONFIG_NOT_FOUND, kErrNoKind)                                                      \
    X(OutputConfig, DI, OutputConfig, OutputConfigSel, TXE_OUTPUT_CONFIG_NO_LIST,                  \
      TXE_OUTPUT_CONFIG_NOT_FOUND, kErrNoKind)                                                     \
    /* the counter keeps these two, but no call sets them on it */                                 \
    X(DataTransferMethod, ADI, DataTransferMethod, DataTransferMethodSel,                          \
      TXE_TRANSFER_METHOD_NO_LIST, TXE_TRANSFER_METHOD_NOT_FOUND, kErrNoKind)                      \
    X(CycleMode, ADI, CycleMode, CycleModeSel, TXE_CYCLE_MODE_NO_LIST, TXE_CYCLE_MODE_NOT_FOUND,   \
      kErrNoKind)                                                                                  \
    X(HandShake, ADI, HandShake, HandShakeSel, TXE_HANDSHAKE_NO_LIST, TXE_HANDSHAKE_NOT_FOUND,     \
      kErrNoKind)                                                                                  \
    X(PortResolution, ADI, PortResolution, PortResolutionSel, TXE_PORT_RESOLUTION_NO_LIST,         \
      TXE_PORT_RESOLUTION_NOT_FOUND, kErrNoKind)                                                   \
    /* the counter-mode calls answer -1 for every kind but the counter */                          \
    X(CtrMode, C, CounterMode, CounterModeSel, TXE_COUNTER_MODE_NO_LIST,                           \
      TXE_COUNTER_MODE_NOT_FOUND, TXE_NOT_OFFERED)

// Every named setting has a getter but the port resolution (TX_GetPortStruct reads it).
// clang-format off
#define TLX_DATAPATH_NAME_GETTERS(X)                                                               \
    X(DataCode) X(DataOffset) X(DataSpan) X(DataRange) X(DmaMode) X(DmaChan) X(IrqLevel)           \
    X(SignalPath) X(InputConfig) X(OutputConfig) X(DataTransferMethod) X(CycleMode) X(HandShake)   \
    X(CtrMode)
// clang-format on

// X(export suffix, kinds, stored field, lowest, highest, below, above). The channel range is
// tested against the capabilities only, never lowest against highest.
#define TLX_DATAPATH_NUMBERS(X)                                                                    \
    X(PortMask, ADI, PortMask, MinPortMask, MaxPortMask, TXE_PORT_MASK_BELOW, TXE_PORT_MASK_ABOVE) \
    X(MinStartChan, ADI, MinStartChan, MinStartChan, MaxEndChan, TXE_CHANNEL_BELOW_RANGE,          \
      TXE_CHANNEL_ABOVE_RANGE)                                                                     \
    X(MaxEndChan, ADI, MaxEndChan, MinStartChan, MaxEndChan, TXE_CHANNEL_BELOW_RANGE,              \
      TXE_CHANNEL_ABOVE_RANGE)

// X(export suffix, field of the device record)
#define TLX_DATAPATH_FLAGS(X)                                                                      \
    X(ErrOnReleaseRunning, ErrOnReleaseRunning)                                                    \
    X(ErrOnReInitRunning, ErrOnReinitRunning)                                                      \
    X(ErrOnTriggerOverrun, ErrOnTriggerOverrun)                                                    \
    X(AutoInitBuffers, AutoInitBuffers)

TLX_DATAPATH_NAMED(TLX_NAMED_ROW)
TLX_DATAPATH_NUMBERS(TLX_NUMBER_ROW)

constexpr StateField<IntList> kChannelList = TLX_ON_ADI(State, ChannelList);
constexpr CapsField<SelEntry*> kGains = TLX_ON_AD(Caps, GainSel);

} // namespace

} // namespace tlx::set

using namespace tlx;
using namespace tlx::set;

extern "C" {

TLX_DATAPATH_NAMED(TLX_NAMED_SETTER)
TLX_DATAPATH_NAME_GETTERS(TLX_NAME_GETTER)
TLX_DATAPATH_NUMBERS(TLX_NUMBER_SETTER)

TX_API int TX_GetMinStartChan(int handle) {
    return GetNumber(handle, kMinStartChan.value);
}
TX_API int TX_GetMaxEndChan(int handle) {
    return GetNumber(handle, kMaxEndChan.value);
}

TX_API int TX_GetNumberOfChans(int handle) {
    Device d;
    int rc = Offering(handle, kChannelList, kErrNoKind, &d);
    if (rc < 0) return rc == TXE_NOT_OFFERED ? kErrNoKind : rc;
    int count = At(d, kChannelList)->count;
    // With gains every entry is a channel and gain pair.
    return ListOf(d, kGains) ? count / 2 : count;
}

#define TLX_FLAG_CALLS(id, field)                                                                  \
    TX_API int TX_Set##id(int handle, int flag) {                                                  \
        return SetFlag(handle, flag, &tlx::LogicalDeviceRecord::field);                            \
    }                                                                                              \
    TX_API int TX_Get##id(int handle) {                                                            \
        return GetFlag(handle, &tlx::LogicalDeviceRecord::field);                                  \
    }
TLX_DATAPATH_FLAGS(TLX_FLAG_CALLS)

} // extern "C"
