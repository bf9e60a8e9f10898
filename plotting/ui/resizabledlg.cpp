#include "resizabledlg.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "kurvodefs.hpp"
#include "kurvosettings.hpp"
#include "profile.hpp"

namespace {

// A platform message on its way to the UI thread.
class PlatformMessageEvent final : public QEvent {
  public:
    explicit PlatformMessageEvent(const vp::Message& m) : QEvent(TypeId()), message(m) {}
    static QEvent::Type TypeId() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    vp::Message message;
};

} // namespace

// Called on whatever thread posted: hands the message to the UI thread's event queue.
class CResizableDlg::Receiver final : public vp::MessageReceiver {
  public:
    explicit Receiver(CResizableDlg* owner) : owner_(owner) {}
    void Receive(const vp::Message& message) override {
        QCoreApplication::postEvent(owner_, new PlatformMessageEvent(message));
    }

  private:
    CResizableDlg* owner_;
};

CResizableDlg::CResizableDlg(int templateId, int clientWidth, int clientHeight, QWidget* parent)
    : QDialog(parent), templateId_(templateId), templateClient_(clientWidth, clientHeight) {
    client_ = new QWidget(this);
    client_->setGeometry(0, 0, clientWidth, clientHeight);
    resize(clientWidth, clientHeight);
    receiver_ = new Receiver(this);
    windowId_ = vp::WindowRegister(receiver_);
}

CResizableDlg::~CResizableDlg() {
    // Waits for a delivery under way, so the receiver can go.
    if (windowId_) vp::WindowUnregister(windowId_);
    delete receiver_;
}

void CResizableDlg::AddAnchor(int controlId, int flags) {
    if ((flags & 0xFFFF) == 0) return;
    anchors_.push_back(std::uint32_t(controlId & 0xFFFF) | (std::uint32_t(flags) << 16));
}

void CResizableDlg::SetControl(int controlId, QWidget* control) {
    controls_[controlId] = control;
}

QWidget* CResizableDlg::Control(int controlId) const {
    auto it = controls_.find(controlId);
    return it == controls_.end() ? nullptr : it->second;
}

void CResizableDlg::SetMenuBar(QMenuBar* bar) {
    if (menuBar_ == bar) return;
    const int before = menuBar_ ? menuBar_->sizeHint().height() : 0;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    // The window grows by the bar, so the client area keeps its size.
    const int after = bar ? bar->sizeHint().height() : 0;
    resize(width(), height() - before + after);
    LayoutFrame();
}

void CResizableDlg::LayoutFrame() {
    const int bar = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), std::max(height() - bar, 0));
}

std::string CResizableDlg::GetPositionSection() const {
    return kurvo::PositionSection(templateId_, boardNumber_, windowNumber_);
}

bool CResizableDlg::GetSetupSection(std::string* section) const {
    *section = kurvo::SetupSection(templateId_, boardNumber_, windowNumber_);
    return boardNumber_ != -1;
}

bool CResizableDlg::OnInitDialog() {
    // What the window had at creation: its smallest size and the first size record.
    minWidth_ = width();
    minHeight_ = height();
    // On a screen smaller than that, the screen: the window must fit whole, frame included.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize room =
        on ? vorn::RoomIn(on->availableGeometry(), vorn::FrameOf(this, kurvo::kScreenHold))
           : MinimumTrackSize();
    setMinimumSize(MinimumTrackSize().boundedTo(room).expandedTo(QSize(1, 1)));
    setSizeGripEnabled(sizeGrip_);
    LayoutFrame();
    OnSize(client_->width(), client_->height());
    resize(size().boundedTo(minimumSize().expandedTo(room)));
    if (savePlacement_) {
        const std::string section = GetPositionSection();
        const int cx = kurvo::KurvoProfile::GetInt(section, "CX", 0);
        const int cy = kurvo::KurvoProfile::GetInt(section, "CY", 0);
        const int x = kurvo::KurvoProfile::GetInt(section, "X", 0);
        const int y = kurvo::KurvoProfile::GetInt(section, "Y", 0);
        const int max = kurvo::KurvoProfile::GetInt(section, "Max", 0);
        if (cx != 0 && cy != 0) {
            // A placement kept on a larger screen (or a damaged one) is held within this one;
            // the frame is known only once the window manager has taken the window, so the
            // placement is held again then.
            restoredPlace_ = QPoint(x, y);
            restoredSize_ = QSize(cx, cy);
            PlaceRestored(vorn::FrameOf(this, kurvo::kScreenHold));
            holdPending_ = max == 0;
        }
        if (max != 0) setWindowState(windowState() | Qt::WindowMaximized);
    }
    return false;
}

