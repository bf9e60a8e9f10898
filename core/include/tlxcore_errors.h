/* Result codes of Tlxcore, written once. Part of tlxcore.h; include that instead.
 *
 * TX_ERROR_CODES(X) expands X(name, code) for every code. Codes are never renumbered; a few
 * codes serve more than one key and so appear under more than one name. Results of the board
 * driver and -(100000 + system error) for a driver library that does not load pass through
 * unchanged and are not listed.
 */
#ifndef TLXCORE_ERRORS_H
#define TLXCORE_ERRORS_H

/* clang-format off */
#define TX_ERROR_CODES(X)                                                                      \
    /* general */                                                                              \
    X(TXE_NOT_OFFERED, -1)              /* setting not offered, or wrong kind of device */     \
    X(TXE_NO_MEMORY, -100)                                                                     \
    X(TXE_NO_DMA_MEMORY, -101)                                                                 \
    X(TXE_NULL_ARRAY, -200)             /* null sample or value array */                       \
    X(TXE_NAME_TOO_LONG, -205)          /* a name was cut to the caller's buffer */            \
    X(TXE_BAD_SAMPLE_COUNT, -206)       /* a sample count that is not positive */              \
    /* selection lists */                                                                      \
    X(TXE_SEL_NO_LIST, -800)                                                                   \
    X(TXE_SEL_NO_NAME_ARG, -801)                                                               \
    X(TXE_SEL_NO_CODE, -802)            /* no code, or a jumper text without its brackets */   \
    X(TXE_SEL_NO_BUFFER, -803)                                                                 \
    X(TXE_SEL_NO_NAME, -804)                                                                   \
    X(TXE_SEL_BAD_CODE, -805)                                                                  \
    X(TXE_SEL_BAD_METHOD, -806)                                                                \
    X(TXE_SEL_TEXT_TOO_LONG, -807)                                                             \
    X(TXE_INI_NO_FILE_NAME, -1001)                                                             \
    X(TXE_INI_NO_SECTION_NAME, -1002)                                                          \
    X(TXE_INI_NO_KEY_NAME, -1003)                                                              \
    /* empty lists */                                                                          \
    X(TXE_LIST_DIFFERS_BAD, -200000)                                                           \
    X(TXE_LIST_CONSECUTIVE_BAD, -200001)                                                       \
    TX_ERRORS_CAPS(X)                                                                          \
    TX_ERRORS_TABLES(X)                                                                        \
    TX_ERRORS_SETTINGS(X)                                                                      \
    TX_ERRORS_RUN(X)

