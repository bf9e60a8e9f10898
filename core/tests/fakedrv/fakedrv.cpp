// A recording board driver for tests. Every call is appended as one line to the file named by
// VORN_FAKEDRV_LOG: the function's name and its arguments ("_DRV_DriverMain 0 102 0x1c210300
// \\.\vorndm32"); loading and unloading the library write "load <variant>" and "unload
// <variant>". The log lives in a file so that it survives the unload that a release performs.
//
// Results are configured through the environment, read at each call:
//   VORN_FAKEDRV_MAIN_<command>  result of _DRV_DriverMain for a command (102: 0, others: 1)
//   VORN_FAKEDRV_<function>      result of any other function, e.g. VORN_FAKEDRV__DRV_GetBoardId
// Functions returning int default to 1 (_DRV_GetDevStatus to 0), doubles to 1.0, pointers to
// null. Which names a variant exports is decided by its linker version script.
//
// With VORN_FAKEDRV_LISTS set, the int lists of the list functions are logged by their values
// ("[0,1,2,10]") instead of "ptr".
//
// _DRV_GetDoneBufferPtr works like the real driver's application cursor: the list handed over
// by _DRV_SetBuffers, put back to its first node by _DRV_InitDevice; a buffer whose done flag
// is 1 is returned and passed (the cursor stops for good after one with a non-zero error
// word); otherwise null. Command 105 forgets the device's list.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "vorn/drvtable.h"

#ifndef FAKEDRV_VARIANT
#define FAKEDRV_VARIANT "fakedrv"
#endif

