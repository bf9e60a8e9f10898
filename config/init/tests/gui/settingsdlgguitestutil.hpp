// Helpers of the settings dialogs' GUI tests: choice lists made in place, the dialogs'
// controls by their ids, and what a combo offers and shows.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <initializer_list>
#include <memory>

#include "capsentry.hpp"
#include "capslisttestutil.hpp"

namespace vcfgtest {

inline vcfg::CCapsList List(std::initializer_list<const char*> labels) {
    return vcinit::CapsList(labels);
}

inline QComboBox* Combo(const QWidget& dialog, int id) {
    return dialog.findChild<QComboBox*>(QStringLiteral("combo%1").arg(id));
}
inline QLineEdit* Edit(const QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}
inline QCheckBox* Check(const QWidget& dialog, int id) {
    return dialog.findChild<QCheckBox*>(QStringLiteral("check%1").arg(id));
}
inline QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
// What a combo shows: its selected item, or "" without a selection.
inline QString Shown(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
}
inline void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

} // namespace vcfgtest
