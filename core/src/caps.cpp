// Capabilities records: the order in which each reader takes its keys, and the records' life.
#include "caps.h"

#include <algorithm>
#include <iterator>

#include "capskeys.h"
#include "vorn/cfgtext.h"
#include "vornplat/memory.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

using caps::FieldRef;

// clang-format off
// [Caps], [Board] without the sub-section lists, [Driver].
#define F(name) TLX_CAPS_FIELD(BoardCaps, name, false)
// The order decides which code a faulty file yields, because reading stops at the first key that
// fails. BaseAddressSelectMethod stands before the two base addresses because their gate,
// NotPlugAndPlay, depends on it. The table holds no list keys, so a board record needs no list
// release of its own.
constexpr FieldRef kBoardKeys[] = {
    F(CapsVersionNumber), F(Manufacturer), F(ModelString), F(MfgProductId),
    F(BaseAddressSelectMethod), F(MinBaseAddress), F(MaxBaseAddress), F(BoardIdSupport),
    F(BoardVersionSupport), F(DriverVersionNumber), F(DevDrvName), F(DriverVersionSupport),
};
#undef F

#define F(name) TLX_CAPS_FIELD(AdcCaps, name, false)
// Keys that gate others come first: MaxNumExpPanels before ExpPanelSel, InputConfigSel before
// ArbInputConfig, BufferSupport before the four buffer limits. The same table drives
// FreeAdcCapsLists, so a list added to AdcCaps but not here is neither read nor freed. Both
// channel limits are required for this kind.
constexpr FieldRef kAdcKeys[] = {
    F(DmaModeSel), F(DmaChanSel), F(IrqModeSel), F(IrqLevelSel), F(IrqShareAble),
    F(DataTransferMethodSel), F(CycleModeSel), F(BufferNotificationMethodSel), F(MinStartChan),
    F(MaxEndChan), F(DataMask), F(MaxNumExpPanels), F(ExpPanelSel), F(ArbChanSeq),
    F(SignalPathSel), F(InputConfigSel), F(ArbInputConfig), F(GainSel), F(ArbGains),
    F(ClockModeSel), F(ClockSourceSel), F(ClockSourceSignalSel), F(MinClockingRateHz),
    F(MaxClockingRateHz), F(ClockOutputSel), F(BurstModeSel), F(MinBurstLength), F(MaxBurstLength),
    F(MinBurstClkRate), F(MaxBurstClkRate), F(TrigModeSel), F(TrigSrcSel), F(TrigSrcSignalSel),
    F(MinTrigRate), F(MaxTrigRate), F(MinPostSampleCounts), F(MaxPostSampleCounts),
    F(TrigOutputSel), F(GateSrcSel), F(GateSrcLevelSel), F(TcSel), F(ArbCj), F(DataCodeSel),
    F(DataOffsetSel), F(ArbDataOffset), F(DataSpanSel), F(DataRangeSel), F(FifoSize),
    F(BytesPerSample), F(PackedDataSupport), F(BufferSupport), F(MinBuffers), F(MaxBuffers),
    F(MinBufferSize), F(MaxBufferSize), F(FilterTypeSel), F(MinFilterFreqHz), F(MaxFilterFreqHz),
    F(HandShakeSel), F(PortResolutionSel), F(MinPortMask), F(MaxPortMask),
};
#undef F

