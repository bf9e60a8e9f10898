// The channel-list families with DMA rules: the 16-channel boards with one optional expansion
// panel (product codes 16, 17, 32, 33) and without one (48, 64), the switchable single-ended or
// differential boards (144, 176), the differential board (160) and the single-ended boards
// (192, 208). In DMA mode a list must be the channels 0, 1, 2 ... with one gain; a right-click
// on the grid then edits the list as a range instead of inserting or deleting rows.
#pragma once

#include "channellisthandler.hpp"

namespace vcfg {

class CPanelChannelHandler : public CChannelListHandler {
  public:
    explicit CPanelChannelHandler(CAdcLogicalDevice& device) : CChannelListHandler(device) {}

    void Attach(IChannelGrid* grid) override;
    void EditRange() override;
    void SetGain(int row, const CCellText& text) override;
    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    // The base rows, then the device's range as loading gives it for the input configuration
    // now chosen (16 channels single-ended, 8 differential), so that the next load reads the
    // same list.
    void SaveRows() override;
    // 1 when the input configuration is "DIFFERENTIAL" in any case.
    virtual int IsDifferential();

    // The grid's right-click callback: in DMA mode it runs the current handler's range edit
    // and refuses the menu (0); otherwise it lets the menu open (1).
    static int CanEditCell(int x, int y);

    // 1 for channels 16 to 31 of a K6031TCEX, respectively K6031CLEX, panel.
    int IsJumperSelectedPanelChannel(int ch) const;
    int IsCurrentLoopPanelChannel(int ch) const;

  protected:
    // The range edit of the families that rebuild the whole list: runs the Channel Range
    // dialog with start S, the last valid channel as end and mode M, then makes the list the
    // chosen channels.
    void EditRangeRebuild(int start, int mode);
    // The gain of the list in DMA mode (its first row's), or none for an empty list.
    CCellText ListGain() const;

    friend void CheckDmaChannelList(CPanelChannelHandler& handler);
};

// Loads the rows in DMA mode: the stored list when it is 0, 1, 2 ... with one gain (invalid
// channels dropped), else the single channel 0 after a message.
void CheckDmaChannelList(CPanelChannelHandler& handler);

// Codes 48 and 64: the same boards without an expansion panel.
class CNoPanelChannelHandler : public CPanelChannelHandler {
  public:
    explicit CNoPanelChannelHandler(CAdcLogicalDevice& device);
};

// Codes 144 and 176: 16 single-ended or 8 differential channels; the range edit offers the
// whole range or one single channel.
class CSwitchableChannelHandler : public CPanelChannelHandler {
  public:
    explicit CSwitchableChannelHandler(CAdcLogicalDevice& device)
        : CPanelChannelHandler(device) {}

    void EditRange() override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
};

// Code 160: 8 differential channels.
class CDiffChannelHandler : public CSwitchableChannelHandler {
  public:
    explicit CDiffChannelHandler(CAdcLogicalDevice& device)
        : CSwitchableChannelHandler(device) {}

    void SetInputConfig(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    int IsDifferential() override { return 1; }
};

// Codes 192 and 208: 8 single-ended channels; the range edit chooses start and end.
class CSingleEndedChannelHandler : public CPanelChannelHandler {
  public:
    explicit CSingleEndedChannelHandler(CAdcLogicalDevice& device)
        : CPanelChannelHandler(device) {}

    void EditRange() override;
    void SetInputConfig(int row, const CCellText& text) override;
    void SetTransducer(int row, const CCellText& text) override;
    const CStringList& BuildValidChannels() override;
    int IsDifferential() override { return 0; }
};

} // namespace vcfg
