// Samples in and out of a device's buffers: copies between a buffer and the application's
// 16-bit arrays, conversion to volts by the driver, the packed-data setting and the driver's
// last error.
#include <cstdint>
#include <cstring>

#include "run.h"
#include "tlxcore.h"
#include "vorn/devices.h"

namespace tlx {

namespace {

// The buffer a copy names, after the checks every copy makes in this order: 1, or the code.
int CopyBufferOf(int handle, int number, const void* array, LogicalDeviceRecord** rec,
                 BufferHeader** header) {
    *rec = DeviceAt(handle);
    if (!*rec) return TXE_BAD_HANDLE;
    if (!(*rec)->Initialised) return TXE_NOT_INITIALISED;
    if (!(*rec)->BufferList) return TXE_NO_BUFFERS;
    if (!array) return TXE_NULL_ARRAY;
    if (number < 0 || number >= (*rec)->BufferMade.count) return TXE_BUFFER_NUMBER_RANGE;
    *header = FindBuffer(*rec, number);
    return *header ? 1 : TXE_NO_SUCH_BUFFER;
}

// The samples first .. first + count - 1 must lie in the buffer: 1, or the code. The buffer
// holds its header's byte size, but never more than was allocated, whatever the header says.
int CopyRange(const LogicalDeviceRecord* rec, const BufferHeader* h, int first, int count,
              int* width) {
    BufferCaps caps{};
    if (!BufferCapsOf(rec, &caps)) return kErrNoKind;
    if (first < 0) return TXE_FIRST_SAMPLE_RANGE;
    *width = caps.BytesPerSample;
    if (*width < 1) return TXE_FIRST_SAMPLE_RANGE;
    std::int64_t bytes = h->byteSize < 0 ? 0 : h->byteSize;
    if (bytes > rec->BufferMade.bytes) bytes = rec->BufferMade.bytes;
    const std::int64_t samples = bytes / *width;
    if (first >= samples) return TXE_FIRST_SAMPLE_RANGE;
    if (std::int64_t{first} + count > samples) return TXE_SAMPLE_COUNT_RANGE;
    return 1;
}

void CopyOut(const BufferHeader* h, int width, uint16_t* dest, int first, int count) {
    const auto* data = static_cast<const unsigned char*>(h->data);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = std::size_t(first) + std::size_t(i);
        if (width == 1) {
            dest[i] = data[at];
        } else {
            uint16_t word = 0;
            std::memcpy(&word, data + at * 2, sizeof word);
            dest[i] = word;
        }
    }
}

void CopyIn(BufferHeader* h, int width, const uint16_t* source, int first, int count) {
    auto* data = static_cast<unsigned char*>(h->data);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = std::size_t(first) + std::size_t(i);
        if (width == 1)
            data[at] = static_cast<unsigned char>(source[i] & 0xFFu);
        else
            std::memcpy(data + at * 2, &source[i], sizeof source[i]);
    }
}

} // namespace

} // namespace tlx

using namespace tlx;

extern "C" {

TX_API int TX_CopyBuffer(int handle, int number, uint16_t* dest, int first, int count) {
    LogicalDeviceRecord* rec = nullptr;
    BufferHeader* h = nullptr;
    int found = CopyBufferOf(handle, number, dest, &rec, &h);
    if (found < 0) return found;
    int width = 0;
    int range = CopyRange(rec, h, first, count, &width);
    if (range < 0) return range;
    if (width <= 2) CopyOut(h, width, dest, first, count);
    return 1;
}

TX_API int TX_SetBuffer(int handle, int number, const uint16_t* source, int first, int count) {
    LogicalDeviceRecord* rec = nullptr;
    BufferHeader* h = nullptr;
    int found = CopyBufferOf(handle, number, source, &rec, &h);
    if (found < 0) return found;
    // Samples written by the application reach an output as they are.
    if (DacState* st = DacStateOf(rec)) st->PackedData = 1;
    int width = 0;
    int range = CopyRange(rec, h, first, count, &width);
    if (range < 0) return range;
    if (width <= 2) CopyIn(h, width, source, first, count);
    return 1;
}

TX_API int TX_DemuxData(int handle, BufferHeader* header, float* volts, int count) {
    if (!header) return TXE_NULL_HEADER;
    if (!volts) return TXE_NULL_ARRAY;
    if (count <= 0) return TXE_BAD_SAMPLE_COUNT;
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (rec->DeviceKind != vorn::kKindAdc) return TXE_NOT_OFFERED;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_DemuxData) return TXE_NO_DRV_DEMUX_DATA;
    return drv->_DRV_DemuxData(rec->Board->DriverBoardHandle, rec->DeviceNumber, header, volts,
                               static_cast<unsigned>(count));
}

TX_API int TX_DemuxDataSet(int handle, int number, float* values, int first, int count) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!rec->Initialised) return TXE_NOT_INITIALISED;
    if (!rec->BufferList) return TXE_NO_BUFFERS;
    if (!values) return TXE_NULL_ARRAY;
    if (number >= rec->BufferMade.count) return TXE_BUFFER_NUMBER_RANGE;
    BufferHeader* h = FindBuffer(rec, number);
    if (!h) return TXE_NO_SUCH_BUFFER;
    // Neither may reach the driver: a negative start reads before the block, and a negative
    // count would become a huge unsigned one.
    if (first < 0) return TXE_FIRST_SAMPLE_RANGE;
    if (count < 0) return TXE_BAD_SAMPLE_COUNT;
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_DemuxDataSet) return TXE_NO_DRV_DEMUX_DATA_SET;
    return drv->_DRV_DemuxDataSet(rec->Board->DriverBoardHandle, rec->DeviceNumber, h, values,
                                  first, static_cast<unsigned>(count));
}

TX_API int TX_SetPackedData(int handle, int flag) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    const int packed = flag > 0 ? 1 : 0;
    if (AdcState* adc = AdcStateOf(rec)) {
        adc->PackedData = packed;
        return 1;
    }
    if (DacState* dac = DacStateOf(rec)) {
        dac->PackedData = packed;
        return 1;
    }
    return KindIndexOf(rec->DeviceKind) >= 0 ? TXE_NOT_OFFERED : kErrNoKind;
}

TX_API int TX_GetPackedData(int handle) {
    return DeviceAt(handle) ? TXE_NOT_OFFERED : TXE_BAD_HANDLE;
}

TX_API int TX_GetBoardError(int handle) {
    LogicalDeviceRecord* rec = DeviceAt(handle);
    if (!rec) return TXE_BAD_HANDLE;
    if (!Env().loaded || !rec->Board || !rec->Board->DriverModule) return 0;
    const vorn::DriverTable* drv = DriverOf(rec);
    if (!drv || !drv->_DRV_GetBoardError) return TXE_NO_DRV_GET_BOARD_ERROR;
    return drv->_DRV_GetBoardError(rec->Board->DriverBoardHandle, rec->DeviceNumber);
}

} // extern "C"
