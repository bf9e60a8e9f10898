/* Tlxcore: the TX_ data-acquisition interface. Plain C, usable from C and C++.
 *
 * Every function returns int unless noted: 1, or a non-negative count, handle or flag, means
 * success; a negative value is an error code (tlxcore_errors.h). Functions that return
 * double return their errors as negative values.
 */
#ifndef TLXCORE_H
#define TLXCORE_H

#include <stdint.h>

#include "tlxcore_errors.h"
#include "vorn/bufrec.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define TX_API __attribute__((visibility("default")))
#else
#define TX_API
#endif

/* ---- Threads -------------------------------------------------------------------------------
 * Tlxcore takes no locks: one set of tables serves every call. An application therefore makes
 * its TX_ calls from one thread; two threads inside Tlxcore at once can free a device record, a
 * buffer list or a whole board driver under each other. There are two exceptions:
 *  - TX_TcTemp and TX_RtdTemp use no device and no table: any thread, at any time.
 *  - A BufferDoneCallback (notification method 3) runs on the board driver's notification
 *    thread of its device. For that device, and only while the application's thread is not
 *    inside a TX_ call, it may call
 *      the buffer calls TX_GetBufferStatus, TX_GetBuffPtr, TX_GetDoneBuffPtr, TX_CopyBuffer,
 *      TX_SetBuffer, TX_DemuxData, TX_DemuxDataSet and TX_ClearBufferDoneFlag;
 *      TX_GetDeviceStatus, TX_StopDevice and TX_StartDevice;
 *      TX_InitDevice, after setters of what it is to send (TX_SetBufferSize,
 *      TX_SetErrOnReInitRunning and the like);
 *      TX_ReleaseDevice (the device's notification thread then ends after the callback).
 *    Never TX_ReleaseEnvironment: the board driver would be unloaded under its own thread.
 *    The TX_StartDevice that begins a run counts as returned once the run has begun: the
 *    first callbacks may come before it returns, and a callback may stop, restart or release
 *    its device as soon as it is called (the start never undoes what the callback did).
 *    While callbacks make only the buffer calls, the application's thread may stop the device
 *    with TX_StopDevice, which returns once a callback under way has returned; after that no
 *    callback comes until the next start, and the application's thread has Tlxcore to itself.
 * Posted messages (methods 2 and 4) are taken by the application's own thread, so an
 * application that learns of its buffers that way makes every call from that thread.
 */

/* ---- Records -------------------------------------------------------------------------------
 * Records the library fills or reads in the caller's memory. Integers are 32-bit, reals IEEE
 * doubles, names 80-byte terminated texts; the offsets below are part of the interface (the
 * C++ section at the end of this header asserts them). Bytes not listed are neither read nor
 * written. PortStruct's `control` is a native pointer, so on 64-bit systems the record is 96
 * bytes with the pointer at 88 (the only record whose size depends on the machine).
 */
#define TX_NAME_LEN 80
#define TX_LIST_TEXT_LEN 640
#define TX_LIST_MAX_INTS 256

/* Argument of every list call: form 1 text, 2 array. 1672 bytes. */
typedef struct ListStruct {
    int32_t form;                      /* 0 */
    char text[TX_LIST_TEXT_LEN];       /* 4: at most 638 characters are accepted on input */
    int32_t count;                     /* 644: ints used in values */
    int32_t values[TX_LIST_MAX_INTS];  /* 648 */
} ListStruct;

/* Filled by TX_GetTriggerStruct. 272 bytes. */
typedef struct TriggerStruct {
    char modeName[TX_NAME_LEN];   /* 0 */
    int32_t mode;                 /* 80 */
    char sourceName[TX_NAME_LEN]; /* 84 */
    int32_t source;               /* 164 */
    char signalName[TX_NAME_LEN]; /* 168 */
    int32_t signal;               /* 248 */
    int32_t rateUnits;            /* 252: 1 hertz, 2 tics, 4 mseconds */
    double rate;                  /* 256 */
    int32_t postSampleCount;      /* 264: analog input and output only */
    int32_t reserved0;            /* 268: not written */
} TriggerStruct;

/* Filled by TX_GetClockStruct. 184 bytes; the rate is the double at byte 176. */
typedef struct ClockStruct {
    char sourceName[TX_NAME_LEN]; /* 0 */
    int32_t source;               /* 80 */
    char signalName[TX_NAME_LEN]; /* 84 */
    int32_t signal;               /* 164 */
    int32_t rateUnits;            /* 168 */
    int32_t reserved0;            /* 172: not written */
    double rate;                  /* 176 */
} ClockStruct;

/* Filled by TX_GetGateStruct. 88 bytes. */
typedef struct GateStruct {
    char sourceName[TX_NAME_LEN]; /* 0 */
    int32_t source;               /* 80 */
    int32_t level;                /* 84 */
} GateStruct;

