// The request interface of the VornDm32 kernel-mode driver, shared by the board driver library
// (the sender) and the board simulator that stands in for the kernel driver (the receiver).
//
// A board is opened with vp::DeviceOpen on its device path ("\\.\vorndm32"); every request
// passes one buffer that is both input and output (vp::DeviceControl). Requests complete at
// once, except the queue requests, which answer kErrIoPending and stay pending while the kernel
// owns the data block: they complete (cancelled, vp::kErrOperationAborted) when the stream is
// stopped or configured again, or the device is closed. A request whose buffer size differs
// from the size below fails with vp::kErrBadLength; a request on a subsystem the board lacks
// (analog outputs without capability bit 0) fails with vp::kErrInvalidFunction; a queue,
// re-arm or start before the stream's first configure fails with 21 (not ready), a second
// start of a running stream with 170 (busy).
//
// The analog streams (input 0, outputs 16 and 17): configure, register the semaphore, queue
// each block (a block of Tlxgrm, from its start; the size is its byteSize), start.
// The kernel takes the blocks strictly in queue order: after the last it goes back to the first
// in cycle mode 2 (continuous), otherwise the run ends. A block is taken only while armed
// (queued, or re-armed by its bufferNumber after it was done); when the next is not armed the
// run waits for it and never skips it. For each finished block the kernel writes the header's
// count1, count2, position1, position2, errorFlags and last statusFlags = 8, then releases the
// registered semaphore by one; a block with a non-zero errorFlags ends the run. Nothing is
// released outside a run (start to stop, configure, close, or the run's end). In transfer
// method 1 the analog input queues nothing: the start carries the single block, which is
// filled and released before the start request returns.
//
// The records are wire formats: fixed-width fields, named padding, every offset asserted.
// Pointer slots are 32 bits wide and travel as 0: the board driver keeps the real pointers
// (buffer list, cursors, callback, method-4 parameters) beside the record. Handle slots hold
// platform handle ids.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vornplat/device.h"

// Device type of every request.
constexpr std::uint32_t kDrvDeviceType = 0x22;
constexpr std::uint32_t kDrvMethodBuffered = 0;
constexpr std::uint32_t kDrvMethodDirectIn = 1;

// The request codes: name, function number, transfer method, buffer.
//   record sizes: DrvAdcRecord 8432, DrvDacRecord 176, DrvCounterRecord 32, DrvBoardInfo 148,
//   DrvDioRequest 20; "int" is a 4-byte value; "block" is a data block of any size.
#define VORN_DRV_REQUESTS(X)                                                                   \
    X(DrvIoAdcConfigure, 0x864, 0, "DrvAdcRecord")                                              \
    X(DrvIoAdcRegisterSemaphore, 0x865, 0, "int: semaphore handle id, 0 forgets it")            \
    X(DrvIoAdcStop, 0x866, 0, "none")                                                           \
    X(DrvIoAdcSetSwGate, 0x867, 0, "int: gate value")                                           \
    X(DrvIoAdcGetSwGate, 0x868, 0, "int: receives the gate value")                              \
    X(DrvIoAdcQueueBuffer, 0x869, 1, "block (pending)")                                         \
    X(DrvIoAdcRearmBuffer, 0x86A, 0, "int: BufferHeader::bufferNumber")                         \
    X(DrvIoAdcStart, 0x86B, 1, "DrvAdcRecord, or the single block in transfer method 1")        \
    X(DrvIoDacConfigure0, 0x8C8, 0, "DrvDacRecord")                                             \
    X(DrvIoDacConfigure1, 0x8C9, 0, "DrvDacRecord")                                             \
    X(DrvIoDacRegisterSemaphore0, 0x8CA, 0, "int")                                              \
    X(DrvIoDacRegisterSemaphore1, 0x8CB, 0, "int")                                              \
    X(DrvIoDacStop0, 0x8CC, 0, "none")                                                          \
    X(DrvIoDacStop1, 0x8CD, 0, "none")                                                          \
    X(DrvIoDacSetSwGate, 0x8CE, 0, "int (output 0)")                                            \
    X(DrvIoDacGetSwGate, 0x8CF, 0, "int (output 0)")                                            \
    X(DrvIoDacWriteValue0, 0x8D0, 0, "DrvDacRecord: outputCode and dataOffset")                 \
    X(DrvIoDacWriteValue1, 0x8D1, 0, "DrvDacRecord")                                            \
    X(DrvIoDacQueueBuffer0, 0x8D2, 1, "block (pending)")                                        \
    X(DrvIoDacQueueBuffer1, 0x8D3, 1, "block (pending)")                                        \
    X(DrvIoDacRearmBuffer0, 0x8D4, 0, "int: BufferHeader::bufferNumber")                        \
    X(DrvIoDacRearmBuffer1, 0x8D5, 0, "int")                                                    \
    X(DrvIoDacStart0, 0x8D6, 1, "DrvDacRecord")                                                 \
    X(DrvIoDacStart1, 0x8D7, 1, "DrvDacRecord")                                                 \
    X(DrvIoDioInitPort, 0x92C, 0, "int: port number")                                           \
    X(DrvIoDioRead, 0x92D, 0, "DrvDioRequest; data receives the port value")                    \
    X(DrvIoDioWrite, 0x92E, 0, "DrvDioRequest")                                                 \
    X(DrvIoCtrConfigure, 0x990, 0, "DrvCounterRecord")                                          \
    X(DrvIoCtrRead, 0xA58, 0, "DrvCounterRecord; count receives the count")                     \
    X(DrvIoCtrLoad, 0xA59, 0, "DrvCounterRecord: loadWord")                                     \
    X(DrvIoBoardInfo, 0xBE9, 0, "DrvBoardInfo, written whole")

