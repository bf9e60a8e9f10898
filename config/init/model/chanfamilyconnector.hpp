// The two-connector boards of the 7200 series (product codes 7200 to 7204): each connector
// carries one terminal board, connector 1's channels follow connector 0's, and every channel
// keeps its own input configuration and data offset; neighbouring channels (2k, 2k+1) pair up
// for a differential input, which the even channel of the pair then names.
//
// A device that names no known terminal board on either connector (its capabilities may offer
// no panels at all) keeps the channel range it was given: its channels are MinStartChan to
// MaxEndChan, and loading it changes neither that range nor its stored per-channel lists.
#pragma once

#include <array>

#include "channellisthandler.hpp"

namespace vcfg {

class CConnectorChannelHandler : public CChannelListHandler {
  public:
    static constexpr int kConnectors = 2;

    explicit CConnectorChannelHandler(CAdcLogicalDevice& device);

    void GetColumnHeaders(CStringList& titles) override;
    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    void SetDataOffset(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    void SaveRows() override;
    void ApplyPanels(CComboColumn panels, CComboColumn gains) override;

    int IsThermocoupleChannel(int ch) const;
    // The input configuration and data offset of a channel ("" outside 0..255).
    std::string ChannelInputConfig(int ch) const;
    std::string ChannelDataOffset(int ch) const;

  private:
    // The terminal board types in connector order: the device's panel list, or the handler's
    // own panel types while that list is empty (the 7200's fixed connector).
    CStringList ConnectorTypes() const;
    // The first channel of connector k (the channels of the connectors before it).
    int FirstChannel(int connector) const;
    // True when connector 0 or 1 carries a known terminal board.
    bool HasTerminalBoard() const;
    // The device's own channel range, for a device without a known terminal board.
    void DeviceRange(int* first, int* last) const;
    // Rewrites the per-channel lists for channels first..last.
    void StoreChannelLists(int first, int last, bool append);
    // Shows text in column of every row of channel ch.
    void ShowOnChannelRows(int ch, int column, const std::string& text);

    std::array<std::string, kChannels> m_inputConfigs;
    std::array<std::string, kChannels> m_dataOffsets;
};

// Code 7200: connector 0 always carries a QBX_TB7200_8.
class CConnector8ChannelHandler : public CConnectorChannelHandler {
  public:
    explicit CConnector8ChannelHandler(CAdcLogicalDevice& device);
};

} // namespace vcfg
