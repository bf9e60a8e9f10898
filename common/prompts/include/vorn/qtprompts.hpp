// The prompts of a program on Qt Widgets: message boxes and file dialogs as real windows.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "vorn/prompts.hpp"

class QMessageBox;
class QWidget;

namespace vorn {

// A message box as the programs show it, and the box run: the button pressed, or
// ClosedAnswer when it was closed without one.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            Buttons buttons, Icon icon, QWidget* parent);
Answer ShowMessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon, QWidget* parent);

// A file dialog in Qt's terms, which each program makes of its own chooser record
// (FileDialogOf, found beside the record).
struct FileDialogSpec {
    bool save = false; // a save dialog, else an open dialog
    QString title;
    QStringList nameFilters;
    QString defaultSuffix;         // without the dot; empty for none
    bool mustExist = false;        // only existing files
    bool confirmOverwrite = false; // asks before replacing a file
    QString directory;             // empty: the dialog's own
    QString selected;              // the file selected at the start; empty for none
};
// The chosen full path, or "" when the user cancelled.
std::string RunFileDialog(const FileDialogSpec& spec, QWidget* parent);

// Boxes and dialogs belong to the given window, or to the active one while there is none.
template <class Chooser> class QtPrompts final : public Prompts<Chooser> {
  public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon) override {
        return ShowMessageBox(text, caption, buttons, icon, parent_);
    }
    std::string ChooseFile(const Chooser& chooser) override {
        return RunFileDialog(FileDialogOf(chooser), parent_);
    }

  private:
    QWidget* parent_;
};

} // namespace vorn