/* Filled by TX_GetBurstStruct (analog input). 104 bytes. */
typedef struct BurstStruct {
    char modeName[TX_NAME_LEN]; /* 0 */
    int32_t mode;               /* 80 */
    int32_t rateUnits;          /* 84 */
    double rate;                /* 88 */
    int32_t length;             /* 96 */
    int32_t reserved0;          /* 100: not written */
} BurstStruct;

/* Filled by TX_GetFilterStruct (analog input). 96 bytes. */
typedef struct FilterStruct {
    char typeName[TX_NAME_LEN]; /* 0 */
    int32_t type;               /* 80 */
    int32_t reserved0;          /* 84: not written */
    double frequency;           /* 88: hertz */
} FilterStruct;

/* Read by TX_SetPortStruct, filled by TX_GetPortStruct. */
typedef struct PortStruct {
    char resolutionName[TX_NAME_LEN]; /* 0 */
    int32_t resolution;               /* 80: 0 or below on input: use resolutionName */
    int32_t mask;                     /* 84 */
    int32_t *control;                 /* 88: the caller's block of 10 ints, or null */
} PortStruct;

/* Filled by TX_GetBufferStatus. 40 bytes. */
typedef struct BufferStatus {
    int32_t id;           /* 0 */
    int32_t byteSize;     /* 4 */
    int32_t count1;       /* 8 */
    int32_t count2;       /* 12 */
    int32_t position1;    /* 16: byte offset from the data block, 0 unless done */
    int32_t position2;    /* 20 */
    int32_t doneFlag;     /* 24 */
    int32_t statusFlags;  /* 28 */
    int32_t errorFlags;   /* 32 */
    int32_t bufferNumber; /* 36 */
} BufferStatus;

/* ---- Temperatures -------------------------------------------------------------------------
 * Both calls overwrite values[0..count-1] in place, volts in, temperatures out, in one pass
 * without allocation; they use no device and may run on any thread. Only the low 16 bits of
 * the type and unit arguments count, read without sign (65537 acts as 1).
 * Units: 1 Celsius, 2 Fahrenheit, 3 Kelvin, 4 Rankine.
 * Results: 1 when all count values were converted; -1 when values is null or count < 1, and
 * then no value changes.
 *
 * Values that are NOT readings, although the call returns 1:
 *  - unit code other than 1-4: every value becomes -273.15, whatever the input;
 *  - thermocouple type code not listed below: -273.15 degC in the requested unit (0 K, 0 degR,
 *    -459.67 degF);
 *  - thermocouple voltage outside the type's range, infinities included: limited to the
 *    range, so the temperature at the limit comes back; type B has no lower limit, and any
 *    voltage below -2.639 uV gives 21 degC;
 *  - thermocouple reading that is not a number: a value that is not a number, but 21 degC for
 *    type B;
 *  - RTD reading below 0 V or not a number: -273.15 in every unit (no unit conversion);
 *  - RTD reading above 0.75807568 V (758 ohms, where the fit's parabola turns; a Pt100 reads
 *    390 ohms at 850 degC), such as an open sensor driving the input to full scale: a value
 *    that is not a number.
 */

/* Thermocouple voltages (0 degC reference junction) to temperatures. tcType: 0 B (up to
 * 13.814 mV), 1 K (0 to 54.807 mV), 2 S (0 to 18.504 mV), 3 T (-4.865 to 20.869 mV),
 * 4 J (-6.159 to 42.922 mV), 5 R (-0.0014716 to 10.504691 mV), 6 E (-5.24275 to 76.354454 mV),
 * 10 (0 to 38.564 mV). Codes 0 to 6 use fits made on the IPTS-68 tables; over their ranges
 * they stay within 1.1 degC (S), 0.8 (K), 0.7 (B, from 250 degC), 0.65 (R), 0.4 (T, E) and
 * 0.25 (J) of the ITS-90 reference functions.
 * Returns 1, or -1 for a null array or count < 1. */
TX_API int TX_TcTemp(float *values, int count, int tcType, int unit);

/* Pt100 readings to temperatures; the reading is taken at 1 mA, so 1 V is 1000 ohms. The IPTS-68
 * Callendar-Van Dusen fit is within 0.1 degC of IEC 60751 from -200 to 100 degC and drifts to
 * 0.75 degC at 850 degC. Returns 1, or -1 for a null array or count < 1. */
TX_API int TX_RtdTemp(float *values, int count, int unit);

/* ---- Environment and boards ----------------------------------------------------------------
 * An environment is one environment file naming the boards (board IDs 0..255), each with its
 * capabilities file and driver library. Texts live in 80-byte fields: 79 characters and a
 * terminator. Board queries load the board's driver on first need.
 */

/* Loads an environment file: 1, also when an environment is loaded already (then nothing is
 * read); -3002 null name, -3001 a name (or its BoardIniFile) of 80 or more characters,
 * -3000..-3010 the environment file (-3008..-3010 also a path of 80 or more characters, -3009
 * also a driver path and driver name above 79 characters in all), -2000..-2403 and
 * selection-list codes for a capabilities file, -303 no boards, -304..-308 more than 256
 * devices of one kind, -100 no memory. A failed load leaves no environment. */