/* Capabilities files (-601..-605, -2000..-2403). */
#define TX_ERRORS_CAPS(X)                                                                      \
    X(TXE_CAPS_NULL_FILE_NAME, -302)                                                           \
    X(TXE_CAPS_NULL_SECTION, -501)                                                             \
    X(TXE_CAPS_NO_BOARD_RECORD, -601)                                                          \
    X(TXE_CAPS_NO_ADC_RECORD, -602)                                                            \
    X(TXE_CAPS_NO_DAC_RECORD, -603)                                                            \
    X(TXE_CAPS_NO_DIO_RECORD, -604)                                                            \
    X(TXE_CAPS_NO_CTR_RECORD, -605)                                                            \
    X(TXE_CAPS_FILE_NOT_FOUND, -2000)                                                          \
    X(TXE_CAPS_MANUFACTURER, -2001)                                                            \
    X(TXE_CAPS_MODEL_STRING, -2002)                                                            \
    X(TXE_CAPS_BASE_ADDR_METHOD, -2100)                                                        \
    X(TXE_CAPS_MIN_BASE_ADDR, -2101)                                                           \
    X(TXE_CAPS_MAX_BASE_ADDR, -2102)                                                           \
    X(TXE_CAPS_DRIVER_VERSION, -2200)   /* DriverVersionNumber and DriverVersionSupport */     \
    X(TXE_CAPS_DEV_DRV_NAME, -2201)                                                            \
    X(TXE_CAPS_BOARD_VERSION_SUPPORT, -2202)                                                   \
    X(TXE_CAPS_BOARD_ID_SUPPORT, -2203)                                                        \
    X(TXE_CAPS_VERSION, -2204)                                                                 \
    X(TXE_CAPS_BUFFER_SUPPORT, -2211)                                                          \
    X(TXE_CAPS_IRQ_SHAREABLE, -2300)                                                           \
    X(TXE_CAPS_TRANSFER_METHOD_SEL, -2301)                                                     \
    X(TXE_CAPS_NO_TRANSFER_METHOD_SEL, -2302)                                                  \
    X(TXE_CAPS_CYCLE_MODE_SEL, -2303)                                                          \
    X(TXE_CAPS_NO_CYCLE_MODE_SEL, -2304)                                                       \
    X(TXE_CAPS_NOTIFY_METHOD_SEL, -2305)                                                       \
    X(TXE_CAPS_DMA_MODE_SEL, -2307)                                                            \
    X(TXE_CAPS_DMA_CHAN_SEL, -2308)                                                            \
    X(TXE_CAPS_IRQ_MODE_SEL, -2309)                                                            \
    X(TXE_CAPS_IRQ_LEVEL_SEL, -2310)                                                           \
    X(TXE_CAPS_MIN_BUFFERS, -2312)                                                             \
    X(TXE_CAPS_MAX_BUFFERS, -2313)                                                             \
    X(TXE_CAPS_MIN_BUFFER_SIZE, -2314)                                                         \
    X(TXE_CAPS_MAX_BUFFER_SIZE, -2315)                                                         \
    X(TXE_CAPS_PACKED_DATA_SUPPORT, -2316)                                                     \
    X(TXE_CAPS_GAIN_SEL, -2351)                                                                \
    X(TXE_CAPS_MIN_START_CHAN, -2352)                                                          \
    X(TXE_CAPS_MAX_END_CHAN, -2353)                                                            \
    X(TXE_CAPS_ARB_CHAN_SEQ, -2354)                                                            \
    X(TXE_CAPS_ARB_GAINS, -2355)                                                               \
    X(TXE_CAPS_CLOCK_MODE_SEL, -2356)                                                          \
    X(TXE_CAPS_CLOCK_SOURCE_SEL, -2357)                                                        \
    X(TXE_CAPS_CLOCK_SOURCE_SIGNAL_SEL, -2358)                                                 \
    X(TXE_CAPS_MIN_CLOCKING_RATE, -2359)                                                       \
    X(TXE_CAPS_MAX_CLOCKING_RATE, -2360)                                                       \
    X(TXE_CAPS_MIN_BURST_LENGTH, -2361)                                                        \
    X(TXE_CAPS_MAX_BURST_LENGTH, -2362)                                                        \
    X(TXE_CAPS_MIN_BURST_CLK_RATE, -2363)                                                      \
    X(TXE_CAPS_MAX_BURST_CLK_RATE, -2364)                                                      \
    X(TXE_CAPS_TRIG_MODE_SEL, -2365)                                                           \
    X(TXE_CAPS_TRIG_SRC_SEL, -2366)                                                            \
    X(TXE_CAPS_TRIG_SRC_SIGNAL_SEL, -2367)                                                     \
    X(TXE_CAPS_MIN_TRIG_RATE, -2368)                                                           \
    X(TXE_CAPS_MAX_TRIG_RATE, -2369)                                                           \
    X(TXE_CAPS_TC_SEL, -2370)                                                                  \
    X(TXE_CAPS_ARB_CJ, -2371)                                                                  \
    X(TXE_CAPS_DATA_CODE_SEL, -2372)                                                           \
    X(TXE_CAPS_DATA_OFFSET_SEL, -2373)                                                         \
    X(TXE_CAPS_DATA_SPAN_SEL, -2374)                                                           \
    X(TXE_CAPS_FIFO_SIZE, -2375)                                                               \
    X(TXE_CAPS_DATA_RANGE_SEL, -2376)                                                          \
    X(TXE_CAPS_OUTPUT_CONFIG_SEL, -2377)                                                       \
    X(TXE_CAPS_MAX_NUM_EXP_PANELS, -2378)                                                      \
    X(TXE_CAPS_EXP_PANEL_SEL, -2379)                                                           \
    X(TXE_CAPS_TOO_MANY_EXP_PANELS, -2380)                                                     \
    X(TXE_CAPS_MAX_POST_SAMPLE_COUNTS, -2383)                                                  \
    X(TXE_CAPS_GATE_SRC_SEL, -2384)                                                            \
    X(TXE_CAPS_MIN_POST_SAMPLE_COUNTS, -2385)                                                  \
    X(TXE_CAPS_GATE_SRC_LEVEL_SEL, -2385)                                                      \
    X(TXE_CAPS_BYTES_PER_SAMPLE, -2385)                                                        \
    X(TXE_CAPS_BURST_MODE_SEL, -2386)                                                          \
    X(TXE_CAPS_SIGNAL_PATH_SEL, -2387)                                                         \
    X(TXE_CAPS_INPUT_CONFIG_SEL, -2388)                                                        \
    X(TXE_CAPS_DATA_MASK, -2389)                                                               \
    X(TXE_CAPS_FILTER_TYPE_SEL, -2390)                                                         \
    X(TXE_CAPS_MIN_FILTER_FREQ, -2391)                                                         \
    X(TXE_CAPS_MAX_FILTER_FREQ, -2392)                                                         \
    X(TXE_CAPS_HANDSHAKE_SEL, -2393)                                                           \
    X(TXE_CAPS_PORT_RESOLUTION_SEL, -2394)                                                     \
    X(TXE_CAPS_MIN_PORT_MASK, -2395)                                                           \
    X(TXE_CAPS_MAX_PORT_MASK, -2396)                                                           \
    X(TXE_CAPS_CLOCK_OUTPUT_SEL, -2397)                                                        \
    X(TXE_CAPS_TRIG_OUTPUT_SEL, -2398)                                                         \
    X(TXE_CAPS_ARB_INPUT_CONFIG, -2399)                                                        \
    X(TXE_CAPS_ARB_DATA_OFFSET, -2400)                                                         \
    X(TXE_CAPS_COUNTER_MODE_SEL, -2401)                                                        \
    X(TXE_CAPS_MIN_RATE, -2402)                                                                \
    X(TXE_CAPS_MAX_RATE, -2403)

/* Boards, environment, logical devices, board initialization file (-300..-7xx,
 * -1000..-1144, -3000..-3010, -100xx binding). */
