// Logical-device kinds and numbers shared by Tlxcore and the board driver.
#pragma once

namespace vorn {

// Kinds of logical device, as stored in a device record.
enum DeviceKind : int {
    kKindAdc = 1,  // analog input
    kKindDac = 2,  // analog output
    kKindDin = 4,  // digital input port
    kKindDot = 8,  // digital output port
    kKindCtr = 16, // counter/timer
};

// Logical device numbers of the 7200 series, as the capabilities files' sub-section lists give
// them and the driver expects them.
constexpr int kLdevAdc = 0;
constexpr int kLdevDac0 = 16;
constexpr int kLdevDac1 = 17;
constexpr int kLdevDinFirst = 32, kLdevDinLast = 35;
constexpr int kLdevDotFirst = 64, kLdevDotLast = 67;
constexpr int kLdevCtrInFirst = 96, kLdevCtrInLast = 97;
constexpr int kLdevCtrOutFirst = 98, kLdevCtrOutLast = 99;

// Commands of _DRV_DriverMain.
constexpr int kDrvOpenBoard = 102;
constexpr int kDrvCloseBoard = 103;
constexpr int kDrvOpenDevice = 104;
constexpr int kDrvReleaseDevice = 105;

// Notification methods that the libraries interpret.
constexpr int kNotifyMessage = 2;       // posted message, wParam = buffer number
constexpr int kNotifyCallback = 3;      // BufferDoneCallback
constexpr int kNotifyMessageParams = 4; // posted message with the application's parameters
constexpr int kNotifyRearmOutput = 5;   // outputs: re-arm without notice

constexpr int kCycleContinuous = 2; // cycle mode code of a continuous (circular) run
constexpr int kTransferDma = 2;     // data transfer method code of DMA

} // namespace vorn
