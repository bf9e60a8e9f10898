/*
 * Edits an address text in an editable combo box. The caller fills m_strAddress and m_addressList,
 * runs DoModal, and reads m_strAddress back after OK; Cancel leaves it as it was.
 */
#include "ioaddressdlg.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vcfg {

CIoAddressDlg::CIoAddressDlg(QWidget* parent) : CDataDialog(parent), m_combo(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Board ISA Address"));
    m_combo->setObjectName(QStringLiteral("combo1007"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Hex:"), this));
    row->addWidget(m_combo, 1);
    auto* buttons = ButtonBox();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void CIoAddressDlg::Load() {
    m_combo->clear();
    const QString address = QString::fromStdString(m_strAddress);
    m_combo->setEditText(address);
    // Without a list, the address stays in the box as given.
    if (m_addressList.empty()) return;
    for (const std::string& text : m_addressList)
        m_combo->addItem(QString::fromStdString(text));
    int found = m_combo->findText(address, Qt::MatchFixedString); // whole text, any case
    // Selecting also replaces the text with the entry's spelling: "2a0" becomes "2A0" if the list
    // has it so.
    m_combo->setCurrentIndex(found);
    if (found < 0) m_combo->clearEditText();
}

void CIoAddressDlg::Store() {
    m_strAddress = m_combo->currentText().toStdString();
}

} // namespace vcfg
