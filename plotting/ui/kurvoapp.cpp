/*
 * Runs the main window with prompts tied to it, then sets the exit code: 0 when accepted, 1
 * otherwise.
 */
#include "kurvoapp.hpp"

#include <QDialog>

#include "kurvodlg.hpp"
#include "qtprompts.hpp"
#include "screenrules.hpp"

bool CKurvoApp::InitInstance() {
    vorn::KeepWindowsOnScreen(kurvo::kScreenHold);
    CKurvoDlg dlg;
    kurvo::QtPrompts prompts(&dlg);
    const kurvo::PromptsScope installed(&prompts);
    exitCode_ = dlg.DoModal() == QDialog::Accepted ? 0 : 1;
    return false;
}