TX_API int TX_LoadEnvironment(const char *file);
/* Releases every logical device, then every board (driver command 103, library unloaded):
 * 1 or the last negative code of a device release; -702 when nothing is loaded. Not from a
 * buffer-done callback: the driver library would be unloaded under its own thread. */
TX_API int TX_ReleaseEnvironment(void);
/* Stores the environment's user string (80 characters keep 79): 1; -702; -703 null or more
 * than 80 characters. */
TX_API int TX_SetEnvString(const char *text);
/* Copies at most length - 1 characters of the user string: 1; -702; -205 null buffer or
 * length below 1. */
TX_API int TX_GetEnvString(char *buffer, int length);
/* Stores a board's user string: 1; -301 bad board ID, -702, -301 no such board, -309 null or
 * more than 80 characters. */
TX_API int TX_SetBoardString(int boardId, const char *text);
/* Copy at most length - 1 characters of the board's user string or name: 0; -301, -702, -301;
 * -205 null buffer or length below 1. */
TX_API int TX_GetBoardString(int boardId, char *buffer, int length);
TX_API int TX_GetBoardName(int boardId, char *buffer, int length);
/* The driver's board id, board version and driver version: -301.0, -702.0, -301.0; the driver
 * load's code (-(100000 + system error), -10003 no _DRV_DriverMain, -3007 base address
 * outside the board's range, a negative result of the driver's open); -1.0 when the
 * capabilities do not offer the query; -10040.0, -10041.0, -10042.0 when the driver lacks it. */
TX_API double TX_GetBoardHardwareId(int boardId);
TX_API double TX_GetBoardHardwareVersion(int boardId);
TX_API double TX_GetBoardDriverVersion(int boardId);

/* ---- Logical devices ------------------------------------------------------------------------
 * A logical device ("ADC0", "DAC1", "DIN0", "DOT2", "CTR0", ...) on a board has one device
 * handle 0..1023 from its allocation to its release.
 */

/* Allocates a logical device and reads its settings from the board initialization file (or
 * its defaults): the handle; -301 bad board ID or no such board; -702 no environment (none
 * loaded and "Vorn-Kit.con" in the Windows directory not set to AutoLoad) or the automatic
 * load's code; -501 null name or a name without ADC, DAC, DIN, DOT or CTR; -502 a name of 80
 * or more characters; -503 1024 devices allocated; -510 the board has no such device;
 * -505..-509 no capabilities for it; -511 the device already has a handle; -100; -1000 to
 * -1144 and -4006 to -4412 the board initialization file (a list key's value of 80 or more
 * characters gives the list's too-long code: -4006, -4107, -4407, -4127 or -4147).
 * A device that has no section in the board initialization file (or whose environment names
 * none) starts from its capabilities' defaults, mostly the first entry of each selection
 * list. Such an analog input or output has no clock rate (-1.0 hertz, as TX_GetClockStruct
 * shows), and TX_InitDevice refuses it with the board driver's clock code (-401125 from the
 * 7200 series' driver) until TX_SetClockRate gives it one. */
TX_API int TX_AllocateDevice(const char *name, int boardId);
/* Stops a running device and releases it (driver command 105): the handle; -400 bad handle;
 * -10200 running while its ErrOnReleaseRunning is set. Releasing the last device of an
 * automatically loaded environment releases the environment. */
TX_API int TX_ReleaseDevice(int handle);
/* The MfgProductId of the device's board; -400. */
TX_API int TX_GetMfgProductId(int handle);
/* Stores the device's user string (80 characters keep 79): 1; -400; -502 null or more than
 * 80 characters. */
TX_API int TX_SetLdsString(int handle, const char *text);
/* Copies at most length - 1 characters of the user string: 1; -400; -205 null buffer or
 * length below 1. */
TX_API int TX_GetLdsString(int handle, char *buffer, int length);
/* The driver's running state of an initialised device: 1 running, 0 not, or the driver's
 * code; -400; -5901 not initialised; -10032 the driver lacks the query. */
TX_API int TX_GetDeviceStatus(int handle);
/* Stops an initialised device: the driver's result (above 0: stopped); -400; -5901; -10005
 * the driver lacks the stop. */
TX_API int TX_StopDevice(int handle);

/* ---- Initialisation, buffers, data and single-point I/O ------------------------------------
 * TX_InitDevice hands a device's stored settings to its board driver in a fixed order (loading
 * the driver and opening the device on first need) and prepares its buffer list; settings made
 * afterwards take effect at the next TX_InitDevice. Buffers are named by their number
 * 0 .. NumOfBuffers - 1. The board driver tells the application about every finished buffer by
 * a posted message to a window id (below 0x10000) or by a BufferDoneCallback on the driver's
 * notification thread; the application returns each buffer with TX_ClearBufferDoneFlag once
 * it has finished with its data. Codes common to all: -400 bad handle, -5901 not initialised,
 * -5900 running, -100xx the board driver lacks the function the call needs.
 */

