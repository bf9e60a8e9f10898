#include "keytreectrl.hpp"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace vcfg {

CKeyTreeCtrl::CKeyTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tree1000"));
    setColumnCount(1);
    header()->hide();
    // The one column is as wide as its longest shown item; the tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setExpandsOnDoubleClick(true);
}

void CKeyTreeCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool editKey = key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (editKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && IsEditableItem(currentItem())) {
        event->accept();
        emit editRequested();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool CKeyTreeCtrl::viewportEvent(QEvent* event) {
    // The column fills the tree at least, so that a selected item is marked across it.
    if (event->type() == QEvent::Resize)
        header()->setMinimumSectionSize(viewport()->width());
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (QTreeWidgetItem* item = itemAt(help->pos()))
            QToolTip::showText(help->globalPos(), item->text(0), viewport(),
                               visualItemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace vcfg
