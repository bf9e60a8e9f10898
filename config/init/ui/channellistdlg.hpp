// Dialog 138, "Channel List": the channel list of one analog-input device as a grid, every
// cell decided by the channel-list handler of the device's board family.
//
// Load() creates the handler, lays out one grid column per title of the handler and lets the
// handler load the rows. OK (accept) stores the rows into the device's working lists and
// releases the handler; Cancel (reject) releases it and leaves the device as it was. A board
// family without a handler shows "Board type not yet implemented, exit program!" and leaves
// a dialog that only closes.
#pragma once

#include <memory>

#include "channelrange.hpp"
#include "datadialog.hpp"

class QPushButton;

namespace vcfg {

class CAdcLogicalDevice;
class CChannelGridCtrl;
class CChannelListHandler;

class CChannelListDlg : public CDataDialog {
    Q_OBJECT

  public:
    // device: the analog-input device to edit (not owned; may be set later with SetDevice).
    explicit CChannelListDlg(CAdcLogicalDevice* device = nullptr, QWidget* parent = nullptr);
    ~CChannelListDlg() override;

    void SetDevice(CAdcLogicalDevice* device) { m_pDevice = device; }
    CAdcLogicalDevice* Device() const { return m_pDevice; }

    // Creates the handler and fills the grid (the dialog's initialisation).
    void Load() override;
    // Stores the grid's rows into the device's working lists (what OK does).
    void Store() override;
    // OK: Store, release the handler, end with Accepted.
    void accept() override;
    // Cancel: release the handler, end with Rejected; the device is unchanged.
    void reject() override;

    // The grid's edit requests (the list view's begin and end of a label edit).
    void OnBeginLabelEdit(int row, int column, const QString& text);
    void OnEndLabelEdit(int row, int column, const QString* text);

    CChannelGridCtrl& Grid() const { return *m_pGrid; }
    // The handler while the dialog runs, else null.
    CChannelListHandler* Handler() const { return m_handler.get(); }
    QPushButton& OkButton() const { return *m_pOk; }
    QPushButton& CancelButton() const { return *m_pCancel; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceControls(int cx, int cy);
    // Deletes the handler and puts back the range runner that was installed before.
    void ReleaseHandler();

    CAdcLogicalDevice* m_pDevice;
    std::unique_ptr<CChannelListHandler> m_handler;
    CChannelGridCtrl* m_pGrid;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pDummy;
    ChannelRangeRunner m_previousRunner;
};

} // namespace vcfg
