// An analog-output logical device: the settings scheme of the analog-input device, with
// output configuration, channel and panel entries kept whole as read, and no per-channel
// lists or channel-list rules.
#pragma once

#include <string>
#include <string_view>

#include "adcdevice.hpp"

namespace vcfg {

#define VCFG_DAC_PAIRS_GENERAL(P)                                                                  \
    P(LdsString)                                                                                   \
    P(ErrOnReinitRunning)                                                                          \
    P(ErrorLogging) P(ErrOnBuffOverrun) P(ErrOnTriggerOverrun) P(ErrOnReleaseRunning)              \
        P(NumOfBuffers) P(BufferSize) P(AutoInitBuffers) P(PackedData) P(BufferNotificationMethod) \
            P(DataTransferMethod) P(CycleMode) P(OutputConfig) P(SignalPath)
#define VCFG_DAC_PAIRS_DATA(P)                                                                     \
    P(DataCode)                                                                                    \
    P(DataOffset)                                                                                  \
    P(InputSpan) P(DataRange) P(DmaMode) P(DmaChannel) P(InterruptMode) P(InterruptLevel)
#define VCFG_DAC_PAIRS_TIMING(P)                                                                   \
    P(ClockOutput)                                                                                 \
    P(ClockMode)                                                                                   \
    P(ClockSource) P(ClockSourceSignal) P(ClockingRateUnits) P(ClockingRate) P(TrigOutput)         \
        P(TrigMode) P(TrigSource) P(TrigSrcSignal) P(TrigRateUnits) P(TrigRate)                    \
            P(PostSampleCounts) P(GateSource) P(GateSrcLevel) P(BurstMode) P(BurstRateUnits)       \
                P(BurstClkRate) P(BurstLength) P(HandShake) P(PortResolution) P(PortMask)
#define VCFG_DAC_PAIRS(P) VCFG_DAC_PAIRS_GENERAL(P) VCFG_DAC_PAIRS_DATA(P) VCFG_DAC_PAIRS_TIMING(P)

class CDacLogicalDevice {
  public:
    explicit CDacLogicalDevice(const CDacCaps* caps);
    virtual ~CDacLogicalDevice() = default;
    CDacLogicalDevice(const CDacLogicalDevice&) = delete;
    CDacLogicalDevice& operator=(const CDacLogicalDevice&) = delete;

    static int IsCapsChoice(const CCapsList& list, std::string_view text) {
        return vcfg::IsCapsChoice(list, text);
    }

    int ReadSection(const CDacCaps* caps, const std::string& file, const std::string& section);
    int WriteSection(const std::string& file, const std::string& section) const;
    int Commit();
    int Revert();

    // Channel entries are kept as read, a gain in parentheses included. 1 read, 0 without a
    // first ChannelList key, -1 at a malformed entry; the same for the panel list.
    int ReadChannelList(const CDacCaps* caps, const std::string& section, const std::string& file);
    int ReadPanelFixedGainList(const CDacCaps* caps, const std::string& section,
                               const std::string& file);
    int WriteChannelList(CIniSection& out) const;
    int WritePanelFixedGainList(CIniSection& out) const;
    int WriteExpansionPanels(CIniSection& out) const;

    void SetBoard(CBoardNode* board);
    const std::string& BoardName() const { return m_strBoardName; }
    const std::string* CommittedText(IniKey key) const;
    void AddListKeys(IniKey key, CIniSection& out) const;
    CIniSection CollectSection(const std::string& section) const;

    CDeviceTreeItems m_tree;

    const CDacCaps* m_pCaps;
    CBoardNode* m_pBoard = nullptr;
    std::string DeviceType;
    std::string BoardID;
    VCFG_DAC_PAIRS_GENERAL(VCFG_PAIR_MEMBER)
    std::string MinStartChan;
    std::string MaxEndChan;
    int m_nChannelCount = 0;
    CListPair ChannelList;
    CListPair GainList;
    VCFG_DAC_PAIRS_DATA(VCFG_PAIR_MEMBER)
    int m_nPanelSlots = 0;
    CListPair ExpansionPanel;
    int m_nPanelGainCount = 0;
    CListPair PanelChannelList;
    CListPair PanelGainList;
    VCFG_DAC_PAIRS_TIMING(VCFG_PAIR_MEMBER)

  private:
    void ResetChannelList(const CDacCaps& caps);

    std::string m_strBoardName;
};

} // namespace vcfg
