/* Result codes of Qbx72drv, written once. Part of qbx72drv.h; include that instead.
 *
 * QBX_ERROR_CODES(X) expands X(name, code) for every code. Codes are never renumbered; a few
 * codes serve more than one check and so appear under more than one name. Tlxcore passes
 * them to the application unchanged.
 */
#ifndef QBX72DRV_ERRORS_H
#define QBX72DRV_ERRORS_H

/* clang-format off */
#define QBX_ERROR_CODES(X)                                                                     \
    QBX_ERRORS_BOARD(X)                                                                        \
    QBX_ERRORS_INIT(X)                                                                         \
    QBX_ERRORS_VALUES(X)                                                                       \
    QBX_ERRORS_DEVICE(X)

/* Board, request and argument failures. */
#define QBX_ERRORS_BOARD(X)                                                                    \
    X(QBXE_BAD_COMMAND, -401000)        /* unrecognised _DRV_DriverMain command */             \
    X(QBXE_WRONG_BOARD, -401001)        /* identity differs from the expected product id */    \
    X(QBXE_BOARD_NOT_OPEN, -401002)     /* driver board handle not open */                     \
    X(QBXE_NOT_READY, -401003)          /* device not allocated, initialised or ready */       \
    X(QBXE_NO_MEMORY, -401004)          /* record allocation failed */                         \
    X(QBXE_TABLE_FULL, -401005)         /* board table full */                                 \
    X(QBXE_NO_BUFFERS, -401008)         /* no buffer list, or a null buffer argument */        \
    X(QBXE_BAD_START, -401009)          /* a negative first sample for a part of a buffer */   \
    X(QBXE_OPEN_FAILED, -401010)        /* opening the kernel device failed */                 \
    X(QBXE_REQUEST_FAILED, -401011)     /* a kernel request failed */                          \
    X(QBXE_THREAD_NOT_READY, -401013)   /* a thread was not waiting within 2000 ms */          \
    X(QBXE_EVENT_FAILED, -401018)       /* creating the device event failed */                 \
    X(QBXE_QUEUE_FAILED, -401019)       /* queueing a buffer failed */

/* Initialisation conflicts and clock values. */
#define QBX_ERRORS_INIT(X)                                                                     \
    X(QBXE_SINGLE_BUFFER, -401100)      /* transfer method 1 needs one block of <= 2048 bytes */ \
    X(QBXE_SINGLE_GATE, -401116)        /* transfer method 1 with a gate source */             \
    X(QBXE_SINGLE_TRIGGER, -401117)     /* transfer method 1 with a trigger source */          \
    X(QBXE_CTR96_CLOCK, -401120)        /* counter 96 open with an external input clock */     \
    X(QBXE_CTR99_CLOCK_OUTPUT, -401121) /* counter 99 open with the input's clock output */    \
    X(QBXE_CTR98_TRIGGER_OUTPUT, -401122) /* counter 98 open with the trigger output */        \
    X(QBXE_CTR97_CLOCK, -401123)        /* counter 97 open with an external output clock */    \
    X(QBXE_CLOCK_UNITS, -401124)        /* clock rate units other than hertz */                \
    X(QBXE_CLOCK_RATE, -401125)         /* clock rate not finite, below 1 Hz or above the time base */ \
    X(QBXE_BURST_RATE, -401126)         /* burst rate not finite, below 1 or out of range */

