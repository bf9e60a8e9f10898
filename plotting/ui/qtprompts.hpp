// The program's prompts on Qt (message boxes and file choosers) and the one place where the
// program runs a dialog modally, which tests replace to drive dialogs without a user.
#pragma once

#include <functional>
#include <memory>

#include "prompts.hpp"

class QDialog;
class QMessageBox;
class QString;
class QWidget;

namespace kurvo {

class QtPrompts final : public Prompts {
  public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon) override;
    std::string ChooseFile(const FileChooser& chooser) override;

  private:
    QWidget* parent_;
};

// A message box as QtPrompts shows it.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            Buttons buttons, Icon icon, QWidget* parent);

// "Con Files (*.con)|*.con|All Files (*.*)|*.*||" as a Qt name filter list.
QString QtFilterOf(const std::string& filter);

// Runs a dialog modally and returns its result (QDialog::Accepted or Rejected). The program
// calls exec(); tests install a runner that answers the dialog instead.
using DialogRunner = std::function<int(QDialog&)>;
int RunModal(QDialog& dialog);
void SetDialogRunner(DialogRunner runner);

} // namespace kurvo
