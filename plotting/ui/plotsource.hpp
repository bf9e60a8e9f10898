// What a plot panel reads from the main window: the geometry of the current opening, the
// last buffer's channel numbers, the main panel's channel records and the colour chooser's
// custom colours. The main window implements it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "channelstyle.hpp"
#include "kurvosettings.hpp"

class PlotSource {
  public:
    virtual ~PlotSource() = default;
    virtual int EntriesPerBuffer() const = 0;
    virtual bool HighResolution() const = 0;
    virtual double SamplePeriod() const = 0;
    // The board's four gain texts; empty for a board without a gain list.
    virtual std::vector<std::string> GainList() const = 0;
    // The entries of the last buffer and their channel numbers (the current array).
    virtual int LastCount() const = 0;
    virtual const std::uint16_t* ChannelNumbers() const = 0;
    // The main panel's records: their available flags are the device's channel list.
    virtual const kurvo::ChannelStyles& MainStyles() const = 0;
    virtual kurvo::CustomColors& CustomColors() = 0;
    // Grays or enables the Data menu's SnapShot item.
    virtual void EnableSnapshot(bool enable) = 0;
};
