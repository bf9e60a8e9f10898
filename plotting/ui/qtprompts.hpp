// The program's prompts on Qt (message boxes and file choosers) and the one place where the
// program runs a dialog modally, which tests replace to drive dialogs without a user.
#pragma once

#include <functional>

#include "prompts.hpp"
#include "vorn/qtprompts.hpp"

class QDialog;

namespace kurvo {

using QtPrompts = vorn::QtPrompts<FileChooser>;
using vorn::MakeMessageBox;

// A file chooser of the program as a Qt file dialog.
vorn::FileDialogSpec FileDialogOf(const FileChooser& chooser);

// "Con Files (*.con)|*.con|All Files (*.*)|*.*||" as the name filters of a Qt file dialog.
QStringList QtFilterOf(const std::string& filter);

// Runs a dialog modally and returns its result (QDialog::Accepted or Rejected). The program
// calls exec(); tests install a runner that answers the dialog instead.
using DialogRunner = std::function<int(QDialog&)>;
int RunModal(QDialog& dialog);
void SetDialogRunner(DialogRunner runner);

} // namespace kurvo
