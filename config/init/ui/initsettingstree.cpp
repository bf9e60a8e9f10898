#include "initsettingstree.hpp"

#include <QMouseEvent>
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
    if (image == kImageBoard) {
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(1, 4, 14, 8);
        p.setBrush(QColor(255, 215, 0));
        for (int x = 3; x < 14; x += 3)
            p.drawRect(x, 12, 1, 3);
    } else {
        p.setBrush(image == kImageKey ? QColor(160, 160, 160) : QColor(0, 0, 192));
        p.drawEllipse(4, 4, 8, 8);
    }
    return pixmap;
}

} // namespace

CInitSettingsTree::CInitSettingsTree(QWidget* parent) : CKeyTreeCtrl(parent) {
    if (CVornConfigApp* app = TheApp()) app->m_pInitTree = this;
}

CInitSettingsTree::~CInitSettingsTree() {
    if (CVornConfigApp* app = TheApp(); app && app->m_pInitTree == this) app->m_pInitTree = nullptr;
}

void CInitSettingsTree::CreateImageList() {
    auto images = std::make_unique<std::array<QIcon, 3>>();
    for (int i = 0; i < 3; ++i)
        (*images)[static_cast<std::size_t>(i)] = QIcon(DrawImage(i));
    m_pImages = std::move(images);
}

QTreeWidgetItem* CInitSettingsTree::InsertItem(QTreeWidgetItem* parent, const QString& text,
                                               unsigned itemData, int image, int selectedImage) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, itemData);
    if (m_pImages) {
        QIcon icon = (*m_pImages)[static_cast<std::size_t>(image)];
        if (selectedImage != image)
            icon.addPixmap((*m_pImages)[static_cast<std::size_t>(selectedImage)].pixmap(16, 16),
                           QIcon::Selected);
        item->setIcon(0, icon);
    }
    return item;
}

unsigned CInitSettingsTree::ItemData(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toUInt() : 0u;
}

bool CInitSettingsTree::IsEditableItem(const QTreeWidgetItem* item) const {
    return item && item->parent() && item->parent()->parent();
}

void CInitSettingsTree::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

} // namespace vcfg
