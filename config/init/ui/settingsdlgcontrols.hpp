// The controls of the settings dialogs and the two rules they share: filling a choice combo
// from a capabilities selection list with the current value selected, and taking the choice
// back on OK. Controls are named by their control ids ("combo1007", "edit1003", "check1001",
// "button1" for OK, "button2" for Cancel), so that tests find them.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>

#include "capsentry.hpp"
#include "numberfield.hpp"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vcfg {

// A drop-down list (editable: a drop-down whose typed text is never taken). A sorted combo
// keeps its items in alphabetical order, whatever order they are added in.
QComboBox* NewChoiceCombo(QWidget* parent, int id, bool sorted, bool editable = false);
QLineEdit* NewEdit(QWidget* parent, int id);
QCheckBox* NewCheck(QWidget* parent, int id, const QString& text);

// A settings dialog laid out top to bottom: its caption, then a form of rows (a label and its
// control; a row without a label is the control alone), when there are any. The layout is
// returned for what stands below the form; FinishDialog adds OK and Cancel and the frame.
struct CFormRow {
    const char* label;
    QWidget* control;
};
QBoxLayout* FormDialog(QDialog* dialog, const char* caption, std::initializer_list<CFormRow> rows);

// The window frames of the settings dialogs: a caption without a system menu (no close box),
// optionally system-modal; or a caption with a system menu; and whether the user may size it.
enum class DialogFrame { CaptionOnly, CaptionSystemModal, CaptionSystemMenu, Sizable };
void SetDialogFrame(QDialog* dialog, DialogFrame frame);
// OK (control 1, the default button) and Cancel (control 2) right-aligned at the end of
// layout, OK calling accept() and Cancel reject(); and the dialog's frame.
void FinishDialog(QDialog* dialog, QBoxLayout* layout, DialogFrame frame);

// Adds text as an item in the combo's order (alphabetical for a sorted combo) without
// changing the selection.
void AddComboItem(QComboBox* combo, const QString& text);
// Selects the first item (in the combo's order) that begins with value, without regard to
// case; nothing is selected when none does or value is empty. The index, or -1.
int SelectPrefix(QComboBox* combo, const std::string& value);

// Empties combo, enables it and adds the labels of list; then selects value as SelectPrefix
// does. A list without entries leaves the combo empty, and disabled unless keepEnabled.
void FillChoiceCombo(QComboBox* combo, const CCapsList* list, const std::string& value,
                     bool keepEnabled = false);
// On OK: an enabled combo with a selection gives its selected item's text; a disabled combo,
// or one without a selection, leaves value as it was.
void TakeChoice(const QComboBox* combo, std::string& value);

// True when any label of list equals text without regard to case.
bool ListHasLabel(const CCapsList* list, const char* text);

// The rate units offered for a source or mode list: "HERTZ" and "TICS" when a label is
// "Internal", "MSECONDS" when a label is "MMtimer" (each time selecting units). False when
// neither occurs, which adds nothing.
bool AddRateUnits(QComboBox* combo, const CCapsList* sources, const std::string& units);

// A number edit of a settings dialog shows value; it is disabled and empty when the value is
// "NotSupported" (the capabilities do not offer the setting) or offered is false.
void LoadNumberEdit(QLineEdit* edit, const std::string& value, bool offered = true);
// A choice combo whose value is "NotSupported" is disabled and shows nothing.
void DisableWhenNotSupported(QComboBox* combo, const std::string& value);

// The units a rate will be written in: the combo's choice as TakeChoice gives it, else value.
std::string ChosenUnits(const QComboBox* combo, const std::string& value);

// A number edit with its label (as the dialog shows it), the numbers it takes, and the value it
// was loaded with. A value the user left as it was is taken as it is, unless recheck is set
// (the units of a rate changed, so that its numbers are others).
struct CNumberEdit {
    QLineEdit* edit;
    const char* label;
    CNumberRule rule;
    const std::string& loaded;
    bool recheck = false;
};
// On OK: true when every enabled edit the user changed holds a number its rule allows (each
// edit then shows the number as it is to be written). Otherwise the first edit that does not
// is named with the numbers it takes, gets the focus and false is returned: the dialog stays
// open.
bool TakeNumbers(std::initializer_list<CNumberEdit> edits);
// A rate edit of units combo: its rule in the units chosen, rechecked when they changed.
CNumberEdit RateEdit(QLineEdit* edit, const char* label, const CNumberRule& hertz,
                     const std::string& loaded, const QComboBox* units,
                     const std::string& loadedUnits);

inline QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace vcfg
