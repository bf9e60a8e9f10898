#include "userstringdlg.hpp"

#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "configprompts.hpp"

namespace vcfg {

namespace {

// An edit that asks for room to show a text of the dialog's limit whole, as far as the
// screen allows (a longer text scrolls in it).
class CUserStringEdit : public QLineEdit {
  public:
    explicit CUserStringEdit(QWidget* parent) : QLineEdit(parent) {}

    QSize sizeHint() const override {
        QSize hint = QLineEdit::sizeHint();
        // The base hint holds 17 characters; the frame and margins around them stay.
        const QFontMetrics metrics = fontMetrics();
        const int around = hint.width() - metrics.horizontalAdvance(QString(17, QLatin1Char('x')));
        int width = metrics.averageCharWidth() * (CUserStringDlg::kMaxChars + 4) + around;
        if (const QScreen* s = screen())
            width = std::min(width, s->availableGeometry().width() * 3 / 4);
        hint.setWidth(std::max(hint.width(), width));
        return hint;
    }
};

} // namespace

CUserStringDlg::CUserStringDlg(const QString& caption, QWidget* parent)
    : CDataDialog(parent), m_edit(new CUserStringEdit(this)) {
    setWindowTitle(caption);
    m_edit->setObjectName(QStringLiteral("edit1003"));
    m_edit->setMaxLength(kMaxChars);
    auto* buttons = ButtonBox();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CUserStringDlg::Load() {
    QString text = QString::fromStdString(m_strText);
    // A longer text read from a file is shown whole rather than cut on OK.
    m_edit->setMaxLength(std::max<int>(kMaxChars, static_cast<int>(text.size())));
    m_edit->setText(text);
    m_edit->selectAll();
}

void CUserStringDlg::accept() {
    if (m_edit->text().size() > kMaxChars) {
        Message("Please enter no more than " + std::to_string(kMaxChars) + " characters.",
                Buttons::Ok, Icon::Warning);
        m_edit->setFocus();
        return;
    }
    CDataDialog::accept();
}

void CUserStringDlg::Store() {
    m_strText = m_edit->text().toStdString();
}

} // namespace vcfg
