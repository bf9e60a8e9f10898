#include "datadialog.hpp"

namespace vcfg {

namespace {

CDataDialog::ModalHook& Hook() {
    static CDataDialog::ModalHook hook;
    return hook;
}

} // namespace

int CDataDialog::DoModal() {
    setResult(QDialog::Rejected);
    Load();
    if (Hook()) {
        ModalHook hook = Hook(); // the hook may run nested dialogs of its own
        hook(*this);
        return result();
    }
    return exec();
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
