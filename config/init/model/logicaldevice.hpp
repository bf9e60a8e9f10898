// What the logical devices of the open configuration hold alike. Every setting is held as a
// committed text (what a save writes) and a working text (what the Initialization Settings
// dialog, its settings dialogs and the channel-list rules edit); "NotSupported" marks a setting
// that the device's capabilities do not offer, which the editors leave alone. Callers use the
// fields directly.
//
// Three layers hold what several kinds share: CLogicalDevice what all four hold,
// CPortLogicalDevice what the analog and digital kinds add (transfer, clock, trigger, gate and
// port settings, channel and panel lists), CAnalogLogicalDevice what the analog input and
// output add (data format, burst, post-sample count, packed data, gains). Which keys each kind
// reads, and how, is its key table (devicekeys.hpp).
#pragma once

#include <string>
#include <string_view>

#include "caps.hpp"
#include "devicevalues.hpp"
#include "inikeys.hpp"
#include "iniwriter.hpp"
#include "sectionreader.hpp"

namespace vcfg {

class CBoardNode;

// The five kinds, in the order the tree and the set take them.
enum class DeviceKind { Adc, Dac, Din, Dot, Ctr };

// Sets of kinds as bits, for the tables that say which kinds a row serves.
constexpr unsigned KindBit(DeviceKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
namespace kindbits {
inline constexpr unsigned AI = KindBit(DeviceKind::Adc), AO = KindBit(DeviceKind::Dac),
                          DI = KindBit(DeviceKind::Din), DO = KindBit(DeviceKind::Dot),
                          CT = KindBit(DeviceKind::Ctr);
inline constexpr unsigned kAnalog = AI | AO, kPorts = kAnalog | DI | DO, kAll = kPorts | CT;
} // namespace kindbits

class CLogicalDevice {
  public:
    virtual ~CLogicalDevice() = default;
    CLogicalDevice(const CLogicalDevice&) = delete;
    CLogicalDevice& operator=(const CLogicalDevice&) = delete;

    static int IsCapsChoice(const CCapsList& list, std::string_view text) {
        return vcfg::IsCapsChoice(list, text);
    }

    // The board the device belongs to. Its BoardName is kept with the device, so that a
    // save never reaches for a board node that has gone.
    void SetBoard(CBoardNode* board);
    const std::string& BoardName() const { return m_strBoardName; }

    // The identity keys that begin every device section: BoardName, BoardID, DeviceType
    // (null for any other key).
    const std::string* IdentityText(IniKey key) const;

    // The Initialization Settings tree's items of this device.
    CDeviceTreeItems m_tree;

    CBoardNode* m_pBoard = nullptr;
    std::string DeviceType;
    std::string BoardID = "-1"; // the set gives the board's own
    std::string MinStartChan;
    CSettingPair LdsString;
    CSettingPair ErrOnReinitRunning, ErrorLogging, ErrOnBuffOverrun, ErrOnReleaseRunning;
    CSettingPair NumOfBuffers, BufferSize, AutoInitBuffers, BufferNotificationMethod;
    CSettingPair DataTransferMethod, CycleMode;

  protected:
    explicit CLogicalDevice(const std::string& section) : DeviceType(section) {}

  private:
    std::string m_strBoardName;
};

class CPortLogicalDevice : public CLogicalDevice {
  public:
    CSettingPair ErrOnTriggerOverrun;
    CSettingPair DmaMode, DmaChannel, InterruptMode, InterruptLevel;
    CSettingPair ClockOutput, ClockMode, ClockSource, ClockSourceSignal, ClockingRateUnits,
        ClockingRate;
    CSettingPair TrigOutput, TrigMode, TrigSource, TrigSrcSignal, TrigRateUnits, TrigRate;
    CSettingPair GateSource, GateSrcLevel, HandShake, PortResolution, PortMask;

    int m_nChannelCount = 0;
    CListPair ChannelList;
    int m_nPanelSlots = 0;
    CListPair ExpansionPanel;
    int m_nPanelGainCount = 0;
    CListPair PanelChannelList;

    // Every expansion panel as a key of its own: ExpansionPanel0, ExpansionPanel1, ...; 1.
    int WriteExpansionPanels(CIniSection& out) const;
    // The panel channels as held, eight to a key PanelFixedGainList<k>, without gains; 1.
    int WritePanelFixedGainList(CIniSection& out) const;

    // The channel list of a new device: ResetChannelList's, when the capabilities have a
    // MinStartChan; else empty.
    void DefaultChannelList(const CCapsValue& minStartChan, CListPair* gains = nullptr,
                            const CCapsList* gainSel = nullptr);
    // The channel list of a device whose section gives none: one entry, the capabilities'
    // MinStartChan (none without it); gains, when given, the first label of gainSel.
    void ResetChannelList(const CCapsValue& minStartChan, CListPair* gains = nullptr,
                          const CCapsList* gainSel = nullptr);

  protected:
    using CLogicalDevice::CLogicalDevice;
};

class CAnalogLogicalDevice : public CPortLogicalDevice {
  public:
    // The channel list from the section of reader, each channel held to bounds, with a gain in
    // parentheses when gainSel has an entry (a gain that is not one of its labels reads as its
    // first): whole keeps an entry as read (its gain included), else its leading digits. At
    // most 256 items, a gain taking one of its own. 1, 0 without a first key, -1 at a key
    // without entries or a malformed entry.
    int ReadGainChannels(const CSectionReader& reader, const CCapsList& gainSel,
                         const CChannelBounds& bounds, bool whole);
    // The panel channels with their fixed gains (a gain of 0 or less reads as "1"): whole
    // keeps a channel entry and its gain text as read, else their leading digits. Results as
    // for the channel list.
    int ReadPanelGains(const CSectionReader& reader, const CChannelBounds& bounds, bool whole);

    CSettingPair SignalPath, DataCode, DataOffset, InputSpan, DataRange;
    CSettingPair PostSampleCounts, BurstMode, BurstRateUnits, BurstClkRate, BurstLength;
    CSettingPair PackedData;

    CListPair GainList; // the gain of the channel at the same position
    CListPair PanelGainList;

  protected:
    using CPortLogicalDevice::CPortLogicalDevice;
};

// The capabilities a device was made with, or an empty section object of their class when it
// was made without (null stands for a section that offers nothing).
template <class Caps> const Caps& CapsOr(const Caps* caps) {
    static const Caps kNoCaps;
    return caps ? *caps : kNoCaps;
}

} // namespace vcfg
