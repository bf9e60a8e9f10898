/*
 * Wraps one plot panel in a resizable window with its own menu bar. The constructor places a
 * hidden frame whose anchored geometry marks the panel's place, and OnInitDialog then builds the
 * menu, restores the placement and prepares the panel. Menu commands go to the panel first, and
 * resizing moves the anchored controls before the panel is laid out again.
 */
#include "plotwindowdlg.hpp"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>

#include "kurvodefs.hpp"

using namespace kurvo;

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 380;

} // namespace

CPlotWindowDlg::CPlotWindowDlg(PlotSource* source, int windowNumber, const PlotWindowBoard& board,
                               QWidget* parent)
    : CResizableDlg(IDD_PLOT_WINDOW, kClientWidth, kClientHeight, parent), boardText_(board.text),
      icon_(board.icon), panel_(source) {
    setObjectName("CPlotWindowDlg");
    setWindowFlag(Qt::Window);
    SetWindowNumber(windowNumber);
    SetBoardNumber(board.number);
    line_ = new QFrame(Client());
    line_->setFrameShape(QFrame::HLine);
    line_->setGeometry(0, 0, kClientWidth, 1);
    placeholder_ = new QFrame(Client());
    placeholder_->setGeometry(5, 5, kClientWidth - 10, kClientHeight - 10);
    placeholder_->hide();
    SetControl(IDC_LINE, line_);
    SetControl(IDC_WINDOW_PLACEHOLDER, placeholder_);
    AddAnchor(IDC_LINE, kAnchorStretchRight | kAnchorMoveRight);
    AddAnchor(IDC_WINDOW_PLACEHOLDER, kAnchorStretchRight | kAnchorStretchDown);
}

// DestroyWindow has to run here, while panel_ still exists and the virtual OnDestroy still reaches
// this class; in the base destructor it would do neither.
CPlotWindowDlg::~CPlotWindowDlg() {
    if (!Destroyed()) DestroyWindow();
}

bool CPlotWindowDlg::OnInitDialog() {
    // The menu bar is in place before the stored placement is applied: a stored size already
    // holds the bar, which would otherwise be added again at every opening.
    auto* bar = new QMenuBar(this);
    panel_.AppendPlotMenu(bar);
    connect(bar, &QMenuBar::triggered, this, [this](QAction* a) {
        if (a->data().isValid()) OnCmdMsg(a->data().toInt());
    });
    connect(panel_.PlotMenu(), &QMenu::aboutToShow, &panel_, &CPlotPanel::UpdateGainItems);
    SetMenuBar(bar);
    // This calls the virtual OnSize, so panel_.Layout already runs once before Prepare.
    CResizableDlg::OnInitDialog();
    setWindowIcon(icon_);
    panel_.SetWindowNumber(WindowNumber());
    panel_.Prepare(this, IDC_WINDOW_PLACEHOLDER);
    setWindowTitle(QString("Kurvo (%1):  %2").arg(WindowNumber()).arg(boardText_));
    return true;
}

bool CPlotWindowDlg::OnCmdMsg(int id) {
    if (panel_.OnCmdMsg(id)) return true;
    if (id == IDOK || id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CPlotWindowDlg::OnSize(int cx, int cy) {
    CResizableDlg::OnSize(cx, cy);
    panel_.Layout();
}

void CPlotWindowDlg::OnDestroy() {
    panel_.OnDestroy();
    CResizableDlg::OnDestroy();
}

// Closing is emitted first, so the slot is empty before the window goes. The deletion waits for
// the event loop, as the call may come from the window's own menu or close event; the destructor
// then finds the window destroyed and does not save twice.
void CPlotWindowDlg::OnCancel() {
    emit Closing();
    DestroyWindow();
    deleteLater();
}
