// Programming sequences as tables. Each row is one step: when it applies, the driver function
// it calls with which arguments, and what an empty slot of the driver's table means (a code,
// or kSkip to leave the step out). A reader finds the order of a sequence by reading its
// table; RunSteps is the only code that walks one.
#pragma once

#include <cstddef>

#include "run.h"

namespace tlx {

constexpr int kSkip = 0; // an empty slot leaves the step out

template <class C, class S> struct Step {
    const char* slot; // the driver function, for readers and debuggers
    bool (*when)(const C& caps, const S& st, const LogicalDeviceRecord& rec);
    bool (*bound)(const vorn::DriverTable& drv);
    // Checks made before the call (a negative result ends the sequence), or null.
    int (*check)(const S& st, const LogicalDeviceRecord& rec);
    int (*call)(const vorn::DriverTable& drv, int bh, int ld, const C& caps, S& st,
                LogicalDeviceRecord& rec);
    int unbound; // code of an empty slot, or kSkip
};

// Runs the steps in order: the first negative result (a code of the table or the driver's)
// ends the sequence and is returned; otherwise 1.
template <class C, class S, std::size_t N>
int RunSteps(const Step<C, S> (&steps)[N], LogicalDeviceRecord& rec, const C& caps, S& st) {
    const vorn::DriverTable* drv = DriverOf(&rec);
    if (!drv) return TXE_NULL_DRIVER_TABLE;
    const int bh = rec.Board->DriverBoardHandle;
    for (const Step<C, S>& step : steps) {
        if (!step.when(caps, st, rec)) continue;
        if (!step.bound(*drv)) {
            if (step.unbound == kSkip) continue;
            return step.unbound;
        }
        if (step.check) {
            int checked = step.check(st, rec);
            if (checked < 0) return checked;
        }
        int result = step.call(*drv, bh, rec.DeviceNumber, caps, st, rec);
        if (result < 0) return result;
    }
    return 1;
}

// The notification block of analog inputs, analog outputs and digital ports.
int ProgramNotification(LogicalDeviceRecord& rec);

} // namespace tlx

// clang-format off
// A row: condition, driver function, code of an empty slot, the further arguments. The
// condition and the arguments name `caps`, `st` (the device's settings) and `rec`.
#define TLX_STEP_CHECKED(C, S, condition, slot, unbound, checkFn, ...)                             \
    ::tlx::Step<C, S> {                                                                            \
        #slot,                                                                                     \
            []([[maybe_unused]] const C& caps, [[maybe_unused]] const S& st,                       \
               [[maybe_unused]] const ::tlx::LogicalDeviceRecord& rec) -> bool {                   \
                return (condition);                                                                \
            },                                                                                     \
            [](const ::vorn::DriverTable& drv) { return drv.slot != nullptr; }, checkFn,           \
            [](const ::vorn::DriverTable& drv, int bh, int ld, [[maybe_unused]] const C& caps,     \
               [[maybe_unused]] S& st, [[maybe_unused]] ::tlx::LogicalDeviceRecord& rec) {         \
                return drv.slot(bh, ld, __VA_ARGS__);                                              \
            },                                                                                     \
            unbound                                                                                \
    }
#define TLX_STEP(C, S, condition, slot, unbound, ...)                                              \
    TLX_STEP_CHECKED(C, S, condition, slot, unbound, nullptr, __VA_ARGS__)
// The notification block as one row of a sequence: it runs when condition holds.
#define TLX_NOTIFY_STEP(C, S, condition)                                                           \
    ::tlx::Step<C, S> {                                                                            \
        "notification block",                                                                      \
            []([[maybe_unused]] const C& caps, [[maybe_unused]] const S& st,                       \
               [[maybe_unused]] const ::tlx::LogicalDeviceRecord& rec) -> bool {                   \
                return (condition);                                                                \
            },                                                                                     \
            [](const ::vorn::DriverTable&) { return true; }, nullptr,                              \
            [](const ::vorn::DriverTable&, int, int, const C&, S&,                                 \
               ::tlx::LogicalDeviceRecord& rec) { return ::tlx::ProgramNotification(rec); },       \
            ::tlx::kSkip                                                                           \
    }
// clang-format on
