// What Tlxgrm knows of a data block that a component holds only by its address: the board
// simulator, which receives a block with a queue request, and the board driver, which
// converts the block a header names. Nothing here reads the memory around the address; the
// answers come from Tlxgrm's record of the lists it handed out, so a block of anyone else
// (the application's own copy, a block Tlxgrm never made or has freed) is simply unknown.
#pragma once

#include <cstdint>

#include "tlxgrm.h"

namespace vorn {

// The header of the Tlxgrm block that starts at data, or null.
inline BufferHeader* HeaderOfBlock(const void* data) {
    BufferHeader* header = nullptr;
    _ZOD_FindBlock(data, &header);
    return header;
}

// Bytes from data to the end of the live Tlxgrm block that holds it, or 0 when none does.
inline std::uint64_t BlockCapacity(const void* data) {
    return _ZOD_FindBlock(data, nullptr);
}

} // namespace vorn
