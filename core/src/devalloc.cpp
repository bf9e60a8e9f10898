// Allocation and release of logical devices by name and board, and the device's own strings.
#include <cstring>

#include "devices.h"
#include "tlxcore.h"
#include "tlxgrm.h"
#include "vornplat/text.h"

using namespace tlx;

extern "C" {

// Returns the new handle, 0 to 1023, or an error code. Everything that can be checked beforehand
// (board, name, kind, capabilities, holder) is checked before _ZOD_AllocHld, so those early
// returns have no handle or record to give back. An environment loaded on the way stays loaded.
TX_API int TX_AllocateDevice(const char* name, int boardId) {
    if (boardId < 0 || boardId >= kMaxBoards) return TXE_BAD_BOARD_ID;
    EnvRecord& env = Env();
    if (!env.loaded) {
        int loaded = AutoLoadEnvironment();
        if (loaded < 0) return loaded;
    }
    if (!name) return kErrNoKind;
    if (env.deviceCount >= kMaxDevices) return TXE_DEVICE_TABLE_FULL;
    int kind = DeviceTypeFromName(name);
    if (kind < 0) return kind;
    int k = KindIndexOf(kind);
    BoardRecord* board = FindBoard(boardId);
    if (!board) return TXE_BAD_BOARD_ID;
    int number = LogicalDeviceNumber(board, name);
    if (number < 0) return number;
    int slot = -1;
    void* caps = FindDeviceCaps(board, k, name, &slot);
    if (!caps) return kKindInfo[k].noCapsCode;
    // One handle per logical device: two would program and stop the same device in the
    // driver behind each other's back, and the first release would close it for both.
    if (board->Holder[k][slot]) return TXE_DEVICE_IN_USE;

    int handle = _ZOD_AllocHld();
    if (handle < 0) return handle;
    if (handle >= kMaxDevices) {
        // No table slot refers to this handle yet, so it goes straight back to the resource
        // manager; ReleaseLogicalDevice would find an empty slot and free nothing.
        _ZOD_FreeHld(handle);
        return TXE_DEVICE_TABLE_FULL;
    }
    if (DeviceAt(handle)) return TXE_DEVICE_TABLE_FULL; // handed out twice: keep the holder's
    LogicalDeviceRecord* rec = AllocLogicalDevice();
    if (!rec) {
        _ZOD_FreeHld(handle);
        return TXE_NO_MEMORY;
    }
    rec->Handle = handle;
    rec->BoardID = boardId;
    // From here on a failure must leave through ReleaseLogicalDevice. It finds the record by this
    // slot, frees it with whatever was attached so far, and takes back the count that
    // AllocLogicalDevice added.
    SetDeviceSlot(handle, rec);
    rec->Board = board;
    rec->BoardCaps = board->BoardCaps;
    rec->DeviceNumber = number;
    rec->OpenedInDriver = 0;
    rec->CapsSlot = slot;

    int result = AllocDeviceState(rec, kind);
    if (result <= 0) {
        ReleaseLogicalDevice(handle);
        return result;
    }
    // The sum keeps 0 free to mean an unheld slot: handle 0 is stored as 1, handle 7 as 8.
    // ReleaseLogicalDevice compares with the same sum.
    board->Holder[k][slot] = handle + 1; // cleared by the release
    vp::CopyText(rec->DeviceName, kNameLen, name);
    rec->Caps = caps;
    result = ReadLogicalDeviceSection(rec, boardId, name);
    if (result < 0) {
        ReleaseLogicalDevice(handle);
        return result;
    }
    return handle;
}

// Refuses only when ErrOnReleaseRunning is 1 and the status is exactly 1. An error code from the
// status query, as for a device not yet initialised, does not block the release. Without that
// setting a running device is stopped by ReleaseLogicalDevice. Success returns the handle itself,
// so 0 is a success for handle 0.
TX_API int TX_ReleaseDevice(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (rec->ErrOnReleaseRunning == 1 && TX_GetDeviceStatus(handle) == 1)
        return TXE_RELEASE_RUNNING;
    return ReleaseLogicalDevice(handle);
}

TX_API int TX_GetMfgProductId(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->BoardCaps) return TXE_CAPS_NO_BOARD_RECORD;
    return rec->BoardCaps->MfgProductId;
}

TX_API int TX_SetLdsString(int handle, const char* text) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    // Counting stops at kNameLen + 1 characters, enough to recognise a text that is too long
    // without running to its end.
    if (!text || strnlen(text, kNameLen + 1) > std::size_t(kNameLen))
        return TXE_DEVICE_NAME_TOO_LONG;
    vp::CopyText(rec->LdsString, kNameLen, text);
    return 1;
}

TX_API int TX_GetLdsString(int handle, char* buffer, int length) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    // A length below 1 must be turned away before the cast below, which would make a huge size of
    // a negative one.
    if (!buffer || length < 1) return TXE_NAME_TOO_LONG;
    vp::CopyText(buffer, std::size_t(length), rec->LdsString);
    return 1;
}

} // extern "C"
