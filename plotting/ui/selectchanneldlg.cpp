/*
 * Lets the user pick one channel and edit how it is plotted, working directly on a style table
 * that belongs to the caller. SetChannels must come before OnInitDialog, because filling the list
 * reads the table through the owning dialog. A line's row number is its channel number, and the
 * ticks, the style editing and the final copy all rely on that. Ticks reach the table only on OK,
 * while an accepted Plot Style is stored at once and stays even if this dialog is then cancelled.
 */
#include "selectchanneldlg.hpp"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "kurvodefs.hpp"
#include "plotstyledlg.hpp"
#include "qtprompts.hpp"

using namespace kurvo;

namespace {

constexpr int kHitMargin = 20; // pixels at the right end of a line that do not count

// The template's client area and the column of the hint beside the list.
constexpr int kClientWidth = 300;
constexpr int kClientHeight = 330;
constexpr int kHintLeft = 215;
constexpr int kHintTop = 30;
constexpr int kHintLineHeight = 16;
constexpr int kRightMargin = 7;

} // namespace

CChannelCheckList::CChannelCheckList(CSelectChannelDlg* owner, QWidget* parent)
    : QListWidget(parent), owner_(owner) {
    setObjectName("CChannelCheckList");
    // The tick alone marks the choice; a highlighted selection beside it would be a second,
    // separate state.
    setSelectionMode(QAbstractItemView::NoSelection);
}

// Without a style table every line is added disabled, so nothing can be ticked.
void CChannelCheckList::Fill() {
    clear();
    const ChannelStyles* styles = owner_->Styles();
    for (int c = 0; c < kChannels; ++c) {
        auto* item = new QListWidgetItem(QString(" Channel %1").arg(c, 3), this);
        const bool available = styles && (*styles)[std::size_t(c)].available;
        // The flags must be set before CheckOnly runs below, since it refuses a line that is not
        // enabled.
        item->setFlags(available ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable)
                                 : Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this is set for disabled
        // lines too.
        item->setCheckState(Qt::Unchecked);
        // Each call clears the lines added so far: with channels 2 and 5 both selected, 2 is
        // ticked first and then loses its tick to 5.
        if (available && (*styles)[std::size_t(c)].selected) CheckOnly(c);
    }
}

bool CChannelCheckList::IsEnabled(int line) const {
    const QListWidgetItem* it = item(line);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

bool CChannelCheckList::IsChecked(int line) const {
    const QListWidgetItem* it = item(line);
    return it && it->checkState() == Qt::Checked;
}

void CChannelCheckList::SetChecked(int line, bool checked) {
    if (QListWidgetItem* it = item(line)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CChannelCheckList::CheckOnly(int line) {
    // Leaving before the loop keeps the present tick when a disabled line is clicked.
    if (!IsEnabled(line)) return;
    for (int i = 0; i < count(); ++i)
        SetChecked(i, false);
    SetChecked(line, true);
}

int CChannelCheckList::HitLine(const QPoint& p) const {
    for (int i = 0; i < count(); ++i) {
        const QRect r = visualItemRect(item(i));
        if (p.x() >= r.left() && p.x() <= r.left() + r.width() - kHitMargin && p.y() >= r.top() &&
            p.y() <= r.top() + r.height())
            return i;
    }
    return -1;
}

// The list's own check-box handling never runs: a click ticks one line only.
void CChannelCheckList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int line = HitLine(event->position().toPoint());
    if (line >= 0) CheckOnly(line);
}

// The right button acts on release, as the press handler ignores it. The left button's release
// does nothing, its press having set the tick already.
void CChannelCheckList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) EditStyle(event->position().toPoint());
}

void CChannelCheckList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) EditStyle(event->position().toPoint());
}

// Space on a line does what a click does: the list's own Space would toggle the line's tick,
// leaving several lines ticked, or none.
void CChannelCheckList::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out, so it does not stop the key from counting; with Ctrl, Shift
    // or Alt the key goes to the base class.
    const bool space = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!space) {
        QListWidget::keyPressEvent(event);
        return;
    }
    if (currentRow() >= 0) CheckOnly(currentRow());
    // Accepted even when there is no current row, so the key goes no further.
    event->accept();
}

void CChannelCheckList::EditStyle(const QPoint& point) {
    const int line = HitLine(point);
    if (line < 0 || !IsEnabled(line)) return;
    // Ticked before the dialog opens, so the channel being edited is also the chosen one, whatever
    // the answer there.
    CheckOnly(line);
    owner_->RunPlotStyle(line);
}

