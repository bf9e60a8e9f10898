// The dialog base of Kurvo's windows: controls registered with anchor flags follow the
// window's size, the window cannot be made smaller than it was created, a size grip sits in
// the bottom-right corner, and the placement is kept in the registry per template, board and
// window, held within the screen. It also names the registry section of the window's per-board
// settings and gives the window an id that other threads can post messages to.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "screenrules.hpp"
#include "vornplat/message.h"

class QMenuBar;

class CResizableDlg : public QDialog {
    Q_OBJECT

  public:
    // templateId names the registry sections; clientWidth x clientHeight is the template's
    // client size, which the derived dialog lays its controls out in.
    CResizableDlg(int templateId, int clientWidth, int clientHeight, QWidget* parent = nullptr);
    ~CResizableDlg() override;

    // Registers a control's anchor when the low 16 bits of flags are not 0.
    void AddAnchor(int controlId, int flags);
    // The control of an id, placed on the client area by the derived dialog.
    void SetControl(int controlId, QWidget* control);
    QWidget* Control(int controlId) const;
    // The client area (below the menu bar): the parent of every control.
    QWidget* Client() const { return client_; }
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return menuBar_; }

    virtual std::string GetPositionSection() const;
    // The Setup section of the window's board; "ERROR" and false without a board.
    virtual bool GetSetupSection(std::string* section) const;

    int BoardNumber() const { return boardNumber_; }
    void SetBoardNumber(int board) { boardNumber_ = board; }
    int WindowNumber() const { return windowNumber_; }
    void SetWindowNumber(int number) { windowNumber_ = number; }
    int TemplateId() const { return templateId_; }
    void SetSavePlacement(bool on) { savePlacement_ = on; }
    bool Sized() const { return sized_; }
    // The size at creation; the window's smallest size is that, or less on a screen that is
    // smaller (frame included).
    QSize MinimumTrackSize() const { return {minWidth_, minHeight_}; }

    // Creation, placement restore and the first size record; derived dialogs run it first in
    // their own OnInitDialog. Returns false as the framework's handler does.
    virtual bool OnInitDialog();
    // Saves the placement and forgets the sizes; runs once, from DestroyWindow.
    virtual void OnDestroy();
    // Ends the window's life: OnDestroy once, then hides it.
    virtual void DestroyWindow();
    bool Destroyed() const { return destroyed_; }

    // A resize of the client area to cx x cy: the anchored layout.
    virtual void OnSize(int cx, int cy);

    // A command by id (menu items, buttons); false when nobody handled it. The base closes
    // the dialog for OK and Cancel.
    virtual bool OnCmdMsg(int id);

    // The id that the platform's messages reach this window by, on the UI thread.
    vp::WindowId WindowId() const { return windowId_; }
    bool PostToSelf(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);

  protected:
    // A posted platform message, on the UI thread.
    virtual void OnMessage(const vp::Message& message);
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Places the menu bar and the client area in the window.
    void LayoutFrame();

  private:
    class Receiver;

    // The restored placement, held within the available area of its screen for a frame of
    // the given margins.
    void PlaceRestored(const QMargins& frame);
    // Called as the window moves or changes size: keeps what the placement needs later.
    void NoteGeometry();

    int boardNumber_ = 0;
    int windowNumber_ = 0;
    bool savePlacement_ = true;
    bool sizeGrip_ = true;
    int minWidth_ = 0;
    int minHeight_ = 0;
    int lastCx_ = 0;
    int lastCy_ = 0;
    bool sized_ = false;
    std::vector<std::uint32_t> anchors_;
    int templateId_;
    QSize templateClient_;
    bool destroyed_ = false;
    // The placement read from the registry, until the window manager has told the size of
    // the frame and the whole frame has been held within the screen.
    QPoint restoredPlace_;
    QSize restoredSize_;
    bool holdPending_ = false;
    // Where the client area sits in the frame while the window is neither maximised, full
    // screen nor minimised (window managers drop borders of a maximised window).
    QPoint normalFrameOffset_;

    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<int, QWidget*> controls_;
    Receiver* receiver_ = nullptr;
    vp::WindowId windowId_ = 0;
};
