/*
 * Shows the environment and the boards as a two-level tree and turns double-clicks into edits.
 * Load starts the working state in m_work, then builds the items and stores their handles in the
 * nodes; each item's data holds a kind and a key number, by which OnDblclkTree picks the editor.
 * Board edits go to the nodes of m_work, environment edits through the frame's own environment
 * node. Closing commits or cancels that work first and then clears the handles, because the nodes
 * can outlive the tree.
 */
#include "boardconfigdlg.hpp"

#include <QCursor>
#include <QPushButton>
#include <QShortcut>

#include "commands.hpp"
#include "configprompts.hpp"
#include "resources.hpp"
#include "vornconfigapp.hpp"
#include "vornplat/text.h"

namespace vcfg {

namespace {

// Compared exactly with GetIoBaseAddr: a board with this text in place of an address has no
// IoBaseAddr item.
constexpr const char* kPlugAndPlay = "Plug&Play";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QTreeWidgetItem* AsItem(TreeItemHandle handle) {
    return static_cast<QTreeWidgetItem*>(handle);
}

// Moves the kind down from above the low eight bits, for comparison with the kKind constants.
unsigned KindOf(unsigned itemData) {
    return (itemData & kItemKindMask) >> 8;
}

} // namespace

// The tree and the editing dialogs are members as well as Qt children of this dialog. Members are
// destroyed before the QWidget base, and leave its child list then, so Qt does not delete them a
// second time.
CBoardConfigDlg::CBoardConfigDlg(CMainFrameModel& frame, QWidget* parent)
    : CDataDialog(parent), m_envStringDlg(this), m_autoLoadDlg(this), m_boardStringDlg(this),
      m_ioAddressDlg(this), m_frame(frame), m_work(frame), m_tree(this),
      m_okButton(NewDialogButton(this, QStringLiteral("OK"), 1)),
      m_cancelButton(NewDialogButton(this, QStringLiteral("Cancel"), 2)) {
    setWindowTitle(QStringLiteral("VORN Board Configurations"));
    auto* addButton = NewDialogButton(this, QStringLiteral("Add Board"), 3);
    auto* deleteButton = NewDialogButton(this, QStringLiteral("Delete Board"), 6);
    // A focused auto-default button takes the Enter key; without this, Enter could add or delete a
    // board.
    for (QPushButton* b : {addButton, deleteButton})
        b->setAutoDefault(false);
    LayOutTreeDialog(this, &m_tree, {m_okButton, m_cancelButton, addButton, deleteButton});
    resize(700, 320);

    connect(m_okButton, &QPushButton::clicked, this, &CBoardConfigDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CBoardConfigDlg::reject);
    connect(addButton, &QPushButton::clicked, this, &CBoardConfigDlg::OnAddBoard);
    connect(deleteButton, &QPushButton::clicked, this, &CBoardConfigDlg::OnDeleteBoard);
    connect(&m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnDblclkTree(); });
    connect(&m_tree, &CKeyTreeCtrl::editRequested, this, &CBoardConfigDlg::OnDblclkTree);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelpInfo(QCursor::pos()); });
    if (CVornConfigApp* app = TheApp()) app->m_pBoardConfigDlg = this;
}

CBoardConfigDlg::~CBoardConfigDlg() {
    // Unregisters only if the application still points here, so the entry of another dialog
    // registered since is kept.
    if (CVornConfigApp* app = TheApp(); app && app->m_pBoardConfigDlg == this)
        app->m_pBoardConfigDlg = nullptr;
}

// A negative key asks for the branch. Other keys index m_hKeyItems without a range check, and a
// key that is not shown gives null.
QTreeWidgetItem* CBoardConfigDlg::ItemOf(const CBoardNode& board, int key) {
    return AsItem(key < 0 ? board.m_hBoardItem : board.m_hKeyItems[static_cast<std::size_t>(key)]);
}

void CBoardConfigDlg::Load() {
    m_tree.clear();
    m_tree.CreateImageList();
    // Must come before the loop over Boards() below, which shows the boards of the work begun
    // here.
    m_work.Begin();

    CEnvironmentNode& env = m_frame.m_environment;
    QTreeWidgetItem* branch =
        m_tree.InsertItem(nullptr, QStringLiteral("Environment"), kItemEnvironment,
                          kImageEnvironment, kImageEnvironment);
    env.m_hEnvironmentItem = branch;
    for (int k = 0; k < CEnvironmentNode::kKeyCount; ++k) {
        auto key = static_cast<CEnvironmentNode::Key>(k);
        // The item data is the key plus one, because plain kItemEnvironment marks the branch: key
        // 0 gets kItemEnvironment + 1. Board items are numbered the same way.
        env.m_hKeyItems[static_cast<std::size_t>(k)] =
            m_tree.InsertItem(branch, Q(env.Text(key)), kItemEnvironment + unsigned(k) + 1,
                              kImageKey, kImageKeySelected);
    }
    m_tree.setCurrentItem(AsItem(env.m_hKeyItems[CEnvironmentNode::kEnvString]));
    branch->setExpanded(true);

    for (const auto& board : m_work.Boards())
        AddBoardItems(*board);
}