// The code of a request in the platform's standard layout (any access).
constexpr std::uint32_t DrvIoCode(std::uint32_t function, std::uint32_t method) {
    return vp::ControlCode(kDrvDeviceType, function, method, 0);
}

#define VORN_DRV_REQUEST_CODE(name, function, method, buffer)                                  \
    constexpr std::uint32_t name = DrvIoCode(function, method);
VORN_DRV_REQUESTS(VORN_DRV_REQUEST_CODE)
#undef VORN_DRV_REQUEST_CODE

constexpr int kDrvRequestCount = 31;

// The output-1 request of an analog-output pair, from its output-0 code (functions of a pair
// are neighbours).
constexpr std::uint32_t DrvIoDacForOutput(std::uint32_t output0Code, int output) {
    return output0Code + (output == 1 ? (1u << 2) : 0u);
}

static_assert(DrvIoAdcConfigure == 0x00222190);
static_assert(DrvIoAdcQueueBuffer == 0x002221A5);
static_assert(DrvIoAdcStart == 0x002221AD);
static_assert(DrvIoDacStart1 == 0x0022235D);
static_assert(DrvIoBoardInfo == 0x00222FA4);
static_assert(DrvIoDacForOutput(DrvIoDacQueueBuffer0, 1) == DrvIoDacQueueBuffer1);

// Codes of the records (what the simulator reads from them).
constexpr std::int32_t kDrvTransferSingle = 1;    // one block, filled at start
constexpr std::int32_t kDrvCycleContinuous = 2;   // the queued blocks are reused in a circle
constexpr std::int32_t kDrvDataOffsetBipolar = 1800;
constexpr std::int32_t kDrvDataOffsetUnipolar = 1801;
constexpr std::int32_t kDrvTimebase1MHz = 0;
constexpr std::int32_t kDrvTimebase4MHz = 1;
constexpr std::int32_t kDrvListMax = 256;         // ints per list

// The sample clock of the analog records (timebase and clockDivider): the board divides its
// 4 MHz or 1 MHz time base by a whole number n. On the 4 MHz base the divider is 64 - n, so
// only n of 1 to 63 (rates above 62500 Hz) can be written there; on the 1 MHz base it is -n.
// The driver encodes, the simulator decodes; the rate the board makes is the decoded one.
constexpr double kDrvFastBaseHertz = 4000000.0;
constexpr double kDrvSlowBaseHertz = 1000000.0;
constexpr double kDrvFastAboveHertz = 62500.0; // the 4 MHz base serves only rates above this
constexpr std::int32_t kDrvFastDividerBase = 64;

struct DrvClockDivider {
    std::int32_t timebase;
    std::int32_t divider;
};

// The divider of rate on the 4 MHz base (fast) or the 1 MHz base: n := truncate(base / rate).
// The rate must be finite and from 1 Hz to the base, and above kDrvFastAboveHertz for fast.
constexpr DrvClockDivider DrvEncodeClock(double rate, bool fast) {
    if (fast)
        return {kDrvTimebase4MHz,
                kDrvFastDividerBase - static_cast<std::int32_t>(kDrvFastBaseHertz / rate)};
    return {kDrvTimebase1MHz, -static_cast<std::int32_t>(kDrvSlowBaseHertz / rate)};
}

