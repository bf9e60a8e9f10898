// The order in which TX_InitDevice hands a device's settings to its board driver, one table
// per kind. A step runs when its condition holds; an empty driver slot then fails with the
// code of the row, or leaves the step out (kSkip). The driver keeps whatever it received
// before a failure.
#include "run_steps.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

// A trigger that needs more samples after the event than a buffer holds would never fill.
template <class S> int CheckPostSamples(const S& st, const LogicalDeviceRecord& rec) {
    // Both sides count samples, and a full buffer is still allowed: with a BufferSize of 1000, a
    // count of 1000 passes and 1001 is refused. The limit is the setting BufferSize, not the
    // header's byte size. A count of -1 means none was asked for; the rows using this check leave
    // it out by their condition.
    return st.PostSampleCounts > rec.BufferSize ? TXE_POST_SAMPLES_ABOVE_BUFFER : 1;
}

// The two methods that need a window and a message. kNotifySteps uses this test and its negation
// on a pair of rows, so the same driver call is either required or optional, never both.
bool IsMessage(int method) {
    return method == vorn::kNotifyMessage || method == vorn::kNotifyMessageParams;
}

// The notification block: the values stored by the notification calls and the buffer list.
// A handler that the chosen method needs must be there; the others are sent when the driver
// has them. Both "caps" and settings of these rows are the device record.
using Rec = LogicalDeviceRecord;
// clang-format off
#define STEP(...) TLX_STEP(Rec, Rec, __VA_ARGS__)
// After the method itself, the handler rows come in pairs with opposite conditions, so one row of
// each pair applies. With kNotifyCallback, an empty callback slot fails with
// TXE_NO_DRV_SET_CALLBACK_FUNC, while empty message and parameter slots are passed over. With
// kNotifyMessageParams, both the message and the parameter slots are required and the callback is
// optional. A new method needs its own pair, or its handler would go unsent or be skipped
// silently. The buffer list goes last, once the driver knows how to report its buffers;
// PrepareBuffers must have run before, or the driver would get an outdated list.
const Step<Rec, Rec> kNotifySteps[] = {
    STEP(true, _DRV_SetBufferNotifyMethod, TXE_NO_DRV_SET_BUFFER_NOTIFY_METHOD, rec.NotifyMethod),
    STEP(IsMessage(rec.NotifyMethod), _DRV_SetBufferMessageHandler,
         TXE_NO_DRV_SET_MESSAGE_HANDLER, rec.NotifyWindow, rec.NotifyMessage),
    STEP(!IsMessage(rec.NotifyMethod), _DRV_SetBufferMessageHandler, kSkip, rec.NotifyWindow,
         rec.NotifyMessage),
    STEP(rec.NotifyMethod == vorn::kNotifyMessageParams, _DRV_SetBufferMessageHandlerParams,
         TXE_NO_DRV_SET_MESSAGE_HANDLER_PARAMS, rec.NotifyWParam, rec.NotifyLParam),
    STEP(rec.NotifyMethod != vorn::kNotifyMessageParams, _DRV_SetBufferMessageHandlerParams,
         kSkip, rec.NotifyWParam, rec.NotifyLParam),
    STEP(rec.NotifyMethod == vorn::kNotifyCallback, _DRV_SetBufferCallBackFunc,
         TXE_NO_DRV_SET_CALLBACK_FUNC, rec.NotifyCallback),
    STEP(rec.NotifyMethod != vorn::kNotifyCallback, _DRV_SetBufferCallBackFunc, kSkip,
         rec.NotifyCallback),
    STEP(true, _DRV_SetBuffers, TXE_NO_DRV_SET_BUFFERS, rec.BufferList),
};
#undef STEP
// clang-format on

