// Dialog 134: a board's I/O base address, chosen from a list or typed (combo box 1007).
#pragma once

#include <string>
#include <vector>

#include "datadialog.hpp"

class QComboBox;

namespace vcfg {

class CIoAddressDlg : public CDataDialog {
    Q_OBJECT

  public:
    explicit CIoAddressDlg(QWidget* parent = nullptr);
    // The address text goes into the box; with a list, the entry equal to it (any case) is
    // selected, and when none is, the box is left empty.
    void Load() override;
    void Store() override;
    void ClearAddressList() { m_addressList.clear(); }

    QComboBox* Combo() const { return m_combo; }

    std::string m_strAddress;
    std::vector<std::string> m_addressList;

  private:
    QComboBox* m_combo;
};

} // namespace vcfg
