/*
 * Translates the program's own description of a file chooser into the one the Qt dialog is built
 * from.
 */
#include "configqtprompts.hpp"

#include <QFileInfo>

namespace vcfg {

namespace {

QString FilterOf(const std::pair<std::string, std::string>& filter) {
    QString name = QString::fromStdString(filter.first);
    // "All files (*.*)" becomes "All files (*)", because Qt matches "*.*" only against names that
    // hold a dot.
    if (filter.second == "*.*") name.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    return name;
}

} // namespace

vorn::FileDialogSpec FileDialogOf(const CFileChooser& chooser) {
    vorn::FileDialogSpec spec;
    spec.save = chooser.save;
    spec.title = QString::fromStdString(chooser.title);
    for (const auto& filter : chooser.filters)
        spec.nameFilters << FilterOf(filter);
    spec.defaultSuffix = QString::fromStdString(chooser.defaultExt);
    spec.mustExist = chooser.fileMustExist;
    spec.confirmOverwrite = chooser.overwritePrompt;

    const QFileInfo start(QString::fromStdString(chooser.initialFolder));
    spec.selected = QString::fromStdString(chooser.fileName);
    if (!chooser.initialFolder.empty()) {
        if (start.isDir()) {
            spec.directory = start.absoluteFilePath();
        } else {
            // For an existing file "/a/b.con" this gives the folder "/a" and selects "b.con",
            // unless a preset name is there already. A missing path selects nothing.
            spec.directory = start.absolutePath();
            if (spec.selected.isEmpty() && start.exists()) spec.selected = start.fileName();
        }
    }
    return spec;
}

} // namespace vcfg