// A continuous run needs a second buffer to fill while the application reads the first.
int CheckCycle(const LogicalDeviceRecord* rec) {
    // Only a count of exactly 1 is refused: 2 or more can alternate, and 0 means the device runs
    // without a list, which PrepareBuffers accepts too. The cycle mode is read through
    // GetCycleMode, so one check serves the tables of all kinds.
    return GetCycleMode(rec) == vorn::kCycleContinuous && rec->NumOfBuffers == 1
               ? TXE_ONE_BUFFER_CONTINUOUS
               : 1;
}

// clang-format off
#define STEP(...) TLX_STEP(AdcCaps, AdcState, __VA_ARGS__)
// A CHECKED row names one more function, which sees the settings together with the device record,
// for a limit that no single capability can express. Both macros fix the capability and state
// types of the table below them; they are undefined after it because the next table defines them
// again with other types.
#define CHECKED(...) TLX_STEP_CHECKED(AdcCaps, AdcState, __VA_ARGS__)
// Most conditions are a capability's selection list, so a device without that list skips the row
// and its driver may leave the slot empty. The channel list has no condition: an analog input
// cannot be initialised by a driver lacking that call. Input configuration and data offset each
// have two rows told apart by an Arb flag: with ArbInputConfig set, the per-channel list is sent,
// otherwise the single value, never both. Panel lists and post-sample counts use kSkip, so a
// driver without those calls still initialises. Rows run from top to bottom, so moving one changes
// what the driver already knows when it receives the next.
const Step<AdcCaps, AdcState> kAdcSteps[] = {
    STEP(caps.DataTransferMethodSel, _DRV_SetDataTransferMethod,
         TXE_NO_DRV_SET_DATA_TRANSFER_METHOD, st.DataTransferMethod),
    STEP(caps.CycleModeSel, _DRV_SetCycleMode, TXE_NO_DRV_SET_CYCLE_MODE, st.CycleMode),
    TLX_NOTIFY_STEP(AdcCaps, AdcState, caps.BufferSupport == 1),
    STEP(caps.DmaChanSel, _DRV_SetDma, TXE_NO_DRV_SET_DMA, st.DmaMode, st.DmaChannel),
    STEP(caps.IrqLevelSel, _DRV_SetIrq, TXE_NO_DRV_SET_IRQ, st.InterruptMode, st.InterruptLevel),
    STEP(caps.ExpPanelSel, _DRV_SetExpPanelList, kSkip, st.ExpansionPanel.values,
         st.ExpansionPanel.count),
    STEP(st.PanelFixedGainList.count > 0, _DRV_SetPanelGainList, kSkip,
         st.PanelFixedGainList.values, st.PanelFixedGainList.count),
    STEP(caps.TcSel, _DRV_SetCjList, TXE_NO_DRV_SET_CJ_LIST, st.TcList.values, st.TcList.count,
         st.TcTypesDiffer),
    STEP(true, _DRV_SetChanGainList, TXE_NO_DRV_SET_CHAN_GAIN_LIST, st.ChannelList.values,
         st.ChannelList.count, st.ChannelsConsecutive, st.GainsDiffer),
    STEP(caps.BurstModeSel, _DRV_SetBurstMode, TXE_NO_DRV_SET_BURST_MODE, st.BurstMode,
         st.BurstLength, st.BurstClkRate, st.BurstRateUnits),
    STEP(caps.ClockModeSel, _DRV_SetClkMode, TXE_NO_DRV_SET_CLK_MODE, st.ClockMode),
    STEP(caps.ClockSourceSel, _DRV_SetClkSource, TXE_NO_DRV_SET_CLK_SOURCE, st.ClockSource,
         st.ClockingRate, st.ClockingRateUnits),
    STEP(caps.ClockSourceSignalSel, _DRV_SetClkSrcSignal, TXE_NO_DRV_SET_CLK_SRC_SIGNAL,
         st.ClockSourceSignal),
    STEP(caps.ClockOutputSel, _DRV_SetClkOutput, TXE_NO_DRV_SET_CLK_OUTPUT, st.ClockOutput),
    STEP(caps.TrigSrcSel, _DRV_SetTriggerSource, TXE_NO_DRV_SET_TRIGGER_SOURCE, st.TrigSource,
         st.TrigRate, st.TrigRateUnits),
    CHECKED(st.PostSampleCounts != -1, _DRV_SetPostSampleCounts, kSkip,
            CheckPostSamples<AdcState>, st.PostSampleCounts),
    STEP(caps.TrigSrcSignalSel, _DRV_SetTriggerSrcSignal, TXE_NO_DRV_SET_TRIGGER_SRC_SIGNAL,
         st.TrigSrcSignal),
    STEP(caps.TrigModeSel, _DRV_SetTriggerMode, TXE_NO_DRV_SET_TRIGGER_MODE, st.TrigMode),
    STEP(caps.TrigOutputSel, _DRV_SetTriggerOutput, TXE_NO_DRV_SET_TRIGGER_OUTPUT, st.TrigOutput),
    STEP(caps.GateSrcSel, _DRV_SetGateSource, TXE_NO_DRV_SET_GATE_SOURCE, st.GateSource,
         st.GateSrcLevel),
    STEP(caps.InputConfigSel && !caps.ArbInputConfig, _DRV_SetInputConfig,
         TXE_NO_DRV_SET_INPUT_CONFIG, st.InputConfig),
    STEP(caps.InputConfigSel && caps.ArbInputConfig, _DRV_SetInputConfigList,
         TXE_NO_DRV_SET_INPUT_CONFIG_LIST, st.ChannelInputConfigList.values,
         st.ChannelInputConfigList.count, st.InputConfigsDiffer),
    STEP(caps.SignalPathSel, _DRV_SetSignalPath, TXE_NO_DRV_SET_SIGNAL_PATH, st.SignalPath),
    STEP(caps.DataCodeSel, _DRV_SetDataCode, TXE_NO_DRV_SET_DATA_CODE, st.DataCode),
    STEP(caps.DataOffsetSel && !caps.ArbDataOffset, _DRV_SetDataOffset,
         TXE_NO_DRV_SET_DATA_OFFSET, st.DataOffset),
    STEP(caps.DataOffsetSel && caps.ArbDataOffset, _DRV_SetDataOffsetList,
         TXE_NO_DRV_SET_DATA_OFFSET_LIST, st.ChannelDataOffsetList.values,
         st.ChannelDataOffsetList.count, st.DataOffsetsDiffer),
    STEP(caps.DataSpanSel, _DRV_SetDataSpan, TXE_NO_DRV_SET_DATA_SPAN, st.InputSpan),
    STEP(caps.DataRangeSel, _DRV_SetDataRange, TXE_NO_DRV_SET_DATA_RANGE, st.DataRange),
    STEP(caps.PackedDataSupport == 1, _DRV_SetPackedData, TXE_NO_DRV_SET_PACKED_DATA,
         st.PackedData),
    STEP(caps.FilterTypeSel, _DRV_SetFilterType, TXE_NO_DRV_SET_FILTER_TYPE, st.FilterType,
         st.FilterFreq),
    STEP(caps.HandShakeSel, _DRV_SetHandShake, TXE_NO_DRV_SET_HANDSHAKE, st.HandShake),
    STEP(caps.PortResolutionSel, _DRV_SetPortResolution, TXE_NO_DRV_SET_PORT_RESOLUTION,
         st.PortResolution, st.PortMask),
};
#undef STEP
#undef CHECKED
// clang-format on

