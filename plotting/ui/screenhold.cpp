#include "screenhold.hpp"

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

namespace kurvo {

namespace {

QMargins& KnownFrame() {
    static QMargins frame;
    return frame;
}

bool IsHeldWindow(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default: // pop-up menus and lists, tool tips and the like place themselves
        return false;
    }
    return !(widget->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

constexpr const char* kHoldAgain = "kurvoHoldOnceFramed";

// Sees every window as it is shown. A dialog that the program did not place is centred over
// its owner by the dialog's own show handling, which runs after this filter and only while
// nothing has moved it: its size is held now and its place once it is framed (at its first
// paint), when every window is held again with its real frame.
class ScreenHoldFilter final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !IsHeldWindow(widget)) return false;
        if (event->type() == QEvent::Show) {
            const bool placesItself =
                qobject_cast<QDialog*>(widget) && !widget->testAttribute(Qt::WA_Moved);
            HoldOnScreen(widget, !placesItself);
            widget->setProperty(kHoldAgain, true);
        } else if (widget->property(kHoldAgain).toBool()) {
            widget->setProperty(kHoldAgain, false);
            const QPointer<QWidget> held(widget);
            QTimer::singleShot(0, widget, [held] {
                if (held && held->isVisible()) HoldOnScreen(held);
            });
        }
        return false;
    }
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

QMargins FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle && handle->isVisible() ? handle->frameMargins() : QMargins();
    if (!frame.isNull()) {
        NoteFrame(frame);
        return frame;
    }
    if (!KnownFrame().isNull()) return KnownFrame();
    // Nothing framed yet: a title bar and thin borders.
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {4, title + 4, 4, 4};
}

QScreen* ScreenOf(const QWidget* window) {
    const QRect outer = window->geometry().marginsAdded(FrameOf(window));
    if (QScreen* at = QGuiApplication::screenAt(outer.center())) return at;
    if (QScreen* own = window->screen()) return own;
    return QGuiApplication::primaryScreen();
}

void HoldOnScreen(QWidget* window, bool place) {
    if (!window || !IsHeldWindow(window)) return;
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    // A window's place (pos() and move()) is that of its frame.
    const QRect held = HoldFrameInArea(window->pos(), window->size(), window->minimumSize(),
                                       FrameOf(window), screen->availableGeometry());
    if (held.size() != window->size()) window->resize(held.size());
    if (place && held.topLeft() != window->pos()) window->move(held.topLeft());
}

void KeepWindowsOnScreen() {
    static QPointer<ScreenHoldFilter> filter;
    if (filter || !qApp) return;
    filter = new ScreenHoldFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace kurvo
