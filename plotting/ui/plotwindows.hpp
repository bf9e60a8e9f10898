// The secondary plot windows' 16 slots, kept in one place: slot k holds window number k + 1, a
// window opens in the first empty slot, and a window that closes itself empties its slot.
#pragma once

#include <array>
#include <cstdint>

#include "kurvodefs.hpp"

class CPlotWindowDlg;
class PlotSource;
class QWidget;
struct PlotWindowBoard;

class PlotWindowSlots {
  public:
    // The windows' panels read the opening from source; the windows are children of parent.
    PlotWindowSlots(PlotSource* source, QWidget* parent) : source_(source), parent_(parent) {}
    PlotWindowSlots(const PlotWindowSlots&) = delete;
    PlotWindowSlots& operator=(const PlotWindowSlots&) = delete;

    // The window of slot k, or null.
    CPlotWindowDlg* At(int slot) const;
    // Opens and shows the next window for the board; null when every slot is taken.
    CPlotWindowDlg* Open(const PlotWindowBoard& board);
    // Every open window plots the last buffer, in slot order.
    void PlotBuffer(const std::uint16_t* raw, const float* volts) const;
    // Destroys every window (which saves its settings and placement) and empties its slot.
    void CloseAll();

  private:
    PlotSource* source_;
    QWidget* parent_;
    std::array<CPlotWindowDlg*, kurvo::kPlotWindows> windows_{};
};