#define TX_ERRORS_TABLES(X)                                                                    \
    /* boards and environment */                                                               \
    X(TXE_NULL_BOARD, -300)                                                                    \
    X(TXE_BAD_BOARD_ID, -301)           /* board ID outside 0..255, or no such board */        \
    X(TXE_NO_BOARDS, -303)              /* environment file without boards */                  \
    X(TXE_TOO_MANY_ADC, -304)           /* a 257th device of one kind on a board */            \
    X(TXE_TOO_MANY_DAC, -305)                                                                  \
    X(TXE_TOO_MANY_DIN, -306)                                                                  \
    X(TXE_TOO_MANY_DOT, -307)                                                                  \
    X(TXE_TOO_MANY_CTR, -308)                                                                  \
    X(TXE_BOARD_STRING_TOO_LONG, -309)                                                         \
    /* logical devices */                                                                      \
    X(TXE_BAD_HANDLE, -400)                                                                    \
    X(TXE_NULL_DEVICE, -500)                                                                   \
    X(TXE_DEVICE_NAME_TOO_LONG, -502)   /* also an LdsString of more than 80 */                \
    X(TXE_DEVICE_TABLE_FULL, -503)      /* also a handle that the table cannot take */         \
    X(TXE_NO_ADC_CAPS, -505)                                                                   \
    X(TXE_NO_DAC_CAPS, -506)                                                                   \
    X(TXE_NO_DIN_CAPS, -507)                                                                   \
    X(TXE_NO_DOT_CAPS, -508)                                                                   \
    X(TXE_NO_CTR_CAPS, -509)                                                                   \
    X(TXE_DEVICE_NOT_ON_BOARD, -510)                                                           \
    X(TXE_DEVICE_IN_USE, -511)          /* the logical device already has a handle */          \
    X(TXE_NULL_ENVIRONMENT, -700)                                                              \
    X(TXE_NO_ENVIRONMENT, -702)                                                                \
    X(TXE_ENV_STRING_TOO_LONG, -703)                                                           \
    /* board initialization file */                                                            \
    X(TXE_INI_CANNOT_OPEN, -1000)                                                              \
    X(TXE_INI_BAD_BOARD_ID, -1005)                                                             \
    X(TXE_INI_DATA_TRANSFER_METHOD, -1006)                                                     \
    X(TXE_INI_CYCLE_MODE, -1007)                                                               \
    X(TXE_INI_DMA_MODE, -1008)                                                                 \
    X(TXE_INI_DMA_CHANNEL, -1009)                                                              \
    X(TXE_INI_INTERRUPT_MODE, -1010)                                                           \
    X(TXE_INI_INTERRUPT_LEVEL, -1011)                                                          \
    X(TXE_INI_ERR_ON_REINIT_RUNNING, -1012)                                                    \
    X(TXE_INI_ERROR_LOGGING, -1013)                                                            \
    X(TXE_INI_ERR_ON_BUFF_OVERRUN, -1014)                                                      \
    X(TXE_INI_ERR_ON_RELEASE_RUNNING, -1015)                                                   \
    X(TXE_INI_NOTIFICATION_METHOD, -1018)                                                      \
    X(TXE_INI_AUTO_INIT_BUFFERS, -1019)                                                        \
    X(TXE_INI_ERR_ON_TRIGGER_OVERRUN, -1020)                                                   \
    X(TXE_INI_MIN_START_CHAN, -1100)                                                           \
    X(TXE_INI_MAX_END_CHAN, -1101)                                                             \
    X(TXE_INI_SIGNAL_PATH, -1102)                                                              \
    X(TXE_INI_INPUT_CONFIG, -1103)      /* also an empty ChannelInputConfigList value */       \
    X(TXE_INI_CLOCK_MODE, -1104)                                                               \
    X(TXE_INI_CLOCK_SOURCE, -1105)                                                             \
    X(TXE_INI_CLOCK_SOURCE_SIGNAL, -1106)                                                      \
    X(TXE_INI_CLOCKING_RATE, -1107)                                                            \
    X(TXE_INI_CLOCKING_RATE_RANGE, -1108)                                                      \
    X(TXE_INI_RATE_UNITS, -1109)        /* ClockingRateUnits and CounterRateUnits */           \
    X(TXE_INI_BURST_LENGTH, -1110)                                                             \
    X(TXE_INI_BURST_LENGTH_RANGE, -1111)                                                       \
    X(TXE_INI_BURST_CLK_RATE, -1112)                                                           \
    X(TXE_INI_BURST_CLK_RATE_RANGE, -1113)                                                     \
    X(TXE_INI_BURST_RATE_UNITS, -1114)                                                         \
    X(TXE_INI_TRIG_MODE, -1115)                                                                \
    X(TXE_INI_TRIG_SOURCE, -1116)                                                              \
    X(TXE_INI_TRIG_SRC_SIGNAL, -1117)                                                          \
    X(TXE_INI_TRIG_RATE, -1118)                                                                \
    X(TXE_INI_TRIG_RATE_RANGE, -1119)                                                          \
    X(TXE_INI_TRIG_RATE_UNITS, -1120)                                                          \
    X(TXE_INI_DATA_CODE, -1121)                                                                \
    X(TXE_INI_DATA_OFFSET, -1122)       /* also an empty ChannelDataOffsetList value */        \
    X(TXE_INI_INPUT_SPAN, -1123)                                                               \
    X(TXE_INI_DATA_RANGE, -1124)                                                               \
    X(TXE_INI_OUTPUT_CONFIG, -1125)                                                            \
    X(TXE_INI_EXPANSION_PANEL, -1126)                                                          \
    X(TXE_INI_POST_SAMPLE_COUNTS, -1127)                                                       \
    X(TXE_INI_POST_SAMPLE_COUNTS_RANGE, -1128)                                                 \
    X(TXE_INI_GATE_SOURCE, -1129)                                                              \
    X(TXE_INI_GATE_SRC_LEVEL, -1130)                                                           \
    X(TXE_INI_BURST_MODE, -1131)                                                               \
    X(TXE_INI_FILTER_TYPE, -1132)                                                              \
    X(TXE_INI_FILTER_FREQ, -1133)                                                              \
    X(TXE_INI_FILTER_FREQ_RANGE, -1134)                                                        \
    X(TXE_INI_HANDSHAKE, -1135)                                                                \
    X(TXE_INI_PORT_RESOLUTION, -1136)                                                          \
    X(TXE_INI_PORT_MASK, -1137)                                                                \
    X(TXE_INI_PORT_MASK_RANGE, -1138)                                                          \
    X(TXE_INI_COUNTER_MODE, -1139)                                                             \
    X(TXE_INI_PACKED_DATA, -1142)                                                              \
    X(TXE_INI_CLOCK_OUTPUT, -1143)                                                             \
    X(TXE_INI_TRIG_OUTPUT, -1144)                                                              \
    /* environment file */                                                                     \
    X(TXE_ENV_FILE_NOT_FOUND, -3000)                                                           \
    X(TXE_ENV_FILE_NAME_TOO_LONG, -3001)/* also the automatic load's path, a long BoardIniFile */\
    X(TXE_ENV_NULL_FILE_NAME, -3002)                                                           \
    X(TXE_ENV_NULL_SECTION, -3003)                                                             \
    X(TXE_ENV_DUPLICATE_BOARD_ID, -3005)                                                       \
    X(TXE_ENV_BAD_BOARD_ID, -3006)                                                             \
    X(TXE_ENV_BAD_IO_BASE_ADDR, -3007)  /* also outside the board's base-address range */      \
    X(TXE_ENV_NO_BOARD_CAPS_FILE, -3008)/* -3008..-3010 also a path of 80 characters or more */\
    X(TXE_ENV_NO_DEVICE_DRV_PATH, -3009)/* also DeviceDrvPath and DevDrvName above 79 in all */\
    X(TXE_ENV_NO_DEVICE_SYSTEM_DRV, -3010)                                                     \
    /* channel lists of the board initialization file */                                       \
    X(TXE_CHANNEL_LIST_TOO_LONG, -4006)                                                        \
    X(TXE_CHANNEL_BELOW_RANGE, -4007)                                                          \
    X(TXE_CHANNEL_ABOVE_RANGE, -4008)                                                          \
    X(TXE_CHANNEL_GAIN_MISSING, -4060)  /* no gain in brackets, or an empty value */           \
    X(TXE_CHANNEL_GAIN_UNKNOWN, -4062)                                                         \
    X(TXE_PANEL_GAIN_LIST_EMPTY, -4102)                                                        \
    X(TXE_PANEL_GAIN_NOT_POSITIVE, -4104)                                                      \
    X(TXE_PANEL_GAIN_LIST_TOO_LONG, -4107)                                                     \
    X(TXE_PANEL_CHANNEL_BELOW_RANGE, -4108)                                                    \
    X(TXE_PANEL_CHANNEL_ABOVE_RANGE, -4109)                                                    \
    X(TXE_PANEL_GAIN_MISSING, -4110)                                                           \
    X(TXE_INPUT_CONFIG_UNKNOWN, -4120)                                                         \
    X(TXE_INPUT_CONFIG_LIST_TOO_LONG, -4127)                                                   \
    X(TXE_INPUT_CONFIG_CHANNEL_BELOW, -4128)/* below MinStartChan, or negative */              \
    X(TXE_INPUT_CONFIG_CHANNEL_ABOVE, -4129)/* above MaxEndChan, or above 127 */               \
    X(TXE_INPUT_CONFIG_BRACKETS, -4130)                                                        \
    X(TXE_DATA_OFFSET_UNKNOWN, -4140)                                                          \
    X(TXE_DATA_OFFSET_LIST_TOO_LONG, -4147)                                                    \
    X(TXE_DATA_OFFSET_CHANNEL_BELOW, -4148)/* below MinStartChan, or negative */               \
    X(TXE_DATA_OFFSET_CHANNEL_ABOVE, -4149)/* above MaxEndChan, or above 127 */                \
    X(TXE_DATA_OFFSET_BRACKETS, -4150)                                                         \
    X(TXE_TC_LIST_EMPTY, -4403)                                                                \
    X(TXE_TC_LIST_TOO_LONG, -4407)                                                             \
    X(TXE_TC_CHANNEL_BELOW, -4409)      /* below MinStartChan, or negative */                  \
    X(TXE_TC_CHANNEL_ABOVE, -4410)      /* above MaxEndChan, or above 127 */                   \
    X(TXE_TC_TYPE_UNKNOWN, -4411)                                                              \
    X(TXE_TC_BRACKETS, -4412)                                                                  \
    /* device state and driver binding */                                                      \
    X(TXE_NOT_INITIALISED, -5901)                                                              \
    X(TXE_NO_DRIVER_MODULE, -10002)                                                            \
    X(TXE_NO_DRIVER_MAIN, -10003)       /* the driver library does not export _DRV_DriverMain */\
    X(TXE_NULL_DRIVER_TABLE, -10004)                                                           \
    X(TXE_NO_DRV_STOP_DEVICE, -10005)                                                          \
    X(TXE_NO_DRV_GET_DEV_STATUS, -10032)                                                       \
    X(TXE_NO_DRV_GET_BOARD_ID, -10040)                                                         \
    X(TXE_NO_DRV_GET_BOARD_VERSION, -10041)                                                    \
    X(TXE_NO_DRV_GET_DRIVER_VERSION, -10042)                                                   \
    X(TXE_RELEASE_RUNNING, -10200)

