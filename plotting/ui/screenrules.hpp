// How Kurvo holds its windows on the screen (see vorn/screenhold.hpp): the floated plot panel
// and the legend are tool windows and are held as well; a window not on the screen takes the
// last frame seen, and the frame's corner is where Qt keeps it (pos()).
#pragma once

#include "vorn/screenhold.hpp"

namespace kurvo {

inline constexpr vorn::ScreenHoldRules kScreenHold{.tools = true,
                                                   .drawers = false,
                                                   .hiddenFrame = vorn::HiddenFrame::LastSeen,
                                                   .corner = vorn::FrameCorner::Pos};

} // namespace kurvo
