// Select Channel: one line per channel, enabled when the channel is in the device's list;
// one line at most is ticked. A right click or a double click opens the channel's Plot Style.
#pragma once

#include <QListWidget>

#include "channelstyle.hpp"
#include "kurvosettings.hpp"
#include "resizabledlg.hpp"

class CSelectChannelDlg;
class QGroupBox;
class QPushButton;

class CChannelCheckList : public QListWidget {
    Q_OBJECT

  public:
    explicit CChannelCheckList(CSelectChannelDlg* owner, QWidget* parent);
    // One line per channel, enabled when available; of the selected available channels
    // only the highest stays ticked.
    void Fill();
    // Only for an enabled line: clears every tick and ticks that line.
    void CheckOnly(int line);
    // The first line whose rectangle, less 20 pixels at its right edge, holds the point
    // (borders included); -1 for none.
    int HitLine(const QPoint& point) const;
    bool IsChecked(int line) const;
    bool IsEnabled(int line) const;
    void SetChecked(int line, bool checked);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void EditStyle(const QPoint& point);
    CSelectChannelDlg* owner_;
};

class CSelectChannelDlg : public CResizableDlg {
    Q_OBJECT

  public:
    explicit CSelectChannelDlg(QWidget* parent = nullptr);
    void SetChannels(kurvo::ChannelStyles* styles, kurvo::CustomColors* colors);
    bool OnInitDialog() override;
    // Runs the Plot Style dialog for a channel and stores its answer.
    void RunPlotStyle(int channel);

    bool Changed() const { return changed_; }
    kurvo::ChannelStyles* Styles() const { return styles_; }
    CChannelCheckList* List() const { return list_; }
    QGroupBox* Group() const { return group_; }
    void OnClearAll();
    void OnSelectAll();

  public slots:
    void accept() override;         // OK: the ticks become the selected flags
    void done(int result) override; // the window ends: its placement is kept

  private:
    QGroupBox* group_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    CChannelCheckList* list_ = nullptr;
    kurvo::ChannelStyles* styles_ = nullptr;
    kurvo::CustomColors* colors_ = nullptr;
    bool changed_ = false;
};
