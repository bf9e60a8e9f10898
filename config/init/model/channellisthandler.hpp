// The channel-list rules of one analog-input device. The board family (chosen by the
// device's product code) decides which channels a list may hold, which gain, input
// configuration, transducer and data offset each channel may take, and which channels and
// fixed gains the expansion panels or terminal boards bring.
//
// A handler is used in three places: the Channel List dialog attaches it to the channel grid
// and hands it every cell edit; the Expansion Panels dialog lets it fill and react to the
// panel-type and fixed-gain combos and then applies the chosen panels; loading a board's
// analog-input devices applies the stored panels without combos. A handler changes only the
// device's working values, and only in SaveRows and ApplyPanels.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "channellistviews.hpp"
#include "devicevalues.hpp"

namespace vcfg {

class CAdcLogicalDevice;

// A cell text handed to a rule, or none: "none" asks the rule to show the row's default.
using CCellText = std::optional<std::string>;

class CChannelListHandler {
  public:
    static constexpr int kPanelRows = 8;     // panel types held, one per panel position
    static constexpr int kChannels = 256;    // channels 0..255 carry per-channel values
    static constexpr int kGridRows = 256;    // rows of the grid outside DMA mode

    virtual ~CChannelListHandler();
    CChannelListHandler(const CChannelListHandler&) = delete;
    CChannelListHandler& operator=(const CChannelListHandler&) = delete;

    // The grid's column titles, one column per title.
    virtual void GetColumnHeaders(CStringList& titles);
    // Keeps grid (not owned; may be null) and loads the rows.
    virtual void Attach(IChannelGrid* grid);
    // Fills the grid from the working channel and gain lists, then pads it with "-" rows
    // up to count rows.
    virtual void LoadRows(int count);
    // The range editor of the DMA families; the others have none.
    virtual void EditRange();
    // The cell rules: each sets the row's cell from text, or from the row's default when
    // text is none, and decides whether the cell is read-only.
    virtual void SetChannel(int row, const std::string& text);
    virtual void SetGain(int row, const CCellText& text);
    virtual void SetInputConfig(int row, const CCellText& text) = 0;
    virtual void SetTransducer(int row, const CCellText& text) = 0;
    virtual void SetDataOffset(int row, const CCellText& text);
    // The channels a list may hold, as decimal texts (rebuilt on every call).
    virtual const CStringList& BuildValidChannels() = 0;
    // The options of a channel's cells (rebuilt on every call).
    virtual const CStringList& GetGainOptions(int channel);
    virtual const CStringList& GetInputConfigOptions(int channel);
    virtual const CStringList& GetTransducerOptions(int channel);
    virtual const CStringList& GetDataOffsetOptions(int channel);
    // Writes the grid's rows and what the family keeps per channel into the device's working
    // lists. Without a grid only what the family keeps apart from the rows is written.
    virtual void SaveRows();

    // The Expansion Panels dialog: fills rows 0..count-1 of the panel-type and fixed-gain
    // combos from the device's panels and the capabilities' ExpPanelSel.
    virtual void FillPanelCombos(CComboColumn panels, CComboColumn gains, int count);
    // Row index of the panel combos changed its selection.
    virtual void OnPanelChanged(CComboColumn panels, CComboColumn gains, int index, int count);
    // Refills the fixed-gain combo of row index for the panel type its panel combo shows.
    virtual void FillFixedGainCombo(CComboColumn panels, CComboColumn gains, int index);
    // The fixed gain stored for the panel of row index.
    virtual std::string GetPanelFixedGain(int index);
    // Rebuilds the device's panel channel and panel gain lists (and MaxEndChan where the
    // family says so) from the device's panel list; the gains of adjustable panels come from
    // the gain combos, or the stored ones when there are none (empty spans).
    virtual void ApplyPanels(CComboColumn panels, CComboColumn gains);

    // The valid channels become first..last, followed by first2..last2 unless first2 is -1.
    void SetValidRanges(int first, int last, int first2 = -1, int last2 = -1);
    // 1 when no channel row holds a channel of low..high, or the user agrees to lose them.
    int ConfirmRemoveRange(int low, int high);
    // Appends first..first+count-1 with gain to the device's panel channel and gain lists.
    void AddPanelChannels(int count, int first, const std::string& gain);

