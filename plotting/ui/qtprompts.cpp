/*
 * Translates the program's file chooser descriptions into Qt's terms and runs modal dialogs,
 * either through an installed runner or through exec().
 */
#include "qtprompts.hpp"

#include <QDialog>
#include <QStringList>

namespace kurvo {

namespace {

// A static inside the function exists from its first use, whichever of RunModal and
// SetDialogRunner comes first.
DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The brackets are rebuilt from the patterns: "All Files (*.*)" with the pattern "*.*" becomes
// "All Files (*)".
QStringList QtFilterOf(const std::string& filter) {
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
    return parts;
}

vorn::FileDialogSpec FileDialogOf(const FileChooser& chooser) {
    vorn::FileDialogSpec spec;
    spec.save = chooser.save;
    spec.title = Q(chooser.title);
    spec.nameFilters = QtFilterOf(chooser.filter);
    std::string ext = chooser.defaultExt;
    // The suffix is passed without its leading dot: ".con" becomes "con".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    spec.defaultSuffix = Q(ext);
    spec.mustExist = chooser.mustExist;
    spec.confirmOverwrite = chooser.overwritePrompt;
    spec.selected = Q(chooser.initialPath);
    return spec;
}

int RunModal(QDialog& dialog) {
    // An empty std::function tests false, so without a runner, or after an empty one is set,
    // exec() is used.
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

void SetDialogRunner(DialogRunner runner) {
    Runner() = std::move(runner);
}

} // namespace kurvo
