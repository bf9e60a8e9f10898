// A dialog with an explicit load (controls from its data) and store (controls back to its
// data), so that tests can drive it without running it.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>

#include <functional>

namespace vcfg {

class CDataDialog : public QDialog {
    Q_OBJECT

  public:
    explicit CDataDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    // Fills the controls from the dialog's data.
    virtual void Load() {}
    // Puts the controls' content back into the dialog's data.
    virtual void Store() {}

    // Loads the controls, puts the focus on the first field, makes the dialog wide enough for
    // its title and runs it modally; QDialog::Accepted after OK. While a modal hook is
    // installed, the hook runs in place of the window and ends the dialog with accept() or
    // reject() (a hook that does neither leaves it rejected).
    int DoModal();

    // The first control that Tab reaches (enabled and shown), or null.
    QWidget* FirstField() const;

    // OK stores the controls before the dialog ends.
    void accept() override;

    // The dialog's button box of buttons (OK and Cancel unless told), OK accepting and
    // Cancel rejecting it.
    QDialogButtonBox*
    ButtonBox(QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok |
                                                          QDialogButtonBox::Cancel);

    using ModalHook = std::function<void(CDataDialog&)>;
    // Installs a hook (empty: none) and returns the previous one.
    static ModalHook SetModalHook(ModalHook hook);
};

} // namespace vcfg
