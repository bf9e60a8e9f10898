// Logical devices: the record behind each device handle, the per-kind settings record and the
// device table. Every setting call of the library reads and writes these.
#pragma once

#include <atomic>

#include "boards.h"
#include "tlxcore_errors.h"
#include "vorn/bufrec.h"

namespace tlx {

constexpr int kMaxDevices = 1024; // device handles 0..1023
constexpr int kListInts = 256;

// A device name without a kind, or no name (shares its code with the capabilities readers'
// missing section name).
constexpr int kErrNoKind = TXE_CAPS_NULL_SECTION;

// A list of a device: the number of ints used, then the ints.
struct IntList {
    int count;
    int values[kListInts];
};

// Per-kind settings. Field names are the board initialization file's keys; a field holds the
// code of a selection list entry (-1 when the capabilities offer no such list) or a number.
struct AdcState {
    int DataTransferMethod, CycleMode, DmaMode, DmaChannel, InterruptMode, InterruptLevel;
    int MinStartChan, MaxEndChan;
    IntList ChannelList; // channels, each followed by its gain code when there are gains
    int ChannelsConsecutive, GainsDiffer;
    IntList ExpansionPanel;
    IntList PanelFixedGainList; // channel, gain pairs
    int SignalPath, InputConfig;
    IntList ChannelInputConfigList; // channel, code pairs indexed by channel
    int InputConfigsDiffer;
    IntList TcList; // channel, thermocouple code pairs indexed by channel
    int TcTypesDiffer;
    int DataCode, DataOffset, InputSpan, DataRange;
    IntList ChannelDataOffsetList; // channel, code pairs indexed by channel
    int DataOffsetsDiffer;
    int ClockMode, ClockSource, ClockSourceSignal, ClockingRateUnits;
    double ClockingRate;
    int ClockOutput, TrigMode, TrigSource, TrigSrcSignal, TrigRateUnits;
    double TrigRate;
    int PostSampleCounts, TrigOutput, GateSource, GateSrcLevel, BurstMode, BurstRateUnits;
    double BurstClkRate;
    int BurstLength, FilterType;
    double FilterFreq;
    int PackedData, HandShake, PortResolution, PortMask;
};

struct DacState {
    int DataTransferMethod, CycleMode, OutputConfig, SignalPath, MinStartChan, MaxEndChan;
    IntList ChannelList;
    int ChannelsConsecutive, GainsDiffer;
    int DataCode, DataOffset, InputSpan, DataRange;
    int DmaMode, DmaChannel, InterruptMode, InterruptLevel;
    IntList ExpansionPanel;
    int ClockMode, ClockSource, ClockSourceSignal, ClockingRateUnits;
    double ClockingRate;
    int ClockOutput, TrigMode, TrigSource, TrigSrcSignal, TrigRateUnits;
    double TrigRate;
    int PostSampleCounts, TrigOutput, PackedData, GateSource, GateSrcLevel;
    int HandShake, PortResolution, PortMask;
};

// Digital input and digital output ports alike.
struct DioState {
    int DataTransferMethod, CycleMode, InputConfig, OutputConfig, MinStartChan, MaxEndChan;
    IntList ChannelList; // channels only
    int ChannelsConsecutive;
    int DmaMode, DmaChannel, InterruptMode, InterruptLevel;
    IntList ExpansionPanel;
    int ClockMode, ClockSource, ClockSourceSignal, ClockingRateUnits;
    double ClockingRate;
    int TrigMode, TrigSource, TrigSrcSignal, TrigRateUnits;
    double TrigRate;
    int GateSource, GateSrcLevel, HandShake, PortResolution, PortMask;
    int* PortControl; // null until set
    int PortControlValues[10];
};

struct CtrState {
    int DataTransferMethod, CycleMode, CounterMode, CounterRateUnits;
};

// What made a device's buffer list: the resource manager's allocator, which must also free it,
// and the list's shape. Walks of the list stop after `count` nodes, whatever NumOfBuffers says
// since.
enum BufferKind : int { kNoBuffers, kProcBuffers, kDmaBuffers, kIrqBuffers };
struct BufferListMade {
    int kind;                // BufferKind
    int count;               // nodes allocated
    int bytes;               // bytes per buffer requested
    int cycleMode;           // a continuous list leads back to its first node
    BufferHeader** byNumber; // count entries: the first header carrying each number, or null
};

struct LogicalDeviceRecord {
    int Handle;
    BoardRecord* Board;
    struct BoardCaps* BoardCaps;
    int BoardID;
    int OpenedInDriver; // 1 once command 104 opened the device in the driver
    char LdsString[kNameLen];
    int Running; // through RunningOf and SetRunning where a callback may be at work
    int Initialised;
    int ErrOnReinitRunning;
    int ErrorLogging;
    int ErrOnBuffOverrun;
    int ErrOnTriggerOverrun;
    int ErrOnReleaseRunning;
    int BufferListId;
    int NumOfBuffers;
    int BuffersDirty;
    int BufferSize; // samples per buffer
    int AutoInitBuffers;
    int NotifyMethod; // -1 when the capabilities offer none
    int NotifyMessage, NotifyWParam, NotifyLParam;
    int NotifyWindow;
    BufferDoneCallback NotifyCallback;
    BufferNode* BufferList;
    BufferListMade BufferMade; // valid while BufferList is set
    int DeviceNumber; // the logical device number in the board driver
    char DeviceName[kNameLen];
    int DeviceKind;
    void* State;  // AdcState, DacState, DioState (DIN, DOT) or CtrState by DeviceKind
    void* Caps;   // AdcCaps, DacCaps, DioCaps or CtrCaps by DeviceKind
    int CapsSlot; // the slot of Caps in the board's records of the kind
};

// Running is written by the application's thread and by a callback that stops, restarts or
// re-initialises its device on the driver's notification thread, at times while the start
// that began the run is still on its way out of the driver.
inline int RunningOf(LogicalDeviceRecord* rec) {
    return std::atomic_ref<int>(rec->Running).load(std::memory_order_acquire);
}
inline void SetRunning(LogicalDeviceRecord* rec, int running) {
    std::atomic_ref<int>(rec->Running).store(running, std::memory_order_release);
}

// The settings record of a device of the matching kind, else null.
AdcState* AdcStateOf(LogicalDeviceRecord* rec);
DacState* DacStateOf(LogicalDeviceRecord* rec);
DioState* DioStateOf(LogicalDeviceRecord* rec); // DIN and DOT
CtrState* CtrStateOf(LogicalDeviceRecord* rec);

// Device table (devtable.cpp).
LogicalDeviceRecord* DeviceAt(int handle); // null outside 0..1023 or for an empty slot
int DeviceTypeFromName(const char* name);
int LogicalDeviceNumber(const BoardRecord* board, const char* name);
AdcCaps* FindAdcCaps(const BoardRecord* board, const char* name);
DacCaps* FindDacCaps(const BoardRecord* board, const char* name);
DioCaps* FindDinCaps(const BoardRecord* board, const char* name);
DioCaps* FindDotCaps(const BoardRecord* board, const char* name);
CtrCaps* FindCtrCaps(const BoardRecord* board, const char* name);
// The capabilities record of kind index k named name, and its slot; null when none.
void* FindDeviceCaps(const BoardRecord* board, int k, const char* name, int* slot);
// Enters a record in the table slot of its handle.
void SetDeviceSlot(int handle, LogicalDeviceRecord* rec);
LogicalDeviceRecord* AllocLogicalDevice();
int AllocDeviceState(LogicalDeviceRecord* rec, int kind);
void FreeDeviceState(int handle);
int ReleaseLogicalDevice(int handle);
int GetTransferMethod(const LogicalDeviceRecord* rec);
int GetCycleMode(const LogicalDeviceRecord* rec);
// Frees the device's buffer list with the resource manager's function of its kind.
void FreeBufferList(LogicalDeviceRecord* rec);
void FreeIfSet(void* record);

// List checks (listcheck.cpp).
int IsConsecutive(const int* values, int first, int step, int count);
int AnyDiffers(const int* values, int first, int step, int count);

// Settings from the board initialization file (inisection.cpp, initables.cpp, inilists.cpp).
int ReadLogicalDeviceSection(LogicalDeviceRecord* rec, int boardId, const char* name);
int ReadAdcSettings(LogicalDeviceRecord* rec, const AdcCaps* caps, const char* file,
                    const char* section);
int ReadDacSettings(LogicalDeviceRecord* rec, const DacCaps* caps, const char* file,
                    const char* section);
int ReadDioSettings(LogicalDeviceRecord* rec, const DioCaps* caps, const char* file,
                    const char* section);
int ReadCtrSettings(LogicalDeviceRecord* rec, const CtrCaps* caps, const char* file,
                    const char* section);
int ApplyDefaults(LogicalDeviceRecord* rec);
int ApplyAdcDefaults(LogicalDeviceRecord* rec);
int ApplyDacDefaults(LogicalDeviceRecord* rec);
int ApplyDioDefaults(LogicalDeviceRecord* rec);
int ApplyCtrDefaults(LogicalDeviceRecord* rec);
// List keys: 1 when keys were read, 0 when key 0 is absent (the list keeps its default), or
// an error code.
int ReadChannelListKeys(LogicalDeviceRecord* rec, const char* section, const char* file);
int ReadPanelGainListKeys(LogicalDeviceRecord* rec, const char* section, const char* file);
int ReadTcListKeys(LogicalDeviceRecord* rec, const char* section, const char* file);
int ReadInputConfigListKeys(LogicalDeviceRecord* rec, const char* section, const char* file);
int ReadDataOffsetListKeys(LogicalDeviceRecord* rec, const char* section, const char* file);
// The one-entry channel list of a device whose file gives none.
int SetDefaultChannelList(LogicalDeviceRecord* rec);

} // namespace tlx
