#include "boardconfigtree.hpp"

#include <QPainter>
#include <QPixmap>

#include "commands.hpp"
#include "vornconfigapp.hpp"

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
        for (int x = 3; x < 14; x += 3)
            p.drawRect(x, 12, 1, 3);
        break;
    case kImageKey:
    case kImageKeySelected:
        p.setBrush(image == kImageKey ? QColor(160, 160, 160) : QColor(0, 0, 192));
        p.drawEllipse(4, 4, 8, 8);
        break;
    default:
        p.setBrush(QColor(0, 96, 192));
        p.drawRoundedRect(1, 2, 14, 12, 2, 2);
        break;
    }
    return pixmap;
}

} // namespace

CBoardConfigTree::CBoardConfigTree(QWidget* parent) : CKeyTreeCtrl(parent) {
    if (CVornConfigApp* app = TheApp()) app->m_pBoardTree = this;
}

CBoardConfigTree::~CBoardConfigTree() {
    if (CVornConfigApp* app = TheApp(); app && app->m_pBoardTree == this)
        app->m_pBoardTree = nullptr;
}

void CBoardConfigTree::CreateImageList() {
    std::array<QIcon, 4> images;
    for (int i = 0; i < 4; ++i)
        images[static_cast<std::size_t>(i)] = QIcon(DrawImage(i));
    m_images = images;
}

QTreeWidgetItem* CBoardConfigTree::InsertItem(QTreeWidgetItem* parent, const QString& text,
                                              unsigned itemData, int image, int selectedImage) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, itemData);
    if (m_images) {
        QIcon icon = (*m_images)[static_cast<std::size_t>(image)];
        if (selectedImage != image)
            icon.addPixmap((*m_images)[static_cast<std::size_t>(selectedImage)].pixmap(16, 16),
                           QIcon::Selected);
        item->setIcon(0, icon);
    }
    return item;
}

bool CBoardConfigTree::IsEditableItem(const QTreeWidgetItem* item) const {
    return item && item->parent();
}

unsigned CBoardConfigTree::ItemData(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toUInt() : 0u;
}

} // namespace vcfg