// Samples per second of a time base and divider, or 0 when the pair makes no clock.
constexpr double DrvDecodeClock(std::int32_t timebase, std::int32_t divider) {
    if (timebase == kDrvTimebase4MHz && divider > 0 && divider < kDrvFastDividerBase)
        return kDrvFastBaseHertz / (kDrvFastDividerBase - divider);
    if (timebase == kDrvTimebase1MHz && divider < 0) return kDrvSlowBaseHertz / -double(divider);
    return 0.0;
}

static_assert(DrvEncodeClock(100000.0, true).divider == 24);
static_assert(DrvEncodeClock(62500.0, false).divider == -16);
static_assert(DrvDecodeClock(kDrvTimebase4MHz, 24) == 100000.0);
static_assert(DrvDecodeClock(kDrvTimebase1MHz, -16) == 62500.0);

// Analog input (logical device 0); sent whole by DrvIoAdcConfigure and DrvIoAdcStart.
// Lists hold pairs (channel, value); a count is in ints.
struct DrvAdcRecord {
    std::int32_t ldev;                         // 0
    std::int32_t transferMethod;               // 4
    std::int32_t cycleMode;                    // 8
    std::int32_t notifyMethod;                 // 12
    std::int32_t chanGainCount;                // 16
    std::int32_t chanGainList[kDrvListMax];    // 20: (channel, gain); channels only on a 7200
    std::uint8_t unused1044[8];                // 1044
    std::int32_t inputConfigCount;             // 1052
    std::int32_t inputConfigAttribute;         // 1056
    std::int32_t inputConfigList[kDrvListMax]; // 1060: (channel, code)
    std::int32_t inputConfigBits[kDrvListMax]; // 2084: codes as hardware bits
    std::int32_t dataOffsetCount;              // 3108
    std::int32_t dataOffsetAttribute;          // 3112
    std::int32_t dataOffsetList[kDrvListMax];  // 3116: (channel, 1800 bipolar / 1801 unipolar)
    std::int32_t dataOffsetBits[kDrvListMax];  // 4140
    std::int32_t expPanelCount;                // 5164
    std::int32_t expPanelList[2];              // 5168
    std::int32_t panelGainCount;               // 5176
    std::int32_t panelGainList[kDrvListMax];   // 5180: (channel, panel gain)
    std::int32_t cjCount;                      // 6204
    std::int32_t cjAttribute;                  // 6208
    std::int32_t cjList[kDrvListMax];          // 6212: (channel, thermocouple type)
    std::int32_t cjBits[kDrvListMax];          // 7236
    std::int32_t clockSource;                  // 8260
    std::int32_t timebase;                     // 8264: 1 = 4 MHz, 0 = 1 MHz
    std::int32_t unused8268;                   // 8268
    double clockRate;                          // 8272
    std::int32_t clockDivider;                 // 8280: DrvEncodeClock (64 - n or -n)
    std::int32_t clockOutput;                  // 8284
    std::int32_t triggerMode;                  // 8288
    std::int32_t triggerSource;                // 8292
    std::int32_t triggerSignal;                // 8296
    std::int32_t errOnTriggerOverrun;          // 8300
    std::int32_t triggerOutput;                // 8304
    std::int32_t postSampleCount;              // 8308
    std::int32_t gateSource;                   // 8312
    std::int32_t gateLevel;                    // 8316
    std::int32_t swGate;                       // 8320
    std::int32_t unused8324;                   // 8324
    std::int32_t burstMode;                    // 8328
    std::int32_t burstLength;                  // 8332
    double burstRate;                          // 8336
    std::int32_t burstRateUnits;               // 8344
    std::int32_t burstValue;                   // 8348
    std::int32_t unused8352;                   // 8352
    std::int32_t running;                      // 8356
    std::int32_t armed;                        // 8360
    std::int32_t lastError;                    // 8364
    std::uint8_t unused8368[8];                // 8368
    std::uint32_t bufferListSlot;              // 8376: pointer slot, travels as 0
    std::uint32_t notifyCursorSlot;            // 8380: pointer slot
    std::uint32_t appCursorSlot;               // 8384: pointer slot
    std::int32_t packedData;                   // 8388: 1 = two 16-bit words per sample
    std::int32_t notifyMessage;                // 8392
    std::uint32_t notifyWindow;                // 8396: window id
    std::int32_t notifyWParamSlot;             // 8400: low 32 bits; the driver keeps the value
    std::int32_t notifyLParamSlot;             // 8404: low 32 bits; the driver keeps the value
    std::uint32_t callbackSlot;                // 8408: pointer slot
    std::uint32_t threadHandle;                // 8412: handle id
    std::uint32_t semaphoreHandle;             // 8416: handle id
    std::uint8_t unused8420[8];                // 8420
    std::int32_t sequenceCounter;              // 8428
};

