/*
 * Forwards document commands to the main frame, looked up through TheApp() at each call because
 * InitInstance builds the document before the frame.
 */
#include "vornconfigdoc.hpp"

#include "mainframe.hpp"
#include "vornconfigapp.hpp"

namespace vcfg {

namespace {

CMainFrame* Frame() {
    CVornConfigApp* app = TheApp();
    return app ? app->m_pMainFrame : nullptr;
}

} // namespace

CVornConfigDoc::CVornConfigDoc() {
    if (CVornConfigApp* app = TheApp()) app->m_pDocument = this;
}

CVornConfigDoc::~CVornConfigDoc() {
    // Cleared only while it still points here, so another document's registration survives.
    if (CVornConfigApp* app = TheApp(); app && app->m_pDocument == this) app->m_pDocument = nullptr;
}

bool CVornConfigDoc::OnOpenDocument(const std::string& path) {
    CMainFrame* frame = Frame();
    // A failed open skips UpdateFrame(), and InitInstance then returns false.
    if (!frame || !frame->OpenDocument(path)) return false;
    frame->UpdateFrame();
    return true;
}

bool CVornConfigDoc::SaveModified() {
    CMainFrame* frame = Frame();
    // Without a frame there is nothing to save, so the caller may go on.
    if (!frame) return true;
    bool goOn = frame->SaveModified();
    frame->UpdateFrame();
    return goOn;
}

void CVornConfigDoc::OnFileSave() {
    if (CMainFrame* frame = Frame()) {
        frame->Save();
        frame->UpdateFrame();
    }
}

void CVornConfigDoc::OnFileSaveAs() {
    if (CMainFrame* frame = Frame()) {
        frame->SaveAs();
        frame->UpdateFrame();
    }
}

} // namespace vcfg
