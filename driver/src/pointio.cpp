// Single-point I/O: counter reads and loads, one analog-output value, and the digital ports.
//
// Values that arrive as doubles are checked before any conversion to an integer: a value that
// is not finite or lies outside the function's range is refused with the function's range
// code, so no conversion is ever undefined.
#include <cmath>

#include "drv.h"

namespace qbx {

namespace {

constexpr double kSlowBase = 1000000.0;    // counters count a 1 MHz clock
constexpr std::uint32_t kLoadMax = 0xFFFF; // the load word's 16 bits
constexpr std::uint32_t kLoadRange = 0x10000;
constexpr std::uint32_t kBitTestMask = 0xFFFF;
constexpr int kUnitsVolts = 1;
// Analog-output volts per code, double precision.
constexpr double kDacVoltsBipolar = 20.0 / 65444.0;
constexpr double kDacVoltsUnipolar = 10.0 / 65444.0;

// The counter of a read or load after its readiness test, with its flags moved on.
int ReadyCounter(int bh, int ld, int first, int last, int other, DrvBoard** board,
                 DrvCounterRecord** out) {
    *board = BoardOf(bh);
    if (!*board) return QBXE_BOARD_NOT_OPEN;
    if (ld < first || ld > last) return other;
    DrvCounterRecord* record = CounterOf(**board, ld);
    if (!record || (record->initialised != 1 && record->inUse != 1)) return QBXE_NOT_READY;
    record->initialised = 0;
    record->inUse = 1;
    *out = record;
    return 1;
}

// The high 16 bits of a counter load: a frequency (units 1) as its half period in
// microseconds counted down from 65536, else a raw count. False when the half period or the
// count does not fit 1..65535: the load word would hold another value than the one asked for.
bool LoadWord(double value, int units, std::uint32_t* word) {
    std::uint32_t high;
    if (units == kUnitsHertz) {
        if (!std::isfinite(value) || value <= 0.0) return false;
        const double period = std::trunc(kSlowBase / value); // infinite for a tiny value
        if (!(period >= 2.0 && period <= 2.0 * kLoadMax + 1.0)) return false;
        const std::uint32_t half = std::uint32_t(period) >> 1;
        high = kLoadRange - half;
    } else {
        if (!std::isfinite(value) || value < 1.0 || value >= double(kLoadRange)) return false;
        high = std::uint32_t(value);
    }
    *word = high << 16;
    return true;
}

// The output code of a value: volts (units 1) within the output's limits, else a raw code
// within the output's range.
bool OutputCode(const DrvDacRecord& r, double value, int units, std::int32_t* code) {
    if (!std::isfinite(value)) return false;
    const bool bipolar = r.dataOffset == kDrvDataOffsetBipolar;
    if (units == kUnitsVolts) {
        if (value < r.lowVolts || value > r.highVolts) return false;
        *code = std::int32_t(value / (bipolar ? kDacVoltsBipolar : kDacVoltsUnipolar));
        return true;
    }
    const double low = bipolar ? -32768.0 : 0.0;
    const double high = bipolar ? 32767.0 : 65535.0;
    if (value < low || value > high) return false;
    *code = std::int32_t(value);
    return true;
}

// Sends a port request; the port's value comes back in request.data.
int PortRequest(int bh, std::uint32_t code, DrvDioRequest& request) {
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    return Request(*board, code, &request, sizeof request) == 0 ? 1 : QBXE_REQUEST_FAILED;
}

bool AnyPort(int port) {
    return IsInputPort(port) || IsOutputPort(port);
}

} // namespace

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_CounterIn(int bh, int ld) {
    DrvBoard* board = nullptr;
    DrvCounterRecord* r = nullptr;
    const int ready = ReadyCounter(bh, ld, vorn::kLdevCtrInFirst, vorn::kLdevCtrInLast,
                                   QBXE_COUNTER_IN_DEVICE, &board, &r);
    if (ready < 0) return ready;
    const std::int32_t kept = r->count;
    if (Request(*board, DrvIoCtrRead, r, sizeof *r) != 0) return QBXE_REQUEST_FAILED;
    if (r->counterMode == 1) r->count = std::int32_t(std::uint32_t(r->count) + std::uint32_t(kept));
    return r->count;
}

int _DRV_CounterOut(int bh, int ld, double value, int units) {
    DrvBoard* board = nullptr;
    DrvCounterRecord* r = nullptr;
    const int ready = ReadyCounter(bh, ld, vorn::kLdevCtrOutFirst, vorn::kLdevCtrOutLast,
                                   QBXE_COUNTER_OUT_DEVICE, &board, &r);
    if (ready < 0) return ready;
    std::uint32_t word = 0;
    if (!LoadWord(value, units, &word)) return QBXE_COUNTER_VALUE;
    r->loadWord = word;
    return Request(*board, DrvIoCtrLoad, r, sizeof *r) == 0 ? 1 : QBXE_REQUEST_FAILED;
}

int _DRV_SetDaOutput(int bh, int ld, double value, int units) {
    if (ld != vorn::kLdevDac0 && ld != vorn::kLdevDac1) return QBXE_DA_OUTPUT_DEVICE;
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if (!HasOutputs(*board)) return QBXE_NO_OUTPUTS;
    Analog* a = AnalogOf(*board, ld);
    // The output must be initialised and not started.
    if (!a || a->armed.load(std::memory_order_acquire) != 1) return QBXE_NOT_READY;
    std::int32_t code = 0;
    if (!OutputCode(*a->dac, value, units, &code)) return QBXE_DA_RANGE;
    a->dac->outputCode = code;
    a->dac->ldev = ld;
    return SendRecord(*a, CodesOf(*a).writeValue) == 0 ? 1 : QBXE_REQUEST_FAILED;
}

int _DRV_DigInput(int bh, int port, int argument, int mask) {
    if (!BoardOf(bh)) return QBXE_BOARD_NOT_OPEN;
    if (!AnyPort(port)) return QBXE_DIG_INPUT_PORT;
    DrvDioRequest request{port, argument, 0, 0, std::uint32_t(mask)};
    const int sent = PortRequest(bh, DrvIoDioRead, request);
    return sent < 0 ? sent : int(request.data & std::uint32_t(mask));
}

int _DRV_DigBitsTest(int bh, int port, int argument, int mask) {
    if (!BoardOf(bh)) return QBXE_BOARD_NOT_OPEN;
    if (!AnyPort(port)) return QBXE_DIG_INPUT_PORT;
    DrvDioRequest request{port, argument, 0, std::uint32_t(mask), kBitTestMask};
    const int sent = PortRequest(bh, DrvIoDioRead, request);
    if (sent < 0) return sent;
    return (request.data & std::uint32_t(mask)) == std::uint32_t(mask) ? 1 : 0;
}

int _DRV_DigOutput(int bh, int port, int argument, int value, int mask) {
    if (!BoardOf(bh)) return QBXE_BOARD_NOT_OPEN;
    if (!IsOutputPort(port)) return QBXE_DIG_OUTPUT_PORT;
    DrvDioRequest request{port, argument, std::uint32_t(value), 0, std::uint32_t(mask)};
    return PortRequest(bh, DrvIoDioWrite, request);
}

} // extern "C"
