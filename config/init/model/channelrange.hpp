// The Channel Range dialog as the DMA families use it: what goes in and out, how its controls
// behave (kept here, apart from any window, so that the rules can be checked headless), and
// the runner that shows it.
#pragma once

#include <functional>

#include "channellistviews.hpp"

namespace vcfg {

// In: start S (-1 = the start is always 0), end E, mode M (0: a range; else a range 0..E or
// one single channel). Out after OK: the chosen start and end.
struct CChannelRange {
    int start = 0;
    int end = 0;
    int mode = 0;
};

// The dialog's behaviour over its two combos; the "Single Channel" check box is kept by the
// caller, which passes its state in.
class CChannelRangeForm {
  public:
    CChannelRangeForm(CChannelRange& range, IChannelCombo& startCombo, IChannelCombo& endCombo)
        : m_range(range), m_start(startCombo), m_end(endCombo) {}

    // Fills the combos; returns whether "Single Channel" is enabled. With a mode other than 0
    // the caller then applies OnSingleChannel with the check box's state.
    bool InitDialog();
    // "Single Channel" was checked or unchecked.
    void OnSingleChannel(bool checked);
    // OK: takes the chosen start and end into the range.
    void OnOK(bool singleChecked);

  private:
    CChannelRange& m_range;
    IChannelCombo& m_start;
    IChannelCombo& m_end;
};

// Shows the Channel Range dialog for range; true after OK (range then holds the choice).
using ChannelRangeRunner = std::function<bool(CChannelRange& range)>;

// Installs the runner (empty: none, every range edit is then cancelled) and returns the
// previous one. The Channel List dialog installs the one that shows the window.
ChannelRangeRunner SetChannelRangeRunner(ChannelRangeRunner runner);
// Runs the installed runner; false without one.
bool RunChannelRange(CChannelRange& range);

} // namespace vcfg
