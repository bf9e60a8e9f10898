/*
 * Moves three titles and their flags between the public members and three rows of controls. The
 * caller sets the members and OnInitDialog copies them into the controls; accept copies them back
 * before closing, so a cancelled dialog leaves the members unchanged. The arrays share one index
 * order: plot, X axis, Y axis.
 */
#include "captionsdlg.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "scrollbody.hpp"

namespace {

constexpr const char* kLabels[3] = {"Plot Title", "X Axis Title", "Y Axis Title"};

} // namespace

CCaptionsDlg::CCaptionsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CCaptionsDlg");
    setWindowTitle("Captions");
    QWidget* body = kurvo::MakeScrollingBody(this);
    // Rows are 35 pixels apart, so the edits start at heights 10, 45 and 80.
    for (int t = 0; t < 3; ++t) {
        auto* label = new QLabel(kLabels[t], body);
        label->setGeometry(10, 12 + 35 * t, 90, 22);
        edits_[t] = new QLineEdit(body);
        edits_[t]->setGeometry(100, 10 + 35 * t, 220, 24);
        boxes_[t] = new QCheckBox("Specify", body);
        boxes_[t]->setGeometry(330, 12 + 35 * t, 80, 22);
        connect(boxes_[t], &QCheckBox::clicked, this, &CCaptionsDlg::OnSpecify);
    }
    kurvo::FinishOkCancelBody(this, QSize(415, 115));
}

QLineEdit* CCaptionsDlg::Edit(int title) const {
    return title >= 0 && title < 3 ? edits_[title] : nullptr;
}
QCheckBox* CCaptionsDlg::Specify(int title) const {
    return title >= 0 && title < 3 ? boxes_[title] : nullptr;
}

void CCaptionsDlg::OnInitDialog() {
    const std::string* texts[3] = {&plotTitle, &xAxisTitle, &yAxisTitle};
    const int flags[3] = {specifyPlot, specifyX, specifyY};
    for (int t = 0; t < 3; ++t) {
        edits_[t]->setText(QString::fromStdString(*texts[t]));
        boxes_[t]->setChecked(flags[t] != 0);
    }
    // setChecked does not emit clicked, so the edits have to be enabled or disabled by a direct
    // call.
    OnSpecify();
}

void CCaptionsDlg::OnSpecify() {
    for (int t = 0; t < 3; ++t)
        edits_[t]->setEnabled(boxes_[t]->isChecked());
}

// The text of a disabled edit is stored too, so a title keeps its wording while its box is
// unticked.
void CCaptionsDlg::accept() {
    plotTitle = edits_[0]->text().toStdString();
    xAxisTitle = edits_[1]->text().toStdString();
    yAxisTitle = edits_[2]->text().toStdString();
    specifyPlot = boxes_[0]->isChecked();
    specifyX = boxes_[1]->isChecked();
    specifyY = boxes_[2]->isChecked();
    QDialog::accept();
}