// The analog-input order with OutputConfigSel first and without the input-only keys; the
// channel limits may be absent.
#define F(name) TLX_CAPS_FIELD(DacCaps, name, false)
// The two entries marked true override the required status the key table gives them: a section
// without MinStartChan stores -1 and reading goes on, where an analog input would fail with
// TXE_CAPS_MIN_START_CHAN.
constexpr FieldRef kDacKeys[] = {
    F(OutputConfigSel), F(DmaModeSel), F(DmaChanSel), F(IrqModeSel), F(IrqLevelSel),
    F(IrqShareAble), F(DataTransferMethodSel), F(CycleModeSel), F(BufferNotificationMethodSel),
    TLX_CAPS_FIELD(DacCaps, MinStartChan, true), TLX_CAPS_FIELD(DacCaps, MaxEndChan, true),
    F(DataMask), F(MaxNumExpPanels), F(ExpPanelSel), F(ArbChanSeq), F(SignalPathSel), F(GainSel),
    F(ArbGains), F(ClockModeSel), F(ClockSourceSel), F(ClockSourceSignalSel), F(MinClockingRateHz),
    F(MaxClockingRateHz), F(ClockOutputSel), F(TrigModeSel), F(TrigSrcSel), F(TrigSrcSignalSel),
    F(MinTrigRate), F(MaxTrigRate), F(MinPostSampleCounts), F(MaxPostSampleCounts),
    F(TrigOutputSel), F(GateSrcSel), F(GateSrcLevelSel), F(DataCodeSel), F(DataOffsetSel),
    F(DataSpanSel), F(DataRangeSel), F(FifoSize), F(BytesPerSample), F(PackedDataSupport),
    F(BufferSupport), F(MinBuffers), F(MaxBuffers), F(MinBufferSize), F(MaxBufferSize),
    F(HandShakeSel), F(PortResolutionSel), F(MinPortMask), F(MaxPortMask),
};
#undef F

#define F(name) TLX_CAPS_FIELD(DioCaps, name, false)
// One table serves input and output ports. InputConfigSel and OutputConfigSel are both optional
// keys, so a port that gives only one of them still reads.
constexpr FieldRef kDioKeys[] = {
    F(InputConfigSel), F(OutputConfigSel), F(DmaModeSel), F(DmaChanSel), F(IrqModeSel),
    F(IrqLevelSel), F(IrqShareAble), F(DataTransferMethodSel), F(CycleModeSel),
    F(BufferNotificationMethodSel), TLX_CAPS_FIELD(DioCaps, MinStartChan, true),
    TLX_CAPS_FIELD(DioCaps, MaxEndChan, true), F(DataMask), F(MaxNumExpPanels), F(ExpPanelSel),
    F(ArbChanSeq), F(ClockModeSel), F(ClockSourceSel), F(ClockSourceSignalSel),
    F(MinClockingRateHz), F(MaxClockingRateHz), F(TrigModeSel), F(TrigSrcSel), F(TrigSrcSignalSel),
    F(MinTrigRate), F(MaxTrigRate), F(GateSrcSel), F(GateSrcLevelSel), F(FifoSize),
    F(BytesPerSample), F(BufferSupport), F(MinBuffers), F(MaxBuffers), F(MinBufferSize),
    F(MaxBufferSize), F(HandShakeSel), F(PortResolutionSel), F(MinPortMask), F(MaxPortMask),
};
#undef F

#define F(name) TLX_CAPS_FIELD(CtrCaps, name, false)
// DataTransferMethodSel and CycleModeSel remain required here. Without BufferSupport the four
// buffer limits are not read and become 0; with it, each must be present, and a MaxBuffers of -1
// is stored as 2147483647.
constexpr FieldRef kCtrKeys[] = {
    F(DataTransferMethodSel), F(CycleModeSel), F(BufferNotificationMethodSel), F(CounterModeSel),
    F(MinRateHz), F(MaxRateHz), F(BytesPerSample), F(BufferSupport), F(MinBuffers), F(MaxBuffers),
    F(MinBufferSize), F(MaxBufferSize),
};
#undef F

// clang-format on

static_assert(caps::FieldsMatchForms(kBoardKeys));
// ReadKeys gets an untyped record and byte offsets, so the compiler cannot check its stores. These
// assertions do it instead: MinClockingRateHz has the form Real, and declaring its field as int
// would stop the build.
static_assert(caps::FieldsMatchForms(kAdcKeys));
static_assert(caps::FieldsMatchForms(kDacKeys));
static_assert(caps::FieldsMatchForms(kDioKeys));
static_assert(caps::FieldsMatchForms(kCtrKeys));
// Counter records are allocated with the size of a digital-port record.
static_assert(sizeof(CtrCaps) <= sizeof(DioCaps));

