// The tree of the Board Configurations dialog (control 1000), with the image list of the
// current run: board, key, selected key and environment.
#pragma once

#include "keytreectrl.hpp"

namespace vcfg {

class CBoardConfigTree : public CKeyTreeCtrl {
    Q_OBJECT

  public:
    explicit CBoardConfigTree(QWidget* parent = nullptr);
    ~CBoardConfigTree() override;

  protected:
    // The keys: the items under a branch.
    bool IsEditableItem(const QTreeWidgetItem* item) const override;
};

} // namespace vcfg
