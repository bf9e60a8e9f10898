// Every window of the program opens wholly on the screen it appears on, frame included:
// one filter on the application sees each window as it is shown, makes it smaller where it is
// larger than the screen's free area and moves it where it sticks out. Once the window system
// has framed it, the window is checked again with its real frame.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vcfg {

// The geometry (frame excluded) that a window of geometry client and frame margins frame
// takes so that its frame lies within available: no larger than available (but not below
// minimum), moved in where it sticks out. When even the minimum does not fit, the window's
// top left (its caption) stays in view.
QRect FitWindowRect(const QRect& client, const QMargins& frame, const QRect& available,
                    const QSize& minimum);

// Fits one top-level window to the free area of its screen now.
void FitToScreen(QWidget* window);

// Fits every window of the application as it is shown; installed once, at start-up.
void KeepWindowsOnScreen();

} // namespace vcfg
