// Capabilities records of a board model and of each of its logical devices, read from the
// board's capabilities (".cap") file when the environment is loaded. Lists are selection-list
// chains owned by the record; numbers are 32-bit, booleans 0/1, reals double (-1.0 absent).
#pragma once

#include "sellist.h"

namespace tlx {

struct BoardCaps {
    char CapsVersionNumber[kNameLen];
    char Manufacturer[kNameLen];
    char ModelString[kNameLen];
    int MfgProductId;
    int BaseAddressSelectMethod; // keyword code 1..5
    int MinBaseAddress;
    int MaxBaseAddress;
    int BoardIdSupport;
    int BoardVersionSupport;
    char DriverVersionNumber[kNameLen];
    char DevDrvName[kNameLen];
    int DriverVersionSupport;
};

struct AdcCaps {
    char SectionName[kNameLen];
    int MinStartChan, MaxEndChan, ArbChanSeq, MaxNumExpPanels;
    SelEntry* ExpPanelSel;
    SelEntry *DataTransferMethodSel, *CycleModeSel, *BufferNotificationMethodSel;
    SelEntry *DmaModeSel, *DmaChanSel, *IrqModeSel, *IrqLevelSel;
    int IrqShareAble;
    SelEntry *SignalPathSel, *DataCodeSel, *DataOffsetSel, *DataSpanSel, *DataRangeSel;
    int ArbDataOffset;
    SelEntry* InputConfigSel;
    int ArbInputConfig, ArbGains;
    SelEntry* GainSel;
    int ArbCj;
    SelEntry *TcSel, *ClockModeSel, *ClockSourceSel, *ClockSourceSignalSel;
    double MinClockingRateHz, MaxClockingRateHz;
    SelEntry *ClockOutputSel, *BurstModeSel;
    int MinBurstLength, MaxBurstLength;
    double MinBurstClkRate, MaxBurstClkRate;
    SelEntry *TrigModeSel, *TrigSrcSel, *TrigSrcSignalSel;
    double MinTrigRate, MaxTrigRate;
    int MinPostSampleCounts, MaxPostSampleCounts;
    SelEntry *TrigOutputSel, *GateSrcSel, *GateSrcLevelSel;
    int FifoSize, BytesPerSample, PackedDataSupport, BufferSupport;
    int MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;
    SelEntry* FilterTypeSel;
    double MinFilterFreqHz, MaxFilterFreqHz;
    int DataMask;
    SelEntry *HandShakeSel, *PortResolutionSel;
    int MinPortMask, MaxPortMask;
};

struct DacCaps {
    char SectionName[kNameLen];
    int MinStartChan, MaxEndChan, MaxNumExpPanels;
    SelEntry *ExpPanelSel, *DataTransferMethodSel, *CycleModeSel, *BufferNotificationMethodSel;
    SelEntry *OutputConfigSel, *DataCodeSel, *DataOffsetSel, *DataSpanSel, *DataRangeSel;
    int ArbChanSeq;
    SelEntry *DmaModeSel, *DmaChanSel, *IrqModeSel, *IrqLevelSel;
    int IrqShareAble;
    SelEntry* SignalPathSel;
    int ArbGains;
    SelEntry *GainSel, *ClockModeSel, *ClockSourceSel, *ClockSourceSignalSel;
    double MinClockingRateHz, MaxClockingRateHz;
    SelEntry *ClockOutputSel, *TrigModeSel, *TrigSrcSel, *TrigSrcSignalSel;
    double MinTrigRate, MaxTrigRate;
    int MinPostSampleCounts, MaxPostSampleCounts;
    SelEntry *TrigOutputSel, *GateSrcSel, *GateSrcLevelSel;
    int FifoSize, BytesPerSample, PackedDataSupport, BufferSupport;
    int MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;
    int DataMask;
    SelEntry *HandShakeSel, *PortResolutionSel;
    int MinPortMask, MaxPortMask;
};

// Digital input and digital output ports alike.
struct DioCaps {
    char SectionName[kNameLen];
    int MinStartChan, MaxEndChan, MaxNumExpPanels;
    SelEntry *ExpPanelSel, *DataTransferMethodSel, *CycleModeSel, *BufferNotificationMethodSel;
    SelEntry *InputConfigSel, *OutputConfigSel;
    int ArbChanSeq;
    SelEntry *DmaModeSel, *DmaChanSel, *IrqModeSel, *IrqLevelSel;
    int IrqShareAble;
    SelEntry *ClockModeSel, *ClockSourceSel, *ClockSourceSignalSel;
    double MinClockingRateHz, MaxClockingRateHz;
    SelEntry *TrigModeSel, *TrigSrcSel, *TrigSrcSignalSel;
    double MinTrigRate, MaxTrigRate;
    SelEntry *GateSrcSel, *GateSrcLevelSel;
    int FifoSize, BytesPerSample, BufferSupport;
    int MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;
    int DataMask;
    SelEntry *HandShakeSel, *PortResolutionSel;
    int MinPortMask, MaxPortMask;
};

struct CtrCaps {
    char SectionName[kNameLen];
    SelEntry *DataTransferMethodSel, *CycleModeSel, *BufferNotificationMethodSel;
    SelEntry* CounterModeSel;
    double MinRateHz, MaxRateHz;
    int BytesPerSample, BufferSupport;
    int MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;
};

// Readers: 1, or the code of the first key that fails (earlier keys stay stored).
int ReadBoardCaps(BoardCaps* caps, const char* file);
int ReadAdcCaps(AdcCaps* caps, const char* section, const char* file);
int ReadDacCaps(DacCaps* caps, const char* section, const char* file);
int ReadDioCaps(DioCaps* caps, const char* section, const char* file);
int ReadCtrCaps(CtrCaps* caps, const char* section, const char* file);

// Zero-filled records, or null. A CtrCaps is allocated with the size of a DioCaps.
BoardCaps* AllocBoardCaps();
AdcCaps* AllocAdcCaps();
DacCaps* AllocDacCaps();
DioCaps* AllocDioCaps();
CtrCaps* AllocCtrCaps();

// Free every selection list a record owns and null the pointers (the record itself stays).
void FreeAdcCapsLists(AdcCaps* caps);
void FreeDacCapsLists(DacCaps* caps);
void FreeDioCapsLists(DioCaps* caps);
void FreeCtrCapsLists(CtrCaps* caps);

} // namespace tlx