namespace {

void Append(const std::string& line) {
    const char* path = std::getenv("VORN_FAKEDRV_LOG");
    if (!path || !*path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string Text(int v) {
    return std::to_string(v);
}
std::string Text(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", v);
    return buf;
}
std::string Text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
std::string Text(const char* v) {
    return v ? v : "null";
}
template <class T> std::string Text(T* v) {
    return v ? "ptr" : "null";
}
std::string Text(BufferDoneCallback v) {
    return v ? "fn" : "null";
}

// An int list with its count, logged by its values when VORN_FAKEDRV_LISTS is set.
struct Values {
    const int* list;
    int count;
};
std::string Text(Values v) {
    if (!v.list) return "null";
    if (!std::getenv("VORN_FAKEDRV_LISTS")) return "ptr";
    std::string out = "[";
    for (int i = 0; i < v.count; ++i)
        out += (i ? "," : "") + std::to_string(v.list[i]);
    return out + "]";
}

// The buffer list of each (board handle, logical device) and the application cursor in it.
struct Cursor {
    BufferNode* first;
    BufferNode* next;
};
std::map<std::pair<int, int>, Cursor> gCursors;

template <class... A> void Record(const char* name, A... args) {
    std::string line = name;
    ((line += " " + Text(args)), ...);
    Append(line);
}

const char* Configured(const std::string& key) {
    return std::getenv(key.c_str());
}

template <class R> R Result(const char* name, R fallback) {
    const char* value = Configured(std::string("VORN_FAKEDRV_") + name);
    if constexpr (std::is_same_v<R, int>)
        return value ? std::atoi(value) : fallback;
    else if constexpr (std::is_same_v<R, double>)
        return value ? std::atof(value) : fallback;
    else
        return fallback;
}

struct LoadMark {
    LoadMark() { Append("load " FAKEDRV_VARIANT); }
    ~LoadMark() { Append("unload " FAKEDRV_VARIANT); }
} gLoadMark;

} // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// A fake of one slot: its parameters, then their names for the log.
#define FAKE(name, result, fallback, params, ...)                                                  \
    FAKE_EXPORT result name params {                                                               \
        Record(#name __VA_OPT__(, ) __VA_ARGS__);                                                  \
        return Result<result>(#name, fallback);                                                    \
    }                                                                                              \
    static_assert(std::is_same_v<decltype(&name), vorn::DrvFn##name>);

FAKE_EXPORT int _DRV_DriverMain(int bh, int command, unsigned argument, const char* devicePath) {
    Record("_DRV_DriverMain", bh, command, argument, devicePath);
    if (command == 105) gCursors.erase({bh, static_cast<int>(argument)});
    const char* value = Configured("VORN_FAKEDRV_MAIN_" + std::to_string(command));
    return value ? std::atoi(value) : command == 102 ? 0 : 1;
}
static_assert(std::is_same_v<decltype(&_DRV_DriverMain), vorn::DrvFn_DRV_DriverMain>);

FAKE(_DRV_SetDataTransferMethod, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetCycleMode, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetBufferNotifyMethod, int, 1, (int bh, int ld, int method), bh, ld, method)
FAKE(_DRV_SetBufferMessageHandler, int, 1, (int bh, int ld, int window, int message), bh, ld,
     window, message)
FAKE(_DRV_SetBufferMessageHandlerParams, int, 1, (int bh, int ld, int wParam, int lParam), bh, ld,
     wParam, lParam)
FAKE(_DRV_SetBufferCallBackFunc, int, 1, (int bh, int ld, BufferDoneCallback callback), bh, ld,
     callback)
FAKE(_DRV_GetBoardId, int, 1, (int bh), bh)
FAKE(_DRV_GetBoardVersion, int, 1, (int bh), bh)
FAKE(_DRV_GetDriverVersion, double, 1.0, (void))
FAKE(_DRV_StopDevice, int, 1, (int bh, int ld, int how, int reserved), bh, ld, how, reserved)
FAKE_EXPORT int _DRV_InitDevice(int bh, int ld) {
    Record("_DRV_InitDevice", bh, ld);
    auto it = gCursors.find({bh, ld});
    if (it != gCursors.end()) it->second.next = it->second.first;
    return Result<int>("_DRV_InitDevice", 1);
}
static_assert(std::is_same_v<decltype(&_DRV_InitDevice), vorn::DrvFn_DRV_InitDevice>);
FAKE(_DRV_StartDevice, int, 1, (int bh, int ld), bh, ld)
FAKE(_DRV_GetDevStatus, int, 0, (int bh, int ld, int query), bh, ld, query)
FAKE(_DRV_SetChanGainList, int, 1,
     (int bh, int ld, const int* list, int count, int consecutive, int differs), bh, ld,
     Values{list, count}, count, consecutive, differs)
FAKE(_DRV_SetPanelGainList, int, 1, (int bh, int ld, const int* list, int count), bh, ld,
     Values{list, count}, count)
FAKE(_DRV_SetExpPanelList, int, 1, (int bh, int ld, const int* list, int count), bh, ld,
     Values{list, count}, count)
FAKE(_DRV_SetCjList, int, 1, (int bh, int ld, const int* list, int count, int attribute), bh, ld,
     Values{list, count}, count, attribute)
FAKE(_DRV_SetDma, int, 1, (int bh, int ld, int mode, int channel), bh, ld, mode, channel)
FAKE(_DRV_SetIrq, int, 1, (int bh, int ld, int mode, int level), bh, ld, mode, level)
FAKE(_DRV_SetClkMode, int, 1, (int bh, int ld, int mode), bh, ld, mode)
FAKE(_DRV_SetClkSource, int, 1, (int bh, int ld, int source, double rate, int units), bh, ld,
     source, rate, units)
FAKE(_DRV_SetClkSrcSignal, int, 1, (int bh, int ld, int signal), bh, ld, signal)
FAKE(_DRV_SetClkOutput, int, 1, (int bh, int ld, int value), bh, ld, value)
FAKE(_DRV_GetActualClkRate, double, 1.0, (int bh, int ld, int source, double rate, int units), bh,
     ld, source, rate, units)
FAKE(_DRV_SetTriggerMode, int, 1, (int bh, int ld, int mode), bh, ld, mode)
FAKE(_DRV_SetTriggerSource, int, 1, (int bh, int ld, int source, double rate, int units), bh, ld,
     source, rate, units)
FAKE(_DRV_SetTriggerSrcSignal, int, 1, (int bh, int ld, int signal), bh, ld, signal)
FAKE(_DRV_SetTriggerOutput, int, 1, (int bh, int ld, int value), bh, ld, value)
FAKE(_DRV_SetPostSampleCounts, int, 1, (int bh, int ld, int count), bh, ld, count)
FAKE(_DRV_SetGateSource, int, 1, (int bh, int ld, int source, int level), bh, ld, source, level)
FAKE(_DRV_SetSwGate, int, 1, (int bh, int ld, int gate), bh, ld, gate)
FAKE(_DRV_GetSwGate, int, 1, (int bh, int ld), bh, ld)
FAKE(_DRV_SetDataCode, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetDataOffset, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetDataOffsetList, int, 1, (int bh, int ld, const int* list, int count, int attribute),
     bh, ld, Values{list, count}, count, attribute)
FAKE(_DRV_SetDataSpan, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetDataRange, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetBurstMode, int, 1, (int bh, int ld, int mode, int length, double rate, int units), bh,
     ld, mode, length, rate, units)
FAKE(_DRV_SetSignalPath, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetInputConfig, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetInputConfigList, int, 1, (int bh, int ld, const int* list, int count, int attribute),
     bh, ld, Values{list, count}, count, attribute)
FAKE(_DRV_SetOutputConfig, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE_EXPORT int _DRV_SetBuffers(int bh, int ld, BufferNode* list) {
    Record("_DRV_SetBuffers", bh, ld, list);
    gCursors[{bh, ld}] = Cursor{list, list};
    return Result<int>("_DRV_SetBuffers", 1);
}
static_assert(std::is_same_v<decltype(&_DRV_SetBuffers), vorn::DrvFn_DRV_SetBuffers>);

FAKE_EXPORT BufferHeader* _DRV_GetDoneBufferPtr(int bh, int ld) {
    Record("_DRV_GetDoneBufferPtr", bh, ld);
    auto it = gCursors.find({bh, ld});
    if (it == gCursors.end() || !it->second.next) return nullptr;
    BufferNode* node = it->second.next;
    BufferHeader* h = node->header;
    if (!h || std::atomic_ref<std::int32_t>(h->doneFlag).load(std::memory_order_acquire) != 1)
        return nullptr;
    it->second.next = h->errorFlags ? nullptr : node->next;
    return h;
}
static_assert(std::is_same_v<decltype(&_DRV_GetDoneBufferPtr), vorn::DrvFn_DRV_GetDoneBufferPtr>);
FAKE(_DRV_ClearBufferDoneFlag, int, 1, (int bh, int ld, BufferHeader* header), bh, ld, header)
FAKE(_DRV_SetDaOutput, int, 1, (int bh, int ld, double value, int units), bh, ld, value, units)
FAKE(_DRV_DigInput, int, 1, (int bh, int port, int argument, int mask), bh, port, argument, mask)
FAKE(_DRV_DigBitsTest, int, 1, (int bh, int port, int argument, int mask), bh, port, argument, mask)
FAKE(_DRV_DigOutput, int, 1, (int bh, int port, int argument, int value, int mask), bh, port,
     argument, value, mask)
FAKE(_DRV_DemuxData, int, 1, (int bh, int ld, BufferHeader* header, float* out, unsigned count), bh,
     ld, header, out, count)
FAKE(_DRV_DemuxDataSet, int, 1,
     (int bh, int ld, BufferHeader* header, float* values, int start, unsigned count), bh, ld,
     header, values, start, count)
FAKE(_DRV_SetPackedData, int, 1, (int bh, int ld, int flag), bh, ld, flag)
FAKE(_DRV_SetFilterType, int, 1, (int bh, int ld, int type, double frequency), bh, ld, type,
     frequency)
FAKE(_DRV_GetBoardError, int, 1, (int bh, int ld), bh, ld)
FAKE(_DRV_SetErrOnTriggerOverrun, int, 1, (int bh, int ld, int flag), bh, ld, flag)
FAKE(_DRV_SetHandShake, int, 1, (int bh, int ld, int code), bh, ld, code)
FAKE(_DRV_SetPortResolution, int, 1, (int bh, int ld, int resolution, int mask), bh, ld, resolution,
     mask)
FAKE(_DRV_SetPortControl, int, 1, (int bh, int ld, int* control), bh, ld, control)
FAKE(_DRV_SetCtrMode, int, 1, (int bh, int ld, int mode), bh, ld, mode)
FAKE(_DRV_CounterOut, int, 1, (int bh, int ld, double value, int units), bh, ld, value, units)
FAKE(_DRV_CounterIn, int, 1, (int bh, int ld), bh, ld)
