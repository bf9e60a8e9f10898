#include "kurvoapp.hpp"

#include <QDialog>

#include "kurvodlg.hpp"
#include "qtprompts.hpp"
#include "screenhold.hpp"

bool CKurvoApp::InitInstance() {
    kurvo::KeepWindowsOnScreen();
    CKurvoDlg dlg;
    kurvo::QtPrompts prompts(&dlg);
    kurvo::SetPrompts(&prompts);
    exitCode_ = dlg.DoModal() == QDialog::Accepted ? 0 : 1;
    kurvo::SetPrompts(nullptr);
    return false;
}
