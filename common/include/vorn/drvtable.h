// The board driver interface as Tlxcore binds it: 62 _DRV_ entry points in a fixed slot order.
// The board driver library declares its exports with the same signatures (it includes this
// header), so a mismatch fails to compile on both sides.
#pragma once

#include <cstddef>

#include "vorn/bufrec.h"

// VORN_DRIVER_SLOTS(X): X(name, result, parameters) for every slot, in slot order.
// Parameters after the driver board handle `bh` and logical device number `ld`.
#define VORN_DRIVER_SLOTS(X)                                                                   \
    X(_DRV_DriverMain, int, (int bh, int command, unsigned argument, const char* devicePath))   \
    X(_DRV_SetDataTransferMethod, int, (int bh, int ld, int code))                             \
    X(_DRV_SetCycleMode, int, (int bh, int ld, int code))                                      \
    X(_DRV_SetBufferNotifyMethod, int, (int bh, int ld, int method))                           \
    X(_DRV_SetBufferMessageHandler, int, (int bh, int ld, int window, int message))            \
    X(_DRV_SetBufferMessageHandlerParams, int, (int bh, int ld, int wParam, int lParam))       \
    X(_DRV_SetBufferCallBackFunc, int, (int bh, int ld, BufferDoneCallback callback))          \
    X(_DRV_GetBoardId, int, (int bh))                                                          \
    X(_DRV_GetBoardVersion, int, (int bh))                                                     \
    X(_DRV_GetDriverVersion, double, (void))                                                   \
    X(_DRV_StopDevice, int, (int bh, int ld, int how, int reserved))                           \
    X(_DRV_InitDevice, int, (int bh, int ld))                                                  \
    X(_DRV_StartDevice, int, (int bh, int ld))                                                 \
    X(_DRV_GetDevStatus, int, (int bh, int ld, int query))                                     \
    X(_DRV_SetChanGainList, int,                                                               \
      (int bh, int ld, const int* list, int count, int consecutive, int differs))              \
    X(_DRV_SetPanelGainList, int, (int bh, int ld, const int* list, int count))                \
    X(_DRV_SetExpPanelList, int, (int bh, int ld, const int* list, int count))                 \
    X(_DRV_SetCjList, int, (int bh, int ld, const int* list, int count, int attribute))        \
    X(_DRV_SetDma, int, (int bh, int ld, int mode, int channel))                               \
    X(_DRV_SetIrq, int, (int bh, int ld, int mode, int level))                                 \
    X(_DRV_SetClkMode, int, (int bh, int ld, int mode))                                        \
    X(_DRV_SetClkSource, int, (int bh, int ld, int source, double rate, int units))            \
    X(_DRV_SetClkSrcSignal, int, (int bh, int ld, int signal))                                 \
    X(_DRV_SetClkOutput, int, (int bh, int ld, int value))                                     \
    X(_DRV_GetActualClkRate, double, (int bh, int ld, int source, double rate, int units))     \
    X(_DRV_SetTriggerMode, int, (int bh, int ld, int mode))                                    \
    X(_DRV_SetTriggerSource, int, (int bh, int ld, int source, double rate, int units))        \
    X(_DRV_SetTriggerSrcSignal, int, (int bh, int ld, int signal))                             \
    X(_DRV_SetTriggerOutput, int, (int bh, int ld, int value))                                 \
    X(_DRV_SetPostSampleCounts, int, (int bh, int ld, int count))                              \
    X(_DRV_SetGateSource, int, (int bh, int ld, int source, int level))                        \
    X(_DRV_SetSwGate, int, (int bh, int ld, int gate))                                         \
    X(_DRV_GetSwGate, int, (int bh, int ld))                                                   \
    X(_DRV_SetDataCode, int, (int bh, int ld, int code))                                       \
    X(_DRV_SetDataOffset, int, (int bh, int ld, int code))                                     \
    X(_DRV_SetDataOffsetList, int, (int bh, int ld, const int* list, int count, int attribute)) \
    X(_DRV_SetDataSpan, int, (int bh, int ld, int code))                                       \
    X(_DRV_SetDataRange, int, (int bh, int ld, int code))                                      \
    X(_DRV_SetBurstMode, int, (int bh, int ld, int mode, int length, double rate, int units))  \
    X(_DRV_SetSignalPath, int, (int bh, int ld, int code))                                     \
    X(_DRV_SetInputConfig, int, (int bh, int ld, int code))                                    \
    X(_DRV_SetInputConfigList, int,                                                            \
      (int bh, int ld, const int* list, int count, int attribute))                             \
    X(_DRV_SetOutputConfig, int, (int bh, int ld, int code))                                   \
    X(_DRV_SetBuffers, int, (int bh, int ld, BufferNode* list))                                \
    X(_DRV_GetDoneBufferPtr, BufferHeader*, (int bh, int ld))                                  \
    X(_DRV_ClearBufferDoneFlag, int, (int bh, int ld, BufferHeader* header))                   \
    X(_DRV_SetDaOutput, int, (int bh, int ld, double value, int units))                        \
    X(_DRV_DigInput, int, (int bh, int port, int argument, int mask))                          \
    X(_DRV_DigBitsTest, int, (int bh, int port, int argument, int mask))                       \
    X(_DRV_DigOutput, int, (int bh, int port, int argument, int value, int mask))              \
    X(_DRV_DemuxData, int,                                                                     \
      (int bh, int ld, BufferHeader* header, float* out, unsigned count))                      \
    X(_DRV_DemuxDataSet, int,                                                                  \
      (int bh, int ld, BufferHeader* header, float* values, int start, unsigned count))        \
    X(_DRV_SetPackedData, int, (int bh, int ld, int flag))                                     \
    X(_DRV_SetFilterType, int, (int bh, int ld, int type, double frequency))                   \
    X(_DRV_GetBoardError, int, (int bh, int ld))                                               \
    X(_DRV_SetErrOnTriggerOverrun, int, (int bh, int ld, int flag))                            \
    X(_DRV_SetHandShake, int, (int bh, int ld, int code))                                      \
    X(_DRV_SetPortResolution, int, (int bh, int ld, int resolution, int mask))                 \
    X(_DRV_SetPortControl, int, (int bh, int ld, int* control))                                \
    X(_DRV_SetCtrMode, int, (int bh, int ld, int mode))                                        \
    X(_DRV_CounterOut, int, (int bh, int ld, double value, int units))                         \
    X(_DRV_CounterIn, int, (int bh, int ld))