// clang-format off
#define STEP(...) TLX_STEP(DacCaps, DacState, __VA_ARGS__)
#define CHECKED(...) TLX_STEP_CHECKED(DacCaps, DacState, __VA_ARGS__)
// Differs from the input table in more than its types. Output configuration and signal path go out
// before DMA and interrupt settings, and the data offset is a single value with no per-channel
// form. The channel list is sent only when MinStartChan is not -1; with -1 the driver needs no
// such call. PackedData may be 1 without a call to TX_SetPackedData, because TX_SetBuffer sets it
// as well; the driver hears of that at the next initialisation, and only if PackedDataSupport is
// 1.
const Step<DacCaps, DacState> kDacSteps[] = {
    STEP(caps.DataTransferMethodSel, _DRV_SetDataTransferMethod,
         TXE_NO_DRV_SET_DATA_TRANSFER_METHOD, st.DataTransferMethod),
    STEP(caps.CycleModeSel, _DRV_SetCycleMode, TXE_NO_DRV_SET_CYCLE_MODE, st.CycleMode),
    TLX_NOTIFY_STEP(DacCaps, DacState, caps.BufferSupport == 1),
    STEP(caps.OutputConfigSel, _DRV_SetOutputConfig, TXE_NO_DRV_SET_OUTPUT_CONFIG,
         st.OutputConfig),
    STEP(caps.SignalPathSel, _DRV_SetSignalPath, TXE_NO_DRV_SET_SIGNAL_PATH, st.SignalPath),
    STEP(caps.DmaChanSel, _DRV_SetDma, TXE_NO_DRV_SET_DMA, st.DmaMode, st.DmaChannel),
    STEP(caps.IrqLevelSel, _DRV_SetIrq, TXE_NO_DRV_SET_IRQ, st.InterruptMode, st.InterruptLevel),
    STEP(caps.ExpPanelSel, _DRV_SetExpPanelList, kSkip, st.ExpansionPanel.values,
         st.ExpansionPanel.count),
    STEP(caps.MinStartChan != -1, _DRV_SetChanGainList, TXE_NO_DRV_SET_CHAN_GAIN_LIST,
         st.ChannelList.values, st.ChannelList.count, st.ChannelsConsecutive, st.GainsDiffer),
    STEP(caps.DataCodeSel, _DRV_SetDataCode, TXE_NO_DRV_SET_DATA_CODE, st.DataCode),
    STEP(caps.DataOffsetSel, _DRV_SetDataOffset, TXE_NO_DRV_SET_DATA_OFFSET, st.DataOffset),
    STEP(caps.DataSpanSel, _DRV_SetDataSpan, TXE_NO_DRV_SET_DATA_SPAN, st.InputSpan),
    STEP(caps.DataRangeSel, _DRV_SetDataRange, TXE_NO_DRV_SET_DATA_RANGE, st.DataRange),
    STEP(caps.PackedDataSupport == 1, _DRV_SetPackedData, TXE_NO_DRV_SET_PACKED_DATA,
         st.PackedData),
    STEP(caps.ClockModeSel, _DRV_SetClkMode, TXE_NO_DRV_SET_CLK_MODE, st.ClockMode),
    STEP(caps.ClockSourceSel, _DRV_SetClkSource, TXE_NO_DRV_SET_CLK_SOURCE, st.ClockSource,
         st.ClockingRate, st.ClockingRateUnits),
    STEP(caps.ClockSourceSignalSel, _DRV_SetClkSrcSignal, TXE_NO_DRV_SET_CLK_SRC_SIGNAL,
         st.ClockSourceSignal),
    STEP(caps.ClockOutputSel, _DRV_SetClkOutput, TXE_NO_DRV_SET_CLK_OUTPUT, st.ClockOutput),
    STEP(caps.TrigSrcSel, _DRV_SetTriggerSource, TXE_NO_DRV_SET_TRIGGER_SOURCE, st.TrigSource,
         st.TrigRate, st.TrigRateUnits),
    CHECKED(st.PostSampleCounts != -1, _DRV_SetPostSampleCounts, kSkip,
            CheckPostSamples<DacState>, st.PostSampleCounts),
    STEP(caps.TrigSrcSignalSel, _DRV_SetTriggerSrcSignal, TXE_NO_DRV_SET_TRIGGER_SRC_SIGNAL,
         st.TrigSrcSignal),
    STEP(caps.TrigModeSel, _DRV_SetTriggerMode, TXE_NO_DRV_SET_TRIGGER_MODE, st.TrigMode),
    STEP(caps.TrigOutputSel, _DRV_SetTriggerOutput, TXE_NO_DRV_SET_TRIGGER_OUTPUT, st.TrigOutput),
    STEP(caps.GateSrcSel, _DRV_SetGateSource, TXE_NO_DRV_SET_GATE_SOURCE, st.GateSource,
         st.GateSrcLevel),
    STEP(caps.HandShakeSel, _DRV_SetHandShake, TXE_NO_DRV_SET_HANDSHAKE, st.HandShake),
    STEP(caps.PortResolutionSel, _DRV_SetPortResolution, TXE_NO_DRV_SET_PORT_RESOLUTION,
         st.PortResolution, st.PortMask),
};
#undef STEP
#undef CHECKED
// clang-format on

