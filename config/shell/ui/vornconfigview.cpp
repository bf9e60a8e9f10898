/*
 * Registers the view in the application object's m_pView for as long as it lives.
 */
#include "vornconfigview.hpp"

#include "vornconfigapp.hpp"

namespace vcfg {

CVornConfigView::CVornConfigView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("view"));
    if (CVornConfigApp* app = TheApp()) app->m_pView = this;
}

CVornConfigView::~CVornConfigView() {
    // Another view's registration is left alone.
    if (CVornConfigApp* app = TheApp(); app && app->m_pView == this) app->m_pView = nullptr;
}

} // namespace vcfg
