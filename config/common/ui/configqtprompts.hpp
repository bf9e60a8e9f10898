// The program's prompts: message boxes and file choosers as real windows.
#pragma once

#include "configprompts.hpp"
#include "vorn/qtprompts.hpp"

namespace vcfg {

// Boxes and choosers belong to the given window (which may be set later), else to the active one.
using CQtPrompts = vorn::QtPrompts<CFileChooser>;

// A chooser of the program as a Qt file dialog: "*.*" means every file where names need no dot,
// and an initial folder that names a file starts in its folder with the file selected.
vorn::FileDialogSpec FileDialogOf(const CFileChooser& chooser);

} // namespace vcfg
