// Initialisation, programming and buffers of a logical device: what the run calls share.
#pragma once

#include "devices.h"
#include "vorn/drvtable.h"

namespace tlx {

// The bound driver table of the device's board, or null while its driver is not loaded.
const vorn::DriverTable* DriverOf(const LogicalDeviceRecord* rec);

// The buffer limits of a device's capabilities, whatever its kind.
struct BufferCaps {
    int BufferSupport, BytesPerSample;
    int MinBuffers, MaxBuffers, MinBufferSize, MaxBufferSize;
    const SelEntry* NotifySel; // BufferNotificationMethodSel
};
// False for a kind value other than the five (or a device without capabilities).
bool BufferCapsOf(const LogicalDeviceRecord* rec, BufferCaps* out);

// Device initialisation (run_init.cpp): loads the driver and opens the device on first need,
// prepares the buffers and programs the driver.
int InitLogicalDevice(int handle);

// Buffers (run_buffers.cpp). PrepareBuffers keeps, frees or makes the device's list: 1 or an
// error code.
int PrepareBuffers(LogicalDeviceRecord* rec, int bytesPerSample);
// The bytes per buffer that an allocator of kind is asked for, or -1 when they do not fit in
// an int (or the size or sample width is not positive).
long long BufferBytes(int kind, int bufferSize, int bytesPerSample);
// The allocator kind that serves the device now.
int BufferKindOf(const LogicalDeviceRecord* rec);
// The header of buffer number, walking at most the nodes allocated; null when none.
BufferHeader* FindBuffer(const LogicalDeviceRecord* rec, int number);
// Resets buffer number (every buffer for -1) for reuse and re-arms it in the driver: 1, or the
// first failure of the driver. A number no buffer carries re-arms nothing.
int RearmBuffers(LogicalDeviceRecord* rec, int number);

// Programming sequences (run_program.cpp): 1 or the first error.
int ProgramAdc(LogicalDeviceRecord* rec);
int ProgramDac(LogicalDeviceRecord* rec);
int ProgramDio(LogicalDeviceRecord* rec); // DIN and DOT
int ProgramCtr(LogicalDeviceRecord* rec);

} // namespace tlx
