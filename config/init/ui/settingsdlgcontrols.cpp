/*
 * Builds the settings dialogs' controls and carries values into them and back out. A combo's sort
 * order travels as a property set at creation and read at each insertion, while the enabled state
 * set during loading later tells TakeChoice and TakeNumbers what to ignore. Loading empties and
 * fills a combo before selecting in it. On OK the numbers are checked against rules in the chosen
 * units, and the first bad one stops the run.
 */
#include "settingsdlgcontrols.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "configprompts.hpp"
#include "devicevalues.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Qt does not act on this property; only AddComboItem does, so items inserted by other means would
// break the order.
const char* const kSortedProperty = "vornSorted";

bool IsSorted(const QComboBox* combo) {
    return combo->property(kSortedProperty).toBool();
}

void AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("button2"));
    // A push button in a dialog is auto-default otherwise, and Cancel would become the Enter
    // button on getting the focus.
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

} // namespace

QComboBox* NewChoiceCombo(QWidget* parent, int id, bool sorted, bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    combo->setProperty(kSortedProperty, sorted);
    if (editable) {
        combo->setEditable(true);
        // Otherwise Enter would add the typed text as an item, which TakeChoice could then return.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    combo->setMinimumContentsLength(12);
    return combo;
}

QLineEdit* NewEdit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    return edit;
}

QCheckBox* NewCheck(QWidget* parent, int id, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QStringLiteral("check%1").arg(id));
    return check;
}

QBoxLayout* FormDialog(QDialog* dialog, const char* caption, std::initializer_list<CFormRow> rows) {
    dialog->setWindowTitle(QString::fromUtf8(caption));
    // Passing the dialog installs this as its layout, which SetDialogFrame later needs to find
    // through dialog->layout().
    auto* layout = new QVBoxLayout(dialog);
    if (rows.size() == 0) return layout;
    auto* form = new QFormLayout;
    for (const CFormRow& row : rows) {
        if (row.label)
            form->addRow(QString::fromUtf8(row.label), row.control);
        else
            form->addRow(row.control);
    }
    layout->addLayout(form);
    return layout;
}

void FinishDialog(QDialog* dialog, QBoxLayout* layout, DialogFrame frame) {
    AddOkCancel(dialog, layout);
    SetDialogFrame(dialog, frame);
}

