// The per-channel list calls: the channel list (with or without gains), expansion panels,
// panel gains and the three per-channel tables of an analog input, set and read through a
// ListStruct, and the calls that give every entry of a list the same value.
//
// A set parses into a copy of the stored list and stores it, with its summary flags, only
// when everything succeeded: a refused text or array leaves the device as it was.
#include <cstring>

#include "set_listparse.h"
#include "set_shapes.h"
#include "tlxcore.h"
#include "vorn/drvtable.h"

namespace tlx::set {

namespace {

using lists::Codes;
using lists::Shape;

// The two forms SetList and GetList accept in a ListStruct; any other value gives the row's form
// code.
constexpr int kTextForm = 1, kArrayForm = 2;

// What tells one list from another, so that SetList and GetList run the same steps for each row.
// The fields are looked up per device through At and ListOf, and a null result is taken as "this
// device has no such field".
struct ListRow {
    Shape shape;
    Codes codes;
    // Decides whether a device is served at all: Prepare answers kErrNoKind when this field is
    // null for it.
    StateField<IntList> list;
    StateField<int> consecutive; // summary flags; null members where the list has none
    StateField<int> differs;
    CapsField<SelEntry*> names;
    CapsField<int> maxEntries; // panels
    const lists::Abbrev* abbrevs;
};

// SetList skips a summary step when At gives null for its flag, which is how a row with this
// placeholder goes without one.
constexpr StateField<int> kNoFlag{};
constexpr CapsField<SelEntry*> kNoNames{};
constexpr CapsField<int> kNoMax{};

// The empty last entry ends the search. Texts are lower-cased before the lookup, so "3(SE)"
// becomes "se", then "single_ended", and that name is looked for in the device's entries.
constexpr lists::Abbrev kInputConfigAbbrevs[] = {
    {"di", "differential"}, {"pd", "pseudo_differential"}, {"se", "single_ended"}, {}};

// Codes: form, null text, too long, no token, null array, count range, null count, below,
// above, brackets, not in the list, too many.
constexpr ListRow kChannels = {Shape::Channels,
                               {TXE_CHANNEL_LIST_FORM, TXE_CHANNEL_LIST_NULL_TEXT,
                                TXE_CHANNEL_LIST_TEXT_TOO_LONG, TXE_CHANNEL_LIST_NO_TOKEN,
                                TXE_CHANNEL_LIST_NULL_ARRAY, TXE_CHANNEL_LIST_TOO_LONG,
                                TXE_CHANNEL_LIST_NULL_COUNT, TXE_CHANNEL_BELOW_RANGE,
                                TXE_CHANNEL_ABOVE_RANGE, 0, 0, TXE_CHANNEL_LIST_TOO_LONG},
                               TLX_ON_ADI(State, ChannelList),
                               TLX_ON_ADI(State, ChannelsConsecutive),
                               kNoFlag,
                               kNoNames,
                               kNoMax,
                               nullptr};

// No call names this row; Prepare puts it in place of kChannels. Each channel takes two ints, so
// the 256 ints of a list hold at most 128 channels here.
constexpr ListRow kChannelGains = {
    Shape::ChannelGains,
    {TXE_CHANNEL_LIST_FORM, TXE_GAIN_LIST_NULL_TEXT, TXE_GAIN_LIST_TEXT_TOO_LONG,
     TXE_GAIN_LIST_NO_TOKEN, TXE_GAIN_LIST_NULL_ARRAY, TXE_GAIN_LIST_TOO_LONG,
     TXE_GAIN_LIST_TOO_LONG, TXE_GAIN_CHANNEL_BELOW_RANGE, TXE_GAIN_CHANNEL_ABOVE_RANGE,
     TXE_CHANNEL_GAIN_MISSING, TXE_CHANNEL_GAIN_UNKNOWN, TXE_GAIN_LIST_TOO_LONG},
    TLX_ON_AD(State, ChannelList),
    TLX_ON_AD(State, ChannelsConsecutive),
    TLX_ON_AD(State, GainsDiffer),
    TLX_ON_AD(Caps, GainSel),
    kNoMax,
    nullptr};

// The channel and bracket codes are 0 because the parser handles a panel before it reaches those
// checks. This is the one row with a maximum taken from the capabilities.
constexpr ListRow kPanels = {
    Shape::Panels,
    {TXE_EXP_PANEL_FORM, TXE_EXP_PANEL_NULL_TEXT, TXE_EXP_PANEL_TEXT_TOO_LONG,
     TXE_EXP_PANEL_NO_TOKEN, TXE_EXP_PANEL_NULL_ARRAY, TXE_EXP_PANEL_COUNT_RANGE,
     TXE_EXP_PANEL_NULL_COUNT, 0, 0, 0, TXE_EXP_PANEL_UNKNOWN, TXE_EXP_PANEL_TOO_MANY},
    TLX_ON_ADI(State, ExpansionPanel),
    kNoFlag,
    kNoFlag,
    TLX_ON_ADI(Caps, ExpPanelSel),
    TLX_ON_ADI(Caps, MaxNumExpPanels),
    nullptr};

// Gains are plain numbers, so there are no names to look up, and neither summary flag is kept.
constexpr ListRow kPanelGains = {
    Shape::PanelGains,
    {TXE_PANEL_GAIN_FORM, TXE_PANEL_GAIN_NULL_TEXT, TXE_PANEL_GAIN_TEXT_TOO_LONG,
     TXE_PANEL_GAIN_LIST_EMPTY, TXE_PANEL_GAIN_NULL_ARRAY, TXE_PANEL_GAIN_LIST_TOO_LONG,
     TXE_PANEL_GAIN_LIST_TOO_LONG, TXE_PANEL_CHANNEL_BELOW_RANGE, TXE_PANEL_CHANNEL_ABOVE_RANGE,
     TXE_PANEL_GAIN_MISSING, TXE_PANEL_GAIN_NOT_POSITIVE, TXE_PANEL_GAIN_LIST_TOO_LONG},
    TLX_ON_A(State, PanelFixedGainList),
    kNoFlag,
    kNoFlag,
    kNoNames,
    kNoMax,
    nullptr};

// A table is renumbered from channel 0 at each set, so its channels are consecutive by
// construction and only the "differs" flag is kept. A set changes just the channels it names: an
// entry for channel 3 writes values[7] and the other codes stay.
constexpr ListRow kTcList = {
    Shape::Table,
    {TXE_ANALOG_TABLE_FORM, TXE_TC_LIST_NULL_TEXT, TXE_TC_LIST_TEXT_TOO_LONG, TXE_TC_LIST_EMPTY,
     TXE_TC_LIST_NULL_ARRAY, TXE_TC_LIST_TOO_LONG, TXE_TC_LIST_NULL_COUNT, TXE_TC_CHANNEL_BELOW,
     TXE_TC_CHANNEL_ABOVE, TXE_TC_BRACKETS, TXE_TC_TYPE_UNKNOWN, TXE_TC_LIST_TOO_LONG},
    TLX_ON_A(State, TcList),
    kNoFlag,
    TLX_ON_A(State, TcTypesDiffer),
    TLX_ON_A(Caps, TcSel),
    kNoMax,
    nullptr};

constexpr ListRow kInputConfigs = {
    Shape::Table,
    {TXE_ANALOG_TABLE_FORM, TXE_INPUT_CONFIG_LIST_NULL_TEXT, TXE_INPUT_CONFIG_LIST_TEXT_TOO_LONG,
     TXE_INPUT_CONFIG_LIST_NO_TOKEN, TXE_INPUT_CONFIG_LIST_NULL_ARRAY,
     TXE_INPUT_CONFIG_LIST_TOO_LONG, TXE_INPUT_CONFIG_LIST_NULL_COUNT,
     TXE_INPUT_CONFIG_CHANNEL_BELOW, TXE_INPUT_CONFIG_CHANNEL_ABOVE, TXE_INPUT_CONFIG_BRACKETS,
     TXE_INPUT_CONFIG_UNKNOWN, TXE_INPUT_CONFIG_LIST_TOO_LONG},
    TLX_ON_A(State, ChannelInputConfigList),
    kNoFlag,
    TLX_ON_A(State, InputConfigsDiffer),
    TLX_ON_A(Caps, InputConfigSel),
    kNoMax,
    kInputConfigAbbrevs};

constexpr ListRow kDataOffsets = {
    Shape::Table,
    {TXE_ANALOG_TABLE_FORM, TXE_DATA_OFFSET_LIST_NULL_TEXT, TXE_DATA_OFFSET_LIST_TEXT_TOO_LONG,
     TXE_DATA_OFFSET_LIST_NO_TOKEN, TXE_DATA_OFFSET_LIST_NULL_ARRAY, TXE_DATA_OFFSET_LIST_TOO_LONG,
     TXE_DATA_OFFSET_LIST_NULL_COUNT, TXE_DATA_OFFSET_CHANNEL_BELOW, TXE_DATA_OFFSET_CHANNEL_ABOVE,
     TXE_DATA_OFFSET_BRACKETS, TXE_DATA_OFFSET_UNKNOWN, TXE_DATA_OFFSET_LIST_TOO_LONG},
    TLX_ON_A(State, ChannelDataOffsetList),
    kNoFlag,
    TLX_ON_A(State, DataOffsetsDiffer),
    TLX_ON_A(Caps, DataOffsetSel),
    kNoMax,
    nullptr};

// The device behind a list call and the row of its list: 1, -400 or -501 (a kind that the
// list does not serve). The channel list has gains where the capabilities offer them.
int Prepare(int handle, const ListRow& row, Device* d, const ListRow** chosen) {
    int rc = Lookup(handle, d);
    if (rc < 0) return rc;
    *chosen = &row;
    // The row is recognised by its address, so callers must pass kChannels itself and not a copy.
    // A device with a gain list then needs a gain for each channel: the text "0,1,2" fails at its
    // first token with the brackets code.
    if (&row == &kChannels && ListOf(*d, kChannelGains.names)) *chosen = &kChannelGains;
    // Tests the list of the chosen row, which may no longer be the one passed in.
    return At(*d, (*chosen)->list) ? 1 : kErrNoKind;
}

constexpr StateField<int> kLowest = TLX_ON_ADI(State, MinStartChan);
constexpr StateField<int> kHighest = TLX_ON_ADI(State, MaxEndChan);

// The result points into row.codes and the device's entry list, so it must not outlive them; the
// rows are constants and last for the whole run.
lists::Rules RulesOf(const Device& d, const ListRow& row) {
    const int* low = At(d, kLowest);
    const int* high = At(d, kHighest);
    const int* max = At(d, row.maxEntries);
    // Keeps the limit within what an IntList can hold: -1 becomes 0, which refuses the first
    // panel, and 300 becomes 256.
    int maxEntries = max ? (*max < 0 ? 0 : *max > kListInts ? kListInts : *max) : 0;
    // Without a stored range the limits are 0 and -1, an empty range: channel 0 is above it and
    // channel -1 below it, so no channel is accepted.
    return {row.shape,  &row.codes, low ? *low : 0, high ? *high : -1, ListOf(d, row.names),
            maxEntries, row.abbrevs};
}

// Checks, parses, summarises and only then stores. Every return before the store leaves both the
// list and its flags untouched, so the flags keep describing the list they stand beside.
int SetList(int handle, const ListStruct* ls, const ListRow& which) {
    Device d;
    const ListRow* row = nullptr;
    int rc = Prepare(handle, which, &d, &row);
    if (rc < 0) return rc;
    if (!ls || (ls->form != kTextForm && ls->form != kArrayForm)) return row->codes.form;
    IntList* stored = At(d, row->list);
    // Starts from the stored list and not an empty one because a table keeps the codes of channels
    // that the new text or array leaves out.
    IntList work = *stored;
    lists::Rules rules = RulesOf(d, *row);
    rc = ls->form == kTextForm ? lists::ParseText(ls->text, rules, &work)
                               : lists::ParseArray(ls->values, ls->count, rules, &work);
    if (rc < 0) return rc;
    int consecutive = 0, differs = 0;
    // Channels lie at every int of a plain list but at every second int of a pair list. Panels get
    // 2 as well, which has no effect as they keep no flags.
    int step = row->shape == Shape::Channels ? 1 : 2;
    if (At(d, row->consecutive)) {
        consecutive = IsConsecutive(work.values, 0, step, work.count);
        if (consecutive < 0) return consecutive;
    }
    // The codes of a pair list lie at the odd places: "0(x1) 1(x10)" gives four ints, with the
    // codes at 1 and 3.
    if (At(d, row->differs)) {
        differs = AnyDiffers(work.values, 1, 2, work.count);
        if (differs < 0) return differs;
    }
    *stored = work;
    if (int* flag = At(d, row->consecutive)) *flag = consecutive;
    if (int* flag = At(d, row->differs)) *flag = differs;
    return 1;
}

// Uses the same row choice as SetList, so a device with a gain list gives back pairs. The caller
// sets form beforehand to choose between text and array.
int GetList(int handle, ListStruct* ls, const ListRow& which) {
    Device d;
    const ListRow* row = nullptr;
    int rc = Prepare(handle, which, &d, &row);
    if (rc < 0) return rc;
    if (!ls || (ls->form != kTextForm && ls->form != kArrayForm)) return row->codes.form;
    const IntList& stored = *At(d, row->list);
    if (ls->form == kTextForm)
        return lists::FormatText(stored, RulesOf(d, *row), ls->text, sizeof ls->text);
    // The count is in ints, not entries, so two pairs give 4. It is clamped before the copy so
    // that a bad stored count cannot run past the array; ints beyond it are left as the caller had
    // them.
    int count = stored.count < 0 ? 0 : stored.count > kListInts ? kListInts : stored.count;
    ls->count = count;
    std::memcpy(ls->values, stored.values, std::size_t(count) * sizeof(int));
    return 1;
}

// A list just set reaches an initialised analog input that is not running at once.
int SendChannelList(int handle) {
    // Runs after a successful SetList on the same handle, so the record is known to exist.
    LogicalDeviceRecord* rec = DeviceAt(handle);
    AdcState* s = AdcStateOf(rec);
    // For other kinds, and for a device not initialised or still running, storing the list is all
    // that happens and the call succeeds.
    if (!s || !rec->Initialised || TX_GetDeviceStatus(handle) == 1) return 1;
    const vorn::DriverTable* table = rec->Board ? rec->Board->DriverTable : nullptr;
    // The list is already stored here, so an error from this point on does not mean that the
    // device kept its old list.
    if (!table || !table->_DRV_SetChanGainList) return TXE_NO_DRV_SET_CHAN_GAIN_LIST;
    // The count passed is in ints, two per channel when there are gains. The driver's own answer
    // becomes the result of the call.
    return table->_DRV_SetChanGainList(rec->Board->DriverBoardHandle, rec->DeviceNumber,
                                       s->ChannelList.values, s->ChannelList.count,
                                       s->ChannelsConsecutive, s->GainsDiffer);
}

// Every value of a pair list set to one named entry.
struct GlobalRow {
    // No "consecutive" flag is needed in these rows, as a global set changes the codes and never
    // the channels.
    StateField<IntList> list;
    StateField<int> differs;
    CapsField<SelEntry*> names;
    int nullName, notFound;
};

constexpr GlobalRow kGainGlobal = {TLX_ON_AD(State, ChannelList), TLX_ON_AD(State, GainsDiffer),
                                   TLX_ON_AD(Caps, GainSel), TXE_GAIN_GLOBAL_NULL_NAME,
                                   TXE_GAIN_GLOBAL_UNKNOWN};
constexpr GlobalRow kCjGlobal = {TLX_ON_A(State, TcList), TLX_ON_A(State, TcTypesDiffer),
                                 TLX_ON_A(Caps, TcSel), TXE_TC_GLOBAL_NULL_NAME,
                                 TXE_TC_GLOBAL_UNKNOWN};
constexpr GlobalRow kInputConfigGlobal = {
    TLX_ON_A(State, ChannelInputConfigList), TLX_ON_A(State, InputConfigsDiffer),
    TLX_ON_A(Caps, InputConfigSel), TXE_INPUT_CONFIG_GLOBAL_NULL_NAME,
    TXE_INPUT_CONFIG_GLOBAL_UNKNOWN};
constexpr GlobalRow kDataOffsetGlobal = {
    TLX_ON_A(State, ChannelDataOffsetList), TLX_ON_A(State, DataOffsetsDiffer),
    TLX_ON_A(Caps, DataOffsetSel), TXE_DATA_OFFSET_GLOBAL_NULL_NAME,
    TXE_DATA_OFFSET_GLOBAL_UNKNOWN};

// Overwrites the codes of the entries now in the list and adds none. Only the stored list changes;
// no driver call is made here.
int SetGlobal(int handle, const char* name, const GlobalRow& row) {
    Device d;
    int rc = Offering(handle, row.list, kErrNoKind, &d);
    // A kind without this list is reported as kErrNoKind, as in the list calls, which leaves
    // TXE_NOT_OFFERED to mean a device that has the list but no names for it.
    if (rc < 0) return rc == TXE_NOT_OFFERED ? kErrNoKind : rc;
    if (!name) return row.nullName;
    const SelEntry* names = ListOf(d, row.names);
    if (!names) return TXE_NOT_OFFERED;
    // Entry names are lower case, so this is the exact match of the lower-cased name.
    int code = 0;
    if (CodeOfName(names, &code, name) != 1) return row.notFound;
    IntList* list = At(d, row.list);
    // An odd last int is no pair and is left alone: a count of 5 gives 2 pairs.
    int pairs = (list->count > kListInts ? kListInts : list->count) / 2;
    // An empty list is a success with nothing to do, and its flag stays as it was.
    if (pairs < 1) return 1;
    for (int p = 0; p < pairs; ++p)
        list->values[2 * p + 1] = code;
    *At(d, row.differs) = 0;
    return 1;
}

} // namespace

} // namespace tlx::set

