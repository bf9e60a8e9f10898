/* Tlxgrm: device handles and acquisition buffers for Tlxcore. Plain C.
 *
 * Handles are the lowest free ids 0..1023. A buffer list holds exactly the requested number
 * of BufferNode records; a list for cycle-mode code 2 (continuous) leads from its last node
 * back to the first, any other list ends in null. Each header carries the list's id (one id
 * per list, the same in every header), the data block's byte size, its address and the
 * buffer's number 0 .. count - 1; headers start armed (statusFlags 1, every other word 0).
 *
 * Every data block starts 16-byte aligned. The library keeps a record of each block it handed
 * out until its list is freed, so that a component that holds only an address (the board
 * driver converting a header's block, the kernel side given a block to fill) learns with
 * _ZOD_FindBlock which block holds it, how far that block really reaches and which header
 * describes it, without reading memory that may not be there. C++ callers use the helpers of
 * vorn/bufblock.h.
 *
 * The functions may be called from any thread.
 */
#ifndef TLXGRM_H
#define TLXGRM_H

#include "vorn/bufrec.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZOD_API __attribute__((visibility("default")))
#else
#define ZOD_API
#endif

/* Number of device handles: ids 0 .. TLXGRM_MAX_HANDLES - 1. */
#define TLXGRM_MAX_HANDLES 1024

/* The lowest free handle, or -1 when all are taken. */
ZOD_API int _ZOD_AllocHld(void);
/* 1 when the handle was allocated and is now free; 0 for a free or out-of-range handle. */
ZOD_API int _ZOD_FreeHld(int handle);
/* Frees every handle; the number freed. */
ZOD_API int _ZOD_FreeAllHld(void);

/* A list of count buffers of bytes each, or null for a size or count below 1, a size that
 * does not fit in memory, or no memory. cycleMode 2 makes the list circular. */
ZOD_API BufferNode* _ZOD_AllocProcBuffer(int bytes, int count, int cycleMode);
ZOD_API BufferNode* _ZOD_AllocDmaBuffer(int bytes, int count, int cycleMode);
ZOD_API BufferNode* _ZOD_AllocIrqBuffer(int bytes, int count, int cycleMode);

/* Free a list given by its first node: 1 when freed, 0 for null or a list this library does
 * not hold. Every list is memory of one kind here, so any of the three frees any list. */
ZOD_API int _ZOD_FreeProcBuffer(BufferNode* list);
ZOD_API int _ZOD_FreeDmaBuffer(BufferNode* list);
ZOD_API int _ZOD_FreeIrqBuffer(BufferNode* list);

/* The bytes from address to the end of the data block that holds it, or 0 when no list of
 * this library that is still allocated holds it (memory of anyone else, a freed list, the
 * nodes and headers). When header is not null it receives the block's header if address is
 * where the block starts and that header's data still names it, else null. */
ZOD_API uint64_t _ZOD_FindBlock(const void* address, BufferHeader** header);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TLXGRM_H */