/* Loads the driver on first need, opens the device in it, prepares the buffers and programs
 * every setting: the driver's initialisation result (0 or more); -400; -5900 running while
 * ErrOnReinitRunning is set; -(100000 + system error), -10003, -3007 or the open's code from
 * the driver load; -1016 BufferSize 0, -6001/-6002 a negative BufferSize/NumOfBuffers, -100
 * (-101 DMA) no buffer memory, or buffers of 2 GiB or more; -5302 continuous cycle with one
 * buffer; -4506 PostSampleCounts above BufferSize; -501; -100xx; driver codes. */
TX_API int TX_InitDevice(int handle);
/* Starts an initialised device, first re-arming every buffer when AutoInitBuffers is set:
 * the driver's result (above 0: running); -400; -5900; -5901; a re-arm's error; -10031. */
TX_API int TX_StartDevice(int handle);

/* Notification (analog input, analog output, digital ports; -1 for a counter). The values are
 * stored and handed to the driver by the next TX_InitDevice. Methods: 2 message with the
 * buffer number and the header, 3 callback, 4 message with the application's parameters. */
/* Chooses the method by its name in the capabilities' list: 1; -400; -1; -501; -5800 no
 * list; -5801 no such name (the method stays). */
TX_API int TX_SetBufferDoneHandler(int handle, const char *method);
/* The stored method's name: 1; -205 cut; -1 no list or no such entry; -803 null buffer. */
TX_API int TX_GetBufferDoneHandler(int handle, char *buffer, int length);
/* Window id and message of methods 2 and 4: 1; -5802 when the list offers neither method
 * (window and message are then cleared). */
TX_API int TX_SetBufferDoneHandlerMsg(int handle, int window, int message);
/* The low 16 bits of the stored window and message: 1; -1 when the list offers neither
 * method 2 nor 4. A null address is not written. */
TX_API int TX_GetBufferDoneHandlerMsg(int handle, uint16_t *window, uint16_t *message);
/* wParam and lParam of method 4: 1; -5804 when the list lacks it (both are then cleared). */
TX_API int TX_SetBufferDoneHandlerMsgParams(int handle, int wParam, int lParam);
/* The callback of method 3: 1; -5803 when the list lacks it (the callback is then cleared). */
TX_API int TX_SetBufferDoneHandlerFunc(int handle, BufferDoneCallback callback);
/* 1 when the list offers method 3, else -1. */
TX_API int TX_GetBufferDoneHandlerFunc(int handle);

/* Buffer count and samples per buffer, used from the next TX_InitDevice: 1 (getters: the
 * stored value); -400; -501; -6005 the device has no buffer support; -6002/-6001 outside the
 * capabilities' limits. */
TX_API int TX_SetNumOfBuffers(int handle, int count);
TX_API int TX_GetNumOfBuffers(int handle);
TX_API int TX_SetBufferSize(int handle, int samples);
TX_API int TX_GetBufferSize(int handle);

/* The next finished buffer by the driver's cursor (advancing it), or null. */
TX_API BufferHeader *TX_GetDoneBuffPtr(int handle);
/* The header of buffer number, or null. */
TX_API BufferHeader *TX_GetBuffPtr(int handle, int number);
/* Re-arms buffer number (every buffer for -1) here and in the driver: 1, also for a number
 * that no buffer carries (nothing is re-armed); -400; -5901; -6005 no buffer list; the
 * driver's code when it fails to re-arm a buffer (with -1 every buffer is still re-armed and
 * the first failure is returned). */
TX_API int TX_ClearBufferDoneFlag(int handle, int number);
/* Fills status from buffer number, or from the next finished buffer for -101: 1; 0 when no
 * buffer is finished; -6013 no such buffer (both with doneFlag and statusFlags 2, errorFlags
 * 0, nothing else written); -400; -5901; -6005; -6011 null status; -6012 number too high. */
TX_API int TX_GetBufferStatus(int handle, BufferStatus *status, int number);
/* Copies count samples of one or two bytes from sample first of buffer number into dest, or
 * from source into the buffer (an analog output is then marked packed): 1; -400; -5901;
 * -6005; -200 null array; -6012 number out of range; -6013; -6009 first outside the buffer;
 * -6010 first + count beyond it. Samples of more than two bytes are not copied (result 1). */
TX_API int TX_CopyBuffer(int handle, int number, uint16_t *dest, int first, int count);
TX_API int TX_SetBuffer(int handle, int number, const uint16_t *source, int first, int count);
/* The driver converts count samples of an analog-input buffer into volts: its result; the
 * arguments first: -6006 null header, -200 null volts, -206 count not positive; then -400,
 * -1 not analog input, -5901, -10046. The header may be the application's own, naming a copy
 * of the samples in memory of its own: the driver reads no more than its byteSize (nor past
 * the end of a block of the device's buffer list). */
