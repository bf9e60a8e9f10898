#include "titlefit.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace vcfg {

namespace {

// The strut already in a dialog's layout, so that a run does not add another of the same.
constexpr const char* kStrutProperty = "vornTitleStrut";

bool IsTopToBottom(const QBoxLayout* box) {
    return box->direction() == QBoxLayout::TopToBottom ||
           box->direction() == QBoxLayout::BottomToTop;
}

} // namespace

int TitleWidth(const QWidget* window) {
    // Window systems draw captions in a bold face, some larger than the dialogs' own text.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int caption = std::max(
        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), metrics.height());
    // The window's icon and up to three buttons beside the title, with some room around it.
    return metrics.horizontalAdvance(window->windowTitle()) + 4 * caption +
           4 * metrics.averageCharWidth();
}

void KeepTitleWhole(QDialog* dialog) {
    const int width = TitleWidth(dialog);
    QLayout* layout = dialog->layout();
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && IsTopToBottom(box)) {
        if (width > dialog->property(kStrutProperty).toInt()) {
            box->addStrut(width);
            dialog->setProperty(kStrutProperty, width);
            box->activate();
        }
        return;
    }
    const int layoutMinimum = layout ? layout->totalMinimumSize().width() : 0;
    dialog->setMinimumWidth(std::max({width, layoutMinimum, dialog->minimumWidth()}));
    if (dialog->width() < width) dialog->resize(width, dialog->height());
}

} // namespace vcfg
