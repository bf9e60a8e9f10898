/*
 * Shows the program's message boxes and file choosers as modal Qt dialogs and turns their outcome
 * into the program's own button ids or a path string. The small functions in the unnamed namespace
 * translate the program's icons, buttons and filters before a dialog is built. Both prompts belong
 * to the parent window that was set, or to the active window when there is none, and return only
 * after the user has answered.
 */
#include "qtprompts.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vcfg {

namespace {

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// "*.*" means every file where names need no dot.
QString FilterOf(const std::pair<std::string, std::string>& filter) {
    // Only the label is handed to Qt, so it must carry its pattern in parentheses: "All files
    // (*.*)" becomes "All files (*)", while the labels of other filters pass unchanged.
    QString name = QString::fromStdString(filter.first);
    if (filter.second == "*.*") name.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    return name;
}

} // namespace

int CQtPrompts::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon) {
    QMessageBox box(IconOf(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsOf(buttons), m_parent ? m_parent : QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return kIdYes;
    case QMessageBox::No:
        return kIdNo;
    case QMessageBox::Ok:
        return kIdOk;
    default:
        break;
    }
    // Cancel arrives here, like any result not listed above. The answer fits the buttons that were
    // shown: Ok for a lone Ok, No for Yes and No, otherwise Cancel.
    return buttons == MsgButtons::Ok ? kIdOk : (buttons == MsgButtons::YesNo ? kIdNo : kIdCancel);
}

std::string CQtPrompts::ChooseFile(const CFileChooser& chooser) {
    QFileDialog dialog(m_parent ? m_parent : QApplication::activeWindow(),
                       QString::fromStdString(chooser.title));
    dialog.setAcceptMode(chooser.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(chooser.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& filter : chooser.filters)
        filters << FilterOf(filter);
    dialog.setNameFilters(filters);
    if (!chooser.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(chooser.defaultExt));
    if (!chooser.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);

    // The initial folder may also name a file; its folder is then meant.
    QFileInfo start(QString::fromStdString(chooser.initialFolder));
    QString selected = QString::fromStdString(chooser.fileName);
    if (!chooser.initialFolder.empty()) {
        if (start.isDir()) {
            dialog.setDirectory(start.absoluteFilePath());
        } else {
            // For "/data/run.cfg" the dialog opens in /data, and run.cfg is preselected if it
            // exists and the caller gave no file name of its own.
            dialog.setDirectory(start.absolutePath());
            if (selected.isEmpty() && start.exists()) selected = start.fileName();
        }
    }
    if (!selected.isEmpty()) dialog.selectFile(selected);
    // An empty string tells the caller that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace vcfg
