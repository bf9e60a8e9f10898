/*
 * Corrects the size and position of top-level windows from an event filter on the application. A
 * show event fits the window with the best frame margins known so far and marks it; the first
 * paint after that clears the mark and queues a second fit. FitToScreen gathers the window's frame
 * and screen, and FitWindowRect does the arithmetic without touching a window.
 */
#include "screenfit.hpp"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vcfg {

namespace {

// The frame the window system gave the last window whose frame was known: the best guess
// for a window that is not framed yet.
QMargins& KnownFrame() {
    static QMargins frame;
    return frame;
}

// Margins that are all zero count as not known yet; then the last known frame serves, and after
// that an estimate from the style.
QMargins FrameOf(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (!frame.isNull()) {
        KnownFrame() = frame;
        return frame;
    }
    if (!KnownFrame().isNull()) return KnownFrame();
    // Nothing framed yet: a caption and thin borders.
    const int caption = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(4, caption + 4, 4, 4);
}

bool IsFittedWindow(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
        break;
    default: // pop-up menus and lists, tool tips and the like place themselves
        return false;
    }
    // The window system sets the geometry in these states, so it is left alone.
    return !(widget->windowState() &
             (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

constexpr const char* kRecheckProperty = "vornScreenFitRecheck";

class CScreenFitFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Returns false for the windows it handles, so that they still receive the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !IsFittedWindow(widget)) return false;
        if (event->type() == QEvent::Show) {
            FitToScreen(widget);
            widget->setProperty(kRecheckProperty, true);
        } else if (widget->property(kRecheckProperty).toBool()) {
            // The first paint comes once the window is framed: check again with the real
            // frame, after the paint.
            widget->setProperty(kRecheckProperty, false);
            // The widget is the timer's context, so the call is dropped if it is destroyed first;
            // it may also have been hidden by then.
            QTimer::singleShot(0, widget, [widget] {
                if (widget->isVisible()) FitToScreen(widget);
            });
        }
        return false;
    }
};

} // namespace

QRect FitWindowRect(const QRect& client, const QMargins& frame, const QRect& available,
                    const QSize& minimum) {
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    // The minimum is applied last and so wins over the room available.
    const QSize size = client.size().boundedTo(room).expandedTo(minimum);
    QRect outer(client.left() - frame.left(), client.top() - frame.top(),
                size.width() + frame.left() + frame.right(),
                size.height() + frame.top() + frame.bottom());
    // With 1024x768 available, margins 4, 24, 4, 4 and a 400x300 client at (900, 100), the outer
    // right edge is 1303; moved to 1023, it puts the client at (620, 100). Left and top come last,
    // so they win when the window is too large.
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
    if (outer.left() < available.left()) outer.moveLeft(available.left());
    if (outer.top() < available.top()) outer.moveTop(available.top());
    return QRect(outer.left() + frame.left(), outer.top() + frame.top(), size.width(),
                 size.height());
}

void FitToScreen(QWidget* window) {
    if (!window || !IsFittedWindow(window)) return;
    const QRect client = window->geometry();
    const QMargins frame = FrameOf(window);
    const QRect outer = client.marginsAdded(frame);
    QScreen* screen = QGuiApplication::screenAt(outer.center());
    // The centre may lie on no screen at all; the window's own screen is used then.
    if (!screen) screen = window->screen();
    if (!screen) return;
    const QRect fitted =
        FitWindowRect(client, frame, screen->availableGeometry(), window->minimumSize());
    if (fitted == client) return;
    if (fitted.size() != client.size()) window->resize(fitted.size());
    // A window's position is that of its frame.
    if (fitted.topLeft() != client.topLeft())
        window->move(fitted.left() - frame.left(), fitted.top() - frame.top());
}

void KeepWindowsOnScreen() {
    // The application owns the filter, and QPointer turns null when it is deleted. Without an
    // application object, nothing is installed.
    static QPointer<CScreenFitFilter> filter;
    if (filter || !qApp) return;
    filter = new CScreenFitFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace vcfg
