// An analog-input logical device of the open configuration: every setting as a committed text
// (what a save writes) and a working text (what the Initialization Settings dialog, its
// settings dialogs and the channel-list rules edit), with its defaults from the device's
// capabilities section, its reader and writer of a [LogicalDevice<n>] section, and commit and
// revert. Callers use the fields directly; "NotSupported" marks a setting that the
// capabilities do not offer, which the editors leave alone.
#pragma once

#include <string>
#include <string_view>

#include "caps.hpp"
#include "devicevalues.hpp"
#include "iniwriter.hpp"

namespace vcfg {

class CBoardNode;

// The settings held as pairs, in the order of the device's fields; Commit and Revert copy
// every one of them.
#define VCFG_ADC_PAIRS_GENERAL(P)                                                                  \
    P(LdsString)                                                                                   \
    P(ErrOnReinitRunning)                                                                          \
    P(ErrorLogging) P(ErrOnBuffOverrun) P(ErrOnTriggerOverrun) P(ErrOnReleaseRunning)              \
        P(DataTransferMethod) P(CycleMode) P(DmaMode) P(DmaChannel) P(InterruptMode)               \
            P(InterruptLevel)
#define VCFG_ADC_PAIRS_INPUT(P) P(SignalPath) P(InputConfig)
#define VCFG_ADC_PAIRS_DATA(P) P(DataCode) P(DataOffset)
#define VCFG_ADC_PAIRS_TIMING(P)                                                                   \
    P(InputSpan)                                                                                   \
    P(DataRange)                                                                                   \
    P(ClockOutput) P(ClockMode) P(ClockSource) P(ClockSourceSignal) P(ClockingRateUnits)           \
        P(ClockingRate) P(TrigOutput) P(TrigMode) P(TrigSource) P(TrigSrcSignal) P(TrigRateUnits)  \
            P(TrigRate) P(PostSampleCounts) P(GateSource) P(GateSrcLevel) P(BurstMode)             \
                P(BurstRateUnits) P(BurstClkRate) P(BurstLength) P(FilterType) P(FilterFreq)       \
                    P(HandShake) P(PortResolution) P(PortMask) P(NumOfBuffers) P(BufferSize)       \
                        P(AutoInitBuffers) P(PackedData) P(BufferNotificationMethod)
#define VCFG_ADC_PAIRS(P)                                                                          \
    VCFG_ADC_PAIRS_GENERAL(P)                                                                      \
    VCFG_ADC_PAIRS_INPUT(P) VCFG_ADC_PAIRS_DATA(P) VCFG_ADC_PAIRS_TIMING(P)

#define VCFG_PAIR_MEMBER(key) CSettingPair key;
// Applied to a device's list of setting pairs: commit, revert, and the case of a pair's key in
// a lookup of committed texts.
#define VCFG_COMMIT(key) key.Commit();
#define VCFG_REVERT(key) key.Revert();
#define VCFG_COMMITTED_CASE(key)                                                                   \
    case IniKey::key:                                                                              \
        return &key.committed;

class CAdcLogicalDevice {
  public:
    // A device with every setting at its default from caps (the device's capabilities
    // section; null stands for a section that offers nothing).
    explicit CAdcLogicalDevice(const CAdcCaps* caps);
    virtual ~CAdcLogicalDevice() = default;
    CAdcLogicalDevice(const CAdcLogicalDevice&) = delete;
    CAdcLogicalDevice& operator=(const CAdcLogicalDevice&) = delete;

    static int IsCapsChoice(const CCapsList& list, std::string_view text) {
        return vcfg::IsCapsChoice(list, text);
    }

    // Reads the device's settings from section of file; a missing key, or a value that fails
    // its test, keeps the setting. 1.
    int ReadSection(const CAdcCaps* caps, const std::string& file, const std::string& section);
    // Writes the committed values as section of file; 0 without writing when either name is
    // empty, else 1.
    int WriteSection(const std::string& file, const std::string& section) const;
    // Working values become committed, or committed values working; 1.
    int Commit();
    int Revert();

