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
    enable_ = new QCheckBox("Enable", stamps);
    enable_->setGeometry(10, 22, 100, 22);
    auto* label = new QLabel("Interval", stamps);
    label->setGeometry(10, 55, 60, 22);
    intervalEdit_ = new QLineEdit(stamps);
    intervalEdit_->setGeometry(75, 53, 100, 24);
    auto* format = new QGroupBox("File Format", body);
    format->setGeometry(205, 7, 160, 90);
    formatted_ = new QRadioButton("Formatted Text", format);
    formatted_->setGeometry(10, 22, 140, 22);
    comma_ = new QRadioButton("Comma Separated", format);
    comma_->setGeometry(10, 52, 140, 22);
    kurvo::FinishOkCancelBody(this, QSize(372, 100));
    connect(enable_, &QCheckBox::clicked, this, &CLogParamsDlg::OnEnable);
}

void CLogParamsDlg::OnInitDialog() {
    enable_->setChecked(timeStamping != 0);
    formatted_->setChecked(formattedText != 0);
    comma_->setChecked(commaSeparated != 0);
    intervalEdit_->setText(QString::number(interval));
    intervalEdit_->setEnabled(timeStamping != 0);
}

bool CLogParamsDlg::UpdateData() {
    const std::string text = intervalEdit_->text().trimmed().toStdString();
    const char* end = nullptr;
    const long value = vp::ParseLong32(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0') {
        kurvo::Message("Please enter an integer.", kurvo::Buttons::Ok, kurvo::Icon::Warning);
        return false;
    }
    if (value < kurvo::kMinStampInterval || value > kurvo::kMaxStampInterval) {
        kurvo::Message("Please enter an integer between 1 and 1000000.", kurvo::Buttons::Ok,
                       kurvo::Icon::Warning);
        return false;
    }
    interval = int(value);
    timeStamping = enable_->isChecked();
    formattedText = formatted_->isChecked();
    commaSeparated = comma_->isChecked();
    return true;
}

void CLogParamsDlg::OnEnable() {
    UpdateData();
    intervalEdit_->setEnabled(enable_->isChecked());
}

void CLogParamsDlg::accept() {
    if (UpdateData()) QDialog::accept();
}
