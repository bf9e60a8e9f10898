// Release of a board's capabilities: the sub-section lists, every selection list of its device
// records, and the device records themselves.
#include "devices.h"
#include "vornplat/memory.h"

namespace tlx {

namespace {

// Frees the lists of every record of one kind up to the first empty slot.
template <class C> void FreeKindLists(BoardRecord* board, int k, void (*freeLists)(C*)) {
    for (void* caps : board->DeviceCaps[k]) {
        if (!caps) break;
        freeLists(static_cast<C*>(caps));
    }
}

void FreeKindRecords(BoardRecord* board, int k) {
    if (!board) return;
    for (void*& caps : board->DeviceCaps[k]) {
        if (!caps) break;
        vp::MemFree(caps);
        caps = nullptr;
    }
}

} // namespace

void FreeCapsLists(BoardRecord* board) {
    if (!board) return;
    for (SelEntry*& list : board->SubSections) {
        FreeSelList(list);
        list = nullptr;
    }
    FreeKindLists<AdcCaps>(board, kAdcIdx, FreeAdcCapsLists);
    FreeKindLists<DacCaps>(board, kDacIdx, FreeDacCapsLists);
    FreeKindLists<DioCaps>(board, kDinIdx, FreeDioCapsLists);
    FreeKindLists<DioCaps>(board, kDotIdx, FreeDioCapsLists);
    FreeKindLists<CtrCaps>(board, kCtrIdx, FreeCtrCapsLists);
}

void FreeAdcCaps(BoardRecord* board) {
    FreeKindRecords(board, kAdcIdx);
}
void FreeDacCaps(BoardRecord* board) {
    FreeKindRecords(board, kDacIdx);
}
void FreeDinCaps(BoardRecord* board) {
    FreeKindRecords(board, kDinIdx);
}
void FreeDotCaps(BoardRecord* board) {
    FreeKindRecords(board, kDotIdx);
}
void FreeCtrCaps(BoardRecord* board) {
    FreeKindRecords(board, kCtrIdx);
}

} // namespace tlx
