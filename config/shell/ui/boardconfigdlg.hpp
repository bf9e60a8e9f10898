// Dialog 102, "VORN Board Configurations": the environment's keys and every board's keys in
// one tree; double-click edits a key, Add Board and Delete Board change the board list, OK
// makes the edits the main frame's configuration and Cancel drops them.
#pragma once

#include "autoloaddlg.hpp"
#include "boardconfigmodel.hpp"
#include "boardconfigtree.hpp"
#include "boardstringdlg.hpp"
#include "datadialog.hpp"
#include "envstringdlg.hpp"
#include "ioaddressdlg.hpp"

class QPushButton;

namespace vcfg {

class CBoardConfigDlg : public CDataDialog {
    Q_OBJECT

  public:
    CBoardConfigDlg(CMainFrameModel& frame, QWidget* parent = nullptr);
    ~CBoardConfigDlg() override;

    // OnInitDialog: the working copies and the tree.
    void Load() override;
    // OK and Cancel (also Escape and the close box).
    void accept() override;
    void reject() override;

    // Double-click: edits the key of the selected item.
    void OnDblclkTree();
    void OnAddBoard();
    void OnDeleteBoard();
    // Help at a point of the screen: the item there gives the help context.
    void OnHelpInfo(const QPoint& globalPos);

    CBoardConfigTree& Tree() { return m_tree; }
    CBoardConfigModel& Work() { return m_work; }
    // The tree item of a board's key, or its branch (null when not shown).
    static QTreeWidgetItem* ItemOf(const CBoardNode& board, int key = -1);

    CEnvStringDlg m_envStringDlg;
    CAutoLoadDlg m_autoLoadDlg;
    CBoardStringDlg m_boardStringDlg;
    CIoAddressDlg m_ioAddressDlg;

  private:
    void OnOK();
    void OnCancel();
    void AddBoardItems(CBoardNode& board);
    // Brings the texts of a board's items up to date; the IoBaseAddr item comes and goes
    // with the board's address.
    void SyncBoardItems(CBoardNode& board);
    CBoardNode* FindBoard(const QTreeWidgetItem* branch) const;
    void EditEnvironmentKey(QTreeWidgetItem* item, unsigned key);
    void EditBoardKey(QTreeWidgetItem* item, unsigned key);
    void ForgetItems();

    CMainFrameModel& m_frame;
    CBoardConfigModel m_work;
    CBoardConfigTree m_tree;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace vcfg
