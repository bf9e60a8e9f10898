#include "datadialog.hpp"

#include "titlefit.hpp"

namespace vcfg {

namespace {

CDataDialog::ModalHook& Hook() {
    static CDataDialog::ModalHook hook;
    return hook;
}

// What Tab stops at in window: enabled, shown with the window, taking the focus itself.
bool TakesTabFocus(const QWidget* widget, const QWidget* window) {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->window() == window && widget->isVisibleTo(window) && !widget->focusProxy();
}

} // namespace

QWidget* CDataDialog::FirstField() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (TakesTabFocus(w, this)) return w;
    return nullptr;
}

int CDataDialog::DoModal() {
    setResult(QDialog::Rejected);
    Load();
    // A dialog is built once and run again and again: without this, each run would start
    // where the previous one left the focus.
    if (QWidget* first = FirstField()) first->setFocus(Qt::TabFocusReason);
    KeepTitleWhole(this);
    if (Hook()) {
        ModalHook hook = Hook(); // the hook may run nested dialogs of its own
        hook(*this);
        return result();
    }
    return exec();
}

QDialogButtonBox* CDataDialog::ButtonBox(QDialogButtonBox::StandardButtons buttons) {
    auto* box = new QDialogButtonBox(buttons, this);
    connect(box, &QDialogButtonBox::accepted, this, &CDataDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDataDialog::reject);
    return box;
}

void CDataDialog::accept() {
    Store();
    QDialog::accept();
}

CDataDialog::ModalHook CDataDialog::SetModalHook(ModalHook hook) {
    ModalHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

} // namespace vcfg
