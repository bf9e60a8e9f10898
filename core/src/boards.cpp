// The board table: reading the [Board<n>] sections of an environment file with each board's
// capabilities, and freeing boards again.
#include <cstdio>
#include <cstring>

#include "devices.h"
#include "platcalls.h"
#include "vorn/cfgtext.h"
#include "vornplat/memory.h"
#include "vornplat/text.h"

namespace tlx {

const KindInfo kKindInfo[kKindCount] = {
    {1, "ADC", "AdcSubSectionSupported", TXE_TOO_MANY_ADC, TXE_NO_ADC_CAPS},
    {2, "DAC", "DacSubSectionSupported", TXE_TOO_MANY_DAC, TXE_NO_DAC_CAPS},
    {4, "DIN", "DinSubSectionSupported", TXE_TOO_MANY_DIN, TXE_NO_DIN_CAPS},
    {8, "DOT", "DotSubSectionSupported", TXE_TOO_MANY_DOT, TXE_NO_DOT_CAPS},
    {16, "CTR", "CtrSubSectionSupported", TXE_TOO_MANY_CTR, TXE_NO_CTR_CAPS},
};

int KindIndexOf(int kind) {
    for (int k = 0; k < kKindCount; ++k)
        if (kKindInfo[k].kind == kind) return k;
    return -1;
}

namespace {

BoardRecord* gBoards[kMaxBoards];

constexpr int kIoBasePlugAndPlay = 100;

// How each kind's capabilities records are made and read.
struct CapsOps {
    void* (*alloc)();
    int (*read)(void* caps, const char* section, const char* file);
    char* (*sectionName)(void* caps);
};
template <class C, C* (*Alloc)(), int (*Read)(C*, const char*, const char*)>
constexpr CapsOps OpsOf() {
    return {[]() -> void* { return Alloc(); },
            [](void* c, const char* s, const char* f) { return Read(static_cast<C*>(c), s, f); },
            [](void* c) -> char* { return static_cast<C*>(c)->SectionName; }};
}
const CapsOps kCapsOps[kKindCount] = {
    OpsOf<AdcCaps, AllocAdcCaps, ReadAdcCaps>(), OpsOf<DacCaps, AllocDacCaps, ReadDacCaps>(),
    OpsOf<DioCaps, AllocDioCaps, ReadDioCaps>(), OpsOf<DioCaps, AllocDioCaps, ReadDioCaps>(),
    OpsOf<CtrCaps, AllocCtrCaps, ReadCtrCaps>()};

// Reads a value into an 80-byte field, cut to 79 characters; false when the key is absent.
bool ReadField(const char* section, const char* key, char (&field)[kNameLen], const char* file) {
    return ReadProfile(section, key, "", field, kNameLen, file) > 0;
}

// Reads a path into an 80-byte field; false when the key is absent or the path does not fit.
// A cut path could name another file, which would then be read or loaded in its place.
bool ReadPathField(const char* section, const char* key, char (&field)[kNameLen],
                   const char* file) {
    char whole[kNameLen + 1];
    int length = ReadProfile(section, key, "", whole, kNameLen + 1, file);
    if (length <= 0 || length >= kNameLen) return false;
    vp::CopyText(field, kNameLen, whole);
    return true;
}

// The board's capabilities: board record, driver path, and one record per logical device.
int LoadBoardCaps(BoardRecord* board) {
    board->BoardCaps = AllocBoardCaps();
    if (!board->BoardCaps) return TXE_NO_MEMORY;
    int result = ReadBoardCaps(board->BoardCaps, board->BoardCapsFile);
    if (result < 0) return result;
    std::size_t have = std::strlen(board->DeviceDrvPath);
    std::size_t add = std::strlen(board->BoardCaps->DevDrvName);
    if (have + add >= std::size_t(kNameLen)) return TXE_ENV_NO_DEVICE_DRV_PATH;
    std::memcpy(board->DeviceDrvPath + have, board->BoardCaps->DevDrvName, add + 1);
    for (int k = 0; k < kKindCount; ++k) {
        int slot = 0;
        for (const SelEntry* e = board->SubSections[k]; e; e = e->next, ++slot) {
            if (slot == kMaxKindDevices) return kKindInfo[k].tooManyCode;
            void* caps = kCapsOps[k].alloc();
            if (!caps) return TXE_NO_MEMORY;
            // Stored before it is read, so that a failing read frees it with the board.
            board->DeviceCaps[k][slot] = caps;
            result = kCapsOps[k].read(caps, e->name, board->BoardCapsFile);
            if (result < 0) return result;
            vp::CopyText(kCapsOps[k].sectionName(caps), kNameLen, e->name);
        }
    }
    return 1;
}

} // namespace

BoardRecord* FindBoard(int boardId) {
    return boardId >= 0 && boardId < kMaxBoards ? gBoards[boardId] : nullptr;
}

BoardRecord* AllocBoard() {
    auto* board = vp::AllocRecord<BoardRecord>();
    if (board) ++Env().boardCount;
    return board;
}

void FreeBoard(BoardRecord* board) {
    if (!board) return;
    UnloadBoardDriver(board);
    FreeCapsLists(board);
    FreeIfSet(board->BoardCaps);
    board->BoardCaps = nullptr;
    FreeAdcCaps(board);
    FreeDacCaps(board);
    FreeDinCaps(board);
    FreeDotCaps(board);
    FreeCtrCaps(board);
    vp::MemFree(board);
    --Env().boardCount;
}

void FreeAllBoards() {
    for (BoardRecord*& slot : gBoards) {
        FreeBoard(slot);
        slot = nullptr;
    }
}

int ReadBoardSection(BoardRecord* board, const char* section, const char* file) {
    if (!board) return TXE_NULL_BOARD;
    if (!section) return TXE_ENV_NULL_SECTION;
    if (!file) return TXE_ENV_NULL_FILE_NAME;
    if (!vorn::FileExists(file)) return TXE_ENV_FILE_NOT_FOUND;
    char value[kNameLen];
    if (!ReadField(section, "BoardID", value, file)) return 0;
    int id = vorn::ParseInt(value);
    if (id < 0 || id >= kMaxBoards) return TXE_ENV_BAD_BOARD_ID;
    board->BoardID = id;
    ReadField(section, "BoardString", board->BoardString, file);
    ReadField(section, "BoardName", board->BoardName, file);
    if (!ReadPathField(section, "BoardCapsFile", board->BoardCapsFile, file))
        return TXE_ENV_NO_BOARD_CAPS_FILE;
    if (!ReadPathField(section, "DeviceDrvPath", board->DeviceDrvPath, file))
        return TXE_ENV_NO_DEVICE_DRV_PATH;
    if (!ReadPathField(section, "DeviceSystemDrv", board->DeviceSystemDrv, file))
        return TXE_ENV_NO_DEVICE_SYSTEM_DRV;
    if (!ReadField(section, "IoBaseAddr", value, file) || vp::AsciiIEquals(value, "plug&play")) {
        board->IoBaseAddr = kIoBasePlugAndPlay;
    } else {
        board->IoBaseAddr = vorn::ParseInt(value);
        if (board->IoBaseAddr == vorn::kCoreInvalidInt) return TXE_ENV_BAD_IO_BASE_ADDR;
    }
    for (int k = 0; k < kKindCount; ++k) {
        int status = 0;
        board->SubSections[k] =
            ReadSelList("Board", kKindInfo[k].subSectionKey, board->BoardCapsFile, &status);
        if (status < 0) return status;
    }
    return 1;
}

int LoadBoards() {
    for (int n = 0;; ++n) {
        BoardRecord* board = AllocBoard();
        if (!board) {
            FreeAllBoards();
            return TXE_NO_MEMORY;
        }
        char section[32];
        std::snprintf(section, sizeof section, "Board%d", n);
        int result = ReadBoardSection(board, section, Env().EnvFile);
        if (result == 0) {
            FreeBoard(board);
            return Env().boardCount;
        }
        if (result > 0 && gBoards[board->BoardID]) result = TXE_ENV_DUPLICATE_BOARD_ID;
        if (result < 0) {
            // Not in the table yet: freed here, so that nothing leaks and the count is right.
            FreeBoard(board);
            FreeAllBoards();
            return result;
        }
        gBoards[board->BoardID] = board;
        result = LoadBoardCaps(board);
        if (result < 0) {
            FreeAllBoards();
            return result;
        }
    }
}

} // namespace tlx
