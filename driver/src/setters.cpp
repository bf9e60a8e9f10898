// The settings of the logical-device records, the notification set-up, the buffer list
// hand-over and the status queries. Settings that store one int in place are one table: the
// devices each serves, where it lives in each record, and the result for other devices.
#include <limits>

#include "drv.h"

namespace qbx {

namespace {

// Stands for "no such field in this record". Store never tests for it: the serves mask alone keeps
// it from being used as an offset, so a row that serves a device class must name a real field for
// it.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// One setting that stores its int argument.
struct StoreRule {
    unsigned serves;
    std::size_t adc, dac, ctr; // offsets in DrvAdcRecord, DrvDacRecord, DrvCounterRecord
    // A value of 1 turns the call into a quiet success: _DRV_SetCtrMode on the analog input
    // returns 1 and stores nothing.
    int other;                 // result for a device the setting does not serve
};

// Fields are named by byte offset so that one Store can write into three unrelated record types.
#define QBX_ADC(field) offsetof(DrvAdcRecord, field)
#define QBX_DAC(field) offsetof(DrvDacRecord, field)
#define QBX_CTR(field) offsetof(DrvCounterRecord, field)
#define QBX_NONE kNone

constexpr unsigned kAll = kServeAnalogs | kServeCounters;
// The second output is left out, so a rule with this mask answers it with its other code.
constexpr unsigned kInputAndOutput0 = kServeInput | kServeOutput0;

// clang-format off
#define QBX_STORE_SETTERS(X)                                                                   \
    /* export                       serves            input record field      output record field     counter field       other */ \
    X(_DRV_SetDataTransferMethod,  kAll,             QBX_ADC(transferMethod), QBX_DAC(transferMethod), QBX_CTR(transferMethod), 1) \
    X(_DRV_SetCycleMode,           kAll,             QBX_ADC(cycleMode),      QBX_DAC(cycleMode),      QBX_CTR(cycleMode), 1) \
    X(_DRV_SetCtrMode,             kServeCounters,   QBX_NONE,                QBX_NONE,                QBX_CTR(counterMode), 1) \
    X(_DRV_SetBufferNotifyMethod,  kServeAnalogs,    QBX_ADC(notifyMethod),   QBX_DAC(notifyMethod),   QBX_NONE, QBXE_NOTIFY_DEVICE) \
    X(_DRV_SetClkOutput,           kInputAndOutput0, QBX_ADC(clockOutput),    QBX_DAC(clockOutput),    QBX_NONE, QBXE_CLOCK_OUTPUT_DEVICE) \
    X(_DRV_SetTriggerMode,         kInputAndOutput0, QBX_ADC(triggerMode),    QBX_DAC(triggerMode),    QBX_NONE, QBXE_TRIGGER_MODE_DEVICE) \
    X(_DRV_SetTriggerSrcSignal,    kInputAndOutput0, QBX_ADC(triggerSignal),  QBX_DAC(triggerSignal),  QBX_NONE, QBXE_TRIGGER_SIGNAL_DEVICE) \
    X(_DRV_SetTriggerOutput,       kInputAndOutput0, QBX_ADC(triggerOutput),  QBX_DAC(triggerOutput),  QBX_NONE, QBXE_TRIGGER_OUTPUT_DEVICE) \
    X(_DRV_SetErrOnTriggerOverrun, kInputAndOutput0, QBX_ADC(errOnTriggerOverrun), QBX_DAC(errOnTriggerOverrun), QBX_NONE, 1) \
    X(_DRV_SetPackedData,          kServeAnalogs,    QBX_ADC(packedData),     QBX_DAC(packedData),     QBX_NONE, QBXE_PACKED_DEVICE)
// clang-format on

int Store(const StoreRule& rule, int bh, int ld, int value) {
    // The handle is judged first, then the device, then the record: on an open board an unserved
    // device gets rule.other even if nothing was initialised.
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    const unsigned served = ServeClass(ld) & rule.serves;
    if (served == 0) return rule.other;
    if (served == kServeCounters) {
        DrvCounterRecord* record = CounterOf(*board, ld);
        if (!record) return QBXE_NOT_READY;
        FieldAt(record, rule.ctr) = value;
        return 1;
    }
    Analog* a = AnalogOf(*board, ld);
    if (!a) return QBXE_NOT_READY;
    // The value goes into the record as given, without a range check, and no request is sent to
    // the kernel here.
    Wire(*a, AnalogField{rule.adc, rule.dac}) = value;
    return 1;
}

// Output volt limits by data offset code.
constexpr double kDacBipolarLow = -32768.0 * 20.0 / 65444.0;
// One bipolar code is 20/65444 V, about 0.306 mV, so 32767 codes give about 10.0138 V. OutputCode
// in pointio.cpp divides by the same step; change both together, or a voltage within these limits
// could become a code beyond 16 bits.
constexpr double kDacBipolarHigh = 32767.0 * 20.0 / 65444.0;
constexpr double kDacUnipolarHigh = 65535.0 * 10.0 / 65444.0;

} // namespace

} // namespace qbx

using namespace qbx;

