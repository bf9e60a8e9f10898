// What the main window's menu controller asks of the main window: the settings that the
// Settings and Data menus change, the main panel's Plot menu and plotted channels, the last
// buffer for a snapshot, the spreadsheet and the plot windows. The main window implements it.
#pragma once

#include <string>

#include "kurvosettings.hpp"

class QMenuBar;

class MainMenuHost {
  public:
    virtual ~MainMenuHost() = default;
    // The per-board settings of the main window.
    virtual kurvo::MainSettings& Settings() = 0;
    // Appends the main panel's "&Plot" menu to the bar.
    virtual void AppendPlotMenu(QMenuBar* bar) = 0;
    // The channels plotted in the main panel: the columns of a snapshot.
    virtual int PlottedChannels() const = 0;
    // The last buffer as a snapshot file holds it: its stamps counted anew from its first entry.
    virtual std::string FormatSnapshot() = 0;
    // The spreadsheet: prepared for the current opening (1, or 0 when it cannot start), and
    // the last buffer written to it (1 when it was).
    virtual int StartExcel() = 0;
    virtual int SendBufferToExcel() = 0;
    // Opens the next plot window; false when every slot is taken.
    virtual bool OpenPlotWindow() = 0;
};
