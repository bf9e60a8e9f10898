// The tree of the Board Configurations dialog (control 1000), with the image list of the
// current run.
#pragma once

#include <QIcon>

#include "keytreectrl.hpp"

#include <array>
#include <optional>

namespace vcfg {

class CBoardConfigTree : public CKeyTreeCtrl {
    Q_OBJECT

  public:
    explicit CBoardConfigTree(QWidget* parent = nullptr);
    ~CBoardConfigTree() override;

    // The four images: board, key, selected key, environment.
    void CreateImageList();
    void DeleteImageList() { m_images.reset(); }
    bool HasImageList() const { return m_images.has_value(); }

    // A new item at the end of parent's children (or of the root level), with its text,
    // item data and images: the image, and selected, the selected image.
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, const QString& text, unsigned itemData,
                                int image, int selectedImage);
    static unsigned ItemData(const QTreeWidgetItem* item);

  protected:
    // The keys: the items under a branch.
    bool IsEditableItem(const QTreeWidgetItem* item) const override;

  private:
    std::optional<std::array<QIcon, 4>> m_images;
};

} // namespace vcfg
