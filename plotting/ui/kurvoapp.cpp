#include "kurvoapp.hpp"

#include <QDialog>

#include "kurvodlg.hpp"
#include "qtprompts.hpp"
#include "screenhold.hpp"

bool CKurvoApp::InitInstance() {
    kurvo::KeepWindowsOnScreen();
    CKurvoDlg dlg;
    kurvo::QtPrompts prompts(&dlg);
    const kurvo::PromptsScope installed(&prompts);
    exitCode_ = dlg.DoModal() == QDialog::Accepted ? 0 : 1;
    return false;
}
