// The combo box that the channel grid lays over one cell while it is edited. It offers the
// cell's options, accepts only typed beginnings of them, and ends the edit when it loses the
// focus: Enter or a choice from the list applies the text, Esc cancels. It deletes itself.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace vcfg {

class CChannelGridCtrl;

class CInPlaceCombo : public QComboBox {
    Q_OBJECT

  public:
    CInPlaceCombo(CChannelGridCtrl* grid, int row, int column, const QStringList& options,
                  const QString& text);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    const QStringList& Options() const { return m_options; }
    bool Cancelled() const { return m_bCancel; }

    // Ends the edit as Esc does, or as Enter does.
    void Cancel();
    void Accept();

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

  private:
    void EndEdit();

    CChannelGridCtrl* m_pGrid;
    int m_nRow;
    int m_nColumn;
    QStringList m_options;
    QString m_strText;
    bool m_bCancel = false;
    bool m_bEnded = false;
};

} // namespace vcfg