CSelectChannelDlg::CSelectChannelDlg(QWidget* parent)
    : CResizableDlg(IDD_SELECT_CHANNEL, kClientWidth, kClientHeight, parent) {
    setObjectName("CSelectChannelDlg");
    setWindowTitle("Select Channels");
    QWidget* c = Client();
    group_ = new QGroupBox("Select Channels To Plot", c);
    group_->setGeometry(7, 7, 200, 280);
    list_ = new CChannelCheckList(this, c);
    list_->setGeometry(15, 25, 184, 254);
    // Each line of the hint as wide and high as its text needs in the font of the day, and
    // the window as wide as the widest line needs.
    const char* hints[3] = {"Richt click to select ", "channel's plotting", "style"};
    QLabel* labels[3];
    QSize line(0, kHintLineHeight);
    for (int h = 0; h < 3; ++h) {
        labels[h] = new QLabel(hints[h], c);
        // Keeps the largest width and height of the three labels, with 16 as the least height, so
        // they can share one size.
        line = line.expandedTo(labels[h]->sizeHint());
        // The three hint ids must be consecutive, as they are formed by adding to the first.
        SetControl(IDC_HINT1 + h, labels[h]);
    }
    for (int h = 0; h < 3; ++h)
        labels[h]->setGeometry(kHintLeft, kHintTop + line.height() * h, line.width(),
                               line.height());
    // A widest hint of 120 gives 215 + 120 + 7 = 342, while one of 78 or less leaves the width at
    // 300. At 342 the OK button starts at 91 and Cancel at 176, 10 pixels apart.
    const int width = std::max(kClientWidth, kHintLeft + line.width() + kRightMargin);
    resize(width, height());
    c->resize(width, c->height());
    clearAll_ = new QPushButton("Clear ALL", c);
    clearAll_->setGeometry(kHintLeft, 100, 75, 23);
    selectAll_ = new QPushButton("Select All", c);
    selectAll_->setGeometry(kHintLeft, 130, 75, 23);
    auto* ok = new QPushButton("OK", c);
    ok->setGeometry(width / 2 - 80, 297, 75, 23);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", c);
    cancel->setGeometry(width / 2 + 5, 297, 75, 23);
    SetControl(IDC_SELECT_GROUP, group_);
    SetControl(IDC_CHANNEL_LIST, list_);
    SetControl(IDC_CLEAR_ALL, clearAll_);
    SetControl(IDC_SELECT_ALL, selectAll_);
    SetControl(IDOK, ok);
    SetControl(IDCANCEL, cancel);
    for (int id :
         {int(IDC_HINT1), int(IDC_HINT2), int(IDC_HINT3), int(IDC_CLEAR_ALL), int(IDC_SELECT_ALL)})
        AddAnchor(id, kAnchorMoveRight);
    AddAnchor(IDC_SELECT_GROUP, kAnchorStretchRight | kAnchorStretchDown);
    AddAnchor(IDC_CHANNEL_LIST, kAnchorStretchRight | kAnchorStretchDown);
    AddAnchor(IDOK, kAnchorMoveDown | kAnchorMoveRightHalf);
    AddAnchor(IDCANCEL, kAnchorMoveDown | kAnchorMoveRightHalf);
    connect(ok, &QPushButton::clicked, this, &CSelectChannelDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectChannelDlg::reject);
    connect(clearAll_, &QPushButton::clicked, this, &CSelectChannelDlg::OnClearAll);
    connect(selectAll_, &QPushButton::clicked, this, &CSelectChannelDlg::OnSelectAll);
}

// Only the pointers are kept, so both objects must outlive their use by the dialog.
void CSelectChannelDlg::SetChannels(ChannelStyles* styles, CustomColors* colors) {
    styles_ = styles;
    colors_ = colors;
}

bool CSelectChannelDlg::OnInitDialog() {
    CResizableDlg::OnInitDialog();
    // These two buttons act on many lines at once, which does not suit a list with a single tick.
    // The titles from the constructor are replaced to match.
    selectAll_->hide();
    clearAll_->hide();
    group_->setTitle("Select A Channel To Plot");
    setWindowTitle("Select Channel");
    list_->Fill();
    return true;
}

void CSelectChannelDlg::RunPlotStyle(int channel) {
    if (!styles_ || channel < 0 || channel >= kChannels) return;
    // A reference into the caller's table, held while the modal dialog runs, so the table must
    // stay in place until it returns.
    ChannelStyle& s = (*styles_)[std::size_t(channel)];
    CPlotStyleDlg dlg(this);
    dlg.color = s.color;
    dlg.thickness = s.thickness;
    dlg.lineStyle = s.lineStyle;
    dlg.symbol = s.symbol;
    dlg.channel = channel;
    dlg.customColors = colors_;
    // The fields above are filled in first, so that the dialog's setup finds the channel's present
    // style.
    dlg.OnInitDialog();
    // Any other result leaves the stored style untouched.
    if (RunModal(dlg) != QDialog::Accepted) return;
    s.color = dlg.color;
    s.thickness = dlg.thickness;
    s.lineStyle = std::int16_t(dlg.lineStyle);
    s.symbol = dlg.symbol;
}

void CSelectChannelDlg::accept() {
    if (styles_) {
        for (int c = 0; c < kChannels; ++c) {
            const int selected = list_->IsChecked(c) ? 1 : 0;
            ChannelStyle& s = (*styles_)[std::size_t(c)];
            // Compared before it is overwritten. A channel that is selected but not available has
            // no tick, so OK turns its 1 into 0 and counts that as a change.
            if (s.selected != selected) changed_ = true;
            s.selected = selected;
        }
    }
    // The base ends in done(), so the flags have to be stored before this call. Cancel reaches
    // done() without passing here and leaves them alone.
    CResizableDlg::accept();
}

void CSelectChannelDlg::done(int result) {
    // The result is set and the dialog hidden first, then the window's life ends; OK and Cancel
    // both come through here.
    CResizableDlg::done(result);
    DestroyWindow();
}

void CSelectChannelDlg::OnClearAll() {
    for (int c = 0; c < list_->count(); ++c)
        list_->SetChecked(c, false);
}

void CSelectChannelDlg::OnSelectAll() {
    // Ticks lines directly rather than through CheckOnly, which would leave just the last one
    // ticked.
    for (int c = 0; c < list_->count(); ++c)
        if (list_->IsEnabled(c)) list_->SetChecked(c, true);
}
