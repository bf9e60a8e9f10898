/*
 * Extends the key tree with a double-click signal and the rule for which items can be edited.
 */
#include "initsettingstree.hpp"

#include <QMouseEvent>

#include "apphooks.hpp"

namespace vcfg {

CInitSettingsTree::CInitSettingsTree(QWidget* parent) : CKeyTreeCtrl(parent) {
    AppWindowMade(AppWindow::InitSettingsTree, this);
}

CInitSettingsTree::~CInitSettingsTree() {
    AppWindowGone(AppWindow::InitSettingsTree, this);
}

// A board root has no parent and a device node no grandparent, so both are refused.
bool CInitSettingsTree::IsEditableItem(const QTreeWidgetItem* item) const {
    return item && item->parent() && item->parent()->parent();
}

void CInitSettingsTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

} // namespace vcfg
