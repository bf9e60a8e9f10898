/*
 * Edits the logging options in the dialog's own members, which the caller fills before
 * OnInitDialog and reads back after acceptance. UpdateData carries the controls into the members
 * as a whole or not at all. Both OK and a click on Enable go through it.
 */
#include "logparamsdlg.hpp"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "kurvosettings.hpp"
#include "prompts.hpp"
#include "scrollbody.hpp"
#include "vornplat/numbers.h"

CLogParamsDlg::CLogParamsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CLogParamsDlg");
    setWindowTitle("Logging Parameters");
    QWidget* body = kurvo::MakeScrollingBody(this);
    auto* stamps = new QGroupBox("Time Stamp", body);
    stamps->setGeometry(7, 7, 190, 90);
    enableBox_ = new QCheckBox("Enable", stamps);
    enableBox_->setGeometry(10, 22, 100, 22);
    auto* label = new QLabel("Interval", stamps);
    label->setGeometry(10, 55, 60, 22);
    intervalEdit_ = new QLineEdit(stamps);
    intervalEdit_->setGeometry(75, 53, 100, 24);
    auto* format = new QGroupBox("File Format", body);
    format->setGeometry(205, 7, 160, 90);
    // The two buttons share a group box as parent, which makes them exclude each other.
    formattedButton_ = new QRadioButton("Formatted Text", format);
    formattedButton_->setGeometry(10, 22, 140, 22);
    commaButton_ = new QRadioButton("Comma Separated", format);
    commaButton_->setGeometry(10, 52, 140, 22);
    kurvo::FinishOkCancelBody(this, QSize(372, 100));
    // clicked is sent for the user's clicks and not for setChecked, so OnInitDialog can fill the
    // box without UpdateData reading an interval edit that is not filled yet.
    connect(enableBox_, &QCheckBox::clicked, this, &CLogParamsDlg::OnEnable);
}

void CLogParamsDlg::OnInitDialog() {
    enableBox_->setChecked(timeStamping != 0);
    formattedButton_->setChecked(formattedText != 0);
    commaButton_->setChecked(commaSeparated != 0);
    intervalEdit_->setText(QString::number(interval));
    intervalEdit_->setEnabled(timeStamping != 0);
}

bool CLogParamsDlg::UpdateData() {
    const std::string text = intervalEdit_->text().trimmed().toStdString();
    const char* end = nullptr;
    const long value = vp::ParseLong32(text.c_str(), &end);
    // The whole text must be a number: "12x" stops at the x and is refused.
    if (text.empty() || end == text.c_str() || *end != '\0') {
        kurvo::Message("Please enter an integer.", kurvo::Buttons::Ok, kurvo::Icon::Warning);
        return false;
    }
    if (value < kurvo::kMinStampInterval || value > kurvo::kMaxStampInterval) {
        kurvo::Message("Please enter an integer between 1 and 1000000.", kurvo::Buttons::Ok,
                       kurvo::Icon::Warning);
        return false;
    }
    // Members change only after both checks, so a refused interval leaves all four as they were.
    interval = int(value);
    timeStamping = enableBox_->isChecked();
    formattedText = formattedButton_->isChecked();
    commaSeparated = commaButton_->isChecked();
    return true;
}

void CLogParamsDlg::OnEnable() {
    // The result is ignored: after a refused interval the edit still follows the box.
    UpdateData();
    intervalEdit_->setEnabled(enableBox_->isChecked());
}

void CLogParamsDlg::accept() {
    if (UpdateData()) QDialog::accept();
}
