/*
 * Shows boards, devices and settings as a three-level tree and leads a double-click to the
 * matching editor. Load inserts the items and leaves their handles in each device's m_tree.
 * EditSelectedSetting finds the device by these handles and calls EditSetting with this dialog as
 * the CSettingDialogs, through which the editor runs a settings dialog and changes item texts. The
 * handles point at tree items, so Load, accept and reject drop handles and items together through
 * ForgetItems.
 */
#include "initsettingsdlg.hpp"

#include <QCursor>
#include <QPushButton>
#include <QShortcut>

#include <utility>

#include "apphooks.hpp"
#include "settingsdlgcontrols.hpp"

namespace vcfg {

// The tree and the settings dialogs are members and also Qt children of this dialog. Members are
// destroyed before the base class deletes its remaining children, and each leaves its parent's
// list as it goes, so none is deleted twice.
CInitSettingsDlg::CInitSettingsDlg(CInitSettingsSource& source, QWidget* parent)
    : CDataDialog(parent), m_source(source), m_tree(this),
      m_okButton(NewDialogButton(this, QStringLiteral("OK"), 1)),
      m_cancelButton(NewDialogButton(this, QStringLiteral("Cancel"), 2)), m_ldsStringDlg(this),
      m_errorControlDlg(this), m_bufferConfigDlg(this), m_dataTransferDlg(this),
      m_counterParamsDlg(this), m_dmaChannelDlg(this), m_interruptLevelDlg(this),
      m_expansionPanelsDlg(this), m_channelListDlg(nullptr, this), m_inputConfigDlg(this),
      m_outputConfigDlg(this), m_dataRangeDlg(this), m_clockDlg(this), m_triggerDlg(this),
      m_gateDlg(this), m_burstDlg(this), m_filterDlg(this) {
    setWindowTitle(QStringLiteral("VORN Initialization Settings"));
    LayOutTreeDialog(this, &m_tree, {m_okButton, m_cancelButton});
    resize(560, 320);

    connect(m_okButton, &QPushButton::clicked, this, &CInitSettingsDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CInitSettingsDlg::reject);
    connect(&m_tree, &CInitSettingsTree::DoubleClicked, this, &CInitSettingsDlg::OnDblclkTree);
    connect(&m_tree, &CKeyTreeCtrl::editRequested, this, &CInitSettingsDlg::EditSelectedSetting);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelpInfo(QCursor::pos()); });
    AppWindowMade(AppWindow::InitSettingsDialog, this);
}

CInitSettingsDlg::~CInitSettingsDlg() {
    AppWindowGone(AppWindow::InitSettingsDialog, this);
}

template <class D>
bool CInitSettingsDlg::AddDeviceNode(D& device, const CBoardNode& board, QTreeWidgetItem* root) {
    // The board's own text, byte for byte: " 1" or "01" is not board 1.
    if (device.BoardID != board.GetBoardID()) return false;
    device.m_tree.hBoard = root;
    // This handle is the way back from the tree to the device: AddItems hangs the settings under
    // it, and EditSelectedSetting compares it with the parent of the selected item.
    device.m_tree.hDevice = m_tree.InsertItem(root, ToQ(device.DeviceType), kInitItemDevice,
                                              kImageKey, kImageKeySelected);
    return true;
}

template <class D>
void CInitSettingsDlg::AddItems(D& device, const std::vector<CSettingItem>& items) {
    auto* node = static_cast<QTreeWidgetItem*>(device.m_tree.hDevice);
    // The handle is filed under the item's key, so keys must differ within a device: of two items
    // with the same key both would show, but only the later one could be reached.
    for (const CSettingItem& item : items)
        device.m_tree.hSettings[item.key] =
            m_tree.InsertItem(node, ToQ(item.text), item.ItemData(), kImageKey, kImageKeySelected);
}

// The handles are cleared before the tree, because clear() deletes the items and a handle kept
// beyond that would dangle. The visitor returns false to go on to the next device; true would end
// the visit.
void CInitSettingsDlg::ForgetItems() {
    m_source.InitSettingsDevices().VisitDevices([](auto& d, DeviceKind) {
        d.m_tree.Clear();
        return false;
    });
    m_tree.clear();
}

void CInitSettingsDlg::Load() {
    // The dialog can be loaded more than once, so the items of an earlier showing must go before
    // new ones are inserted.
    ForgetItems();
    m_tree.CreateImageList();
    for (const auto& boardPtr : m_source.InitSettingsBoards()) {
        const CBoardNode& board = *boardPtr;
        QTreeWidgetItem* root = m_tree.InsertItem(
            nullptr, ToQ("Board" + board.GetBoardID() + " = " + board.GetBoardName()),
            kInitItemBoard, kImageBoard, kImageBoard);
        // Every board visits all devices, and AddDeviceNode refuses those of other boards. With
        // boards "1" and "2", a device with BoardID "2" is passed over in the first round and
        // inserted in the second; a device whose ID matches no board gets no node.
        m_source.InitSettingsDevices().VisitDevices([&](auto& d, DeviceKind kind) {
            if (AddDeviceNode(d, board, root)) AddItems(d, SettingItemsOf(d, kind));
            return false;
        });
    }
}

