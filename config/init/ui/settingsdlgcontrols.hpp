// The controls of the settings dialogs and the two rules they share: filling a choice combo
// from a capabilities selection list with the current value selected, and taking the choice
// back on OK. Controls are named by their control ids ("combo1007", "edit1003", "check1001",
// "button1" for OK, "button2" for Cancel), so that tests find them.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>

#include "capsentry.hpp"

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

// OK (control 1, the default button) and Cancel (control 2) of dialog, right-aligned in
// layout; OK calls accept(), Cancel reject().
void AddOkCancel(QDialog* dialog, QBoxLayout* layout);

// The window frames of the settings dialogs: a caption without a system menu (no close box),
// optionally system-modal; or a caption with a system menu; and whether the user may size it.
enum class DialogFrame { CaptionOnly, CaptionSystemModal, CaptionSystemMenu, Sizable };
void SetDialogFrame(QDialog* dialog, DialogFrame frame);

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

inline QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace vcfg
