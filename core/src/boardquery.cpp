// Board queries of the TX_ interface: the board's strings, and the identity, version and driver
// version that only its driver knows.
#include <cstring>

#include "devices.h"
#include "tlxcore.h"
#include "vorn/drvtable.h"
#include "vornplat/text.h"

namespace tlx {

namespace {

// The board of a loaded environment, or an error code.
int CheckBoard(int boardId, BoardRecord** board) {
    if (boardId < 0 || boardId >= kMaxBoards) return TXE_BAD_BOARD_ID;
    if (!Env().loaded) return TXE_NO_ENVIRONMENT;
    *board = FindBoard(boardId);
    // The table is indexed by each section's BoardID and may have gaps: with boards 0 and 2
    // loaded, id 1 passes the range test but finds an empty slot.
    return *board ? 1 : TXE_BAD_BOARD_ID;
}

// The member pointer picks the string to copy, so both getters share one set of checks. Success is
// 0 here, while TX_SetBoardString returns 1.
int CopyBoardText(int boardId, char* buffer, int length, char (BoardRecord::*field)[kNameLen]) {
    BoardRecord* board = nullptr;
    int result = CheckBoard(boardId, &board);
    if (result < 0) return result;
    if (!buffer || length < 1) return TXE_NAME_TOO_LONG;
    vp::CopyText(buffer, std::size_t(length), board->*field);
    return 0;
}

// The values index kQueries, so both must keep the same order.
enum class Query { Id, Version, DriverVersion };

struct QueryInfo {
    int BoardCaps::*support;
    int unboundCode;
};
constexpr QueryInfo kQueries[] = {
    {&BoardCaps::BoardIdSupport, TXE_NO_DRV_GET_BOARD_ID},
    {&BoardCaps::BoardVersionSupport, TXE_NO_DRV_GET_BOARD_VERSION},
    {&BoardCaps::DriverVersionSupport, TXE_NO_DRV_GET_DRIVER_VERSION},
};

constexpr double kUnsupported = -1.0;

// Results and error codes share the double return value, so a caller has to tell them apart by
// value. The driver is loaded before the capability test, so a load failure is reported even for a
// query the board does not support.
double QueryBoard(int boardId, Query which) {
    BoardRecord* board = nullptr;
    int result = CheckBoard(boardId, &board);
    if (result < 0) return result;
    result = LoadBoardDriver(board);
    if (result < 0) return result;
    const QueryInfo& info = kQueries[static_cast<int>(which)];
    // BoardCaps is set for a board found in the table, because LoadBoards frees the whole table
    // when that record cannot be allocated or read.
    if (board->BoardCaps->*info.support != 1) return kUnsupported;
    const vorn::DriverTable* table = board->DriverTable;
    switch (which) {
    case Query::Id:
        if (!table->_DRV_GetBoardId) break;
        return table->_DRV_GetBoardId(board->DriverBoardHandle);
    case Query::Version:
        if (!table->_DRV_GetBoardVersion) break;
        return table->_DRV_GetBoardVersion(board->DriverBoardHandle);
    case Query::DriverVersion:
        if (!table->_DRV_GetDriverVersion) break;
        return table->_DRV_GetDriverVersion();
    }
    // Reached when the driver table has no entry for the query, although the capabilities claim
    // support.
    return info.unboundCode;
}

} // namespace

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_SetBoardString(int boardId, const char* text) {
    BoardRecord* board = nullptr;
    int result = CheckBoard(boardId, &board);
    if (result < 0) return result;
    if (!text || strnlen(text, kNameLen + 1) > std::size_t(kNameLen))
        return TXE_BOARD_STRING_TOO_LONG;
    // Changes only the record in memory; loading the environment again reads BoardString from its
    // file.
    vp::CopyText(board->BoardString, kNameLen, text);
    return 1;
}

TX_API int TX_GetBoardString(int boardId, char* buffer, int length) {
    return CopyBoardText(boardId, buffer, length, &BoardRecord::BoardString);
}

TX_API int TX_GetBoardName(int boardId, char* buffer, int length) {
    return CopyBoardText(boardId, buffer, length, &BoardRecord::BoardName);
}

TX_API double TX_GetBoardHardwareId(int boardId) {
    return QueryBoard(boardId, Query::Id);
}

TX_API double TX_GetBoardHardwareVersion(int boardId) {
    return QueryBoard(boardId, Query::Version);
}

TX_API double TX_GetBoardDriverVersion(int boardId) {
    return QueryBoard(boardId, Query::DriverVersion);
}

} // extern "C"
