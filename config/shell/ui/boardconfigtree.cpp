/*
 * Registers the tree with the application for its lifetime and lets only child items be edited.
 */
#include "boardconfigtree.hpp"

#include "vornconfigapp.hpp"

namespace vcfg {

CBoardConfigTree::CBoardConfigTree(QWidget* parent) : CKeyTreeCtrl(parent, true) {
    if (CVornConfigApp* app = TheApp()) app->m_pBoardTree = this;
}

CBoardConfigTree::~CBoardConfigTree() {
    // Clear the pointer only while it still names this tree.
    if (CVornConfigApp* app = TheApp(); app && app->m_pBoardTree == this)
        app->m_pBoardTree = nullptr;
}

bool CBoardConfigTree::IsEditableItem(const QTreeWidgetItem* item) const {
    return item && item->parent();
}

} // namespace vcfg
