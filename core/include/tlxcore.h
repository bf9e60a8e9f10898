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
 * read); -3002 null name, -3001 a name of 80 or more characters, -3000..-3010 the environment
 * file (-3009 also a driver path and driver name above 79 characters in all), -2000..-2403 and
 * selection-list codes for a capabilities file, -303 no boards, -304..-308 more than 256
 * devices of one kind, -100 no memory. A failed load leaves no environment. */
TX_API int TX_LoadEnvironment(const char *file);
/* Releases every logical device, then every board (driver command 103, library unloaded):
 * 1 or the last negative code of a device release; -702 when nothing is loaded. */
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
 * -1144 and -4006 to -4412 the board initialization file. */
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

#ifdef __cplusplus
} /* extern "C" */
#endif


#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(ListStruct) == 1672 && offsetof(ListStruct, text) == 4);
static_assert(offsetof(ListStruct, count) == 644 && offsetof(ListStruct, values) == 648);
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
