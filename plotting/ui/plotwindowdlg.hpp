// A secondary plot window: a modeless copy of the plot view with a panel and a Plot menu of its
// own, fed with the same buffers as the main window. Window k sits in the main window's slot
// k - 1.
#pragma once

#include "plotpanel.hpp"
#include "resizabledlg.hpp"

class CKurvoDlg;
class QFrame;

class CPlotWindowDlg : public CResizableDlg {
    Q_OBJECT

  public:
    CPlotWindowDlg(CKurvoDlg* main, int windowNumber);
    ~CPlotWindowDlg() override;

    bool OnInitDialog() override;
    bool OnCmdMsg(int id) override;
    void OnSize(int cx, int cy) override;
    // The panel first (which saves its settings), then the placement.
    void OnDestroy() override;
    // Esc and the close box: the slot is emptied and the window goes.
    void OnCancel();

    CPlotPanel& Panel() { return panel_; }

  protected:
    void reject() override { OnCancel(); }

  private:
    CKurvoDlg* main_;
    QFrame* line_ = nullptr;
    QFrame* placeholder_ = nullptr;
    CPlotPanel panel_;
};