// Checks shared by the device readers, then the keys: 1 or an error code.
template <class Rec, std::size_t N>
int ReadDevice(Rec* caps, int nullRecordCode, const char* section, const char* file,
               const FieldRef (&keys)[N]) {
    // The null code differs by kind, so the caller passes it in; the other checks share their
    // codes. All of them come before the first write, so a failure here leaves the record
    // untouched.
    if (!caps) return nullRecordCode;
    if (!section) return TXE_CAPS_NULL_SECTION;
    if (!file) return TXE_CAPS_NULL_FILE_NAME;
    if (!vorn::FileExists(file)) return TXE_CAPS_FILE_NOT_FOUND;
    // The record keeps a lower-case copy of the section name, while the keys are looked up with
    // the caller's spelling. The name is stored even when a key fails afterwards.
    vp::CopyText(caps->SectionName, kNameLen, section);
    vorn::StrLower(caps->SectionName);
    return caps::ReadKeys(caps, section, file, keys, N);
}

} // namespace

int ReadBoardCaps(BoardCaps* caps, const char* file) {
    if (!caps) return TXE_CAPS_NO_BOARD_RECORD;
    if (!file) return TXE_CAPS_NULL_FILE_NAME;
    if (!vorn::FileExists(file)) return TXE_CAPS_FILE_NOT_FOUND;
    // No section is passed because every board key names its own: Caps, Board or Driver.
    return caps::ReadKeys(caps, nullptr, file, kBoardKeys, std::size(kBoardKeys));
}

// After an error the record may already own lists from the keys before the failing one, so it
// still needs FreeAdcCapsLists before it is released. The other device readers behave alike.
int ReadAdcCaps(AdcCaps* caps, const char* section, const char* file) {
    return ReadDevice(caps, TXE_CAPS_NO_ADC_RECORD, section, file, kAdcKeys);
}

int ReadDacCaps(DacCaps* caps, const char* section, const char* file) {
    return ReadDevice(caps, TXE_CAPS_NO_DAC_RECORD, section, file, kDacKeys);
}

// Digital inputs and outputs both come through here, so an error code does not tell which of the
// two kinds failed.
int ReadDioCaps(DioCaps* caps, const char* section, const char* file) {
    return ReadDevice(caps, TXE_CAPS_NO_DIO_RECORD, section, file, kDioKeys);
}

int ReadCtrCaps(CtrCaps* caps, const char* section, const char* file) {
    return ReadDevice(caps, TXE_CAPS_NO_CTR_RECORD, section, file, kCtrKeys);
}

BoardCaps* AllocBoardCaps() {
    return vp::AllocRecord<BoardCaps>();
}
// The zero fill matters to the release: after a read that stops early, the list pointers not yet
// reached are still null.
AdcCaps* AllocAdcCaps() {
    return vp::AllocRecord<AdcCaps>();
}
DacCaps* AllocDacCaps() {
    return vp::AllocRecord<DacCaps>();
}
DioCaps* AllocDioCaps() {
    return vp::AllocRecord<DioCaps>();
}
CtrCaps* AllocCtrCaps() {
    // The assertion on the two sizes means the larger one is that of DioCaps, so code that treats
    // the block as a digital-port record stays within its bounds.
    return static_cast<CtrCaps*>(vp::MemAlloc(std::max(sizeof(CtrCaps), sizeof(DioCaps))));
}

// Walks the table used for reading, so what a reader can store is also what gets freed. It must
// run while the record is still in its board slot: FreeCapsLists stops at the first null slot, and
// FreeAdcCaps nulls the slots.
void FreeAdcCapsLists(AdcCaps* caps) {
    caps::FreeLists(caps, kAdcKeys, std::size(kAdcKeys));
}
void FreeDacCapsLists(DacCaps* caps) {
    caps::FreeLists(caps, kDacKeys, std::size(kDacKeys));
}
// Called for the DIN and the DOT records of a board, which share this layout.
void FreeDioCapsLists(DioCaps* caps) {
    caps::FreeLists(caps, kDioKeys, std::size(kDioKeys));
}
// Uses the counter table, since the offsets are those of CtrCaps even though the block has the
// size of a DioCaps.
void FreeCtrCapsLists(CtrCaps* caps) {
    caps::FreeLists(caps, kCtrKeys, std::size(kCtrKeys));
}

} // namespace tlx
