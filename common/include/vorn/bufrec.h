/* Buffer records shared by Tlxgrm, Tlxcore, the board driver, the board simulator and the
 * application. Plain C.
 *
 * 64-bit layout. The addresses (`next`, `header`, `data`, `position1`, `position2`) are native
 * pointers, so they are 8 bytes wide; every other field keeps its 32-bit width and order:
 *
 *   BufferNode (16 bytes):  0 next, 8 header
 *   BufferHeader (72 bytes): 0 id, 4 byteSize, 8 data, 16 reserved, 20 count1, 24 count2,
 *     28 (padding), 32 position1, 40 position2, 48 doneFlag, 52 statusFlags, 56 errorFlags,
 *     60 bufferNumber, 64 sequenceNumber, 68 (padding)
 *
 * `doneFlag` is handed between the driver's notification thread and the application's
 * thread; C++ code reads and writes it with std::atomic_ref (release stores, acquire loads).
 * C++20 code re-arms a header with vorn::RearmHeader, the one place that knows the order.
 */
#ifndef VORN_BUFREC_H
#define VORN_BUFREC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BufferHeader {
    int32_t id;             /* identity of the list (Tlxgrm) */
    int32_t byteSize;       /* size of the data block in bytes (Tlxgrm) */
    void* data;             /* the data block (Tlxgrm) */
    int32_t reserved;       /* not used */
    int32_t count1;         /* kernel side: samples moved; 0 at re-arm */
    int32_t count2;         /* kernel side; 0 at re-arm */
    int32_t padding0;
    void* position1;        /* kernel side: an address inside the data block; null at re-arm */
    void* position2;        /* as position1 */
    int32_t doneFlag;       /* 1 once the driver's cursor took the buffer as finished */
    int32_t statusFlags;    /* 1 at re-arm, 8 when the kernel side completed the block */
    int32_t errorFlags;     /* 0 at re-arm; non-zero ends the run after this buffer */
    int32_t bufferNumber;   /* number of the buffer in its list (Tlxgrm) */
    int32_t sequenceNumber; /* running number of delivered analog-input buffers */
    int32_t padding1;
} BufferHeader;

typedef struct BufferNode {
    struct BufferNode* next; /* next node; the last links to null, or to the first when cyclic */
    BufferHeader* header;
} BufferNode;

/* Buffer-done callback of notification method 3: buffer number, header, the header's
 * sequence number and 0. Runs on the driver's notification thread. */
typedef void (*BufferDoneCallback)(int bufferNumber, BufferHeader* header, int sequenceNumber,
                                   int reserved);

/* Status word of a block that the kernel side completed. */
#define VORN_BUFFER_STATUS_ARMED 1
#define VORN_BUFFER_STATUS_DONE 8

#ifdef __cplusplus
} /* extern "C" */

#include <cstddef>
static_assert(sizeof(BufferNode) == 16);
static_assert(offsetof(BufferNode, next) == 0 && offsetof(BufferNode, header) == 8);
static_assert(sizeof(BufferHeader) == 72);
static_assert(offsetof(BufferHeader, id) == 0 && offsetof(BufferHeader, byteSize) == 4);
static_assert(offsetof(BufferHeader, data) == 8 && offsetof(BufferHeader, reserved) == 16);
static_assert(offsetof(BufferHeader, count1) == 20 && offsetof(BufferHeader, count2) == 24);
static_assert(offsetof(BufferHeader, position1) == 32);
static_assert(offsetof(BufferHeader, position2) == 40);
static_assert(offsetof(BufferHeader, doneFlag) == 48);
static_assert(offsetof(BufferHeader, statusFlags) == 52);
static_assert(offsetof(BufferHeader, errorFlags) == 56);
static_assert(offsetof(BufferHeader, bufferNumber) == 60);
static_assert(offsetof(BufferHeader, sequenceNumber) == 64);

#if __cplusplus >= 202002L
#include <atomic>
#include <cstdint>

// Arms a header again for the kernel side, as the core library does for the application and
// the driver does for an output that recycles its buffers. The done flag goes last, by a
// release store: a thread that reads it 0 with an acquire load reads the rest armed too.
namespace vorn {
inline void RearmHeader(BufferHeader& h) noexcept {
    h.count1 = 0;
    h.count2 = 0;
    h.position1 = nullptr;
    h.position2 = nullptr;
    h.statusFlags = VORN_BUFFER_STATUS_ARMED;
    h.errorFlags = 0;
    std::atomic_ref<std::int32_t>(h.doneFlag).store(0, std::memory_order_release);
}
} // namespace vorn
#endif
#endif

#endif /* VORN_BUFREC_H */