    // The most recently constructed handler that still exists (null when none does); the
    // grid's right-click callback reaches its handler through it.
    static CChannelListHandler* Current();

    CAdcLogicalDevice& Device() const { return m_device; }
    IChannelGrid* Grid() const { return m_pGrid; }
    const std::string& InputConfig() const { return m_strInputConfig; }
    const std::string& DataOffset() const { return m_strDataOffset; }
    // Panel type row i ("" outside 0..7) and the thermocouple type of channel ch ("" outside
    // 0..255).
    std::string PanelType(int i) const;
    std::string TcType(int ch) const;
    // True when the device's working DataTransferMethod is "DMA" in any case.
    bool IsDmaMode() const;

  protected:
    explicit CChannelListHandler(CAdcLogicalDevice& device);

    // The channel of a row: its number when the channel cell begins with a digit, else -1.
    int RowChannel(int row) const;
    bool IsChannelRow(int row) const { return RowChannel(row) >= 0; }
    int RowCount() const;
    // Makes a row a placeholder: channel "-", gain, configuration and transducer empty.
    void ClearRow(int row);
    // Adds a row for channel at the end of the channel rows and fills its cells with the
    // family's defaults (gain given or none).
    int AddChannelRow(int row, const std::string& channel, bool readOnly, const CCellText& gain);
    // The first panel type; "NONE" when there is none.
    const std::string& Panel() const { return m_panelTypes[0]; }
    // Sets the thermocouple type of a channel (ignored outside 0..255) to the type text
    // stands for (ThermocoupleType).
    void SetTcType(int ch, const std::string& type);
    // What a transducer edit of a row does in every family with thermocouple channels: a
    // channel that takes none shows Voltage, and a cell left without text shows the channel's
    // type. False when the text is the family's to apply.
    bool TransducerKept(int row, bool thermocouple, const CCellText& text);
    // The thermocouple type a stored or typed text stands for: the TcSel label it names
    // (equal in any case, else the first label that contains it, as the core library reads
    // the file); for an untyped channel (no text, the old placeholder "BNBS", a name the
    // capabilities do not offer) the first TcSel label, the type the core library gives a
    // channel the file leaves out. "" when the capabilities offer no types.
    std::string ThermocoupleType(const std::string& text) const;

    CAdcLogicalDevice& m_device;
    IChannelGrid* m_pGrid = nullptr;
    std::string m_strInputConfig;
    std::string m_strDataOffset;
    CStringList m_validChannels;
    CStringList m_gainOptions;
    CStringList m_inputConfigOptions;
    CStringList m_transducerOptions;
    CStringList m_dataOffsetOptions;
    std::array<std::string, kPanelRows> m_panelTypes;
    std::array<std::string, kChannels> m_tcTypes;
};

// The fixed gain a panel of type panel carries when no combo chooses it: stored when the type
// offers that gain, else the first gain it offers (what the Expansion Panels dialog would
// preselect); "1" for a type without fixed gains of its own.
std::string OfferedPanelGain(const std::string& panel, const std::string& stored);

// The OK of the Expansion Panels dialog, whose panel-type and fixed-gain combos the family's
// handler filled: the device's panel list becomes the rows' types (up to the first "NONE"
// after the first row); when the stored panels changed, the user is asked first and the
// channel lists are reset. The panels are then applied with the gains of the combos. 1 when
// applied; 0 when the user cancelled; -1, after a message, when the panels would give the
// device channels beyond kMaxDeviceChannels (both leave the device unchanged). A device whose
// family has no channel-list rules is left as it is.
extern const char* const kMsgPanelsChanged;
int ApplyExpansionPanels(CAdcLogicalDevice& device, CComboColumn panels, CComboColumn gains);

// The channels a device's per-channel lists can hold in the board initialization file: the
// core library keeps 128 channel and value pairs.
inline constexpr int kMaxDeviceChannels = 128;

// A new handler of the device's family, or null for a product code that has none.
std::unique_ptr<CChannelListHandler> CreateChannelListHandler(CAdcLogicalDevice& device);

} // namespace vcfg