// clang-format off
#define STEP(...) TLX_STEP(DioCaps, DioState, __VA_ARGS__)
// Input and output ports share this table. Each configuration row depends on its own list, so a
// device that offers only one of them gets only that row. The 0 closing the channel list row
// stands where the analog tables pass GainsDiffer. The last row is conditioned on the setting
// itself and not on a capability: a PortControl of 0 sends nothing and needs no driver slot, while
// any other value makes the slot compulsory.
const Step<DioCaps, DioState> kDioSteps[] = {
    STEP(caps.DataTransferMethodSel, _DRV_SetDataTransferMethod,
         TXE_NO_DRV_SET_DATA_TRANSFER_METHOD, st.DataTransferMethod),
    STEP(caps.CycleModeSel, _DRV_SetCycleMode, TXE_NO_DRV_SET_CYCLE_MODE, st.CycleMode),
    TLX_NOTIFY_STEP(DioCaps, DioState, caps.BufferSupport == 1),
    STEP(caps.InputConfigSel, _DRV_SetInputConfig, TXE_NO_DRV_SET_INPUT_CONFIG, st.InputConfig),
    STEP(caps.OutputConfigSel, _DRV_SetOutputConfig, TXE_NO_DRV_SET_OUTPUT_CONFIG,
         st.OutputConfig),
    STEP(caps.DmaChanSel, _DRV_SetDma, TXE_NO_DRV_SET_DMA, st.DmaMode, st.DmaChannel),
    STEP(caps.IrqLevelSel, _DRV_SetIrq, TXE_NO_DRV_SET_IRQ, st.InterruptMode, st.InterruptLevel),
    STEP(caps.ExpPanelSel, _DRV_SetExpPanelList, kSkip, st.ExpansionPanel.values,
         st.ExpansionPanel.count),
    // Ports have no gains.
    STEP(caps.MinStartChan != -1, _DRV_SetChanGainList, TXE_NO_DRV_SET_CHAN_GAIN_LIST,
         st.ChannelList.values, st.ChannelList.count, st.ChannelsConsecutive, 0),
    STEP(caps.ClockModeSel, _DRV_SetClkMode, TXE_NO_DRV_SET_CLK_MODE, st.ClockMode),
    STEP(caps.ClockSourceSel, _DRV_SetClkSource, TXE_NO_DRV_SET_CLK_SOURCE, st.ClockSource,
         st.ClockingRate, st.ClockingRateUnits),
    STEP(caps.ClockSourceSignalSel, _DRV_SetClkSrcSignal, TXE_NO_DRV_SET_CLK_SRC_SIGNAL,
         st.ClockSourceSignal),
    STEP(caps.TrigSrcSel, _DRV_SetTriggerSource, TXE_NO_DRV_SET_TRIGGER_SOURCE, st.TrigSource,
         st.TrigRate, st.TrigRateUnits),
    STEP(caps.TrigSrcSignalSel, _DRV_SetTriggerSrcSignal, TXE_NO_DRV_SET_TRIGGER_SRC_SIGNAL,
         st.TrigSrcSignal),
    STEP(caps.TrigModeSel, _DRV_SetTriggerMode, TXE_NO_DRV_SET_TRIGGER_MODE, st.TrigMode),
    STEP(caps.GateSrcSel, _DRV_SetGateSource, TXE_NO_DRV_SET_GATE_SOURCE, st.GateSource,
         st.GateSrcLevel),
    STEP(caps.HandShakeSel, _DRV_SetHandShake, TXE_NO_DRV_SET_HANDSHAKE, st.HandShake),
    STEP(caps.PortResolutionSel, _DRV_SetPortResolution, TXE_NO_DRV_SET_PORT_RESOLUTION,
         st.PortResolution, st.PortMask),
    STEP(st.PortControl, _DRV_SetPortControl, TXE_NO_DRV_SET_PORT_CONTROL, st.PortControl),
};
#undef STEP
// clang-format on

