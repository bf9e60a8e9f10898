// A QComboBox as the channel-list rules see a combo: the Expansion Panels dialog hands its
// panel-type and fixed-gain combos to the handler through these adapters.
#pragma once

#include <string>

#include "channellistviews.hpp"

class QComboBox;

namespace vcfg {

class CChannelComboAdapter : public IChannelCombo {
  public:
    // combo: not owned; must outlive the adapter.
    explicit CChannelComboAdapter(QComboBox* combo) : m_pCombo(combo) {}

    void ResetContent() override;
    void AddString(const std::string& text) override;
    int GetCount() const override;
    std::string GetItemText(int index) const override;
    int GetCurSel() const override;
    void SetCurSel(int index) override;
    std::string GetText() const override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;

    QComboBox* Combo() const { return m_pCombo; }

  private:
    QComboBox* m_pCombo;
};

} // namespace vcfg