TX_API int TX_DemuxData(int handle, BufferHeader *header, float *volts, int count);
/* The driver converts count samples from sample first of buffer number: its result; -400;
 * -5901; -6005; -200; -6012; -6013; -6009 negative first; -206 negative count; -10047. */
TX_API int TX_DemuxDataSet(int handle, int number, float *values, int first, int count);
/* Packed data of an analog input or output (flag above 0 sets it): 1; -400; -1 digital or
 * counter; -501. */
TX_API int TX_SetPackedData(int handle, int flag);
/* -1 for every allocated device; -400. */
TX_API int TX_GetPackedData(int handle);
/* The driver's last error of the device; 0 while its driver is not loaded; -400; -10043. */
TX_API int TX_GetBoardError(int handle);

/* Single-point I/O on an initialised device that is not running. Codes, in this order: -400;
 * -5900 running; -5901 not initialised; -1 wrong kind; the missing driver function's code;
 * the driver's result. */
/* Analog output: 1, or the driver's negative code; -10028. */
TX_API int TX_SetDaOutput(int handle, double value, int units);
/* Digital input or output port: the driver's result (the port value under mask); -10033. */
TX_API int TX_DigInput(int handle, int argument, int mask);
/* Digital input or output port: 1 when every bit of mask is set, 0 when not; -10034. */
TX_API int TX_DigBitsTest(int handle, int argument, int mask);
/* Digital output port: the driver's result; -10035. */
TX_API int TX_DigOutput(int handle, int argument, int value, int mask);
/* Counter output in units 1 hertz or 2 tics (-1 for other units, before anything else); the
 * value must lie within the counter's MinRateHz..MaxRateHz whatever the units: 1; -1 not a
 * counter; -5900; -5901; -10700 below or not a number; -10701 above; -10061; the driver's
 * code (-401710 from the 7200 series' driver, nothing loaded) for a value whose half period
 * in microseconds (hertz) or count (tics) the counter's 16 bits cannot hold. */
TX_API int TX_CounterOut(int handle, double value, int units);
/* Counter input: the count, or the driver's code; -10062. */
TX_API int TX_CounterIn(int handle);

/* ---- Settings ------------------------------------------------------------------------------
 * Each call reads or changes settings of an allocated device and only stores them: the next
 * TX_InitDevice hands them to the board driver. Only TX_GetActualClkRate, TX_SetSwGate,
 * TX_GetSwGateStatus and TX_SetChannelList (on an initialised analog input that is not
 * running) call the driver at once. A choice is given by the name of an entry of the
 * capabilities' selection list, in any case; the entry's code is stored. A failing setter
 * leaves every stored value as it was (but TX_SetPortStruct, below).
 * Codes common to all: -400 bad handle; -1 the device's kind does not offer the setting;
 * -501 a kind value the call does not handle.
 * Named setters (name): 1; the family's first code when the capabilities lack the list, its
 * second for a name (or null) that is not in it.
 * Name getters (buffer, length in bytes): 1; -205 cut to length - 1 characters (terminated);
 * -1 no list or no entry with the stored code; -803 null buffer.
 * Rate setters (rate, units 1 hertz, 2 tics, 4 mseconds): -1 for other units, tested before
 * anything else; only rates in hertz are checked against the capabilities' limits, both
 * inclusive (an absent limit counts as -1.0); 1.
 * Number setters: the value within the capabilities' limits, both inclusive; 1.
 * Record getters: 1; -1 the capabilities lack the group's list; -500 null record. A name
 * whose list lacks the stored code is left unwritten; bytes not listed are never written.
 */

/* Trigger: analog input and output, digital ports (-1 for a counter). */
TX_API int TX_SetTriggerMode(int handle, const char *name);      /* -4500, -4501 */
TX_API int TX_SetTriggerSource(int handle, const char *name);    /* -4510 no list, -4507 */
TX_API int TX_SetTrigSourceSignal(int handle, const char *name); /* -4508, -4509 */
/* MinTrigRate..MaxTrigRate: -4502 below or not a number, -4503 above. */
TX_API int TX_SetTriggerRate(int handle, double rate, int units);
/* Analog input and output: MinPostSampleCounts..MaxPostSampleCounts: -4504, -4505. */
TX_API int TX_SetPostSampleCount(int handle, int count);
/* Analog input and output: -4511, -4512; the getter as every name getter. */
TX_API int TX_SetTriggerOutput(int handle, const char *name);
TX_API int TX_GetTriggerOutput(int handle, char *buffer, int length);
/* Mode, source and signal with their names, rate units and rate, and the post-trigger
 * sample count for analog input and output; the list that must exist: TrigSrcSel. */
TX_API int TX_GetTriggerStruct(int handle, TriggerStruct *record);