void CResizableDlg::PlaceRestored(const QMargins& frame) {
    QScreen* on = QGuiApplication::screenAt(restoredPlace_);
    if (!on) on = screen();
    if (!on) return;
    const QRect held = vorn::HoldFrameInArea(restoredPlace_, restoredSize_, minimumSize(), frame,
                                             on->availableGeometry());
    move(held.topLeft());
    resize(held.size());
}

void CResizableDlg::NoteGeometry() {
    if (!isVisible() || destroyed_ ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    normalFrameOffset_ = client.topLeft() - frame.topLeft();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins.isNull()) return; // not taken by a window manager (yet)
    vorn::NoteFrame(margins);
    if (holdPending_) {
        holdPending_ = false;
        PlaceRestored(margins);
    }
}

void CResizableDlg::OnDestroy() {
    if (savePlacement_) {
        const std::string section = GetPositionSection();
        const bool away = isMaximized() || isMinimized() || isFullScreen();
        const QRect normal = away ? normalGeometry() : geometry();
        const QRect r = normal.isValid() ? normal : geometry();
        // X and Y are where the frame goes (move() takes them back). Away from the normal
        // state the frame is not the normal one (a maximised window loses its borders): the
        // normal place is the client's, less where the client sat in the normal frame.
        const QPoint at = away ? r.topLeft() - normalFrameOffset_ : pos();
        kurvo::KurvoProfile::WriteInt(section, "CX", r.width());
        kurvo::KurvoProfile::WriteInt(section, "CY", r.height());
        kurvo::KurvoProfile::WriteInt(section, "X", at.x());
        kurvo::KurvoProfile::WriteInt(section, "Y", at.y());
        // The placement's flags, not its show state: set only for a minimised window that
        // will come back maximised.
        const bool restoreMaximized = isMinimized() && (windowState() & Qt::WindowMaximized) != 0;
        kurvo::KurvoProfile::WriteInt(section, "Max", restoreMaximized ? 1 : 0);
    }
    minWidth_ = minHeight_ = 0;
    lastCx_ = lastCy_ = 0;
    sized_ = false;
}

void CResizableDlg::DestroyWindow() {
    if (destroyed_) return;
    destroyed_ = true;
    OnDestroy();
    hide();
}

void CResizableDlg::OnSize(int cx, int cy) {
    if (lastCx_ != 0) {
        const int dx = cx - lastCx_;
        const int dy = cy - lastCy_;
        for (std::uint32_t anchor : anchors_) {
            QWidget* control = Control(int(anchor & 0xFFFF));
            const int flags = int(anchor >> 16);
            if (!control || flags == 0) continue;
            QRect r = control->geometry();
            if (flags & kurvo::kAnchorStretchRight)
                r.setRight(r.right() + dx);
            else if (flags & kurvo::kAnchorMoveRight)
                r.translate(dx, 0);
            else if (flags & kurvo::kAnchorMoveRightHalf)
                r.translate(dx / 2, 0);
            if (flags & kurvo::kAnchorStretchDown)
                r.setBottom(r.bottom() + dy);
            else if (flags & kurvo::kAnchorMoveDown)
                r.translate(0, dy);
            else if (flags & kurvo::kAnchorMoveDownHalf)
                r.translate(0, dy / 2);
            control->setGeometry(r);
            control->update();
        }
        sized_ = true;
    }
    lastCx_ = cx;
    lastCy_ = cy;
}

bool CResizableDlg::OnCmdMsg(int id) {
    if (id == kurvo::IDOK) {
        accept();
        return true;
    }
    if (id == kurvo::IDCANCEL) {
        reject();
        return true;
    }
    return false;
}

bool CResizableDlg::PostToSelf(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    return vp::PostMessage(windowId_, message, wParam, lParam);
}

void CResizableDlg::OnMessage(const vp::Message&) {}

bool CResizableDlg::event(QEvent* event) {
    if (event->type() == PlatformMessageEvent::TypeId()) {
        OnMessage(static_cast<PlatformMessageEvent*>(event)->message);
        return true;
    }
    return QDialog::event(event);
}

void CResizableDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutFrame();
    // Sizes before the creation record are the template's own.
    if (minWidth_ != 0 && !destroyed_) OnSize(client_->width(), client_->height());
    NoteGeometry();
}

void CResizableDlg::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    NoteGeometry();
}

void CResizableDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NoteGeometry();
}