void CBoardConfigDlg::AddBoardItems(CBoardNode& board) {
    QTreeWidgetItem* branch =
        m_tree.InsertItem(nullptr, Q(board.BranchText()), kItemBoard, kImageBoard, kImageBoard);
    board.m_hBoardItem = branch;
    // Keys skipped below stay null, which ItemOf and SyncBoardItems take to mean not shown.
    board.m_hKeyItems.fill(nullptr);
    for (CBoardNode::Key key : CBoardNode::kSectionOrder) {
        if (key == CBoardNode::kIoBaseAddr && board.GetIoBaseAddr() == kPlugAndPlay) continue;
        board.m_hKeyItems[key] =
            m_tree.InsertItem(branch, Q(board.Text(key)), kItemBoard + unsigned(key) + 1, kImageKey,
                              kImageKeySelected);
    }
}

void CBoardConfigDlg::SyncBoardItems(CBoardNode& board) {
    QTreeWidgetItem* branch = ItemOf(board);
    // A board without a branch has no items to update.
    if (!branch) return;
    branch->setText(0, Q(board.BranchText()));
    // A reference, so that the assignments below change the handle kept in the node.
    TreeItemHandle& address = board.m_hKeyItems[CBoardNode::kIoBaseAddr];
    const bool showAddress = board.GetIoBaseAddr() != kPlugAndPlay;
    // Inserted without text; the loop at the end fills it in with the others.
    if (showAddress && !address)
        address = m_tree.InsertItem(branch, {}, kItemBoard + unsigned(CBoardNode::kIoBaseAddr) + 1,
                                    kImageKey, kImageKeySelected);
    if (!showAddress && address) {
        // Deleting a QTreeWidgetItem also takes it out of its tree. The handle must be cleared at
        // once, since the loop below would otherwise write to the deleted item.
        delete AsItem(address);
        address = nullptr;
    }
    for (CBoardNode::Key key : CBoardNode::kSectionOrder)
        if (QTreeWidgetItem* item = ItemOf(board, key)) item->setText(0, Q(board.Text(key)));
}

// Finds the board by comparing item pointers, so it depends on the handles stored by
// AddBoardItems.
CBoardNode* CBoardConfigDlg::FindBoard(const QTreeWidgetItem* branch) const {
    if (!branch) return nullptr;
    for (const auto& board : m_work.Boards())
        if (board->m_hBoardItem == branch) return board.get();
    return nullptr;
}

void CBoardConfigDlg::OnDblclkTree() {
    QTreeWidgetItem* item = m_tree.currentItem();
    if (!item || !item->parent()) return; // branches have nothing to edit
    const unsigned itemData = CBoardConfigTree::ItemData(item);
    // Still one more than the enum value, hence the + 1 in the case labels of both edit methods.
    const unsigned key = itemData & kItemKeyMask;
    if (KindOf(itemData) == kKindEnvironment)
        EditEnvironmentKey(item, key);
    else if (KindOf(itemData) == kKindBoard)
        EditBoardKey(item, key);
}

void CBoardConfigDlg::EditEnvironmentKey(QTreeWidgetItem* item, unsigned key) {
    CEnvironmentNode& env = m_frame.m_environment;
    switch (key) {
    case CEnvironmentNode::kEnvString + 1:
        m_envStringDlg.m_strText = env.GetEditedEnvString();
        // The item shows the text the setter returns, not the text typed.
        if (m_envStringDlg.DoModal() == QDialog::Accepted)
            item->setText(0, Q(env.SetEditedEnvString(m_envStringDlg.m_strText)));
        break;
    case CEnvironmentNode::kBoardIniFile + 1:
        if (m_work.EditBoardIniFile()) item->setText(0, Q(env.GetBoardIniFileText()));
        break;
    case CEnvironmentNode::kAutoLoad + 1:
        // Case does not matter, so "yes" ticks the box; anything other than YES leaves it clear.
        m_autoLoadDlg.m_bAutoLoad = vp::AsciiIEquals(env.GetEditedAutoLoad(), "YES") ? 1 : 0;
        if (m_autoLoadDlg.DoModal() == QDialog::Accepted)
            item->setText(0, Q(env.SetEditedAutoLoad(m_autoLoadDlg.m_bAutoLoad ? "YES" : "NO")));
        break;
    default:
        break;
    }
}