extern "C" {

// Each table row becomes one exported function whose rule is a compile-time constant, so a row may
// hold constant expressions only.
#define QBX_DEFINE_STORE(name, serves, adc, dac, ctr, other)                                       \
    int name(int bh, int ld, int value) {                                                          \
        static constexpr StoreRule kRule{serves, adc, dac, ctr, other};                            \
        return Store(kRule, bh, ld, value);                                                        \
    }
QBX_STORE_SETTERS(QBX_DEFINE_STORE)
#undef QBX_DEFINE_STORE

int _DRV_SetTriggerSource(int bh, int ld, int source, double /*rate*/, int /*units*/) {
    // Written out because its signature has two more arguments than the table's setters; both are
    // ignored.
    static constexpr StoreRule kRule{kInputAndOutput0, QBX_ADC(triggerSource),
                                     QBX_DAC(triggerSource), kNone, QBXE_TRIGGER_SOURCE_DEVICE};
    return Store(kRule, bh, ld, source);
}

int _DRV_SetBufferMessageHandler(int bh, int ld, int window, int message) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_MESSAGE_DEVICE, &a);
    if (reached < 0) return reached;
    // Only the record changes here. The notification thread posts from the analog's plan, not from
    // these fields.
    Wire(*a, QBX_ANALOG_FIELD(notifyWindow)) = window;
    Wire(*a, kNotifyMessage) = message;
    return 1;
}

int _DRV_SetBufferMessageHandlerParams(int bh, int ld, int wParam, int lParam) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_MESSAGE_PARAMS_DEVICE, &a);
    if (reached < 0) return reached;
    // The parameters are kept twice, in the analog's own fields and in the record's slots; both
    // must change together.
    a->wParam = wParam;
    a->lParam = lParam;
    Wire(*a, QBX_ANALOG_FIELD(notifyWParamSlot)) = wParam;
    Wire(*a, QBX_ANALOG_FIELD(notifyLParamSlot)) = lParam;
    return 1;
}

int _DRV_SetBufferCallBackFunc(int bh, int ld, BufferDoneCallback callback) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_NOTIFY_DEVICE, &a);
    if (reached < 0) return reached;
    // Null is refused only while the callback method is selected; with another method it clears
    // the callback. A null callback in the plan makes Notify end the run.
    if (!callback && Wire(*a, kNotifyMethod) == vorn::kNotifyCallback) return QBXE_NULL_CALLBACK;
    a->callback = callback;
    return 1;
}

int _DRV_SetPostSampleCounts(int bh, int ld, int count) {
    if (ld != vorn::kLdevAdc) return QBXE_POST_SAMPLES_DEVICE;
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeInput, QBXE_POST_SAMPLES_DEVICE, &a);
    if (reached < 0) return reached;
    // The trigger mode is read now, so it has to be set before this call: in post mode a count of
    // 500 is stored as 1.
    a->adc->postSampleCount = a->adc->triggerMode == kTriggerModePost ? 1 : count;
    return 1;
}

int _DRV_SetGateSource(int bh, int ld, int source, int level) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kInputAndOutput0, QBXE_GATE_SOURCE_DEVICE, &a);
    if (reached < 0) return reached;
    Wire(*a, kGateSource) = source;
    Wire(*a, QBX_ANALOG_FIELD(gateLevel)) = level;
    const bool exclusive = source == kGateExclusive0 || source == kGateExclusive1;
    // The conflict is looked for after both fields are stored, so a caller that gets
    // QBXE_GATE_WITH_TRIGGER has still changed the gate source and level.
    return exclusive && Wire(*a, kTriggerMode) != 0 ? QBXE_GATE_WITH_TRIGGER : 1;
}

int _DRV_SetDataOffset(int bh, int ld, int code) {
    Analog* a = nullptr;
    const int reached =
        ReachAnalog(bh, ld, kServeOutput0 | kServeOutput1, QBXE_DATA_OFFSET_DEVICE, &a);
    if (reached < 0) return reached;
    DrvDacRecord& r = *a->dac;
    r.dataOffset = code;
    // Every code other than the bipolar one gets the unipolar limits, 0 to about 10.0139 V.
    // OutputCode reads the offset and both limits, so the three change together.
    const bool bipolar = code == kDrvDataOffsetBipolar;
    r.lowVolts = bipolar ? kDacBipolarLow : 0.0;
    r.highVolts = bipolar ? kDacBipolarHigh : kDacUnipolarHigh;
    return 1;
}

int _DRV_SetBuffers(int bh, int ld, BufferNode* list) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    // A device that is not analog succeeds without effect, even with a null list.
    if (AnalogSlot(ld) < 0) return 1;
    if (!list) return QBXE_NO_BUFFERS;
    Analog* a = AnalogOf(*board, ld);
    if (!a) return QBXE_NOT_READY;
    // Only the pointer is kept. The nodes are not copied, so they must stay valid for as long as
    // the driver may use the list.
    a->list = list;
    return 1;
}

int _DRV_GetDevStatus(int bh, int ld, int query) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    int running = 0;
    if (AnalogSlot(ld) >= 0) {
        const Analog* a = AnalogOf(*board, ld);
        // An analog that was never set up reads as stopped, not as an error. Undeliverable stores
        // lastError before it clears running, so whoever reads 0 here after such a failure finds
        // the error in _DRV_GetBoardError.
        running = a ? a->running.load(std::memory_order_acquire) : 0;
    } else if (!IsInputPort(ld) && !IsOutputPort(ld) && CounterSlot(ld) < 0) {
        return QBXE_STATUS_DEVICE;
    }
    // The query is checked last, so an unknown device is reported before an unknown query. Ports
    // and counters read 0.
    return query == 1 ? running : QBXE_STATUS_QUERY;
}

int _DRV_GetBoardError(int bh, int ld) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_BOARD_ERROR_DEVICE, &a);
    // Reading does not clear the error.
    return reached < 0 ? reached : a->lastError.load(std::memory_order_acquire);
}

} // extern "C"
