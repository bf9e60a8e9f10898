// The layout of Kurvo's dialogs of fixed controls, made to fit small screens: the controls sit
// on a body of the template's size inside a scroll area, above a row with the dialog's buttons
// at its right. The dialog opens as large as the body and grows no larger; held on a screen
// too small for it, it shrinks, the body scrolls and the buttons stay in view.
#pragma once

#include <QSize>
#include <vector>

class QDialog;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kurvo {

// Lays the dialog out and returns the body, the parent of its controls.
QWidget* MakeScrollingBody(QDialog* dialog);
// Sizes the body and puts the buttons (children of the dialog, made after the controls so
// that Tab reaches them last) into the row in the order given; the dialog takes its size.
void FinishScrollingBody(QDialog* dialog, const QSize& body,
                         const std::vector<QPushButton*>& buttons);

// The row of OK (the default button; it accepts) and Cancel (it rejects), made after the
// controls, under a body of the given size.
struct OkCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancel FinishOkCancelBody(QDialog* dialog, const QSize& body);

// The scroll area of a dialog laid out so, or null.
QScrollArea* ScrollAreaOf(const QDialog* dialog);

} // namespace kurvo
