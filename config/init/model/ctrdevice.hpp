// A counter logical device: the settings scheme of the analog-input device reduced to the
// counter's settings; no lists.
#pragma once

#include <string>
#include <string_view>

#include "adcdevice.hpp"

namespace vcfg {

#define VCFG_CTR_PAIRS(P)                                                                          \
    P(LdsString)                                                                                   \
    P(ErrOnReinitRunning)                                                                          \
    P(ErrorLogging) P(ErrOnBuffOverrun) P(ErrOnReleaseRunning) P(NumOfBuffers) P(BufferSize)       \
        P(AutoInitBuffers) P(BufferNotificationMethod) P(DataTransferMethod) P(CycleMode)          \
            P(CounterMode) P(CounterRateUnits)

class CCtrLogicalDevice {
  public:
    explicit CCtrLogicalDevice(const CCtrCaps* caps);
    virtual ~CCtrLogicalDevice() = default;
    CCtrLogicalDevice(const CCtrLogicalDevice&) = delete;
    CCtrLogicalDevice& operator=(const CCtrLogicalDevice&) = delete;

    static int IsCapsChoice(const CCapsList& list, std::string_view text) {
        return vcfg::IsCapsChoice(list, text);
    }

    int ReadSection(const CCtrCaps* caps, const std::string& file, const std::string& section);
    int WriteSection(const std::string& file, const std::string& section) const;
    int Commit();
    int Revert();

    void SetBoard(CBoardNode* board);
    const std::string& BoardName() const { return m_strBoardName; }
    const std::string* CommittedText(IniKey key) const;
    void AddListKeys(IniKey, CIniSection&) const {}
    CIniSection CollectSection(const std::string& section) const;

    CDeviceTreeItems m_tree;

    const CCtrCaps* m_pCaps;
    CBoardNode* m_pBoard = nullptr;
    std::string DeviceType;
    std::string BoardID;
    VCFG_CTR_PAIRS(VCFG_PAIR_MEMBER)
    std::string MinStartChan;
    std::string MaxEndChan;

  private:
    std::string m_strBoardName;
};

} // namespace vcfg
