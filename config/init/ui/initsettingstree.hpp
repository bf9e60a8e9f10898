// The tree of the Initialization Settings dialog (control 1000): boards, their logical
// devices and the devices' settings, with the image list of the current showing (images
// kImageBoard for board roots, kImageKey for device nodes and setting items,
// kImageKeySelected for those when selected).
#pragma once

#include "keytreectrl.hpp"

namespace vcfg {

class CInitSettingsTree : public CKeyTreeCtrl {
    Q_OBJECT

  public:
    explicit CInitSettingsTree(QWidget* parent = nullptr);
    ~CInitSettingsTree() override;

  signals:
    // A double-click anywhere in the tree, after the tree's own handling (which expands or
    // collapses a node), also on an empty part of it.
    void DoubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The settings: the items under a device's node.
    bool IsEditableItem(const QTreeWidgetItem* item) const override;
};

} // namespace vcfg
