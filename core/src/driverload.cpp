// A board's driver library: loaded on first need, bound by name into a DriverTable, and the
// board opened in it with command 102; closed with command 103 and unloaded at release.
#include <cstring>

#include "devices.h"
#include "platcalls.h"
#include "vorn/devices.h"
#include "vorn/drvtable.h"
#include "vornplat/memory.h"
#include "vornplat/module.h"

namespace tlx {

namespace {

constexpr int kPlugAndPlay = 5; // base address selection method
constexpr int kLoadErrorBase = 100000;

// Libraries that stay mapped for the rest of the process, one reference each (see
// KeepDriversMapped); one per board at most.
vp::Module* gKeptMapped[kMaxBoards];
int gKeptCount = 0;
bool gKeepMapped = false;

// Gives back the board's reference to its library, or keeps it when asked to and the library
// is not kept already.
void Unload(vp::Module* module) {
    if (!module) return;
    if (gKeepMapped) {
        bool kept = false;
        for (int i = 0; i < gKeptCount && !kept; ++i)
            kept = gKeptMapped[i] == module;
        if (!kept && gKeptCount < kMaxBoards) {
            gKeptMapped[gKeptCount++] = module;
            return;
        }
    }
    UnloadLib(module);
}

// Undoes a partial load so that the next need starts from scratch.
void DropDriver(BoardRecord* board) {
    FreeIfSet(board->DriverTable);
    Unload(board->DriverModule);
    board->DriverTable = nullptr;
    board->DriverModule = nullptr;
    board->DriverBoardHandle = 0;
}

} // namespace

vorn::DriverTable* AllocDriverTable() {
    return vp::AllocRecord<vorn::DriverTable>();
}

int BindDriver(vp::Module* module, vorn::DriverTable* table) {
    if (!module) return TXE_NO_DRIVER_MODULE;
    if (!table) return TXE_NULL_DRIVER_TABLE;
#define TLX_BIND_SLOT(name, result, params)                                                        \
    table->name = reinterpret_cast<vorn::DrvFn##name>(LookupProc(module, #name));
    VORN_DRIVER_SLOTS(TLX_BIND_SLOT)
#undef TLX_BIND_SLOT
    return 1;
}

int LoadBoardDriver(BoardRecord* board) {
    if (!board) return TXE_NULL_BOARD;
    if (board->DriverModule) return 1;
    const BoardCaps* caps = board->BoardCaps;
    if (!caps) return TXE_CAPS_NO_BOARD_RECORD;
    // The capabilities name the driver by its file name in the folder of DeviceDrvPath; a name
    // with a folder in it could lead out of it to any library, whose code runs at its load.
    if (std::strchr(caps->DevDrvName, '/')) return -(kLoadErrorBase + vp::kErrModuleNotFound);
    int error = 0;
    board->DriverModule = LoadLib(board->DeviceDrvPath, &error);
    if (!board->DriverModule) return -(kLoadErrorBase + error);
    board->DriverTable = AllocDriverTable();
    int result =
        board->DriverTable ? BindDriver(board->DriverModule, board->DriverTable) : TXE_NO_MEMORY;
    // Every later call of the board goes through command 102's handle: without the entry
    // point the library is of no use.
    if (result > 0 && !board->DriverTable->_DRV_DriverMain) result = TXE_NO_DRIVER_MAIN;
    if (result > 0 && caps->BaseAddressSelectMethod != kPlugAndPlay &&
        (board->IoBaseAddr < caps->MinBaseAddress || board->IoBaseAddr > caps->MaxBaseAddress))
        result = TXE_ENV_BAD_IO_BASE_ADDR;
    if (result > 0) {
        unsigned argument = (static_cast<unsigned>(caps->MfgProductId) << 16) |
                            (static_cast<unsigned>(board->IoBaseAddr) & 0xFFFFu);
        int handle = board->DriverTable->_DRV_DriverMain(0, vorn::kDrvOpenBoard, argument,
                                                         board->DeviceSystemDrv);
        if (handle < 0)
            result = handle;
        else
            board->DriverBoardHandle = handle;
    }
    if (result < 0) DropDriver(board);
    return result < 0 ? result : 1;
}

void KeepDriversMapped(bool keep) {
    gKeepMapped = keep;
}

void UnloadBoardDriver(BoardRecord* board) {
    if (!board) return;
    vorn::DriverTable* table = board->DriverTable;
    if (table && table->_DRV_DriverMain && board->DriverBoardHandle >= 0)
        table->_DRV_DriverMain(board->DriverBoardHandle, vorn::kDrvCloseBoard, 0, nullptr);
    DropDriver(board);
}

} // namespace tlx
