// An analog-input logical device of the open configuration: the analog settings with input
// configuration and filter, MaxEndChan held twice (the channel-list rules change the working
// one), and the per-channel lists that the channel-list rules keep.
#pragma once

#include <span>
#include <string>

#include "keyeddevice.hpp"
#include "logicaldevice.hpp"

namespace vcfg {

class CAdcLogicalDevice : public CKeyedDevice<CAdcLogicalDevice, CAdcCaps, CAnalogLogicalDevice> {
  public:
    // A device with every setting at its default from caps (the device's capabilities
    // section; null stands for a section that offers nothing).
    explicit CAdcLogicalDevice(const CAdcCaps* caps);

    // The key table: every setting the kind holds, in reading order.
    static std::span<const KeySpec<CAdcLogicalDevice, CAdcCaps>> Keys();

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
    int WritePanelFixedGainList(CIniSection& out) const;
    int WriteChannelInputConfigList(CIniSection& out) const;
    int WriteChannelDataOffsetList(CIniSection& out) const;
    int WriteChannelTypeList(CIniSection& out) const;
    int WriteTcList(CIniSection& out) const;

    int m_nProductCode = 0;
    CSettingPair MaxEndChan; // the highest channel a channel list may hold
    CSettingPair InputConfig;
    std::string ArbInputConfig;
    CChannelValueList ChannelInputConfigList;
    CChannelValueList ChannelDataOffsetList;
    CChannelValueList TcList;
    CChannelValueList ChannelTypeList;
    std::string ArbDataOffset;
    CSettingPair FilterType, FilterFreq;

  private:
    int ReadChannelValueList(const char* name, CChannelValueList& list, const std::string& section,
                             const std::string& file);
};

} // namespace vcfg
