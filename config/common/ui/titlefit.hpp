// A dialog is at least as wide as its caption needs to show its title whole: the window system
// shortens a title that does not fit ("Interrupt ... elections"). The caption's own font and
// buttons are the window system's; what is reserved here is a generous estimate of both.
#pragma once

class QDialog;
class QWidget;

namespace vcfg {

// The width (device-independent pixels, frame excluded) that window's caption needs for its
// title, its icon and its buttons.
int TitleWidth(const QWidget* window);

// Makes dialog at least TitleWidth wide, now and whenever its layout sizes it again: a dialog
// laid out from top to bottom gets a strut of that width in its layout (a fixed-size dialog
// takes its size from the layout), any other the width as its minimum.
void KeepTitleWhole(QDialog* dialog);

} // namespace vcfg