// Analog output (logical device 16 or 17); sent whole by DrvIoDacConfigure, DrvIoDacWriteValue
// and DrvIoDacStart of that output.
struct DrvDacRecord {
    std::int32_t ldev;             // 0
    std::int32_t transferMethod;   // 4
    std::int32_t cycleMode;        // 8
    std::int32_t notifyMethod;     // 12
    std::int32_t outputCode;       // 16: the single value of DrvIoDacWriteValue
    std::int32_t dataOffset;       // 20: 1800 bipolar, otherwise unipolar
    double lowVolts;               // 24
    double highVolts;              // 32
    std::int32_t clockSource;      // 40
    std::int32_t timebase;         // 44
    double clockRate;              // 48
    std::int32_t clockDivider;     // 56
    std::int32_t clockOutput;      // 60
    std::int32_t triggerMode;      // 64
    std::int32_t triggerSource;    // 68
    std::int32_t triggerSignal;    // 72
    std::int32_t errOnTriggerOverrun; // 76
    std::int32_t triggerOutput;    // 80
    std::int32_t gateSource;       // 84
    std::int32_t gateLevel;        // 88
    std::int32_t swGate;           // 92
    std::int32_t unused96;         // 96
    std::int32_t running;          // 100
    std::int32_t armed;            // 104
    std::int32_t lastError;        // 108
    std::uint8_t unused112[8];     // 112
    std::uint32_t bufferListSlot;  // 120: pointer slot, travels as 0
    std::uint32_t notifyCursorSlot; // 124
    std::uint32_t appCursorSlot;   // 128
    std::int32_t packedData;       // 132
    std::int32_t notifyMessage;    // 136
    std::uint32_t notifyWindow;    // 140: window id
    std::int32_t notifyWParamSlot; // 144
    std::int32_t notifyLParamSlot; // 148
    std::uint32_t callbackSlot;    // 152
    std::uint32_t threadHandle;    // 156: handle id
    std::uint32_t semaphoreHandle; // 160: handle id
    std::uint8_t unused164[12];    // 164
};

// A counter (logical device 96-99); sent by DrvIoCtrConfigure, DrvIoCtrRead and DrvIoCtrLoad.
struct DrvCounterRecord {
    std::int32_t ldev;           // 0
    std::int32_t transferMethod; // 4
    std::int32_t cycleMode;      // 8
    std::int32_t inUse;          // 12
    std::int32_t initialised;    // 16
    std::uint32_t loadWord;      // 20: count in the high 16 bits, low 16 bits zero
    std::int32_t count;          // 24: written by DrvIoCtrRead
    std::int32_t counterMode;    // 28: 1 accumulates reads (in the driver)
};

// Board information (DrvIoBoardInfo): the layout of a PCI configuration header. The driver
// reads deviceId (the product id), revisionId and subsystemId (the capability word: bit 0 set
// = the board carries analog outputs).
struct DrvBoardInfo {
    std::uint16_t vendorId;          // 0
    std::uint16_t deviceId;          // 2: board identity
    std::uint16_t command;           // 4
    std::uint16_t status;            // 6
    std::uint8_t revisionId;         // 8: revision
    std::uint8_t progIf;             // 9
    std::uint8_t subClass;           // 10
    std::uint8_t baseClass;          // 11
    std::uint8_t cacheLineSize;      // 12
    std::uint8_t latencyTimer;       // 13
    std::uint8_t headerType;         // 14
    std::uint8_t bist;               // 15
    std::uint32_t baseAddresses[6];  // 16
    std::uint32_t cardbusCis;        // 40
    std::uint16_t subsystemVendorId; // 44
    std::uint16_t subsystemId;       // 46: capability word
    std::uint32_t romBaseAddress;    // 48
    std::uint8_t capabilitiesPtr;    // 52
    std::uint8_t reserved53[7];      // 53
    std::uint8_t interruptLine;      // 60
    std::uint8_t interruptPin;       // 61
    std::uint8_t minimumGrant;       // 62
    std::uint8_t maximumLatency;     // 63
    std::uint8_t deviceSpecific[84]; // 64
};
constexpr std::uint16_t kDrvCapAnalogOutputs = 0x0001;

// A digital port request (DrvIoDioRead, DrvIoDioWrite). Ports 32-35 are inputs, 64-67
// outputs. A write changes the bits of mask to those of data; a read returns the whole port
// value in data (the driver applies the caller's mask).
struct DrvDioRequest {
    std::int32_t port;          // 0
    std::int32_t argument;      // 4: passed through, not used by the kernel
    std::uint32_t data;         // 8
    std::uint32_t bitTestMask;  // 12
    std::uint32_t mask;         // 16
};

