#include "qtprompts.hpp"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace kurvo {

namespace {

DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

QString QtFilterOf(const std::string& filter) {
    QStringList parts;
    for (const FileFilter& f : SplitFilter(filter)) {
        QStringList patterns;
        for (const std::string& p : f.patterns)
            patterns << Q(p == "*.*" ? "*" : p);
        // Qt takes the patterns from the brackets of the description.
        QString description = Q(f.description);
        const qsizetype open = description.indexOf('(');
        if (open >= 0) description = description.left(open).trimmed();
        parts << description + " (" + patterns.join(' ') + ")";
    }
    return parts.join(";;");
}

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& caption,
                                            Buttons buttons, Icon icon, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(Q(caption.empty() ? kProgramName : caption));
    box->setText(Q(text));
    switch (icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    return box;
}

Answer QtPrompts::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                             Icon icon) {
    switch (MakeMessageBox(text, caption, buttons, icon, parent_)->exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::string QtPrompts::ChooseFile(const FileChooser& chooser) {
    QFileDialog dialog(parent_, Q(chooser.title));
    dialog.setAcceptMode(chooser.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(chooser.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilterOf(chooser.filter));
    std::string ext = chooser.defaultExt;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    dialog.setDefaultSuffix(Q(ext));
    if (!chooser.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!chooser.initialPath.empty()) dialog.selectFile(Q(chooser.initialPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

int RunModal(QDialog& dialog) {
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) {
    Runner() = std::move(runner);
}

} // namespace kurvo