using namespace tlx;
using namespace tlx::set;

extern "C" {

TX_API int TX_SetChannelList(int handle, const ListStruct* list) {
    int rc = SetList(handle, list, kChannels);
    // The send takes the list and flags back from the device's state, so it has to follow the
    // store.
    return rc < 0 ? rc : SendChannelList(handle);
}
TX_API int TX_GetChannelList(int handle, ListStruct* list) {
    return GetList(handle, list, kChannels);
}

// X(setter, getter, list)
#define TLX_STORED_LISTS(X)                                                                        \
    X(TX_SetExpPanels, TX_GetExpPanelStruct, kPanels)                                              \
    X(TX_SetExpPanelGains, TX_GetExpPanelGainStruct, kPanelGains)                                  \
    X(TX_SetCjList, TX_GetCjList, kTcList)                                                         \
    X(TX_SetInputConfigList, TX_GetInputConfigList, kInputConfigs)                                 \
    X(TX_SetDataOffsetList, TX_GetDataOffsetList, kDataOffsets)
// These setters only store; unlike TX_SetChannelList they send nothing to the driver.
#define TLX_LIST_CALLS(setter, getter, row)                                                        \
    TX_API int setter(int handle, const ListStruct* list) {                                        \
        return SetList(handle, list, row);                                                         \
    }                                                                                              \
    TX_API int getter(int handle, ListStruct* list) {                                              \
        return GetList(handle, list, row);                                                         \
    }
// Defines a setter and a getter for each row of the table above; a new list needs its ListRow and
// one more X line.
TLX_STORED_LISTS(TLX_LIST_CALLS)

#define TLX_GLOBAL_SETTERS(X) X(GainGlobal) X(CjGlobal) X(InputConfigGlobal) X(DataOffsetGlobal)
#define TLX_GLOBAL_SETTER(id)                                                                      \
    TX_API int TX_Set##id(int handle, const char* name) {                                          \
        return SetGlobal(handle, name, k##id);                                                     \
    }
TLX_GLOBAL_SETTERS(TLX_GLOBAL_SETTER)

} // extern "C"
