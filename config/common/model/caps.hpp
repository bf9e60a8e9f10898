// The configuration utility's view of a capabilities file: every value as text, every
// selection list as labelled, coded entries, one object per logical-device section.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "capsentry.hpp"

namespace vcfg {

// The running system as the capabilities file's kernel-driver keys know it: platform 1 is the
// Windows 9x family, 2 the NT family. This system stands in as NT 5, so capabilities files
// give its kernel driver with `DevSysDrvWNT5`.
struct COsVersion {
    int platform = 2;
    int major = 5;
    int minor = 0;
};
COsVersion& OsVersion();

// Members of each section class, in order: V(key, default or nullptr) for plain values,
// L(key) for selection lists. The buffer entries (BufferSupport and its four limits) follow in
// every class and are read by their own rule.
#define VCFG_ADC_CAPS(V, L)                                                                     \
    V(MinStartChan, nullptr) V(MaxEndChan, nullptr) V(ArbChanSeq, "NO") V(ArbDataOffset, "NO")  \
    V(ArbInputConfig, "NO") V(DataMask, nullptr) V(MaxNumExpPanels, "1") L(ExpPanelSel)         \
    L(SignalPathSel) L(InputConfigSel) L(GainSel) V(ArbGains, "NO") L(DataTransferMethodSel)    \
    L(BufferNotificationMethodSel) L(CycleModeSel) L(DmaModeSel) L(DmaChanSel) L(IrqModeSel)    \
    L(IrqLevelSel) V(IrqShareAble, nullptr) L(ClockOutputSel) L(ClockModeSel) L(ClockSourceSel) \
    L(ClockSourceSignalSel) V(MinClockingRateHz, nullptr) V(MaxClockingRateHz, nullptr)          \
    L(BurstModeSel) V(MinBurstClkRate, nullptr) V(MaxBurstClkRate, nullptr)                       \
    V(MinBurstLength, nullptr) V(MaxBurstLength, nullptr) L(TrigOutputSel) L(TrigModeSel)       \
    L(TrigSrcSel) L(TrigSrcSignalSel) V(MinPostSampleCounts, nullptr)                            \
    V(MaxPostSampleCounts, nullptr) V(MinTrigRate, nullptr) V(MaxTrigRate, nullptr)              \
    L(GateSrcSel) L(GateSrcLevelSel) L(TcSel) V(ArbCj, nullptr) L(DataCodeSel) L(DataOffsetSel) \
    L(DataSpanSel) L(DataRangeSel) L(FifoSel) V(FifoSize, nullptr) L(HandShakeSel)              \
    L(PortResolutionSel) V(MinPortMask, nullptr) V(MaxPortMask, nullptr)                         \
    V(PackedDataSupport, "NO") V(BytesPerSample, nullptr)

#define VCFG_ADC_CAPS_TAIL(V, L)                                                                \
    L(FilterTypeSel) V(MinFilterFreqHz, nullptr) V(MaxFilterFreqHz, nullptr)

#define VCFG_DAC_CAPS(V, L)                                                                     \
    V(MinStartChan, nullptr) V(MaxEndChan, nullptr) V(ArbChanSeq, "NO") V(DataMask, nullptr)    \
    V(MaxNumExpPanels, "1") L(ExpPanelSel) L(SignalPathSel) L(OutputConfigSel) L(GainSel)       \
    V(ArbGains, "NO") L(DataTransferMethodSel) L(BufferNotificationMethodSel) L(CycleModeSel)   \
    L(DmaModeSel) L(DmaChanSel) L(IrqModeSel) L(IrqLevelSel) V(IrqShareAble, nullptr)           \
    L(ClockOutputSel) L(ClockModeSel) L(ClockSourceSel) L(ClockSourceSignalSel)                 \
    V(MinClockingRateHz, nullptr) V(MaxClockingRateHz, nullptr) L(BurstModeSel)                  \
    V(MinBurstClkRate, nullptr) V(MaxBurstClkRate, nullptr) V(MinBurstLength, nullptr)           \
    V(MaxBurstLength, nullptr) L(TrigOutputSel) L(TrigModeSel) L(TrigSrcSel)                     \
    L(TrigSrcSignalSel) V(MinPostSampleCounts, nullptr) V(MaxPostSampleCounts, nullptr)          \
    V(MinTrigRate, nullptr) V(MaxTrigRate, nullptr) L(GateSrcSel) L(GateSrcLevelSel)             \
    L(DataCodeSel) L(DataOffsetSel) L(DataSpanSel) L(DataRangeSel) L(FifoSel)                    \
    V(FifoSize, nullptr) L(HandShakeSel) L(PortResolutionSel) V(MinPortMask, nullptr)            \
    V(MaxPortMask, nullptr) V(PackedDataSupport, "NO") V(BytesPerSample, nullptr)

#define VCFG_DIO_CAPS(V, L)                                                                     \
    V(MinStartChan, nullptr) V(MaxEndChan, nullptr) V(ArbChanSeq, "NO") V(DataMask, nullptr)    \
    V(MaxNumExpPanels, "1") L(ExpPanelSel) L(InputConfigSel) L(OutputConfigSel)                 \
    L(DataTransferMethodSel) L(BufferNotificationMethodSel) L(CycleModeSel) L(DmaModeSel)       \
    L(DmaChanSel) L(IrqModeSel) L(IrqLevelSel) V(IrqShareAble, nullptr) L(ClockOutputSel)       \
    L(ClockModeSel) L(ClockSourceSel) L(ClockSourceSignalSel) V(MinClockingRateHz, nullptr)     \
    V(MaxClockingRateHz, nullptr) L(TrigOutputSel) L(TrigModeSel) L(TrigSrcSel)                  \
    L(TrigSrcSignalSel) V(MinPostSampleCounts, nullptr) V(MaxPostSampleCounts, nullptr)          \
    V(MinTrigRate, nullptr) V(MaxTrigRate, nullptr) L(GateSrcSel) L(GateSrcLevelSel)             \
    L(FifoSel) V(FifoSize, nullptr) L(HandShakeSel) L(PortResolutionSel)                         \
    V(MinPortMask, nullptr) V(MaxPortMask, nullptr) V(BytesPerSample, nullptr)

#define VCFG_CTR_CAPS(V, L)                                                                     \
    V(MinStartChan, nullptr) V(MaxEndChan, nullptr) L(DataTransferMethodSel)                    \
    L(BufferNotificationMethodSel) L(CycleModeSel) L(CounterModeSel) V(BytesPerSample, nullptr)

#define VCFG_CAPS_VALUE_MEMBER(key, def) CCapsValue key;
#define VCFG_CAPS_LIST_MEMBER(key) CCapsList key;
#define VCFG_CAPS_BUFFER_MEMBERS                                                                \
    CCapsValue BufferSupport, MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;

// What every section class shares: its section name and the buffer entries' rule.
class CDeviceCaps {
  public:
    virtual ~CDeviceCaps() = default;
    // Fills the object from section of path; 1.
    virtual int Read(const std::string& path, const std::string& section) = 0;

