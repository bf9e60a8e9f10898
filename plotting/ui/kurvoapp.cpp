#include "kurvoapp.hpp"

#include <QDialog>

#include "kurvodlg.hpp"
#include "qtprompts.hpp"
#include "screenhold.hpp"

namespace {

CKurvoDlg* g_mainDlg = nullptr;

} // namespace

CKurvoDlg* TheMainDlg() {
    return g_mainDlg;
}

bool CKurvoApp::InitInstance() {
    kurvo::KeepWindowsOnScreen();
    CKurvoDlg dlg;
    kurvo::QtPrompts prompts(&dlg);
    kurvo::SetPrompts(&prompts);
    g_mainDlg = &dlg;
    exitCode_ = dlg.DoModal() == QDialog::Accepted ? 0 : 1;
    g_mainDlg = nullptr;
    kurvo::SetPrompts(nullptr);
    return false;
}
