// A secondary plot window: a modeless copy of the plot view with a panel and a Plot menu of its
// own, fed with the same buffers as the main window. It shows what it is given of the main
// window's opening; the plot-window slots own it (plotwindows.hpp).
#pragma once

#include <QIcon>
#include <QString>

#include "plotpanel.hpp"
#include "resizabledlg.hpp"

class PlotSource;
class QFrame;

// What a plot window shows of the main window's opening: the board whose sections keep its
// settings and placement, the board text of its title, and the main window's icon.
struct PlotWindowBoard {
    int number = -1;
    QString text;
    QIcon icon;
};

class CPlotWindowDlg : public CResizableDlg {
    Q_OBJECT

  public:
    // Window windowNumber of the board, its panel reading the opening from source.
    CPlotWindowDlg(PlotSource* source, int windowNumber, const PlotWindowBoard& board,
                   QWidget* parent);
    ~CPlotWindowDlg() override;

    bool OnInitDialog() override;
    bool OnCmdMsg(int id) override;
    void OnSize(int cx, int cy) override;
    // The panel first (which saves its settings), then the placement.
    void OnDestroy() override;
    // Esc and the close box: Closing empties the slot, then the window goes.
    void OnCancel();

    CPlotPanel& Panel() { return panel_; }

  signals:
    // The window closes by its own command and is deleted soon after.
    void Closing();

  protected:
    void reject() override { OnCancel(); }

  private:
    QString boardText_;
    QIcon icon_;
    QFrame* line_ = nullptr;
    QFrame* placeholder_ = nullptr;
    CPlotPanel panel_;
};
