// The sample clock of the analog devices: the clock source with its divider, the rate the
// board actually makes, and the burst mode with its burst value.
//
// The board divides a 4 MHz or a 1 MHz time base by a whole number n >= 1 (DrvEncodeClock),
// so a rate is refused (QBXE_CLOCK_RATE, nothing stored) when it is not finite, below 1 Hz or
// above the time base it would use: such a rate would make n zero (a division by zero) or a
// divider that is no whole number.
#include <cmath>

#include "drv.h"

namespace qbx {

namespace {

constexpr int kBurstModeOn = 1;
constexpr double kBurstMaxHertz = kDrvSlowBaseHertz;
constexpr double kIntLimit = 2147483648.0; // 2^31

// Whether the divider of an analog slot uses the 4 MHz time base at this rate. The input in
// burst mode and output 1 always count the 1 MHz base.
bool FastBase(int slot, double rate, int burstMode) {
    if (slot == 2) return false;
    if (slot == 0 && burstMode == kBurstModeOn) return false;
    return rate > kDrvFastAboveHertz;
}

bool RateFits(double rate, double base) {
    return std::isfinite(rate) && rate >= 1.0 && rate <= base;
}

double TimeBase(bool fast) {
    return fast ? kDrvFastBaseHertz : kDrvSlowBaseHertz;
}

// The burst value of a burst rate, or false when the rate makes none. Hertz give the burst
// period in microseconds; tics are the value itself.
bool BurstValue(double rate, int units, std::int32_t* value) {
    if (units == kUnitsHertz) {
        if (!RateFits(rate, kBurstMaxHertz)) return false;
        *value = std::int32_t(kDrvSlowBaseHertz / std::trunc(rate));
        return true;
    }
    if (units == kUnitsTics) {
        if (!std::isfinite(rate) || rate < 1.0 || rate >= kIntLimit) return false;
        *value = std::int32_t(rate);
    }
    return true;
}

int BurstModeOf(const Analog& a) {
    return a.adc ? a.adc->burstMode : 0;
}

} // namespace

} // namespace qbx

using namespace qbx;

extern "C" {

int _DRV_SetClkSource(int bh, int ld, int source, double rate, int units) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeAnalogs, QBXE_CLOCK_SOURCE_DEVICE, &a);
    if (reached < 0) return reached;
    const bool internal = source == kClockInternal;
    const bool fast = FastBase(a->slot, rate, BurstModeOf(*a));
    if (internal && units == kUnitsHertz && !RateFits(rate, TimeBase(fast))) return QBXE_CLOCK_RATE;

    Wire(*a, kClockSource) = source;
    if (a->adc)
        a->adc->clockRate = rate;
    else
        a->dac->clockRate = rate;
    if (!internal) return 1;
    if (units != kUnitsHertz) return QBXE_CLOCK_UNITS;

    const DrvClockDivider clock = DrvEncodeClock(rate, fast);
    if (a->adc) {
        a->adc->clockDivider = clock.divider;
        a->adc->timebase = clock.timebase;
    } else {
        a->dac->clockDivider = clock.divider;
        if (a->slot == 1) a->dac->timebase = clock.timebase; // output 1 never writes it
    }
    return 1;
}

double _DRV_GetActualClkRate(int bh, int ld, int source, double rate, int /*units*/) {
    const int slot = AnalogSlot(ld);
    if (slot < 0) return QBXE_ACTUAL_RATE_DEVICE;
    DrvBoard* board = BoardOf(bh);
    if (!board) return QBXE_BOARD_NOT_OPEN;
    if (source == kClockNoRate || source == kClockExternal0 || source == kClockExternal1)
        return QBXE_ACTUAL_RATE_DEVICE;
    if (source != kClockInternal) return 1.0;
    // Derived from the given rate, not from the stored divider: the rate that the divider of
    // this rate makes. The burst mode counts only when the input's record exists.
    const Analog* a = AnalogOf(*board, ld);
    const bool fast = FastBase(slot, rate, a ? BurstModeOf(*a) : 0);
    if (!RateFits(rate, TimeBase(fast))) return QBXE_CLOCK_RATE;
    const DrvClockDivider clock = DrvEncodeClock(rate, fast);
    return DrvDecodeClock(clock.timebase, clock.divider);
}

int _DRV_SetBurstMode(int bh, int ld, int mode, int length, double rate, int units) {
    Analog* a = nullptr;
    const int reached = ReachAnalog(bh, ld, kServeInput, QBXE_BURST_DEVICE, &a);
    if (reached < 0) return reached;
    DrvAdcRecord& r = *a->adc;
    std::int32_t value = r.burstValue;
    // A rate that gives no burst value is refused only when bursts are on: a device that
    // leaves them off (its defaults carry the rate -1) keeps its last value.
    if (!BurstValue(rate, units, &value) && mode != 0) return QBXE_BURST_RATE;
    r.burstMode = mode;
    r.burstLength = length;
    r.burstRate = rate;
    r.burstRateUnits = units;
    r.burstValue = value;
    return 1;
}

} // extern "C"
