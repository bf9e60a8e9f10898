/* Qbx72drv, the board driver library of the 7200 series (libqbx72drv.so). Plain C.
 *
 * Tlxcore loads the library at run time and binds these 48 functions by name into its
 * DriverTable (vorn/drvtable.h holds the signatures of all 62 slots; this library leaves
 * _DRV_SetDma, _DRV_SetIrq, _DRV_SetClkMode, _DRV_SetClkSrcSignal, _DRV_SetDataCode,
 * _DRV_SetDataSpan, _DRV_SetDataRange, _DRV_SetSignalPath, _DRV_SetInputConfig,
 * _DRV_SetOutputConfig, _DRV_SetFilterType, _DRV_SetHandShake, _DRV_SetPortResolution and
 * _DRV_SetPortControl unexported).
 *
 * Every function takes the driver board handle `bh` (0..255, from _DRV_DriverMain command 102)
 * first and, where it is about one logical device, its number `ld` second: 0 analog input,
 * 16/17 analog outputs, 32-35 digital input ports, 64-67 digital output ports, 96/97 counter
 * inputs, 98/99 counter outputs. A result of 1 (or a non-negative value) is success; negative
 * results are the codes of qbx72drv_errors.h. Unless a line says otherwise, a handle that is not
 * open gives QBXE_BOARD_NOT_OPEN before anything else, a logical device the function does not
 * serve gives the code named "other", and a served device that was never opened with command
 * 104 gives QBXE_NOT_READY.
 *
 * Threads: one device-event thread per open board and one notification thread per opened
 * analog device. Buffer-done notices (posted messages or the callback) come from the
 * notification thread; a callback may call _DRV_StopDevice, _DRV_StartDevice and
 * _DRV_DriverMain command 105 for its own device.
 */
#ifndef QBX72DRV_H
#define QBX72DRV_H

#include "qbx72drv_errors.h"
#include "vorn/bufrec.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QBX_API __attribute__((visibility("default")))

enum QbxError {
#define QBX_ERROR_ENUM(name, code) name = code,
    QBX_ERROR_CODES(QBX_ERROR_ENUM)
#undef QBX_ERROR_ENUM
};

/* ---- board table (commands and identity) ------------------------------------------------ */

/* Command 102 opens the board at devicePath (argument: expected product id << 16 | I/O base)
 * and returns its handle 0..255; 103 closes bh; 104 opens logical device `argument`; 105 stops
 * and releases it. 102: OPEN_FAILED, EVENT_FAILED, TABLE_FULL, NO_MEMORY, THREAD_NOT_READY,
 * REQUEST_FAILED, WRONG_BOARD. 104: NO_MEMORY, NO_OUTPUTS, REQUEST_FAILED, THREAD_NOT_READY; 1
 * also when the device is open already. Other commands: BAD_COMMAND. */
QBX_API int _DRV_DriverMain(int bh, int command, unsigned argument, const char* devicePath);
/* The board's identity word (its product id). */
QBX_API int _DRV_GetBoardId(int bh);
/* The board's revision byte. */
QBX_API int _DRV_GetBoardVersion(int bh);
/* 1.0. */
QBX_API double _DRV_GetDriverVersion(void);

/* ---- settings --------------------------------------------------------------------------- */

/* Stores the code. Devices 0, 16, 17, 96-99; other: 1 without effect. */
QBX_API int _DRV_SetDataTransferMethod(int bh, int ld, int code);
/* Stores the code. Devices 0, 16, 17, 96-99; other: 1 without effect. */
QBX_API int _DRV_SetCycleMode(int bh, int ld, int code);
/* Stores the counter mode (1 accumulates reads). Devices 96-99; other: 1 without effect. */
QBX_API int _DRV_SetCtrMode(int bh, int ld, int mode);
/* Stores the method (2 message, 3 callback, 4 message with parameters, 5 output re-arm).
 * Devices 0, 16, 17; other NOTIFY_DEVICE. */
QBX_API int _DRV_SetBufferNotifyMethod(int bh, int ld, int method);
/* Stores the window and message of methods 2 and 4. Devices 0, 16, 17; other MESSAGE_DEVICE. */
QBX_API int _DRV_SetBufferMessageHandler(int bh, int ld, int window, int message);
/* Stores wParam and lParam of method 4. Devices 0, 16, 17; other MESSAGE_PARAMS_DEVICE. */
QBX_API int _DRV_SetBufferMessageHandlerParams(int bh, int ld, int wParam, int lParam);
/* Stores the callback of method 3; NULL_CALLBACK for null while the method is 3. Devices 0,
 * 16, 17; other NOTIFY_DEVICE. */
QBX_API int _DRV_SetBufferCallBackFunc(int bh, int ld, BufferDoneCallback callback);
/* Channel-gain pairs (channels only on a 7200); consecutive and differs are not used. Device 0;
 * CHAN_GAIN_DEVICE, CHAN_GAIN_NULL, CHAN_GAIN_COUNT_HIGH (above 256) before the handle check;
 * CHAN_GAIN_COUNT_LOW below 2 (below 1 on a 7200). */
