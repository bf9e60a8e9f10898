// Dialog 140, "Channel Range": the DMA families' way to choose their channel list as a range
// (or, in mode 1, as one single channel). The caller sets start, end and mode before running
// it and reads them after OK.
#pragma once

#include <memory>

#include "channelrange.hpp"
#include "datadialog.hpp"

class QCheckBox;
class QComboBox;

namespace vcfg {

class CChannelComboAdapter;

class CChannelRangeDlg : public CDataDialog {
    Q_OBJECT

  public:
    explicit CChannelRangeDlg(QWidget* parent = nullptr);
    ~CChannelRangeDlg() override;

    // The dialog's initialisation from start, end and mode.
    void Load() override;
    // What OK takes: the chosen start and end.
    void Store() override;
    void OnSingleChannel();

    CChannelRange m_range;

    QCheckBox& SingleChannel() const { return *m_pSingle; }
    QComboBox& StartCombo() const { return *m_pStart; }
    QComboBox& EndCombo() const { return *m_pEnd; }

  private:
    QCheckBox* m_pSingle;
    QComboBox* m_pStart;
    QComboBox* m_pEnd;
    std::unique_ptr<CChannelComboAdapter> m_startAdapter;
    std::unique_ptr<CChannelComboAdapter> m_endAdapter;
    std::unique_ptr<CChannelRangeForm> m_form;
};

// Runs the dialog over the active window for range; true after OK.
bool RunChannelRangeDlg(CChannelRange& range);

} // namespace vcfg
