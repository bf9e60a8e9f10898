// The settings dialogs that share a body and differ only in their texts: the DMA Channel
// Selections body (145), which also serves the Interrupt Level (146), Input Configuration
// (147) and Output Configuration (158) dialogs; the Data Tranfer Configurations body (144),
// which also serves the Gate Selections dialog (154); and the Board User String dialog (136)
// of a logical device, whose body is the user string dialog of the boards.
#pragma once

#include "datadialog.hpp"
#include "settingsdlgcontrols.hpp"
#include "settingsdlgdata.hpp"
#include "userstringdlg.hpp"

class QComboBox;

namespace vcfg {

// The texts of a choice dialog: its caption, the label of each choice, and its frame.
struct CChoiceDialogText {
    const char* caption;
    const char* first;
    const char* second;
    DialogFrame frame;
};

inline constexpr CChoiceDialogText kDmaChannelText{"DMA Channel Selections", "DMA Channel",
                                                   nullptr, DialogFrame::CaptionSystemModal};
inline constexpr CChoiceDialogText kInterruptLevelText{
    "Interrupt Level Selections", "Interrupt Level", nullptr, DialogFrame::CaptionSystemModal};
inline constexpr CChoiceDialogText kInputConfigText{"Input Configuration Seletions",
                                                    "Input Configuration", nullptr,
                                                    DialogFrame::CaptionSystemModal};
inline constexpr CChoiceDialogText kOutputConfigText{"Output Configuration Seletions",
                                                     "Output Configuration", nullptr,
                                                     DialogFrame::CaptionSystemModal};
inline constexpr CChoiceDialogText kDataTransferText{"Data Tranfer Configurations",
                                                     "Data Tranfer Method", "Cycle Mode",
                                                     DialogFrame::CaptionOnly};
inline constexpr CChoiceDialogText kGateText{"Gate Selections", "Gate Source",
                                             "Gate Source Level", DialogFrame::CaptionSystemModal};

// One choice (combo 1007).
class COneChoiceDlg : public CDataDialog, public COneChoiceData {
    Q_OBJECT

  public:
    COneChoiceDlg(const CChoiceDialogText& text, QWidget* parent);

    void Load() override;
    void Store() override;

  private:
    QComboBox* m_choice;
};

// Two choices (combos 1007 and 1008).
class CTwoChoiceDlg : public CDataDialog, public CTwoChoiceData {
    Q_OBJECT

  public:
    CTwoChoiceDlg(const CChoiceDialogText& text, QWidget* parent);

    void Load() override;
    void Store() override;

  private:
    QComboBox* m_first;
    QComboBox* m_second;
};

// A body with the texts of one dialog.
template <class Body, const CChoiceDialogText& Text> class CChoiceDlg : public Body {
  public:
    explicit CChoiceDlg(QWidget* parent = nullptr) : Body(Text, parent) {}
};

using CDmaChannelDlg = CChoiceDlg<COneChoiceDlg, kDmaChannelText>;
using CInterruptLevelDlg = CChoiceDlg<COneChoiceDlg, kInterruptLevelText>;
using CInputConfigDlg = CChoiceDlg<COneChoiceDlg, kInputConfigText>;
using COutputConfigDlg = CChoiceDlg<COneChoiceDlg, kOutputConfigText>;
using CDataTransferDlg = CChoiceDlg<CTwoChoiceDlg, kDataTransferText>;
using CGateDlg = CChoiceDlg<CTwoChoiceDlg, kGateText>;

// Dialog 136, "Board User String": a logical device's user string (LdsString). A class of its
// own, so that a running dialog can be told by its type.
class CLdsStringDlg : public CUserStringDlg {
    Q_OBJECT

  public:
    explicit CLdsStringDlg(QWidget* parent = nullptr);
};

} // namespace vcfg