/* List and value checks. */
#define QBX_ERRORS_VALUES(X)                                                                   \
    X(QBXE_CHAN_GAIN_COUNT_LOW, -401200)                                                       \
    X(QBXE_CHAN_GAIN_COUNT_HIGH, -401201)                                                      \
    X(QBXE_CHAN_GAIN_NULL, -401202)                                                            \
    X(QBXE_PANEL_COUNT_LOW, -401300)    /* panel-gain and expansion-panel lists */             \
    X(QBXE_PANEL_COUNT_HIGH, -401301)                                                          \
    X(QBXE_PANEL_GAIN_NULL, -401302)                                                           \
    X(QBXE_EXP_PANEL_NULL, -401402)                                                            \
    X(QBXE_CJ_COUNT_LOW, -401500)                                                              \
    X(QBXE_CJ_COUNT_HIGH, -401501)                                                             \
    X(QBXE_CJ_NULL, -401502)                                                                   \
    X(QBXE_INPUT_CONFIG_COUNT, -401601) /* count below 0 or above 256 */                       \
    X(QBXE_INPUT_CONFIG_NULL, -401602)                                                         \
    X(QBXE_DATA_OFFSET_COUNT, -401611)  /* count below 0 or above 256 */                       \
    X(QBXE_DATA_OFFSET_NULL, -401612)                                                          \
    X(QBXE_DA_RANGE, -401700)           /* output value outside the output's range */          \
    X(QBXE_NO_OUTPUTS, -401701)         /* the board carries no analog outputs */              \
    X(QBXE_COUNTER_VALUE, -401710)      /* half period or count outside the load word */       \
    X(QBXE_STATUS_QUERY, -404000)       /* status query other than 1 */

/* The function does not serve the given logical device (or the combination is refused). */
#define QBX_ERRORS_DEVICE(X)                                                                   \
    X(QBXE_STOP_DEVICE, -405000)                                                               \
    X(QBXE_INIT_DEVICE, -405001)                                                               \
    X(QBXE_START_DEVICE, -405002)       /* also an output in transfer method 1 */              \
    X(QBXE_CHAN_GAIN_DEVICE, -405005)                                                          \
    X(QBXE_PANEL_DEVICE, -405006)                                                              \
    X(QBXE_CJ_DEVICE, -405007)                                                                 \
    X(QBXE_CLOCK_SOURCE_DEVICE, -405008)                                                       \
    X(QBXE_TRIGGER_MODE_DEVICE, -405009)                                                       \
    X(QBXE_TRIGGER_SOURCE_DEVICE, -405010)                                                     \
    X(QBXE_TRIGGER_SIGNAL_DEVICE, -405011)                                                     \
    X(QBXE_GATE_SOURCE_DEVICE, -405012)                                                        \
    X(QBXE_SET_SW_GATE_DEVICE, -405013)                                                        \
    X(QBXE_GET_SW_GATE_DEVICE, -405014)                                                        \
    X(QBXE_GATE_WITH_TRIGGER, -405015)  /* gate source 2100/2110 with a trigger mode */        \
    X(QBXE_DATA_OFFSET_DEVICE, -405018)                                                        \
    X(QBXE_BURST_DEVICE, -405019)                                                              \
    X(QBXE_DA_OUTPUT_DEVICE, -405022)                                                          \
    X(QBXE_NOTIFY_DEVICE, -405024)      /* notification method and callback */                 \
    X(QBXE_NULL_CALLBACK, -405025)      /* a null callback while the method is 3 */            \
    X(QBXE_POST_SAMPLES_DEVICE, -405026)                                                       \
    X(QBXE_MESSAGE_DEVICE, -405027)                                                            \
    X(QBXE_STATUS_DEVICE, -405028)                                                             \
    X(QBXE_DIG_INPUT_PORT, -405029)                                                            \
    X(QBXE_DIG_OUTPUT_PORT, -405030)                                                           \
    X(QBXE_MESSAGE_PARAMS_DEVICE, -405034)                                                     \
    X(QBXE_ACTUAL_RATE_DEVICE, -405035) /* also a clock source without a rate */              \
    X(QBXE_DATA_OFFSET_LIST_DEVICE, -405036)                                                   \
    X(QBXE_TRIGGER_OUTPUT_DEVICE, -405037)                                                     \
    X(QBXE_CLOCK_OUTPUT_DEVICE, -405038)                                                       \
    X(QBXE_COUNTER_IN_DEVICE, -405040)                                                         \
    X(QBXE_COUNTER_OUT_DEVICE, -405041)                                                        \
    X(QBXE_INPUT_CONFIG_DEVICE, -405042)                                                       \
    X(QBXE_BOARD_ERROR_DEVICE, -405043)                                                        \
    X(QBXE_PACKED_DEVICE, -405044)                                                             \
    X(QBXE_DEMUX_SET_DEVICE, -405046)
/* clang-format on */

#endif /* QBX72DRV_ERRORS_H */