    // The list readers. ReadChannelList: 1 read, 0 without a first ChannelList key, -1 at a
    // malformed entry. The per-channel readers: 1, or -1 at a malformed entry (what was read
    // stays in the committed lists only). ReadPanelFixedGainList: 1, 0, -1 as the channel list.
    int ReadChannelList(const CAdcCaps* caps, const std::string& section, const std::string& file);
    int ReadChannelInputConfigList(const CAdcCaps* caps, const std::string& section,
                                   const std::string& file);
    int ReadChannelDataOffsetList(const CAdcCaps* caps, const std::string& section,
                                  const std::string& file);
    int ReadChannelTypeList(const CAdcCaps* caps, const std::string& section,
                            const std::string& file);
    // The thermocouple types as the file holds them; the channel-list rules settle what each
    // stands for (the core library reads them too, so a save must keep them).
    int ReadTcList(const CAdcCaps* caps, const std::string& section, const std::string& file);
    int ReadPanelFixedGainList(const CAdcCaps* caps, const std::string& section,
                               const std::string& file);

    // The list writers: each adds its keys (none for an empty list) to out; 1.
    int WriteChannelList(CIniSection& out) const;
    int WriteExpansionPanels(CIniSection& out) const;
    int WritePanelFixedGainList(CIniSection& out) const;
    int WriteChannelInputConfigList(CIniSection& out) const;
    int WriteChannelDataOffsetList(CIniSection& out) const;
    int WriteChannelTypeList(CIniSection& out) const;
    int WriteTcList(CIniSection& out) const;

    // The board the device belongs to. Its BoardName is kept with the device, so that a
    // save never reaches for a board node that has gone.
    void SetBoard(CBoardNode* board);
    const std::string& BoardName() const { return m_strBoardName; }

    // What the section writer asks: the committed text of a key (null for a key this device
    // does not write now), and the keys of a list.
    const std::string* CommittedText(IniKey key) const;
    void AddListKeys(IniKey key, CIniSection& out) const;
    // The section as it would be written.
    CIniSection CollectSection(const std::string& section) const;

    // The Initialization Settings tree's items of this device.
    CDeviceTreeItems m_tree;

    const CAdcCaps* m_pCaps;
    CBoardNode* m_pBoard = nullptr;
    std::string DeviceType;
    int m_nProductCode = 0;
    std::string BoardID;
    VCFG_ADC_PAIRS_GENERAL(VCFG_PAIR_MEMBER)
    std::string MinStartChan;
    CSettingPair MaxEndChan; // the highest channel a channel list may hold
    int m_nChannelCount = 0;
    CListPair ChannelList;
    CListPair GainList; // the gain of the channel at the same position
    int m_nPanelSlots = 0;
    CListPair ExpansionPanel;
    int m_nPanelGainCount = 0;
    CListPair PanelChannelList;
    CListPair PanelGainList;
    VCFG_ADC_PAIRS_INPUT(VCFG_PAIR_MEMBER)
    std::string ArbInputConfig;
    CChannelValueList ChannelInputConfigList;
    CChannelValueList ChannelDataOffsetList;
    CChannelValueList TcList;
    CChannelValueList ChannelTypeList;
    VCFG_ADC_PAIRS_DATA(VCFG_PAIR_MEMBER)
    std::string ArbDataOffset;
    VCFG_ADC_PAIRS_TIMING(VCFG_PAIR_MEMBER)

  private:
    // The channel list after a read that did not succeed.
    void ResetChannelList(const CAdcCaps& caps);
    int ReadChannelValueList(const char* name, CChannelValueList& list, const std::string& section,
                             const std::string& file);

    std::string m_strBoardName;
};

// The identity keys that begin every device section (and the plain MinStartChan), or null
// for any other key. MaxEndChan is left to the device: the analog input holds it as a pair.
template <class Device>
const std::string* IdentityText(const Device& d, IniKey key) {
    switch (key) {
    case IniKey::BoardName:
        return &d.BoardName();
    case IniKey::BoardID:
        return &d.BoardID;
    case IniKey::DeviceType:
        return &d.DeviceType;
    case IniKey::MinStartChan:
        return &d.MinStartChan;
    default:
        return nullptr;
    }
}

} // namespace vcfg