QBX_API int _DRV_SetChanGainList(int bh, int ld, const int* list, int count, int consecutive,
                                 int differs);
/* Panel-gain pairs. Device 0; other PANEL_DEVICE; PANEL_GAIN_NULL, PANEL_COUNT_HIGH (above
 * 256), PANEL_COUNT_LOW (2 or less). */
QBX_API int _DRV_SetPanelGainList(int bh, int ld, const int* list, int count);
/* Up to two expansion-panel codes. Device 0; PANEL_DEVICE, EXP_PANEL_NULL, PANEL_COUNT_HIGH
 * (above 2), PANEL_COUNT_LOW (below 1), all before the handle check. */
QBX_API int _DRV_SetExpPanelList(int bh, int ld, const int* list, int count);
/* Cold-junction pairs (channel, thermocouple type), translated to hardware bits. Device 0;
 * other CJ_DEVICE; CJ_NULL, CJ_COUNT_HIGH (above 256), CJ_COUNT_LOW (2 or less). */
QBX_API int _DRV_SetCjList(int bh, int ld, const int* list, int count, int attribute);
/* Input-configuration pairs, translated. Device 0; other INPUT_CONFIG_DEVICE;
 * INPUT_CONFIG_NULL, INPUT_CONFIG_COUNT (below 0 or above 256). */
QBX_API int _DRV_SetInputConfigList(int bh, int ld, const int* list, int count, int attribute);
/* Data-offset pairs (1800 bipolar), translated. Device 0; other DATA_OFFSET_LIST_DEVICE;
 * DATA_OFFSET_NULL, DATA_OFFSET_COUNT (below 0 or above 256). */
QBX_API int _DRV_SetDataOffsetList(int bh, int ld, const int* list, int count, int attribute);
/* Stores source and rate; source 1210 (internal clock) also sets the divider: CLOCK_UNITS
 * for units other than hertz (source and rate stay stored), CLOCK_RATE for a rate that is not
 * finite, below 1 Hz or above the time base (nothing stored). Devices 0, 16, 17; other
 * CLOCK_SOURCE_DEVICE. */
QBX_API int _DRV_SetClkSource(int bh, int ld, int source, double rate, int units);
/* Stores the clock output. Devices 0, 16; other CLOCK_OUTPUT_DEVICE. */
QBX_API int _DRV_SetClkOutput(int bh, int ld, int value);
/* The rate the board makes of `rate` with `source` (1.0 for sources without a rate); errors
 * as negative values: ACTUAL_RATE_DEVICE (other devices, sources 1200, 1220, 1221),
 * BOARD_NOT_OPEN, CLOCK_RATE. Devices 0, 16, 17. */
QBX_API double _DRV_GetActualClkRate(int bh, int ld, int source, double rate, int units);
/* Stores the trigger mode. Devices 0, 16; other TRIGGER_MODE_DEVICE. */
QBX_API int _DRV_SetTriggerMode(int bh, int ld, int mode);
/* Stores the trigger source (rate and units are not used). Devices 0, 16; other
 * TRIGGER_SOURCE_DEVICE. */
QBX_API int _DRV_SetTriggerSource(int bh, int ld, int source, double rate, int units);
/* Stores the trigger source signal. Devices 0, 16; other TRIGGER_SIGNAL_DEVICE. */
QBX_API int _DRV_SetTriggerSrcSignal(int bh, int ld, int signal);
/* Stores the trigger output. Devices 0, 16; other TRIGGER_OUTPUT_DEVICE. */
QBX_API int _DRV_SetTriggerOutput(int bh, int ld, int value);
/* Stores the flag. Devices 0, 16; other: 1 without effect. */
QBX_API int _DRV_SetErrOnTriggerOverrun(int bh, int ld, int flag);
/* Stores count, or 1 while trigger mode 1410 is stored. Device 0; POST_SAMPLES_DEVICE before
 * the handle check. */
QBX_API int _DRV_SetPostSampleCounts(int bh, int ld, int count);
/* Stores source and level, then GATE_WITH_TRIGGER for source 2100 or 2110 while a trigger
 * mode is stored. Devices 0, 16; other GATE_SOURCE_DEVICE. */
QBX_API int _DRV_SetGateSource(int bh, int ld, int source, int level);
/* Stores the data offset (1800 bipolar) and the output's volt limits. Devices 16, 17; other
 * DATA_OFFSET_DEVICE. */
QBX_API int _DRV_SetDataOffset(int bh, int ld, int code);
/* Stores mode, length, rate, units and the burst value; BURST_RATE for a rate that makes no
 * burst value (not finite, below 1, or out of range). Device 0; other BURST_DEVICE. */
QBX_API int _DRV_SetBurstMode(int bh, int ld, int mode, int length, double rate, int units);
/* Stores the packed-data flag (1: a sample takes two 16-bit words). Devices 0, 16, 17; other
 * PACKED_DEVICE. */
