// How the application hears of finished buffers, and how many buffers of how many samples a
// device uses. The values are only stored here; TX_InitDevice hands them to the driver, which
// posts the message or calls the callback itself.
#include "run.h"
#include "tlxcore.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

// The 16-bit outputs of TX_GetBufferDoneHandlerMsg keep only these low bits of the stored values:
// a window of 0x12345 reads back as 0x2345.
constexpr int kLow16 = 0xFFFF;

// The device and its notification list: 1, -400, -1 for a counter, -501 for another kind.
int NotifyDevice(int handle, LogicalDeviceRecord** rec, const SelEntry** list) {
    *rec = DeviceAt(handle);
    if (!*rec) return TXE_BAD_HANDLE;
    switch ((*rec)->DeviceKind) {
    case vorn::kKindAdc:
    case vorn::kKindDac:
    case vorn::kKindDin:
    case vorn::kKindDot:
        break;
    // Counters are refused here although BufferCapsOf knows their kind; kCtrSteps accordingly has
    // no notification row.
    case vorn::kKindCtr:
        return TXE_NOT_OFFERED;
    default:
        return kErrNoKind;
    }
    BufferCaps caps{};
    if (!BufferCapsOf(*rec, &caps)) return kErrNoKind;
    *list = caps.NotifySel;
    // Success does not promise a list: it is null when the device's capabilities name none.
    return 1;
}

bool Offers(const SelEntry* list, int method) {
    return HasCode(list, method) == 1;
}

// Both methods use the stored window and message; the second adds wParam and lParam. Offering
// either is therefore enough to accept a window and message.
bool OffersMessage(const SelEntry* list) {
    return Offers(list, vorn::kNotifyMessage) || Offers(list, vorn::kNotifyMessageParams);
}

// The device and its buffer limits: 1, -400, -501, -6005 without buffer support.
int BufferDevice(int handle, LogicalDeviceRecord** rec, BufferCaps* caps) {
    *rec = DeviceAt(handle);
    if (!*rec) return TXE_BAD_HANDLE;
    // Unlike NotifyDevice, this lets a counter through, provided its capabilities claim buffer
    // support.
    if (!BufferCapsOf(*rec, caps)) return kErrNoKind;
    return caps->BufferSupport == 1 ? 1 : TXE_NO_BUFFERS;
}

// A new count or size takes effect at the next initialisation, which must then make a new list.
int SetBufferNumber(int handle, int value, int LogicalDeviceRecord::*field, int BufferCaps::*min,
                    int BufferCaps::*max, int outside) {
    LogicalDeviceRecord* rec = nullptr;
    BufferCaps caps{};
    int found = BufferDevice(handle, &rec, &caps);
    if (found < 0) return found;
    // Both limits are allowed values, and a refused value leaves the setting and the dirty mark as
    // they were.
    if (value < caps.*min || value > caps.*max) return outside;
    // The comparison must come before the store. Going from 4 to 8 marks the list dirty, so Keeps
    // fails and PrepareBuffers frees the list and makes another; setting 4 over 4 adds no mark,
    // and the list can be kept. Going back from 8 to 4 does not remove the mark.
    if (rec->*field != value) rec->BuffersDirty = 1;
    rec->*field = value;
    return 1;
}

int GetBufferNumber(int handle, int LogicalDeviceRecord::*field) {
    LogicalDeviceRecord* rec = nullptr;
    BufferCaps caps{};
    int found = BufferDevice(handle, &rec, &caps);
    // This is the setting for the next initialisation, which can differ from BufferMade, the list
    // in use now.
    return found < 0 ? found : rec->*field;
}

} // namespace

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_SetBufferDoneHandler(int handle, const char* method) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!list) return TXE_NOTIFY_NO_LIST;
    int code = 0;
    // The code goes into a local first, so an unknown name leaves the earlier method in force.
    if (CodeOfName(list, &code, method) != 1) return TXE_NOTIFY_UNKNOWN;
    rec->NotifyMethod = code;
    return 1;
}