void SetDialogFrame(QDialog* dialog, DialogFrame frame) {
    // CustomizeWindowHint drops the default title bar buttons, so the close box appears only where
    // it is asked for below.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame == DialogFrame::CaptionSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    dialog->setWindowFlags(flags);
    if (frame == DialogFrame::CaptionSystemModal) dialog->setWindowModality(Qt::ApplicationModal);
    if (frame != DialogFrame::Sizable && dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void AddComboItem(QComboBox* combo, const QString& text) {
    // Qt selects the first item put into an empty combo, so the index is remembered and set again
    // afterwards. With item 1 selected, an insertion at 0 makes it 2.
    const int selected = combo->currentIndex();
    int at = combo->count();
    // The scan relies on the items already being in order. Texts that are equal apart from case go
    // after those already there.
    if (IsSorted(combo)) {
        at = 0;
        while (at < combo->count() &&
               QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    combo->insertItem(at, text);
    // Adding never chooses an item: the dialogs select explicitly.
    combo->setCurrentIndex(selected < 0 ? -1 : (selected >= at ? selected + 1 : selected));
}

int SelectPrefix(QComboBox* combo, const std::string& value) {
    int found = -1;
    // An empty value is a prefix of every item and would select the first one.
    if (!value.empty())
        for (int i = 0; i < combo->count() && found < 0; ++i) {
            // The stored value may be shorter than the label: "int" selects "Internal", but
            // "Internal" does not select "Int".
            const std::string item = combo->itemText(i).toStdString();
            if (item.size() >= value.size() &&
                vp::AsciiIEquals(std::string_view(item).substr(0, value.size()), value))
                found = i;
        }
    combo->setCurrentIndex(found);
    if (found < 0 && combo->isEditable()) combo->clearEditText();
    return found;
}

void FillChoiceCombo(QComboBox* combo, const CCapsList* list, const std::string& value,
                     bool keepEnabled) {
    combo->clear();
    combo->setEnabled(true);
    if (!list || list->empty()) {
        combo->setEnabled(keepEnabled);
        if (combo->isEditable()) combo->clearEditText();
        return;
    }
    for (const auto& entry : *list)
        AddComboItem(combo, ToQ(entry->m_label));
    SelectPrefix(combo, value);
}

// The selected item's full label is stored, so a value loaded as a mere prefix, such as "Int",
// comes back as "Internal".
void TakeChoice(const QComboBox* combo, std::string& value) {
    const int selected = combo->currentIndex();
    if (combo->isEnabled() && selected >= 0) value = combo->itemText(selected).toStdString();
}

// The whole label must match, unlike in SelectPrefix: "Internal Clock" does not count as
// "Internal".
bool ListHasLabel(const CCapsList* list, const char* text) {
    if (!list) return false;
    for (const auto& entry : *list)
        if (vp::AsciiIEquals(entry->m_label, text)) return true;
    return false;
}

bool AddRateUnits(QComboBox* combo, const CCapsList* sources, const std::string& units) {
    bool added = false;
    if (ListHasLabel(sources, "Internal")) {
        AddComboItem(combo, QStringLiteral("HERTZ"));
        AddComboItem(combo, QStringLiteral("TICS"));
        SelectPrefix(combo, units);
        added = true;
    }
    // The selection is made again because the wanted unit may only now exist. With "MSECONDS" and
    // both sources present, the first SelectPrefix finds nothing and this one succeeds.
    if (ListHasLabel(sources, "MMtimer")) {
        AddComboItem(combo, QStringLiteral("MSECONDS"));
        SelectPrefix(combo, units);
        added = true;
    }
    return added;
}

void LoadNumberEdit(QLineEdit* edit, const std::string& value, bool offered) {
    const bool shown = offered && !IsNotSupported(value);
    edit->setText(shown ? ToQ(value) : QString());
    edit->setEnabled(shown);
}

// Call this after the combo has been filled and enabled, because filling would undo it.
void DisableWhenNotSupported(QComboBox* combo, const std::string& value) {
    if (!IsNotSupported(value)) return;
    combo->clear();
    combo->setEnabled(false);
}

std::string ChosenUnits(const QComboBox* combo, const std::string& value) {
    // The choice goes into a copy, so asking for the units does not change the stored setting.
    std::string units = value;
    TakeChoice(combo, units);
    return units;
}

CNumberEdit RateEdit(QLineEdit* edit, const char* label, const CNumberRule& hertz,
                     const std::string& loaded, const QComboBox* units,
                     const std::string& loadedUnits) {
    const std::string chosen = ChosenUnits(units, loadedUnits);
    // The result keeps a reference to loaded, which must outlive it. A difference in case alone
    // does not count as a change of units.
    return {edit, label, InUnits(hertz, chosen), loaded, !vp::AsciiIEquals(chosen, loadedUnits)};
}

bool TakeNumbers(std::initializer_list<CNumberEdit> edits) {
    for (const CNumberEdit& field : edits) {
        if (!field.edit->isEnabled()) continue;
        std::string text = field.edit->text().toStdString();
        // An untouched value passes even if its rule would refuse it, so an old setting does not
        // block OK for the other fields.
        if (text == field.loaded && !field.recheck) continue;
        std::string message;
        // CheckNumberField may rewrite text, and the edit takes that form for a later Store.
        // Fields accepted before a failing one keep their rewritten text, but no setting is stored
        // here.
        if (CheckNumberField(field.label, field.rule, &text, &message)) {
            field.edit->setText(ToQ(text));
            continue;
        }
        Message(message, Buttons::Ok, Icon::Warning);
        field.edit->setFocus();
        field.edit->selectAll();
        return false;
    }
    return true;
}

} // namespace vcfg