QBX_API int _DRV_SetPackedData(int bh, int ld, int flag);
/* Keeps the buffer list (null-ended or leading back to its first node); NO_BUFFERS for null.
 * Devices 0, 16, 17; other: 1 without effect. */
QBX_API int _DRV_SetBuffers(int bh, int ld, BufferNode* list);
/* The running flag of 0, 16, 17 (0 when not opened), 0 for ports and counters; STATUS_QUERY for
 * a query other than 1; other STATUS_DEVICE. */
QBX_API int _DRV_GetDevStatus(int bh, int ld, int query);
/* The system error of the device's last failed request or undeliverable notice (0: none).
 * Devices 0, 16, 17; other BOARD_ERROR_DEVICE. */
QBX_API int _DRV_GetBoardError(int bh, int ld);

/* ---- acquisition ------------------------------------------------------------------------ */

/* Checks the settings, configures the kernel, queues every buffer; ports and counters are
 * initialised too. NO_BUFFERS, SINGLE_*, CTR9x_*, REQUEST_FAILED, QUEUE_FAILED,
 * THREAD_NOT_READY; other INIT_DEVICE. */
QBX_API int _DRV_InitDevice(int bh, int ld);
/* Starts the run (initialising first when the device is not armed); a failed start leaves
 * the device stopped. THREAD_NOT_READY, REQUEST_FAILED; other START_DEVICE (also an output in
 * transfer method 1). */
QBX_API int _DRV_StartDevice(int bh, int ld);
/* Stops the run; queued buffers are given back by the kernel and no notice is under way when
 * it returns (except when called from the device's own callback). how and reserved are not
 * used. REQUEST_FAILED; other STOP_DEVICE. */
QBX_API int _DRV_StopDevice(int bh, int ld, int how, int reserved);
/* The next done buffer by the application's cursor, or null (also for errors). */
QBX_API BufferHeader* _DRV_GetDoneBufferPtr(int bh, int ld);
/* Re-arms the buffer in the kernel by its number (the caller resets the header). NO_BUFFERS
 * for null, REQUEST_FAILED; other devices: 1 without effect. */
QBX_API int _DRV_ClearBufferDoneFlag(int bh, int ld, BufferHeader* header);
/* Stores and sends the software gate; SINGLE_GATE in transfer method 1. Devices 0, 16; other
 * SET_SW_GATE_DEVICE. */
QBX_API int _DRV_SetSwGate(int bh, int ld, int gate);
/* The kernel's software gate value, or REQUEST_FAILED. Devices 0, 16; other
 * GET_SW_GATE_DEVICE. */
QBX_API int _DRV_GetSwGate(int bh, int ld);

/* ---- single-point I/O and conversion ---------------------------------------------------- */

/* The count of counter 96 or 97 (accumulated over reads in counter mode 1); NOT_READY before
 * _DRV_InitDevice; other COUNTER_IN_DEVICE. */
QBX_API int _DRV_CounterIn(int bh, int ld);
/* Loads counter 98 or 99: units 1 a frequency in hertz (its half period in microseconds,
 * 7.63 Hz to 500 kHz), else a raw count; COUNTER_VALUE, with nothing sent, for a value whose
 * half period or count does not fit 1..65535; other COUNTER_OUT_DEVICE. */
QBX_API int _DRV_CounterOut(int bh, int ld, double value, int units);
/* Puts out one value on an initialised, not started output (units 1 volts, else a raw code);
 * DA_OUTPUT_DEVICE before the handle check, NO_OUTPUTS, NOT_READY, DA_RANGE. */
QBX_API int _DRV_SetDaOutput(int bh, int ld, double value, int units);
/* The port's value AND mask. Ports 32-35 and 64-67; other DIG_INPUT_PORT. */
QBX_API int _DRV_DigInput(int bh, int port, int argument, int mask);
/* 1 when every bit of mask is set in the port's value, else 0. Ports 32-35 and 64-67; other
 * DIG_INPUT_PORT. */
QBX_API int _DRV_DigBitsTest(int bh, int port, int argument, int mask);
/* Writes the bits of mask to value. Ports 64-67; other DIG_OUTPUT_PORT. */
QBX_API int _DRV_DigOutput(int bh, int port, int argument, int value, int mask);
/* Converts up to count samples of the buffer into volts (out[i]). Device 0 with a record, else
 * NOT_READY; NO_BUFFERS for a null header, block or out. */
QBX_API int _DRV_DemuxData(int bh, int ld, BufferHeader* header, float* out, unsigned count);
/* Input: converts count samples from sample `start` into values. Outputs: turns count volts in
 * values into output codes (bounded by the buffer's size). BAD_START for a negative start,
 * NO_BUFFERS; other DEMUX_SET_DEVICE. */
QBX_API int _DRV_DemuxDataSet(int bh, int ld, BufferHeader* header, float* values, int start,
                              unsigned count);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QBX72DRV_H */