    std::string m_section;

  protected:
    // BufferSupport always has an entry: "NO" unless it reads "YES" in any case; with "YES"
    // the four limits default to "1", "-1", "1" and "-1", otherwise they are null.
    static void ReadBufferEntries(CCapsValue& support, CCapsValue& minBuffers,
                                  CCapsValue& maxBuffers, CCapsValue& minSize,
                                  CCapsValue& maxSize, const std::string& path,
                                  const std::string& section);
};

class CAdcCaps : public CDeviceCaps {
  public:
    int Read(const std::string& path, const std::string& section) override;
    VCFG_ADC_CAPS(VCFG_CAPS_VALUE_MEMBER, VCFG_CAPS_LIST_MEMBER)
    VCFG_CAPS_BUFFER_MEMBERS
    VCFG_ADC_CAPS_TAIL(VCFG_CAPS_VALUE_MEMBER, VCFG_CAPS_LIST_MEMBER)
};

class CDacCaps : public CDeviceCaps {
  public:
    int Read(const std::string& path, const std::string& section) override;
    VCFG_DAC_CAPS(VCFG_CAPS_VALUE_MEMBER, VCFG_CAPS_LIST_MEMBER)
    VCFG_CAPS_BUFFER_MEMBERS
};

// Digital input and digital output sections alike.
class CDioCaps : public CDeviceCaps {
  public:
    int Read(const std::string& path, const std::string& section) override;
    VCFG_DIO_CAPS(VCFG_CAPS_VALUE_MEMBER, VCFG_CAPS_LIST_MEMBER)
    VCFG_CAPS_BUFFER_MEMBERS
};

class CCtrCaps : public CDeviceCaps {
  public:
    int Read(const std::string& path, const std::string& section) override;
    VCFG_CTR_CAPS(VCFG_CAPS_VALUE_MEMBER, VCFG_CAPS_LIST_MEMBER)
    VCFG_CAPS_BUFFER_MEMBERS
};

// A whole capabilities file.
class CBoardCaps {
  public:
    virtual ~CBoardCaps() = default;

    // 0 when the file does not exist (nothing read), else 1 whatever the file holds.
    int Read(const std::string& path);

    CCapsValue CapsVersionNumber;
    CCapsValue Manufacturer, ModelString, MfgProductId;
    CCapsList AdcSubSectionSupported, DacSubSectionSupported, DinSubSectionSupported,
        DotSubSectionSupported, CtrSubSectionSupported;
    CCapsValue BaseAddressSelectMethod, MinBaseAddress, MaxBaseAddress, DefaultIoAddress,
        NumIoLocs, BoardIdSupport, BoardVersionSupport;
    CCapsValue DriverVersionNumber, DevDrvName;
    // The kernel driver for the running system (DevSysDrvW95/W98/WNT4/WNT5); null when the
    // system has no key of its own.
    CCapsValue DeviceSystemDrv;
    CCapsValue DriverVersionSupport;
    std::vector<std::unique_ptr<CAdcCaps>> m_adc;
    std::vector<std::unique_ptr<CDacCaps>> m_dac;
    std::vector<std::unique_ptr<CDioCaps>> m_din;
    std::vector<std::unique_ptr<CDioCaps>> m_dot;
    std::vector<std::unique_ptr<CCtrCaps>> m_ctr;
};

} // namespace vcfg