/* Clock: analog input and output, digital ports (-1 for a counter). */
TX_API int TX_SetClockSource(int handle, const char *name);     /* -4600, -4601 */
TX_API int TX_SetClkSourceSignal(int handle, const char *name); /* -4604, -4605 */
/* MinClockingRateHz..MaxClockingRateHz: -4602 below or not a number, -4603 above. */
TX_API int TX_SetClockRate(int handle, double rate, int units);
/* Analog input and output: -4606, -4607. */
TX_API int TX_SetClockOutput(int handle, const char *name);
TX_API int TX_GetClockOutput(int handle, char *buffer, int length);
/* The capabilities' MaxClockingRateHz into *rate: 1; without it 0.0 and -1; -500 null rate. */
TX_API int TX_GetMaxClkRate(int handle, double *rate);
/* The rate the driver will run the stored clock settings at (analog input and output, which
 * need ClockSourceSel, and counters; -1 for digital ports), loading the driver on first
 * need: 1 with *rate written; a negative answer of the driver as an int (NaN: INT_MIN), rate
 * unwritten; the driver load's code; -10054 the driver lacks the function; -500 null rate. */
TX_API int TX_GetActualClkRate(int handle, double *rate);
/* Source and signal with their names, rate units and rate; list that must exist:
 * ClockSourceSel. */
TX_API int TX_GetClockStruct(int handle, ClockStruct *record);

/* Gate: analog input and output, digital ports (-1 for a counter). */
TX_API int TX_SetGateSource(int handle, const char *name); /* -8000, -8001 */
TX_API int TX_SetGateLevel(int handle, const char *name);  /* -9000, -9001 */
/* The software gate of an initialised device (driver state 1 for a negative gate, else 0):
 * the driver's result; -8002 no GateSrcSel; -5901 not initialised; -10038. */
TX_API int TX_SetSwGate(int handle, int gate);
/* The driver's gate state: -8003 no GateSrcSel; -5901; -10039. */
TX_API int TX_GetSwGateStatus(int handle);
/* Source with its name and level; list that must exist: GateSrcSel. */
TX_API int TX_GetGateStruct(int handle, GateStruct *record);

/* Burst and filter: analog input only (-1 for the other kinds; the filter calls answer -1
 * for any other kind value too). */
TX_API int TX_SetBurstMode(int handle, const char *name); /* -7000, -7001 */
/* MinBurstLength..MaxBurstLength: -7004, -7005. */
TX_API int TX_SetBurstLength(int handle, int length);
/* MinBurstClkRate..MaxBurstClkRate: -7002 below, -7003 above or not a number. */
TX_API int TX_SetBurstRate(int handle, double rate, int units);
/* Mode with its name, rate units, rate and length; list that must exist: BurstModeSel. */
TX_API int TX_GetBurstStruct(int handle, BurstStruct *record);
TX_API int TX_SetFilterType(int handle, const char *name); /* -10300, -10301 */
/* Hertz within MinFilterFreqHz..MaxFilterFreqHz: -10302 below, -10303 above or not a
 * number. */
TX_API int TX_SetFilterFreq(int handle, double hertz);
/* Type with its name and frequency; list that must exist: FilterTypeSel. */
TX_API int TX_GetFilterStruct(int handle, FilterStruct *record);

/* Data path. Kinds: A analog input, D analog output, I digital ports; -1 for the others.
 * Codes: no list, not found. Every setter but TX_SetPortResolution has a name getter. */
TX_API int TX_SetDataCode(int handle, const char *name);            /* AD -4700 -4701 */
TX_API int TX_GetDataCode(int handle, char *buffer, int length);
TX_API int TX_SetDataOffset(int handle, const char *name);          /* AD -4800 -4801 */
TX_API int TX_GetDataOffset(int handle, char *buffer, int length);
TX_API int TX_SetDataSpan(int handle, const char *name);            /* AD -5400 -5401 */
TX_API int TX_GetDataSpan(int handle, char *buffer, int length);
TX_API int TX_SetDataRange(int handle, const char *name);           /* AD -5500 -5501 */
TX_API int TX_GetDataRange(int handle, char *buffer, int length);
TX_API int TX_SetDmaMode(int handle, const char *name);             /* ADI -4900 -4901 */
TX_API int TX_GetDmaMode(int handle, char *buffer, int length);
TX_API int TX_SetDmaChan(int handle, const char *name);             /* ADI -4902 -4903 */
TX_API int TX_GetDmaChan(int handle, char *buffer, int length);
TX_API int TX_SetIrqLevel(int handle, const char *name);            /* ADI -5000 -5001 */
TX_API int TX_GetIrqLevel(int handle, char *buffer, int length);
TX_API int TX_SetSignalPath(int handle, const char *name);          /* AD -5100 -5101 */
TX_API int TX_GetSignalPath(int handle, char *buffer, int length);
TX_API int TX_SetInputConfig(int handle, const char *name);         /* AI -5600 -5601 */
TX_API int TX_GetInputConfig(int handle, char *buffer, int length);
TX_API int TX_SetOutputConfig(int handle, const char *name);        /* DI -5700 -5701 */
TX_API int TX_GetOutputConfig(int handle, char *buffer, int length);
TX_API int TX_SetDataTransferMethod(int handle, const char *name);  /* ADI -5200 -5201 */
TX_API int TX_GetDataTransferMethod(int handle, char *buffer, int length);
TX_API int TX_SetCycleMode(int handle, const char *name);           /* ADI -5300 -5301 */
TX_API int TX_GetCycleMode(int handle, char *buffer, int length);
TX_API int TX_SetHandShake(int handle, const char *name);           /* ADI -10400 -10401 */
TX_API int TX_GetHandShake(int handle, char *buffer, int length);
TX_API int TX_SetPortResolution(int handle, const char *name);      /* ADI -10500 -10501 */
/* Counters only: -1 for every other kind, also for kind values other than the five. */
TX_API int TX_SetCtrMode(int handle, const char *name);             /* -10600 -10601 */
TX_API int TX_GetCtrMode(int handle, char *buffer, int length);

