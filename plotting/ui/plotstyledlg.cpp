#include "plotstyledlg.hpp"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "scrollbody.hpp"

using namespace kurvo;

namespace {

// The colour chooser as a part of the dialog. As a dialog of its own it would take Esc (and
// hide itself, leaving the dialog open around an empty place) and Enter (and do nothing): both
// go on to the dialog, whose Cancel and OK they press wherever the focus is, and the chooser
// stays whole while the dialog is open. Its own buttons are pressed by Space, never by Enter.
class ColorChooser final : public QColorDialog {
  public:
    explicit ColorChooser(QWidget* parent) : QColorDialog(parent) {
        setWindowFlags(Qt::Widget);
        setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setAutoDefault(false);
    }
    void done(int) override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (plain) {
                event->ignore();
                return;
            }
            break;
        default:
            break;
        }
        QColorDialog::keyPressEvent(event);
    }
};

// The radio buttons' texts, as the template has them.
constexpr const char* kStyleTexts[5] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDor"};

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
ColorRef FromQColor(const QColor& c) {
    return Rgb(c.red(), c.green(), c.blue());
}

} // namespace

CPlotStyleDlg::CPlotStyleDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CPlotStyleDlg");
    QWidget* body = MakeScrollingBody(this);
    chooser_ = new ColorChooser(body);
    const int top = chooser_->sizeHint().height() + 5;
    const int width = std::max(chooser_->sizeHint().width(), 360);
    chooser_->setGeometry(0, 0, width, top - 5);

    auto* styles = new QGroupBox("Line Style", body);
    styles->setGeometry(7, top, 120, 150);
    for (int s = 0; s < 5; ++s) {
        styleButtons_[std::size_t(s)] = new QRadioButton(kStyleTexts[s], styles);
        styleButtons_[std::size_t(s)]->setGeometry(10, 20 + 25 * s, 100, 22);
    }
    auto* thicknessLabel = new QLabel("Thickness", body);
    thicknessLabel->setGeometry(140, top + 5, 80, 20);
    thicknessBox_ = new QComboBox(body);
    thicknessBox_->setGeometry(140, top + 25, 80, 24);
    auto* symbolLabel = new QLabel("Symbol", body);
    symbolLabel->setGeometry(240, top + 5, 100, 20);
    symbolBox_ = new QComboBox(body);
    symbolBox_->setGeometry(240, top + 25, 110, 24);
    // Enter accepts, wherever the focus is.
    FinishOkCancelBody(this, QSize(width, top + 155)).cancel->setAutoDefault(false);

    connect(styleButtons_[0], &QRadioButton::clicked, this, &CPlotStyleDlg::OnSolid);
    for (int s = 1; s < 5; ++s)
        connect(styleButtons_[std::size_t(s)], &QRadioButton::clicked, this,
                &CPlotStyleDlg::OnBrokenStyle);
    // Only the user's choice changes the thickness, as the box's own notification does.
    connect(thicknessBox_, &QComboBox::activated, this, &CPlotStyleDlg::OnThicknessChanged);
}

void CPlotStyleDlg::OnInitDialog() {
    if (customColors)
        for (int i = 0; i < kCustomColors; ++i)
            QColorDialog::setCustomColor(i, ToQColor((*customColors)[std::size_t(i)]));
    thicknessBox_->clear();
    for (int t = 1; t <= 5; ++t)
        thicknessBox_->addItem(QString::number(t));
    thicknessBox_->setCurrentIndex(std::clamp(thickness, 1, 5) - 1);
    symbolBox_->clear();
    for (const char* name : kSymbolNames)
        symbolBox_->addItem(name);
    symbolBox_->setCurrentIndex(std::clamp(symbol, 0, 4));
    if (lineStyle >= 1 && lineStyle <= 4) {
        styleButtons_[std::size_t(lineStyle)]->setChecked(true);
        thicknessBox_->setEnabled(false);
        thicknessBox_->setCurrentIndex(0);
    } else {
        styleButtons_[0]->setChecked(true);
        thicknessBox_->setEnabled(true);
    }
    chooser_->setCurrentColor(ToQColor(color));
    setWindowTitle(QString("Channel %1 Plot Style").arg(channel));
}

void CPlotStyleDlg::OnSolid() {
    thicknessBox_->setEnabled(true);
    thicknessBox_->setCurrentIndex(std::clamp(thickness, 1, 5) - 1);
}

void CPlotStyleDlg::OnBrokenStyle() {
    thicknessBox_->setEnabled(false);
    thicknessBox_->setCurrentIndex(0); // the stored thickness stays
}

void CPlotStyleDlg::OnThicknessChanged(int index) {
    thickness = index + 1;
}

void CPlotStyleDlg::accept() {
    for (int s = 0; s < 5; ++s)
        if (styleButtons_[std::size_t(s)]->isChecked()) lineStyle = s;
    color = FromQColor(chooser_->currentColor());
    symbol = std::max(symbolBox_->currentIndex(), 0);
    if (customColors)
        for (int i = 0; i < kCustomColors; ++i)
            (*customColors)[std::size_t(i)] = FromQColor(QColorDialog::customColor(i));
    QDialog::accept();
}
