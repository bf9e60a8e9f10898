// The per-channel lists of the analog input: their checks, their storage, and the
// translation of each list value into the hardware bits the kernel reads.
//
// Every count is bounded before anything is copied: the input-configuration and data-offset
// lists, which the checks of the other lists do not cover, refuse counts below 0 and above
// 256 with their own codes.
#include <algorithm>
#include <climits>

#include "drv.h"

namespace qbx {

namespace {

// The checks of one list setter, applied in this order: device, null list, too many, too few.
struct ListRule {
    int other;    // a logical device other than the input
    int nullList; // a null list
    int tooMany;  // a count above max
    int max;
    int tooFew; // a count below min
    int min;
    bool early;       // device, null and count checks come before the handle check
    bool fewerOn7200; // a 7200's list holds channels only, so one int less will do
};

// clang-format off
constexpr ListRule kChanGainRule    {QBXE_CHAN_GAIN_DEVICE,        QBXE_CHAN_GAIN_NULL,    QBXE_CHAN_GAIN_COUNT_HIGH, kListMax, QBXE_CHAN_GAIN_COUNT_LOW, 2, true,  true};
constexpr ListRule kPanelGainRule   {QBXE_PANEL_DEVICE,            QBXE_PANEL_GAIN_NULL,   QBXE_PANEL_COUNT_HIGH,     kListMax, QBXE_PANEL_COUNT_LOW,     3, false, false};
constexpr ListRule kExpPanelRule    {QBXE_PANEL_DEVICE,            QBXE_EXP_PANEL_NULL,    QBXE_PANEL_COUNT_HIGH,     2,        QBXE_PANEL_COUNT_LOW,     1, true,  false};
constexpr ListRule kCjRule          {QBXE_CJ_DEVICE,               QBXE_CJ_NULL,           QBXE_CJ_COUNT_HIGH,        kListMax, QBXE_CJ_COUNT_LOW,        3, false, false};
constexpr ListRule kInputConfigRule {QBXE_INPUT_CONFIG_DEVICE,     QBXE_INPUT_CONFIG_NULL, QBXE_INPUT_CONFIG_COUNT,   kListMax, QBXE_INPUT_CONFIG_COUNT,  0, false, false};
constexpr ListRule kDataOffsetRule  {QBXE_DATA_OFFSET_LIST_DEVICE, QBXE_DATA_OFFSET_NULL,  QBXE_DATA_OFFSET_COUNT,    kListMax, QBXE_DATA_OFFSET_COUNT,   0, false, false};
// clang-format on

// A list value and the hardware bits it becomes; values not named stay as they are.
struct Translation {
    std::int32_t value, bits;
};
constexpr Translation kThermocoupleBits[] = {{0, 0},   {1, 640}, {2, 896}, {3, 640},
                                             {4, 512}, {5, 896}, {6, 768}};
constexpr Translation kInputConfigBits[] = {{200, 16384}, {210, 0}, {220, 32768}};
constexpr Translation kDataOffsetBits[] = {{1800, 0}, {1801, 1024}};

int Checks(const ListRule& r, int ld, const int* list, int count, int min) {
    if (ld != vorn::kLdevAdc) return r.other;
    if (!list) return r.nullList;
    if (count > r.max) return r.tooMany;
    if (count < min) return r.tooFew;
    return 1;
}

// The input's record of a list call after its checks, or the code that refuses the call.
int Reach(const ListRule& r, int bh, int ld, const int* list, int count, DrvAdcRecord** out) {
    if (r.early) {
        // The channel-gain list's minimum depends on the board, so it waits for the handle.
        const int check = Checks(r, ld, list, count, r.fewerOn7200 ? INT_MIN : r.min);
        if (check < 0) return check;
    }
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    const int min = r.fewerOn7200 && board->boardId == 7200 ? r.min - 1 : r.min;
    const int check = Checks(r, ld, list, count, min);
    if (check < 0) return check;
    Analog* a = AnalogOf(*board, ld);
    if (!a) return QBXE_NOT_READY;
    *out = a->adc;
    return 1;
}

void StoreList(std::int32_t& countField, std::int32_t* values, const int* list, int count) {
    countField = count;
    std::copy_n(list, count, values);
}

template <std::size_t N>
void Translate(std::int32_t* bits, const int* list, int count, const Translation (&table)[N]) {
    std::copy_n(list, count, bits);
    for (int i = 1; i < count; i += 2) {
        for (const Translation& t : table) {
            if (bits[i] == t.value) {
                bits[i] = t.bits;
                break;
            }
        }
    }
}

} // namespace

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_SetChanGainList(int bh, int ld, const int* list, int count, int /*consecutive*/,
                         int /*differs*/) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kChanGainRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->chanGainCount, r->chanGainList, list, count);
    return 1;
}

int _DRV_SetPanelGainList(int bh, int ld, const int* list, int count) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kPanelGainRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->panelGainCount, r->panelGainList, list, count);
    return 1;
}

int _DRV_SetExpPanelList(int bh, int ld, const int* list, int count) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kExpPanelRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->expPanelCount, r->expPanelList, list, count);
    return 1;
}

int _DRV_SetCjList(int bh, int ld, const int* list, int count, int attribute) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kCjRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->cjCount, r->cjList, list, count);
    r->cjAttribute = attribute;
    Translate(r->cjBits, list, count, kThermocoupleBits);
    return 1;
}

int _DRV_SetInputConfigList(int bh, int ld, const int* list, int count, int attribute) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kInputConfigRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->inputConfigCount, r->inputConfigList, list, count);
    r->inputConfigAttribute = attribute;
    Translate(r->inputConfigBits, list, count, kInputConfigBits);
    return 1;
}

int _DRV_SetDataOffsetList(int bh, int ld, const int* list, int count, int attribute) {
    DrvAdcRecord* r = nullptr;
    const int reached = Reach(kDataOffsetRule, bh, ld, list, count, &r);
    if (reached < 0) return reached;
    StoreList(r->dataOffsetCount, r->dataOffsetList, list, count);
    r->dataOffsetAttribute = attribute;
    Translate(r->dataOffsetBits, list, count, kDataOffsetBits);
    return 1;
}

} // extern "C"
