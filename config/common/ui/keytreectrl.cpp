/*
 * A one-column tree whose items carry a number and a drawn icon, with two helpers that build the
 * dialog around it. CreateImageList has to run before InsertItem for items to get icons, as the
 * icon is set only at insertion. The tree does no editing itself: it emits editRequested and
 * leaves the rest to the receiver.
 */
#include "keytreectrl.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace vcfg {

namespace {

// The images are drawn, 16 pixels square, on a transparent ground.
QPixmap DrawImage(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case kImageBoard:
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(1, 4, 14, 8);
        p.setBrush(QColor(255, 215, 0));
        // x takes 3, 6, 9 and 12, which draws four small bars along the lower edge.
        for (int x = 3; x < 14; x += 3)
            p.drawRect(x, 12, 1, 3);
        break;
    case kImageKey:
    case kImageKeySelected:
        p.setBrush(image == kImageKey ? QColor(160, 160, 160) : QColor(0, 0, 192));
        p.drawEllipse(4, 4, 8, 8);
        break;
    // Image numbers without a case of their own are drawn as this blue rounded square.
    default:
        p.setBrush(QColor(0, 96, 192));
        p.drawRoundedRect(1, 2, 14, 12, 2, 2);
        break;
    }
    return pixmap;
}

} // namespace

// The image constants are also positions in m_images, so the count is the last one used plus one.
CKeyTreeCtrl::CKeyTreeCtrl(QWidget* parent, bool environment)
    : QTreeWidget(parent),
      m_imageCount(environment ? kImageEnvironment + 1 : kImageKeySelected + 1) {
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
    // Enter on the number pad arrives with KeypadModifier, which is masked out here; with Shift,
    // Ctrl or Alt the key goes to the base class.
    if (editKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        IsEditableItem(currentItem())) {
        // The base class does not see the key, so Return cannot go on to press the dialog's
        // default button.
        event->accept();
        emit editRequested();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool CKeyTreeCtrl::viewportEvent(QEvent* event) {
    // The column fills the tree at least, so that a selected item is marked across it.
    if (event->type() == QEvent::Resize) header()->setMinimumSectionSize(viewport()->width());
    // Answered here in full: the tip shows the item's text and holds only within that item's
    // rectangle, and over empty ground an old tip is hidden.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (QTreeWidgetItem* item = itemAt(help->pos()))
            QToolTip::showText(help->globalPos(), item->text(0), viewport(), visualItemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void CKeyTreeCtrl::CreateImageList() {
    // Emptied first, so that a second call does not append and the positions still match the image
    // numbers.
    m_images.clear();
    for (int i = 0; i < m_imageCount; ++i)
        m_images.emplace_back(DrawImage(i));
}

QTreeWidgetItem* CKeyTreeCtrl::InsertItem(QTreeWidgetItem* parent, const QString& text,
                                          unsigned itemData, int image, int selectedImage) {
    // The constructor appends the item, at top level when parent is null. The tree owns it, so
    // callers must not keep the pointer past its removal.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, itemData);
    if (HasImageList()) {
        // Both numbers index the list directly and must lie from 0 to m_imageCount - 1. The icon
        // is a copy, so adding the selected picture leaves the list's own icon unchanged.
        QIcon icon = m_images[static_cast<std::size_t>(image)];
        if (selectedImage != image)
            icon.addPixmap(m_images[static_cast<std::size_t>(selectedImage)].pixmap(16, 16),
                           QIcon::Selected);
        item->setIcon(0, icon);
    }
    return item;
}

unsigned CKeyTreeCtrl::ItemData(const QTreeWidgetItem* item) {
    // Null gives 0, which a caller cannot tell from a stored 0.
    return item ? item->data(0, Qt::UserRole).toUInt() : 0u;
}

QPushButton* NewDialogButton(QDialog* dialog, const QString& text, int id) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

// buttons must hold at least one entry, since the first is dereferenced to become the default.
void LayOutTreeDialog(QDialog* dialog, QWidget* tree, std::initializer_list<QPushButton*> buttons) {
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    // Takes up the spare height, which keeps the buttons together at the top.
    column->addStretch(1);
    (*buttons.begin())->setDefault(true);
    auto* layout = new QHBoxLayout(dialog);
    layout->addWidget(tree, 1);
    layout->addLayout(column);
}

} // namespace vcfg