/* Setting calls: timing, per-channel lists, data path, ports, flags (-4000..-5701 but the
 * -58xx/-59xx families, -7000..-10701 but the -10xxx missing-driver-function codes of the
 * run calls). */
#define TX_ERRORS_SETTINGS(X)                                                                      \
    /* channel lists and gains */                                                                  \
    X(TXE_CHANNEL_LIST_FORM, -4000)     /* form neither 1 nor 2, or a null ListStruct */           \
    X(TXE_CHANNEL_LIST_NULL_TEXT, -4001)                                                           \
    X(TXE_CHANNEL_LIST_NO_TOKEN, -4002)                                                            \
    X(TXE_CHANNEL_LIST_TEXT_TOO_LONG, -4003)/* also a list whose text does not fit */              \
    X(TXE_CHANNEL_LIST_NULL_ARRAY, -4004)                                                          \
    X(TXE_CHANNEL_LIST_NULL_COUNT, -4005)                                                          \
    X(TXE_GAIN_GLOBAL_NULL_NAME, -4010)                                                            \
    X(TXE_GAIN_GLOBAL_UNKNOWN, -4011)                                                              \
    X(TXE_GAIN_LIST_NULL_TEXT, -4051)                                                              \
    X(TXE_GAIN_LIST_NO_TOKEN, -4052)                                                               \
    X(TXE_GAIN_LIST_TEXT_TOO_LONG, -4053)/* also a list whose text does not fit */                 \
    X(TXE_GAIN_LIST_NULL_ARRAY, -4054)                                                             \
    X(TXE_GAIN_LIST_TOO_LONG, -4056)    /* count outside 0..256, more than 128 pairs */            \
    X(TXE_GAIN_CHANNEL_BELOW_RANGE, -4057)                                                         \
    X(TXE_GAIN_CHANNEL_ABOVE_RANGE, -4058)                                                         \
    /* expansion panel gains */                                                                    \
    X(TXE_PANEL_GAIN_FORM, -4100)                                                                  \
    X(TXE_PANEL_GAIN_NULL_TEXT, -4101)                                                             \
    X(TXE_PANEL_GAIN_TEXT_TOO_LONG, -4103)/* also a list whose text does not fit */                \
    X(TXE_PANEL_GAIN_NULL_ARRAY, -4105)                                                            \
    /* per-channel input configurations */                                                         \
    X(TXE_INPUT_CONFIG_LIST_NULL_TEXT, -4121)                                                      \
    X(TXE_INPUT_CONFIG_LIST_NO_TOKEN, -4122)                                                       \
    X(TXE_INPUT_CONFIG_LIST_TEXT_TOO_LONG, -4123)/* also a list whose text does not fit */         \
    X(TXE_INPUT_CONFIG_LIST_NULL_ARRAY, -4125)                                                     \
    X(TXE_INPUT_CONFIG_LIST_NULL_COUNT, -4126)                                                     \
    X(TXE_INPUT_CONFIG_GLOBAL_NULL_NAME, -4131)                                                    \
    X(TXE_INPUT_CONFIG_GLOBAL_UNKNOWN, -4132)                                                      \
    /* per-channel data offsets */                                                                 \
    X(TXE_DATA_OFFSET_LIST_NULL_TEXT, -4141)                                                       \
    X(TXE_DATA_OFFSET_LIST_NO_TOKEN, -4142)                                                        \
    X(TXE_DATA_OFFSET_LIST_TEXT_TOO_LONG, -4143)/* also a list whose text does not fit */          \
    X(TXE_DATA_OFFSET_LIST_NULL_ARRAY, -4145)                                                      \
    X(TXE_DATA_OFFSET_LIST_NULL_COUNT, -4146)                                                      \
    X(TXE_DATA_OFFSET_GLOBAL_NULL_NAME, -4151)                                                     \
    X(TXE_DATA_OFFSET_GLOBAL_UNKNOWN, -4152)                                                       \
    /* expansion panels */                                                                         \
    X(TXE_EXP_PANEL_FORM, -4200)                                                                   \
    X(TXE_EXP_PANEL_NULL_TEXT, -4201)                                                              \
    X(TXE_EXP_PANEL_NO_TOKEN, -4202)                                                               \
    X(TXE_EXP_PANEL_TEXT_TOO_LONG, -4203)/* also a list whose text does not fit */                 \
    X(TXE_EXP_PANEL_NULL_ARRAY, -4205)                                                             \
    X(TXE_EXP_PANEL_NULL_COUNT, -4206)                                                             \
    X(TXE_EXP_PANEL_COUNT_RANGE, -4207) /* array count outside 0..256 */                           \
    X(TXE_EXP_PANEL_TOO_MANY, -4208)    /* more than MaxNumExpPanels */                            \
    X(TXE_EXP_PANEL_UNKNOWN, -4209)                                                                \
    /* thermocouple types (and the form of the other two analog-input tables) */                   \
    X(TXE_ANALOG_TABLE_FORM, -4401)                                                                \
    X(TXE_TC_LIST_NULL_TEXT, -4402)                                                                \
    X(TXE_TC_LIST_TEXT_TOO_LONG, -4404) /* also a list whose text does not fit */                  \
    X(TXE_TC_LIST_NULL_ARRAY, -4405)                                                               \
    X(TXE_TC_LIST_NULL_COUNT, -4406)                                                               \
    X(TXE_TC_GLOBAL_NULL_NAME, -4413)                                                              \
    X(TXE_TC_GLOBAL_UNKNOWN, -4414)                                                                \
    /* trigger */                                                                                  \
    X(TXE_TRIG_MODE_NO_LIST, -4500)                                                                \
    X(TXE_TRIG_MODE_NOT_FOUND, -4501)                                                              \
    X(TXE_TRIG_RATE_BELOW, -4502)       /* also a rate that is not a number */                     \
    X(TXE_TRIG_RATE_ABOVE, -4503)                                                                  \
    X(TXE_POST_SAMPLE_COUNT_BELOW, -4504)                                                          \
    X(TXE_POST_SAMPLE_COUNT_ABOVE, -4505)                                                          \
    X(TXE_TRIG_SOURCE_NOT_FOUND, -4507)                                                            \
    X(TXE_TRIG_SRC_SIGNAL_NO_LIST, -4508)                                                          \
    X(TXE_TRIG_SRC_SIGNAL_NOT_FOUND, -4509)                                                        \
    X(TXE_TRIG_SOURCE_NO_LIST, -4510)                                                              \
    X(TXE_TRIG_OUTPUT_NO_LIST, -4511)                                                              \
    X(TXE_TRIG_OUTPUT_NOT_FOUND, -4512)                                                            \
    /* clock */                                                                                    \
    X(TXE_CLOCK_SOURCE_NO_LIST, -4600)                                                             \
    X(TXE_CLOCK_SOURCE_NOT_FOUND, -4601)                                                           \
    X(TXE_CLOCK_RATE_BELOW, -4602)      /* also a rate that is not a number */                     \
    X(TXE_CLOCK_RATE_ABOVE, -4603)                                                                 \
    X(TXE_CLK_SRC_SIGNAL_NO_LIST, -4604)                                                           \
    X(TXE_CLK_SRC_SIGNAL_NOT_FOUND, -4605)                                                         \
    X(TXE_CLOCK_OUTPUT_NO_LIST, -4606)                                                             \
    X(TXE_CLOCK_OUTPUT_NOT_FOUND, -4607)                                                           \
    /* data path */                                                                                \
    X(TXE_DATA_CODE_NO_LIST, -4700)                                                                \
    X(TXE_DATA_CODE_NOT_FOUND, -4701)                                                              \
    X(TXE_DATA_OFFSET_NO_LIST, -4800)                                                              \
    X(TXE_DATA_OFFSET_NOT_FOUND, -4801)                                                            \
    X(TXE_DMA_MODE_NO_LIST, -4900)                                                                 \
    X(TXE_DMA_MODE_NOT_FOUND, -4901)                                                               \
    X(TXE_DMA_CHAN_NO_LIST, -4902)                                                                 \
    X(TXE_DMA_CHAN_NOT_FOUND, -4903)                                                               \
    X(TXE_IRQ_LEVEL_NO_LIST, -5000)                                                                \
    X(TXE_IRQ_LEVEL_NOT_FOUND, -5001)                                                              \
    X(TXE_SIGNAL_PATH_NO_LIST, -5100)                                                              \
    X(TXE_SIGNAL_PATH_NOT_FOUND, -5101)                                                            \
    X(TXE_TRANSFER_METHOD_NO_LIST, -5200)                                                          \
    X(TXE_TRANSFER_METHOD_NOT_FOUND, -5201)                                                        \
    X(TXE_CYCLE_MODE_NO_LIST, -5300)                                                               \
    X(TXE_CYCLE_MODE_NOT_FOUND, -5301)                                                             \
    X(TXE_DATA_SPAN_NO_LIST, -5400)                                                                \
    X(TXE_DATA_SPAN_NOT_FOUND, -5401)                                                              \
    X(TXE_DATA_RANGE_NO_LIST, -5500)                                                               \
    X(TXE_DATA_RANGE_NOT_FOUND, -5501)                                                             \
    X(TXE_INPUT_CONFIG_NO_LIST, -5600)                                                             \
    X(TXE_INPUT_CONFIG_NOT_FOUND, -5601)                                                           \
    X(TXE_OUTPUT_CONFIG_NO_LIST, -5700)                                                            \
    X(TXE_OUTPUT_CONFIG_NOT_FOUND, -5701)                                                          \
    /* burst, gate and filter */                                                                   \
    X(TXE_BURST_MODE_NO_LIST, -7000)                                                               \
    X(TXE_BURST_MODE_NOT_FOUND, -7001)                                                             \
    X(TXE_BURST_RATE_BELOW, -7002)                                                                 \
    X(TXE_BURST_RATE_ABOVE, -7003)      /* also a rate that is not a number */                     \
    X(TXE_BURST_LENGTH_BELOW, -7004)                                                               \
    X(TXE_BURST_LENGTH_ABOVE, -7005)                                                               \
    X(TXE_GATE_SOURCE_NO_LIST, -8000)                                                              \
    X(TXE_GATE_SOURCE_NOT_FOUND, -8001)                                                            \
    X(TXE_SW_GATE_NO_LIST, -8002)                                                                  \
    X(TXE_SW_GATE_STATUS_NO_LIST, -8003)                                                           \
    X(TXE_GATE_LEVEL_NO_LIST, -9000)                                                               \
    X(TXE_GATE_LEVEL_NOT_FOUND, -9001)                                                             \
    X(TXE_FILTER_TYPE_NO_LIST, -10300)                                                             \
    X(TXE_FILTER_TYPE_NOT_FOUND, -10301)                                                           \
    X(TXE_FILTER_FREQ_BELOW, -10302)                                                               \
    X(TXE_FILTER_FREQ_ABOVE, -10303)    /* also a frequency that is not a number */                \
    /* handshake, ports and counters */                                                            \
    X(TXE_HANDSHAKE_NO_LIST, -10400)                                                               \
    X(TXE_HANDSHAKE_NOT_FOUND, -10401)                                                             \
    X(TXE_PORT_RESOLUTION_NO_LIST, -10500)                                                         \
    X(TXE_PORT_RESOLUTION_NOT_FOUND, -10501)                                                       \
    X(TXE_PORT_MASK_BELOW, -10502)                                                                 \
    X(TXE_PORT_MASK_ABOVE, -10503)                                                                 \
    X(TXE_NULL_PORT_RECORD, -10504)     /* also a null control block where one is needed */        \
    X(TXE_PORT_CONTROL_NOT_USED, -10505)/* a control block for a board without one */              \
    X(TXE_COUNTER_MODE_NO_LIST, -10600)                                                            \
    X(TXE_COUNTER_MODE_NOT_FOUND, -10601)                                                          \
    /* the board driver lacks the function */                                                      \
    X(TXE_NO_DRV_SET_SW_GATE, -10038)                                                              \
    X(TXE_NO_DRV_GET_SW_GATE, -10039)                                                              \
    X(TXE_NO_DRV_GET_ACTUAL_CLK_RATE, -10054)

