/*
 * Lays out one line of text and a default OK button in a window of fixed size; clicking the button
 * closes the dialog through accept.
 */
#include "aboutdlg.hpp"

#include <QLabel>
#include <QPushButton>

CKurvoAboutDlg::CKurvoAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CKurvoAboutDlg");
    setWindowTitle("About Kurvo");
    auto* text = new QLabel("Kurvo/KurvoPlus Version 1.11", this);
    text->setGeometry(20, 20, 220, 22);
    auto* ok = new QPushButton("OK", this);
    ok->setGeometry(250, 18, 75, 23);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CKurvoAboutDlg::accept);
    setFixedSize(340, 65);
}