void CInitSettingsDlg::OnDblclkTree() {
    EditSelectedSetting();
}

void CInitSettingsDlg::EditSelectedSetting() {
    QTreeWidgetItem* item = m_tree.currentItem();
    const unsigned itemData = CInitSettingsTree::ItemData(item);
    if (!item || !IsInitItemData(itemData)) return;
    const QTreeWidgetItem* parent = item->parent();
    if (!parent) return; // a board root
    // The first device whose node is the item's parent owns the item.
    m_source.InitSettingsDevices().VisitDevices([&](auto& d, DeviceKind kind) {
        // For a selected device node the parent is a board root, which is no device's hDevice, so
        // the visit ends without an edit.
        if (d.m_tree.hDevice != parent) return false;
        EditSetting(d, kind, itemData, *this);
        return true;
    });
}

// Shows the dialog that belongs to editor and returns 1 after OK, otherwise 0. The Channel List
// and Expansion Panels dialogs are not in the table because they need the device itself;
// RunChannelList and RunExpansionPanels hand it to them.
int CInitSettingsDlg::Run(SettingEditor editor) {
    using E = SettingEditor;
    const std::pair<SettingEditor, CDataDialog*> dialogs[] = {
        {E::LdsString, &m_ldsStringDlg},
        {E::ErrorControl, &m_errorControlDlg},
        {E::BufferConfig, &m_bufferConfigDlg},
        {E::DataTransfer, &m_dataTransferDlg},
        {E::DmaChannel, &m_dmaChannelDlg},
        {E::InterruptLevel, &m_interruptLevelDlg},
        {E::InputConfig, &m_inputConfigDlg},
        {E::OutputConfig, &m_outputConfigDlg},
        {E::DataRange, &m_dataRangeDlg},
        {E::Clock, &m_clockDlg},
        {E::Trigger, &m_triggerDlg},
        {E::Gate, &m_gateDlg},
        {E::Burst, &m_burstDlg},
        {E::Filter, &m_filterDlg},
        {E::CounterParams, &m_counterParamsDlg},
    };
    for (const auto& [which, dialog] : dialogs)
        if (which == editor) return dialog->DoModal() == QDialog::Accepted ? 1 : 0;
    // An editor without an entry in the table counts as cancelled.
    return 0;
}

int CInitSettingsDlg::RunChannelList(CAdcLogicalDevice& device) {
    // The device must be set before DoModal because Load creates the handler from it. It is taken
    // back afterwards, as the dialog lives on and must not keep a pointer to a device it no longer
    // edits.
    m_channelListDlg.SetDevice(&device);
    const int result = m_channelListDlg.DoModal();
    m_channelListDlg.SetDevice(nullptr);
    return result == QDialog::Accepted ? 1 : 0;
}

int CInitSettingsDlg::RunExpansionPanels(CAdcLogicalDevice& device) {
    // The device is lent for this one run only, as in RunChannelList.
    m_expansionPanelsDlg.m_pDevice = &device;
    const int result = m_expansionPanelsDlg.DoModal();
    m_expansionPanelsDlg.m_pDevice = nullptr;
    return result == QDialog::Accepted ? 1 : 0;
}

void CInitSettingsDlg::SetItemText(TreeItemHandle item, const std::string& text) {
    if (item) static_cast<QTreeWidgetItem*>(item)->setText(0, ToQ(text));
}

void CInitSettingsDlg::OnHelpInfo(const QPoint& globalPos) {
    // itemAt expects viewport coordinates, so the screen position is converted first.
    QTreeWidgetItem* item = m_tree.itemAt(m_tree.viewport()->mapFromGlobal(globalPos));
    // The item's data doubles as its help context, and 0 means there is none to show.
    const unsigned context = CInitSettingsTree::ItemData(item);
    if (context == 0) return; // the request itself carries no context here
    AppHelp(context, HELP_CONTEXT);
}

void CInitSettingsDlg::accept() {
    // Counterpart of CreateImageList in Load, which makes the list anew for the next showing.
    m_tree.DeleteImageList();
    m_source.InitSettingsDevices().CommitAll();
    m_source.MarkInitSettingsModified();
    // Comes after the commit and before the dialog closes, so the devices do not go on holding
    // handles of a tree that is no longer shown.
    ForgetItems();
    CDataDialog::accept();
}

void CInitSettingsDlg::reject() {
    m_tree.DeleteImageList();
    m_source.InitSettingsDevices().RevertAll();
    ForgetItems();
    CDataDialog::reject();
}

} // namespace vcfg
