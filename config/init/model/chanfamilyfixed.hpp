// The channel-list families of the boards without DMA rules: the boards with a terminal board
// (product codes 1 to 8) and the fixed 8-channel boards for thermocouples (80), bridges (96),
// RTDs (112) and pseudo-differential inputs (128).
#pragma once

#include "channellisthandler.hpp"

namespace vcfg {

// Codes 1 to 8: the terminal board on the first panel position decides the channels; its
// first 16 channels carry thermocouples on a TB7500_TC.
class CTermBoardChannelHandler : public CChannelListHandler {
  public:
    explicit CTermBoardChannelHandler(CAdcLogicalDevice& device);

    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    void SaveRows() override;

    // 1 for channels 0 to 15 of a TB7500_TC terminal board.
    int IsThermocoupleChannel(int ch) const;
};

// The four fixed 8-channel boards share one body; only their cells differ.
class CFixedEightChannelHandler : public CChannelListHandler {
  public:
    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;

  protected:
    // transducer null: each channel's own thermocouple type, writable.
    CFixedEightChannelHandler(CAdcLogicalDevice& device, const char* inputConfig,
                              const char* transducer)
        : CChannelListHandler(device), m_pInputConfig(inputConfig), m_pTransducer(transducer) {}

  private:
    const char* m_pInputConfig;
    const char* m_pTransducer;
};

// Code 80: every channel carries a thermocouple of its own type.
class CThermocoupleChannelHandler : public CFixedEightChannelHandler {
  public:
    explicit CThermocoupleChannelHandler(CAdcLogicalDevice& device);
    void SaveRows() override;
};

// Code 96.
class CBridgeChannelHandler : public CFixedEightChannelHandler {
  public:
    explicit CBridgeChannelHandler(CAdcLogicalDevice& device);
};

// Code 112.
class CRtdChannelHandler : public CFixedEightChannelHandler {
  public:
    explicit CRtdChannelHandler(CAdcLogicalDevice& device);
};

// Code 128.
class CPseudoDiffChannelHandler : public CFixedEightChannelHandler {
  public:
    explicit CPseudoDiffChannelHandler(CAdcLogicalDevice& device);
};

} // namespace vcfg
