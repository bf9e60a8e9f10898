// The environment record and the board table: what one loaded environment file gives the
// library, board by board, from its load until its release.
#pragma once

#include "caps.h"

namespace vp {
struct Module;
}
namespace vorn {
struct DriverTable;
}

namespace tlx {

constexpr int kMaxBoards = 256;      // board IDs 0..255
constexpr int kMaxKindDevices = 256; // logical devices of one kind on one board

// Kinds in the order the library walks them: ADC, DAC, DIN, DOT, CTR.
enum KindIndex : int { kAdcIdx, kDacIdx, kDinIdx, kDotIdx, kCtrIdx, kKindCount };

struct KindInfo {
    int kind;                  // 1, 2, 4, 8, 16
    const char* letters;       // searched in a device name, case counts
    const char* subSectionKey; // the capabilities' list of the board's devices of the kind
    int tooManyCode;           // a 257th device of the kind
    int noCapsCode;            // no capabilities record for a device name
};
extern const KindInfo kKindInfo[kKindCount];
// The index of a kind code, or -1.
int KindIndexOf(int kind);

struct EnvRecord {
    int loaded;
    char EnvString[kNameLen];
    char EnvFile[kNameLen];
    char BoardIniFile[kNameLen];
    int boardCount;
    int deviceCount;
    int autoLoaded; // set by the first automatic load, never cleared
    int releasing;  // inside ReleaseEnvironment: device releases must not start another
};

struct BoardRecord {
    char BoardString[kNameLen];
    char BoardName[kNameLen];
    int BoardID;
    vp::Module* DriverModule;
    vorn::DriverTable* DriverTable;
    int DriverBoardHandle;
    char BoardCapsFile[kNameLen];
    char DeviceDrvPath[kNameLen]; // [Board<n>] DeviceDrvPath followed by DevDrvName
    char DeviceSystemDrv[kNameLen];
    int IoBaseAddr;
    SelEntry* SubSections[kKindCount]; // AdcSubSectionSupported .. CtrSubSectionSupported
    struct BoardCaps* BoardCaps;
    // AdcCaps, DacCaps, DioCaps (DIN), DioCaps (DOT), CtrCaps records in sub-section order;
    // the first null slot ends a kind.
    void* DeviceCaps[kKindCount][kMaxKindDevices];
    // Handle + 1 of the logical device that holds each capabilities slot, 0 when none.
    int Holder[kKindCount][kMaxKindDevices];
};

EnvRecord& Env();

// Environment (environment.cpp).
int LoadEnvironment(const char* file);
int ReleaseEnvironment();
int ReadEnvironmentSection(EnvRecord* env);
// The automatic load of "Vorn-Kit.con": 1, -702 when it is not wanted or not possible, or the
// load's code.
int AutoLoadEnvironment();
// Copies BoardIniFile when it has fewer than length characters, else an empty text; 1.
int GetBoardIniFile(char* buffer, int length);

// Board table (boards.cpp).
int LoadBoards();
int ReadBoardSection(BoardRecord* board, const char* section, const char* file);
BoardRecord* AllocBoard();
void FreeBoard(BoardRecord* board);
void FreeAllBoards();
BoardRecord* FindBoard(int boardId);

// Capabilities records of a board (capsfree.cpp).
void FreeCapsLists(BoardRecord* board);
void FreeAdcCaps(BoardRecord* board);
void FreeDacCaps(BoardRecord* board);
void FreeDinCaps(BoardRecord* board);
void FreeDotCaps(BoardRecord* board);
void FreeCtrCaps(BoardRecord* board);

// Board driver (driverload.cpp).
vorn::DriverTable* AllocDriverTable();
int BindDriver(vp::Module* module, vorn::DriverTable* table);
// Loads, binds and opens the board's driver on first need: 1 or an error code; a failure
// leaves nothing behind, so the next need tries again.
int LoadBoardDriver(BoardRecord* board);
// Closes the board in its driver (command 103) and unloads the library.
void UnloadBoardDriver(BoardRecord* board);
// While set, UnloadBoardDriver keeps one reference to each library it unloads, so that the
// library stays mapped for good: a thread of the driver may still have to return into it.
void KeepDriversMapped(bool keep);

} // namespace tlx
