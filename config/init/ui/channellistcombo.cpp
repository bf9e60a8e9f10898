/*
 * Lets the channel-list rules drive a QComboBox through plain strings and indexes. Text crosses as
 * UTF-8 std::string, and index -1 stands for "nothing selected" throughout.
 */
#include "channellistcombo.hpp"

#include <QComboBox>

namespace vcfg {

void CChannelComboAdapter::ResetContent() {
    m_pCombo->clear();
    m_pCombo->setCurrentIndex(-1);
}

void CChannelComboAdapter::AddString(const std::string& text) {
    // Adding to an empty combo would select the new item; the rules select explicitly.
    const int selected = m_pCombo->currentIndex();
    m_pCombo->addItem(QString::fromStdString(text));
    // Only a missing selection is restored; an item that was selected keeps its index, because the
    // new one is appended behind it.
    if (selected < 0) m_pCombo->setCurrentIndex(-1);
}

int CChannelComboAdapter::GetCount() const {
    return m_pCombo->count();
}

std::string CChannelComboAdapter::GetItemText(int index) const {
    if (index < 0 || index >= m_pCombo->count()) return {};
    return m_pCombo->itemText(index).toStdString();
}

int CChannelComboAdapter::GetCurSel() const {
    return m_pCombo->currentIndex();
}

// An index outside the list clears the selection: with 3 items, 3 and -1 both end as -1.
void CChannelComboAdapter::SetCurSel(int index) {
    m_pCombo->setCurrentIndex(index >= 0 && index < m_pCombo->count() ? index : -1);
}

std::string CChannelComboAdapter::GetText() const {
    const int index = m_pCombo->currentIndex();
    return index < 0 ? std::string() : m_pCombo->itemText(index).toStdString();
}

void CChannelComboAdapter::Enable(bool enable) {
    m_pCombo->setEnabled(enable);
}

bool CChannelComboAdapter::IsEnabled() const {
    return m_pCombo->isEnabled();
}

} // namespace vcfg