/* Port mask within MinPortMask..MaxPortMask (ADI): -10502, -10503. */
TX_API int TX_SetPortMask(int handle, int mask);
/* Digital ports: the resolution (by code when above 0, else by resolutionName) and the mask,
 * then the control block: 1; -10504 null record, or null control on a board whose
 * MfgProductId is 256..261 (nothing stored); -501 not a digital port; -1 no
 * PortResolutionSel; the codes of TX_SetPortResolution and TX_SetPortMask; -10505 a control
 * block for any other board (resolution and mask stay stored). */
TX_API int TX_SetPortStruct(int handle, const PortStruct *record);
/* Resolution, mask and its name (ADI; -1 for a counter); control set to null, or on digital
 * ports of boards 256..261 the stored block copied to it: NameOfCode's result (1, -205, -1);
 * -10504 null record, or null control where the block is copied; -1 no PortResolutionSel. */
TX_API int TX_GetPortStruct(int handle, PortStruct *record);

/* The device's lowest and highest channel (ADI), each within the capabilities' MinStartChan
 * and MaxEndChan (never tested against each other): 1; -4007 below, -4008 above. Getters:
 * the stored channel. */
TX_API int TX_SetMinStartChan(int handle, int channel);
TX_API int TX_SetMaxEndChan(int handle, int channel);
TX_API int TX_GetMinStartChan(int handle);
TX_API int TX_GetMaxEndChan(int handle);
/* Entries of the stored channel list (pairs where the device has gains); -501 counter. */
TX_API int TX_GetNumberOfChans(int handle);

/* Flags of every kind: a flag above 0 stores 1, any other 0; 1. Getters: the flag; -400. */
TX_API int TX_SetErrOnReleaseRunning(int handle, int flag);
TX_API int TX_GetErrOnReleaseRunning(int handle);
TX_API int TX_SetErrOnReInitRunning(int handle, int flag);
TX_API int TX_GetErrOnReInitRunning(int handle);
TX_API int TX_SetErrOnTriggerOverrun(int handle, int flag);
TX_API int TX_GetErrOnTriggerOverrun(int handle);
TX_API int TX_SetAutoInitBuffers(int handle, int flag);
TX_API int TX_GetAutoInitBuffers(int handle);

/* Per-channel lists, set and read through a ListStruct whose form is 1 (text) or 2 (array).
 * Texts hold tokens separated by blanks, commas or tabs: channels "0,1,2"; channel(name)
 * pairs "0(x1) 1(x10)" (no blank inside a token); panel gains channel(number); panel names.
 * Channels are decimal, 0x hexadecimal or leading-zero octal numbers within the device's
 * lowest and highest channel; names match in any case. Arrays hold count ints, pairs as
 * channel, value; with an odd count the last pair takes the int after count. A set is all
 * or nothing: a refused text or array leaves the stored list and its flags as they were.
 * Getters write text (entries joined by ",") or count and values; a text that would pass
 * 638 characters gives the list's too-long code with the whole entries that fit.
 * The analog-input tables (thermocouple types, input configurations, data offsets) hold one
 * pair per channel 0..highest channel; a highest channel above 127 does not fit them and is
 * refused with the table's above code. An array pair lands at its channel's place.
 *
 * Codes: form / null text / text above 638 / no token / null array / count outside 0..256 /
 * channel below, above / brackets / not in the list / too many:
 *   channels      -4000 -4001 -4003 -4002 -4004 -4006 -4007 -4008             -4006 (256)
 *   with gains    -4000 -4051 -4053 -4052 -4054 -4056 -4057 -4058 -4060 -4062 -4056 (128)
 *   panels        -4200 -4201 -4203 -4202 -4205 -4207             -4209       -4208 (max)
 *   panel gains   -4100 -4101 -4103 -4102 -4105 -4107 -4108 -4109 -4110 -4104 -4107 (128)
 *   thermocouple  -4401 -4402 -4404 -4403 -4405 -4407 -4409 -4410 -4412 -4411 -4407 (128)
 *   input config  -4401 -4121 -4123 -4122 -4125 -4127 -4128 -4129 -4130 -4120 -4127 (128)
 *   data offsets  -4401 -4141 -4143 -4142 -4145 -4147 -4148 -4149 -4150 -4140 -4147 (128)
 * and -200001 (channel lists) or -200000 (analog-input tables of a device without channels)
 * for a set that would leave the list empty; -501 a kind the list does not serve.
 */
