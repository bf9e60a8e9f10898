// Stands in for the Initialization Settings dialog until the initialization settings editor
// provides it: the boards of the configuration as the roots of an otherwise empty tree, and
// the dialog's OK (commit every device, mark the settings modified) and Cancel (revert).
#pragma once

#include "datadialog.hpp"
#include "mainframemodel.hpp"

class QTreeWidget;

namespace vcfg {

class CInitSettingsPlaceholder : public CDataDialog {
    Q_OBJECT

  public:
    explicit CInitSettingsPlaceholder(CMainFrameModel& frame, QWidget* parent = nullptr);
    ~CInitSettingsPlaceholder() override;

    void Load() override;
    void accept() override;
    void reject() override;

    QTreeWidget* Tree() const { return m_tree; }

  private:
    CMainFrameModel& m_frame;
    QTreeWidget* m_tree;
};

} // namespace vcfg
