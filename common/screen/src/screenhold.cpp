#include "vorn/screenhold.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace vorn {

namespace {

QMargins& KnownFrame() {
    static QMargins frame;
    return frame;
}

bool IsHeldWindow(const QWidget* widget, const ScreenHoldRules& rules) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
        break;
    case Qt::Tool:
        if (!rules.tools) return false;
        break;
    case Qt::Drawer:
        if (!rules.drawers) return false;
        break;
    default: // pop-up menus and lists, tool tips and the like place themselves
        return false;
    }
    return !(widget->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

// The screen a window of that frame lies on.
QScreen* ScreenWith(const QWidget* window, const QMargins& frame) {
    const QRect outer = window->geometry().marginsAdded(frame);
    if (QScreen* at = QGuiApplication::screenAt(outer.center())) return at;
    if (QScreen* own = window->screen()) return own;
    return QGuiApplication::primaryScreen();
}

constexpr const char* kHoldAgain = "vornHoldOnceFramed";

// Sees every window as it is shown. A dialog that the program did not place is centred over
// its owner by the dialog's own show handling, which runs after this filter and only while
// nothing has moved it: its size is held now and its place once it is framed (at its first
// paint), when every window is held again with its real frame.
class ScreenHoldFilter final : public QObject {
  public:
    ScreenHoldFilter(QObject* parent, const ScreenHoldRules& rules)
        : QObject(parent), rules_(rules) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !IsHeldWindow(widget, rules_)) return false;
        if (event->type() == QEvent::Show) {
            const bool placesItself =
                qobject_cast<QDialog*>(widget) && !widget->testAttribute(Qt::WA_Moved);
            HoldOnScreen(widget, rules_, !placesItself);
            widget->setProperty(kHoldAgain, true);
        } else if (widget->property(kHoldAgain).toBool()) {
            widget->setProperty(kHoldAgain, false);
            const QPointer<QWidget> held(widget);
            QTimer::singleShot(0, widget, [held, rules = rules_] {
                if (held && held->isVisible()) HoldOnScreen(held, rules);
            });
        }
        return false;
    }

  private:
    const ScreenHoldRules rules_;
};

} // namespace

QRect HoldFrameInArea(const QPoint& place, const QSize& size, const QSize& minimum,
                      const QMargins& frame, const QRect& area) {
    const QSize room = RoomIn(area, frame);
    const int w =
        std::clamp(size.width(), minimum.width(), std::max(minimum.width(), room.width()));
    const int h =
        std::clamp(size.height(), minimum.height(), std::max(minimum.height(), room.height()));
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The far edges first, so that a frame larger than the area keeps its title bar in it.
    const int x =
        std::max(std::min(place.x(), area.x() + area.width() - (w + frameWidth)), area.x());
    const int y =
        std::max(std::min(place.y(), area.y() + area.height() - (h + frameHeight)), area.y());
    return {x, y, w, h};
}

QSize RoomIn(const QRect& area, const QMargins& frame) {
    return {area.width() - frame.left() - frame.right(),
            area.height() - frame.top() - frame.bottom()};
}

void NoteFrame(const QMargins& frame) {
    if (!frame.isNull()) KnownFrame() = frame;
}

QMargins FrameOf(const QWidget* window, const ScreenHoldRules& rules) {
    const QWindow* handle = window->windowHandle();
    const bool own = handle && (handle->isVisible() || rules.hiddenFrame == HiddenFrame::Own);
    const QMargins frame = own ? handle->frameMargins() : QMargins();
    if (!frame.isNull()) {
        NoteFrame(frame);
        return frame;
    }
    if (!KnownFrame().isNull()) return KnownFrame();
    // Nothing framed yet: a title bar and thin borders.
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {4, title + 4, 4, 4};
}

QScreen* ScreenOf(const QWidget* window, const ScreenHoldRules& rules) {
    return ScreenWith(window, FrameOf(window, rules));
}

void HoldOnScreen(QWidget* window, const ScreenHoldRules& rules, bool place) {
    if (!window || !IsHeldWindow(window, rules)) return;
    const QMargins frame = FrameOf(window, rules);
    const QScreen* screen = ScreenWith(window, frame);
    if (!screen) return;
    // A window's place (pos() and move()) is that of its frame.
    const QPoint corner = rules.corner == FrameCorner::Pos
                              ? window->pos()
                              : window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const QRect held = HoldFrameInArea(corner, window->size(), window->minimumSize(), frame,
                                       screen->availableGeometry());
    if (held.size() != window->size()) window->resize(held.size());
    if (place && held.topLeft() != corner) window->move(held.topLeft());
}

void KeepWindowsOnScreen(const ScreenHoldRules& rules) {
    static QPointer<ScreenHoldFilter> filter;
    if (filter || !qApp) return;
    filter = new ScreenHoldFilter(qApp, rules);
    qApp->installEventFilter(filter);
}

} // namespace vorn
