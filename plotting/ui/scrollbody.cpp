#include "scrollbody.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace kurvo {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 7;    // around the row, where the templates' buttons stand
constexpr int kGap = 10;      // between two buttons
constexpr int kSmallest = 60; // of the body's view, when the window is held smaller
constexpr const char* kAreaName = "kurvoScrollingBody";

} // namespace

QWidget* MakeScrollingBody(QDialog* dialog) {
    auto* area = new QScrollArea(dialog);
    area->setObjectName(kAreaName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setMinimumSize(kSmallest, kSmallest);
    auto* body = new QWidget;
    area->setWidget(body);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(area, 1);
    return body;
}

void FinishScrollingBody(QDialog* dialog, const QSize& body,
                         const std::vector<QPushButton*>& buttons) {
    QScrollArea* area = ScrollAreaOf(dialog);
    auto* column = qobject_cast<QVBoxLayout*>(dialog->layout());
    if (!area || !column) return;
    area->widget()->setFixedSize(body);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kMargin, 0, kMargin, kMargin);
    row->setSpacing(kGap);
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setFixedSize(kButtonWidth, kButtonHeight);
        row->addWidget(button);
    }
    column->addLayout(row);
    // As large as the body at most: more would only show empty space around it.
    const int rowHeight = buttons.empty() ? 0 : kButtonHeight + kMargin;
    const int rowWidth = int(buttons.size()) * (kButtonWidth + kGap) + 2 * kMargin;
    dialog->setMaximumSize(body.width(), body.height() + rowHeight);
    dialog->setMinimumSize(std::min(rowWidth, body.width()), kSmallest + rowHeight);
    dialog->resize(dialog->maximumSize());
}

QScrollArea* ScrollAreaOf(const QDialog* dialog) {
    return dialog ? dialog->findChild<QScrollArea*>(kAreaName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace kurvo