void CBoardConfigDlg::EditBoardKey(QTreeWidgetItem* item, unsigned key) {
    // The item's data tells only which key it is; the board is known from the parent branch.
    CBoardNode* board = FindBoard(item->parent());
    if (!board) return;
    switch (key) {
    case CBoardNode::kBoardString + 1:
        m_boardStringDlg.m_strText = board->GetBoardString();
        if (m_boardStringDlg.DoModal() == QDialog::Accepted)
            item->setText(0, Q(board->SetBoardString(m_boardStringDlg.m_strText)));
        break;
    // This key and the next two only bring up a message and cannot be edited here.
    case CBoardNode::kBoardID + 1:
        Message(LoadString(kIdsBoardIdAuto), Buttons::Ok, Icon::Warning);
        break;
    case CBoardNode::kBoardName + 1:
        Message(LoadString(kIdsBoardNameAuto), Buttons::Ok, Icon::Warning);
        break;
    case CBoardNode::kDeviceSystemDrv + 1:
        Message(LoadString(kIdsSystemDrvAuto), Buttons::Ok, Icon::Warning);
        break;
    case CBoardNode::kBoardCapsFile + 1:
        // A changed capabilities file can affect more than this key, even whether an address is
        // shown, so all the board's items are refreshed.
        if (m_work.EditCapsFile(*board) == CBoardConfigModel::CapsEdit::Changed)
            SyncBoardItems(*board);
        break;
    case CBoardNode::kDeviceDrvPath + 1:
        if (m_work.EditDriverPath(*board)) item->setText(0, Q(board->GetDeviceDrvPathText()));
        break;
    case CBoardNode::kIoBaseAddr + 1: {
        std::vector<std::string> addresses;
        std::string preselected;
        // On false there is nothing to choose from, and the address dialog is not opened.
        if (!m_work.AddressChoices(*board, &addresses, &preselected)) break;
        m_ioAddressDlg.m_strAddress = preselected;
        m_ioAddressDlg.m_addressList = std::move(addresses);
        if (m_ioAddressDlg.DoModal() == QDialog::Accepted) {
            m_work.SetAddress(*board, m_ioAddressDlg.m_strAddress);
            item->setText(0, Q(board->GetIoBaseAddrText()));
        }
        // Runs after Cancel too, so one board's addresses do not linger in the shared dialog.
        m_ioAddressDlg.ClearAddressList();
        break;
    }
    default:
        break;
    }
}

void CBoardConfigDlg::OnAddBoard() {
    // A null result means no board was added, and the tree stays as it is.
    if (CBoardNode* board = m_work.AddBoard()) AddBoardItems(*board);
}

void CBoardConfigDlg::OnDeleteBoard() {
    QTreeWidgetItem* item = m_tree.currentItem();
    // Only a board's branch qualifies: key items have a parent, and the environment branch has
    // different item data.
    if (!item || item->parent() || CBoardConfigTree::ItemData(item) != kItemBoard) return;
    CBoardNode* board = FindBoard(item);
    if (!board) return;
    // The board had to be looked up before this, because FindBoard compares handles with this
    // item.
    delete item; // with its children
    m_work.DeleteBoard(board);
    // The boards' texts are read again, so whatever the deletion changed in them shows in the
    // tree.
    for (const auto& b : m_work.Boards())
        SyncBoardItems(*b);
}

void CBoardConfigDlg::OnHelpInfo(const QPoint& globalPos) {
    // itemAt expects viewport coordinates, while the point is given in screen coordinates.
    QTreeWidgetItem* item = m_tree.itemAt(m_tree.viewport()->mapFromGlobal(globalPos));
    unsigned context = CBoardConfigTree::ItemData(item);
    if (context == 0) return; // the request itself carries no context here
    if (CVornConfigApp* app = TheApp()) app->WinHelp(context, HELP_CONTEXT);
}

// The frame's nodes outlive this dialog, so they must not keep handles to items that clear()
// deletes.
void CBoardConfigDlg::ForgetItems() {
    m_frame.m_environment.m_hEnvironmentItem = nullptr;
    m_frame.m_environment.m_hKeyItems.fill(nullptr);
    for (const auto& board : m_frame.m_boards) {
        board->m_hBoardItem = nullptr;
        board->m_hKeyItems.fill(nullptr);
    }
    m_tree.clear();
}

void CBoardConfigDlg::OnOK() {
    // Committing comes before ForgetItems, which walks the frame's board list and so has to see
    // the list as the commit leaves it.
    m_work.Commit();
    m_tree.DeleteImageList();
    ForgetItems();
}

void CBoardConfigDlg::OnCancel() {
    m_work.Cancel();
    m_tree.DeleteImageList();
    ForgetItems();
}

void CBoardConfigDlg::accept() {
    OnOK();
    CDataDialog::accept();
}

// The work is cancelled and the tree emptied before the base class closes the dialog, the same
// order as in accept.
void CBoardConfigDlg::reject() {
    OnCancel();
    CDataDialog::reject();
}

} // namespace vcfg
