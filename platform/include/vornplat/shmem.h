// Named shared memory between the running programs of one user.
//
// A name such as "_Vorn Shared Info_" maps to a POSIX shared-memory object of the calling
// user (its name carries the user id), created with mode 0600. An object owned by another
// user, or with any other mode, is refused: another user could otherwise plant or read it.
// As with the original platform's named mappings, the memory lives while some process has it
// open: the first opener gets it zeroed (also after a program died holding it), the last
// closer removes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vornplat/export.h"
#include "vornplat/handles.h"

namespace vp {

// Sets up a record in the memory as an open attaches: called with the view and whether this
// open created the memory, while no other process can attach to it or leave it, so that a
// record the creator fills in is whole before anybody else sees it.
using SharedMemoryInit = void (*)(void* view, bool created, void* context);

// Opens the named memory, creating it with size bytes (zeroed) when no process has it open,
// and runs init (optional) on it. *created (optional) tells which happened; on success the last error is kErrAlreadyExists
// when it was open elsewhere, else 0. An object smaller than size is grown. On failure
// kNullHandle with the last error: kErrInvalidParameter (empty or over-long name, size 0),
// 5 (access denied: another user's object, or a mode other than 0600), or
// kErrNotEnoughMemory. HandleClose unmaps it.
VORN_PLAT_API Handle SharedMemoryOpen(const char* name, std::uint32_t size,
                                      bool* created = nullptr, SharedMemoryInit init = nullptr,
                                      void* context = nullptr);
// The mapped bytes (size as opened), or null with kErrInvalidHandle.
VORN_PLAT_API void* SharedMemoryView(Handle memory);
VORN_PLAT_API std::size_t SharedMemorySize(Handle memory);

// The POSIX name behind a name: "/vorn-<uid>-<name>", '/' in name replaced by '_'. Empty when
// the name is not usable.
VORN_PLAT_API std::string SharedMemoryPosixName(const char* name);

} // namespace vp