namespace vorn {

// Function pointer types: DrvFn_<name>.
#define VORN_DRV_TYPEDEF(name, result, params) using DrvFn##name = result(*) params;
// Each row becomes one alias: the row of _DRV_SetDma, for example, yields DrvFn_DRV_SetDma =
// int(*)(int bh, int ld, int mode, int channel). A row's parameter list carries its own
// parentheses, so its commas do not split it and it reaches the macro as one argument, ready to
// stand behind (*). The aliases, the members of DriverTable and the slot names all expand from the
// same rows, so an edit to a row reaches all three together.
VORN_DRIVER_SLOTS(VORN_DRV_TYPEDEF)
#undef VORN_DRV_TYPEDEF

// The bound entry points of one board driver library; a name the library does not export
// leaves its member null.
struct DriverTable {
// The type is DrvFn pasted to the slot name and the member is the bare name, so a call such as
// table._DRV_InitDevice(bh, ld) is checked against the row's parameters. The members have no
// initialisers: DriverTable{} starts with every pointer null, while a local declared without
// braces holds indeterminate ones. Calling through a null member is undefined, so a caller must
// test an entry point that the library may leave out.
#define VORN_DRV_MEMBER(name, result, params) DrvFn##name name;
    // Members are laid out in slot order: _DRV_DriverMain is slot 0 and _DRV_GetBoardId slot 7, at
    // byte 56 where pointers take 8 bytes. A row inserted in the middle moves those after it, here
    // and in kDriverSlotNames alike, so sources that share a DriverTable have to be built with the
    // same list.
    VORN_DRIVER_SLOTS(VORN_DRV_MEMBER)
#undef VORN_DRV_MEMBER
};

// Slot names in slot order.
inline constexpr const char* kDriverSlotNames[] = {
#define VORN_DRV_NAME(name, result, params) #name,
    VORN_DRIVER_SLOTS(VORN_DRV_NAME)
#undef VORN_DRV_NAME
};
// The array takes its length from its initialisers, so the count follows the rows by itself. Its
// elements are pointers, not characters: with 8-byte pointers it takes 496 bytes, and 496 / 8
// gives 62 whatever the length of the names. Index 0 is "_DRV_DriverMain" and index 61
// "_DRV_CounterIn", leading underscore included.
inline constexpr std::size_t kDriverSlotCount = sizeof(kDriverSlotNames) / sizeof(kDriverSlotNames[0]);
// Stops the build when a row is added or dropped, so a deliberate change has to update the 62 as
// well. Only the count is tested: two rows exchanged or a name misspelt still give 62 and pass.
static_assert(kDriverSlotCount == 62);
// Holds the table to one pointer per name, without padding or further data, so that the entry
// point named by kDriverSlotNames[i] lies i * sizeof(void*) bytes into it. A new row enlarges both
// sides and passes here; a data member written by hand beside the expansion enlarges only the left
// side and fails.
static_assert(sizeof(DriverTable) == kDriverSlotCount * sizeof(void*));

} // namespace vorn
