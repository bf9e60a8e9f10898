/*
 * Shows the boards as root items and turns the dialog's two outcomes into a commit or a revert of
 * the frame's devices. DoModal calls Load at each opening, and both outcomes empty the tree again.
 * While it lives, the dialog publishes itself and its tree through the application object.
 */
#include "initsettingsplaceholder.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

#include "vornconfigapp.hpp"

namespace vcfg {

namespace {

constexpr unsigned kItemInitBoard = 0x80660c00u;

} // namespace

CInitSettingsPlaceholder::CInitSettingsPlaceholder(CMainFrameModel& frame, QWidget* parent)
    : CDataDialog(parent), m_frame(frame), m_tree(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("VORN Initialization Settings"));
    m_tree->setObjectName(QStringLiteral("tree1000"));
    m_tree->header()->hide();
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CInitSettingsPlaceholder::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInitSettingsPlaceholder::reject);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    if (CVornConfigApp* app = TheApp()) {
        app->m_pInitSettingsDlg = this;
        app->m_pInitTree = m_tree;
    }
}

CInitSettingsPlaceholder::~CInitSettingsPlaceholder() {
    // Both pointers were set together, so one test decides for both; a dialog registered later
    // keeps its own.
    if (CVornConfigApp* app = TheApp(); app && app->m_pInitSettingsDlg == this) {
        app->m_pInitSettingsDlg = nullptr;
        app->m_pInitTree = nullptr;
    }
}

void CInitSettingsPlaceholder::Load() {
    m_tree->clear();
    for (const auto& board : m_frame.m_boards) {
        auto* root = new QTreeWidgetItem(m_tree);
        // A board with ID "0" and name "Main" reads "Board0 = Main".
        root->setText(0, QString::fromStdString("Board" + board->GetBoardID() + " = " +
                                                board->GetBoardName()));
        root->setData(0, Qt::UserRole, kItemInitBoard);
    }
}

// Commits and sets the modified flag before the base class stores and closes.
void CInitSettingsPlaceholder::accept() {
    m_frame.m_devices.CommitAll();
    m_frame.m_bInitSettingsModified = 1;
    m_tree->clear();
    CDataDialog::accept();
}

// Qt also calls this for Escape and the close box, so those revert the devices too.
void CInitSettingsPlaceholder::reject() {
    m_frame.m_devices.RevertAll();
    m_tree->clear();
    CDataDialog::reject();
}

} // namespace vcfg