TX_API int TX_GetBufferDoneHandler(int handle, char* buffer, int length) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!list) return TXE_NOT_OFFERED;
    return NameOfCode(list, rec->NotifyMethod, buffer, length);
}

TX_API int TX_SetBufferDoneHandlerMsg(int handle, int window, int message) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!list) return TXE_NOTIFY_NO_MESSAGE;
    if (!OffersMessage(list)) {
        // Zeroed so that the message row of kNotifySteps cannot send values left from an earlier
        // call.
        rec->NotifyWindow = rec->NotifyMessage = 0;
        return TXE_NOTIFY_NO_MESSAGE;
    }
    // Stored whatever the current method is, so method and handler may be set in either order
    // before TX_InitDevice.
    rec->NotifyWindow = window;
    rec->NotifyMessage = message;
    return 1;
}

TX_API int TX_GetBufferDoneHandlerMsg(int handle, uint16_t* window, uint16_t* message) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!OffersMessage(list)) return TXE_NOT_OFFERED;
    // Either output may be null when the caller wants only the other.
    if (window) *window = static_cast<uint16_t>(rec->NotifyWindow & kLow16);
    if (message) *message = static_cast<uint16_t>(rec->NotifyMessage & kLow16);
    return 1;
}

TX_API int TX_SetBufferDoneHandlerMsgParams(int handle, int wParam, int lParam) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!Offers(list, vorn::kNotifyMessageParams)) {
        if (list) rec->NotifyWParam = rec->NotifyLParam = 0;
        return TXE_NOTIFY_NO_PARAMS;
    }
    rec->NotifyWParam = wParam;
    rec->NotifyLParam = lParam;
    return 1;
}

TX_API int TX_SetBufferDoneHandlerFunc(int handle, BufferDoneCallback callback) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    if (!Offers(list, vorn::kNotifyCallback)) {
        if (list) rec->NotifyCallback = nullptr;
        return TXE_NOTIFY_NO_CALLBACK;
    }
    // The pointer is kept as passed, null included. Once the driver has it, the call can come
    // before TX_StartDevice returns.
    rec->NotifyCallback = callback;
    return 1;
}

TX_API int TX_GetBufferDoneHandlerFunc(int handle) {
    LogicalDeviceRecord* rec = nullptr;
    const SelEntry* list = nullptr;
    int found = NotifyDevice(handle, &rec, &list);
    if (found < 0) return found;
    // Tells only whether the callback method is offered; the stored pointer is not returned.
    return Offers(list, vorn::kNotifyCallback) ? 1 : TXE_NOT_OFFERED;
}

TX_API int TX_SetNumOfBuffers(int handle, int count) {
    return SetBufferNumber(handle, count, &LogicalDeviceRecord::NumOfBuffers,
                           &BufferCaps::MinBuffers, &BufferCaps::MaxBuffers,
                           TXE_BUFFER_COUNT_RANGE);
}

TX_API int TX_GetNumOfBuffers(int handle) {
    return GetBufferNumber(handle, &LogicalDeviceRecord::NumOfBuffers);
}

TX_API int TX_SetBufferSize(int handle, int samples) {
    // The size counts samples, not bytes. PrepareBuffers converts it through BufferBytes: 1000
    // samples of 2 bytes take 2000 bytes, and in process memory 5 samples of 1 byte are rounded up
    // to 8 bytes.
    return SetBufferNumber(handle, samples, &LogicalDeviceRecord::BufferSize,
                           &BufferCaps::MinBufferSize, &BufferCaps::MaxBufferSize,
                           TXE_BUFFER_SIZE_RANGE);
}

TX_API int TX_GetBufferSize(int handle) {
    return GetBufferNumber(handle, &LogicalDeviceRecord::BufferSize);
}

} // extern "C"