// clang-format off
#define STEP(...) TLX_STEP(CtrCaps, CtrState, __VA_ARGS__)
// A counter gets no notification block, in keeping with NotifyDevice, which answers
// TXE_NOT_OFFERED for this kind.
const Step<CtrCaps, CtrState> kCtrSteps[] = {
    STEP(caps.DataTransferMethodSel, _DRV_SetDataTransferMethod,
         TXE_NO_DRV_SET_DATA_TRANSFER_METHOD, st.DataTransferMethod),
    STEP(caps.CycleModeSel, _DRV_SetCycleMode, TXE_NO_DRV_SET_CYCLE_MODE, st.CycleMode),
    STEP(caps.CounterModeSel, _DRV_SetCtrMode, TXE_NO_DRV_SET_CTR_MODE, st.CounterMode),
};
#undef STEP
// clang-format on

// The settings and capabilities of a device of the table's kind, then its steps.
template <class C, class S, std::size_t N>
int Program(LogicalDeviceRecord* rec, S* st, const Step<C, S> (&steps)[N]) {
    if (!rec) return TXE_NULL_DEVICE;
    // Caps carries no type of its own, so this cast is right only when C belongs to the device's
    // kind. The switch in PrepareAndProgram picks the matching function; a new kind needs its case
    // there, its table here and a case in BufferCapsOf.
    const C* caps = static_cast<const C*>(rec->Caps);
    // The state lookup yields null for a device of another kind, so this test also stops a
    // mismatched record before its capabilities are read through the wrong type.
    if (!st || !caps) return kErrNoKind;
    // Checked before the first row, so a single-buffer continuous run is refused without the
    // driver receiving any setting from the table.
    int result = CheckCycle(rec);
    // A negative code passes up through PrepareAndProgram to InitLogicalDevice, which cleared
    // Initialised beforehand. The device therefore cannot be started until a later initialisation
    // succeeds, even though the driver may hold part of the new settings.
    return result < 0 ? result : RunSteps(steps, *rec, *caps, *st);
}

} // namespace

int ProgramNotification(LogicalDeviceRecord& rec) {
    // The record is passed three times because it serves as device, capabilities and settings at
    // once; this is why the block can be the same for analog and digital kinds, whose state types
    // differ.
    return RunSteps(kNotifySteps, rec, rec, rec);
}

int ProgramAdc(LogicalDeviceRecord* rec) {
    return Program(rec, AdcStateOf(rec), kAdcSteps);
}
int ProgramDac(LogicalDeviceRecord* rec) {
    return Program(rec, DacStateOf(rec), kDacSteps);
}
int ProgramDio(LogicalDeviceRecord* rec) {
    // Called for both kKindDin and kKindDot, whose capabilities are both read as DioCaps.
    return Program(rec, DioStateOf(rec), kDioSteps);
}
int ProgramCtr(LogicalDeviceRecord* rec) {
    return Program(rec, CtrStateOf(rec), kCtrSteps);
}

} // namespace tlx