/* Initialisation, programming, start and stop, buffers, notification, data and single-point
 * calls (-5302, -4506, -58xx, -5900, -5901, -60xx, -100xx of the programming steps and the
 * buffer, data and single-point calls, -10700, -10701). */
#define TX_ERRORS_RUN(X)                                                                           \
    /* initialisation, start, stop */                                                              \
    X(TXE_BUFFER_SIZE_ZERO, -1016)      /* buffers wanted with BufferSize 0 */                     \
    X(TXE_POST_SAMPLES_ABOVE_BUFFER, -4506)/* PostSampleCounts above BufferSize */                 \
    X(TXE_ONE_BUFFER_CONTINUOUS, -5302) /* continuous cycle with one buffer */                     \
    X(TXE_RUNNING, -5900)                                                                          \
    /* notification */                                                                             \
    X(TXE_NOTIFY_NO_LIST, -5800)                                                                   \
    X(TXE_NOTIFY_UNKNOWN, -5801)                                                                   \
    X(TXE_NOTIFY_NO_MESSAGE, -5802)     /* list offers neither method 2 nor 4 */                   \
    X(TXE_NOTIFY_NO_CALLBACK, -5803)    /* list lacks method 3 */                                  \
    X(TXE_NOTIFY_NO_PARAMS, -5804)      /* list lacks method 4 */                                  \
    /* buffers and data */                                                                         \
    X(TXE_BUFFER_SIZE_RANGE, -6001)     /* also a negative BufferSize */                           \
    X(TXE_BUFFER_COUNT_RANGE, -6002)    /* also a negative NumOfBuffers */                         \
    X(TXE_NO_BUFFERS, -6005)            /* no buffer support, or no list */                        \
    X(TXE_NULL_HEADER, -6006)                                                                      \
    X(TXE_FIRST_SAMPLE_RANGE, -6009)                                                               \
    X(TXE_SAMPLE_COUNT_RANGE, -6010)    /* first + count beyond the buffer */                      \
    X(TXE_NULL_STATUS, -6011)                                                                      \
    X(TXE_BUFFER_NUMBER_RANGE, -6012)                                                              \
    X(TXE_NO_SUCH_BUFFER, -6013)                                                                   \
    X(TXE_COUNTER_OUT_BELOW, -10700)    /* also a value that is not a number */                    \
    X(TXE_COUNTER_OUT_ABOVE, -10701)                                                               \
    /* the board driver lacks the function */                                                      \
    X(TXE_NO_DRV_SET_DATA_TRANSFER_METHOD, -10006)                                                 \
    X(TXE_NO_DRV_SET_CYCLE_MODE, -10007)                                                           \
    X(TXE_NO_DRV_SET_DMA, -10008)                                                                  \
    X(TXE_NO_DRV_SET_IRQ, -10009)                                                                  \
    X(TXE_NO_DRV_INIT_DEVICE, -10010)                                                              \
    X(TXE_NO_DRV_SET_CHAN_GAIN_LIST, -10011)                                                       \
    X(TXE_NO_DRV_SET_CJ_LIST, -10012)                                                              \
    X(TXE_NO_DRV_SET_BURST_MODE, -10013)                                                           \
    X(TXE_NO_DRV_SET_CLK_MODE, -10014)                                                             \
    X(TXE_NO_DRV_SET_CLK_SOURCE, -10015)                                                           \
    X(TXE_NO_DRV_SET_CLK_SRC_SIGNAL, -10016)                                                       \
    X(TXE_NO_DRV_SET_TRIGGER_MODE, -10017)                                                         \
    X(TXE_NO_DRV_SET_TRIGGER_SOURCE, -10018)                                                       \
    X(TXE_NO_DRV_SET_TRIGGER_SRC_SIGNAL, -10019)                                                   \
    X(TXE_NO_DRV_SET_INPUT_CONFIG, -10020)                                                         \
    X(TXE_NO_DRV_SET_DATA_CODE, -10021)                                                            \
    X(TXE_NO_DRV_SET_DATA_OFFSET, -10022)                                                          \
    X(TXE_NO_DRV_SET_DATA_SPAN, -10023)                                                            \
    X(TXE_NO_DRV_SET_SIGNAL_PATH, -10024)                                                          \
    X(TXE_NO_DRV_SET_DATA_RANGE, -10025)                                                           \
    X(TXE_NO_DRV_SET_OUTPUT_CONFIG, -10026)                                                        \
    X(TXE_NO_DRV_SET_BUFFERS, -10027)                                                              \
    X(TXE_NO_DRV_SET_DA_OUTPUT, -10028)                                                            \
    X(TXE_NO_DRV_SET_BUFFER_NOTIFY_METHOD, -10029)                                                 \
    X(TXE_NO_DRV_START_DEVICE, -10031)                                                             \
    X(TXE_NO_DRV_DIG_INPUT, -10033)                                                                \
    X(TXE_NO_DRV_DIG_BITS_TEST, -10034)                                                            \
    X(TXE_NO_DRV_DIG_OUTPUT, -10035)                                                               \
    X(TXE_NO_DRV_SET_GATE_SOURCE, -10036)                                                          \
    X(TXE_NO_DRV_GET_BOARD_ERROR, -10043)                                                          \
    X(TXE_NO_DRV_SET_MESSAGE_HANDLER, -10044)                                                      \
    X(TXE_NO_DRV_SET_CALLBACK_FUNC, -10045)                                                        \
    X(TXE_NO_DRV_DEMUX_DATA, -10046)                                                               \
    X(TXE_NO_DRV_DEMUX_DATA_SET, -10047)                                                           \
    X(TXE_NO_DRV_SET_FILTER_TYPE, -10048)                                                          \
    X(TXE_NO_DRV_SET_HANDSHAKE, -10049)                                                            \
    X(TXE_NO_DRV_SET_PORT_RESOLUTION, -10050)                                                      \
    X(TXE_NO_DRV_SET_PORT_CONTROL, -10052)                                                         \
    X(TXE_NO_DRV_SET_MESSAGE_HANDLER_PARAMS, -10053)                                               \
    X(TXE_NO_DRV_SET_PACKED_DATA, -10055)                                                          \
    X(TXE_NO_DRV_SET_CLK_OUTPUT, -10056)                                                           \
    X(TXE_NO_DRV_SET_TRIGGER_OUTPUT, -10057)                                                       \
    X(TXE_NO_DRV_SET_INPUT_CONFIG_LIST, -10058)                                                    \
    X(TXE_NO_DRV_SET_DATA_OFFSET_LIST, -10059)                                                     \
    X(TXE_NO_DRV_SET_CTR_MODE, -10060)                                                             \
    X(TXE_NO_DRV_COUNTER_OUT, -10061)                                                              \
    X(TXE_NO_DRV_COUNTER_IN, -10062)
/* clang-format on */

#define TX_ERROR_ENUMERATOR(name, code) name = (code),
/* Turns the code list into named integer constants: X(TXE_NO_MEMORY, -100) becomes "TXE_NO_MEMORY
   = (-100),". The four sub-lists may be defined below TX_ERROR_CODES because macros are expanded
   only here, where it is used; they share one enum, so a name may appear once across them all.
   Values may repeat: TXE_CAPS_MIN_POST_SAMPLE_COUNTS, TXE_CAPS_GATE_SRC_LEVEL_SEL and
   TXE_CAPS_BYTES_PER_SAMPLE are all -2385, so a switch with a case for two of them does not
   compile, and a code alone cannot tell them apart. No enumerator is zero or positive. Notes
   inside the lists must stay block comments, since a // would swallow the spliced lines after it. */
enum TxError { TX_ERROR_CODES(TX_ERROR_ENUMERATOR) };
#undef TX_ERROR_ENUMERATOR

#endif /* TLXCORE_ERRORS_H */
