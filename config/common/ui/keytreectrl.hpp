// What the two trees of "key = value" items (Board Configurations, Initialization Settings)
// do alike for their users: a long item scrolls sideways rather than being cut, the item
// under the pointer shows its whole text as a tool tip, and F2 or Enter on an item that can
// be edited asks for its editor as a double-click does. Enter on any other item is left to
// the dialog, whose default button takes it. Both keep their images, drawn alike, for the
// showing of their dialog, and items with their item data.
#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <initializer_list>
#include <vector>

class QDialog;
class QPushButton;

namespace vcfg {

// Images of the trees.
enum TreeImage : int {
    kImageBoard = 0,
    kImageKey = 1,
    kImageKeySelected = 2,
    kImageEnvironment = 3
};

class CKeyTreeCtrl : public QTreeWidget {
    Q_OBJECT

  public:
    // A tree with images up to kImageKeySelected, or up to kImageEnvironment with environment.
    explicit CKeyTreeCtrl(QWidget* parent = nullptr, bool environment = false);

    // The image list of a showing of the dialog.
    void CreateImageList();
    void DeleteImageList() { m_images.clear(); }
    bool HasImageList() const { return !m_images.empty(); }

    // A new item at the end of parent's children (or of the root level), with its text,
    // item data and images: the image, and selected, the selected image.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, unsigned itemData,
                                int image, int selectedImage);
    static unsigned ItemData(const QTreeWidgetItem* item);

  signals:
    // F2 or Enter on an item that IsEditableItem accepts.
    void editRequested();

  protected:
    // True for the items that open an editor (the keys, not the branches).
    virtual bool IsEditableItem(const QTreeWidgetItem* item) const = 0;

    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    int m_imageCount;
    std::vector<QIcon> m_images;
};

// A dialog button with its control id (object name "button<id>").
QPushButton* NewDialogButton(QDialog* dialog, const QString& text, int id);
// A tree dialog's layout: the tree, and the buttons in a column at its right, top to bottom;
// the first button is the default one.
void LayOutTreeDialog(QDialog* dialog, QWidget* tree, std::initializer_list<QPushButton*> buttons);

} // namespace vcfg
