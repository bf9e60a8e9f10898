// The port record: resolution, mask and, for the boards of the family that has one, the port
// control block of ten ints that the library keeps for the board driver.
#include <cstdint>
#include <cstring>

#include "set_shapes.h"
#include "tlxcore.h"

namespace tlx::set {

namespace {

constexpr int kControlInts = 10;
// Boards of another family whose digital ports carry a control block.
constexpr int kFirstControlProduct = 256, kLastControlProduct = 261;

constexpr CapsField<SelEntry*> kResolutions = TLX_ON_ADI(Caps, PortResolutionSel);
constexpr StateField<int> kResolution = TLX_ON_ADI(State, PortResolution);
constexpr StateField<int> kMask = TLX_ON_ADI(State, PortMask);

static_assert(sizeof(DioState::PortControlValues) == kControlInts * sizeof(std::int32_t));

bool HasControlBlock(const Device& d) {
    const BoardCaps* board = d.rec->BoardCaps;
    return d.kind == Kind::Dio && board && board->MfgProductId >= kFirstControlProduct &&
           board->MfgProductId <= kLastControlProduct;
}

// The device's control block, which from now on goes to the driver at initialisation.
int* ControlBlock(const Device& d) {
    DioState* s = DioStateOf(d.rec);
    s->PortControl = s->PortControlValues;
    return s->PortControlValues;
}

} // namespace

} // namespace tlx::set

using namespace tlx;
using namespace tlx::set;

extern "C" {

TX_API int TX_SetPortStruct(int handle, const PortStruct* record) {
    Device d;
    int rc = Lookup(handle, &d);
    if (rc < 0) return rc;
    if (!record) return TXE_NULL_PORT_RECORD;
    if (d.kind != Kind::Dio) return kErrNoKind;
    const SelEntry* list = ListOf(d, kResolutions);
    if (!list) return TXE_NOT_OFFERED;
    // Boards that need a control block get nothing stored without one.
    bool control = HasControlBlock(d);
    if (control && !record->control) return TXE_NULL_PORT_RECORD;

    char name[kNameLen];
    if (record->resolution > 0) {
        rc = NameOfCode(list, record->resolution, name, kNameLen);
        if (rc != 1) return rc;
    } else {
        // The caller's field need not be terminated; a name that fills it is longer than any
        // entry's and so cannot be in the list.
        std::size_t length = strnlen(record->resolutionName, kNameLen);
        if (length >= std::size_t(kNameLen)) return TXE_PORT_RESOLUTION_NOT_FOUND;
        std::memcpy(name, record->resolutionName, length);
        name[length] = '\0';
    }
    rc = TX_SetPortResolution(handle, name);
    if (rc < 0) return rc;
    rc = TX_SetPortMask(handle, record->mask);
    if (rc < 0) return rc;
    if (control) {
        std::memcpy(ControlBlock(d), record->control, kControlInts * sizeof(std::int32_t));
        return 1;
    }
    return record->control ? TXE_PORT_CONTROL_NOT_USED : 1;
}

TX_API int TX_GetPortStruct(int handle, PortStruct* record) {
    Device d;
    int rc = Lookup(handle, &d);
    if (rc < 0) return rc;
    if (d.kind == Kind::Ctr) return TXE_NOT_OFFERED;
    if (d.kind == Kind::Other) return kErrNoKind;
    if (!record) return TXE_NULL_PORT_RECORD;
    const SelEntry* list = ListOf(d, kResolutions);
    if (!list) return TXE_NOT_OFFERED;
    bool control = HasControlBlock(d);
    if (control && !record->control) return TXE_NULL_PORT_RECORD;

    record->resolution = *At(d, kResolution);
    record->mask = *At(d, kMask);
    if (control)
        std::memcpy(record->control, ControlBlock(d), kControlInts * sizeof(std::int32_t));
    else
        record->control = nullptr;
    return NameOfCode(list, record->resolution, record->resolutionName, kNameLen);
}

} // extern "C"
