/*
 * Lays out a dialog in two steps: MakeScrollingBody puts an empty body into a scroll area, the
 * caller places its controls on that body, and FinishScrollingBody then fixes the body's size,
 * adds the button row and sets the dialog's limits. The scroll area is found again by its object
 * name, so no state is kept between the two calls. After that, an event filter owned by the dialog
 * watches its resizes and enlarges it when a scroll bar would cover part of the body.
 */
#include "scrollbody.hpp"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "screenrules.hpp"

namespace kurvo {

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 7;    // around the row, where the templates' buttons stand
constexpr int kGap = 10;      // between two buttons
constexpr int kSmallest = 60; // of the body's view, when the window is held smaller
constexpr const char* kAreaName = "kurvoScrollingBody";

int ScrollBarExtent(const QWidget* widget) {
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
}

// A window held smaller than its body in one direction makes room for that scroll bar beside
// the body where the screen has it, rather than hiding the body's edge behind a second bar.
class RoomForTheScrollBar final : public QObject {
  public:
    RoomForTheScrollBar(QDialog* dialog, QScrollArea* area)
        : QObject(dialog), dialog_(dialog), area_(area) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_ || event->type() != QEvent::Resize) return false;
        const QSize body = area_->widget()->size();
        const QSize have = area_->size();
        const int bar = ScrollBarExtent(area_);
        QSize grow(0, 0);
        // A body of 300 x 200, a bar of 16 and a view of 300 x 150 give a width to grow of 300 +
        // 16 - 300 = 16. The resize below brings this filter a further Resize event, but at a view
        // width of 316 the result is 0, which ends the chain.
        if (have.height() < body.height()) grow.setWidth(body.width() + bar - have.width());
        if (have.width() < body.width()) grow.setHeight(body.height() + bar - have.height());
        if (grow.width() <= 0 && grow.height() <= 0) return false;
        const QScreen* screen = vorn::ScreenOf(dialog_, kScreenHold);
        if (!screen) return false;
        const QSize room =
            vorn::RoomIn(screen->availableGeometry(), vorn::FrameOf(dialog_, kScreenHold));
        // Cut to the room on the screen, then raised to the present size, so this step cannot
        // shrink the dialog. With no room left the size comes out unchanged and no resize follows.
        const QSize size = (dialog_->size() + grow.expandedTo(QSize(0, 0)))
                               .boundedTo(room)
                               .expandedTo(dialog_->size());
        if (size != dialog_->size()) {
            dialog_->resize(size);
            vorn::HoldOnScreen(dialog_, kScreenHold, dialog_->isVisible());
        }
        return false;
    }

  private:
    QDialog* dialog_;
    QScrollArea* area_;
};

} // namespace

QWidget* MakeScrollingBody(QDialog* dialog) {
    auto* area = new QScrollArea(dialog);
    area->setObjectName(kAreaName);
    area->setFrameShape(QFrame::NoFrame);
    // The body keeps its own size, so a smaller view scrolls it instead of squeezing the controls.
    area->setWidgetResizable(false);
    area->setMinimumSize(kSmallest, kSmallest);
    auto* body = new QWidget;
    // The scroll area takes ownership of the body, which is why it is created without a parent.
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
    // Without an earlier MakeScrollingBody on this dialog nothing is laid out.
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
    // As large as the body (and scroll bars beside it) at most: more would only show empty
    // space around it.
    const int rowHeight = buttons.empty() ? 0 : kButtonHeight + kMargin;
    const int rowWidth = int(buttons.size()) * (kButtonWidth + kGap) + 2 * kMargin;
    const int bar = ScrollBarExtent(area);
    dialog->setMaximumSize(body.width() + bar, body.height() + rowHeight + bar);
    // Two buttons give a rowWidth of 2 * 85 + 14 = 184 and a rowHeight of 23 + 7 = 30, so with a
    // body 300 wide the dialog can shrink to 184 x 90.
    dialog->setMinimumSize(std::min(rowWidth, body.width()), kSmallest + rowHeight);
    dialog->resize(body.width(), body.height() + rowHeight);
    dialog->installEventFilter(new RoomForTheScrollBar(dialog, area));
}

OkCancel FinishOkCancelBody(QDialog* dialog, const QSize& body) {
    const OkCancel b{new QPushButton("OK", dialog), new QPushButton("Cancel", dialog)};
    b.ok->setDefault(true);
    FinishScrollingBody(dialog, body, {b.ok, b.cancel});
    // Both slots are virtual, so a derived dialog's own accept or reject runs here.
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

QScrollArea* ScrollAreaOf(const QDialog* dialog) {
    // Direct children only, so a scroll area among the controls on the body is not taken for this
    // one.
    return dialog ? dialog->findChild<QScrollArea*>(kAreaName, Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace kurvo
