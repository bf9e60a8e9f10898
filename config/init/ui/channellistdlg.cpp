/*
 * Runs one editing session on a device's channel list. Load creates the handler, builds the
 * columns from its titles and attaches the grid; after that a cell edit goes through
 * OnBeginLabelEdit, which offers the handler's options in a combo, and OnEndLabelEdit, which gives
 * the chosen option back to the handler. The handler and the installed Channel Range runner belong
 * together: both are set up in Load and both are undone in ReleaseHandler, which accept, reject,
 * the destructor and a repeated Load call.
 */
#include "channellistdlg.hpp"

#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "adcdevice.hpp"
#include "chanhandlertext.hpp"
#include "channelgrid.hpp"
#include "channellisthandler.hpp"
#include "channelrange.hpp"
#include "channelrangedlg.hpp"
#include "configprompts.hpp"

namespace vcfg {

namespace {

constexpr const char* kMsgNoHandler = "Board type not yet implemented, exit program!";
constexpr const char* kMsgChannelFirst = "Channel must be entered first";

QStringList ToQt(const CStringList& list) {
    QStringList out;
    for (const std::string& text : list)
        out << QString::fromStdString(text);
    return out;
}

// The option that text names (without regard to case), or null when it names none.
const QString* FindOption(const QStringList& options, const QString& text) {
    // The result points into options, so the list must outlive every use of the pointer.
    for (const QString& option : options)
        if (option.compare(text, Qt::CaseInsensitive) == 0) return &option;
    return nullptr;
}

} // namespace

CChannelListDlg::CChannelListDlg(CAdcLogicalDevice* device, QWidget* parent)
    : CDataDialog(parent), m_pDevice(device), m_pGrid(new CChannelGridCtrl(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_pDummy(new QPushButton(QStringLiteral("Dummy"), this)) {
    setWindowTitle(QStringLiteral("Channel List"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    m_pGrid->setObjectName(QStringLiteral("List1"));
    m_pGrid->setGeometry(15, 23, 320, 171); // (10,15) 213 x 105 dialog units
    // Enter in the dialog presses the hidden default button, which does nothing.
    m_pOk->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    m_pDummy->setDefault(true);
    m_pDummy->hide();
    m_pOk->resize(75, 23);
    m_pCancel->resize(75, 23);
    resize(351, 247); // 234 x 152 dialog units

    connect(m_pOk, &QPushButton::clicked, this, &CChannelListDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CChannelListDlg::reject);
    connect(m_pGrid, &CChannelGridCtrl::beginLabelEdit, this, &CChannelListDlg::OnBeginLabelEdit);
    // A cancelled edit is passed on as a null text, which OnEndLabelEdit ignores. The pointer is
    // good only during the call, since it refers to the signal's argument.
    connect(m_pGrid, &CChannelGridCtrl::endLabelEdit, this,
            [this](int row, int column, const QString& text, bool cancelled) {
                OnEndLabelEdit(row, column, cancelled ? nullptr : &text);
            });
}

CChannelListDlg::~CChannelListDlg() {
    ReleaseHandler();
}

// A live handler is also the mark that a runner was replaced. A second call, such as the
// destructor's after accept, therefore returns at once and does not install an emptied runner over
// the restored one.
void CChannelListDlg::ReleaseHandler() {
    if (!m_handler) return;
    m_handler.reset();
    SetChannelRangeRunner(std::move(m_previousRunner));
    // Moving from the runner need not leave it empty, so it is cleared explicitly.
    m_previousRunner = nullptr;
}

void CChannelListDlg::Load() {
    // An earlier session must end before a new one starts. Otherwise the runner saved below would
    // be RunChannelRangeDlg itself, and the one installed before the dialog would be lost.
    ReleaseHandler();
    m_pGrid->ResetGrid();
    if (!m_pDevice) return;
    m_handler = CreateChannelListHandler(*m_pDevice);
    // This return comes before the runner is replaced, so ReleaseHandler has nothing to put back.
    // Without a handler, Store and the two edit methods do nothing.
    if (!m_handler) {
        Message(kMsgNoHandler, Buttons::Ok, Icon::Error);
        return;
    }
    // While the dialog runs, a right-click of a DMA family shows the Channel Range dialog.
    m_previousRunner = SetChannelRangeRunner(&RunChannelRangeDlg);
    m_pGrid->SetGridMode(0);
    m_pGrid->SetMaxRows(CChannelListHandler::kGridRows);
    CStringList titles;
    m_handler->GetColumnHeaders(titles);
    int width = 0;
    for (std::size_t i = 0; i < titles.size(); ++i)
        width += m_pGrid->AddColumn(static_cast<int>(i), QString::fromStdString(titles[i]));
    m_pGrid->move(15, 15);
    // Columns that add up to 400 pixels give a dialog 450 wide. PlaceControls is then called
    // directly because Qt holds back the resize event of a hidden dialog until it is shown.
    resize(width + 50, height());
    PlaceControls(this->width(), height());
    // Attaching comes last because the handler loads its rows into the grid, whose mode, row limit
    // and columns must be in place by then.
    m_handler->Attach(m_pGrid);
}

void CChannelListDlg::Store() {
    if (m_handler) m_handler->SaveRows();
}

// The base class goes first because Store needs the handler. Released earlier, the handler would
// be null, Store would skip SaveRows and the edits would be lost without a message.
void CChannelListDlg::accept() {
    CDataDialog::accept();
    ReleaseHandler();
}

void CChannelListDlg::reject() {
    ReleaseHandler();
    CDataDialog::reject();
}

void CChannelListDlg::OnBeginLabelEdit(int row, int column, const QString& text) {
    if (!m_handler) return;
    const std::string channelText = m_pGrid->GetCellText(row, IChannelGrid::kChannel);
    const int ch = ChannelNumber(channelText);
    // The channel column is the one that may be edited while the row has no channel number. The
    // options of the other columns are asked for by that number.
    if (ch < 0 && column != IChannelGrid::kChannel) {
        Message(kMsgChannelFirst, Buttons::Ok, Icon::Warning);
        return;
    }
    const QString cell = QString::fromStdString(m_pGrid->GetCellText(row, column));
    switch (column) {
    case IChannelGrid::kChannel:
        // The channel combo starts with the text that came with the edit request; the combos of
        // the other columns start with what the cell holds now.
        m_pGrid->ShowInPlaceCombo(row, column, ToQt(m_handler->BuildValidChannels()), text);
        break;
    case IChannelGrid::kGain:
        m_pGrid->ShowInPlaceCombo(row, column, ToQt(m_handler->GetGainOptions(ch)), cell);
        break;
    case IChannelGrid::kInputConfig:
        m_pGrid->ShowInPlaceCombo(row, column, ToQt(m_handler->GetInputConfigOptions(ch)), cell);
        break;
    case IChannelGrid::kTransducer:
        m_pGrid->ShowInPlaceCombo(row, column, ToQt(m_handler->GetTransducerOptions(ch)), cell);
        break;
    case IChannelGrid::kDataOffset:
        m_pGrid->ShowInPlaceCombo(row, column, ToQt(m_handler->GetDataOffsetOptions(ch)), cell);
        break;
    default:
        break;
    }
}

void CChannelListDlg::OnEndLabelEdit(int row, int column, const QString* text) {
    if (!m_handler || !text) return;
    // The row is checked against the grid's present row count before its channel cell is read.
    if (row < 0 || row >= m_pGrid->GetRowCount()) return;
    // Only an offered option reaches the rules: a typed beginning of one names nothing yet.
    const int ch = ChannelNumber(m_pGrid->GetCellText(row, IChannelGrid::kChannel));
    // The options are asked from the handler again, with the channel the row holds now, so the
    // text is checked against the same source that OnBeginLabelEdit offered.
    QStringList options;
    switch (column) {
    case IChannelGrid::kChannel: options = ToQt(m_handler->BuildValidChannels()); break;
    case IChannelGrid::kGain: options = ToQt(m_handler->GetGainOptions(ch)); break;
    case IChannelGrid::kInputConfig: options = ToQt(m_handler->GetInputConfigOptions(ch)); break;
    case IChannelGrid::kTransducer: options = ToQt(m_handler->GetTransducerOptions(ch)); break;
    case IChannelGrid::kDataOffset: options = ToQt(m_handler->GetDataOffsetOptions(ch)); break;
    default: return;
    }
    const QString* option = FindOption(options, *text);
    if (!option) return;
    // The handler gets the option in its own spelling, not as typed: "abc" typed for an option
    // "ABC" is passed on as "ABC".
    const std::string chosen = option->toStdString();
    switch (column) {
    case IChannelGrid::kChannel:
        // The channel is set first because the options of the other four columns depend on it.
        // Those columns are then set without a chosen option, so that no choice made for the
        // former channel is passed on for the new one.
        m_handler->SetChannel(row, chosen);
        m_handler->SetGain(row, std::nullopt);
        m_handler->SetInputConfig(row, std::nullopt);
        m_handler->SetTransducer(row, std::nullopt);
        m_handler->SetDataOffset(row, std::nullopt);
        break;
    case IChannelGrid::kGain: m_handler->SetGain(row, chosen); break;
    case IChannelGrid::kInputConfig: m_handler->SetInputConfig(row, chosen); break;
    case IChannelGrid::kTransducer: m_handler->SetTransducer(row, chosen); break;
    case IChannelGrid::kDataOffset: m_handler->SetDataOffset(row, chosen); break;
    default: break;
    }
}

void CChannelListDlg::resizeEvent(QResizeEvent* event) {
    CDataDialog::resizeEvent(event);
    PlaceControls(event->size().width(), event->size().height());
}

// Places the buttons on either side of the middle, 20 pixels apart. With cx 450, cy 247 and an OK
// button 75 wide, Cancel starts at x 235, OK spans 140 to 215, and both stand at y 207. The grid
// gets cx - 30, which leaves 15 pixels on each side when it stands at x 15.
void CChannelListDlg::PlaceControls(int cx, int cy) {
    m_pGrid->FitColumns(cx - 30, cy);
    m_pCancel->move(cx / 2 + 10, cy - 40);
    m_pOk->move(cx / 2 - m_pOk->width() - 10, cy - 40);
    m_pOk->update();
}

} // namespace vcfg
