// What the two trees of "key = value" items (Board Configurations, Initialization Settings)
// do alike for their users: a long item scrolls sideways rather than being cut, the item
// under the pointer shows its whole text as a tool tip, and F2 or Enter on an item that can
// be edited asks for its editor as a double-click does. Enter on any other item is left to
// the dialog, whose default button takes it.
#pragma once

#include <QTreeWidget>

namespace vcfg {

class CKeyTreeCtrl : public QTreeWidget {
    Q_OBJECT

  public:
    explicit CKeyTreeCtrl(QWidget* parent = nullptr);

  signals:
    // F2 or Enter on an item that IsEditableItem accepts.
    void editRequested();

  protected:
    // True for the items that open an editor (the keys, not the branches).
    virtual bool IsEditableItem(const QTreeWidgetItem* item) const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

} // namespace vcfg
