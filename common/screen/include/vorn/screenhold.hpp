// Every window of a program lies wholly on its screen, frame included: on a screen smaller than
// a window (a small one, or a large scale factor) the window is made smaller, down to its
// smallest size, and moved in where it sticks out. A window is held as it is shown and again
// once the window manager has framed it, when its real frame is known. The programs differ in
// a few points, which each states in the rules it passes.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace vorn {

// Where the frame of a window that is not on the screen now is taken from.
enum class HiddenFrame {
    Own,      // the frame the window manager last gave this window (one built once and shown
              // again and again comes back in the same frame)
    LastSeen, // the last frame seen on any window
};

// Where the top-left corner of a window's frame is taken from.
enum class FrameCorner {
    ClientLessFrame, // the window's own top-left less its frame (guessed until it is framed)
    Pos,             // pos(), as move() takes it
};

// What a program holds and how. Plain windows, dialogs and sheets are always held; pop-up
// menus and lists, tool tips and the like place themselves and are never held.
struct ScreenHoldRules {
    bool tools = false;   // tool windows too
    bool drawers = false; // drawers too
    HiddenFrame hiddenFrame = HiddenFrame::LastSeen;
    FrameCorner corner = FrameCorner::Pos;
};

// A window placement held within an area of the screen: place is where the frame's top-left
// goes (as move() takes it), size the window's own and frame what the window manager adds
// around it. The size is held between minimum and what leaves the whole frame inside the
// area, then the place moves so that the frame lies inside it; the answer is the place and
// the size. A window that cannot fit even at its minimum keeps its title bar in the area's
// top-left corner.
QRect HoldFrameInArea(const QPoint& place, const QSize& size, const QSize& minimum,
                      const QMargins& frame, const QRect& area);

// The size a window of the given frame can have at most within the area.
QSize RoomIn(const QRect& area, const QMargins& frame);

// The frame the window manager put around the window; for a window it has not framed yet, the
// last frame seen on another one (or a guess from the style when none was seen).
QMargins FrameOf(const QWidget* window, const ScreenHoldRules& rules);
// Remembers a frame seen, as the best guess for windows that are not framed yet.
void NoteFrame(const QMargins& frame);

// The screen a window lies on (by the centre of its frame), else its own or the first.
QScreen* ScreenOf(const QWidget* window, const ScreenHoldRules& rules);

// Holds a top-level window within the available area of its screen now: its size, and its
// place unless place is false. Maximised, full-screen and minimised windows, and the window
// types the rules leave out, are left alone.
void HoldOnScreen(QWidget* window, const ScreenHoldRules& rules, bool place = true);

// Holds every window of the program as it is shown; installed once, at start-up.
void KeepWindowsOnScreen(const ScreenHoldRules& rules);

} // namespace vorn
