// A digital-input or digital-output logical device (one class serves both kinds): the
// settings scheme of the analog-input device with input and output configuration, channel
// and panel entries kept whole, and neither gains, data format, burst nor filter settings.
#pragma once

#include <string>
#include <string_view>

#include "adcdevice.hpp"

namespace vcfg {

#define VCFG_DIO_PAIRS_GENERAL(P)                                                                  \
    P(LdsString)                                                                                   \
    P(ErrOnReinitRunning)                                                                          \
    P(ErrorLogging) P(ErrOnBuffOverrun) P(ErrOnTriggerOverrun) P(ErrOnReleaseRunning)              \
        P(NumOfBuffers) P(BufferSize) P(AutoInitBuffers) P(BufferNotificationMethod)               \
            P(DataTransferMethod) P(CycleMode) P(InputConfig) P(OutputConfig)
#define VCFG_DIO_PAIRS_TRANSFER(P) P(DmaMode) P(DmaChannel) P(InterruptMode) P(InterruptLevel)
#define VCFG_DIO_PAIRS_TIMING(P)                                                                   \
    P(ClockOutput)                                                                                 \
    P(ClockMode)                                                                                   \
    P(ClockSource) P(ClockSourceSignal) P(ClockingRateUnits) P(ClockingRate) P(TrigOutput)         \
        P(TrigMode) P(TrigSource) P(TrigSrcSignal) P(TrigRateUnits) P(TrigRate) P(GateSource)      \
            P(GateSrcLevel) P(HandShake) P(PortResolution) P(PortMask)
#define VCFG_DIO_PAIRS(P)                                                                          \
    VCFG_DIO_PAIRS_GENERAL(P) VCFG_DIO_PAIRS_TRANSFER(P) VCFG_DIO_PAIRS_TIMING(P)

class CDioLogicalDevice {
  public:
    explicit CDioLogicalDevice(const CDioCaps* caps);
    virtual ~CDioLogicalDevice() = default;
    CDioLogicalDevice(const CDioLogicalDevice&) = delete;
    CDioLogicalDevice& operator=(const CDioLogicalDevice&) = delete;

    static int IsCapsChoice(const CCapsList& list, std::string_view text) {
        return vcfg::IsCapsChoice(list, text);
    }

    int ReadSection(const CDioCaps* caps, const std::string& file, const std::string& section);
    int WriteSection(const std::string& file, const std::string& section) const;
    int Commit();
    int Revert();

    // Entries are kept whole. ReadChannelList: 1 when at least one ChannelList key was read,
    // else 0. ReadPanelFixedGainList: 1, 0 without a first key, -1 for a key without entries.
    int ReadChannelList(const CDioCaps* caps, const std::string& section, const std::string& file);
    int ReadPanelFixedGainList(const CDioCaps* caps, const std::string& section,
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

    const CDioCaps* m_pCaps;
    CBoardNode* m_pBoard = nullptr;
    std::string DeviceType;
    std::string BoardID;
    VCFG_DIO_PAIRS_GENERAL(VCFG_PAIR_MEMBER)
    std::string MinStartChan;
    std::string MaxEndChan;
    int m_nChannelCount = 0;
    CListPair ChannelList;
    VCFG_DIO_PAIRS_TRANSFER(VCFG_PAIR_MEMBER)
    int m_nPanelSlots = 0;
    CListPair ExpansionPanel;
    int m_nPanelGainCount = 0;
    CListPair PanelChannelList;
    VCFG_DIO_PAIRS_TIMING(VCFG_PAIR_MEMBER)

  private:
    std::string m_strBoardName;
};

} // namespace vcfg
