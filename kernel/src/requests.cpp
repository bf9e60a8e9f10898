// The request table of the kernel interface: for each code its buffer size, the logical device
// it serves and the handler.
#include "requests.h"

#include <cstring>
#include <iterator>

#include "board.h"
#include "vornplat/handles.h"

namespace vsim {

namespace {

// Lives on Dispatch's stack for one request, so a handler must not keep a pointer to it. bytes is
// never null here.
struct Call {
    const OpenDevice& dev;
    Board& board;
    void* buffer;
    std::uint32_t size;
    std::uint32_t* bytes;
    VornKernelRequest* request;
};

using Handler = std::uint32_t (*)(Call&, int ldev);

// Dispatch then refuses only an empty buffer; Stream::Queue and Stream::Start compare the size
// with the block header or record themselves.
constexpr std::uint32_t kAnySize = 0xFFFFFFFFu; // a data block, or what the handler checks

// Buffers may be unaligned: records are copied in and out.
template <class T> T In(const Call& c) {
    T value;
    // No length check here: the table entry's size must equal sizeof(T), and Dispatch has compared
    // it with the caller's.
    std::memcpy(&value, c.buffer, sizeof value);
    return value;
}

// Overwrites the buffer the input came from. Only this sets a byte count other than 0, so requests
// without a reply report 0.
template <class T> void Out(Call& c, const T& value) {
    std::memcpy(c.buffer, &value, sizeof value);
    *c.bytes = sizeof value;
}

// ldev comes from the request table, not from the caller, so only 0, 16 and 17 arrive here.
Stream& StreamOf(Call& c, int ldev) { return *c.board.StreamOf(ldev); }

std::uint32_t Configure(Call& c, int ldev) { return StreamOf(c, ldev).Configure(c.dev, c.buffer); }

std::uint32_t RegisterSemaphore(Call& c, int ldev) {
    return StreamOf(c, ldev).RegisterSemaphore(c.dev, In<std::uint32_t>(c));
}

std::uint32_t Stop(Call& c, int ldev) { return StreamOf(c, ldev).Stop(); }

std::uint32_t SetGate(Call& c, int ldev) {
    StreamOf(c, ldev).SetGate(In<std::int32_t>(c));
    return 0;
}

std::uint32_t GetGate(Call& c, int ldev) {
    Out(c, StreamOf(c, ldev).Gate());
    return 0;
}

// On kErrIoPending the stream holds the request pointer along with the block, and completes it as
// aborted when a stop, close or new configuration drops the block.
std::uint32_t Queue(Call& c, int ldev) {
    return StreamOf(c, ldev).Queue(c.dev, c.buffer, c.size, c.request);
}

std::uint32_t Rearm(Call& c, int ldev) { return StreamOf(c, ldev).Rearm(In<std::int32_t>(c)); }

// The size goes along because the buffer is either a start record or, for a single-block
// configuration, the data block itself; the stream decides which.
std::uint32_t Start(Call& c, int ldev) { return StreamOf(c, ldev).Start(c.dev, c.buffer, c.size); }

std::uint32_t WriteValue(Call& c, int ldev) {
    // Devices 16 and 17 become converter index 0 and 1.
    c.board.dac(ldev - 16).WriteValue(In<DrvDacRecord>(c));
    return 0;
}

std::uint32_t DioInitPort(Call& c, int) { return c.board.ports().InitPort(In<std::int32_t>(c)); }

std::uint32_t DioRead(Call& c, int) {
    // The whole record is copied in first so that the reply returns its other fields unchanged; on
    // an error the caller's buffer stays as it was.
    auto request = In<DrvDioRequest>(c);
    const std::uint32_t error = c.board.ports().Read(request);
    if (error == 0) Out(c, request);
    return error;
}

std::uint32_t DioWrite(Call& c, int) { return c.board.ports().Write(In<DrvDioRequest>(c)); }

std::uint32_t CtrConfigure(Call& c, int) {
    return c.board.ports().CounterConfigure(In<DrvCounterRecord>(c));
}

std::uint32_t CtrRead(Call& c, int) {
    auto record = In<DrvCounterRecord>(c);
    const std::uint32_t error = c.board.ports().CounterRead(record);
    if (error == 0) Out(c, record);
    return error;
}

std::uint32_t CtrLoad(Call& c, int) { return c.board.ports().CounterLoad(In<DrvCounterRecord>(c)); }

std::uint32_t BoardInfo(Call& c, int) {
    // Zeroed first, so fields not set below reach the caller as 0.
    DrvBoardInfo info{};
    info.deviceId = std::uint16_t(c.board.ProductId());
    info.revisionId = std::uint8_t(c.board.Revision());
    info.subsystemId = std::uint16_t(c.board.Capabilities());
    info.baseClass = 0x11; // data acquisition controller
    info.interruptPin = 1;
    Out(c, info);
    return 0;
}

// One row ties a code to its handler; size and ldev must suit what that handler copies and which
// device it indexes, as the handlers don't check again.
struct Entry {
    std::uint32_t code;
    std::uint32_t size;
    int ldev; // 0, 16, 17: the stream served; -1: none
    Handler handler;
};

constexpr std::uint32_t kInt = 4;
constexpr std::uint32_t kAdc = sizeof(DrvAdcRecord);
constexpr std::uint32_t kDac = sizeof(DrvDacRecord);
constexpr std::uint32_t kDio = sizeof(DrvDioRequest);
constexpr std::uint32_t kCtr = sizeof(DrvCounterRecord);

constexpr Entry kRequests[] = {
    {DrvIoAdcConfigure, kAdc, 0, &Configure},
    {DrvIoAdcRegisterSemaphore, kInt, 0, &RegisterSemaphore},
    {DrvIoAdcStop, 0, 0, &Stop},
    {DrvIoAdcSetSwGate, kInt, 0, &SetGate},
    {DrvIoAdcGetSwGate, kInt, 0, &GetGate},
    {DrvIoAdcQueueBuffer, kAnySize, 0, &Queue},
    {DrvIoAdcRearmBuffer, kInt, 0, &Rearm},
    {DrvIoAdcStart, kAnySize, 0, &Start}, // the record, or the block in transfer method 1
    {DrvIoDacConfigure0, kDac, 16, &Configure},
    {DrvIoDacConfigure1, kDac, 17, &Configure},
    {DrvIoDacRegisterSemaphore0, kInt, 16, &RegisterSemaphore},
    {DrvIoDacRegisterSemaphore1, kInt, 17, &RegisterSemaphore},
    {DrvIoDacStop0, 0, 16, &Stop},
    {DrvIoDacStop1, 0, 17, &Stop},
    {DrvIoDacSetSwGate, kInt, 16, &SetGate},
    {DrvIoDacGetSwGate, kInt, 16, &GetGate},
    {DrvIoDacWriteValue0, kDac, 16, &WriteValue},
    {DrvIoDacWriteValue1, kDac, 17, &WriteValue},
    {DrvIoDacQueueBuffer0, kAnySize, 16, &Queue},
    {DrvIoDacQueueBuffer1, kAnySize, 17, &Queue},
    {DrvIoDacRearmBuffer0, kInt, 16, &Rearm},
    {DrvIoDacRearmBuffer1, kInt, 17, &Rearm},
    {DrvIoDacStart0, kDac, 16, &Start},
    {DrvIoDacStart1, kDac, 17, &Start},
    {DrvIoDioInitPort, kInt, -1, &DioInitPort},
    {DrvIoDioRead, kDio, -1, &DioRead},
    {DrvIoDioWrite, kDio, -1, &DioWrite},
    {DrvIoCtrConfigure, kCtr, -1, &CtrConfigure},
    {DrvIoCtrRead, kCtr, -1, &CtrRead},
    {DrvIoCtrLoad, kCtr, -1, &CtrLoad},
    {DrvIoBoardInfo, sizeof(DrvBoardInfo), -1, &BoardInfo},
};
// Catches a row left out or added, but not a code entered twice.
static_assert(std::size(kRequests) == kDrvRequestCount);

// The first match wins, so a second row with the same code would never be reached.
const Entry* Find(std::uint32_t code) {
    for (const Entry& e : kRequests)
        if (e.code == code) return &e;
    return nullptr;
}

} // namespace

// The order of the checks decides which error a doubly wrong request gets: an unknown code with a
// bad size reports the code. dev.board must be set even for unknown codes.
std::uint32_t Dispatch(const OpenDevice& dev, std::uint32_t code, void* buffer, std::uint32_t size,
                       std::uint32_t* bytesReturned, VornKernelRequest* request) {
    // Takes the count when the caller passes no pointer, so handlers can write it without a test.
    std::uint32_t ignored = 0;
    std::uint32_t* bytes = bytesReturned ? bytesReturned : &ignored;
    *bytes = 0;
    const Entry* e = Find(code);
    Board& board = *dev.board;
    if (!e) return vp::kErrInvalidFunction;
    // Without analog outputs the board answers their codes just like unknown ones.
    if ((e->ldev == 16 || e->ldev == 17) && !board.HasOutputs()) return vp::kErrInvalidFunction;
    // Fixed sizes must match exactly: a stop, with size 0, is refused if it brings a buffer
    // length.
    if (e->size == kAnySize ? size == 0 : size != e->size) return vp::kErrBadLength;
    // A null buffer is fine for requests of size 0; past this line the handlers dereference it
    // freely.
    if (size > 0 && !buffer) return vp::kErrInvalidParameter;
    // Asked only after the checks, so a malformed request gets its own error; an injected failure
    // returns before the handler can change any state.
    if (const std::uint32_t failure = board.TakeFailure(code)) return failure;
    Call call{dev, board, buffer, size, bytes, request};
    return e->handler(call, e->ldev);
}

// Tells only that the code is in the table; Dispatch may still refuse it on a board without analog
// outputs.
bool IsRequestCode(std::uint32_t code) { return Find(code) != nullptr; }

} // namespace vsim