#define VORN_DRV_ASSERT_FIELD(record, field, offset)                                           \
    static_assert(offsetof(record, field) == (offset), #record "::" #field)

static_assert(sizeof(DrvAdcRecord) == 8432 && alignof(DrvAdcRecord) == 8);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, transferMethod, 4);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, cycleMode, 8);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyMethod, 12);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, chanGainCount, 16);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, chanGainList, 20);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, unused1044, 1044);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, inputConfigCount, 1052);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, inputConfigAttribute, 1056);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, inputConfigList, 1060);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, inputConfigBits, 2084);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, dataOffsetCount, 3108);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, dataOffsetAttribute, 3112);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, dataOffsetList, 3116);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, dataOffsetBits, 4140);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, expPanelCount, 5164);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, expPanelList, 5168);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, panelGainCount, 5176);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, panelGainList, 5180);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, cjCount, 6204);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, cjAttribute, 6208);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, cjList, 6212);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, cjBits, 7236);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, clockSource, 8260);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, timebase, 8264);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, clockRate, 8272);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, clockDivider, 8280);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, clockOutput, 8284);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, triggerMode, 8288);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, triggerSource, 8292);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, triggerSignal, 8296);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, errOnTriggerOverrun, 8300);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, triggerOutput, 8304);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, postSampleCount, 8308);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, gateSource, 8312);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, gateLevel, 8316);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, swGate, 8320);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, burstMode, 8328);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, burstLength, 8332);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, burstRate, 8336);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, burstRateUnits, 8344);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, burstValue, 8348);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, running, 8356);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, armed, 8360);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, lastError, 8364);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, bufferListSlot, 8376);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyCursorSlot, 8380);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, appCursorSlot, 8384);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, packedData, 8388);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyMessage, 8392);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyWindow, 8396);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyWParamSlot, 8400);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, notifyLParamSlot, 8404);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, callbackSlot, 8408);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, threadHandle, 8412);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, semaphoreHandle, 8416);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, unused8420, 8420);
VORN_DRV_ASSERT_FIELD(DrvAdcRecord, sequenceCounter, 8428);

static_assert(sizeof(DrvDacRecord) == 176 && alignof(DrvDacRecord) == 8);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, transferMethod, 4);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, cycleMode, 8);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyMethod, 12);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, outputCode, 16);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, dataOffset, 20);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, lowVolts, 24);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, highVolts, 32);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, clockSource, 40);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, timebase, 44);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, clockRate, 48);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, clockDivider, 56);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, clockOutput, 60);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, triggerMode, 64);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, triggerSource, 68);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, triggerSignal, 72);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, errOnTriggerOverrun, 76);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, triggerOutput, 80);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, gateSource, 84);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, gateLevel, 88);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, swGate, 92);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, running, 100);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, armed, 104);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, lastError, 108);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, bufferListSlot, 120);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyCursorSlot, 124);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, appCursorSlot, 128);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, packedData, 132);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyMessage, 136);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyWindow, 140);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyWParamSlot, 144);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, notifyLParamSlot, 148);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, callbackSlot, 152);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, threadHandle, 156);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, semaphoreHandle, 160);
VORN_DRV_ASSERT_FIELD(DrvDacRecord, unused164, 164);

static_assert(sizeof(DrvCounterRecord) == 32);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, transferMethod, 4);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, cycleMode, 8);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, inUse, 12);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, initialised, 16);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, loadWord, 20);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, count, 24);
VORN_DRV_ASSERT_FIELD(DrvCounterRecord, counterMode, 28);

static_assert(sizeof(DrvBoardInfo) == 148);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, deviceId, 2);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, revisionId, 8);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, baseAddresses, 16);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, subsystemVendorId, 44);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, subsystemId, 46);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, capabilitiesPtr, 52);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, interruptLine, 60);
VORN_DRV_ASSERT_FIELD(DrvBoardInfo, deviceSpecific, 64);

static_assert(sizeof(DrvDioRequest) == 20);
VORN_DRV_ASSERT_FIELD(DrvDioRequest, argument, 4);
VORN_DRV_ASSERT_FIELD(DrvDioRequest, data, 8);
VORN_DRV_ASSERT_FIELD(DrvDioRequest, bitTestMask, 12);
VORN_DRV_ASSERT_FIELD(DrvDioRequest, mask, 16);

#undef VORN_DRV_ASSERT_FIELD
