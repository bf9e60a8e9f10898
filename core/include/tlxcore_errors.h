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
    TX_ERRORS_TABLES(X)

/* Capabilities files (-601..-605, -2000..-2403). */
#define TX_ERRORS_CAPS(X)

/* Boards, environment, logical devices, board initialization file (-300..-7xx,
 * -1000..-1144, -3000..-3010, -100xx binding). */
#define TX_ERRORS_TABLES(X)
/* clang-format on */

#define TX_ERROR_ENUMERATOR(name, code) name = (code),
enum TxError { TX_ERROR_CODES(TX_ERROR_ENUMERATOR) };
#undef TX_ERROR_ENUMERATOR

#endif /* TLXCORE_ERRORS_H */
