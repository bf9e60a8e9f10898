// The combo box that the channel grid lays over one cell while it is edited. It offers the
// cell's options, accepts only typed beginnings of them and completes what is typed to the
// first option it begins, and ends the edit when it loses the focus: Enter or a choice from
// the list applies the option, Esc cancels. Text that begins no option is refused where the
// user sees it: a beep, the list dropped down and a tip that says why. It deletes itself.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace vcfg {

class CChannelGridCtrl;

class CInPlaceCombo : public QComboBox {
    Q_OBJECT

  public:
    CInPlaceCombo(CChannelGridCtrl* grid, int row, int column, const QStringList& options,
                  const QString& text);
    ~CInPlaceCombo() override;

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    const QStringList& Options() const { return m_options; }
    bool Cancelled() const { return m_bCancel; }

    // Ends the edit as Esc does, or as Enter does. Enter on text that names no option (nor
    // begins one) refuses it and the edit goes on; false then.
    void Cancel();
    bool Accept();

    // The option that text names, or else the first it begins (without regard to case);
    // empty when there is none.
    QString OptionFor(const QString& text) const;
    // Why the last text was refused (empty: nothing refused yet).
    const QString& Refusal() const { return m_strRefusal; }
    // Refuses text visibly: a beep, the list dropped down and the reason shown in a note
    // over the cell, which stays until the next accepted key or the end of the edit.
    void Refuse(const QString& reason);
    // The note that shows the reason (null while nothing is refused).
    QLabel* RefusalNote() const { return m_pNote.data(); }
    // True while the key being handled deletes text (no completion then).
    bool Deleting() const { return m_bDeleting; }

    // The grid is going: the edit ends without a report.
    void DetachFromGrid() {
        m_pGrid = nullptr;
        m_bEnded = true;
    }

    // Closing the list ends the edit with what the combo then shows.
    void hidePopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EndEdit();
    void HideNote();

    CChannelGridCtrl* m_pGrid;
    int m_nRow;
    int m_nColumn;
    QStringList m_options;
    QString m_strText;
    QString m_strRefusal;
    QPointer<QLabel> m_pNote;
    bool m_bCancel = false;
    bool m_bEnded = false;
    bool m_bDeleting = false;
};

} // namespace vcfg