/* Analog input and output (with gains when the capabilities have GainSel) and digital
 * ports. A set on an initialised analog input that is not running also sends the list:
 * the driver's result, or -10011 when it lacks the function. */
TX_API int TX_SetChannelList(int handle, const ListStruct *list);
TX_API int TX_GetChannelList(int handle, ListStruct *list);
/* Panel codes of ExpPanelSel, at most MaxNumExpPanels (ADI); the text getter gives codes. */
TX_API int TX_SetExpPanels(int handle, const ListStruct *list);
TX_API int TX_GetExpPanelStruct(int handle, ListStruct *list);
/* Analog input: channel and fixed gain (0 or more) pairs, in the order given. */
TX_API int TX_SetExpPanelGains(int handle, const ListStruct *list);
TX_API int TX_GetExpPanelGainStruct(int handle, ListStruct *list);
/* Analog input tables; input configurations also take di, pd and se. */
TX_API int TX_SetCjList(int handle, const ListStruct *list);
TX_API int TX_GetCjList(int handle, ListStruct *list);
TX_API int TX_SetInputConfigList(int handle, const ListStruct *list);
TX_API int TX_GetInputConfigList(int handle, ListStruct *list);
TX_API int TX_SetDataOffsetList(int handle, const ListStruct *list);
TX_API int TX_GetDataOffsetList(int handle, ListStruct *list);
/* One named value for every pair of a list (nothing for a list of less than one pair), and
 * the list's differs flag cleared: 1; -501 a kind without the list; null name / -1 no list /
 * name not in the list: gains (analog input and output) -4010 / -1 / -4011, thermocouple
 * types -4413 / -1 / -4414, input configurations -4131 / -1 / -4132, data offsets -4151 /
 * -1 / -4152. */
TX_API int TX_SetGainGlobal(int handle, const char *name);
TX_API int TX_SetCjGlobal(int handle, const char *name);
TX_API int TX_SetInputConfigGlobal(int handle, const char *name);
TX_API int TX_SetDataOffsetGlobal(int handle, const char *name);

#ifdef __cplusplus
} /* extern "C" */
#endif


#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(ListStruct) == 1672 && offsetof(ListStruct, text) == 4);
static_assert(offsetof(ListStruct, count) == 644 && offsetof(ListStruct, values) == 648);
static_assert(sizeof(TriggerStruct) == 272 && sizeof(BurstStruct) == 104);
static_assert(sizeof(FilterStruct) == 96 && sizeof(PortStruct) == 88 + sizeof(void*));
static_assert(offsetof(TriggerStruct, mode) == 80 && offsetof(TriggerStruct, sourceName) == 84);
static_assert(offsetof(TriggerStruct, source) == 164 && offsetof(TriggerStruct, signalName) == 168);
static_assert(offsetof(TriggerStruct, signal) == 248 && offsetof(TriggerStruct, rateUnits) == 252);
static_assert(offsetof(TriggerStruct, rate) == 256 && offsetof(TriggerStruct, postSampleCount) == 264);
static_assert(sizeof(ClockStruct) == 184 && offsetof(ClockStruct, source) == 80);
static_assert(offsetof(ClockStruct, signalName) == 84 && offsetof(ClockStruct, signal) == 164);
static_assert(offsetof(ClockStruct, rateUnits) == 168 && offsetof(ClockStruct, rate) == 176);
static_assert(sizeof(GateStruct) == 88 && offsetof(GateStruct, source) == 80);
static_assert(offsetof(GateStruct, level) == 84);
static_assert(offsetof(BurstStruct, mode) == 80 && offsetof(BurstStruct, rateUnits) == 84);
static_assert(offsetof(BurstStruct, rate) == 88 && offsetof(BurstStruct, length) == 96);
static_assert(offsetof(FilterStruct, type) == 80 && offsetof(FilterStruct, frequency) == 88);
static_assert(offsetof(PortStruct, resolution) == 80 && offsetof(PortStruct, mask) == 84);
static_assert(offsetof(PortStruct, control) == 88);
static_assert(sizeof(BufferStatus) == 40 && offsetof(BufferStatus, position1) == 16);
static_assert(offsetof(BufferStatus, doneFlag) == 24 && offsetof(BufferStatus, bufferNumber) == 36);
#endif

#endif /* TLXCORE_H */
