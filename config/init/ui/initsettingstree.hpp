// The tree of the Initialization Settings dialog (control 1000): boards, their logical
// devices and the devices' settings, with the image list of the current showing.
#pragma once

#include <QIcon>

#include "keytreectrl.hpp"

#include <array>
#include <memory>

namespace vcfg {

class CInitSettingsTree : public CKeyTreeCtrl {
    Q_OBJECT

  public:
    explicit CInitSettingsTree(QWidget* parent = nullptr);
    ~CInitSettingsTree() override;

    // Images (TreeImage): kImageBoard for board roots, kImageKey for device nodes and setting
    // items, kImageKeySelected for those when selected.
    void CreateImageList();
    void DeleteImageList() { m_pImages.reset(); }
    bool HasImageList() const { return m_pImages != nullptr; }

    // A new item at the end of parent's children (or of the roots), with its text, item data
    // and images.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, unsigned itemData,
                                int image, int selectedImage);
    static unsigned ItemData(const QTreeWidgetItem* item);

  signals:
    // A double-click anywhere in the tree, after the tree's own handling (which expands or
    // collapses a node), also on an empty part of it.
    void DoubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The settings: the items under a device's node.
    bool IsEditableItem(const QTreeWidgetItem* item) const override;

  private:
    std::unique_ptr<std::array<QIcon, 3>> m_pImages;
};

} // namespace vcfg
