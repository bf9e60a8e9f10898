// About Kurvo, from the main window's system menu.
#pragma once

#include <QDialog>

class CKurvoAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CKurvoAboutDlg(QWidget* parent = nullptr);
};
