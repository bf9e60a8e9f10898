/*
 * Builds a fixed window with an icon beside the version text and an OK button below; it holds no
 * data to load or store.
 */
#include "aboutdlg.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace vcfg {

CAboutDlg::CAboutDlg(QWidget* parent) : CDataDialog(parent) {
    setWindowTitle(QStringLiteral("About VornConfig"));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("VornConfig Version 1.0"), this);
    text->setObjectName(QStringLiteral("version"));
    auto* buttons = ButtonBox(QDialogButtonBox::Ok);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    // The stretch factor gives spare width to the text, so the icon stays at the left edge.
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace vcfg
