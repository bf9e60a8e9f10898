/*
 * Turns the toolkit-free prompt requests into modal Qt boxes and dialogs, and their results back
 * into an Answer or a path. Small mappings translate icons and buttons on the way in, and
 * ShowMessageBox translates the pressed button on the way out. Both kinds of window block in
 * exec() until the user is done, so a QApplication must exist first.
 */
#include "vorn/qtprompts.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace vorn {

namespace {

QWidget* OwnerOf(QWidget* parent) {
    // This too can be null, when no window of the program is active; the box or dialog then has no
    // parent.
    return parent ? parent : QApplication::activeWindow();
}

QMessageBox::Icon IconOf(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            Buttons buttons, Icon icon, QWidget* parent) {
    return std::make_unique<QMessageBox>(IconOf(icon), QString::fromStdString(caption),
                                         QString::fromStdString(text), ButtonsOf(buttons), parent);
}

Answer ShowMessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                      Icon icon, QWidget* parent) {
    // The box is a temporary of this expression, so it is already destroyed when a case runs.
    switch (MakeMessageBox(text, caption, buttons, icon, OwnerOf(parent))->exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        break;
    }
    // Cancel has no case of its own: ClosedAnswer gives it for OkCancel and YesNoCancel, the two
    // sets with that button.
    return ClosedAnswer(buttons);
}

std::string RunFileDialog(const FileDialogSpec& spec, QWidget* parent) {
    QFileDialog dialog(OwnerOf(parent), spec.title);
    dialog.setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet, as saving a new file needs.
    dialog.setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(spec.nameFilters);
    if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
    // Qt asks before overwriting by default, so the option is set to turn that off.
    if (!spec.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!spec.directory.isEmpty()) dialog.setDirectory(spec.directory);
    if (!spec.selected.isEmpty()) dialog.selectFile(spec.selected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace vorn
