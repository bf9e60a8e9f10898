// Logging Parameters: the layout of the log file and its time stamping.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class CLogParamsDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CLogParamsDlg(QWidget* parent = nullptr);

    int timeStamping = 0;
    int formattedText = 1;
    int commaSeparated = 0;
    int interval = 10;

    // The members into the controls; the interval edit is grayed without time stamping.
    void OnInitDialog();
    // "Enable" clicked: the data are taken and the interval edit follows the box.
    void OnEnable();
    // The controls into the members; false (with the message shown) for an interval that is
    // not a whole number from 1 to 1000000.
    bool UpdateData();

    QCheckBox* EnableBox() const { return enableBox_; }
    QLineEdit* IntervalEdit() const { return intervalEdit_; }
    QRadioButton* FormattedButton() const { return formattedButton_; }
    QRadioButton* CommaButton() const { return commaButton_; }

  public slots:
    void accept() override;

  private:
    QCheckBox* enableBox_ = nullptr;
    QLineEdit* intervalEdit_ = nullptr;
    QRadioButton* formattedButton_ = nullptr;
    QRadioButton* commaButton_ = nullptr;
};
