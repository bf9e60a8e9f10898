// Captions: the three titles of a plot panel, each used only when its "Specify" box is ticked.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

class CCaptionsDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CCaptionsDlg(QWidget* parent = nullptr);

    std::string plotTitle, xAxisTitle, yAxisTitle;
    int specifyPlot = 0, specifyX = 0, specifyY = 0;

    // The members into the controls; each edit enabled only when specified.
    void OnInitDialog();
    // A "Specify" box clicked: its edit follows it.
    void OnSpecify();

    QLineEdit* Edit(int title) const; // 0 plot, 1 X axis, 2 Y axis
    QCheckBox* Specify(int title) const;

  public slots:
    void accept() override; // OK: the controls into the members

  private:
    QLineEdit* edits_[3] = {};
    QCheckBox* boxes_[3] = {};
};
